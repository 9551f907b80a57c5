#include "workspace_sidebar_model.h"

#include "core/log_categories.h"
#include "home_screen_state.h"
#include "shell_binding.h"
#include "core/failure_log.h"

WorkspaceSidebarModel::WorkspaceSidebarModel(QObject *parent)
    : QObject(parent), entries_(new RowListModel({"key", "section", "label", "count", "selected"}, this))
{
}

void WorkspaceSidebarModel::setShell(HomeScreenState *shell)
{
    if (!rebindShell(this, shell_, shell))
        return;
    if (shell_) {
        connect(shell_, &HomeScreenState::accountChanged, this, &WorkspaceSidebarModel::refresh);
        connect(shell_, &HomeScreenState::recordingsChanged, this, &WorkspaceSidebarModel::refresh);
        connect(shell_, &HomeScreenState::sectionChanged, this, &WorkspaceSidebarModel::refresh);
        // The deletion countdown counts days from the billing status: a billing load that finds
        // the same status on a day that changes the count draws it anew.
        connect(shell_, &HomeScreenState::loadApplied, this, [this](HomeScreenState::Load kind) {
            if (kind == HomeScreenState::Load::billingStatus && currentDeletionNotice() != view_.deletionNotice)
                refresh();
        });
    }
    emit shellChanged();
    refresh();
}

void WorkspaceSidebarModel::refresh()
{
    if (!shell_)
        return;
    qCDebug(lcUi) << "sidebar: rows rebuilt";
    const auto entry = [this](const char *key, WorkspaceSection::Value section, const QString &label,
                              const QString &count) {
        return QVariantList{QString::fromLatin1(key), int(section), label, count, shell_->section() == section};
    };
    entries_->setRows({
        entry("recordings", WorkspaceSection::recordings, QStringLiteral("녹음함"),
              QString::number(shell_->recordings().size())),
        entry("aiNotes", WorkspaceSection::aiNotes, QStringLiteral("AI 노트"), QString::number(shell_->aiNoteCount())),
        entry("shares", WorkspaceSection::shares, QStringLiteral("공유함"), QString::number(shell_->shareLinkCount())),
        entry("settings", WorkspaceSection::settings, QStringLiteral("설정"), QString()),
    });

    View next;
    // Until the usage status arrives the block stands by with a spent free allowance.
    next.usage = aiUsageCardTexts(shell_->aiUsage().value_or(AiUsageStatus::fallback()), shell_->billingStatus());
    next.footnoteMarkup = ::footnoteMarkup(splitFootnote(next.usage.footnote));
    next.storage = storageMeterTexts(shell_->storageQuota());
    next.deletionNotice = currentDeletionNotice();
    next.displayName = shell_->profile().displayName;
    next.avatarUrl = shell_->profile().avatarUrl.value_or(QString());
    next.planLabel = shell_->aiUsage() ? membershipPlanLabel(*shell_->aiUsage()) : QStringLiteral("···");
    if (next == view_)
        return;
    view_ = std::move(next);
    emit changed();
}

QString WorkspaceSidebarModel::currentDeletionNotice() const
{
    const auto days = deletionDaysLeft(shell_->billingStatus(), shell_->clock()->now());
    return days ? deletionNoticeText(*days) : QString();
}

void WorkspaceSidebarModel::selectSection(int section)
{
    if (shell_ && section >= WorkspaceSection::recordings && section <= WorkspaceSection::settings)
        shell_->selectSection(static_cast<WorkspaceSection::Value>(section));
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
    } catch (const std::exception &) {
        qCWarning(lcSession) << "sign-out failed; the workspace stays open:" << describeFailure(std::current_exception());
        co_return;
    }
    if (self)
        emit self->closeRequested();
}
