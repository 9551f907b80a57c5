#include "membership_dialog_state.h"

#include <QPointer>

#include <algorithm>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "engine/web_address.h"
#include "membership_manage_flow.h"

namespace {

struct ConsentText {
    const char16_t *title;
    const char16_t *description;
};

constexpr ConsentText consentTexts[MembershipDialogState::consentCount] = {
    {u"[필수] 주문내용 확인 및 결제 진행 동의", u"CORVANTA AI 맴버쉽 결제 정보를 확인했습니다."},
    {u"[필수] 자동결제 및 서비스 제공기간 동의",
     u"해지 전까지 매 주기 자동 결제되며, 결제일 기준 30일 동안 이용합니다. 해지해도 이미 결제한 기간이 끝날 때까지 "
     u"사용할 수 있습니다."},
    {u"[필수] 이용약관 및 환불정책 동의",
     u"결제 후 7일 이내이고 AI 작업 또는 AI 노트 사용 이력이 없을 때만 환불 가능합니다. 제공 개시 후에는 "
     u"전자상거래법 제17조제2항제5호에 따라 환불이 제한될 수 있습니다."},
    {u"[필수] 결제 실패 시 자동 해제 동의",
     u"정기결제 실패 시 재시도 안내 후 최대 3회까지 다시 시도하며, 3회 모두 실패하면 맴버쉽은 자동 해제됩니다."},
    {u"[필수] 개인정보 수집·이용 동의", u"결제내역, 환불정보, 사용 이력을 결제·정산·분쟁 대응 목적으로 처리합니다."},
    {u"[필수] 업그레이드 차액 결제 안내 동의",
     u"기존 월간 결제는 환불되지 않습니다. 남은 월간 이용 가치를 크레딧으로 계산해 연간 정가에서 차감하고, 그 차액만 "
     u"저장된 카드로 1회 청구됩니다. 카드 한도 부족 등으로 결제가 실패하면 월간 그대로 유지되고 연간 전환되지 않습니다."},
};

} // namespace

MembershipDialogState::MembershipDialogState(std::optional<AiUsageStatus> usage,
                                             std::optional<MembershipBillingStatus> billing,
                                             std::shared_ptr<MembershipBackend> backend,
                                             std::shared_ptr<WorkspaceClock> clock, QObject *parent)
    : QObject(parent),
      usage_(usage.value_or(AiUsageStatus::fallback())),
      billing_(billing.value_or(MembershipBillingStatus::fallback())),
      backend_(std::move(backend)),
      clock_(std::move(clock)),
      consents_(new RowListModel({"key", "title", "description", "checked"}, this)),
      prompts_(new MembershipPrompts(this))
{
    rebuild();
}

MembershipDialogMode MembershipDialogState::mode() const
{
    return membershipDialogMode(usage_, billing_);
}

QString MembershipDialogState::headerText() const
{
    return newPurchase() ? QStringLiteral("결제하기") : QStringLiteral("맴버쉽 관리");
}

QString MembershipDialogState::currentPlanText() const
{
    return currentMembershipPlanText(usage_, billing_) + QStringLiteral(" 이용 중");
}

QString MembershipDialogState::lastUsableDayText() const
{
    return lastUsableDayLine(usage_, billing_, QStringLiteral("사용 가능 기간 확인이 필요합니다."));
}

QString MembershipDialogState::refundText() const
{
    return billing_.canRefund ? QStringLiteral("사용 이력이 없어 환불 가능 상태입니다.")
                              : QStringLiteral("사용 이력이 있거나 환불 가능 기간이 지나 해지만 가능합니다.");
}

QString MembershipDialogState::annualTileTitle() const
{
    return newPurchase() ? QStringLiteral("연간") : QStringLiteral("연간으로 변경");
}

QString MembershipDialogState::annualTilePrice() const
{
    return formatWon(upgrade() ? annualUpgradeChargeKrw(creditKrw()) : annualPriceKrw);
}

QString MembershipDialogState::annualTileCaption() const
{
    return upgrade() ? QStringLiteral("저장된 결제수단으로 차액 결제") : QStringLiteral("12개월 대비 15% 할인");
}

qint64 MembershipDialogState::creditKrw() const
{
    return upgrade() ? remainingMonthlyCreditKrw(billing_, clock_->now()) : 0;
}

qint64 MembershipDialogState::orderPriceKrw() const
{
    if (upgrade())
        return annualUpgradeChargeKrw(creditKrw());
    return monthlySelected_ ? monthlyPriceKrw : annualPriceKrw;
}

QString MembershipDialogState::productName() const
{
    if (upgrade())
        return QStringLiteral("CORVANTA AI 맴버쉽 연간 전환");
    return monthlySelected_ ? QStringLiteral("CORVANTA AI 맴버쉽 월간") : QStringLiteral("CORVANTA AI 맴버쉽 연간");
}

QString MembershipDialogState::servicePeriod() const
{
    if (upgrade())
        return QStringLiteral("전환 즉시 연간 맴버쉽 적용");
    return annualOrder() ? QStringLiteral("결제일로부터 1년") : QStringLiteral("결제일로부터 30일");
}

QString MembershipDialogState::creditText() const
{
    return QStringLiteral("-") + formatWon(creditKrw());
}

QString MembershipDialogState::noticeText() const
{
    return upgrade() ? QStringLiteral("연간으로 변경하면 저장된 결제수단으로 차액이 바로 결제됩니다.")
                     : QStringLiteral("결제하기 버튼을 누르면 Stripe 결제 페이지로 이동합니다.");
}

bool MembershipDialogState::consentsAccepted() const
{
    const bool required = std::all_of(consentValues_.cbegin(), consentValues_.cbegin() + upgradeChargeConsent,
                                      [](bool accepted) { return accepted; });
    return required && (!annualOrder() || consentValues_[upgradeChargeConsent]);
}

QString MembershipDialogState::payLabel() const
{
    if (busy_)
        return QStringLiteral("결제 페이지 여는 중...");
    if (!consentsAccepted())
        return QStringLiteral("약관 동의 필요");
    return formatWon(orderPriceKrw()) + (upgrade() ? QStringLiteral(" 차액 결제") : QStringLiteral(" 결제하기"));
}

void MembershipDialogState::toggleConsent(int index)
{
    if (index < 0 || index >= consentCount)
        return;
    consentValues_[std::size_t(index)] = !consentValues_[std::size_t(index)];
    rebuild();
}

void MembershipDialogState::setAllConsents(bool accepted)
{
    consentValues_.fill(accepted);
    rebuild();
}

void MembershipDialogState::setMonthlySelected(bool monthly)
{
    monthlySelected_ = monthly;
    rebuild();
}

void MembershipDialogState::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    rebuild();
}

void MembershipDialogState::rebuild()
{
    QList<QVariantList> rows;
    const int shown = annualOrder() ? consentCount : upgradeChargeConsent;
    for (int index = 0; index < shown; ++index) {
        const ConsentText &text = consentTexts[index];
        rows.append({index, QString::fromUtf16(text.title), QString::fromUtf16(text.description),
                     consentValues_[std::size_t(index)]});
    }
    consents_->setRows(std::move(rows));
    emit changed();
}

void MembershipDialogState::requestClose()
{
    if (closed_)
        return;
    closed_ = true;
    emit closeRequested();
}

void MembershipDialogState::pay()
{
    if (payEnabled())
        checkout();
}

QCoro::Task<> MembershipDialogState::checkout()
{
    QPointer<MembershipDialogState> self(this);
    auto backend = backend_;
    const bool switching = upgrade();
    const QString plan = annualOrder() ? QStringLiteral("annual") : QStringLiteral("monthly");
    if (switching) {
        auto changing = changePlanToAnnual(plan);
        co_await std::move(changing);
        co_return;
    }

    setBusy(true);
    auto starting = answerOrFailure(backend->startCheckout(plan));
    const CheckoutResult answer = co_await std::move(starting);
    if (!self || !self->stillOpen())
        co_return;

    // Only a web address goes to the opener: the server's answer must not open a local file
    // or start another program's handler.
    if (answer.success && answer.url && engine::isWebAddress(*answer.url)) {
        // Still busy while the browser opens, until the dialog closes: a second press would
        // start a second checkout and open a second payment page.
        try {
            auto opening = backend->openAddress(*answer.url);
            co_await std::move(opening);
        } catch (const std::exception &) {
            // The browser is the user's business; the hand-off counts as done.
            qCWarning(lcUi) << "the payment page could not be opened:" << describeFailure(std::current_exception());
        }
        if (self)
            self->requestClose();
        co_return;
    }
    self->setBusy(false);
    if (answer.success && answer.url)
        qCWarning(lcCloud) << "checkout answered an address that is not a web page; nothing opened";
    auto showing = self->prompts_->showPaymentError(answer.message);
    co_await std::move(showing);
}

QCoro::Task<> MembershipDialogState::changePlanToAnnual(QString plan)
{
    QPointer<MembershipDialogState> self(this);
    QPointer<MembershipPrompts> prompts(prompts_);
    auto backend = backend_;

    setBusy(true);
    auto previewing = answerOrFailure(backend->previewPlanChange(plan));
    const std::optional<PlanChangePreview> preview = co_await std::move(previewing);
    if (!self || !self->stillOpen())
        co_return;
    self->setBusy(false);
    if (!preview) {
        auto showing = prompts->showPaymentError(QStringLiteral("플랜 변경 정보를 불러오지 못했습니다."));
        co_await std::move(showing);
        co_return;
    }

    auto confirming = prompts->confirmPlanChange(*preview);
    const bool confirmed = co_await std::move(confirming);
    if (!confirmed || !self || !self->stillOpen())
        co_return;

    self->setBusy(true);
    auto changing = answerOrFailure(backend->confirmPlanChange(plan, preview->prorationCents));
    const PlanChangeResult answer = co_await std::move(changing);
    if (!self || !self->stillOpen())
        co_return;
    self->setBusy(false);
    if (!answer.success) {
        auto showing = prompts->showPaymentError(answer.message);
        co_await std::move(showing);
        co_return;
    }
    auto showing = prompts->showInfo(QStringLiteral("플랜 변경 완료"),
                                     answer.message.isEmpty() ? QStringLiteral("플랜이 변경되었습니다.") : answer.message);
    co_await std::move(showing);
    if (self)
        self->requestClose();
}

QCoro::Task<> MembershipDialogState::manageMembership(QString actionLabel)
{
    if (billing_.provider == QStringLiteral("google_play")) {
        auto opening = openGooglePlaySubscriptions();
        co_await std::move(opening);
        co_return;
    }
    QPointer<MembershipDialogState> self(this);
    auto managing = runMembershipManageFlow(backend_, prompts_, std::move(actionLabel),
                                            [self] { return self && self->stillOpen(); });
    const std::optional<bool> succeeded = co_await std::move(managing);
    if (succeeded.value_or(false) && self)
        self->requestClose();
}

QCoro::Task<> MembershipDialogState::openGooglePlaySubscriptions()
{
    auto backend = backend_;
    auto asking = prompts_->askToOpenStore();
    const bool open = co_await std::move(asking);
    if (!open)
        co_return;
    try {
        auto opening = backend->openAddress(storeSubscriptionsAddress());
        co_await std::move(opening);
    } catch (const std::exception &) {
        qCWarning(lcUi) << "the store's subscriptions page could not be opened:" << describeFailure(std::current_exception());
    }
}
