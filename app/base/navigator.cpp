#include "navigator.h"

#include <QJSEngine>

#include "log_categories.h"

Navigator::Navigator(QObject *parent) : QObject(parent) {}

Navigator *Navigator::instance()
{
    // Deliberately never deleted, like the cloud client: the views and state objects that ask
    // it may be torn down in any order at exit.
    static Navigator *shared = new Navigator(nullptr);
    return shared;
}

Navigator *Navigator::create(QQmlEngine *, QJSEngine *)
{
    Navigator *navigator = instance();
    // Shared by every engine of the run: no engine may delete it.
    QJSEngine::setObjectOwnership(navigator, QJSEngine::CppOwnership);
    return navigator;
}

void Navigator::openHome(const QVariantMap &user)
{
    const QVariant id = user.value(QStringLiteral("id"));
    if (page_ == Home && user_.value(QStringLiteral("id")) == id) {
        qCDebug(lcUi) << "home page already shown for this user";
        return;
    }
    qCDebug(lcUi) << "opening the home page";
    page_ = Home;
    user_ = user;
    emit pageChanged();
}

void Navigator::returnToSignIn()
{
    if (page_ == SignIn)
        return;
    qCDebug(lcUi) << "back to the sign-in page";
    page_ = SignIn;
    user_.clear();
    emit pageChanged();
}
