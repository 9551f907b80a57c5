#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The one page stack of the window: the start-up gate with the sign-in page at the bottom, and
// the workspace home page of a signed-in user on top of it. State objects ask it to move; the
// root view's stack follows `page`. At most one home page is ever shown: a second sign-in of
// the same user (a restored session and a callback arriving together) changes nothing.
//
//   Navigator::instance()->openHome(user);      // from C++
//   Navigator.returnToSignIn()                   // from QML
class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Page page READ page NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap user READ user NOTIFY pageChanged)

public:
    enum Page { SignIn, Home };
    Q_ENUM(Page)

    // Not default-constructible on purpose: QML must take the shared instance from create().
    explicit Navigator(QObject *parent);

    // The window's navigator, created on first use and kept for the whole run.
    static Navigator *instance();
    // What QML's `Navigator` is: the same instance.
    static Navigator *create(QQmlEngine *, QJSEngine *);

    Page page() const { return page_; }
    // The user the home page shows (the auth service's user object); empty on the sign-in page.
    QVariantMap user() const { return user_; }

    // Shows the home page for this user on top of the sign-in page. Already showing it for the
    // same user: nothing. For another user: that user's home page takes its place.
    Q_INVOKABLE void openHome(const QVariantMap &user);
    // Back to the sign-in page under the home page (after sign-out).
    Q_INVOKABLE void returnToSignIn();

signals:
    void pageChanged();

private:
    Page page_ = SignIn;
    QVariantMap user_;
};
