// The settings page's state and its membership card over a home screen fed by a scripted backend:
// what the sections show as the home screen's data arrives, the password notices, the account
// deletion request ending in sign-out, and managing the membership from the card.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "workspace/settings/membership_status_card_model.h"
#include "workspace/settings/settings_tab_state.h"
#include "fake_membership.h"
#include "fake_workspace.h"
#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"

using fake_membership::FakeMembershipBackend;
using fake_membership::PromptRecorder;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

QVariantMap pageUser(const char *provider)
{
    return {{"id", "user-1"},
            {"email", " demo@corvanta.test "},
            {"app_metadata", QVariantMap{{"provider", provider}}},
            {"user_metadata", QVariantMap{{"display_name", "데모 사용자"}}}};
}

// The dialogs the settings page asks for, answered by the test.
struct SettingsDialogs {
    struct Shown {
        QString kind;
        QString title;
        QString message;
        QPointer<DialogRequest> request;
    };
    QList<Shown> shown;

    explicit SettingsDialogs(SettingsTabState &state)
    {
        QObject::connect(&state, &SettingsTabState::deletionConfirmationRequested, &state, [this](DialogRequest *r) {
            shown << Shown{QStringLiteral("confirm"), r->title(), r->message(), r};
        });
        QObject::connect(&state, &SettingsTabState::infoRequested, &state, [this](DialogRequest *r) {
            shown << Shown{QStringLiteral("info"), r->title(), r->message(), r};
        });
    }

    void answerLast(const QVariant &value = QVariant())
    {
        if (!shown.isEmpty() && shown.last().request)
            shown.last().request->answer(value);
        settle();
    }
};

} // namespace

class TestSettingsTabState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<HomeScreenState> home;
    std::unique_ptr<SettingsTabState> settings;

    void makeHomeScreen(const char *provider = "email", bool start = true)
    {
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser(pageUser(provider));
        if (start) {
            home->start();
            settle();
        }
        settings = std::make_unique<SettingsTabState>();
        settings->setHomeScreen(home.get());
        backend->calls.clear();
    }

private slots:
    void init()
    {
        backend = std::make_shared<FakeBackend>();
        backend->profileRow = supabase::Json{{"display_name", "행 이름"}};
        clock = std::make_shared<FakeClock>();
    }

    void cleanup()
    {
        settings.reset();
        home.reset();
        settle();
    }

    void beforeAnyLoadTheSectionsShowTheirPlaceholders()
    {
        makeHomeScreen("google", false);
        QCOMPARE(settings->planChip(), QStringLiteral("···"));
        QVERIFY(!settings->planChipHighlighted());
        QCOMPARE(settings->storageText(), QStringLiteral("0MB / 100MB"));
        QCOMPARE(settings->storageRatio(), 0.0);
        QVERIFY(settings->deviceLoading());
        QVERIFY(!settings->hasDevice());
        QCOMPARE(settings->profileText(), QStringLiteral(" · d***@corvanta.test"));
    }

    void theSectionsFollowTheHomeScreensLoads()
    {
        backend->quota = StorageQuota{104857600, 52428800};
        makeHomeScreen();
        QCOMPARE(settings->signInLabel(), QStringLiteral("Email 로그인"));
        QVERIFY(settings->emailSignIn());
        QCOMPARE(settings->profileText(), QStringLiteral("행 이름 · d***@corvanta.test"));
        QCOMPARE(settings->planChip(), QStringLiteral("체험"));
        QVERIFY(!settings->planChipHighlighted());
        QCOMPARE(settings->storageText(), QStringLiteral("50MB / 100MB"));
        QCOMPARE(settings->storageRatio(), 0.5);
        QVERIFY(!settings->deviceLoading());
        QCOMPARE(settings->productName(), QStringLiteral("AI Quillon"));
        QCOMPARE(settings->serialLine(), QStringLiteral("시리얼 CVQ-1 · 모바일 앱에서 등록됨"));

        // The next refresh brings a paid plan and a removed recorder.
        backend->usage.hasActiveMembership = true;
        backend->usage.membershipPlan = QStringLiteral("annual");
        backend->device.reset();
        QSignalSpy changes(settings.get(), &SettingsTabState::changed);
        clock->advance(std::chrono::seconds(15));
        QCOMPARE(settings->planChip(), QStringLiteral("연간"));
        QVERIFY(settings->planChipHighlighted());
        QVERIFY(!settings->hasDevice());
        QVERIFY(!changes.isEmpty());

        // A refresh that changes nothing says nothing.
        changes.clear();
        clock->advance(std::chrono::seconds(15));
        QCOMPARE(changes.size(), 0);
    }

    void passwordNoticesOnlyForEmailAccounts()
    {
        makeHomeScreen("apple");
        QVERIFY(!settings->emailSignIn());
        SettingsDialogs dialogs(*settings);
        settings->showPasswordNotice("비밀번호 찾기");
        settle();
        QVERIFY(dialogs.shown.isEmpty());

        makeHomeScreen("email");
        SettingsDialogs emailDialogs(*settings);
        settings->showPasswordNotice("비밀번호 재설정");
        settle();
        QCOMPARE(emailDialogs.shown.size(), 1);
        QCOMPARE(emailDialogs.shown[0].title, QStringLiteral("비밀번호 재설정"));
        QCOMPARE(emailDialogs.shown[0].message, QStringLiteral("이메일 로그인 계정에서만 사용할 수 있습니다."));
        emailDialogs.answerLast();
        QVERIFY(backend->calls.isEmpty());
    }

    void theLinksGoToTheHomeScreen()
    {
        makeHomeScreen();
        QSignalSpy editor(home.get(), &HomeScreenState::profileEditorRequested);
        QSignalSpy terms(home.get(), &HomeScreenState::termsDialogRequested);
        settings->editProfile();
        settings->showTerms();
        QCOMPARE(editor.size(), 1);
        QCOMPARE(terms.size(), 1);
    }

    void aDeclinedDeletionSendsNothing()
    {
        makeHomeScreen();
        SettingsDialogs dialogs(*settings);
        settings->requestAccountDeletion();
        settle();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].title, QStringLiteral("계정 삭제 요청"));
        QCOMPARE(dialogs.shown[0].message,
                 QStringLiteral("계정 삭제를 요청하면 30일 후에 모든 데이터가 영구 삭제됩니다.\n그 전에 다시 로그인하시면 "
                                "삭제가 자동으로 취소됩니다.\n\n삭제를 요청할까요?"));
        // A click outside.
        dialogs.answerLast();
        settings->requestAccountDeletion();
        settle();
        dialogs.answerLast(false);
        QVERIFY(backend->calls.isEmpty());
        QVERIFY(!settings->deleting());
    }

    void aFailedDeletionKeepsTheUserSignedIn_data()
    {
        QTest::addColumn<bool>("raises");
        QTest::newRow("refused") << false;
        QTest::newRow("failed") << true;
    }

    void aFailedDeletionKeepsTheUserSignedIn()
    {
        QFETCH(bool, raises);
        backend->deletionAccepted = false;
        if (raises)
            backend->fail = {"requestDeletion"};
        makeHomeScreen();
        SettingsDialogs dialogs(*settings);
        QSignalSpy closing(settings.get(), &SettingsTabState::closeRequested);
        settings->requestAccountDeletion();
        settle();
        dialogs.answerLast(true);
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("삭제 요청 실패"));
        QCOMPARE(dialogs.shown[1].message, QStringLiteral("잠시 후 다시 시도해 주세요."));
        dialogs.answerLast();
        QCOMPARE(backend->calls, QStringList{"requestDeletion"});
        QCOMPARE(closing.size(), 0);
        QVERIFY(!settings->deleting());
    }

    void anAcceptedDeletionSignsOutOnceTheNoticeIsClosed()
    {
        makeHomeScreen();
        SettingsDialogs dialogs(*settings);
        QSignalSpy closing(settings.get(), &SettingsTabState::closeRequested);
        settings->requestAccountDeletion();
        settle();
        dialogs.answerLast(true);
        QVERIFY(settings->deleting());
        // A second request while one runs is not started.
        settings->requestAccountDeletion();
        settle();
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1].title, QStringLiteral("삭제 요청이 접수되었습니다"));
        QCOMPARE(dialogs.shown[1].message,
                 QStringLiteral("30일 후 계정이 삭제됩니다.\n그 전에 다시 로그인하시면 자동으로 취소됩니다."));
        QCOMPARE(backend->calls, QStringList{"requestDeletion"});
        QCOMPARE(closing.size(), 0);

        dialogs.answerLast();
        QCOMPARE(backend->calls, QStringList({"requestDeletion", "signOut"}));
        QCOMPARE(closing.size(), 1);
    }

    void aFailedSignOutAfterTheDeletion_data()
    {
        QTest::addColumn<bool>("sessionEnded");
        QTest::addColumn<bool>("closes");
        // The cloud is away: the local session is gone all the same, so the sign-in page follows.
        QTest::newRow("local session ended") << true << true;
        // Nothing was ended: the workspace still works and stays.
        QTest::newRow("local session kept") << false << false;
    }

    void aFailedSignOutAfterTheDeletion()
    {
        QFETCH(bool, sessionEnded);
        QFETCH(bool, closes);
        backend->fail = {"signOut"};
        if (!sessionEnded)
            backend->current = supabase::User(supabase::Json{{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        makeHomeScreen();
        SettingsDialogs dialogs(*settings);
        QSignalSpy closing(settings.get(), &SettingsTabState::closeRequested);
        settings->requestAccountDeletion();
        settle();
        dialogs.answerLast(true);
        dialogs.answerLast();
        QCOMPARE(backend->calls, QStringList({"requestDeletion", "signOut"}));
        QCOMPARE(closing.size(), closes ? 1 : 0);
        QCOMPARE(settings->deleting(), closes);
    }

    void thePageGoneDuringTheRequestEndsTheFlow()
    {
        makeHomeScreen();
        SettingsDialogs dialogs(*settings);
        settings->requestAccountDeletion();
        settle();
        backend->deletionGate.closed = true;
        dialogs.answerLast(true);
        QCOMPARE(backend->calls, QStringList{"requestDeletion"});
        settings.reset();
        backend->deletionGate.release();
        settle();
        // No notice, no sign-out.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(backend->calls, QStringList{"requestDeletion"});
    }

    void theCardFollowsTheHomeScreenAndOpensTheDialog()
    {
        makeHomeScreen();
        MembershipStatusCardModel card;
        card.setHomeScreen(home.get());
        QVERIFY(!card.member());
        QCOMPARE(card.title(), QStringLiteral("체험 플랜"));
        QCOMPARE(card.description(), QStringLiteral("무료 AI 사용 시간 90분, AI 노트 생성 1회가 남아 있습니다."));

        backend->billing.status = QStringLiteral("active");
        backend->billing.plan = QStringLiteral("monthly");
        backend->billing.actionLabel = QStringLiteral("취소 및 환불");
        clock->advance(std::chrono::seconds(15));
        QVERIFY(card.member());
        QCOMPARE(card.title(), QStringLiteral("월간 맴버쉽"));
        QCOMPARE(card.badge(), QStringLiteral("유료"));
        QCOMPARE(card.actionLabel(), QStringLiteral("취소 및 환불"));

        QSignalSpy membership(home.get(), &HomeScreenState::membershipDialogRequested);
        card.openMembership();
        settle();
        QCOMPARE(membership.size(), 1);
    }

    // The card runs the manage flow itself, also for a store-bought membership, and closes or
    // refreshes nothing afterwards.
    void theCardManagesWithoutTheStoreStep()
    {
        backend->billing.status = QStringLiteral("active");
        backend->billing.plan = QStringLiteral("monthly");
        backend->billing.provider = QStringLiteral("google_play");
        backend->billing.actionLabel = QStringLiteral("맴버쉽 재갱신");
        makeHomeScreen();
        auto membership = std::make_shared<FakeMembershipBackend>();
        MembershipStatusCardModel card;
        card.setBackend(membership);
        card.setHomeScreen(home.get());
        PromptRecorder prompts;
        prompts.attach(card.prompts());

        card.manage();
        settle();
        QCOMPARE(prompts.kinds(), QStringList{"manage"});
        QCOMPARE(prompts.prompts[0].title, QStringLiteral("맴버쉽 재갱신"));
        prompts.answerLast(true);
        QCOMPARE(membership->calls, QStringList{"resume"});
        QCOMPARE(prompts.progress, QList<bool>({true, false}));
        QCOMPARE(prompts.kinds(), QStringList({"manage", "info"}));
        QCOMPARE(prompts.prompts[1].title, QStringLiteral("처리 완료"));
        prompts.answerLast();
        // The home screen was not asked for anything.
        QVERIFY(backend->calls.isEmpty());
        QCOMPARE(card.title(), QStringLiteral("월간 맴버쉽"));
    }

    void theCardGoneDuringTheCallEndsSilently()
    {
        backend->billing.status = QStringLiteral("active");
        backend->billing.actionLabel = QStringLiteral("맴버쉽 해제");
        makeHomeScreen();
        auto membership = std::make_shared<FakeMembershipBackend>();
        auto card = std::make_unique<MembershipStatusCardModel>();
        card->setBackend(membership);
        card->setHomeScreen(home.get());
        PromptRecorder prompts;
        prompts.attach(card->prompts());
        prompts.autoAnswer["manage"] = true;
        membership->gate.closed = true;
        card->manage();
        settle();
        QCOMPARE(membership->calls, QStringList{"cancel"});
        card.reset();
        membership->gate.release();
        settle();
        QCOMPARE(prompts.kinds(), QStringList{"manage"});
    }
};

QTEST_GUILESS_MAIN(TestSettingsTabState)
#include "test_settings_tab_state.moc"
