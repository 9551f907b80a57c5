#include "workspace_sidebar_model.h"

#include "account/membership/membership_texts.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "workspace/home_screen/home_screen_binding.h"
#include "workspace/home_screen/home_screen_state.h"

WorkspaceSidebarModel::WorkspaceSidebarModel(QObject *parent)
    : QObject(parent), entries_(new RowListModel({"key", "section", "label", "count", "selected"}, this))
{
}

void WorkspaceSidebarModel::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    if (homeScreen_) {
        connect(homeScreen_, &HomeScreenState::accountChanged, this, &WorkspaceSidebarModel::refresh);
        connect(homeScreen_, &HomeScreenState::recordingsChanged, this, &WorkspaceSidebarModel::refresh);
        connect(homeScreen_, &HomeScreenState::sectionChanged, this, &WorkspaceSidebarModel::refresh);
        connect(homeScreen_, &HomeScreenState::loadApplied, this, &WorkspaceSidebarModel::refresh);
    }
    emit homeScreenChanged();
    refresh();
}

void WorkspaceSidebarModel::refresh()
{
    if (!homeScreen_)
        return;
    const auto entry = [this](const char *key, WorkspaceSection::Value section, const QString &label,
                              const QString &count) {
        return QVariantList{QString::fromLatin1(key), int(section), label, count, homeScreen_->section() == section};
    };
    entries_->setRows({
        entry("recordings", WorkspaceSection::recordings, QStringLiteral("녹음함"),
              QString::number(homeScreen_->recordings().size())),
        entry("aiNotes", WorkspaceSection::aiNotes, QStringLiteral("AI 노트"),
              QString::number(homeScreen_->aiNoteCount())),
        entry("shares", WorkspaceSection::shares, QStringLiteral("공유함"),
              QString::number(homeScreen_->shareLinkCount())),
        entry("settings", WorkspaceSection::settings, QStringLiteral("설정"), QString()),
    });

    View next;
    // Until the usage status arrives the block stands by with a spent free allowance.
    next.usage =
        aiUsageCardTexts(homeScreen_->aiUsage().value_or(AiUsageStatus::fallback()), homeScreen_->billingStatus());
    next.footnoteMarkup = ::footnoteMarkup(splitFootnote(next.usage.footnote));
    next.storage = storageMeterTexts(homeScreen_->storageQuota());
    if (const auto days = deletionDaysLeft(homeScreen_->billingStatus(), homeScreen_->clock()->now()))
        next.deletionNotice = deletionNoticeText(*days);
    next.displayName = homeScreen_->profile().displayName;
    next.avatarUrl = homeScreen_->profile().avatarUrl.value_or(QString());
    next.planLabel = homeScreen_->aiUsage() ? membershipPlanLabel(*homeScreen_->aiUsage()) : QStringLiteral("···");
    if (next == view_)
        return;
    view_ = std::move(next);
    emit changed();
}

void WorkspaceSidebarModel::selectSection(int section)
{
    if (homeScreen_ && section >= WorkspaceSection::recordings && section <= WorkspaceSection::settings)
        homeScreen_->selectSection(static_cast<WorkspaceSection::Value>(section));
}

void WorkspaceSidebarModel::openMembership()
{
    if (homeScreen_)
        homeScreen_->requestMembership();
}

void WorkspaceSidebarModel::editProfile()
{
    if (homeScreen_)
        homeScreen_->requestProfileEditor();
}

QCoro::Task<> WorkspaceSidebarModel::runSignOut()
{
    if (!homeScreen_)
        co_return;
    QPointer<WorkspaceSidebarModel> self(this);
    auto backend = homeScreen_->backend();
    try {
        auto signingOut = backend->signOut();
        co_await std::move(signingOut);
    } catch (const std::exception &) {
        qCWarning(lcSession) << "sign-out failed; the workspace stays open:" << describeFailure(std::current_exception());
        co_return;
    }
    if (self)
        emit self->closeRequested();
}
