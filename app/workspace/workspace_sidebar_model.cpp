#include "workspace_sidebar_model.h"

#include "core/log_categories.h"
#include "home_screen_state.h"

void WorkspaceSidebarModel::setShell(HomeScreenState *shell)
{
    if (shell_ == shell)
        return;
    if (shell_)
        disconnect(shell_, nullptr, this, nullptr);
    shell_ = shell;
    if (shell_) {
        connect(shell_, &HomeScreenState::accountChanged, this, &WorkspaceSidebarModel::refresh);
        connect(shell_, &HomeScreenState::recordingsChanged, this, &WorkspaceSidebarModel::refresh);
        connect(shell_, &HomeScreenState::sectionChanged, this, &WorkspaceSidebarModel::refresh);
        connect(shell_, &HomeScreenState::loadApplied, this, &WorkspaceSidebarModel::refresh);
    }
    emit shellChanged();
    refresh();
}

void WorkspaceSidebarModel::refresh()
{
    if (!shell_)
        return;
    View next;
    next.section = shell_->section();
    next.recordingCount = int(shell_->recordings().size());
    next.aiNoteCount = shell_->aiNoteCount();
    next.shareLinkCount = shell_->shareLinkCount();
    // Until the usage status arrives the block stands by with a spent free allowance.
    next.usage = aiUsageCardTexts(shell_->aiUsage().value_or(AiUsageStatus::fallback()), shell_->billingStatus());
    next.footnoteMarkup = ::footnoteMarkup(splitFootnote(next.usage.footnote));
    next.storage = storageMeterTexts(shell_->storageQuota());
    if (const auto days = deletionDaysLeft(shell_->billingStatus(), shell_->clock()->now()))
        next.deletionNotice = deletionNoticeText(*days);
    next.displayName = shell_->profile().displayName;
    next.avatarUrl = shell_->profile().avatarUrl.value_or(QString());
    next.planLabel = shell_->aiUsage() ? membershipPlanLabel(*shell_->aiUsage()) : QStringLiteral("···");
    if (next == view_)
        return;
    view_ = std::move(next);
    emit changed();
}

void WorkspaceSidebarModel::selectSection(WorkspaceSection::Value section)
{
    if (shell_)
        shell_->selectSection(section);
}

void WorkspaceSidebarModel::openMembership()
{
    if (shell_)
        shell_->requestMembership();
}

void WorkspaceSidebarModel::editProfile()
{
    if (shell_)
        shell_->requestProfileEditor();
}

QCoro::Task<> WorkspaceSidebarModel::runSignOut()
{
    if (!shell_)
        co_return;
    QPointer<WorkspaceSidebarModel> self(this);
    auto backend = shell_->backend();
    try {
        auto signingOut = backend->signOut();
        co_await std::move(signingOut);
    } catch (const std::exception &error) {
        qCWarning(lcSession) << "sign-out failed; the workspace stays open:" << error.what();
        co_return;
    }
    if (self)
        emit self->closeRequested();
}
