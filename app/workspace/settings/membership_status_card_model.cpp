#include "membership_status_card_model.h"

#include "account/membership/membership_manage_flow.h"
#include "account/membership/membership_rules.h"
#include "account/membership/membership_texts.h"
#include "workspace/home_screen/home_screen_binding.h"

namespace {

// "연간" or "월간" by the billing plan, else the usage record's plan word ("유료" for a paid
// plan of another kind, so that the title reads "유료 맴버쉽").
QString cardPlanWord(const AiUsageStatus &usage, const MembershipBillingStatus &billing)
{
    if (billing.plan == QStringLiteral("annual") || billing.plan == QStringLiteral("monthly"))
        return planWord(billing.plan);
    return membershipPlanLabel(usage);
}

} // namespace

MembershipStatusCardTexts membershipStatusCardTexts(const std::optional<AiUsageStatus> &usageRecord,
                                                    const std::optional<MembershipBillingStatus> &billingRecord)
{
    const AiUsageStatus usage = usageRecord.value_or(AiUsageStatus::fallback());
    const MembershipBillingStatus billing = billingRecord.value_or(MembershipBillingStatus::fallback());
    MembershipStatusCardTexts texts;
    texts.member = isPaidMembership(usage, billing);
    texts.badge = texts.member ? QStringLiteral("유료") : QStringLiteral("체험");
    texts.actionLabel = billing.actionLabel;
    if (texts.member) {
        texts.title = cardPlanWord(usage, billing) + QStringLiteral(" 맴버쉽");
        texts.description = QStringLiteral("모바일과 데스크톱에서 AI 작업과 AI 노트를 시간 제한 없이 이용 중입니다. ") +
                            lastUsableDayLine(usage, billing, QStringLiteral("기간 정보 확인이 필요합니다."));
    } else if (usage.freeBenefitActive) {
        texts.title = QStringLiteral("체험 플랜");
        texts.description = QStringLiteral("무료 AI 사용 시간 %1분, AI 노트 생성 %2회가 남아 있습니다.")
                                .arg(remainingFreeMinutes(usage))
                                .arg(usage.freeNoteRemainingCount);
    } else {
        texts.title = QStringLiteral("무료 혜택 종료");
        texts.description = QStringLiteral("AI 무료 시간과 노트는 처음 한 번만 제공됩니다. 맴버쉽으로 전환하면 제한 없이 "
                                           "계속 이용할 수 있습니다.");
    }
    return texts;
}

MembershipStatusCardModel::MembershipStatusCardModel(QObject *parent)
    : QObject(parent), prompts_(new MembershipPrompts(this))
{
    refresh();
}

void MembershipStatusCardModel::setHomeScreen(HomeScreenState *homeScreen)
{
    if (!rebindHomeScreen(this, homeScreen_, homeScreen))
        return;
    if (homeScreen_)
        connect(homeScreen_, &HomeScreenState::accountChanged, this, &MembershipStatusCardModel::refresh);
    emit homeScreenChanged();
    refresh();
}

void MembershipStatusCardModel::refresh()
{
    MembershipStatusCardTexts next = homeScreen_
                                         ? membershipStatusCardTexts(homeScreen_->aiUsage(), homeScreen_->billingStatus())
                                            : membershipStatusCardTexts(std::nullopt, std::nullopt);
    if (next == texts_)
        return;
    texts_ = std::move(next);
    emit changed();
}

void MembershipStatusCardModel::openMembership()
{
    if (homeScreen_)
        homeScreen_->requestMembership();
}

QCoro::Task<> MembershipStatusCardModel::manageMembership()
{
    QPointer<MembershipStatusCardModel> self(this);
    // Nothing is refreshed or closed afterwards: the home screen's next load brings the new state.
    auto managing = runMembershipManageFlow(backend_, prompts_, texts_.actionLabel, [self] { return !self.isNull(); });
    co_await std::move(managing);
}
