#include "membership_prompts.h"

#include "plan_change_texts.h"

void MembershipPrompts::setProgressShown(bool shown)
{
    if (progressShown_ == shown)
        return;
    progressShown_ = shown;
    emit progressShownChanged();
}

QCoro::Task<> MembershipPrompts::showInfo(QString title, QString message)
{
    auto asking = DialogRequest::ask(this, std::move(title), std::move(message),
                                     [this](DialogRequest *request) { emit infoRequested(request); });
    co_await std::move(asking);
}

QCoro::Task<> MembershipPrompts::showPaymentError(QString message)
{
    if (message.isEmpty())
        message = QStringLiteral("잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요.");
    auto showing = showInfo(QStringLiteral("결제를 진행할 수 없습니다"), std::move(message));
    co_await std::move(showing);
}

QCoro::Task<bool> MembershipPrompts::confirmManage(QString actionLabel)
{
    const MembershipManageAction action = manageActionFor(actionLabel);
    const bool refund = action == MembershipManageAction::refund;
    auto asking = DialogRequest::ask(this, actionLabel, manageConfirmationMessage(action),
                                     [this, refund](DialogRequest *request) {
                                         emit manageConfirmationRequested(request, refund);
                                     });
    const QVariant answer = co_await std::move(asking);
    co_return DialogRequest::isYes(answer);
}

QCoro::Task<bool> MembershipPrompts::confirmPlanChange(PlanChangePreview preview)
{
    const PlanChangeTexts texts = planChangeTexts(preview);
    auto asking = DialogRequest::ask(this, texts.title, QString(), [this, texts](DialogRequest *request) {
        emit planChangeConfirmationRequested(request, texts.toVariantMap());
    });
    const QVariant answer = co_await std::move(asking);
    co_return DialogRequest::isYes(answer);
}

QCoro::Task<bool> MembershipPrompts::askToOpenStore()
{
    auto asking = DialogRequest::ask(
        this, QStringLiteral("Google Play 맴버쉽"),
        QStringLiteral("Google Play 결제로 가입하셨습니다.\n"
                       "맴버쉽 해제·환불·재갱신은 Google Play 에서만 관리할 수 있어요.\n"
                       "폰의 Play 스토어 앱, 또는 아래 [Play Store 열기] 버튼으로 이동하세요."),
        [this](DialogRequest *request) { emit storeDialogRequested(request); });
    const QVariant answer = co_await std::move(asking);
    co_return DialogRequest::isYes(answer);
}
