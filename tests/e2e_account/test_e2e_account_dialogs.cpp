// The account dialogs through the real window, channels, application library and local cloud:
// signing up and confirming from the mailbox, resetting a forgotten password with the mailed
// code, and changing the profile's name and picture with the desktop's file dialog.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QJsonObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "account_cloud.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "main_flutter_window.h"
#include "cloud/models/user_profile.h"
#include "signin_harness.h"

namespace {

const QString checkRoute = QStringLiteral("POST /rest/v1/rpc/check_email_registered");

} // namespace

class TestE2eAccountDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    QTemporaryDir pictures_;
    std::unique_ptr<SignInHarness> app_;

    bool launch()
    {
        app_ = std::make_unique<SignInHarness>();
        QString error;
        if (!app_->start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000) && app_->formState() != nullptr;
    }

    QWindow *window() const { return app_->window(); }
    QQuickItem *item(const char *objectName) const { return app_->visibleItem(QString::fromLatin1(objectName)); }
    QString text(const char *objectName) const
    {
        QQuickItem *found = item(objectName);
        return found ? found->property("text").toString() : QString();
    }

    bool waitFor(const char *objectName, int limitMs = 10000) const
    {
        return QTest::qWaitFor([&] { return item(objectName) != nullptr; }, limitMs);
    }

    // Replaces a field's text by typing, as a person selecting all first.
    void retype(const char *objectName, const QString &value)
    {
        QQuickItem *field = item(objectName);
        app_->click(field);
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window(), Qt::Key_Delete);
        app_->typeInto(field, value);
    }

    void signIn(const QString &email, const QString &password)
    {
        retype("emailField", email);
        retype("passwordField", password);
        app_->click(item("signInButton"));
    }

    // The first item of that name in the visual tree, shown or not.
    static QQuickItem *drawnOrHidden(QQuickItem *item, const QString &objectName)
    {
        if (item->objectName() == objectName)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = drawnOrHidden(child, objectName))
                return found;
        }
        return nullptr;
    }

    // Closes every open message dialog with its "확인".
    void dismissDialogs()
    {
        for (const auto &dialog : app_->dialogs())
            app_->click(dialog.confirm);
        QVERIFY(QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 3000));
    }

    QString picture(const char *name, QColor colour)
    {
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = pictures_.filePath(QString::fromLatin1(name));
        image.save(path);
        return path;
    }

    // Chooses the file in Qt's own file dialog once it is open.
    static bool chooseInFileDialog(const QString &path)
    {
        QFileDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor([&dialog] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<QFileDialog *>(widget); found && found->isVisible())
                    dialog = found;
            }
            return dialog != nullptr;
        }, 10000);
        if (!shown)
            return false;
        // As a person types the file's path into the name field and confirms.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            return false;
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
        return !dialog->isVisible();
    }

    // Opens the profile editor from the sidebar's link, as the user does.
    bool openProfileEditor()
    {
        if (!waitFor("profileEditLink"))
            return false;
        // The page stack takes no input while the workspace slides in.
        QQuickItem *stack = drawnOrHidden(app_->window()->contentItem(), QStringLiteral("pageStack"));
        if (stack && !QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); }, 5000))
            return false;
        app_->click(item("profileEditLink"));
        return waitFor("profileNameField");
    }

    QString sidebarPicture() const
    {
        QQuickItem *avatar = drawnOrHidden(app_->window()->contentItem(), QStringLiteral("avatarImage"));
        return avatar ? avatar->property("source").toUrl().toString() : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        QVERIFY(pictures_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
    }

    void init()
    {
        e2e_keyring::clearSession();
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/reset"), {}));
    }

    void cleanup()
    {
        app_.reset();
        e2e_keyring::clearSession();
    }

    void signUpConfirmFromTheMailboxAndSignIn()
    {
        QVERIFY(launch());
        app_->click(item("signUpLink"));
        QVERIFY(waitFor("signUpEmailField"));

        // A taken address: one check once the typing pauses, not one per key.
        const int checksBefore = e2e_cloud::logCount(checkRoute);
        QVERIFY(checksBefore >= 0);
        app_->typeInto(item("signUpEmailField"), QStringLiteral("demo@corvanta.test"));
        QTRY_COMPARE_WITH_TIMEOUT(text("signUpEmailStatus"), QStringLiteral("이미 가입된 이메일입니다."), 10000);
        QTest::qWait(800);
        QCOMPARE(e2e_cloud::logCount(checkRoute), checksBefore + 1);

        const QString email = account_cloud::freshEmail(QStringLiteral("signup"));
        const QString password = QStringLiteral("Corvanta12!");
        retype("signUpEmailField", email);
        QTRY_COMPARE_WITH_TIMEOUT(text("signUpEmailStatus"), QStringLiteral("✓ 사용 가능한 이메일입니다."), 10000);
        QTest::qWait(800);
        QCOMPARE(e2e_cloud::logCount(checkRoute), checksBefore + 2);

        app_->typeInto(item("signUpPasswordField"), password);
        app_->typeInto(item("signUpConfirmField"), password);
        app_->click(item("consentTerms"));
        app_->click(item("consentPrivacy"));
        app_->click(item("consentMarketing"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-sign-up-step1.png")));
        app_->click(item("signUpSubmit"));
        QVERIFY2(waitFor("signUpStep2", 15000), qPrintable(text("dialogErrorText")));
        QVERIFY(text("signUpMailSent").startsWith(email + QStringLiteral(" 으로 인증 메일을 보냈어요.")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-sign-up-step2.png")));
        // The sign-up leaves nobody signed in.
        QVERIFY(!BackendService::currentUser());

        const QString link = account_cloud::newestMail(email, QStringLiteral("signup_confirmation"), QStringLiteral("link"));
        QVERIFY2(!link.isEmpty(), "no confirmation mail in the outbox");

        // Back on the form with the address filled in; not confirmed yet, so the service refuses.
        app_->click(item("signUpBackToSignIn"));
        QTRY_VERIFY(!item("signUpStep2"));
        QCOMPARE(text("emailField"), email);
        app_->typeInto(item("passwordField"), password);
        app_->click(item("signInButton"));
        QVERIFY(app_->waitForDialog(15000));
        QCOMPARE(app_->dialogs().size(), 1);
        QCOMPARE(app_->dialogs()[0].title, QStringLiteral("로그인 실패"));
        QCOMPARE(app_->dialogs()[0].message, QStringLiteral("Email not confirmed"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-sign-up-unconfirmed.png")));
        dismissDialogs();

        // The link from the mail, opened as a browser does, confirms the address.
        const auto confirmed = account_cloud::get(link);
        QCOMPARE(confirmed.status, 200);
        QVERIFY(confirmed.body.contains("이메일 인증이 완료되었습니다"));
        QTRY_VERIFY(!app_->formBusy());
        app_->click(item("signInButton"));
        QVERIFY2(app_->waitForHome(15000), qPrintable(app_->describe()));
        QCOMPARE(app_->homeEmail(), email);
        QVERIFY(BackendService::currentUser());
        QCOMPARE(BackendService::currentUser()->userMetadata().value("marketing_opt_in", false), true);
    }

    void passwordResetWithTheMailedCode()
    {
        const QString email = account_cloud::freshEmail(QStringLiteral("reset"));
        const QString oldPassword = QStringLiteral("Original12!");
        const QString newPassword = QStringLiteral("Renewed34!");
        QVERIFY(account_cloud::createConfirmedAccount(email, oldPassword));
        QVERIFY(launch());
        app_->typeInto(item("emailField"), email);
        app_->click(item("passwordResetLink"));
        QVERIFY(waitFor("resetEmailField"));
        QCOMPARE(text("resetEmailField"), email);
        app_->click(item("resetRequestCode"));
        QVERIFY2(waitFor("resetStep2", 15000), qPrintable(text("dialogErrorText")));
        const QString code = account_cloud::newestMail(email, QStringLiteral("password_reset_code"), QStringLiteral("code"));
        QCOMPARE(code.size(), 6);
        QTRY_VERIFY(item("codeBox0") && item("codeBox0")->hasActiveFocus());

        // A wrong code: the server's message, and the digits stay.
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        QGuiApplication::clipboard()->setText(wrong);
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(text("dialogErrorText"), QStringLiteral("인증번호가 올바르지 않습니다."), 15000);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(text(qPrintable(QStringLiteral("codeBox%1").arg(i))), wrong.mid(i, 1));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-reset-wrong-code.png")));

        // The mailed code pasted into the first box starts the verification by itself.
        app_->click(item("codeBox0"));
        QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(code);
        QTest::keyClick(window(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY2(waitFor("resetStep3", 15000), qPrintable(text("dialogErrorText")));
        app_->typeInto(item("resetPasswordField"), newPassword);
        app_->typeInto(item("resetConfirmField"), newPassword);
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-reset-step3.png")));
        app_->click(item("resetSubmit"));

        QVERIFY(app_->waitForDialog(15000));
        QTRY_VERIFY(!item("resetStep3"));
        QCOMPARE(text("emailField"), email);
        QCOMPARE(app_->dialogs().size(), 1);
        QCOMPARE(app_->dialogs()[0].title, QStringLiteral("비밀번호 변경 완료"));
        QCOMPARE(app_->dialogs()[0].message, QStringLiteral("새 비밀번호로 로그인해주세요."));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-reset-done.png")));
        dismissDialogs();

        signIn(email, oldPassword);
        QVERIFY(app_->waitForDialog(15000));
        QCOMPARE(app_->dialogs()[0].title, QStringLiteral("로그인 실패"));
        QCOMPARE(app_->dialogs()[0].message, QStringLiteral("Invalid login credentials"));
        dismissDialogs();
        QTRY_VERIFY(!app_->formBusy());

        signIn(email, newPassword);
        QVERIFY2(app_->waitForHome(15000), qPrintable(app_->describe()));
        QCOMPARE(app_->homeEmail(), email);
    }

    void profileNameAndPictureAreSavedAndACancelledUploadIsNot()
    {
        const QString email = account_cloud::freshEmail(QStringLiteral("profile"));
        const QString password = QStringLiteral("Profile12!");
        QVERIFY(account_cloud::createConfirmedAccount(email, password));
        QVERIFY(launch());
        signIn(email, password);
        QVERIFY2(app_->waitForHome(15000), qPrintable(app_->describe()));

        QVERIFY(openProfileEditor());
        const QString firstPicture = picture("first.png", QColor("#2F80ED"));
        app_->click(item("profilePhotoBadge"));
        QVERIFY2(chooseInFileDialog(firstPicture), "the file dialog did not open");
        // The uploaded picture is drawn from the cloud at once.
        QQuickItem *avatar = drawnOrHidden(app_->window()->contentItem(), QStringLiteral("profileAvatarImage"));
        QVERIFY(avatar);
        QTRY_COMPARE_WITH_TIMEOUT(avatar->property("status").toString(), QStringLiteral("ready"), 15000);
        const QString uploaded = avatar->property("source").toUrl().toString();
        QVERIFY2(uploaded.startsWith(e2e_cloud::baseUrl() + QStringLiteral("/storage/v1/object/public/avatars/")),
                 qPrintable(uploaded));
        QVERIFY(uploaded.endsWith(QStringLiteral(".png")));
        retype("profileNameField", QStringLiteral("Corvanta Tester"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-profile-edit.png")));
        app_->click(item("profileSave"));
        // The sidebar shows the saved name and picture at once.
        QTRY_VERIFY_WITH_TIMEOUT(!item("profileNameField"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(text("profileName"), QStringLiteral("Corvanta Tester"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(sidebarPicture(), uploaded, 5000);
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-profile-saved-sidebar.png")));

        // The cloud serves the picture at the saved address, byte for byte.
        QFile original(firstPicture);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const auto served = account_cloud::get(uploaded);
        QCOMPARE(served.status, 200);
        QCOMPARE(served.body, original.readAll());
        const auto row = await(BackendService::fetchUserProfile(*BackendService::currentUser()));
        QVERIFY(row);
        QCOMPARE(QString::fromStdString(row->value("display_name", "")), QStringLiteral("Corvanta Tester"));
        QCOMPARE(QString::fromStdString(row->value("avatar_url", "")), uploaded);

        // A second picture uploaded, then "취소": the profile keeps the first.
        QVERIFY(openProfileEditor());
        app_->click(item("profileChangePhoto"));
        QVERIFY2(chooseInFileDialog(picture("second.png", QColor("#EB5757"))), "the file dialog did not open");
        avatar = drawnOrHidden(app_->window()->contentItem(), QStringLiteral("profileAvatarImage"));
        QTRY_VERIFY_WITH_TIMEOUT(avatar->property("source").toUrl().toString() != uploaded, 15000);
        app_->click(item("profileCancel"));
        QTRY_VERIFY(!item("profileNameField"));
        QCOMPARE(text("profileName"), QStringLiteral("Corvanta Tester"));
        QCOMPARE(sidebarPicture(), uploaded);
        const auto unchanged = await(BackendService::fetchUserProfile(*BackendService::currentUser()));
        QVERIFY(unchanged);
        QCOMPARE(QString::fromStdString(unchanged->value("avatar_url", "")), uploaded);
        QCOMPARE(QString::fromStdString(unchanged->value("display_name", "")), QStringLiteral("Corvanta Tester"));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eAccountDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_account_dialogs.moc"
