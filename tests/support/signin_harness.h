#pragma once

#include <memory>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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

// A started harness whose sign-in page has drawn the item of that objectName and whose form
// state is there (the busy checks read it); nullptr, with a warning, when it did not get there.
std::unique_ptr<SignInHarness> launchSignInPage(const QString &drawnItem);

// The local cloud that the e2e_cloud fixture runs on the program's compiled-in address.
namespace e2e_cloud {

QString baseUrl();
// POSTs to the control surface; true when it answered success.
bool control(const QString &path, const QJsonObject &body);
// Lines of the cloud's access log that name this method and path (e.g. "POST /auth/v1/token").
int logCount(const QString &methodAndPath);
// A session of that user straight from the auth service (its token answer, as the program
// stores it), or an empty text when the sign-in failed.
QByteArray passwordSession(const QString &email, const QString &password);

} // namespace e2e_cloud

// The user's Secret Service under the program's keychain service, read and written from
// outside with secret-tool.
namespace e2e_keyring {

inline constexpr const char *sessionKey = "supabase_session_json";

// The stored session text, or an empty text when there is none.
QString storedSession();
bool storeSession(const QByteArray &text);
void clearSession();

} // namespace e2e_keyring

// Sets QT_QPA_PLATFORM to the same 1920 × 1200 virtual screen the program runs on in the other
// end-to-end suites. Call before the application object exists.
void useVirtualScreen();
