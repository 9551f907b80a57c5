#include "signin_harness.h"

#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>

#include "account/sign_in/login_form_state.h"
#include "app_delegate.h"
#include "await.h"
#include "cloud/backend_service.h"
#include "channels/single_instance.h"
#include "main_flutter_window.h"
#include "program_runner.h"
#include "screenshots.h"

namespace {

void collectVisible(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == objectName)
        *found << item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collectVisible(child, objectName, found);
}

QList<QQuickItem *> visibleItems(QQuickWindow *window, const QString &objectName)
{
    QList<QQuickItem *> found;
    collectVisible(window->contentItem(), objectName, &found);
    return found;
}

// The nearest ancestor (the item itself included) whose QML type is a Popup's item carries
// the popup's other parts; the dialog's title, message and button share one popup item.
QQuickItem *popupItemOf(QQuickItem *item)
{
    for (QQuickItem *p = item; p; p = p->parentItem()) {
        if (QByteArray(p->metaObject()->className()).contains("PopupItem"))
            return p;
    }
    return nullptr;
}

QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

QQuickItem *namedUnder(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    collectVisible(root, objectName, &found);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

SignInHarness::SignInHarness() = default;

SignInHarness::~SignInHarness()
{
    if (window_)
        window_->close();
    window_.reset();
    delegate_.reset();
    instance_.reset();
    // Lets deferred deletions of the QML items run before the next harness; a dialog still open
    // goes with them and answers its request, whose waiting code ends on a later turn: that turn
    // comes here too, and the deletions it leaves.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool SignInHarness::start(QString *error)
{
    // As main() does after finding no running instance.
    instance_ = std::make_unique<SingleInstance>();
    if (!instance_->listen()) {
        *error = QStringLiteral("the single-instance server did not start at ") + SingleInstance::socketPath();
        return false;
    }
    delegate_ = std::make_unique<AppDelegate>();
    QObject::connect(instance_.get(), &SingleInstance::urlsReceived, delegate_.get(), &AppDelegate::openUrls);
    window_ = std::make_unique<MainFlutterWindow>(delegate_.get());
    if (!window_->awakeFromNib(error))
        return false;
    // A person acts only on what was drawn; the form also settles its state on its first frame.
    bool drawn = false;
    const auto connection = QObject::connect(window_.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window_->show();
    window_->requestActivate();
    const bool exposed = QTest::qWaitFor([&drawn] { return drawn; }, 10000);
    QObject::disconnect(connection);
    if (!exposed) {
        *error = QStringLiteral("the window never drew a frame");
        return false;
    }
    // Key presses reach the focused field only in the active window.
    if (!QTest::qWaitForWindowActive(window_.get(), 5000)) {
        *error = QStringLiteral("the window never became active");
        return false;
    }
    return true;
}

bool SignInHarness::waitUntilDrawn(const QString &objectName, int limitMs) const
{
    QElapsedTimer waited;
    waited.start();
    if (!QTest::qWaitFor([&] { return visibleItem(objectName) != nullptr; }, limitMs))
        return false;
    // The page's first frame is the first one swapped after it appeared.
    bool drawn = false;
    const auto connection = QObject::connect(window_.get(), &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    window_->update();
    const bool ok = QTest::qWaitFor([&drawn] { return drawn; }, int(qMax<qint64>(1000, limitMs - waited.elapsed())));
    QObject::disconnect(connection);
    QTest::qWait(50);
    return ok;
}

QQuickItem *SignInHarness::visibleItem(const QString &objectName) const
{
    const auto found = visibleItems(window_.get(), objectName);
    return found.isEmpty() ? nullptr : found.first();
}

QObject *SignInHarness::formState() const
{
    // The state object is a plain QObject inside the form item, outside the visual tree.
    QList<QQuickItem *> pending{window_->contentItem()};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (QObject *state = item->findChild<QObject *>(QStringLiteral("loginFormState"), Qt::FindDirectChildrenOnly))
            return state;
        pending << item->childItems();
    }
    return nullptr;
}

bool SignInHarness::formBusy() const
{
    QObject *state = formState();
    return state && state->property("busy").toBool();
}

bool SignInHarness::setSignInTimeLimit(std::chrono::milliseconds limit) const
{
    auto *form = qobject_cast<LoginFormState *>(formState());
    if (form)
        form->setTimeLimit(limit);
    return form != nullptr;
}

bool SignInHarness::restoreSignInTimeLimit() const
{
    return setSignInTimeLimit(LoginFormState::signInTimeLimit);
}

void SignInHarness::click(QQuickItem *item) const
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void SignInHarness::typeInto(QQuickItem *field, const QString &text) const
{
    click(field);
    if (!QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 2000))
        qWarning("the field did not take the focus");
    for (const QChar c : text)
        QTest::keyClick(window_.get(), c.toLatin1());
}

QString SignInHarness::homeEmail() const
{
    QQuickItem *home = visibleItem(QStringLiteral("homePage"));
    QObject *state = home ? home->findChild<QObject *>(QStringLiteral("homeScreenState")) : nullptr;
    return state ? state->property("user").toMap().value(QStringLiteral("email")).toString() : QString();
}

bool SignInHarness::waitForHome(int limitMs) const
{
    return QTest::qWaitFor([this] { return !homeEmail().isEmpty(); }, limitMs);
}

QList<SignInHarness::Dialog> SignInHarness::dialogs() const
{
    QList<Dialog> open;
    const auto titles = visibleItems(window_.get(), QStringLiteral("messageDialogTitle"));
    for (QQuickItem *title : titles) {
        QQuickItem *popup = popupItemOf(title);
        QQuickItem *root = popup ? popup : title->parentItem();
        open << Dialog{textOf(title), textOf(namedUnder(root, QStringLiteral("messageDialogMessage"))),
                       namedUnder(root, QStringLiteral("messageDialogConfirm"))};
    }
    return open;
}

bool SignInHarness::waitForDialog(int limitMs) const
{
    return QTest::qWaitFor([this] { return !dialogs().isEmpty(); }, limitMs);
}

QString SignInHarness::describe() const
{
    QStringList parts;
    for (const Dialog &dialog : dialogs())
        parts << QStringLiteral("dialog [%1] %2").arg(dialog.title, dialog.message);
    parts << QStringLiteral("e-mail field \"%1\"").arg(textOf(visibleItem(QStringLiteral("emailField"))));
    parts << QStringLiteral("password length %1").arg(textOf(visibleItem(QStringLiteral("passwordField"))).size());
    parts << QStringLiteral("busy %1").arg(formBusy() ? QStringLiteral("yes") : QStringLiteral("no"));
    parts << QStringLiteral("home \"%1\"").arg(homeEmail());
    return parts.join(QStringLiteral("; "));
}

bool SignInHarness::saveScreenshot(const QString &name) const
{
    // A couple of frames so that a just-opened dialog has finished appearing.
    QTest::qWait(400);
    return ::saveScreenshot(window_->grabWindow(), name);
}

void endClientSignIn()
{
    if (BackendService::currentUser())
        await(BackendService::supabaseClient().auth().signOut());
}

std::unique_ptr<SignInHarness> launchSignInPage(const QString &drawnItem)
{
    auto harness = std::make_unique<SignInHarness>();
    QString error;
    if (!harness->start(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    if (!harness->waitUntilDrawn(drawnItem, 15000) || !harness->formState()) {
        qWarning("the sign-in page never showed %s", qPrintable(drawnItem));
        return nullptr;
    }
    return harness;
}

bool enterDemoCredentials(const SignInHarness &app)
{
    for (const auto &[field, value] : {std::pair{QStringLiteral("emailField"), demoEmail},
                                       std::pair{QStringLiteral("passwordField"), demoPassword}}) {
        QQuickItem *item = app.visibleItem(field);
        if (!item) {
            qWarning("the sign-in page shows no %s: %s", qPrintable(field), qPrintable(app.describe()));
            return false;
        }
        // As a person selects what the field holds and types over it.
        app.click(item);
        QTest::keyClick(app.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(app.window(), Qt::Key_Backspace);
        app.typeInto(item, value);
    }
    return true;
}

bool signInAsDemo(const SignInHarness &app, int limitMs)
{
    if (!enterDemoCredentials(app))
        return false;
    QQuickItem *button = app.visibleItem(QStringLiteral("signInButton"));
    if (!button) {
        qWarning("the sign-in page shows no sign-in button: %s", qPrintable(app.describe()));
        return false;
    }
    app.click(button);
    // The page stack takes no input while the workspace slides in.
    const bool settled = app.waitUntilDrawn(QStringLiteral("recentList"), limitMs) && QTest::qWaitFor([&app] {
        QQuickItem *stack = app.visibleItem(QStringLiteral("pageStack"));
        return stack && !stack->property("busy").toBool();
    }, 5000);
    if (!settled)
        qWarning("the workspace did not open after signing in as the demo user: %s", qPrintable(app.describe()));
    return settled;
}

void useVirtualScreen()
{
    ProgramRunner runner;
    qputenv("QT_QPA_PLATFORM", runner.environment().value(QStringLiteral("QT_QPA_PLATFORM")).toUtf8());
}
