#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app_cloud.h"
#include "base/app_exception.h"
#include "release_gate/app_release_gate.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "fake_opener.h"
#include "local_cloud_process.h"
#include "release_gate/release_gate_screen_state.h"
#include "host/system_open.h"

using DialogKind = GateDialog::Kind;

namespace {

const QString kGatePath = QStringLiteral("/rest/v1/rpc/get_app_release_gate");

} // namespace

Q_DECLARE_METATYPE(DialogKind)

class TestReleaseGateCloud : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;

    void setAnswer(const QByteArray &json) { QCOMPARE(cloud->control(QStringLiteral("release-gate"), json).status, 200); }

    void armGateRoute(const QByteArray &fault)
    {
        QCOMPARE(cloud->control(QStringLiteral("route"), "{\"path\":\"" + kGatePath.toUtf8() + "\"," + fault + "}").status,
                 200);
    }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
    }

    void init() { QCOMPARE(cloud->control(QStringLiteral("reset"), "{}").status, 200); }

    void gateFollowsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer"); // empty: the cloud's own default answer
        QTest::addColumn<bool>("hasGate");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<DialogKind>("dialog");
        QTest::addColumn<QString>("content");

        QTest::newRow("current version") << QByteArray() << true << false << DialogKind::None << QString();
        QTest::newRow("minimum above the built-in version")
            << QByteArray(R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.4","downloadUrl":"https:\/\/example.test/dl"}})")
            << true << true << DialogKind::None << QString();
        QTest::newRow("newer version offered")
            << QByteArray(R"({"success":true,"data":{"latestVersion":"1.1.0","minSupportedVersion":"1.0.0"}})")
            << true << false << DialogKind::UpdateAvailable
            << QStringLiteral("최신 버전 1.1.0 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 1.0.3)");
        QTest::newRow("notice wins over the offer")
            << QByteArray(R"({"success":true,"data":{"latestVersion":"1.1.0","noticeActive":true,"noticeBody":"점검"}})")
            << true << false << DialogKind::Notice << QStringLiteral("점검");
        QTest::newRow("success false")
            << QByteArray(R"({"success":false,"data":{"minSupportedVersion":"9.0.0","latestVersion":"9.0.0"}})")
            << false << false << DialogKind::None << QString();
        QTest::newRow("success as text") << QByteArray(R"({"success":"true","data":{"minSupportedVersion":"9.0.0"}})")
                                         << false << false << DialogKind::None << QString();
        QTest::newRow("data not an object") << QByteArray(R"({"success":true,"data":["9.0.0"]})") << false << false
                                            << DialogKind::None << QString();
        QTest::newRow("answer not an object") << QByteArray(R"([{"success":true}])") << false << false
                                              << DialogKind::None << QString();
    }

    void gateFollowsTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, hasGate);
        QFETCH(bool, blocked);
        QFETCH(DialogKind, dialog);
        QFETCH(QString, content);
        if (!answer.isEmpty())
            setAnswer(answer);

        ReleaseGateScreenState state;
        QSignalSpy notices(&state, &ReleaseGateScreenState::noticeDialogRequested);
        QSignalSpy offers(&state, &ReleaseGateScreenState::updateAvailableDialogRequested);
        await(state.checkReleaseGate());
        QVERIFY(state.gateChecked());
        QCOMPARE(state.hasGate(), hasGate);
        QCOMPARE(state.blocked(), blocked);
        QCOMPARE(state.dialogsScheduled(), hasGate && !blocked);
        state.showGateDialogs();
        QCOMPARE(notices.size(), dialog == DialogKind::Notice ? 1 : 0);
        QCOMPARE(offers.size(), dialog == DialogKind::UpdateAvailable ? 1 : 0);
        if (dialog != DialogKind::None) {
            auto *request = (dialog == DialogKind::Notice ? notices : offers).first().first().value<DialogRequest *>();
            QCOMPARE(request->message(), content);
            request->answer();
        }
        // Once per launch.
        state.showGateDialogs();
        QCOMPARE(notices.size() + offers.size(), dialog == DialogKind::None ? 0 : 1);
    }

    void failedCallsLeaveTheGateOpen_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("atMostMs");
        QTest::newRow("server error") << QByteArray(R"("failStatus":500,"times":1)") << 3000;
        QTest::newRow("slower than 5 seconds") << QByteArray(R"("delayMs":6500,"times":1)") << 5900;
    }

    void failedCallsLeaveTheGateOpen()
    {
        QFETCH(QByteArray, fault);
        QFETCH(int, atMostMs);
        setAnswer(R"({"success":true,"data":{"minSupportedVersion":"9.0.0"}})");
        armGateRoute(fault);

        QElapsedTimer clock;
        clock.start();
        ReleaseGateScreenState state;
        await(state.checkReleaseGate());
        QVERIFY2(clock.elapsed() <= atMostMs, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(state.gateChecked());
        QVERIFY(!state.hasGate());
        QVERIFY(!state.blocked());
        QVERIFY(!state.dialogsScheduled());
        // The late answer (blocking, had it come in time) lands without effect.
        QTest::qWait(2000);
        QVERIFY(!state.blocked());
    }

    void theAnswerIsDroppedWhenTheStateIsGone()
    {
        armGateRoute(R"("delayMs":300,"times":1)");
        auto *state = new ReleaseGateScreenState;
        QPointer<ReleaseGateScreenState> watch(state);
        bool done = false;
        state->checkReleaseGate().then([&done] { done = true; });
        delete state;
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QVERIFY(!watch);
    }

    void downloadOpensTheAddressAsOneArgument_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("plain") << "https://example.test/download" << 0
                               << QStringList{"1", "https://example.test/download"};
        QTest::newRow("with shell characters") << "https://e.test/a?x=1&y=$(id);z='1'" << 0
                                               << QStringList{"1", "https://e.test/a?x=1&y=$(id);z='1'"};
        QTest::newRow("plain http") << "http://e.test:8080/a" << 0 << QStringList{"1", "http://e.test:8080/a"};
        QTest::newRow("exit status ignored") << "https://example.test" << 4 << QStringList{"1", "https://example.test"};
        QTest::newRow("blank does nothing") << "   " << 0 << QStringList{};
        QTest::newRow("empty does nothing") << "" << 0 << QStringList{};
        // The opener would open files and start other programs' handlers: only the web is opened.
        QTest::newRow("local file") << "file:///etc/passwd" << 0 << QStringList{};
        QTest::newRow("bare path") << "/usr/bin/xterm" << 0 << QStringList{};
        QTest::newRow("another program's scheme") << "corvantaai://payment-return?status=success" << 0 << QStringList{};
        QTest::newRow("script") << "javascript:alert(1)" << 0 << QStringList{};
        QTest::newRow("web scheme without host") << "https:///etc/passwd" << 0 << QStringList{};
        QTest::newRow("other protocol") << "ftp://e.test/file" << 0 << QStringList{};
        QTest::newRow("spaces inside") << " https://e.test/a b " << 0 << QStringList{};
    }

    void downloadOpensTheAddressAsOneArgument()
    {
        QFETCH(QString, address);
        QFETCH(int, exitCode);
        QFETCH(QStringList, calls);
        FakeOpener opener(exitCode);
        await(openDownloadUrl(address));
        QCOMPARE(opener.calls(), calls);
    }

    void aMissingOpenerIsSwallowed()
    {
        QTemporaryDir empty;
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", empty.path().toLocal8Bit());
        QVERIFY_THROWS_EXCEPTION(AppException, await(openAddressWithSystem(QStringLiteral("https://example.test"))));
        await(openDownloadUrl(QStringLiteral("https://example.test")));
        qputenv("PATH", savedPath);
    }

    void theUpdateRequiredDownloadUsesTheGatesAddress()
    {
        setAnswer(R"({"success":true,"data":{"minSupportedVersion":"2","downloadUrl":"https:\/\/example.test/new"}})");
        FakeOpener opener;
        ReleaseGateScreenState state;
        await(state.checkReleaseGate());
        QVERIFY(state.blocked());
        state.downloadLatest();
        QTRY_COMPARE(opener.calls(), (QStringList{"1", "https://example.test/new"}));
    }

    // Last: stops the cloud.
    void aServerThatIsDownLeavesTheGateOpen()
    {
        cloud.reset();
        ReleaseGateScreenState state;
        QElapsedTimer clock;
        clock.start();
        await(state.checkReleaseGate());
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(state.gateChecked());
        QVERIFY(!state.hasGate());
        QVERIFY(!state.blocked());
        QVERIFY(!state.dialogsScheduled());
    }
};

QTEST_GUILESS_MAIN(TestReleaseGateCloud)
#include "test_release_gate_cloud.moc"
