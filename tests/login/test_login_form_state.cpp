#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "fake_login_backend.h"
#include "account/sign_in/login_form_state.h"
#include "base/navigator.h"
#include "base/shown_failure_text.h"
#include "account/sign_in/sign_in_cancellation.h"

using namespace std::chrono_literals;

namespace {

struct Shown {
    QString title;
    QString message;
};

} // namespace

class TestLoginFormState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeLoginBackend> backend;
    std::unique_ptr<LoginFormState> state;
    std::unique_ptr<QSignalSpy> messages;
    std::unique_ptr<Navigator> navigator;
    QStringList homes; // e-mails of the users a home page was opened for, in order

    void make()
    {
        navigator = std::make_unique<Navigator>(nullptr);
        connect(navigator.get(), &Navigator::pageChanged, this, [this] {
            if (navigator->page() == Navigator::Home)
                homes << navigator->user().value(QStringLiteral("email")).toString();
        });
        state = std::make_unique<LoginFormState>(backend);
        state->setNavigator(navigator.get());
        messages = std::make_unique<QSignalSpy>(state.get(), &LoginFormState::messageDialogRequested);
    }

    Shown onlyMessage() const
    {
        if (messages->size() != 1)
            return {QStringLiteral("<%1 messages>").arg(messages->size()), {}};
        const auto *request = messages->at(0).at(0).value<DialogRequest *>();
        return {request->title(), request->message()};
    }

    QString homeEmail(int index = 0) const { return homes.value(index); }

private slots:
    void init()
    {
        backend = std::make_shared<FakeLoginBackend>();
        make();
    }

    void cleanup()
    {
        messages.reset();
        homes.clear();
        state.reset();
        navigator.reset();
        backend.reset();
    }

    void cancellationMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("lower case") << "user cancelled the sign-in" << true;
        QTest::newRow("american spelling") << "Canceled" << true;
        QTest::newRow("upper case") << "AUTH_CANCEL" << true;
        QTest::newRow("korean") << "로그인을 취소했습니다." << true;
        QTest::newRow("other error") << "Invalid login credentials" << false;
        QTest::newRow("empty") << "" << false;
    }

    void cancellationMessages()
    {
        QFETCH(QString, message);
        QFETCH(bool, cancelled);
        QCOMPARE(isCancellationMessage(message), cancelled);
    }

    void cancelledPlatformErrors_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("window closed") << "auth_session_cancelled" << "" << true;
        QTest::newRow("message says cancelled") << "auth_session_failed" << "The operation was Cancelled" << true;
        QTest::newRow("other failure") << "auth_session_failed" << "could not open the browser" << false;
        QTest::newRow("no message") << "auth_session_failed" << "" << false;
    }

    void cancelledPlatformErrors()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(bool, cancelled);
        QCOMPARE(isCancelledPlatformError(engine::PlatformException(code.toStdString(), message.toStdString())),
                 cancelled);
    }

    void emailSignInOutcomes_data()
    {
        QTest::addColumn<QString>("failure"); // empty: answers; "noUser": answers without a user
        QTest::addColumn<QString>("failureText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed in") << "" << "" << "" << "";
        QTest::newRow("no user") << "noUser" << "" << "로그인 확인 필요" << "Supabase 응답에서 사용자 정보를 받지 못했습니다.";
        QTest::newRow("server refusal") << "auth" << "Invalid login credentials" << "로그인 실패" << "Invalid login credentials";
        QTest::newRow("refusal mentioning cancel is still shown")
            << "auth" << "Account cancelled" << "로그인 실패" << "Account cancelled";
        QTest::newRow("server unreachable")
            << "network" << "Connection refused" << "로그인 실패" << "Supabase 연결을 확인하지 못했습니다.";
        // Told apart by the client's network check, not by a missing status.
        QTest::newRow("client's own failure without status")
            << "authNoStatus" << "Auth session missing!" << "로그인 실패" << "Auth session missing!";
        QTest::newRow("time limit") << "timeout" << "" << "로그인 실패" << "로그인 응답이 지연되고 있습니다. 다시 시도해 주세요.";
        QTest::newRow("other failure") << "other" << "boom" << "로그인 실패" << "Supabase 연결을 확인하지 못했습니다.";
        QTest::newRow("database failure") << "postgrest" << "boom" << "로그인 실패" << "Supabase 연결을 확인하지 못했습니다.";
    }

    void emailSignInOutcomes()
    {
        QFETCH(QString, failure);
        QFETCH(QString, failureText);
        QFETCH(QString, title);
        QFETCH(QString, message);
        backend->emailAnswer = [failure, failureText] {
            if (failure == "noUser" || failure == "timeout")
                return supabase::AuthResponse{};
            if (!failure.isEmpty())
                throwFailure(failure, failureText);
            return supabase::AuthResponse{std::nullopt, FakeLoginBackend::user("demo@corvanta.test")};
        };
        if (failure == "timeout") {
            backend->delay = 300ms;
            state->setTimeLimit(30ms);
        }
        state->setEmail(QStringLiteral("demo@corvanta.test"));
        state->setPassword(QStringLiteral("corvanta-demo"));

        state->signInWithEmail();
        QVERIFY(state->busy());
        QCOMPARE(state->primaryLabel(), QStringLiteral("확인 중..."));
        QTRY_VERIFY(!state->busy());
        QCOMPARE(state->primaryLabel(), QStringLiteral("로그인"));

        if (title.isEmpty()) {
            QCOMPARE(messages->size(), 0);
            QCOMPARE(homes.size(), 1);
            QCOMPARE(homeEmail(), QStringLiteral("demo@corvanta.test"));
        } else {
            QCOMPARE(homes.size(), 0);
            QCOMPARE(onlyMessage().title, title);
            QCOMPARE(onlyMessage().message, message);
        }
        // A failed sign-in leaves what was typed.
        QCOMPARE(state->email(), QStringLiteral("demo@corvanta.test"));
        QCOMPARE(state->password(), QStringLiteral("corvanta-demo"));
    }

    void emailIsTrimmedAndPasswordSentAsTyped()
    {
        state->setEmail(QStringLiteral("  demo@corvanta.test \t"));
        state->setPassword(QStringLiteral("   "));
        state->signInWithEmail();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(backend->emailRequests, QStringList{QStringLiteral("demo@corvanta.test|   ")});
    }

    void missingFieldsAreRefusedWithoutARequest_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("both empty") << "" << "";
        QTest::newRow("e-mail of blanks") << "   " << "secret";
        QTest::newRow("password empty") << "demo@corvanta.test" << "";
    }

    void missingFieldsAreRefusedWithoutARequest()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QSignalSpy busyChanges(state.get(), &LoginFormState::busyChanged);
        state->setEmail(email);
        state->setPassword(password);
        state->signInWithEmail();
        QCOMPARE(onlyMessage().title, QStringLiteral("로그인 정보를 확인해주세요"));
        QCOMPARE(onlyMessage().message, QStringLiteral("이메일과 비밀번호를 모두 입력해야 합니다."));
        QCOMPARE(busyChanges.size(), 0);
        QTest::qWait(50);
        QVERIFY(backend->emailRequests.isEmpty());
    }

    void returnInThePasswordFieldSignsInOnlyWhenIdle()
    {
        state->setEmail(QStringLiteral("demo@corvanta.test"));
        state->setPassword(QStringLiteral("corvanta-demo"));
        backend->delay = 100ms;
        state->submitPassword();
        QVERIFY(state->busy());
        state->submitPassword();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(backend->emailRequests.size(), 1);
    }

    void browserSignInOutcomes_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("failureText");
        QTest::addColumn<QString>("message"); // empty: silent
        const QString delayed = QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요.");
        for (const QString &provider : {QStringLiteral("Google"), QStringLiteral("Apple")}) {
            const QByteArray p = provider.toUtf8();
            QTest::newRow(p + " signed in") << provider << "" << "" << "";
            QTest::newRow(p + " already running")
                << provider << "authNoStatus" << "이미 로그인 진행 중입니다. 잠시 후 다시 시도해주세요."
                << "이미 로그인 진행 중입니다. 잠시 후 다시 시도해주세요.";
            QTest::newRow(p + " auth cancelled") << provider << "authNoStatus" << "User CANCELLED" << "";
            QTest::newRow(p + " auth 취소") << provider << "auth" << "로그인이 취소되었습니다" << "";
            QTest::newRow(p + " window closed") << provider << "platformCancelled" << "" << "";
            QTest::newRow(p + " platform says canceled") << provider << "platform" << "Canceled" << "";
            QTest::newRow(p + " platform failure") << provider << "platform" << "no browser" << "로그인을 완료하지 못했습니다.";
            QTest::newRow(p + " time limit") << provider << "timeout" << "" << delayed;
            QTest::newRow(p + " other failure") << provider << "other" << "boom" << "로그인 창을 열지 못했습니다.";
        }
    }

    void browserSignInOutcomes()
    {
        QFETCH(QString, provider);
        QFETCH(QString, failure);
        QFETCH(QString, failureText);
        QFETCH(QString, message);
        auto answer = [failure, failureText] {
            if (!failure.isEmpty() && failure != "timeout")
                throwFailure(failure, failureText);
            return FakeLoginBackend::user("browser@corvanta.test");
        };
        backend->googleAnswer = answer;
        backend->appleAnswer = answer;
        if (failure == "timeout") {
            backend->delay = 300ms;
            state->setTimeLimit(30ms);
        }

        provider == "Google" ? state->signInWithGoogle() : state->signInWithApple();
        QVERIFY(state->busy());
        QTRY_VERIFY(!state->busy());
        QCOMPARE(backend->googleRequests + backend->appleRequests, 1);
        QCOMPARE(provider == "Google" ? backend->googleRequests : backend->appleRequests, 1);

        if (failure.isEmpty()) {
            QCOMPARE(homes.size(), 1);
            QCOMPARE(homeEmail(), QStringLiteral("browser@corvanta.test"));
            QCOMPARE(messages->size(), 0);
            return;
        }
        if (failure == "timeout") {
            // The answer that arrives after the form's limit is not used.
            QTRY_COMPARE(backend->finishedRequests, 1);
            QTest::qWait(20);
        }
        QCOMPARE(homes.size(), 0);
        if (message.isEmpty()) {
            QCOMPARE(messages->size(), 0);
        } else {
            QCOMPARE(onlyMessage().title, provider + QStringLiteral(" 로그인 실패"));
            QCOMPARE(onlyMessage().message, message);
        }
    }

    // A browser sign-in the form stops waiting for must end, or it would take the next URL
    // the program is handed (a payment return, say).
    void aBrowserSignInTheFormStopsWaitingForIsAbandoned_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("abandoned");
        QTest::newRow("the form's limit passes") << "limit" << 1;
        QTest::newRow("the form goes away") << "gone" << 1;
        QTest::newRow("answered in time") << "answered" << 0;
        QTest::newRow("failed in time") << "failed" << 0;
        QTest::newRow("an e-mail sign-in's limit passes") << "emailLimit" << 0;
    }

    void aBrowserSignInTheFormStopsWaitingForIsAbandoned()
    {
        QFETCH(QString, ending);
        QFETCH(int, abandoned);
        backend->delay = 200ms;
        if (ending == "limit" || ending == "emailLimit")
            state->setTimeLimit(30ms);
        if (ending == "failed")
            backend->googleAnswer = []() -> supabase::User { throw supabase::AuthException("refused", 400); };
        state->setEmail(QStringLiteral("demo@corvanta.test"));
        state->setPassword(QStringLiteral("corvanta-demo"));

        ending == "emailLimit" ? state->signInWithEmail() : state->signInWithGoogle();
        if (ending == "gone")
            cleanupStateOnly();
        else
            QTRY_VERIFY(!state->busy());
        QTRY_COMPARE(backend->finishedRequests, 1);
        QCOMPARE(backend->abandonedBrowserSignIns, abandoned);
        // Destroying the form after the sign-in ended abandons nothing more.
        cleanupStateOnly();
        QCOMPARE(backend->abandonedBrowserSignIns, abandoned);
    }

    // When the form's limit passes it gives the sign-in up and says it is delayed, unless the
    // sign-in has just taken effect: then the user is signed in after all, with no message.
    void aSignInWhoseLimitPassesIsGivenUpUnlessItTookEffect_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("tookEffect");
        QTest::newRow("e-mail, not yet in effect") << "e-mail" << false;
        QTest::newRow("e-mail, just took effect") << "e-mail" << true;
        QTest::newRow("google, not yet in effect") << "google" << false;
        QTest::newRow("google, just took effect") << "google" << true;
    }

    void aSignInWhoseLimitPassesIsGivenUpUnlessItTookEffect()
    {
        QFETCH(QString, road);
        QFETCH(bool, tookEffect);
        backend->delay = 300ms;
        state->setTimeLimit(30ms);
        if (tookEffect)
            backend->signedInWhenAbandoned = FakeLoginBackend::user("late@corvanta.test");
        state->setEmail(QStringLiteral("demo@corvanta.test"));
        state->setPassword(QStringLiteral("corvanta-demo"));

        road == "e-mail" ? state->signInWithEmail() : state->signInWithGoogle();
        QTRY_VERIFY(!state->busy());
        QCOMPARE(backend->abandonedEmailSignIns, road == "e-mail" ? 1 : 0);
        QCOMPARE(backend->abandonedBrowserSignIns, road == "e-mail" ? 0 : 1);
        if (tookEffect) {
            QCOMPARE(messages->size(), 0);
            QCOMPARE(homes, QStringList{QStringLiteral("late@corvanta.test")});
        } else {
            QCOMPARE(homes, QStringList());
            QCOMPARE(onlyMessage().title, road == "e-mail" ? QStringLiteral("로그인 실패") : QStringLiteral("Google 로그인 실패"));
            QCOMPARE(onlyMessage().message, QStringLiteral("로그인 응답이 지연되고 있습니다. 다시 시도해 주세요."));
        }
        // The answer that comes later is not the form's to use.
        QTRY_COMPARE(backend->finishedRequests, 1);
        QCOMPARE(homes.size(), tookEffect ? 1 : 0);
        QCOMPARE(messages->size(), tookEffect ? 0 : 1);
    }

    // Once a user is signed in by any road, the dialog of a link's failure closes: its text no
    // longer concerns them. A later failure, signed out again, opens it anew.
    void theDialogOfALinksFailureClosesOnceSignedIn()
    {
        QSignalSpy requested(state.get(), &LoginFormState::callbackErrorDialogRequested);
        state->start();
        backend->onError(QStringLiteral("Provider failure"));
        QCOMPARE(requested.size(), 1);
        auto *first = requested.last().first().value<DialogRequest *>();
        QSignalSpy firstWithdrawn(first, &DialogRequest::withdrawn);

        navigator->openHome({{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), QStringLiteral("a@corvanta.test")}});
        QCOMPARE(firstWithdrawn.size(), 1);
        // Its view closes it, which answers it; nothing open, nothing to close.
        first->answer();
        navigator->returnToSignIn();
        navigator->openHome({{QStringLiteral("id"), QStringLiteral("u2")}, {QStringLiteral("email"), QStringLiteral("b@corvanta.test")}});
        QCOMPARE(firstWithdrawn.size(), 1);

        navigator->returnToSignIn();
        backend->onError(QStringLiteral("Provider failure"));
        QCOMPARE(requested.size(), 2);
        auto *second = requested.last().first().value<DialogRequest *>();
        QSignalSpy secondWithdrawn(second, &DialogRequest::withdrawn);
        // A dialog closed by its own button is not closed again.
        second->answer();
        navigator->openHome({{QStringLiteral("id"), QStringLiteral("u1")}, {QStringLiteral("email"), QStringLiteral("a@corvanta.test")}});
        QCOMPARE(secondWithdrawn.size(), 0);
    }

    void startRegistersCallbacksAndRestoresTheSession_data()
    {
        QTest::addColumn<QString>("stored"); // "user", "none", "unreadable"
        QTest::addColumn<int>("homes");
        QTest::newRow("valid stored session") << "user" << 1;
        QTest::newRow("nothing stored") << "none" << 0;
        QTest::newRow("unreadable stored session") << "unreadable" << 0;
    }

    void startRegistersCallbacksAndRestoresTheSession()
    {
        QFETCH(QString, stored);
        QFETCH(int, homes);
        backend->restoreAnswer = [stored]() -> std::optional<supabase::User> {
            if (stored == "unreadable")
                throw supabase::AuthException("Current session is missing data.");
            if (stored == "user")
                return FakeLoginBackend::user("stored@corvanta.test");
            return std::nullopt;
        };
        state->start();
        QVERIFY(backend->onError);
        QVERIFY(backend->onSignedIn);
        QTRY_COMPARE(backend->finishedRequests, 1);
        QCOMPARE(this->homes.size(), homes);
        if (homes)
            QCOMPARE(homeEmail(), QStringLiteral("stored@corvanta.test"));
        QCOMPARE(messages->size(), 0);
        QVERIFY(!state->busy());
    }

    // A form made ahead of time, while the release gate still waits, starts once it is shown,
    // and only once.
    void formMadeHiddenStartsWhenFirstShown()
    {
        state->classBegin();
        state->setShown(false);
        state->componentComplete();
        QTest::qWait(20);
        QVERIFY(!backend->onError);
        QCOMPARE(backend->finishedRequests, 0);
        state->setShown(true);
        QVERIFY(backend->onError && backend->onSignedIn);
        QTRY_COMPARE(backend->finishedRequests, 1);
        state->setShown(false);
        state->setShown(true);
        QTest::qWait(20);
        QCOMPARE(backend->finishedRequests, 1);
    }

    void callbacksFromTheServiceReachTheForm_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("shown");
        QTest::newRow("unknown url") << "알 수 없는 콜백 URL입니다." << true;
        QTest::newRow("session failure") << "로그인 정보를 세션으로 변환하지 못했습니다." << true;
        QTest::newRow("cancelled") << "access_denied: user Cancelled" << false;
    }

    void callbacksFromTheServiceReachTheForm()
    {
        QFETCH(QString, error);
        QFETCH(bool, shown);
        QSignalSpy dialogs(state.get(), &LoginFormState::callbackErrorDialogRequested);
        state->start();
        backend->onError(error);
        QCOMPARE(messages->size(), 0);
        if (shown) {
            QCOMPARE(dialogs.size(), 1);
            QCOMPARE(dialogs.first().first().value<DialogRequest *>()->title(), QStringLiteral("로그인 확인 필요"));
            QCOMPARE(state->callbackError(), error);
        } else {
            QCOMPARE(dialogs.size(), 0);
        }
        // The same user arriving twice (a restored session and a callback) opens one home page.
        backend->onSignedIn(FakeLoginBackend::user("callback@corvanta.test"));
        backend->onSignedIn(FakeLoginBackend::user("callback@corvanta.test"));
        QCOMPARE(homes, QStringList{QStringLiteral("callback@corvanta.test")});
    }

    // Any program can hand the program links by the hundred: their failures share one dialog,
    // which says the latest, and a new one opens only once it has closed.
    void failuresOfHandedOverLinksShareOneDialog()
    {
        QSignalSpy dialogs(state.get(), &LoginFormState::callbackErrorDialogRequested);
        QSignalSpy texts(state.get(), &LoginFormState::callbackErrorChanged);
        state->start();
        for (int i = 1; i <= 50; ++i)
            backend->onError(QStringLiteral("실패 %1").arg(i));
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(texts.size(), 50);
        QCOMPARE(state->callbackError(), QStringLiteral("실패 50"));
        // The same text again changes nothing.
        backend->onError(QStringLiteral("실패 50"));
        QCOMPARE(texts.size(), 50);

        dialogs.first().first().value<DialogRequest *>()->answer();
        backend->onError(QStringLiteral("실패 50"));
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(state->callbackError(), QStringLiteral("실패 50"));
        QCOMPARE(messages->size(), 0);
    }

    // A handed-over link's failure says nothing about a user who signs in meanwhile: its open
    // dialog is withdrawn, and a later failure opens a new one.
    void anOpenLinkFailureDialogIsWithdrawnOnceSignedIn()
    {
        QSignalSpy dialogs(state.get(), &LoginFormState::callbackErrorDialogRequested);
        state->start();
        backend->onError(QStringLiteral("알 수 없는 콜백 URL입니다."));
        QCOMPARE(dialogs.size(), 1);
        auto *request = dialogs.first().first().value<DialogRequest *>();
        QSignalSpy withdrawn(request, &DialogRequest::withdrawn);
        backend->onSignedIn(FakeLoginBackend::user("callback@corvanta.test"));
        QCOMPARE(withdrawn.size(), 1);
        QCOMPARE(homes, QStringList{QStringLiteral("callback@corvanta.test")});

        // Its view closes it, which answers it.
        request->answer();
        backend->onError(QStringLiteral("로그인 정보를 세션으로 변환하지 못했습니다."));
        QCOMPARE(dialogs.size(), 2);
    }

    // The sender writes the text: the dialog shows it on one line and no longer than its limit.
    void failureTextsOfHandedOverLinksAreOneLineAndCut_data()
    {
        const qsizetype limit = maxHandedLinkTextLength;
        const QString ellipsis(QChar(0x2026));
        const QString clef = QString::fromUcs4(U"\U0001D11E"); // two UTF-16 units
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << "Provider unavailable" << "Provider unavailable";
        QTest::newRow("lines and blanks") << "  계정이\n\n정지되었습니다.\t 비밀번호를  보내주세요 "
                                          << "계정이 정지되었습니다. 비밀번호를 보내주세요";
        QTest::newRow("at the limit") << QString(limit, QLatin1Char('a')) << QString(limit, QLatin1Char('a'));
        QTest::newRow("over the limit") << QString(limit + 1, QLatin1Char('a'))
                                        << QString(limit, QLatin1Char('a')) + ellipsis;
        QTest::newRow("thousands of lines") << QStringLiteral("가\n").repeated(5000)
                                            << QStringLiteral("가 ").repeated(limit / 2) + ellipsis;
        QTest::newRow("character across the limit") << QString(limit - 1, QLatin1Char('a')) + clef
                                                    << QString(limit - 1, QLatin1Char('a')) + ellipsis;
    }

    void failureTextsOfHandedOverLinksAreOneLineAndCut()
    {
        QFETCH(QString, error);
        QFETCH(QString, shown);
        state->start();
        backend->onError(error);
        QCOMPARE(state->callbackError(), shown);
    }

    void callbacksAfterTheFormIsGoneDoNothing()
    {
        state->start();
        auto onError = backend->onError;
        auto onSignedIn = backend->onSignedIn;
        cleanupStateOnly();
        onError(QStringLiteral("알 수 없는 콜백 URL입니다."));
        onSignedIn(FakeLoginBackend::user("late@corvanta.test"));
        QVERIFY(homes.isEmpty());
    }

    void signInFinishingAfterTheFormIsGoneDoesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("e-mail") << "email";
        QTest::newRow("google") << "google";
        QTest::newRow("restore") << "restore";
    }

    void signInFinishingAfterTheFormIsGoneDoesNothing()
    {
        QFETCH(QString, path);
        backend->restoreAnswer = [] { return std::optional(FakeLoginBackend::user("stored@corvanta.test")); };
        backend->emailAnswer = [] {
            return supabase::AuthResponse{std::nullopt, FakeLoginBackend::user("demo@corvanta.test")};
        };
        int emitted = 0;
        connect(navigator.get(), &Navigator::pageChanged, this, [&emitted] { ++emitted; });
        connect(state.get(), &LoginFormState::messageDialogRequested, this, [&emitted] { ++emitted; });
        state->setEmail(QStringLiteral("demo@corvanta.test"));
        state->setPassword(QStringLiteral("corvanta-demo"));
        if (path == "email")
            state->signInWithEmail();
        else if (path == "google")
            state->signInWithGoogle();
        else
            state->start();
        cleanupStateOnly();
        QTRY_COMPARE(backend->finishedRequests, 1);
        QTest::qWait(20);
        QCOMPARE(emitted, 0);
    }

    void firstFrameClearsBusy()
    {
        backend->delay = 200ms;
        state->signInWithGoogle();
        QVERIFY(state->busy());
        state->firstFrameDrawn();
        QVERIFY(!state->busy());
        QTRY_COMPARE(backend->finishedRequests, 1);
    }

    void dialogsFillTheEmailField_data()
    {
        QTest::addColumn<bool>("passwordReset");
        QTest::addColumn<QString>("answer"); // empty: closed without a result
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("message");
        QTest::newRow("sign-up with e-mail") << false << "new@corvanta.test" << "new@corvanta.test" << "";
        QTest::newRow("sign-up closed") << false << "" << "  typed@corvanta.test " << "";
        QTest::newRow("reset with e-mail")
            << true << "reset@corvanta.test" << "reset@corvanta.test" << "새 비밀번호로 로그인해주세요.";
        QTest::newRow("reset closed") << true << "" << "  typed@corvanta.test " << "";
    }

    void dialogsFillTheEmailField()
    {
        QFETCH(bool, passwordReset);
        QFETCH(QString, answer);
        QFETCH(QString, email);
        QFETCH(QString, message);
        QString seeded;
        LoginFormState::DialogOpener opener = [&seeded, answer](QString initial) -> QCoro::Task<std::optional<QString>> {
            seeded = initial;
            co_await QCoro::sleepFor(10ms);
            co_return answer.isEmpty() ? std::nullopt : std::optional(answer);
        };
        passwordReset ? state->setPasswordResetDialog(opener) : state->setSignUpDialog(opener);
        state->setEmail(QStringLiteral("  typed@corvanta.test "));
        state->setPassword(QStringLiteral("kept"));

        passwordReset ? state->openPasswordReset() : state->openSignUp();
        QCOMPARE(seeded, QStringLiteral("typed@corvanta.test"));
        QTRY_COMPARE(state->email(), email);
        QTest::qWait(20);
        QCOMPARE(state->password(), QStringLiteral("kept"));
        if (message.isEmpty()) {
            QCOMPARE(messages->size(), 0);
        } else {
            QCOMPARE(onlyMessage().title, QStringLiteral("비밀번호 변경 완료"));
            QCOMPARE(onlyMessage().message, message);
        }
    }

private:
    void cleanupStateOnly()
    {
        messages.reset();
        state.reset();
    }
};

QTEST_GUILESS_MAIN(TestLoginFormState)
#include "test_login_form_state.moc"
