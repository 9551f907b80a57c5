#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <memory>

#include "screenshots.h"
#include "view_stage.h"
#include "ui/dialog_request.h"
#include "workspace/ai_notes/note_date_range_dialog_state.h"

// Sizes and shapes as they reach the screen: text of a half-pixel design size drawn at that
// size (fonts themselves only come in whole pixels), and pills drawn whole inside the scaled
// canvas by the software renderer that the offscreen test platform uses, as remote displays do.
class TestDrawnSizes : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // The canvas's scale in a 1560 x 980 window, as the end-to-end screenshots are drawn.
    static constexpr qreal canvasScale = 1560.0 / 1450.0;

    std::unique_ptr<QQuickItem> create(const QByteArray &body, const QVariantMap &properties = {})
    {
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Corvanta.App\n" + body, QUrl(QStringLiteral("qrc:/drawn_sizes_test.qml")));
        std::unique_ptr<QQuickItem> item(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties, engine->rootContext())));
        if (!item)
            qWarning("%s", qPrintable(component.errorString()));
        return item;
    }

    // The Qt Quick text item showing exactly `text` under `item`, popups' contents included.
    static QQuickItem *textItem(QQuickItem *item, const QString &text)
    {
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = textItem(child, text))
                return found;
        }
        return nullptr;
    }

    static QFont fontOf(QQuickItem *text) { return text->property("font").value<QFont>(); }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window, QSize(1560, 980));
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void textIsDrawnAtItsDesignSize_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("size");
        QTest::newRow("sidebar deletion notice") << QByteArray("DataDeletionNotice { width: 240; text: \"데이터 삭제 D-2\" }")
                                                 << QStringLiteral("데이터 삭제 D-2") << 11.5;
        const QByteArray freeBenefit("FreeBenefitEndedCard { width: 240 }");
        QTest::newRow("free benefit heading") << freeBenefit << QStringLiteral("무료 혜택을 모두 사용했어요") << 13.5;
        QTest::newRow("free benefit text")
            << freeBenefit
            << QStringLiteral("AI 무료 시간과 노트는 처음 한 번만 제공돼요. 맴버쉽으로 제한 없이 계속 이용할 수 있어요.") << 11.5;
        QTest::newRow("field status line") << QByteArray("DialogStatusLine { width: 360; text: \"이메일 확인 중...\" }")
                                           << QStringLiteral("이메일 확인 중...") << 11.5;
        QTest::newRow("dialog error line")
            << QByteArray("DialogErrorLine { width: 360; text: \"올바른 이메일 주소를 입력해주세요.\" }")
            << QStringLiteral("올바른 이메일 주소를 입력해주세요.") << 12.5;
        const QByteArray consent("ConsentRow { width: 360; label: \"서비스 이용약관 동의\"; required: true }");
        QTest::newRow("consent prefix") << consent << QStringLiteral("[필수] ") << 12.5;
        QTest::newRow("consent label") << consent << QStringLiteral("서비스 이용약관 동의") << 12.5;
        QTest::newRow("reset step subtitle") << QByteArray("ResetStepSubtitle { width: 360; text: \"가입한 이메일 주소\" }")
                                             << QStringLiteral("가입한 이메일 주소") << 13.5;
        QTest::newRow("reset main button") << QByteArray("ResetPrimaryButton { width: 360; text: \"인증번호 받기\" }")
                                           << QStringLiteral("인증번호 받기") << 15.5;
        const QByteArray range("NoteDateRangeDialog { dialogState: rangeState }");
        QTest::newRow("range weekday") << range << QStringLiteral("일") << 11.5;
        QTest::newRow("range footer") << range << QStringLiteral("날짜를 선택하세요") << 12.5;
    }

    void textIsDrawnAtItsDesignSize()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, text);
        QFETCH(qreal, size);
        DialogRequest request({}, {});
        auto *rangeState = new NoteDateRangeDialogState({}, std::nullopt, QDate(2025, 3, 14), &request);
        auto item = create("Item { required property NoteDateRangeDialogState rangeState; width: 1450; height: 890\n"
                           + view + " }",
                           {{QStringLiteral("rangeState"), QVariant::fromValue(rangeState)}});
        QVERIFY(item);
        item->setParentItem(window->contentItem());
        if (QObject *popup = item->findChild<QObject *>(QStringLiteral("noteDateRangeDialog")))
            QMetaObject::invokeMethod(popup, "open");
        QTRY_VERIFY(textItem(window->contentItem(), text));
        QQuickItem *label = textItem(window->contentItem(), text);

        // Fonts come in whole pixels (a point size is rounded to one too): the drawn size is the
        // font's as resolved, times the scale the text is drawn at.
        const qreal scale = label->mapRectToItem(item.get(), QRectF(0, 0, 100, 100)).width() / 100;
        const qreal drawn = QFontInfo(fontOf(label)).pixelSize() * scale;
        QVERIFY2(std::abs(drawn - size) < 1e-6, qPrintable(QStringLiteral("drawn at %1").arg(drawn)));
        // One line of it is as wide as the design size makes it: between the whole sizes around it.
        if (label->property("lineCount").toInt() == 1) {
            const qreal width = label->property("contentWidth").toReal() * scale;
            QFont font = fontOf(label);
            font.setPixelSize(int(std::floor(size)));
            const qreal below = QFontMetricsF(font).horizontalAdvance(text);
            font.setPixelSize(int(std::ceil(size)));
            const qreal above = QFontMetricsF(font).horizontalAdvance(text);
            QVERIFY2(below < width && width < above, qPrintable(QStringLiteral("%1 < %2 < %3").arg(below).arg(width).arg(above)));
        }
    }

    // Rows of pills of many widths in the scaled canvas: along the middle of each, where both
    // ends and the body are at full height, every pixel is the pill's.
    void pillsHaveNoSeamsInTheScaledCanvas_data()
    {
        QTest::addColumn<QByteArray>("pill");
        QTest::addColumn<QString>("fill");
        QTest::newRow("chosen period or mode chip") << QByteArray("ChoiceChipButton { selected: true }") << "#171A20";
        QTest::newRow("chosen share option") << QByteArray("ShareOptionChip { selected: true }") << "#171A20";
        QTest::newRow("share status chip") << QByteArray("ShareStatusChip {}") << "#EFF7F1";
        QTest::newRow("recording status badge") << QByteArray("DetailBadge {}") << "#EAF4EE";
    }

    void pillsHaveNoSeamsInTheScaledCanvas()
    {
        QFETCH(QByteArray, pill);
        QFETCH(QString, fill);
        pill.insert(pill.indexOf('{') + 1, " width: 40 + index * 1.37;");
        auto canvas = create("Rectangle { color: \"#FFFFFF\"; width: 1450; height: 890; transformOrigin: Item.TopLeft\n"
                             "  Flow { objectName: \"pills\"; x: 10; y: 10; width: 1400; spacing: 7\n"
                             "    Repeater { model: 60; " + pill + " } } }");
        QVERIFY(canvas);
        canvas->setScale(canvasScale);
        canvas->setParentItem(window->contentItem());
        QTest::qWait(50);
        const QImage frame = window->grabWindow();
        QVERIFY(saveScreenshot(frame, QStringLiteral("pills-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'))));

        const QColor expected(fill);
        const auto pills = canvas->findChild<QQuickItem *>(QStringLiteral("pills"))->childItems();
        int seams = 0;
        for (QQuickItem *p : pills) {
            if (p->width() <= 0)
                continue;
            const QRectF onScreen = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
            const int middle = int(onScreen.center().y());
            for (int y = middle - 3; y <= middle + 3; ++y) {
                for (int x = int(onScreen.left()) + 3; x < int(onScreen.right()) - 3; ++x) {
                    const QColor drawn = frame.pixelColor(x, y);
                    if (std::abs(drawn.red() - expected.red()) + std::abs(drawn.green() - expected.green())
                            + std::abs(drawn.blue() - expected.blue()) > 24)
                        ++seams;
                }
            }
        }
        QCOMPARE(seams, 0);
    }
};

QTEST_MAIN(TestDrawnSizes)
#include "test_drawn_sizes.moc"
