// The membership dialog's state against a scripted backend and a clock moved by hand: the
// modes, prices, consents and pay button; checkout in the browser, the switch to annual and
// managing a membership, with the dialogs each asks for; and what happens when the dialog
// closes while a request runs.
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "account/membership/membership_dialog_state.h"
#include "fake_membership.h"
#include "fake_workspace.h"

using fake_membership::FakeMembershipBackend;
using fake_membership::PromptRecorder;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

const QDateTime now(QDate(2026, 2, 16), QTime(12, 0));

AiUsageStatus usage(bool active, bool unlimited, const QString &plan)
{
    AiUsageStatus record = AiUsageStatus::fallback();
    record.hasActiveMembership = active;
    record.unlimited = unlimited;
    record.membershipPlan = plan;
    return record;
}

MembershipBillingStatus billing(const QString &plan, const QString &status, const QString &label = "맴버쉽 해제")
{
    MembershipBillingStatus record = MembershipBillingStatus::fallback();
    record.plan = plan;
    record.status = status;
    record.provider = QStringLiteral("stripe");
    record.actionLabel = label;
    return record;
}

// An active monthly member with half of a 30-day period left.
MembershipBillingStatus monthlyHalfway()
{
    MembershipBillingStatus record = billing("monthly", "active");
    record.currentPeriodStartedAt = now.addDays(-15);
    record.currentPeriodEndsAt = now.addDays(15);
    return record;
}

QStringList consentTitles(const MembershipDialogState &state)
{
    QStringList titles;
    for (int row = 0; row < state.consents()->rowCount(); ++row)
        titles << state.consents()->value(row, "title").toString();
    return titles;
}

void acceptFirstFive(MembershipDialogState &state)
{
    for (int index = 0; index < 5; ++index)
        state.toggleConsent(index);
}

} // namespace

class TestMembershipDialogState : public QObject {
    Q_OBJECT

    std::shared_ptr<FakeMembershipBackend> backend;
    std::shared_ptr<FakeClock> clock;
    std::unique_ptr<MembershipDialogState> state;
    std::unique_ptr<PromptRecorder> prompts;
    std::unique_ptr<QSignalSpy> closing;

    void open(std::optional<AiUsageStatus> usageRecord, std::optional<MembershipBillingStatus> billingRecord)
    {
        state = std::make_unique<MembershipDialogState>(std::move(usageRecord), std::move(billingRecord), backend, clock);
        prompts = std::make_unique<PromptRecorder>();
        prompts->attach(state->prompts());
        closing = std::make_unique<QSignalSpy>(state.get(), &MembershipDialogState::closeRequested);
    }

    // A new purchase with every consent given.
    void openReadyToPay(bool monthly = true)
    {
        open(std::nullopt, std::nullopt);
        if (!monthly)
            state->selectAnnual();
        state->setAllConsents(true);
        QVERIFY(state->payEnabled());
    }

    // The view closed the dialog (the close icon, a click outside).
    void closeByUser()
    {
        state->close();
        state->markClosed();
    }

private slots:
    void init()
    {
        backend = std::make_shared<FakeMembershipBackend>();
        clock = std::make_shared<FakeClock>(now);
    }

    void cleanup()
    {
        closing.reset();
        prompts.reset();
        state.reset();
        backend->gate.release();
        settle();
    }

    void withoutRecordsItIsANewPurchaseWaitingForTheConsents()
    {
        open(std::nullopt, std::nullopt);
        QCOMPARE(state->headerText(), QStringLiteral("결제하기"));
        QVERIFY(state->newPurchase());
        QVERIFY(!state->membershipActive());
        QVERIFY(state->monthlySelected() && state->monthlyTileSelected() && !state->annualTileSelected());
        QCOMPARE(state->annualTileTitle(), QStringLiteral("연간"));
        QCOMPARE(state->annualTilePrice(), QStringLiteral("₩60,180"));
        QCOMPARE(state->annualTileCaption(), QStringLiteral("12개월 대비 15% 할인"));
        QCOMPARE(state->productName(), QStringLiteral("CORVANTA AI 맴버쉽 월간"));
        QCOMPARE(state->servicePeriod(), QStringLiteral("결제일로부터 30일"));
        QCOMPARE(state->totalText(), QStringLiteral("₩5,900"));
        QCOMPARE(state->noticeText(), QStringLiteral("결제하기 버튼을 누르면 Stripe 결제 페이지로 이동합니다."));
        // The fallback billing record's label.
        QCOMPARE(state->actionLabel(), QStringLiteral("맴버쉽 결제"));
        QCOMPARE(consentTitles(*state).size(), 5);
        QCOMPARE(state->payLabel(), QStringLiteral("약관 동의 필요"));

        for (int index = 0; index < 4; ++index) {
            state->toggleConsent(index);
            QVERIFY(!state->payEnabled());
        }
        state->toggleConsent(4);
        QVERIFY(state->consentsAccepted());
        QVERIFY(state->payEnabled());
        QCOMPARE(state->payLabel(), QStringLiteral("₩5,900 결제하기"));
        // A tap flips only its own row.
        state->toggleConsent(2);
        QVERIFY(!state->consentsAccepted());
        QVERIFY(state->consent(1) && !state->consent(2));
    }

    void theAnnualOrderAddsTheSixthConsent()
    {
        open(std::nullopt, std::nullopt);
        acceptFirstFive(*state);
        state->selectAnnual();
        QVERIFY(state->annualTileSelected() && !state->monthlyTileSelected());
        QCOMPARE(consentTitles(*state).size(), 6);
        QCOMPARE(consentTitles(*state).last(), QStringLiteral("[필수] 업그레이드 차액 결제 안내 동의"));
        QVERIFY(!state->consentsAccepted());
        QCOMPARE(state->payLabel(), QStringLiteral("약관 동의 필요"));
        QCOMPARE(state->servicePeriod(), QStringLiteral("결제일로부터 1년"));
        QCOMPARE(state->productName(), QStringLiteral("CORVANTA AI 맴버쉽 연간"));
        state->toggleConsent(5);
        QCOMPARE(state->payLabel(), QStringLiteral("₩60,180 결제하기"));

        state->selectMonthly();
        QCOMPARE(consentTitles(*state).size(), 5);
        QCOMPARE(state->payLabel(), QStringLiteral("₩5,900 결제하기"));
    }

    void allConsentsSetAndClearTheHiddenSixthToo()
    {
        open(std::nullopt, std::nullopt);
        state->setAllConsents(true);
        state->selectAnnual();
        QVERIFY(state->consentsAccepted());
        state->setAllConsents(false);
        for (int index = 0; index < MembershipDialogState::consentCount; ++index)
            QVERIFY(!state->consent(index));
        state->setAllConsents(true);
        state->selectMonthly();
        state->setAllConsents(false);
        state->selectAnnual();
        QVERIFY(!state->consent(5));
    }

    void anActiveMonthlyMemberPaysTheDifferenceForAnnual()
    {
        open(usage(true, true, "monthly"), monthlyHalfway());
        QVERIFY(state->upgrade());
        QCOMPARE(state->headerText(), QStringLiteral("맴버쉽 관리"));
        QVERIFY(state->membershipActive());
        QCOMPARE(state->currentPlanText(), QStringLiteral("월간 이용 중"));
        QCOMPARE(state->annualTileTitle(), QStringLiteral("연간으로 변경"));
        QCOMPARE(state->annualTileCaption(), QStringLiteral("저장된 결제수단으로 차액 결제"));
        QCOMPARE(state->annualTilePrice(), QStringLiteral("₩57,230"));
        // The switch is selected whatever the choice says.
        QVERIFY(state->monthlySelected() && state->annualTileSelected());
        QCOMPARE(state->creditText(), QStringLiteral("-₩2,950"));
        QCOMPARE(state->totalText(), QStringLiteral("₩57,230"));
        QCOMPARE(state->productName(), QStringLiteral("CORVANTA AI 맴버쉽 연간 전환"));
        QCOMPARE(state->servicePeriod(), QStringLiteral("전환 즉시 연간 맴버쉽 적용"));
        QCOMPARE(state->noticeText(), QStringLiteral("연간으로 변경하면 저장된 결제수단으로 차액이 바로 결제됩니다."));
        // The sixth consent is required for the switch.
        acceptFirstFive(*state);
        QCOMPARE(consentTitles(*state).size(), 6);
        QCOMPARE(state->payLabel(), QStringLiteral("약관 동의 필요"));
        state->toggleConsent(5);
        QCOMPARE(state->payLabel(), QStringLiteral("₩57,230 차액 결제"));

        // The credit follows the clock at each change.
        clock->setNow(now.addDays(15));
        state->selectAnnual();
        QCOMPARE(state->creditText(), QStringLiteral("-₩0"));
        QCOMPARE(state->payLabel(), QStringLiteral("₩60,180 차액 결제"));
    }

    void otherActiveMembershipsOnlyOfferTheAnnualTile()
    {
        open(usage(false, true, "none"), billing("none", "inactive"));
        QVERIFY(!state->upgrade() && !state->newPurchase() && !state->annualMember());
        QCOMPARE(state->currentPlanText(), QStringLiteral("유료 이용 중"));
        QVERIFY(!state->annualTileSelected());
        QCOMPARE(state->annualTileTitle(), QStringLiteral("연간으로 변경"));
        QCOMPARE(state->annualTilePrice(), QStringLiteral("₩60,180"));
        QCOMPARE(state->productName(), QStringLiteral("CORVANTA AI 맴버쉽 월간"));
        QCOMPARE(state->servicePeriod(), QStringLiteral("결제일로부터 30일"));
        QCOMPARE(state->totalText(), QStringLiteral("₩5,900"));
        state->selectAnnual();
        QVERIFY(state->annualTileSelected());
        QCOMPARE(state->productName(), QStringLiteral("CORVANTA AI 맴버쉽 연간"));
        QCOMPARE(state->totalText(), QStringLiteral("₩60,180"));
    }

    void anAnnualMemberOnlyManages()
    {
        MembershipBillingStatus annual = billing("annual", "active", "취소 및 환불");
        annual.canRefund = true;
        open(usage(false, false, "none"), annual);
        QVERIFY(state->annualMember());
        QCOMPARE(state->headerText(), QStringLiteral("맴버쉽 관리"));
        QCOMPARE(state->currentPlanText(), QStringLiteral("연간 이용 중"));
        QCOMPARE(state->actionLabel(), QStringLiteral("취소 및 환불"));
        QCOMPARE(state->refundText(), QStringLiteral("사용 이력이 없어 환불 가능 상태입니다."));
        QCOMPARE(state->lastUsableDayText(), QStringLiteral("사용 가능 기간 확인이 필요합니다."));
    }

    void theCurrentCardReadsBothRecords()
    {
        AiUsageStatus member = usage(true, false, "monthly");
        member.membershipEndsAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
        open(member, billing("monthly", "active"));
        QCOMPARE(state->lastUsableDayText(), QStringLiteral("2026.02.28까지 사용할 수 있습니다."));
        QCOMPARE(state->refundText(), QStringLiteral("사용 이력이 있거나 환불 가능 기간이 지나 해지만 가능합니다."));
    }

    void checkoutOpensTheServersPageAndCloses_data()
    {
        QTest::addColumn<bool>("monthly");
        QTest::newRow("monthly") << true;
        QTest::newRow("annual") << false;
    }

    void checkoutOpensTheServersPageAndCloses()
    {
        QFETCH(bool, monthly);
        openReadyToPay(monthly);
        backend->gate.closed = true;
        state->pay();
        settle();
        // While the server answers the button is busy, whatever the consents say.
        QVERIFY(state->busy());
        QVERIFY(!state->payEnabled());
        QCOMPARE(state->payLabel(), QStringLiteral("결제 페이지 여는 중..."));
        state->pay();
        // The answer came; the browser is still opening the page: a second press (a double
        // click) starts no second checkout and opens no second page.
        backend->gate.release();
        backend->gate.closed = true;
        settle();
        QCOMPARE(backend->gate.waiting(), 1);
        QVERIFY(!state->payEnabled());
        QCOMPARE(state->payLabel(), QStringLiteral("결제 페이지 여는 중..."));
        state->pay();
        backend->gate.release();
        settle();
        QCOMPARE(backend->calls, QStringList({monthly ? "checkout:monthly" : "checkout:annual",
                                              "open:https://pay.test/checkout/1"}));
        QCOMPARE(closing->size(), 1);
        QVERIFY(prompts->prompts.isEmpty());
    }

    void aCheckoutThatCannotProceedShowsThePaymentError_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const QString fallback = QStringLiteral("잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요.");
        QTest::newRow("refused with a message") << false << "" << "결제 요청을 처리하지 못했습니다."
                                                << "결제 요청을 처리하지 못했습니다.";
        QTest::newRow("success without address") << true << "" << "주소가 없습니다." << "주소가 없습니다.";
        QTest::newRow("success without anything") << true << "" << "" << fallback;
        // The server's address goes to the opener only when it is a web page.
        QTest::newRow("local file") << true << "file:///etc/passwd" << "" << fallback;
        QTest::newRow("program's scheme") << true << "corvantaai://x" << "" << fallback;
        QTest::newRow("no host") << true << "https:///checkout" << "" << fallback;
        QTest::newRow("script") << true << "javascript:alert(1)" << "" << fallback;
        QTest::newRow("not an address") << true << "  " << "" << fallback;
    }

    void aCheckoutThatCannotProceedShowsThePaymentError()
    {
        QFETCH(bool, success);
        QFETCH(QString, url);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        openReadyToPay(false);
        backend->checkout = {QStringLiteral("checkout"), message, success,
                             url.isEmpty() ? std::nullopt : std::optional(url)};
        state->pay();
        settle();
        QCOMPARE(backend->calls, QStringList{"checkout:annual"});
        QCOMPARE(prompts->kinds(), QStringList{"info"});
        QCOMPARE(prompts->prompts[0].title, QStringLiteral("결제를 진행할 수 없습니다"));
        QCOMPARE(prompts->prompts[0].message, shown);
        QVERIFY(!state->busy());
        prompts->answerLast();
        // The dialog stays, with the choice and the consents as they were.
        QCOMPARE(closing->size(), 0);
        QVERIFY(!state->monthlySelected());
        QVERIFY(state->payEnabled());
    }

    void aFailedOpenerStillCountsAsTheHandOff()
    {
        openReadyToPay();
        backend->fail = {"open"};
        state->pay();
        settle();
        QCOMPARE(backend->calls.size(), 2);
        QCOMPARE(closing->size(), 1);
        QVERIFY(prompts->prompts.isEmpty());
    }

    // A failure with no answer at all (the session guard's) must not leave the button busy.
    void aCheckoutWithoutAnAnswerShowsTheDefaultError()
    {
        openReadyToPay();
        backend->fail = {"checkout"};
        state->pay();
        settle();
        QVERIFY(!state->busy());
        QCOMPARE(prompts->kinds(), QStringList{"info"});
        QCOMPARE(prompts->prompts[0].message,
                 QStringLiteral("잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요."));
    }

    void closingDuringTheCheckoutEndsItSilently()
    {
        openReadyToPay();
        backend->gate.closed = true;
        state->pay();
        settle();
        closeByUser();
        backend->gate.release();
        settle();
        QCOMPARE(backend->calls, QStringList{"checkout:monthly"});
        QVERIFY(prompts->prompts.isEmpty());
        QCOMPARE(closing->size(), 1);

        // And when the dialog is gone altogether.
        openReadyToPay();
        backend->gate.closed = true;
        state->pay();
        settle();
        state.reset();
        backend->gate.release();
        settle();
        QCOMPARE(backend->calls.count("open:https://pay.test/checkout/1"), 0);
    }

    void theSwitchAsksTheServerAndConfirmsTheAmounts()
    {
        open(usage(true, true, "monthly"), monthlyHalfway());
        state->setAllConsents(true);
        backend->gate.closed = true;
        state->pay();
        settle();
        QVERIFY(state->busy());
        backend->gate.release();
        settle();
        QVERIFY(!state->busy());
        // No checkout: the preview of the annual plan.
        QCOMPARE(backend->calls, QStringList{"preview:annual"});
        QCOMPARE(prompts->kinds(), QStringList{"planChange"});
        const QVariantMap texts = prompts->prompts[0].texts;
        QCOMPARE(texts.value("title").toString(), QStringLiteral("연간 맴버쉽으로 변경"));
        QCOMPARE(texts.value("currentPlan").toString(), QStringLiteral("월간"));
        QCOMPARE(texts.value("newPlan").toString(), QStringLiteral("연간"));
        QCOMPARE(texts.value("newPrice").toString(), QStringLiteral("60,180원 / 년"));
        QCOMPARE(texts.value("headline").toString(), QStringLiteral("오늘 카드 청구 57,230원"));
        QCOMPARE(texts.value("paymentMethod").toString(), QStringLiteral("결제수단: VISA **** 4242"));

        prompts->answerLast(true);
        QCOMPARE(backend->calls, QStringList({"preview:annual", "confirm:annual:-2950"}));
        QCOMPARE(prompts->kinds(), QStringList({"planChange", "info"}));
        QCOMPARE(prompts->prompts[1].title, QStringLiteral("플랜 변경 완료"));
        QCOMPARE(prompts->prompts[1].message, QStringLiteral("연간 맴버쉽으로 변경되었습니다."));
        // Closed only once the notice is.
        QCOMPARE(closing->size(), 0);
        prompts->answerLast();
        QCOMPARE(closing->size(), 1);
    }

    void theConfirmationCarriesThePreviewsProrationExactly_data()
    {
        QTest::addColumn<qint64>("proration");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("credit") << qint64(-1234);
        QTest::newRow("large") << qint64(-9007199254740993);
    }

    void theConfirmationCarriesThePreviewsProrationExactly()
    {
        QFETCH(qint64, proration);
        backend->preview->prorationCents = proration;
        backend->confirm.message.clear();
        open(usage(true, true, "monthly"), monthlyHalfway());
        state->setAllConsents(true);
        prompts->autoAnswer["planChange"] = true;
        state->pay();
        settle();
        QCOMPARE(backend->calls.last(), QStringLiteral("confirm:annual:%1").arg(proration));
        QCOMPARE(prompts->prompts.last().message, QStringLiteral("플랜이 변경되었습니다."));
    }

    void aSwitchThatDoesNotHappenLeavesTheDialogOpen_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("message");
        QTest::newRow("no preview") << "no preview" << QStringList{"preview:annual"}
                                    << "플랜 변경 정보를 불러오지 못했습니다.";
        QTest::newRow("preview raised") << "preview raised" << QStringList{"preview:annual"}
                                        << "플랜 변경 정보를 불러오지 못했습니다.";
        QTest::newRow("stale amount") << "refused" << QStringList{"preview:annual", "confirm:annual:-2950"}
                                      << "결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요.";
        QTest::newRow("refused silently") << "refused without message"
                                          << QStringList{"preview:annual", "confirm:annual:-2950"}
                                          << "잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요.";
        QTest::newRow("confirm raised") << "confirm raised" << QStringList{"preview:annual", "confirm:annual:-2950"}
                                        << "잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요.";
    }

    void aSwitchThatDoesNotHappenLeavesTheDialogOpen()
    {
        QFETCH(QString, failure);
        QFETCH(QStringList, calls);
        QFETCH(QString, message);
        if (failure == "no preview")
            backend->preview.reset();
        if (failure == "preview raised")
            backend->fail = {"preview"};
        if (failure == "refused")
            backend->confirm = {false, QStringLiteral("결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요.")};
        if (failure == "refused without message")
            backend->confirm = {false, QString()};
        if (failure == "confirm raised")
            backend->fail = {"confirm"};
        open(usage(true, true, "monthly"), monthlyHalfway());
        state->setAllConsents(true);
        prompts->autoAnswer["planChange"] = true;
        state->pay();
        settle();
        QCOMPARE(backend->calls, calls);
        QCOMPARE(prompts->prompts.last().kind, QStringLiteral("info"));
        QCOMPARE(prompts->prompts.last().title, QStringLiteral("결제를 진행할 수 없습니다"));
        QCOMPARE(prompts->prompts.last().message, message);
        QVERIFY(!state->busy());
        prompts->answerLast();
        QCOMPARE(closing->size(), 0);
        QVERIFY(state->payEnabled());
    }

    void cancellingTheConfirmationSendsNothing()
    {
        open(usage(true, true, "monthly"), monthlyHalfway());
        state->setAllConsents(true);
        state->pay();
        settle();
        prompts->answerLast(false);
        QCOMPARE(backend->calls, QStringList{"preview:annual"});
        QCOMPARE(prompts->kinds(), QStringList{"planChange"});
        QCOMPARE(closing->size(), 0);
        // A dismissal without an answer is no confirmation either.
        state->pay();
        settle();
        prompts->answerLast();
        QCOMPARE(backend->calls, QStringList({"preview:annual", "preview:annual"}));
    }

    void manageRunsTheServersAction_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("refund") << "취소 및 환불" << "cancel" << true << "결제를 취소하고 환불을";
        QTest::newRow("resume") << "맴버쉽 재갱신" << "resume" << false << "맴버쉽 해제를 취소하고";
        QTest::newRow("cancel") << "맴버쉽 해제" << "cancel" << false << "맴버쉽을 해지할까요?";
        QTest::newRow("any other label") << "해지하기" << "cancel" << false << "맴버쉽을 해지할까요?";
    }

    void manageRunsTheServersAction()
    {
        QFETCH(QString, label);
        QFETCH(QString, call);
        QFETCH(bool, refund);
        QFETCH(QString, messageStart);
        open(usage(true, true, "monthly"), billing("monthly", "active", label));
        state->manage();
        settle();
        QCOMPARE(prompts->kinds(), QStringList{"manage"});
        QCOMPARE(prompts->prompts[0].title, label);
        QCOMPARE(prompts->prompts[0].refund, refund);
        QVERIFY2(prompts->prompts[0].message.startsWith(messageStart), qPrintable(prompts->prompts[0].message));
        QVERIFY(backend->calls.isEmpty());

        backend->gate.closed = true;
        prompts->answerLast(true);
        // The progress dialog blocks the window while the server works.
        QCOMPARE(prompts->progress, QList<bool>{true});
        QCOMPARE(backend->calls, QStringList{call});
        backend->gate.release();
        settle();
        QCOMPARE(prompts->progress, QList<bool>({true, false}));
        QCOMPARE(prompts->kinds(), QStringList({"manage", "info"}));
        QCOMPARE(prompts->prompts[1].title, QStringLiteral("처리 완료"));
        QCOMPARE(prompts->prompts[1].message, call == "resume" ? backend->resume.message : backend->cancel.message);
        QCOMPARE(closing->size(), 0);
        prompts->answerLast();
        QCOMPARE(closing->size(), 1);
    }

    void aDeclinedManageConfirmationSendsNothing()
    {
        open(usage(true, true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        state->manage();
        settle();
        prompts->answerLast(false);
        state->manage();
        settle();
        // A click outside: no answer.
        prompts->answerLast();
        QVERIFY(backend->calls.isEmpty());
        QVERIFY(prompts->progress.isEmpty());
        QCOMPARE(closing->size(), 0);
    }

    void manageResultTexts_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("done, no message") << true << "" << false << "처리 완료" << "처리되었습니다.";
        QTest::newRow("refused") << false << "환불 가능 기간이 지났습니다." << false << "처리 실패"
                                 << "환불 가능 기간이 지났습니다.";
        QTest::newRow("refused, no message") << false << "" << false << "처리 실패" << "잠시 후 다시 시도해주세요.";
        QTest::newRow("no answer") << false << "" << true << "처리 실패" << "잠시 후 다시 시도해주세요.";
    }

    void manageResultTexts()
    {
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(bool, raises);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        backend->cancel = {success, message, QString()};
        if (raises)
            backend->fail = {"cancel"};
        open(usage(true, true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        prompts->autoAnswer["manage"] = true;
        state->manage();
        settle();
        QCOMPARE(prompts->prompts.last().title, title);
        QCOMPARE(prompts->prompts.last().message, shown);
        QCOMPARE(prompts->progress, QList<bool>({true, false}));
        prompts->answerLast();
        QCOMPARE(closing->size(), success ? 1 : 0);
    }

    void closingWhileManagingEndsSilentlyWithoutTheProgressLeftOver()
    {
        open(usage(true, true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        prompts->autoAnswer["manage"] = true;
        backend->gate.closed = true;
        state->manage();
        settle();
        closeByUser();
        backend->gate.release();
        settle();
        QCOMPARE(prompts->kinds(), QStringList{"manage"});
        QCOMPARE(prompts->progress, QList<bool>({true, false}));
    }

    void aStoreBoughtMembershipIsManagedInTheStore()
    {
        MembershipBillingStatus store = billing("monthly", "active", "맴버쉽 해제");
        store.provider = QStringLiteral("google_play");
        open(usage(true, true, "monthly"), store);
        state->manage();
        settle();
        QCOMPARE(prompts->kinds(), QStringList{"store"});
        QCOMPARE(prompts->prompts[0].title, QStringLiteral("Google Play 맴버쉽"));
        QCOMPARE(prompts->prompts[0].message.split('\n').size(), 3);
        prompts->answerLast(false);
        QVERIFY(backend->calls.isEmpty());

        state->manage();
        settle();
        prompts->answerLast(true);
        QCOMPARE(backend->calls, QStringList{"open:" + storeSubscriptionsAddress()});
        QVERIFY(storeSubscriptionsAddress().endsWith("/store/account/subscriptions"));
        // The dialog stays open, and an opener that fails changes nothing.
        backend->fail = {"open"};
        state->manage();
        settle();
        prompts->answerLast(true);
        QCOMPARE(closing->size(), 0);
        QCOMPARE(prompts->kinds(), QStringList({"store", "store", "store"}));
    }
};

QTEST_GUILESS_MAIN(TestMembershipDialogState)
#include "test_membership_dialog_state.moc"
