#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QQuickItem;
class SignInHarness;

// Reads and drives the signed-in workspace of a running harness.
class WorkspaceProbe {
public:
    explicit WorkspaceProbe(const SignInHarness &app) : app_(app) {}

    struct Row {
        QString title;
        QString subtitle;
        bool selected = false;
    };

    bool shown() const;
    // The recent list's rows as its model holds them, top to bottom.
    QList<Row> recentRows() const;
    QStringList recentTitles() const;
    // The titles of the rows the list has drawn, top to bottom.
    QStringList drawnRecentTitles() const;
    // The recent list's row items that are drawn, in no particular order.
    QList<QQuickItem *> drawnRecentRows() const;
    // The delete button of the drawn recent-list row with that title, or nullptr.
    QQuickItem *deleteButtonOf(const QString &title) const;
    // The title of the drawn recent-list row with that title (a click on it selects the row),
    // or nullptr.
    QQuickItem *recentTitleItem(const QString &title) const;

    // The counter of a sidebar entry ("nav-recordings", "nav-aiNotes", "nav-shares").
    QString navCount(const QString &entry) const;
    QString text(const QString &objectName, const char *property = "text") const;
    // The state object of the workspace, of its recordings pane, of the recording detail pane or
    // of the share links page.
    QObject *homeScreen() const;
    QObject *pane() const;
    QObject *detail() const;
    QObject *sharePage() const;

private:
    const SignInHarness &app_;
};
