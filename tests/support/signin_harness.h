#pragma once

#include <chrono>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "e2e_suite.h"

class AppDelegate;
class MainFlutterWindow;
class QQuickItem;
class QObject;
class SingleInstance;

// The program as its main() assembles it (single-instance server, delegate, window with the
// real application library and channels), inside the test process so that the QML can be
// driven with mouse and key events and inspected.
class SignInHarness {
public:
    SignInHarness();
    ~SignInHarness();

    // False (error filled) when the window could not start the application.
    bool start(QString *error);

    MainFlutterWindow *window() const { return window_.get(); }

    // Waits until the window has drawn a frame showing the item of that objectName.
    bool waitUntilDrawn(const QString &objectName, int limitMs) const;

    // The first item of that objectName in the window's visual tree that is visible, or nullptr.
    QQuickItem *visibleItem(const QString &objectName) const;
    // The sign-in form's state object, or nullptr while the form is not there.
    QObject *formState() const;
    bool formBusy() const;

    // Gives the sign-in form another time limit (the form's own seam for tests), so that a case
    // waits it out in seconds; restoreSignInTimeLimit gives it back the form's own. False while
    // the form is not there.
    bool setSignInTimeLimit(std::chrono::milliseconds limit) const;
    bool restoreSignInTimeLimit() const;

    void click(QQuickItem *item) const;
    // Focuses the field with a click and types the text as key presses.
    void typeInto(QQuickItem *field, const QString &text) const;

    // The e-mail of the user a visible home page was opened with, or an empty text.
    QString homeEmail() const;
    bool waitForHome(int limitMs) const;

    struct Dialog {
        QString title;
        QString message;
        QQuickItem *confirm = nullptr;
    };
    // Every message dialog now open, oldest first.
    QList<Dialog> dialogs() const;
    bool waitForDialog(int limitMs) const;

    // What the window shows, for failure messages: open dialogs, field texts, busy, home.
    QString describe() const;

    // Saves the window's current frame as <build>/screenshots/<name>; false when it failed.
    bool saveScreenshot(const QString &name) const;

private:
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<MainFlutterWindow> window_;
};

// The demo account the local cloud seeds.
inline const QString demoEmail = QStringLiteral("demo@corvanta.test");
inline const QString demoPassword = QStringLiteral("corvanta-demo");

// Types the demo account's e-mail and password on the sign-in page, over whatever its fields
// held. False, with a warning, when the page shows no fields.
bool enterDemoCredentials(const SignInHarness &app);
// Signs in as the demo user as a person does on the sign-in page the harness shows: the
// credentials typed, then "로그인". True once the workspace has drawn its recordings list and
// its page stack has settled; false, with a warning saying what the window shows, when that did
// not happen within limitMs.
bool signInAsDemo(const SignInHarness &app, int limitMs = 20000);

// Ends the sign-in that the process's one cloud client holds, so that the next harness starts
// signed out as a new launch of the program does: a suite's harnesses share that client.
void endClientSignIn();

// A started harness whose sign-in page has drawn the item of that objectName and whose form
// state is there (the busy checks read it); nullptr, with a warning, when it did not get there.
std::unique_ptr<SignInHarness> launchSignInPage(const QString &drawnItem);

// Sets QT_QPA_PLATFORM to the same 1920 × 1200 virtual screen the program runs on in the other
// end-to-end suites. Call before the application object exists.
void useVirtualScreen();
