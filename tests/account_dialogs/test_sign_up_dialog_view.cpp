#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "account/sign_up/sign_up_dialog.h"
#include "dialog_window.h"
#include "fake_account_backend.h"

// The sign-up dialog as drawn and used with mouse and keyboard: both steps, the consent rows,
// the short consent texts, the ways it closes and what it hands back.
class TestSignUpDialogView : public QObject {
    Q_OBJECT

    std::unique_ptr<DialogWindow> w;
    std::shared_ptr<FakeAccountBackend> backend;

    QQuickItem *item(const char *name) const { return w->find(QString::fromLatin1(name)); }
    QObject *popup() const { return w->root->findChild<QObject *>(QStringLiteral("signUpDialog")); }
    QString text(const char *name) const { return item(name) ? item(name)->property("text").toString() : QString(); }

    std::shared_ptr<DialogOutcome<QString>> open(const QString &email)
    {
        auto outcome = watch(showSignUpDialog(w->root, showDialogView(w->root, QStringLiteral("account/sign_up/SignUpDialog.qml")), email, backend));
        if (!QTest::qWaitFor([this] { return item("signUpEmailField") != nullptr; }, 5000))
            qWarning("the sign-up dialog did not appear");
        QTest::qWait(50);
        return outcome;
    }

private slots:
    void init()
    {
        w = std::make_unique<DialogWindow>();
        QVERIFY(w->ready());
        backend = std::make_shared<FakeAccountBackend>();
    }

    void cleanup() { w.reset(); }

    void bothStepsEndToEndWithTheKeyboardAndMouse()
    {
        backend->registeredAnswer = [](const QString &) { return false; };
        auto outcome = open(QStringLiteral(" demo@corvanta.test "));
        QCOMPARE(popup()->property("width").toReal(), 420.0);
        QCOMPARE(text("signUpEmailField"), QStringLiteral("demo@corvanta.test"));
        QTRY_COMPARE(text("signUpEmailStatus"), QStringLiteral("✓ 사용 가능한 이메일입니다."));
        QCOMPARE(backend->registeredRequests, QStringList{QStringLiteral("demo@corvanta.test")});

        w->typeInto(item("signUpPasswordField"), QStringLiteral("secret12"));
        QCOMPARE(item("signUpPasswordHint")->property("tone").toString(), QStringLiteral("error"));
        QCOMPARE(item("signUpPasswordField")->property("displayText").toString(), QStringLiteral("••••••••"));
        QTest::keyClick(w->window.get(), '!');
        QCOMPARE(text("signUpPasswordHint"), QStringLiteral("✓ 사용 가능한 비밀번호입니다."));
        QCOMPARE(item("signUpPasswordHint")->property("tone").toString(), QStringLiteral("success"));
        // The eye shows what was typed.
        w->click(DialogWindow::findUnder(item("signUpPasswordField"), QStringLiteral("eyeToggle")));
        QTRY_COMPARE(item("signUpPasswordField")->property("displayText").toString(), QStringLiteral("secret12!"));
        w->typeInto(item("signUpConfirmField"), QStringLiteral("secret12!"));

        QVERIFY(!item("signUpSubmit")->isEnabled());
        w->click(item("consentTerms"));
        // "보기" opens the short text and leaves the consent as it was.
        w->click(DialogWindow::findUnder(item("consentPrivacy"), QStringLiteral("consentView")));
        QTRY_VERIFY(item("consentNoticeTitle"));
        QCOMPARE(text("consentNoticeTitle"), QStringLiteral("개인정보처리방침"));
        QVERIFY(text("consentNoticeBody").startsWith(QStringLiteral("회사는 회원가입, 서비스 제공")));
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-consent-text.png")));
        w->click(item("consentNoticeConfirm"));
        QTRY_VERIFY(!item("consentNoticeTitle"));
        QVERIFY(!item("signUpSubmit")->isEnabled());
        w->click(item("consentPrivacy"));
        QTRY_VERIFY(item("signUpSubmit")->isEnabled());
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-step1.png")));

        backend->delay = std::chrono::milliseconds(300);
        w->click(item("signUpSubmit"));
        QTRY_VERIFY(DialogWindow::findUnder(item("signUpSubmit"), QStringLiteral("buttonProgress")));
        QVERIFY(!item("signUpSubmit")->isEnabled());
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-busy.png")));
        QTRY_VERIFY(item("signUpStep2"));
        QCOMPARE(backend->signUpRequests, QStringList{QStringLiteral("demo@corvanta.test|secret12!|false")});
        QCOMPARE(text("signUpMailSent"), QStringLiteral("demo@corvanta.test 으로 인증 메일을 보냈어요.\n"
                                                        "메일의 \"이메일 인증하기\" 버튼을 누르면 가입이 완료됩니다."));
        QVERIFY(!item("signUpStep1"));
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-step2.png")));

        w->click(item("signUpResend"));
        QTRY_COMPARE(text("signUpResend"), QStringLiteral("다시 보내는 중..."));
        QVERIFY(!item("signUpResend")->isEnabled());
        QTRY_COMPARE(text("signUpResend"), QStringLiteral("인증 메일 다시 보내기"));
        QCOMPARE(backend->resendRequests, QStringList{QStringLiteral("demo@corvanta.test")});

        w->click(item("signUpBackToSignIn"));
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::optional(QStringLiteral("demo@corvanta.test")));
        QTRY_VERIFY(!popup());
    }

    void theMarketingRowOnlyChangesTheFlag()
    {
        auto outcome = open(QStringLiteral("demo@corvanta.test"));
        w->typeInto(item("signUpPasswordField"), QStringLiteral("secret12!"));
        w->typeInto(item("signUpConfirmField"), QStringLiteral("secret12!"));
        w->click(item("consentMarketing"));
        QVERIFY(!item("signUpSubmit")->isEnabled());
        w->click(item("consentTerms"));
        w->click(item("consentPrivacy"));
        // Return in the confirmation field submits once both required consents are given.
        item("signUpConfirmField")->forceActiveFocus();
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_VERIFY(item("signUpStep2"));
        QCOMPARE(backend->signUpRequests, QStringList{QStringLiteral("demo@corvanta.test|secret12!|true")});
    }

    // Someone without a mouse fills the form, reads a consent's text, accepts both required
    // consents and signs up, with Tab, Space and Enter alone; a small window scrolls each stop
    // into view.
    void theKeyboardAloneAcceptsTheConsentsAndSignsUp()
    {
        w->resize(520, 620);
        backend->registeredAnswer = [](const QString &) { return false; };
        auto outcome = open(QStringLiteral("demo@corvanta.test"));
        QTRY_COMPARE(text("signUpEmailStatus"), QStringLiteral("✓ 사용 가능한 이메일입니다."));
        // Tab once: what took the focus and whether it lies in view; "" when it is `to`, shown.
        const auto tab = [this](const char *to) -> QString {
            QTest::keyClick(w->window.get(), Qt::Key_Tab);
            QQuickItem *focused = w->window->activeFocusItem();
            if (!focused || focused->objectName() != QLatin1String(to))
                return QStringLiteral("%1 instead of %2").arg(focused ? focused->objectName() : "nothing", to);
            QQuickItem *flick = popup()->property("contentItem").value<QQuickItem *>();
            const QRectF shown = focused->mapRectToItem(flick, QRectF(0, 0, focused->width(), focused->height()));
            if (shown.top() < 0 || shown.bottom() > flick->height())
                return QStringLiteral("%1 lies at %2..%3, out of view").arg(to).arg(shown.top()).arg(shown.bottom());
            return QString();
        };
        QCOMPARE(tab("signUpClose"), QString());
        QCOMPARE(tab("signUpEmailField"), QString());
        QCOMPARE(tab("signUpPasswordField"), QString());
        w->type(QStringLiteral("secret12!"));
        QCOMPARE(tab("eyeToggle"), QString());
        QCOMPARE(tab("signUpConfirmField"), QString());
        w->type(QStringLiteral("secret12!"));
        QCOMPARE(tab("eyeToggle"), QString());
        QCOMPARE(tab("consentTerms"), QString());
        QTest::keyClick(w->window.get(), Qt::Key_Space);
        QTRY_VERIFY(item("consentTerms")->property("checked").toBool());

        // "보기" opens the text and changes nothing; Enter on "확인" closes it.
        QCOMPARE(tab("consentView"), QString());
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_VERIFY(item("consentNoticeTitle"));
        QCOMPARE(text("consentNoticeTitle"), QStringLiteral("이용약관"));
        QTest::keyClick(w->window.get(), Qt::Key_Tab);
        QCOMPARE(w->window->activeFocusItem(), item("consentNoticeConfirm"));
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_VERIFY(!item("consentNoticeTitle"));
        QVERIFY(item("consentTerms")->property("checked").toBool());

        QCOMPARE(tab("consentPrivacy"), QString());
        QVERIFY(!item("signUpSubmit")->isEnabled());
        QTest::keyClick(w->window.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QTRY_VERIFY(item("consentPrivacy")->property("checked").toBool());
        QVERIFY(item("signUpSubmit")->isEnabled());
        QCOMPARE(tab("consentView"), QString());
        QCOMPARE(tab("consentMarketing"), QString());
        QCOMPARE(tab("signUpSubmit"), QString());
        QVERIFY(!item("consentMarketing")->property("checked").toBool());
        QTest::keyClick(w->window.get(), Qt::Key_Return);
        QTRY_VERIFY(item("signUpStep2"));
        QCOMPARE(backend->signUpRequests, QStringList{QStringLiteral("demo@corvanta.test|secret12!|false")});

        // The last step's two actions are reached too; the close button closes with Space.
        QCOMPARE(tab("signUpClose"), QString());
        QCOMPARE(tab("signUpBackToSignIn"), QString());
        QCOMPARE(tab("signUpResend"), QString());
        QCOMPARE(tab("signUpClose"), QString());
        QTest::keyClick(w->window.get(), Qt::Key_Space);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::nullopt);
    }

    void errorLineShowsTheFirstFailedCheck()
    {
        auto outcome = open(QString());
        QCOMPARE(text("signUpEmailField"), QString());
        w->typeInto(item("signUpEmailField"), QStringLiteral("user@localhost"));
        w->click(item("consentTerms"));
        w->click(item("consentPrivacy"));
        w->click(item("signUpSubmit"));
        QTRY_COMPARE(text("dialogErrorText"), QStringLiteral("올바른 이메일 주소를 입력해주세요."));
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-error.png")));
        // Typing in the address clears it.
        w->typeInto(item("signUpEmailField"), QStringLiteral("x"));
        QTRY_VERIFY(!item("dialogErrorText"));
        QVERIFY(backend->signUpRequests.isEmpty());
    }

    void closingWithoutTheButtonAnswersNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << "close";
        QTest::newRow("click outside") << "outside";
        QTest::newRow("escape") << "escape";
    }

    void closingWithoutTheButtonAnswersNothing()
    {
        QFETCH(QString, how);
        auto outcome = open(QStringLiteral("demo@corvanta.test"));
        QCOMPARE(item("signUpClose")->property("tip").toString(), QStringLiteral("닫기"));
        if (how == "close")
            w->click(item("signUpClose"));
        else if (how == "outside")
            w->clickAt(QPointF(20, 20));
        else
            QTest::keyClick(w->window.get(), Qt::Key_Escape);
        QTRY_VERIFY(outcome->done);
        QCOMPARE(outcome->value, std::nullopt);
        QTRY_VERIFY(!popup());
    }

    void aSmallWindowKeepsTheMarginAndScrolls()
    {
        w->resize(400, 520);
        auto outcome = open(QStringLiteral("demo@corvanta.test"));
        QTRY_COMPARE(popup()->property("width").toReal(), 352.0);
        QCOMPARE(popup()->property("height").toReal(), 472.0);
        QQuickItem *flick = popup()->property("contentItem").value<QQuickItem *>();
        QVERIFY(flick->property("contentHeight").toReal() > flick->height());
        QVERIFY(flick->property("interactive").toBool());
        QVERIFY(w->saveScreenshot(QStringLiteral("sign-up-small-window.png")));
    }
};

QTEST_MAIN(TestSignUpDialogView)
#include "test_sign_up_dialog_view.moc"
