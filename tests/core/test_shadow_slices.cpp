#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <vector>

#include "ui/shadow_slices.h"

// The shadow drawn from slices of one small image must look like the shadow blurred whole,
// for boxes of any size, at any pixel scale, with or without the part under the box.
class TestShadowSlices : public QObject {
    Q_OBJECT

    // The pieces drawn the way the scene graph draws image nodes, in device pixels.
    static QImage compose(const ShadowSlices &slices, qreal scale, const QRectF &hidden = {})
    {
        const QRectF extent = slices.extent();
        QImage out((extent.size() * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
        out.fill(0);
        const QImage image = slices.render();
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        painter.translate(-extent.topLeft());
        for (const ShadowPiece &piece : slices.pieces(hidden))
            painter.drawImage(piece.target, image, piece.source);
        return out;
    }

    // The shape blurred whole with a true Gaussian, in the same pixels as compose().
    static QImage gaussianReference(const ShadowSlices &slices, const QRectF &shape, qreal scale)
    {
        const QRectF extent = slices.extent();
        const QSize size = (extent.size() * scale).toSize();
        QImage mask(size, QImage::Format_Alpha8);
        mask.fill(0);
        {
            QPainter painter(&mask);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            const qreal radius = slices.look().radius * scale;
            path.addRoundedRect(QRectF((shape.topLeft() - extent.topLeft()) * scale, shape.size() * scale), radius, radius);
            painter.fillPath(path, Qt::black);
        }
        const qreal sigma = slices.look().sigma() * scale;
        const int reach = static_cast<int>(std::ceil(4 * sigma));
        std::vector<double> kernel(static_cast<size_t>(2 * reach + 1));
        double total = 0;
        for (int i = -reach; i <= reach; ++i)
            total += kernel[static_cast<size_t>(i + reach)] = sigma > 0 ? std::exp(-i * i / (2 * sigma * sigma)) : (i == 0);
        for (double &k : kernel)
            k /= total;

        const int w = size.width();
        const int h = size.height();
        std::vector<double> rows(static_cast<size_t>(w * h)), both(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    if (x + i >= 0 && x + i < w)
                        sum += kernel[static_cast<size_t>(i + reach)] * mask.constScanLine(y)[x + i];
                }
                rows[static_cast<size_t>(y * w + x)] = sum;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int i = -reach; i <= reach; ++i) {
                    if (y + i >= 0 && y + i < h)
                        sum += kernel[static_cast<size_t>(i + reach)] * rows[static_cast<size_t>((y + i) * w + x)];
                }
                both[static_cast<size_t>(y * w + x)] = sum;
            }
        }
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        const QRgb color = slices.look().color;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int a = static_cast<int>(std::lround(both[static_cast<size_t>(y * w + x)] * qAlpha(color) / 255));
                out.setPixel(x, y, qPremultiply(qRgba(qRed(color), qGreen(color), qBlue(color), a)));
            }
        }
        return out;
    }

    // Largest difference of alpha between two images of one size, outside `skip` (pixels).
    static int largestDifference(const QImage &a, const QImage &b, const QRect &skip = {})
    {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (skip.contains(x, y))
                    continue;
                largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
            }
        }
        return largest;
    }

private slots:
    void slicesLookLikeTheWholeBlur_data()
    {
        QTest::addColumn<QRectF>("shape");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("blur");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("large box, sliced both ways") << QRectF(0, 18, 420, 300) << 10.0 << 42.0 << 1.0;
        QTest::newRow("small box, blurred whole") << QRectF(0, 0, 60, 40) << 8.0 << 30.0 << 1.0;
        QTest::newRow("wide and flat") << QRectF(-3, 5, 400, 30) << 6.0 << 20.0 << 1.0;
        QTest::newRow("large box at 2 pixels per unit") << QRectF(0, 22, 300, 260) << 18.0 << 50.0 << 2.0;
        QTest::newRow("large box at a canvas scale") << QRectF(0, 28, 500, 380) << 10.0 << 40.0 << 1.0625;
        QTest::newRow("wide blur, sampled coarsely") << QRectF(0, 28, 700, 450) << 10.0 << 80.0 << 1.0625;
        QTest::newRow("no blur: the sharp rounded box") << QRectF(0, 0, 200, 120) << 12.0 << 0.0 << 1.0;
    }

    void slicesLookLikeTheWholeBlur()
    {
        QFETCH(QRectF, shape);
        QFETCH(qreal, radius);
        QFETCH(qreal, blur);
        QFETCH(qreal, scale);
        const ShadowSlices slices(ShadowLook{qRgba(0, 0, 0, 255), radius, blur}, shape, scale);
        const QImage drawn = compose(slices, scale);
        const QImage expected = gaussianReference(slices, shape, scale);
        QCOMPARE(drawn.size(), expected.size());
        // Three box blurs, sampled at a fraction of sigma, stand for the Gaussian: a few levels
        // of 255 apart at most.
        const int difference = largestDifference(drawn, expected);
        QVERIFY2(difference <= 8, qPrintable(QString::number(difference)));
    }

    void imageStaysTheSameWhateverTheBoxSize()
    {
        const ShadowLook look{qRgba(0, 0, 0, 41), 10, 80};
        const ShadowSlices page(look, QRectF(0, 28, 1450, 890), 1.0);
        const ShadowSlices larger(look, QRectF(0, 28, 2900, 1780), 1.0);
        QVERIFY(page.x().sliced && page.y().sliced);
        // Corners and two pixels of edge: about 2 * (3 sigma + radius + 3 sigma) on a side.
        const int side = 2 * (2 * static_cast<int>(std::ceil(3 * look.sigma())) + 10) + 6;
        QVERIFY2(page.imageSize().width() <= side && page.imageSize().height() <= side,
                 qPrintable(QStringLiteral("%1 x %2").arg(page.imageSize().width()).arg(page.imageSize().height())));
        QVERIFY(page.sameImageAs(larger));
        // Another pixel scale needs an image of its own.
        QVERIFY(!page.sameImageAs(ShadowSlices(look, QRectF(0, 28, 1450, 890), 2.0)));
    }

    void absurdSizesGiveABoundedImage_data()
    {
        QTest::addColumn<QRectF>("shape");
        QTest::addColumn<qreal>("radius");
        QTest::newRow("huge box") << QRectF(0, 0, 1e6, 1e6) << 10.0;
        QTest::newRow("huge corner radius") << QRectF(0, 0, 5e5, 400) << 1e5;
        QTest::newRow("long thin box") << QRectF(0, 0, 3e5, 2) << 0.0;
    }

    void absurdSizesGiveABoundedImage()
    {
        QFETCH(QRectF, shape);
        QFETCH(qreal, radius);
        const ShadowSlices slices(ShadowLook{qRgba(0, 0, 0, 41), radius, 0}, shape, 2.0);
        QVERIFY(slices.imageSize().width() <= 2048 && slices.imageSize().height() <= 2048);
        QVERIFY(!slices.render().isNull());
        QVERIFY(!slices.pieces().empty());
    }

    void piecesCoverTheShadowOnce()
    {
        const ShadowSlices slices(ShadowLook{qRgba(0, 0, 0, 41), 10, 42}, QRectF(0, 18, 700, 440), 1.0);
        qreal area = 0;
        for (const ShadowPiece &piece : slices.pieces()) {
            QVERIFY(slices.extent().contains(piece.target));
            area += piece.target.width() * piece.target.height();
        }
        const QRectF extent = slices.extent();
        QVERIFY(qFuzzyCompare(area, extent.width() * extent.height()));
    }

    void partUnderAnOpaqueBoxIsLeftOut()
    {
        const QRectF shape(0, 18, 700, 440);
        const ShadowSlices slices(ShadowLook{qRgba(0, 0, 0, 255), 10, 42}, shape, 1.0);
        // The caster's box (the shape without the offset), less its corners.
        const QRectF hidden = QRectF(0, 0, 700, 440).adjusted(10, 10, -10, -10);
        const std::vector<ShadowPiece> pieces = slices.pieces(hidden);
        qreal drawnInside = 0;
        for (const ShadowPiece &piece : pieces) {
            QVERIFY(!hidden.contains(piece.target));
            drawnInside += (piece.target & hidden).width() * (piece.target & hidden).height();
        }
        QCOMPARE(drawnInside, 0.0);
        // Everywhere else the shadow is drawn as before: the pieces' seams show no step.
        const QRect hiddenPixels = hidden.translated(-slices.extent().topLeft()).toAlignedRect();
        const int difference = largestDifference(compose(slices, 1.0, hidden), compose(slices, 1.0), hiddenPixels);
        QVERIFY2(difference <= 2, qPrintable(QString::number(difference)));
    }
};

QTEST_GUILESS_MAIN(TestShadowSlices)
#include "test_shadow_slices.moc"
