// The membership dialog, its small dialogs and the settings page as drawn, driven with the
// mouse over scripted backends: each display mode, the consents and the pay button, the plan
// change confirmation, the manage confirmation, and the settings page for a free, a
// trial-ended and a paid account. Screenshots land in <build>/screenshots.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

#include "account/membership/membership_dialog.h"
#include "workspace/settings/membership_status_card_model.h"
#include "dialog_view.h"
#include "fake_membership.h"
#include "fake_workspace.h"
#include "focus_walk.h"
#include "next_frame.h"
#include "scoped_time_zone.h"
#include "screenshots.h"
#include "workspace/home_screen/home_screen_state.h"
#include "view_stage.h"

using fake_membership::FakeMembershipBackend;
using fake_workspace::FakeBackend;
using fake_workspace::FakeClock;
using fake_workspace::settle;

namespace {

const QDateTime now(QDate(2026, 2, 14), QTime(12, 0));

AiUsageStatus usage(bool active, const QString &plan)
{
    AiUsageStatus record = AiUsageStatus::fallback();
    record.hasActiveMembership = active;
    record.unlimited = active;
    record.membershipPlan = plan;
    return record;
}

MembershipBillingStatus billing(const QString &plan, const QString &status, const QString &label)
{
    MembershipBillingStatus record = MembershipBillingStatus::fallback();
    record.plan = plan;
    record.status = status;
    record.provider = QStringLiteral("stripe");
    record.actionLabel = label;
    record.currentPeriodStartedAt = now.addDays(-15);
    record.currentPeriodEndsAt = now.addDays(15);
    return record;
}

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> *found)
{
    if (!item || !item->isVisible())
        return;
    if (item->objectName() == name)
        *found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

} // namespace

class TestMembershipViews : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
    std::shared_ptr<FakeMembershipBackend> membership;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeBackend> backend;
    std::unique_ptr<HomeScreenState> home;

    // A plain item of the engine, filling the window, for dialogs to open over.
    void makeRoot(const QByteArray &qml = "import QtQuick\nItem { anchors.fill: parent }")
    {
        root.reset();
        QQmlComponent component(engine.get());
        component.setData(qml, QUrl(QStringLiteral("qrc:/membership_views_test.qml")));
        QObject *created = component.beginCreate(engine->rootContext());
        QVERIFY2(created, qPrintable(component.errorString()));
        root.reset(qobject_cast<QQuickItem *>(created));
        root->setParentItem(window->contentItem());
        if (home)
            root->setProperty("homeScreen", QVariant::fromValue(home.get()));
        component.completeCreate();
    }

    QQuickItem *find(const char *name) const
    {
        QList<QQuickItem *> found;
        collect(window->contentItem(), QString::fromLatin1(name), &found);
        return found.value(0);
    }

    QString textOf(const char *name) const
    {
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        settle();
    }

    // Clicks where the first click of a double click landed a moment ago, as its second click:
    // the suite's mouse clock, which keeps clicks apart, is set back to within a double click.
    void clickAgainAsADoubleClick(QPoint at)
    {
        QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 50;
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Scrolls the membership dialog so that the item is in view, then clicks it.
    void clickInDialog(QQuickItem *item)
    {
        scrollIntoView(item);
        click(item);
    }

    void scrollIntoView(QQuickItem *item)
    {
        QVERIFY(item);
        // A consent row just added is placed when the dialog next lays itself out.
        QVERIFY(waitForNextFrame(window.get()));
        QQuickItem *scroll = find("membershipScroll");
        QVERIFY(scroll);
        const QPointF inScroll = item->mapToItem(scroll, QPointF(0, item->height() / 2));
        if (inScroll.y() < 0 || inScroll.y() > scroll->height()) {
            const qreal contentY = scroll->property("contentY").toReal();
            const qreal maxY = scroll->property("contentHeight").toReal() - scroll->height();
            scroll->setProperty("contentY", std::clamp(contentY + inScroll.y() - scroll->height() / 2, 0.0, maxY));
            QTest::qWait(30);
        }
    }

    bool shoot(const QString &name)
    {
        QTest::qWait(120);
        return saveScreenshot(window->grabWindow(), name);
    }

    // Opens the membership dialog with these records; it stays open until closed.
    void openDialog(std::optional<AiUsageStatus> usageRecord, std::optional<MembershipBillingStatus> billingRecord)
    {
        makeRoot();
        showMembershipDialog(root.get(), showDialogView(root.get(), QStringLiteral("account/membership/MembershipDialog.qml")),
                             std::move(billingRecord), std::move(usageRecord), membership, clock);
        QTRY_VERIFY(find("membershipDialog") || find("membershipHeader"));
        QTest::qWait(250); // the opening transition
    }

    // Closes whatever dialogs are open with Escape.
    void closeDialogs()
    {
        for (int i = 0; i < 4 && find("membershipHeader"); ++i) {
            QTest::keyClick(window.get(), Qt::Key_Escape);
            QTest::qWait(200);
        }
    }

private slots:
    void initTestCase()
    {
        openViewStage(engine, window, {1560, 980});
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void init()
    {
        membership = std::make_shared<FakeMembershipBackend>();
        clock = std::make_shared<FakeClock>(now);
        backend = std::make_shared<FakeBackend>();
    }

    void cleanup()
    {
        closeDialogs();
        root.reset();
        home.reset();
        membership->gate.release();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase()
    {
        window.reset();
        engine.reset();
    }

    void newPurchaseTakesTheConsentsAndPays()
    {
        openDialog(std::nullopt, std::nullopt);
        QCOMPARE(textOf("membershipHeader"), QStringLiteral("결제하기"));
        QVERIFY(!find("currentMembershipCard"));
        QVERIFY(find("monthlyTile") && find("annualTile"));
        QCOMPARE(textOf("payButton"), QStringLiteral("약관 동의 필요"));
        QVERIFY(!find("payButton")->isEnabled());
        QVERIFY(shoot("membership-new-purchase.png"));

        // "전체 동의" ticks every row; the annual tile brings the sixth, already ticked.
        clickInDialog(find("consentAll"));
        QCOMPARE(textOf("payButton"), QStringLiteral("₩5,900 결제하기"));
        clickInDialog(find("annualTile"));
        QTRY_VERIFY(find("consent5"));
        QCOMPARE(textOf("payButton"), QStringLiteral("₩60,180 결제하기"));
        clickInDialog(find("consent5"));
        QCOMPARE(textOf("payButton"), QStringLiteral("약관 동의 필요"));
        clickInDialog(find("consent5"));
        QVERIFY(shoot("membership-new-purchase-annual-ready.png"));

        clickInDialog(find("payButton"));
        QCOMPARE(membership->calls, QStringList({"checkout:annual", "open:https://pay.test/checkout/1"}));
        // The hand-off closes the dialog.
        QTRY_VERIFY(!find("membershipHeader"));
    }

    // Tab reaches every control of the dialog, scrolled into view, each with its mark, and the
    // keyboard alone buys a plan.
    void theKeyboardAloneWalksTheDialogAndPays()
    {
        window->resize(1560, 700);
        QTRY_COMPARE(window->height(), 700);
        openDialog(std::nullopt, std::nullopt);
        // "결제하기" waits for the consents: until then it is no stop.
        const QList<QQuickItem *> walked = tabWalk(window.get());
        QCOMPARE(objectNames(walked), (QStringList{"membershipClose", "monthlyTile", "annualTile", "consentAll", "consent0",
                                                   "consent1", "consent2", "consent3", "consent4"}));
        QQuickItem *scroll = find("membershipScroll");
        for (QQuickItem *stop : walked) {
            QCOMPARE(window->activeFocusItem(), stop);
            const QRectF shown = stop->mapRectToItem(scroll, QRectF(0, 0, stop->width(), stop->height()));
            QVERIFY2(shown.top() >= 0 && shown.bottom() <= scroll->height(), qPrintable(stop->objectName()));
            QCOMPARE(focusMarkProblem(window.get(), stop), QString());
            QTest::keyClick(window.get(), Qt::Key_Tab);
        }

        // The annual plan with Space, every consent with Enter on "전체 동의", then pay with Enter.
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), find("annualTile"));
        QTest::keyClick(window.get(), Qt::Key_Space);
        QTRY_VERIFY(find("consent5"));
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), find("consentAll"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(textOf("payButton"), QStringLiteral("₩60,180 결제하기"));
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), find("payButton"));
        QCOMPARE(focusMarkProblem(window.get(), find("payButton")), QString());
        QVERIFY(shoot("membership-keyboard-pay.png"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(membership->calls, QStringList({"checkout:annual", "open:https://pay.test/checkout/1"}));
        QTRY_VERIFY(!find("membershipHeader"));
        window->resize(1560, 980);
        QTRY_COMPARE(window->height(), 980);
    }

    // The answer comes at once, but the browser takes its time to show the payment page: the
    // second click of a double click starts no second checkout.
    void aDoubleClickOnPayStartsOneCheckout()
    {
        openDialog(std::nullopt, std::nullopt);
        clickInDialog(find("consentAll"));
        QCOMPARE(textOf("payButton"), QStringLiteral("₩5,900 결제하기"));
        scrollIntoView(find("payButton"));
        const QPoint at = centreOf(find("payButton"));
        membership->gate.closed = true;
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(membership->gate.waiting(), 1);
        membership->gate.release();
        membership->gate.closed = true;
        QTRY_COMPARE(membership->calls, QStringList({"checkout:monthly", "open:https://pay.test/checkout/1"}));
        clickAgainAsADoubleClick(at);
        QCOMPARE(textOf("payButton"), QStringLiteral("결제 페이지 여는 중..."));
        membership->gate.release();
        QTRY_VERIFY(!find("membershipHeader"));
        QCOMPARE(membership->calls, QStringList({"checkout:monthly", "open:https://pay.test/checkout/1"}));
    }

    // The first click of a double click on "취소 및 환불" confirms; the second comes once the
    // refused refund's "처리 실패" is up, and leaves it to be read.
    void aDoubleClickOnTheRefundLeavesItsResultToBeRead()
    {
        membership->cancel = {false, QStringLiteral("환불 가능 기간이 지났습니다."), QString()};
        openDialog(usage(true, "annual"), billing("annual", "active", "취소 및 환불"));
        click(find("manageMembershipButton"));
        QTRY_VERIFY(find("messageDialogConfirm"));
        const QPoint at = centreOf(find("messageDialogConfirm"));
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("처리 실패"));
        clickAgainAsADoubleClick(at);
        QTest::qWait(100);
        QCOMPARE(textOf("messageDialogTitle"), QStringLiteral("처리 실패"));
        QCOMPARE(textOf("messageDialogMessage"), QStringLiteral("환불 가능 기간이 지났습니다."));
        QCOMPARE(membership->calls, QStringList{"cancel"});
        // Read, it closes with a click of its own; the membership dialog stays.
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!find("messageDialogTitle"));
        QVERIFY(find("membershipHeader"));
    }

    void theSwitchShowsTheCreditAndConfirmsTheAmounts()
    {
        openDialog(usage(true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        QCOMPARE(textOf("membershipHeader"), QStringLiteral("맴버쉽 관리"));
        QCOMPARE(textOf("currentPlanText"), QStringLiteral("월간 이용 중"));
        QVERIFY(!find("monthlyTile"));
        QCOMPARE(find("annualTile")->property("price").toString(), QStringLiteral("₩57,230"));
        QVERIFY(find("annualTile")->property("selected").toBool());
        QCOMPARE(find("orderCredit")->property("value").toString(), QStringLiteral("-₩2,950"));
        QVERIFY(shoot("membership-switch-to-annual.png"));

        clickInDialog(find("consentAll"));
        QCOMPARE(textOf("payButton"), QStringLiteral("₩57,230 차액 결제"));
        clickInDialog(find("payButton"));
        QTRY_VERIFY(find("agreeToCharge"));
        QCOMPARE(membership->calls, QStringList{"preview:annual"});
        QCOMPARE(textOf("newPriceRow"), QStringLiteral("60,180원 / 년"));
        QCOMPARE(textOf("planChangeHeadline"), QStringLiteral("오늘 카드 청구 57,230원"));
        QCOMPARE(textOf("planChangeDetail"), QStringLiteral("새 연간 정가 60,180원 \u2212 월간 잔여 가치 2,950원 = 57,230원."));
        QCOMPARE(textOf("planChangePaymentMethod"), QStringLiteral("결제수단: VISA **** 4242"));
        QCOMPARE(textOf("planChangeNextBilling"), QStringLiteral("다음 자동결제일: 확인 중"));
        QVERIFY(!find("planChangeConfirm")->isEnabled());
        QVERIFY(shoot("membership-plan-change-confirm.png"));

        // A click outside leaves it; the agreement, reached and ticked with the keyboard, enables
        // the change.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        settle();
        QVERIFY(find("agreeToCharge"));
        const QList<QQuickItem *> walked = tabWalk(window.get());
        QCOMPARE(objectNames(walked), (QStringList{"agreeToCharge", "planChangeCancel"}));
        QCOMPARE(focusMarkProblem(window.get(), find("agreeToCharge")), QString());
        QTest::keyClick(window.get(), Qt::Key_Space);
        QVERIFY(find("planChangeConfirm")->isEnabled());
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QTest::keyClick(window.get(), Qt::Key_Tab);
        QCOMPARE(window->activeFocusItem(), find("planChangeConfirm"));
        QCOMPARE(focusMarkProblem(window.get(), find("planChangeConfirm")), QString());
        QVERIFY(shoot("membership-plan-change-agreed.png"));
        click(find("planChangeConfirm"));
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("플랜 변경 완료"));
        QCOMPARE(membership->calls, QStringList({"preview:annual", "confirm:annual:-2950"}));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!find("membershipHeader"));
    }

    void cancellingThePlanChangeSendsNothing()
    {
        openDialog(usage(true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        clickInDialog(find("consentAll"));
        clickInDialog(find("payButton"));
        QTRY_VERIFY(find("agreeToCharge"));
        click(find("planChangeCancel"));
        QTRY_VERIFY(!find("agreeToCharge"));
        QCOMPARE(membership->calls, QStringList{"preview:annual"});
        QVERIFY(find("membershipHeader"));
    }

    void anAnnualMemberSeesTheNoticeAndManages()
    {
        ScopedTimeZone seoul("KST-9");
        MembershipBillingStatus annual = billing("annual", "active", "취소 및 환불");
        annual.canRefund = true;
        annual.currentPeriodEndsAt = QDateTime(QDate(2027, 3, 1), QTime(0, 0));
        openDialog(usage(true, "annual"), annual);
        QVERIFY(find("annualActiveNotice"));
        QVERIFY(!find("planSelector"));
        QVERIFY(!find("payButton"));
        QCOMPARE(textOf("lastUsableDayText"), QStringLiteral("2027.02.28까지 사용할 수 있습니다."));
        QCOMPARE(textOf("refundText"), QStringLiteral("사용 이력이 없어 환불 가능 상태입니다."));
        QVERIFY(shoot("membership-annual-member.png"));

        click(find("manageMembershipButton"));
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("취소 및 환불"));
        QQuickItem *confirm = find("messageDialogConfirm");
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("취소 및 환불"));
        QCOMPARE(confirm->property("fillColor").value<QColor>(), QColor("#D24444"));
        QCOMPARE(textOf("messageDialogCancel"), QStringLiteral("닫기"));
        QVERIFY(shoot("membership-refund-confirm.png"));
        click(find("messageDialogCancel"));
        QTRY_VERIFY(!find("messageDialogTitle"));
        QVERIFY(membership->calls.isEmpty());

        // Confirmed: the progress ring, then the result; the dialog closes after it.
        membership->gate.closed = true;
        click(find("manageMembershipButton"));
        QTRY_VERIFY(find("messageDialogConfirm"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(find("membershipProgressRing"));
        QVERIFY(shoot("membership-progress.png"));
        membership->gate.release();
        settle();
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("처리 완료"));
        QVERIFY(!find("membershipProgressRing"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!find("membershipHeader"));
        QCOMPARE(membership->calls, QStringList{"cancel"});
    }

    void anotherActiveMembershipOffersOnlyTheSwitch()
    {
        openDialog(usage(true, "none"), billing("none", "inactive", "맴버쉽 해제"));
        QVERIFY(find("currentMembershipCard"));
        QCOMPARE(textOf("currentPlanText"), QStringLiteral("유료 이용 중"));
        QVERIFY(!find("monthlyTile"));
        QVERIFY(!find("annualTile")->property("selected").toBool());
        QCOMPARE(find("orderProduct")->property("value").toString(), QStringLiteral("CORVANTA AI 맴버쉽 월간"));
        QVERIFY(shoot("membership-other-active.png"));
        clickInDialog(find("annualTile"));
        QVERIFY(find("annualTile")->property("selected").toBool());
    }

    void theCloseIconAndAClickOutsideClose()
    {
        openDialog(std::nullopt, std::nullopt);
        click(find("membershipClose"));
        QTRY_VERIFY(!find("membershipHeader"));
        openDialog(std::nullopt, std::nullopt);
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!find("membershipHeader"));
    }

    void aSmallWindowScrollsTheDialog()
    {
        window->resize(900, 560);
        QTRY_COMPARE(window->height(), 560);
        openDialog(usage(true, "monthly"), billing("monthly", "active", "맴버쉽 해제"));
        QQuickItem *dialogScroll = find("membershipScroll");
        QVERIFY(dialogScroll->property("contentHeight").toReal() > dialogScroll->height());
        QVERIFY(dialogScroll->height() <= 560 - 56);
        QVERIFY(shoot("membership-small-window.png"));
        clickInDialog(find("consentAll"));
        QCOMPARE(textOf("payButton"), QStringLiteral("₩57,230 차액 결제"));
        window->resize(1560, 980);
        QTRY_COMPARE(window->height(), 980);
    }

    void settingsPage_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("free") << "free";
        QTest::newRow("trial ended") << "trial-ended";
        QTest::newRow("paid") << "paid";
    }

    void settingsPage()
    {
        QFETCH(QString, account);
        ScopedTimeZone seoul("KST-9");
        if (account == "trial-ended") {
            backend->usage.freeBenefitActive = false;
            backend->usage.freeRemainingSeconds = 0;
            backend->usage.freeNoteRemainingCount = 0;
            backend->device.reset();
        }
        if (account == "paid") {
            backend->usage.hasActiveMembership = true;
            backend->usage.unlimited = true;
            backend->usage.membershipPlan = QStringLiteral("monthly");
            backend->billing = billing("monthly", "active", "취소 및 환불");
            backend->billing.currentPeriodEndsAt = QDateTime(QDate(2026, 3, 1), QTime(0, 0));
            backend->quota = StorageQuota{10737418240, 1572864};
        }
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"},
                            {"email", "demo@corvanta.test"},
                            {"app_metadata", QVariantMap{{"provider", account == "paid" ? "google" : "email"}}}});
        home->start();
        settle();
        makeRoot("import QtQuick\nimport Corvanta.App\n"
                 "Item { id: canvas; width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                 "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                 "  SettingsTab { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen; cornerRadius: 10 }\n"
                 "}");
        QTRY_VERIFY(find("membershipCardTitle"));

        const QString title = account == "paid" ? "월간 맴버쉽" : account == "free" ? "체험 플랜" : "무료 혜택 종료";
        QCOMPARE(textOf("membershipCardTitle"), title);
        QCOMPARE(find("planBadgeText")->property("text").toString(), account == "paid" ? "유료" : "체험");
        QCOMPARE(find("planChip")->property("label").toString(), account == "paid" ? "월간" : "체험");
        QCOMPARE(find("profileRow")->property("value").toString(), QStringLiteral("행 이름 · d***@corvanta.test"));
        QCOMPARE(find("findPasswordButton")->isEnabled(), account != "paid");
        if (account == "paid") {
            QVERIFY(textOf("membershipCardDescription").endsWith("2026.02.28까지 사용할 수 있습니다."));
            QVERIFY(find("switchToAnnualButton"));
            QCOMPARE(textOf("cardManageButton"), QStringLiteral("취소 및 환불"));
            QCOMPARE(textOf("storageUsageText"), QStringLiteral("1.5MB / 10GB"));
        } else {
            QVERIFY(find("cardPayButton"));
            QVERIFY(!find("cardManageButton"));
        }
        if (account == "trial-ended")
            QCOMPARE(textOf("productNotice"), QStringLiteral("모바일 앱에서 등록된 제품이 없습니다."));
        else
            QTRY_COMPARE(find("productImage")->property("status").toString(), QStringLiteral("ready"));
        QVERIFY(shoot("settings-" + account + ".png"));

        // The scrolled-down half.
        QQuickItem *scroll = find("settingsScroll");
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        QVERIFY(shoot("settings-" + account + "-bottom.png"));
    }

    // The settings card shows the server's label whole whenever the row has room for it, its
    // width's fraction of a pixel included.
    void aLabelThatFitsShowsWholeOnTheSettingsCard_data()
    {
        QTest::addColumn<QString>("label");
        for (const char *label : {"맴버쉽 재갱신", "맴버쉽 해제", "취소 및 환불", "관리", "Cancel membership"})
            QTest::newRow(label) << QString::fromUtf8(label);
        QTest::newRow("a long label with room to spare")
            << "맴버쉽 해제 및 남은 기간 환불 요청 후 저장된 결제수단 삭제까지 한 번에 진행하고 다음 결제일 전에 확인 메일을 받아 보기 서버 문구";
    }

    void aLabelThatFitsShowsWholeOnTheSettingsCard()
    {
        QFETCH(QString, label);
        backend->usage.hasActiveMembership = true;
        backend->usage.unlimited = true;
        backend->usage.membershipPlan = QStringLiteral("monthly");
        backend->billing = billing("monthly", "active", label);
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
        home->start();
        settle();
        makeRoot("import QtQuick\nimport Corvanta.App\n"
                 "Item { width: 1450; height: 890; property alias homeScreen: sidebar.homeScreen\n"
                 "  WorkspaceSidebar { id: sidebar; width: 260; height: parent.height; cornerRadius: 10 }\n"
                 "  SettingsTab { x: 260; width: 1190; height: parent.height; homeScreen: sidebar.homeScreen; cornerRadius: 10 }\n"
                 "}");
        QTRY_VERIFY(find("cardManageButton"));
        QVERIFY(waitForNextFrame(window.get()));
        QQuickItem *button = find("cardManageButton");
        auto *shown = button->findChild<QQuickItem *>(QStringLiteral("membershipOutlinedLabel"));
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), label);
        QVERIFY2(!shown->property("truncated").toBool(),
                 qPrintable(QStringLiteral("%1 wide for a label of %2").arg(shown->width()).arg(shown->implicitWidth())));
        QVERIFY(find("switchToAnnualButton")->width() >= std::floor(find("switchToAnnualButton")->implicitWidth()));
        if (label == QStringLiteral("맴버쉽 재갱신"))
            QVERIFY(shoot("settings-card-label-whole.png"));
    }

    void aLongServerLabelEndsWithinItsCard_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("cardName");
        QTest::newRow("settings card") << "settings" << "cardManageButton" << "membershipStatusCard";
        QTest::newRow("membership dialog") << "dialog" << "manageMembershipButton" << "currentMembershipCard";
    }

    void aLongServerLabelEndsWithinItsCard()
    {
        QFETCH(QString, place);
        QFETCH(QString, buttonName);
        QFETCH(QString, cardName);
        const QString label = QStringLiteral("맴버쉽 해제 및 남은 기간 환불 요청 후 저장된 결제수단 삭제까지 한 번에 진행하고 "
                                             "다음 결제일 전에 확인 메일을 받아 보기, 환불은 영업일 기준 3일에서 5일 안에 "
                                             "카드사로 돌아갑니다 <b>서버 문구</b>");
        if (place == "settings") {
            backend->usage.hasActiveMembership = true;
            backend->usage.unlimited = true;
            backend->usage.membershipPlan = QStringLiteral("monthly");
            backend->billing = billing("monthly", "active", label);
            home = std::make_unique<HomeScreenState>(backend, clock);
            home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}});
            home->start();
            settle();
            makeRoot("import QtQuick\nimport Corvanta.App\n"
                     "Item { width: 1450; height: 890; property var homeScreen\n"
                     "  SettingsTab { x: 260; width: 1190; height: parent.height; homeScreen: parent.homeScreen; cornerRadius: 10 }\n"
                     "}");
        } else {
            openDialog(usage(true, "monthly"), billing("monthly", "active", label));
        }
        QTRY_VERIFY(find(qPrintable(buttonName)));
        QQuickItem *button = find(qPrintable(buttonName));
        QQuickItem *buttonCard = find(qPrintable(cardName));
        QVERIFY(buttonCard);
        QTest::qWait(50);

        // The button ends inside its card, its label cut short with "…".
        const QRectF inCard = button->mapRectToItem(buttonCard, QRectF(0, 0, button->width(), button->height()));
        QVERIFY2(inCard.left() >= 0 && inCard.right() <= buttonCard->width(),
                 qPrintable(QStringLiteral("%1..%2 in %3").arg(inCard.left()).arg(inCard.right()).arg(buttonCard->width())));
        // On the settings card it is cut only once it takes all the row has: no room to spare.
        if (place == "settings")
            QVERIFY2(inCard.right() >= buttonCard->width() - 1,
                     qPrintable(QStringLiteral("ends at %1 of %2").arg(inCard.right()).arg(buttonCard->width())));
        auto *shownLabel = button->findChild<QQuickItem *>(QStringLiteral("membershipOutlinedLabel"));
        QVERIFY(shownLabel);
        QCOMPARE(shownLabel->property("text").toString(), label);
        QVERIFY(shownLabel->property("truncated").toBool());
        QCOMPARE(shownLabel->property("textFormat").toInt(), int(Qt::PlainText));
        // What stands beside it keeps its room.
        QQuickItem *beside = find(place == "settings" ? "switchToAnnualButton" : "currentPlanText");
        QVERIFY(beside->width() >= std::floor(beside->implicitWidth()));

        // Hovering shows the whole label.
        QObject *tip = button->findChild<QObject *>(QStringLiteral("membershipOutlinedTip"));
        QVERIFY(tip);
        QVERIFY(!tip->property("visible").toBool());
        QTest::mouseMove(window.get(), button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QTRY_VERIFY(tip->property("visible").toBool());
        QCOMPARE(tip->property("text").toString(), label);
        QVERIFY(shoot("membership-long-label-" + place + ".png"));
        QTest::mouseMove(window.get(), QPoint(5, 5));

        // The button still manages under the whole label.
        click(button);
        QTRY_COMPARE(textOf("messageDialogTitle"), label);
        // Its confirmation too keeps the label's button inside the dialog, the title whole.
        QQuickItem *confirm = find("messageDialogConfirm");
        QQuickItem *card = confirm;
        while (card && !QByteArray(card->metaObject()->className()).contains("PopupItem"))
            card = card->parentItem();
        QVERIFY(card);
        const QRectF confirmInCard = confirm->mapRectToItem(card, QRectF(0, 0, confirm->width(), confirm->height()));
        QVERIFY2(confirmInCard.right() <= card->width(),
                 qPrintable(QStringLiteral("%1 in %2").arg(confirmInCard.right()).arg(card->width())));
        QVERIFY(find("messageDialogTitle")->width() < card->width());
        QVERIFY(shoot("membership-long-label-confirm-" + place + ".png"));
        click(find("messageDialogCancel"));
        QTRY_VERIFY(!find("messageDialogTitle"));
    }

    void settingsButtonsOpenTheirDialogs()
    {
        home = std::make_unique<HomeScreenState>(backend, clock);
        home->setPageUser({{"id", "user-1"}, {"email", "demo@corvanta.test"}, {"app_metadata", QVariantMap{{"provider", "email"}}}});
        home->start();
        settle();
        makeRoot("import QtQuick\nimport Corvanta.App\n"
                 "SettingsTab { width: 1190; height: 890 }");
        QTRY_VERIFY(find("accountDeletionButton"));

        click(find("findPasswordButton"));
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("비밀번호 찾기"));
        click(find("messageDialogConfirm"));
        QTRY_VERIFY(!find("messageDialogTitle"));

        click(find("accountDeletionButton"));
        QTRY_COMPARE(textOf("messageDialogTitle"), QStringLiteral("계정 삭제 요청"));
        QCOMPARE(find("messageDialogConfirm")->property("textColor").value<QColor>(), QColor("#D92D20"));
        QVERIFY(!find("messageDialogConfirm")->property("filled").toBool());
        QVERIFY(shoot("settings-deletion-confirm.png"));
        // A click outside sends nothing.
        QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!find("messageDialogTitle"));
        settle();
        QVERIFY(!backend->calls.contains("requestDeletion"));

        QSignalSpy membershipRequests(home.get(), &HomeScreenState::membershipDialogRequested);
        QSignalSpy termsRequests(home.get(), &HomeScreenState::termsDialogRequested);
        click(find("cardPayButton"));
        QQuickItem *scroll = find("settingsScroll");
        scroll->setProperty("contentY", scroll->property("contentHeight").toReal() - scroll->height());
        QTest::qWait(50);
        click(find("showTermsButton"));
        QTRY_COMPARE(membershipRequests.size(), 1);
        QTRY_COMPARE(termsRequests.size(), 1);
    }
};

QTEST_MAIN(TestMembershipViews)
#include "test_membership_views.moc"
