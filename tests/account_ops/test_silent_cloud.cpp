// The account deletion request and the sign-out after it, against a cloud that takes every
// connection and never answers the call under test: each ends in its own failure path once the
// client's stall limit has passed, instead of leaving the workspace waiting for ever.

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <memory>

#include "app_cloud.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "fake_host.h"
#include "stub_server.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/settings/settings_tab_state.h"

using namespace std::chrono_literals;

namespace {

constexpr auto stallLimit = 500ms;

// A stored session that is good for hours: restoring it sends nothing.
const std::string storedSession =
    R"({"access_token":"at","token_type":"bearer","expires_in":3600,"expires_at":4102444800,)"
    R"("refresh_token":"rt","user":{"id":"u1","email":"kim@corvanta.test"}})";

} // namespace

class TestSilentCloud : public QObject {
    Q_OBJECT

    // One server for the whole run: the client keeps the first address it was given.
    std::unique_ptr<StubServer> server;
    std::unique_ptr<FakeHost> host;

private slots:
    void initTestCase()
    {
        server = std::make_unique<StubServer>();
        QVERIFY(useStubCloud(*server));
        BackendService::supabaseClient().setStallLimit(stallLimit);
    }

    void init()
    {
        host = std::make_unique<FakeHost>();
        host->supportAnswer = FakeHost::Answer::Error;
        host->keychain["supabase_session_json"] = storedSession;
        QVERIFY(await(BackendService::restoreSessionFromStorage()));
    }

    void cleanup()
    {
        server->reply("POST", "/auth/v1/logout", {204, ""});
        if (BackendService::currentUser())
            await(BackendService::signOut());
        host.reset();
    }

    void eachStepOfTheDeletionEndsInItsFailurePath_data()
    {
        QTest::addColumn<QString>("silentPath");
        QTest::addColumn<QString>("noticeTitle");
        QTest::addColumn<bool>("signedOut");
        // Nothing was asked for: the user stays in the workspace and may try again.
        QTest::newRow("the deletion request") << "/rest/v1/rpc/request_account_deletion" << "삭제 요청 실패" << false;
        // The local session ended before the cloud was told: the sign-in page follows.
        QTest::newRow("the sign-out after it") << "/auth/v1/logout" << "삭제 요청이 접수되었습니다" << true;
    }

    void eachStepOfTheDeletionEndsInItsFailurePath()
    {
        QFETCH(QString, silentPath);
        QFETCH(QString, noticeTitle);
        QFETCH(bool, signedOut);
        server->reply("POST", "/rest/v1/rpc/request_account_deletion", {200, "{}"});
        server->reply("POST", silentPath.toStdString(), {.silent = true});
        const auto stored = host->storedSession();

        HomeScreenState home;
        SettingsTabState settings;
        settings.setHomeScreen(&home);
        QObject::connect(&settings, &SettingsTabState::deletionConfirmationRequested, &settings,
                         [](DialogRequest *request) { request->answer(true); });
        QStringList notices;
        QObject::connect(&settings, &SettingsTabState::infoRequested, &settings, [&notices](DialogRequest *request) {
            notices << request->title();
            request->answer();
        });
        QSignalSpy closing(&settings, &SettingsTabState::closeRequested);
        settings.requestAccountDeletion();

        QTRY_COMPARE_WITH_TIMEOUT(notices, QStringList{noticeTitle}, 5000);
        if (signedOut) {
            QTRY_COMPARE_WITH_TIMEOUT(closing.size(), 1, 5000);
            QVERIFY(!BackendService::currentUser());
            QVERIFY(!host->storedSession());
        } else {
            QTRY_VERIFY(!settings.deleting());
            QCOMPARE(closing.size(), 0);
            QVERIFY(BackendService::currentUser());
            QCOMPARE(host->storedSession(), stored);
        }
        const auto requests = server->requests();
        QVERIFY(std::any_of(requests.begin(), requests.end(),
                            [&](const StubServer::Request &r) { return r.path == silentPath.toStdString(); }));
    }
};

QTEST_MAIN(TestSilentCloud)
#include "test_silent_cloud.moc"
