#include "modal_dialog.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <memory>

#include "base/log_categories.h"

namespace {

// One signal for "the popup has closed" and "the popup is gone", so that one await covers both.
class ClosedRelay : public QObject {
    Q_OBJECT
signals:
    void done();
};

} // namespace

QCoro::Task<bool> runModalDialog(QQuickItem *context, QString viewFile, QVariantMap properties)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine) {
        qCWarning(lcUi) << "no view to show" << viewFile << "over";
        co_return false;
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Corvanta/App/") + viewFile));
    QQmlContext *creationContext = qmlContext(context) ? qmlContext(context) : engine->rootContext();
    QObject *created = component.beginCreate(creationContext);
    if (!created) {
        qCWarning(lcUi) << "dialog view did not load:" << component.errorString();
        co_return false;
    }
    // Parented before completion: the popup finds the window it belongs to through its parent.
    created->setParent(context);
    component.setInitialProperties(created, properties);
    component.completeCreate();
    if (component.isError()) {
        qCWarning(lcUi) << "dialog view did not load:" << component.errorString();
        delete created;
        co_return false;
    }

    QPointer<QObject> popup(created);
    auto relay = std::make_unique<ClosedRelay>();
    QObject::connect(created, SIGNAL(closed()), relay.get(), SIGNAL(done()));
    QObject::connect(created, &QObject::destroyed, relay.get(), &ClosedRelay::done);
    QMetaObject::invokeMethod(created, "open");
    // A named awaiter: g++ 12 may destroy temporaries of a co_await expression twice.
    auto closed = qCoro(relay.get(), &ClosedRelay::done);
    co_await closed;
    if (popup)
        popup->deleteLater();
    co_return true;
}

#include "modal_dialog.moc"
