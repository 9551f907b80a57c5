#include "share_links_screen_state.h"

#include <QVariantMap>

#include <algorithm>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "workspace/home_screen/home_screen_binding.h"
#include "workspace/common/recording_texts.h"
#include "share_rules.h"
#include "ui/dialog_request.h"
#include "ui/display_text.h"

namespace {

const QString retryLater = QStringLiteral("잠시 후 다시 시도해 주세요.");

QVariantMap chip(int value, const QString &label, bool selected)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}, {QStringLiteral("selected"), selected}};
}

} // namespace

ShareLinksScreenState::ShareLinksScreenState(QObject *parent)
    : ShareLinksScreenState(makeCloudShareLinksBackend(), systemClipboardWriter(), parent)
{
}

ShareLinksScreenState::ShareLinksScreenState(std::shared_ptr<ShareLinksBackend> backend,
                                             std::shared_ptr<ClipboardWriter> clipboard, QObject *parent)
    : QObject(parent), backend_(std::move(backend)), clipboard_(std::move(clipboard)),
      clock_(systemWorkspaceClock()),
      linkRows_(new RowListModel({"linkId", "title", "subtitle", "selected"}, this))
{
}

// Calls in flight find this object gone and change nothing; open dialogs close unanswered.
ShareLinksScreenState::~ShareLinksScreenState() = default;

void ShareLinksScreenState::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    emit homeScreenChanged();
    if (!homeScreen_)
        return;
    clock_ = homeScreen_->clock();
    // Each of these is the home screen drawing itself anew, which hands this page the home screen's target
    // again: taken back when the page's own waiting item is gone or another.
    for (auto signal : {&HomeScreenState::sectionChanged, &HomeScreenState::loadingChanged,
                        &HomeScreenState::deviceLoadingChanged, &HomeScreenState::pollBusyChanged,
                        &HomeScreenState::recordingsChanged, &HomeScreenState::accountChanged,
                        &HomeScreenState::deviceChanged, &HomeScreenState::pendingShareTargetChanged})
        connect(homeScreen_, signal, this, &ShareLinksScreenState::onHomeScreenRebuilt);
    connect(homeScreen_, &HomeScreenState::loadApplied, this, [this](HomeScreenState::Load kind) {
        if (!started_ || !homeScreen_)
            return;
        const bool handed = takeHandedTarget(homeScreen_->pendingShareTarget());
        // Statuses turn "만료됨" with time: a share links load that finds a link expired since
        // the rows were made makes them again.
        const bool expired = kind == HomeScreenState::Load::shareLinks && expiredLinkCount(now()) != builtExpiredCount_;
        if (handed || expired)
            rebuild();
    });
}

void ShareLinksScreenState::start()
{
    if (started_)
        return;
    started_ = true;
    pendingTarget_ = homeScreen_ ? homeScreen_->pendingShareTarget() : std::nullopt;
    scope_ = initialShareScope(pendingTarget_);
    rebuild();
    loadLinks();
}

void ShareLinksScreenState::onHomeScreenRebuilt()
{
    if (!started_ || !homeScreen_)
        return;
    if (takeHandedTarget(homeScreen_->pendingShareTarget()))
        rebuild();
}

bool ShareLinksScreenState::takeHandedTarget(const std::optional<ShareTarget> &target)
{
    if (!target || (pendingTarget_ && pendingTarget_->sourceId == target->sourceId))
        return false;
    pendingTarget_ = target;
    scope_ = initialShareScope(target);
    selectedLinkId_.reset();
    return true;
}

QDateTime ShareLinksScreenState::now() const
{
    return clock_->now();
}

int ShareLinksScreenState::expiredLinkCount(const QDateTime &at) const
{
    return int(std::count_if(links_.cbegin(), links_.cend(), [&at](const ShareLink &link) { return isLinkExpired(link, at); }));
}

std::optional<ShareLink> ShareLinksScreenState::selectedLink() const
{
    if (links_.isEmpty() || (pendingTarget_ && !selectedLinkId_))
        return std::nullopt;
    if (selectedLinkId_) {
        for (const ShareLink &link : links_) {
            if (link.id == *selectedLinkId_)
                return link;
        }
    }
    return links_.first();
}

QCoro::Task<> ShareLinksScreenState::loadLinks()
{
    QPointer<ShareLinksScreenState> self(this);
    auto backend = backend_;
    setLoading(true);
    try {
        auto listing = backend->listShareLinks();
        QList<ShareLink> links = co_await std::move(listing);
        if (!self)
            co_return;
        self->links_ = std::move(links);
        if (!self->pendingTarget_ && !self->selectedLinkId_ && !self->links_.isEmpty())
            self->selectedLinkId_ = self->links_.first().id;
        self->rebuild();
        self->reportCount();
    } catch (const std::exception &) {
        // The list stays as it was.
        qCDebug(lcCloud) << "share links load failed:" << describeFailure(std::current_exception());
    }
    if (self)
        self->setLoading(false);
}

void ShareLinksScreenState::selectLink(const ShareLink &link)
{
    selectedLinkId_ = link.id;
    if (isLinkActive(link, now())) {
        pendingTarget_.reset();
    } else {
        pendingTarget_ = targetForLink(link);
        scope_ = link.shareScope;
    }
    rebuild();
}

void ShareLinksScreenState::setScope(DesktopShareScope scope)
{
    scope_ = scope;
    rebuild();
}

void ShareLinksScreenState::setExpiry(DesktopShareExpiry expiry)
{
    expiry_ = expiry;
    rebuild();
}

QCoro::Task<> ShareLinksScreenState::createLink()
{
    if (!pendingTarget_ || busy_)
        co_return;
    auto making = makeLink(*pendingTarget_, scope_, expiresAtFor(expiry_, now()), true,
                           QStringLiteral("공유 링크를 만들었습니다."), QStringLiteral("링크를 클립보드에 복사했습니다."),
                           QStringLiteral("공유 링크를 만들지 못했습니다."));
    co_await std::move(making);
}

QCoro::Task<> ShareLinksScreenState::reshareLink(ShareLink link)
{
    // Always a week, whatever the create panel has chosen.
    if (busy_)
        co_return;
    auto making = makeLink(targetForLink(link), link.shareScope, expiresAtFor(DesktopShareExpiry::sevenDays, now()),
                           false, QStringLiteral("다시 공유했습니다."), QStringLiteral("새 링크를 클립보드에 복사했습니다."),
                           QStringLiteral("다시 공유하지 못했습니다."));
    co_await std::move(making);
}

QCoro::Task<> ShareLinksScreenState::makeLink(ShareTarget target, DesktopShareScope scope,
                                              std::optional<QDateTime> expiresAt, bool reportsCount,
                                              QString doneTitle, QString doneMessage, QString failedTitle)
{
    QPointer<ShareLinksScreenState> self(this);
    auto backend = backend_;
    auto clipboard = clipboard_;
    setBusy(true);
    bool failed = false;
    try {
        auto creating = backend->createShareLink(std::move(target), scope, std::move(expiresAt));
        ShareLink link = co_await std::move(creating);
        if (!self)
            co_return;
        auto copying = clipboard->writeText(link.shareUrl);
        co_await std::move(copying);
        if (!self)
            co_return;
        self->selectedLinkId_ = link.id;
        self->links_.prepend(std::move(link));
        self->pendingTarget_.reset();
        self->rebuild();
        if (reportsCount)
            self->reportCount();
        // A re-share leaves the new count to the home screen's reload.
        self->requestRefresh();
        auto noticing = self->showNotice(std::move(doneTitle), std::move(doneMessage));
        co_await std::move(noticing);
    } catch (const std::exception &) {
        // Only the page's own words are shown; the list stays as it was.
        qCDebug(lcCloud) << "share link creation failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        auto noticing = self->showNotice(std::move(failedTitle), retryLater);
        co_await std::move(noticing);
        if (!self)
            co_return;
    }
    self->setBusy(false);
}

QCoro::Task<> ShareLinksScreenState::copyLink(ShareLink link)
{
    QPointer<ShareLinksScreenState> self(this);
    auto clipboard = clipboard_;
    try {
        auto copying = clipboard->writeText(link.shareUrl);
        co_await std::move(copying);
    } catch (const std::exception &) {
        // A copy that did not happen says nothing.
        qCDebug(lcUi) << "copying a share link failed:" << describeFailure(std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    auto noticing = self->showNotice(QStringLiteral("링크를 복사했습니다."), link.shareUrl);
    co_await std::move(noticing);
}

QCoro::Task<> ShareLinksScreenState::revokeLink(ShareLink link)
{
    QPointer<ShareLinksScreenState> self(this);
    auto backend = backend_;
    bool failed = false;
    try {
        auto revoking = backend->revokeShareLink(link.id);
        co_await std::move(revoking);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "share link revocation failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        auto noticing = self->showNotice(QStringLiteral("공유를 중지하지 못했습니다."), retryLater);
        co_await std::move(noticing);
        co_return;
    }
    for (ShareLink &listed : self->links_) {
        if (listed.id == link.id) {
            listed.status = QStringLiteral("revoked");
            break;
        }
    }
    self->selectedLinkId_ = link.id;
    self->pendingTarget_ = targetForLink(link);
    self->scope_ = link.shareScope;
    self->rebuild();
    self->requestRefresh();
}

QCoro::Task<> ShareLinksScreenState::deleteLink(ShareLink link)
{
    QPointer<ShareLinksScreenState> self(this);
    auto backend = backend_;
    auto confirming = askDialog(this, &ShareLinksScreenState::deleteConfirmationRequested,
                                QStringLiteral("공유 링크 삭제"),
                                display_text::embed(link.title) + QStringLiteral(" 공유 링크를 삭제할까요?"));
    const QVariant answer = co_await std::move(confirming);
    if (!self || !DialogRequest::isYes(answer))
        co_return;
    bool failed = false;
    try {
        auto deleting = backend->deleteShareLink(link.id);
        co_await std::move(deleting);
    } catch (const std::exception &) {
        qCDebug(lcCloud) << "share link deletion failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        auto noticing = self->showNotice(QStringLiteral("공유 링크를 삭제하지 못했습니다."), retryLater);
        co_await std::move(noticing);
        co_return;
    }
    self->links_.removeIf([&](const ShareLink &listed) { return listed.id == link.id; });
    self->selectedLinkId_ = self->links_.isEmpty() ? std::nullopt : std::optional(self->links_.first().id);
    self->rebuild();
    self->reportCount();
    self->requestRefresh();
}

QCoro::Task<> ShareLinksScreenState::showNotice(QString title, QString message)
{
    auto showing = askDialog(this, &ShareLinksScreenState::noticeRequested, std::move(title), std::move(message));
    co_await std::move(showing);
}

void ShareLinksScreenState::runOnLink(const QString &linkId, Operation operation)
{
    for (const ShareLink &link : std::as_const(links_)) {
        if (link.id == linkId) {
            (this->*operation)(link);
            return;
        }
    }
    qCDebug(lcUi) << "share link action for a link no longer listed";
}

void ShareLinksScreenState::selectLinkById(const QString &linkId)
{
    for (const ShareLink &link : std::as_const(links_)) {
        if (link.id == linkId) {
            selectLink(link);
            return;
        }
    }
}

void ShareLinksScreenState::chooseScope(int value)
{
    if (value >= 0 && value < int(shareScopeValues.size()))
        setScope(shareScopeValues[value]);
}

void ShareLinksScreenState::chooseExpiry(int value)
{
    if (value >= 0 && value < int(shareExpiryValues.size()))
        setExpiry(shareExpiryValues[value]);
}

void ShareLinksScreenState::copyLinkById(const QString &linkId)
{
    runOnLink(linkId, &ShareLinksScreenState::copyLink);
}

void ShareLinksScreenState::revokeLinkById(const QString &linkId)
{
    runOnLink(linkId, &ShareLinksScreenState::revokeLink);
}

void ShareLinksScreenState::reshareLinkById(const QString &linkId)
{
    runOnLink(linkId, &ShareLinksScreenState::reshareLink);
}

void ShareLinksScreenState::deleteLinkById(const QString &linkId)
{
    runOnLink(linkId, &ShareLinksScreenState::deleteLink);
}

void ShareLinksScreenState::reportCount()
{
    if (homeScreen_)
        homeScreen_->onShareLinkCountChanged(int(links_.size()));
}

void ShareLinksScreenState::requestRefresh()
{
    // Not awaited: the home screen reloads beside this page's notice.
    if (homeScreen_)
        homeScreen_->reload(false);
}

void ShareLinksScreenState::setLoading(bool loading)
{
    loading_ = loading;
    rebuild();
}

void ShareLinksScreenState::setBusy(bool busy)
{
    busy_ = busy;
    rebuild();
}

QString ShareLinksScreenState::listHint() const
{
    return view_.listHint;
}

QString ShareLinksScreenState::createButtonText() const
{
    return busy_ && pendingTarget_ ? QStringLiteral("공유 링크 생성 중") : QStringLiteral("공유 링크 만들기");
}

void ShareLinksScreenState::rebuild()
{
    const QDateTime current = now();
    builtExpiredCount_ = expiredLinkCount(current);
    qCDebug(lcUi) << "share links page: rows rebuilt";
    const std::optional<ShareLink> shown = selectedLink();

    QList<QVariantList> rows;
    rows.reserve(links_.size());
    for (const ShareLink &link : std::as_const(links_))
        rows.append({link.id, link.title, shareRowSubtitle(link, current), shown && shown->id == link.id});
    linkRows_->setRows(std::move(rows));

    View next;
    next.loading = loading_;
    next.busy = busy_;
    if (loading_)
        next.listHint = QStringLiteral("공유 링크를 불러오는 중입니다.");
    else if (links_.isEmpty())
        next.listHint = QStringLiteral("아직 생성된 공유 링크가 없습니다.");
    if (shown) {
        next.shownLinkId = shown->id;
        next.shownLinkTitle = shown->title;
        next.shownLinkStatus = shareStatusLabel(*shown, current);
        next.shownLinkInfo = {
            QStringLiteral("대상: ") + shareLabel(shown->sourceType),
            QStringLiteral("공개 범위: ") + linkScopeText(*shown),
            QStringLiteral("생성일: ") + formatDateTime(shown->createdAt),
            QStringLiteral("만료일: ") + (shown->expiresAt ? formatDateTime(*shown->expiresAt) : QStringLiteral("무기한")),
        };
        next.shownLinkAddress = shown->shareUrl;
        next.shownLinkActive = isLinkActive(*shown, current);
    }
    if (pendingTarget_) {
        const ShareTarget &target = *pendingTarget_;
        next.hasPendingTarget = true;
        next.pendingKind = shareLabel(target.sourceType);
        next.pendingTitle = target.title;
        next.pendingSubtitle = target.subtitle;
        next.pendingInfo = {
            QStringLiteral("대상: ") + shareLabel(target.sourceType),
            QStringLiteral("공개 범위: ") + targetScopeText(target, scope_),
            QStringLiteral("만료일: ") + shareLabel(expiry_),
            target.subtitle,
        };
        for (DesktopShareScope offered : offeredScopes(target))
            next.scopeChips.append(chip(int(offered), targetScopeText(target, offered), offered == scope_));
        for (DesktopShareExpiry expiry : shareExpiryValues)
            next.expiryChips.append(chip(int(expiry), shareLabel(expiry), expiry == expiry_));
    }

    if (next == view_)
        return;
    view_ = std::move(next);
    emit viewChanged();
}
