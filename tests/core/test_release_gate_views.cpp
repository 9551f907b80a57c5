#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "desktop_app.h"
#include "fake_opener.h"
#include "cloud/backend_service.h"
#include "local_cloud_process.h"
#include "release_gate/release_gate_screen_state.h"
#include "screenshots.h"

namespace {

// The gate as the root application builds it, with a plain page standing in for sign-in.
const QByteArray kScreenQml = R"(
import QtQuick
import Corvanta.App
ReleaseGateScreen {
    anchors.fill: parent
    child: Component {
        Rectangle {
            objectName: "signInStandIn"
            color: Theme.pageBackground
            Text { anchors.centerIn: parent; text: "로그인 화면"; font.pixelSize: 28; color: Theme.mutedText }
        }
    }
}
)";

const QByteArray kBlockedAnswer = R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.4",
                                   "downloadUrl":"https:\/\/corvanta.test/download/linux","noticeActive":true,
                                   "noticeTitle":"무시되는 공지"}})";
const QByteArray kNoticeAnswer = R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.0",
                                   "noticeActive":true,"noticeTitle":"서비스 점검 안내",
                                   "noticeBody":"6월 20일 02:00부터 04:00까지 서버 점검이 있습니다.\n점검 중에는 녹음 동기화가 잠시 멈춥니다."}})";
const QByteArray kOfferAnswer = R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.0",
                                   "downloadUrl":"https:\/\/corvanta.test/download/linux"}})";

QString textOf(QObject *root, const char *objectName)
{
    QObject *item = root ? root->findChild<QObject *>(QString::fromLatin1(objectName)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

class TestReleaseGateViews : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *screen = nullptr;

    ReleaseGateScreenState *state() const { return screen->findChild<ReleaseGateScreenState *>(QStringLiteral("gateState")); }

    bool createScreen()
    {
        QQmlComponent component(engine.get());
        component.setData(kScreenQml, QUrl(QStringLiteral("qrc:/test/GateHost.qml")));
        screen = qobject_cast<QQuickItem *>(component.create());
        if (!screen) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        screen->setParentItem(window->contentItem());
        return state() != nullptr;
    }

    void setGate(const QByteArray &answer)
    {
        QCOMPARE(cloud->control(QStringLiteral("release-gate"), answer).status, 200);
    }

    QQuickItem *shownItem(const char *objectName) const
    {
        auto *item = screen->findChild<QQuickItem *>(QString::fromLatin1(objectName));
        return item && item->isVisible() ? item : nullptr;
    }

    QObject *shownPopup(const char *objectName) const
    {
        QObject *popup = screen->findChild<QObject *>(QString::fromLatin1(objectName));
        return popup && popup->property("opened").toBool() ? popup : nullptr;
    }

    void saveScreenshot(const QString &name)
    {
        QTest::qWait(50);
        const QImage image = window->grabWindow();
        QCOMPARE(image.size(), QSize(1560, 980));
        QVERIFY(::saveScreenshot(image, name));
    }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
        desktop_app::applyGlobalSettings();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    void init()
    {
        QCOMPARE(cloud->control(QStringLiteral("reset"), "{}").status, 200);
        window = std::make_unique<QQuickWindow>();
        window->resize(1560, 980);
        window->setColor(QColor(0xE9, 0xED, 0xF2));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup()
    {
        delete screen;
        screen = nullptr;
        window.reset();
    }

    void waitsWhileTheCheckRuns()
    {
        QCOMPARE(cloud->control(QStringLiteral("route"),
                                R"({"path":"/rest/v1/rpc/get_app_release_gate","delayMs":1500,"times":1})").status,
                 200);
        QVERIFY(createScreen());
        QVERIFY(!state()->gateChecked());
        // The sign-in page may be made while the check runs, but is not shown.
        QVERIFY(!shownItem("signInStandIn"));
        saveScreenshot(QStringLiteral("release-gate-waiting.png"));
        // It is made ahead of time, hidden, so that it can appear on the frame the answer arrives.
        QTRY_VERIFY_WITH_TIMEOUT(screen->findChild<QQuickItem *>(QStringLiteral("signInStandIn")), 1000);
        QVERIFY(!state()->gateChecked());
        QVERIFY(!shownItem("signInStandIn"));
        QTRY_VERIFY_WITH_TIMEOUT(state()->gateChecked(), 5000);
        QTRY_VERIFY(shownItem("signInStandIn"));
    }

    void blockedVersionShowsOnlyTheUpdateRequiredPage()
    {
        setGate(kBlockedAnswer);
        QVERIFY(createScreen());
        QTRY_VERIFY_WITH_TIMEOUT(state()->gateChecked(), 5000);
        QTRY_VERIFY(screen->findChild<QQuickItem *>(QStringLiteral("updateCard")));
        // A sign-in page made while the check ran is gone with it.
        QTRY_VERIFY(!screen->findChild<QQuickItem *>(QStringLiteral("signInStandIn")));
        QCOMPARE(textOf(screen, "updateMessage"),
                 QStringLiteral("현재 버전(1.0.3)은 더 이상 사용할 수 없습니다.\n최신 버전 1.1.0을(를) 받아 다시 실행해주세요."));
        QCOMPARE(textOf(screen, "downloadAddress"), QStringLiteral("https://corvanta.test/download/linux"));
        auto *card = screen->findChild<QQuickItem *>(QStringLiteral("updateCard"));
        QCOMPARE(card->width(), 396.0);
        QCOMPARE(card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).x(), 780.0);
        saveScreenshot(QStringLiteral("release-gate-update-required.png"));
        // No dialog ever opens over the blocked page.
        QTest::qWait(200);
        QVERIFY(!shownPopup("noticeDialog") && !shownPopup("updateAvailableDialog"));
    }

    // A double click on "최신 버전 다운로드" opens the page once: the second press comes while the
    // opener still runs.
    void downloadTakesOnePressWhileTheOpenerRuns()
    {
        setGate(kBlockedAnswer);
        FakeOpener opener;
        QVERIFY(createScreen());
        QTRY_VERIFY_WITH_TIMEOUT(shownItem("downloadButton"), 5000);
        QQuickItem *button = shownItem("downloadButton");
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseDClick(window.get(), Qt::LeftButton, {}, centre);
        const QStringList once{"1", "https://corvanta.test/download/linux"};
        QTRY_COMPARE(opener.calls(), once);
        QTRY_COMPARE(FakeOpener::runningOpeners(), 0);
        QTest::qWait(100);
        QCOMPARE(opener.calls(), once);
        // Once the opener has ended, a press opens the page again.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(opener.calls(), once + once);
        QTRY_COMPARE(FakeOpener::runningOpeners(), 0);
    }

    void noticeOpensOverTheSignInPage()
    {
        setGate(kNoticeAnswer);
        QVERIFY(createScreen());
        QTRY_VERIFY_WITH_TIMEOUT(shownPopup("noticeDialog"), 5000);
        QVERIFY(shownItem("signInStandIn"));
        QObject *dialog = shownPopup("noticeDialog");
        QCOMPARE(textOf(dialog, "dialogTitle"), QStringLiteral("서비스 점검 안내"));
        QVERIFY(!shownPopup("updateAvailableDialog"));
        saveScreenshot(QStringLiteral("release-gate-notice-dialog.png"));

        // "확인" closes it, and no other dialog follows: one per launch, though a newer version exists.
        auto *confirm = dialog->findChild<QQuickItem *>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          confirm->mapToScene(QPointF(confirm->width() / 2, confirm->height() / 2)).toPoint());
        QTRY_VERIFY(!shownPopup("noticeDialog"));
        QTest::qWait(200);
        QVERIFY(!shownPopup("updateAvailableDialog"));
    }

    void updateOfferDownloadsAndCloses()
    {
        setGate(kOfferAnswer);
        FakeOpener opener;
        QVERIFY(createScreen());
        QTRY_VERIFY_WITH_TIMEOUT(shownPopup("updateAvailableDialog"), 5000);
        QObject *dialog = shownPopup("updateAvailableDialog");
        QCOMPARE(textOf(dialog, "dialogTitle"), QStringLiteral("새 버전이 있어요"));
        QCOMPARE(textOf(dialog, "dialogContent"),
                 QStringLiteral("최신 버전 1.1.0 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 1.0.3)"));
        saveScreenshot(QStringLiteral("release-gate-update-available-dialog.png"));

        auto *button = dialog->findChild<QQuickItem *>(QStringLiteral("downloadButton"));
        QVERIFY(button);
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!shownPopup("updateAvailableDialog"));
        QTRY_COMPARE(opener.calls(), (QStringList{"1", "https://corvanta.test/download/linux"}));
        // The opener has written its call; let its process report the end, so that the download
        // finishes before the suite does.
        QTest::qWait(500);
    }
};

QTEST_MAIN(TestReleaseGateViews)
#include "test_release_gate_views.moc"
