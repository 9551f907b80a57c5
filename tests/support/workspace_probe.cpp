#include "workspace_probe.h"

#include <QAbstractItemModel>
#include <QQuickItem>

#include <algorithm>

#include "signin_harness.h"

namespace {

void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> *found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == objectName)
        *found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, objectName, found);
}

int roleOf(const QAbstractItemModel *model, const QByteArray &name)
{
    return model->roleNames().key(name, -1);
}

} // namespace

bool WorkspaceProbe::shown() const
{
    return app_.visibleItem(QStringLiteral("homePage")) != nullptr;
}

QObject *WorkspaceProbe::homeScreen() const
{
    QQuickItem *home = app_.visibleItem(QStringLiteral("homePage"));
    return home ? home->findChild<QObject *>(QStringLiteral("homeScreenState")) : nullptr;
}

QObject *WorkspaceProbe::pane() const
{
    QQuickItem *home = app_.visibleItem(QStringLiteral("homePage"));
    return home ? home->findChild<QObject *>(QStringLiteral("recordingsPaneState")) : nullptr;
}

QObject *WorkspaceProbe::detail() const
{
    QQuickItem *home = app_.visibleItem(QStringLiteral("homePage"));
    return home ? home->findChild<QObject *>(QStringLiteral("recordingDetailPaneState")) : nullptr;
}

QObject *WorkspaceProbe::sharePage() const
{
    QQuickItem *home = app_.visibleItem(QStringLiteral("homePage"));
    return home ? home->findChild<QObject *>(QStringLiteral("shareLinksScreenState")) : nullptr;
}

QList<WorkspaceProbe::Row> WorkspaceProbe::recentRows() const
{
    QList<Row> rows;
    QObject *state = pane();
    auto *model = state ? state->property("recentRows").value<QAbstractItemModel *>() : nullptr;
    if (!model)
        return rows;
    for (int i = 0; i < model->rowCount(); ++i) {
        const QModelIndex index = model->index(i, 0);
        rows << Row{model->data(index, roleOf(model, "title")).toString(),
                    model->data(index, roleOf(model, "subtitle")).toString(),
                    model->data(index, roleOf(model, "selected")).toBool()};
    }
    return rows;
}

QStringList WorkspaceProbe::recentTitles() const
{
    QStringList titles;
    for (const Row &row : recentRows())
        titles << row.title;
    return titles;
}

QList<QQuickItem *> WorkspaceProbe::drawnRecentRows() const
{
    QList<QQuickItem *> rows;
    collect(app_.visibleItem(QStringLiteral("recentList")), QStringLiteral("recentRow"), &rows);
    return rows;
}

QStringList WorkspaceProbe::drawnRecentTitles() const
{
    QList<QQuickItem *> titles;
    collect(app_.visibleItem(QStringLiteral("recentList")), QStringLiteral("tileTitle"), &titles);
    std::sort(titles.begin(), titles.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    QStringList texts;
    for (QQuickItem *title : titles)
        texts << title->property("text").toString();
    return texts;
}

QQuickItem *WorkspaceProbe::recentTitleItem(const QString &title) const
{
    QList<QQuickItem *> titles;
    collect(app_.visibleItem(QStringLiteral("recentList")), QStringLiteral("tileTitle"), &titles);
    for (QQuickItem *item : titles) {
        if (item->property("text").toString() == title)
            return item;
    }
    return nullptr;
}

QQuickItem *WorkspaceProbe::deleteButtonOf(const QString &title) const
{
    for (QQuickItem *p = recentTitleItem(title); p; p = p->parentItem()) {
        if (auto *button = p->findChild<QQuickItem *>(QStringLiteral("recordingDeleteButton")))
            return button;
    }
    return nullptr;
}

QString WorkspaceProbe::navCount(const QString &entry) const
{
    QQuickItem *item = app_.visibleItem(entry);
    QQuickItem *count = item ? item->findChild<QQuickItem *>(QStringLiteral("navCount")) : nullptr;
    return count && count->isVisible() ? count->property("text").toString() : QString();
}

QString WorkspaceProbe::text(const QString &objectName, const char *property) const
{
    QQuickItem *item = app_.visibleItem(objectName);
    return item ? item->property(property).toString() : QString();
}
