// A picture loaded from an address: what the view is told once it has come, and once its server
// has stopped sending it.
#include <QBuffer>
#include <QImage>
#include <QTest>

#include <chrono>
#include <string>

#include "stub_server.h"
#include "ui/circle_image.h"

using namespace std::chrono_literals;

namespace {

constexpr auto stallLimit = 400ms;

std::string pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace

class TestCircleImage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { CircleImage::setStallLimit(stallLimit); }

    void aPictureEndsReadyOrInError_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("paceMs");
        QTest::addColumn<QString>("status");
        QTest::newRow("answered") << false << 0 << "ready";
        QTest::newRow("never answered") << true << 0 << "error";
        // Headers in time, then nothing.
        QTest::newRow("stops halfway") << false << 10000 << "error";
    }

    void aPictureEndsReadyOrInError()
    {
        QFETCH(bool, silent);
        QFETCH(int, paceMs);
        QFETCH(QString, status);
        StubServer server;
        server.reply("GET", "/storage/v1/object/public/avatars/u1/p.png",
                     {.body = pngBytes(), .contentType = "image/png", .silent = silent,
                      .pace = std::chrono::milliseconds(paceMs)});
        CircleImage image;
        image.setSource(QUrl(server.url() + QStringLiteral("/storage/v1/object/public/avatars/u1/p.png")));
        QCOMPARE(image.status(), QStringLiteral("loading"));
        QTRY_COMPARE_WITH_TIMEOUT(image.status(), status, 5000);
    }
};

QTEST_MAIN(TestCircleImage)
#include "test_circle_image.moc"
