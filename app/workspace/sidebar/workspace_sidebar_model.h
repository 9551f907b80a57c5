#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "workspace/home_screen/home_screen_state.h"
#include "sidebar_rules.h"
#include "ui/row_list_model.h"
#include "workspace/home_screen/workspace_section.h"


// What the sidebar shows, worked out from the home screen's data at every change of it: the
// counters, the usage and storage meters, the deletion countdown, the profile card. Also the
// sidebar's own action, signing out.
class WorkspaceSidebarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    // The section entries: key ("recordings", ...), section, label, count (empty for none),
    // selected.
    Q_PROPERTY(RowListModel *entries READ entries CONSTANT)
    Q_PROPERTY(bool freeBenefitEnded READ freeBenefitEnded NOTIFY changed)
    Q_PROPERTY(QString timeValue READ timeValue NOTIFY changed)
    Q_PROPERTY(QString timeDetail READ timeDetail NOTIFY changed)
    Q_PROPERTY(double timeRatio READ timeRatio NOTIFY changed)
    Q_PROPERTY(QString noteValue READ noteValue NOTIFY changed)
    Q_PROPERTY(QString noteDetail READ noteDetail NOTIFY changed)
    Q_PROPERTY(double noteRatio READ noteRatio NOTIFY changed)
    // Rich text: the footnote with its last piece highlighted.
    Q_PROPERTY(QString footnoteMarkup READ footnoteMarkup NOTIFY changed)
    Q_PROPERTY(QString storageValue READ storageValue NOTIFY changed)
    Q_PROPERTY(QString storageDetail READ storageDetail NOTIFY changed)
    Q_PROPERTY(double storageRatio READ storageRatio NOTIFY changed)
    Q_PROPERTY(QString deletionNotice READ deletionNotice NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(QString planLabel READ planLabel NOTIFY changed)

public:
    explicit WorkspaceSidebarModel(QObject *parent = nullptr);

    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);

    RowListModel *entries() const { return entries_; }
    bool freeBenefitEnded() const { return view_.usage.freeBenefitEnded; }
    QString timeValue() const { return view_.usage.time.value; }
    QString timeDetail() const { return view_.usage.time.detail; }
    double timeRatio() const { return view_.usage.time.ratio; }
    QString noteValue() const { return view_.usage.notes.value; }
    QString noteDetail() const { return view_.usage.notes.detail; }
    double noteRatio() const { return view_.usage.notes.ratio; }
    QString footnoteMarkup() const { return view_.footnoteMarkup; }
    QString storageValue() const { return view_.storage.value; }
    QString storageDetail() const { return view_.storage.detail; }
    double storageRatio() const { return view_.storage.ratio; }
    // Empty when no deletion is scheduled.
    QString deletionNotice() const { return view_.deletionNotice; }
    QString displayName() const { return view_.displayName; }
    QString avatarUrl() const { return view_.avatarUrl; }
    QString planLabel() const { return view_.planLabel; }

    // A WorkspaceSection value (QML hands enum values over as numbers).
    Q_INVOKABLE void selectSection(int section);
    Q_INVOKABLE void openMembership();
    Q_INVOKABLE void editProfile();
    // Ends the session; closes the workspace (closeRequested) when that worked. A failure
    // shows nothing and leaves the workspace open.
    Q_INVOKABLE void signOut() { runSignOut(); }
    QCoro::Task<> runSignOut();

signals:
    void homeScreenChanged();
    void changed();
    void closeRequested();

private:
    struct View {
        AiUsageCardTexts usage;
        QString footnoteMarkup;
        UsageMeterTexts storage;
        QString deletionNotice;
        QString displayName;
        QString avatarUrl;
        QString planLabel;

        bool operator==(const View &) const = default;
    };

    void refresh();

    QPointer<HomeScreenState> homeScreen_;
    View view_;
    RowListModel *entries_;
};
