#include "membership_manage_flow.h"

QCoro::Task<std::optional<bool>> runMembershipManageFlow(std::shared_ptr<MembershipBackend> backend,
                                                         QPointer<MembershipPrompts> prompts, QString actionLabel,
                                                         std::function<bool()> stillShown)
{
    if (!prompts)
        co_return std::nullopt;
    auto confirming = prompts->confirmManage(actionLabel);
    const bool confirmed = co_await std::move(confirming);
    if (!confirmed || !prompts || !stillShown())
        co_return std::nullopt;

    prompts->setProgressShown(true);
    // The server decides between a refund and a cancellation at the period's end.
    auto calling = manageActionFor(actionLabel) == MembershipManageAction::resume
                       ? answerOrFailure(backend->resumeMembership())
                       : answerOrFailure(backend->cancelMembership());
    const MembershipActionResult result = co_await std::move(calling);
    // Never left over the window, whoever is still there.
    if (prompts)
        prompts->setProgressShown(false);
    if (!prompts || !stillShown())
        co_return std::nullopt;

    QString message = result.message;
    if (message.isEmpty())
        message = result.success ? QStringLiteral("처리되었습니다.") : QStringLiteral("잠시 후 다시 시도해주세요.");
    auto showing = prompts->showInfo(result.success ? QStringLiteral("처리 완료") : QStringLiteral("처리 실패"), message);
    co_await std::move(showing);
    co_return result.success;
}
