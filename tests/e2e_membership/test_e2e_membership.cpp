// Membership and settings end to end, through the real window, channels, application library,
// keyring and local cloud. The desktop's opener is replaced by a script first on PATH
// (stand_in_browser.sh) that plays the user's browser on the payment page and opens the
// payment's return address by starting corvanta-ai, which hands it over to the program under
// test. Buying, switching to annual, cancelling, refunding and resuming, refused payment
// addresses, and the account deletion request with the sign-ins after it.
#include <memory>

#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app_delegate.h"
#include "main_flutter_window.h"
#include "signin_harness.h"
#include "workspace/home_screen/home_screen_state.h"

namespace {

const QString checkoutFunction = QStringLiteral("/functions/v1/stripe-checkout");
const QString syncRoute = QStringLiteral("POST /functions/v1/sync-membership");
const QString paymentError = QStringLiteral("결제를 진행할 수 없습니다");

} // namespace

class TestE2eMembership : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    QTemporaryDir binDir_;
    QString browserLog_;
    std::unique_ptr<SignInHarness> app_;

    QQuickItem *item(const QString &name) const { return app_->visibleItem(name); }
    QString text(const QString &name, const char *property = "text") const
    {
        QQuickItem *found = item(name);
        return found ? found->property(property).toString() : QString();
    }

    HomeScreenState *shell() const
    {
        QQuickItem *home = item(QStringLiteral("homePage"));
        return home ? home->findChild<HomeScreenState *>(QStringLiteral("homeScreenState")) : nullptr;
    }

    QString describe() const
    {
        return app_->describe() + QStringLiteral("; card \"%1\" / \"%2\"; browser: %3")
                                      .arg(text("membershipCardTitle"), text("cardManageButton"), browserLogText());
    }

    QString browserLogText() const
    {
        QFile file(browserLog_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QStringList browserLog(const QString &prefix) const
    {
        QStringList lines;
        for (const QString &line : browserLogText().split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                lines << line.mid(prefix.size());
        return lines;
    }

    bool membership(QJsonObject fields) const
    {
        fields.insert("email", demoEmail);
        return e2e_cloud::control(QStringLiteral("/__control/membership"), fields);
    }

    // An active membership of that plan in the middle of its period, with the refund window
    // open until `refundUntil` (closed when null).
    bool activeMembership(const QString &plan, const QJsonValue &refundUntil = QJsonValue()) const
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        return membership({{"plan", plan},
                           {"status", "active"},
                           {"provider", "stripe"},
                           {"periodStartedAt", now.addDays(-10).toString(Qt::ISODate)},
                           {"periodEndsAt", now.addDays(20).toString(Qt::ISODate)},
                           {"cancelAtPeriodEnd", false},
                           {"refundUntil", refundUntil},
                           {"hasUsageAfterPayment", false}});
    }

    bool waitFor(const std::function<bool()> &condition, int limitMs = 10000) const
    {
        return QTest::qWaitFor(condition, limitMs);
    }

    bool waitForDialogTitled(const QString &title, int limitMs = 10000) const
    {
        return waitFor([&] {
            const auto dialogs = app_->dialogs();
            return !dialogs.isEmpty() && dialogs.last().title == title;
        }, limitMs);
    }

    // The settings page, reloaded: choosing a section loads everything again.
    bool openSettings()
    {
        QQuickItem *entry = item(QStringLiteral("nav-settings"));
        if (!entry)
            return false;
        app_->click(entry);
        return app_->waitUntilDrawn(QStringLiteral("membershipCardTitle"), 5000);
    }

    // Reloads until the settings card's title reads so.
    bool settingsCardShows(const QString &title)
    {
        return waitFor([&] {
            if (text("membershipCardTitle") == title)
                return true;
            openSettings();
            QTest::qWait(400);
            return text("membershipCardTitle") == title;
        }, 15000);
    }

    bool openDialogWith(const QString &button)
    {
        QQuickItem *opener = item(button);
        if (!opener)
            return false;
        app_->click(opener);
        if (!app_->waitUntilDrawn(QStringLiteral("membershipHeader"), 5000))
            return false;
        // The opening transition.
        QTest::qWait(300);
        return true;
    }

    // Brings an item of the membership dialog into view and clicks it.
    bool clickInDialog(const QString &name)
    {
        QQuickItem *target = item(name);
        QQuickItem *scroll = item(QStringLiteral("membershipScroll"));
        if (!target || !scroll)
            return false;
        const QPointF inScroll = target->mapToItem(scroll, QPointF(0, target->height() / 2));
        if (inScroll.y() < 0 || inScroll.y() > scroll->height()) {
            const qreal maxY = scroll->property("contentHeight").toReal() - scroll->height();
            const qreal wanted = scroll->property("contentY").toReal() + inScroll.y() - scroll->height() / 2;
            scroll->setProperty("contentY", std::clamp(wanted, 0.0, maxY));
            QTest::qWait(50);
        }
        app_->click(target);
        QTest::qWait(50);
        return true;
    }

    void confirmLastDialog()
    {
        const auto dialogs = app_->dialogs();
        if (!dialogs.isEmpty() && dialogs.last().confirm)
            app_->click(dialogs.last().confirm);
    }

    bool membershipDialogClosed() const
    {
        return waitFor([this] { return !item(QStringLiteral("membershipHeader")); }, 5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid() && binDir_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        const QString opener = binDir_.filePath(QStringLiteral("xdg-open"));
        QVERIFY(QFile::copy(QStringLiteral(E2E_STAND_IN_BROWSER), opener));
        QVERIFY(QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("PATH", (binDir_.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toUtf8());
        browserLog_ = binDir_.filePath(QStringLiteral("browser.log"));
        qputenv("E2E_BROWSER_LOG", browserLog_.toUtf8());
        qputenv("E2E_SIGNIN_OPENER", E2E_SIGNIN_OPENER);
        qputenv("E2E_BROWSER_CHOICE", "accept");
        qputenv("E2E_PROGRAM", (qEnvironmentVariable("CORVANTA_BUILD_DIR") + QStringLiteral("/bin/corvanta-ai")).toUtf8());

        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        QVERIFY(membership({{"plan", "none"}, {"status", "inactive"}, {"periodEndsAt", QJsonValue()}}));
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/account-deletion"),
                                   {{"email", demoEmail}, {"dataDeletionAt", QJsonValue()}}));
        e2e_keyring::clearSession();
        AppDelegate::pendingAuthCallbackUrls().clear();

        app_ = std::make_unique<SignInHarness>();
        QVERIFY2(app_->start(&error), qPrintable(error));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000));
        QVERIFY(signInAsDemo(*app_));
        QVERIFY2(app_->waitUntilDrawn(QStringLiteral("nav-settings"), 20000), qPrintable(app_->describe()));
        QTRY_COMPARE(text(QStringLiteral("profilePlan")), QStringLiteral("체험"));
    }

    void init() { QFile::remove(browserLog_); }

    // A failed step leaves no dialog in the way of the next one.
    void cleanup()
    {
        for (int i = 0; i < 4 && (!app_->dialogs().isEmpty() || item(QStringLiteral("membershipHeader"))); ++i) {
            QTest::keyClick(app_->window(), Qt::Key_Escape);
            QTest::qWait(300);
        }
    }

    void cleanupTestCase()
    {
        app_.reset();
        e2e_keyring::clearSession();
    }

    void aPaymentAddressThatIsNotAWebPageOpensNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("program's scheme") << "corvantaai://x";
    }

    void aPaymentAddressThatIsNotAWebPageOpensNothing()
    {
        QFETCH(QString, address);
        QVERIFY(openSettings());
        QVERIFY2(openDialogWith(QStringLiteral("cardPayButton")), qPrintable(describe()));
        QCOMPARE(text(QStringLiteral("membershipHeader")), QStringLiteral("결제하기"));
        QVERIFY(clickInDialog(QStringLiteral("consentAll")));
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/route"),
                                   {{"path", checkoutFunction},
                                    {"failStatus", 200},
                                    {"times", 1},
                                    {"body", QJsonObject{{"success", true}, {"action", "checkout"}, {"url", address}}}}));
        QVERIFY(clickInDialog(QStringLiteral("payButton")));
        QVERIFY2(waitForDialogTitled(paymentError), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message,
                 QStringLiteral("잠시 후 다시 시도해주세요. 문제가 계속되면 고객지원에 문의해주세요."));
        if (address.startsWith("file"))
            QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-refused-address.png")));
        confirmLastDialog();
        QTest::qWait(300);
        // Nothing was opened and the dialog is still there.
        QVERIFY(browserLog(QStringLiteral("opened ")).isEmpty());
        QVERIFY(item(QStringLiteral("membershipHeader")));
        QVERIFY(clickInDialog(QStringLiteral("membershipClose")));
        QVERIFY(membershipDialogClosed());
    }

    void payingMonthlyInTheBrowserShowsTheMembershipWithoutARestart()
    {
        QVERIFY(openSettings());
        QCOMPARE(text(QStringLiteral("membershipCardTitle")), QStringLiteral("체험 플랜"));
        QVERIFY(openDialogWith(QStringLiteral("cardPayButton")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-new-purchase.png")));
        QVERIFY(clickInDialog(QStringLiteral("consentAll")));
        QCOMPARE(text(QStringLiteral("payButton")), QStringLiteral("₩5,900 결제하기"));
        QVERIFY(clickInDialog(QStringLiteral("payButton")));

        // The hand-off to the browser closes the dialog; the browser pays and comes back.
        QVERIFY2(membershipDialogClosed(), qPrintable(describe()));
        QVERIFY2(waitFor([this] { return !browserLog(QStringLiteral("launch-exit ")).isEmpty(); }, 20000),
                 qPrintable(browserLogText()));
        QCOMPARE(browserLog(QStringLiteral("launch-exit ")), QStringList{QStringLiteral("0")});
        const QStringList opened = browserLog(QStringLiteral("opened "));
        QCOMPARE(opened.size(), 1);
        QVERIFY2(opened[0].startsWith(e2e_cloud::baseUrl() + QStringLiteral("/checkout/")), qPrintable(opened[0]));
        QCOMPARE(browserLog(QStringLiteral("return ")),
                 QStringList{QStringLiteral("corvantaai://payment-return?status=success&plan=monthly")});
        // The return reached the running program through the single-instance hand-over.
        QVERIFY(waitFor([] {
            return AppDelegate::pendingAuthCallbackUrls().contains(
                QStringLiteral("corvantaai://payment-return?status=success&plan=monthly"));
        }));

        // The poll sees the membership: the sidebar and the card change without a restart.
        QVERIFY2(waitFor([this] { return text(QStringLiteral("profilePlan")) == QStringLiteral("월간"); }, 15000),
                 qPrintable(describe()));
        QVERIFY(waitFor([this] { return text(QStringLiteral("membershipCardTitle")) == QStringLiteral("월간 맴버쉽"); }));
        QCOMPARE(text(QStringLiteral("planBadgeText")), QStringLiteral("유료"));
        QVERIFY(item(QStringLiteral("switchToAnnualButton")));
        // The billing status may arrive after the usage status of the same load.
        QVERIFY2(waitFor([this] { return text(QStringLiteral("cardManageButton")) == QStringLiteral("취소 및 환불"); }),
                 qPrintable(describe()));
        // And then stops.
        HomeScreenState *home = shell();
        QVERIFY(home);
        QVERIFY2(waitFor([home] { return !home->polling(); }, 10000), "the membership poll did not stop");
        const int syncs = e2e_cloud::logCount(syncRoute);
        QTest::qWait(4500);
        QCOMPARE(e2e_cloud::logCount(syncRoute), syncs);
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-settings-paid.png")));
    }

    void aStalePreviewShowsTheServersMessageAndChangesNothing()
    {
        QVERIFY(activeMembership("monthly"));
        QVERIFY(settingsCardShows(QStringLiteral("월간 맴버쉽")));
        QVERIFY(openDialogWith(QStringLiteral("switchToAnnualButton")));
        QCOMPARE(text(QStringLiteral("membershipHeader")), QStringLiteral("맴버쉽 관리"));
        QVERIFY(clickInDialog(QStringLiteral("consentAll")));
        QVERIFY(text(QStringLiteral("payButton")).endsWith(QStringLiteral(" 차액 결제")));
        QVERIFY(clickInDialog(QStringLiteral("payButton")));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("planChangeConfirmDialog"), 10000) ||
                app_->waitUntilDrawn(QStringLiteral("agreeToCharge"), 10000));
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/proration"), {{"email", demoEmail}, {"prorationCents", -1}}));
        app_->click(item(QStringLiteral("agreeToCharge")));
        app_->click(item(QStringLiteral("planChangeConfirm")));
        QVERIFY2(waitForDialogTitled(paymentError), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message,
                 QStringLiteral("결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요."));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-stale-preview.png")));
        confirmLastDialog();
        QTest::qWait(300);
        QVERIFY(item(QStringLiteral("membershipHeader")));
        QVERIFY(clickInDialog(QStringLiteral("membershipClose")));
        QVERIFY(membershipDialogClosed());
        // Still monthly in the cloud.
        QTest::qWait(1000);
        QVERIFY(openSettings());
        QVERIFY(waitFor([this] { return text(QStringLiteral("membershipCardTitle")) == QStringLiteral("월간 맴버쉽"); }));
        QCOMPARE(text(QStringLiteral("profilePlan")), QStringLiteral("월간"));
    }

    void switchingToAnnualShowsThePreviewsAmountsAndChanges()
    {
        QVERIFY(settingsCardShows(QStringLiteral("월간 맴버쉽")));
        QVERIFY(openDialogWith(QStringLiteral("switchToAnnualButton")));
        QVERIFY(clickInDialog(QStringLiteral("consentAll")));
        QVERIFY(clickInDialog(QStringLiteral("payButton")));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("agreeToCharge"), 10000));
        QCOMPARE(text(QStringLiteral("messageDialogTitle")), QStringLiteral("연간 맴버쉽으로 변경"));
        QCOMPARE(text(QStringLiteral("currentPlanRow")), QStringLiteral("월간"));
        QCOMPARE(text(QStringLiteral("newPlanRow")), QStringLiteral("연간"));
        QCOMPARE(text(QStringLiteral("newPriceRow")), QStringLiteral("60,180원 / 년"));
        // Two thirds of the month left: the credit and the charge add up to the annual price.
        const QRegularExpression detail(QStringLiteral("^새 연간 정가 60,180원 \u2212 월간 잔여 가치 ([0-9,]+)원 = ([0-9,]+)원\\.$"));
        const auto parts = detail.match(text(QStringLiteral("planChangeDetail")));
        QVERIFY2(parts.hasMatch(), qPrintable(text(QStringLiteral("planChangeDetail"))));
        const int credit = parts.captured(1).remove(',').toInt();
        const int charge = parts.captured(2).remove(',').toInt();
        QCOMPARE(credit + charge, 60180);
        QVERIFY2(credit > 3800 && credit < 4100, qPrintable(QString::number(credit)));
        QCOMPARE(text(QStringLiteral("planChangeHeadline")), QStringLiteral("오늘 카드 청구 ") + parts.captured(2) + "원");
        QCOMPARE(text(QStringLiteral("planChangePaymentMethod")), QStringLiteral("결제수단: VISA **** 4242"));
        QVERIFY(text(QStringLiteral("planChangeNextBilling")).startsWith(QStringLiteral("다음 자동결제일: 20")));
        QVERIFY(!item(QStringLiteral("planChangeConfirm"))->isEnabled());
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-plan-change.png")));

        app_->click(item(QStringLiteral("agreeToCharge")));
        app_->click(item(QStringLiteral("planChangeConfirm")));
        QVERIFY2(waitForDialogTitled(QStringLiteral("플랜 변경 완료")), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message, QStringLiteral("연간 맴버쉽으로 변경되었습니다."));
        confirmLastDialog();
        QVERIFY(membershipDialogClosed());
        // The poll started by the closing brings the new plan.
        QVERIFY2(waitFor([this] { return text(QStringLiteral("profilePlan")) == QStringLiteral("연간"); }, 15000),
                 qPrintable(describe()));
        QVERIFY(waitFor([this] { return text(QStringLiteral("membershipCardTitle")) == QStringLiteral("연간 맴버쉽"); }));
    }

    void aRefundInsideTheWindowEndsTheMembership()
    {
        // The switch just paid: the refund window is open.
        QVERIFY(settingsCardShows(QStringLiteral("연간 맴버쉽")));
        QVERIFY(waitFor([this] { return text(QStringLiteral("cardManageButton")) == QStringLiteral("취소 및 환불"); }));
        app_->click(item(QStringLiteral("cardManageButton")));
        QVERIFY(waitForDialogTitled(QStringLiteral("취소 및 환불")));
        QVERIFY(app_->dialogs().last().message.startsWith(QStringLiteral("결제를 취소하고 환불을 진행할까요?")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-refund-confirm.png")));
        confirmLastDialog();
        QVERIFY2(waitForDialogTitled(QStringLiteral("처리 완료")), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message, QStringLiteral("결제가 취소되고 환불이 접수되었습니다."));
        confirmLastDialog();
        // The card shows what the cloud holds at the next load.
        QVERIFY2(settingsCardShows(QStringLiteral("체험 플랜")), qPrintable(describe()));
        QVERIFY(item(QStringLiteral("cardPayButton")));
        QCOMPARE(text(QStringLiteral("planBadgeText")), QStringLiteral("체험"));
        QVERIFY(waitFor([this] { return text(QStringLiteral("profilePlan")) == QStringLiteral("체험"); }));
    }

    void aRefundAfterTheWindowClosedIsRefused()
    {
        QVERIFY(activeMembership("monthly", QDateTime::currentDateTimeUtc().addDays(3).toString(Qt::ISODate)));
        QVERIFY(settingsCardShows(QStringLiteral("월간 맴버쉽")));
        QVERIFY(waitFor([this] { return text(QStringLiteral("cardManageButton")) == QStringLiteral("취소 및 환불"); }));
        // The window closes while the user looks at the offer.
        QVERIFY(membership({{"refundUntil", QDateTime::currentDateTimeUtc().addSecs(-60).toString(Qt::ISODate)}}));
        app_->click(item(QStringLiteral("cardManageButton")));
        QVERIFY(waitForDialogTitled(QStringLiteral("취소 및 환불")));
        confirmLastDialog();
        QVERIFY2(waitForDialogTitled(QStringLiteral("처리 실패")), qPrintable(describe()));
        QVERIFY(app_->dialogs().last().message.startsWith(QStringLiteral("환불 가능 기간이 지났거나")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-refund-refused.png")));
        confirmLastDialog();
        // Nothing changed but the offer.
        QVERIFY(settingsCardShows(QStringLiteral("월간 맴버쉽")));
        QVERIFY(waitFor([this] {
            openSettings();
            return text(QStringLiteral("cardManageButton")) == QStringLiteral("맴버쉽 해제");
        }));
    }

    void cancellingAndResumingFollowTheCloud()
    {
        QVERIFY(activeMembership("monthly"));
        QVERIFY(settingsCardShows(QStringLiteral("월간 맴버쉽")));
        QVERIFY(waitFor([this] {
            openSettings();
            return text(QStringLiteral("cardManageButton")) == QStringLiteral("맴버쉽 해제");
        }));
        app_->click(item(QStringLiteral("cardManageButton")));
        QVERIFY(waitForDialogTitled(QStringLiteral("맴버쉽 해제")));
        QVERIFY(app_->dialogs().last().message.startsWith(QStringLiteral("맴버쉽을 해지할까요?")));
        confirmLastDialog();
        QVERIFY2(waitForDialogTitled(QStringLiteral("처리 완료")), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message, QStringLiteral("다음 결제일에 맴버쉽이 해지됩니다."));
        confirmLastDialog();
        QVERIFY2(waitFor([this] {
                     openSettings();
                     return text(QStringLiteral("cardManageButton")) == QStringLiteral("맴버쉽 재갱신");
                 }, 15000),
                 qPrintable(describe()));
        // Still a member until the period ends.
        QCOMPARE(text(QStringLiteral("membershipCardTitle")), QStringLiteral("월간 맴버쉽"));

        // Resumed from the membership dialog, which closes after the result.
        QVERIFY(openDialogWith(QStringLiteral("switchToAnnualButton")));
        QCOMPARE(text(QStringLiteral("manageMembershipButton")), QStringLiteral("맴버쉽 재갱신"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-membership-dialog-resume.png")));
        QVERIFY(clickInDialog(QStringLiteral("manageMembershipButton")));
        QVERIFY(waitForDialogTitled(QStringLiteral("맴버쉽 재갱신")));
        confirmLastDialog();
        QVERIFY2(waitForDialogTitled(QStringLiteral("처리 완료")), qPrintable(describe()));
        QCOMPARE(app_->dialogs().last().message, QStringLiteral("맴버쉽이 다음 결제일에 자동으로 갱신됩니다."));
        confirmLastDialog();
        QVERIFY(membershipDialogClosed());
        QVERIFY2(waitFor([this] {
                     openSettings();
                     return text(QStringLiteral("cardManageButton")) == QStringLiteral("맴버쉽 해제");
                 }, 15000),
                 qPrintable(describe()));
    }

    void theTrialEndedAccountsSettings()
    {
        QVERIFY(membership({{"plan", "none"}, {"status", "inactive"}, {"periodEndsAt", QJsonValue()}}));
        QVERIFY(e2e_cloud::control(QStringLiteral("/__control/usage"), {{"email", demoEmail},
                                                                       {"freeTotalSeconds", 18000},
                                                                       {"freeUsedSeconds", 18000},
                                                                       {"freeNoteTotalCount", 3},
                                                                       {"freeNoteUsedCount", 3}}));
        QVERIFY(settingsCardShows(QStringLiteral("무료 혜택 종료")));
        QCOMPARE(text(QStringLiteral("planBadgeText")), QStringLiteral("체험"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-settings-trial-ended.png")));
    }

    void deletionSignsOutAndOnlyAnEmailSignInWithdrawsIt()
    {
        QVERIFY(openSettings());
        const int requests = e2e_cloud::logCount(QStringLiteral("POST /rest/v1/rpc/request_account_deletion"));
        app_->click(item(QStringLiteral("accountDeletionButton")));
        QVERIFY(waitForDialogTitled(QStringLiteral("계정 삭제 요청")));
        confirmLastDialog();
        QVERIFY2(waitForDialogTitled(QStringLiteral("삭제 요청이 접수되었습니다")), qPrintable(describe()));
        QCOMPARE(e2e_cloud::logCount(QStringLiteral("POST /rest/v1/rpc/request_account_deletion")), requests + 1);
        // Signed out only once the notice is closed.
        QVERIFY(!e2e_keyring::storedSession().isEmpty());
        confirmLastDialog();
        QVERIFY2(app_->waitUntilDrawn(QStringLiteral("signInButton"), 10000), qPrintable(describe()));
        QVERIFY(waitFor([this] { return !item(QStringLiteral("homePage")); }));
        QVERIFY(e2e_keyring::storedSession().isEmpty());

        // A browser sign-in keeps the request: the sidebar counts down.
        QVERIFY(waitFor([this] { return app_->formState() && !app_->formBusy(); }));
        app_->click(item(QStringLiteral("googleButton")));
        QVERIFY2(app_->waitForHome(30000), qPrintable(describe()));
        // The countdown runs to the deletion day the cloud scheduled.
        const QRegularExpression countdown(QStringLiteral("^데이터 삭제 D-[1-9][0-9]*$"));
        QVERIFY2(waitFor([&] { return countdown.match(text(QStringLiteral("deletionNoticeText"))).hasMatch(); }, 15000),
                 qPrintable(describe()));
        HomeScreenState *home = shell();
        QVERIFY(home && home->billingStatus() && home->billingStatus()->dataDeletionAt);
        QVERIFY(*home->billingStatus()->dataDeletionAt > QDateTime::currentDateTime().addDays(1));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-deletion-countdown.png")));

        // An e-mail sign-in withdraws it.
        QVERIFY(waitFor([this] { return !item(QStringLiteral("pageStack")) ||
                                        !item(QStringLiteral("pageStack"))->property("busy").toBool(); }));
        app_->click(item(QStringLiteral("signOutButton")));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 10000));
        QVERIFY(waitFor([this] { return app_->formState() && !app_->formBusy(); }));
        const int withdrawals = e2e_cloud::logCount(QStringLiteral("POST /rest/v1/rpc/cancel_account_deletion"));
        QVERIFY(signInAsDemo(*app_));
        QVERIFY2(app_->waitForHome(20000), qPrintable(describe()));
        QVERIFY(waitFor([&] {
            return e2e_cloud::logCount(QStringLiteral("POST /rest/v1/rpc/cancel_account_deletion")) > withdrawals;
        }));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("profilePlan"), 10000));
        QTest::qWait(1500);
        QVERIFY2(!item(QStringLiteral("deletionNoticeText")), qPrintable(text(QStringLiteral("deletionNoticeText"))));
        // The cloud holds no request: a reload still shows none.
        QVERIFY(openSettings());
        QTest::qWait(1000);
        QVERIFY(!item(QStringLiteral("deletionNoticeText")));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eMembership test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_membership.moc"
