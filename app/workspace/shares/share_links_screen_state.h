#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "clipboard_writer.h"
#include "cloud/models/share_enums.h"
#include "cloud/models/share_link.h"
#include "workspace/home_screen/home_screen_state.h"
#include "share_links_backend.h"
#include "ui/row_list_model.h"
#include "ui/workspace_clock.h"

class DialogRequest;

// The share links section: the user's links, the one shown in detail, and a new link for the
// item the home screen handed over (its pendingShareTarget). Every change goes to the cloud; the
// page keeps its own copy of the list and reports the count and reloads to the home screen.
//
// The home screen's handed-over target comes back whenever the home screen changes (a refresh,
// a count report, a reload): it becomes the waiting item again unless the waiting item is the
// same source, and then the selection is cleared.
//
// Continuations after an await change nothing once the page is gone.
class ShareLinksScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY viewChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY viewChanged)
    // The list panel's hint; empty while the list is shown.
    Q_PROPERTY(QString listHint READ listHint NOTIFY viewChanged)
    // Rows: linkId, title, subtitle, selected.
    Q_PROPERTY(RowListModel *linkRows READ linkRows CONSTANT)
    // The link shown in detail.
    Q_PROPERTY(bool hasShownLink READ hasShownLink NOTIFY viewChanged)
    Q_PROPERTY(QString shownLinkId READ shownLinkId NOTIFY viewChanged)
    Q_PROPERTY(QString shownLinkTitle READ shownLinkTitle NOTIFY viewChanged)
    Q_PROPERTY(QString shownLinkStatus READ shownLinkStatus NOTIFY viewChanged)
    Q_PROPERTY(QStringList shownLinkInfo READ shownLinkInfo NOTIFY viewChanged)
    Q_PROPERTY(QString shownLinkAddress READ shownLinkAddress NOTIFY viewChanged)
    Q_PROPERTY(bool shownLinkActive READ shownLinkActive NOTIFY viewChanged)
    // The item waiting for a new link.
    Q_PROPERTY(bool hasPendingTarget READ hasPendingTarget NOTIFY viewChanged)
    Q_PROPERTY(QString pendingKind READ pendingKind NOTIFY viewChanged)
    Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY viewChanged)
    Q_PROPERTY(QString pendingSubtitle READ pendingSubtitle NOTIFY viewChanged)
    Q_PROPERTY(QStringList pendingInfo READ pendingInfo NOTIFY viewChanged)
    // Chips of the create panel: [{value, label, selected}], values as the enums' numbers.
    Q_PROPERTY(QVariantList scopeChips READ scopeChips NOTIFY viewChanged)
    Q_PROPERTY(QVariantList expiryChips READ expiryChips NOTIFY viewChanged)
    Q_PROPERTY(QString createButtonText READ createButtonText NOTIFY viewChanged)

public:
    // With the cloud and the system clipboard (as the view creates it).
    explicit ShareLinksScreenState(QObject *parent = nullptr);
    ShareLinksScreenState(std::shared_ptr<ShareLinksBackend> backend, std::shared_ptr<ClipboardWriter> clipboard,
                          QObject *parent = nullptr);
    ~ShareLinksScreenState() override;

    // Hands over its target, its clock, its reload and its link counter; its changes count
    // as rebuilds of this page.
    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);

    // Start: takes the home screen's target and its first scope, then loads the list (not awaited).
    // The view's creation runs it; run it by hand when made in code.
    void start();

    const QList<ShareLink> &links() const { return links_; }
    const std::optional<ShareTarget> &pendingTarget() const { return pendingTarget_; }
    DesktopShareScope scope() const { return scope_; }
    DesktopShareExpiry expiry() const { return expiry_; }
    const std::optional<QString> &selectedLinkId() const { return selectedLinkId_; }
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    // None without links, none while an item waits and nothing was chosen, else the chosen
    // link or, when it is gone, the first.
    std::optional<ShareLink> selectedLink() const;

    QCoro::Task<> loadLinks();
    void selectLink(const ShareLink &link);
    void setScope(DesktopShareScope scope);
    void setExpiry(DesktopShareExpiry expiry);
    QCoro::Task<> createLink();
    QCoro::Task<> copyLink(ShareLink link);
    QCoro::Task<> revokeLink(ShareLink link);
    QCoro::Task<> reshareLink(ShareLink link);
    QCoro::Task<> deleteLink(ShareLink link);
    // Completes once the notice is closed.
    QCoro::Task<> showNotice(QString title, QString message);

    // The view's handles: links by id, enums by number; unknown ones do nothing.
    Q_INVOKABLE void selectLinkById(const QString &linkId);
    Q_INVOKABLE void chooseScope(int value);
    Q_INVOKABLE void chooseExpiry(int value);
    Q_INVOKABLE void requestCreate() { createLink(); }
    Q_INVOKABLE void copyLinkById(const QString &linkId);
    Q_INVOKABLE void revokeLinkById(const QString &linkId);
    Q_INVOKABLE void reshareLinkById(const QString &linkId);
    Q_INVOKABLE void deleteLinkById(const QString &linkId);

    QString listHint() const;
    RowListModel *linkRows() const { return linkRows_; }
    bool hasShownLink() const { return view_.shownLinkId.has_value(); }
    QString shownLinkId() const { return view_.shownLinkId.value_or(QString()); }
    QString shownLinkTitle() const { return view_.shownLinkTitle; }
    QString shownLinkStatus() const { return view_.shownLinkStatus; }
    QStringList shownLinkInfo() const { return view_.shownLinkInfo; }
    QString shownLinkAddress() const { return view_.shownLinkAddress; }
    bool shownLinkActive() const { return view_.shownLinkActive; }
    bool hasPendingTarget() const { return pendingTarget_.has_value(); }
    QString pendingKind() const { return view_.pendingKind; }
    QString pendingTitle() const { return view_.pendingTitle; }
    QString pendingSubtitle() const { return view_.pendingSubtitle; }
    QStringList pendingInfo() const { return view_.pendingInfo; }
    QVariantList scopeChips() const { return view_.scopeChips; }
    QVariantList expiryChips() const { return view_.expiryChips; }
    QString createButtonText() const;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void homeScreenChanged();
    void viewChanged();

    // Dialogs for the view to show; each is answered once it closes.
    // Title and message given; any answer.
    void noticeRequested(DialogRequest *request);
    // Title and message given; answer true to delete.
    void deleteConfirmationRequested(DialogRequest *request);

private:
    using Operation = QCoro::Task<> (ShareLinksScreenState::*)(ShareLink);

    // What the view shows besides the rows, so that only a real change is announced.
    struct View {
        bool loading = true;
        bool busy = false;
        QString listHint;
        std::optional<QString> shownLinkId;
        QString shownLinkTitle;
        QString shownLinkStatus;
        QStringList shownLinkInfo;
        QString shownLinkAddress;
        bool shownLinkActive = false;
        bool hasPendingTarget = false;
        QString pendingKind;
        QString pendingTitle;
        QString pendingSubtitle;
        QStringList pendingInfo;
        QVariantList scopeChips;
        QVariantList expiryChips;

        bool operator==(const View &) const = default;
    };

    // A new link for the given item: created, copied, put at the top and selected, then the
    // home screen is told; the notices say how it went. Holds `busy` until the notice is closed.
    QCoro::Task<> makeLink(ShareTarget target, DesktopShareScope scope, std::optional<QDateTime> expiresAt,
                           bool reportsCount, QString doneTitle, QString doneMessage, QString failedTitle);
    void runOnLink(const QString &linkId, Operation operation);
    void onHomeScreenRebuilt();
    void takeHandedTarget(const std::optional<ShareTarget> &target);
    void reportCount();
    void requestRefresh();
    void setLoading(bool loading);
    void setBusy(bool busy);
    QDateTime now() const;
    void rebuild();

    std::shared_ptr<ShareLinksBackend> backend_;
    std::shared_ptr<ClipboardWriter> clipboard_;
    std::shared_ptr<WorkspaceClock> clock_;
    QPointer<HomeScreenState> homeScreen_;
    bool started_ = false;

    QList<ShareLink> links_;
    std::optional<ShareTarget> pendingTarget_;
    DesktopShareScope scope_ = DesktopShareScope::summary;
    DesktopShareExpiry expiry_ = DesktopShareExpiry::sevenDays;
    std::optional<QString> selectedLinkId_;
    bool loading_ = true;
    bool busy_ = false;

    RowListModel *linkRows_;
    View view_;
};
