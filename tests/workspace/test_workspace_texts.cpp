// The workspace's text rules: recording titles, sizes, status words and times, and the
// sidebar's meters, plan words, footnote and deletion countdown.
#include <QTest>

#include "scoped_time_zone.h"
#include "workspace/common/recording_texts.h"
#include "account/membership/membership_texts.h"
#include "workspace/sidebar/sidebar_rules.h"
#include "workspace_fixtures.h"

namespace {

AiUsageStatus usage(qint64 totalSeconds, qint64 remainingSeconds, qint64 notes, qint64 notesLeft)
{
    AiUsageStatus status;
    status.freeTotalSeconds = totalSeconds;
    status.freeRemainingSeconds = remainingSeconds;
    status.freeNoteTotalCount = notes;
    status.freeNoteRemainingCount = notesLeft;
    status.membershipPlan = QStringLiteral("none");
    status.freeBenefitActive = true;
    return status;
}

MembershipBillingStatus billing(const QString &status, const QString &plan = QStringLiteral("none"))
{
    MembershipBillingStatus billing;
    billing.status = status;
    billing.plan = plan;
    return billing;
}

} // namespace

class TestWorkspaceTexts : public QObject {
    Q_OBJECT

private slots:
    void displayTitles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper-case extension") << "녹음.WAV" << "녹음";
        QTest::newRow("recorder name") << "20240501093015.mp3" << "2024.05.01 09:30";
        QTest::newRow("edited recorder name") << "20240501093015_edit12.m4a" << "2024.05.01 09:30";
        QTest::newRow("13 digits") << "2024050109301.mp3" << "2024050109301";
        QTest::newRow("15 digits") << "202405010930150.wav" << "202405010930150";
        QTest::newRow("only an extension") << ".mp3" << "녹음 파일";
        QTest::newRow("empty") << "" << "녹음 파일";
        QTest::newRow("one extension removed") << "회의.mp3.wav" << "회의.mp3";
        QTest::newRow("other extension kept") << "회의.flac" << "회의.flac";
        QTest::newRow("edit without number") << "20240501093015_edit.wav" << "20240501093015_edit";
        QTest::newRow("non-ASCII digits") << "٢٠٢٤٠٥٠١٠٩٣٠١٥.wav" << "٢٠٢٤٠٥٠١٠٩٣٠١٥";
        QTest::newRow("extension not at the very end") << "회의.wav\n" << "회의.wav\n";
        QTest::newRow("extension alone in upper case") << ".M4A" << "녹음 파일";
        QTest::newRow("recorder name before a line break") << "20240501093015\n.mp3" << "20240501093015\n";
        QTest::newRow("edit without digits after it") << "20240501093015_editX.wav" << "20240501093015_editX";
    }

    void displayTitles()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, title);
        QCOMPARE(recordingDisplayTitle(fileName), title);
    }

    void storageSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0MB";
        QTest::newRow("negative") << qint64(-5) << "0MB";
        QTest::newRow("one byte") << qint64(1) << "1KB";
        QTest::newRow("just under a megabyte") << qint64(1048575) << "1024KB";
        QTest::newRow("one megabyte") << qint64(1048576) << "1MB";
        QTest::newRow("1.5 MB") << qint64(1572864) << "1.5MB";
        QTest::newRow("1.46 MB rounds up") << qint64(1530920) << "1.5MB";
        QTest::newRow("a tie rounds up") << qint64(1310720) << "1.3MB";
        QTest::newRow("9.97 MB") << qint64(10454302) << "10MB";
        QTest::newRow("10 MB") << qint64(10485760) << "10MB";
        QTest::newRow("10.4 MB") << qint64(10905190) << "10MB";
        QTest::newRow("12.6 MB") << qint64(13212057) << "13MB";
        QTest::newRow("one gigabyte") << qint64(1073741824) << "1GB";
        QTest::newRow("2.5 GB") << qint64(2684354560) << "2.5GB";
    }

    void storageSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatStorageBytes(bytes), text);
    }

    void statusWords_data()
    {
        QTest::addColumn<bool>("hasAiResult");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        QTest::newRow("AI result") << true << "active" << "AI 완료";
        QTest::newRow("AI result wins over status") << true << "processing" << "AI 완료";
        QTest::newRow("active") << false << "active" << "음성";
        QTest::newRow("other status") << false << "uploading" << "uploading";
    }

    void statusWords()
    {
        QFETCH(bool, hasAiResult);
        QFETCH(QString, status);
        QFETCH(QString, word);
        QCOMPARE(recordingStatusLabel(makeRecording("r", "a.wav", at(2025, 1, 1), 1, hasAiResult, status)), word);
    }

    void listTimesSayTodayOrTheDate()
    {
        ScopedTimeZone seoul("KST-9");
        const QDateTime now = at(2025, 5, 3, 23, 59);
        QCOMPARE(formatRecordingTime(at(2025, 5, 3, 9, 5), now), QStringLiteral("오늘 09:05"));
        QCOMPARE(formatRecordingTime(at(2025, 5, 2, 23, 59), now), QStringLiteral("5.2 23:59"));
        QCOMPARE(formatRecordingTime(at(2024, 5, 3, 9, 5), now), QStringLiteral("5.3 09:05"));
        QCOMPARE(formatRecordingTime(at(2025, 12, 31, 0, 0), now), QStringLiteral("12.31 00:00"));
        // An instant given in UTC reads in local time: 00:30 UTC is 09:30 in Seoul.
        QCOMPARE(formatRecordingTime(QDateTime(QDate(2025, 5, 3), QTime(0, 30), Qt::UTC), now),
                 QStringLiteral("오늘 09:30"));

        const CloudRecording recording = makeRecording("r", "a.wav", at(2025, 5, 1, 7, 4), 1572864, true);
        QCOMPARE(recentRowSubtitle(recording, now), QStringLiteral("5.1 07:04 · 1.5MB · AI 완료"));
        QCOMPARE(dayRowSubtitle(recording), QStringLiteral("07:04 · 1.5MB · AI 완료"));
    }

    void clocks_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
        QTest::newRow("truncated, not rounded") << qint64(65999) << QStringLiteral("01:05");
        QTest::newRow("no hour part") << qint64(3725000) << QStringLiteral("62:05");
        QTest::newRow("three-digit minutes") << qint64(6000000) << QStringLiteral("100:00");
        QTest::newRow("negative") << qint64(-1500) << QStringLiteral("00:00");
    }

    void clocks()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(formatClock(milliseconds), text);
    }

    void dateTimesAreWrittenAsGivenWithZeroPadding()
    {
        QCOMPARE(formatDateTime(at(2024, 3, 7, 9, 5)), QStringLiteral("2024.03.07 09:05"));
        QCOMPARE(formatDateTime(at(2025, 12, 31, 23, 59)), QStringLiteral("2025.12.31 23:59"));
        QCOMPARE(formatNoteDateTime(at(2025, 3, 7, 9, 5)), QStringLiteral("03.07 09:05"));
        QCOMPARE(formatNoteDateTime(at(2025, 11, 30, 0, 0)), QStringLiteral("11.30 00:00"));
    }

    void planLabels_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("unlimited");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("label");
        QTest::newRow("unlimited annual") << false << true << "annual" << "연간";
        QTest::newRow("no flags, annual plan") << false << false << "annual" << "체험";
        QTest::newRow("active monthly") << true << false << "monthly" << "월간";
        QTest::newRow("active without plan") << true << false << "none" << "유료";
    }

    void planLabels()
    {
        QFETCH(bool, active);
        QFETCH(bool, unlimited);
        QFETCH(QString, plan);
        QFETCH(QString, label);
        AiUsageStatus status = usage(18000, 0, 3, 0);
        status.hasActiveMembership = active;
        status.unlimited = unlimited;
        status.membershipPlan = plan;
        QCOMPARE(membershipPlanLabel(status), label);
    }

    void freeAllowanceMeters()
    {
        const AiUsageCardTexts texts = aiUsageCardTexts(usage(18000, 5400, 3, 1), std::nullopt);
        QVERIFY(!texts.freeBenefitEnded);
        QCOMPARE(texts.time, (UsageMeterTexts{"30%", "90분 / 300분", 0.3}));
        QCOMPARE(texts.notes.value, QStringLiteral("1회"));
        QCOMPARE(texts.notes.detail, QStringLiteral("1회 / 3회"));
        QCOMPARE(texts.footnote, QStringLiteral("체험 · 맴버쉽 결제"));
        QCOMPARE(splitFootnote(texts.footnote), (FootnoteParts{"체험 · ", "맴버쉽 결제"}));
    }

    void minutesRoundUpAndSpentTimeShowsZero()
    {
        const AiUsageCardTexts texts = aiUsageCardTexts(usage(61, -30, 0, 0), std::nullopt);
        QCOMPARE(texts.time.detail, QStringLiteral("0분 / 2분"));
        QCOMPARE(texts.time.value, QStringLiteral("0%"));
        QCOMPARE(texts.notes.ratio, 0.0);
        QCOMPARE(aiUsageCardTexts(usage(18000, 59, 3, 0), std::nullopt).time.detail, QStringLiteral("1분 / 300분"));
    }

    void paidMetersFollowTheUsageStatusAlone_data()
    {
        QTest::addColumn<bool>("membershipActive");
        QTest::addColumn<QString>("billingStatus");
        QTest::addColumn<double>("ratio");
        QTest::newRow("active membership: full bars") << true << "inactive" << 1.0;
        QTest::newRow("billing active alone: empty bars") << false << "active" << 0.0;
    }

    void paidMetersFollowTheUsageStatusAlone()
    {
        QFETCH(bool, membershipActive);
        QFETCH(QString, billingStatus);
        QFETCH(double, ratio);
        AiUsageStatus status = usage(18000, 0, 3, 0);
        status.freeBenefitActive = false;
        status.hasActiveMembership = membershipActive;
        const AiUsageCardTexts texts = aiUsageCardTexts(status, billing(billingStatus));
        QVERIFY(!texts.freeBenefitEnded);
        QCOMPARE(texts.time, (UsageMeterTexts{"", "사용 시간 제한 없음", ratio}));
        QCOMPARE(texts.notes, (UsageMeterTexts{"", "생성 횟수 제한 없음", ratio}));
    }

    void spentFreeBenefitShowsTheEndedCardOnly()
    {
        AiUsageStatus status = usage(18000, 0, 3, 0);
        status.freeBenefitActive = false;
        QVERIFY(aiUsageCardTexts(status, billing("inactive")).freeBenefitEnded);
        QVERIFY(aiUsageCardTexts(AiUsageStatus::fallback(), std::nullopt).freeBenefitEnded);
    }

    void paidFootnoteNamesPlanAndLastDay_data()
    {
        QTest::addColumn<QString>("usagePlan");
        QTest::addColumn<QString>("billingPlan");
        QTest::addColumn<QDateTime>("periodEnd");
        QTest::addColumn<QString>("footnote");
        const QDateTime firstOfJuly = at(2025, 7, 1);
        QTest::newRow("billing annual") << "monthly" << "annual" << firstOfJuly << "연간 · 6월 30일까지 · 맴버쉽 관리";
        QTest::newRow("billing monthly") << "none" << "monthly" << at(2025, 1, 10, 15) << "월간 · 1월 9일까지 · 맴버쉽 관리";
        QTest::newRow("plan from usage") << "annual" << "none" << firstOfJuly << "연간 · 6월 30일까지 · 맴버쉽 관리";
        QTest::newRow("paid without plan") << "none" << "none" << QDateTime() << "맴버쉽 · 기간 정보 없음 · 맴버쉽 관리";
    }

    void paidFootnoteNamesPlanAndLastDay()
    {
        QFETCH(QString, usagePlan);
        QFETCH(QString, billingPlan);
        QFETCH(QDateTime, periodEnd);
        QFETCH(QString, footnote);
        AiUsageStatus status = usage(18000, 0, 3, 0);
        status.hasActiveMembership = true;
        status.membershipPlan = usagePlan;
        MembershipBillingStatus paid = billing("active", billingPlan);
        if (periodEnd.isValid())
            paid.currentPeriodEndsAt = periodEnd;
        const QString text = aiUsageCardTexts(status, paid).footnote;
        QCOMPARE(text, footnote);
        QCOMPARE(splitFootnote(text).highlight, QStringLiteral("맴버쉽 관리"));
    }

    void periodFallsBackToTheUsageEnd()
    {
        AiUsageStatus status = usage(18000, 0, 3, 0);
        status.membershipEndsAt = at(2025, 3, 1, 12);
        QCOMPARE(membershipPeriodText(status, billing("active")), QStringLiteral("2월 28일까지"));
        QCOMPARE(membershipPeriodText(status, std::nullopt), QStringLiteral("2월 28일까지"));
    }

    void footnoteMarkupEscapesAndHighlights()
    {
        QCOMPARE(footnoteMarkup({"a<b · ", "맴버쉽 결제"}),
                 QStringLiteral("a&lt;b · <span style=\"color:#9B4DFF; font-weight:900\">맴버쉽 결제</span>"));
        QCOMPARE(splitFootnote(QStringLiteral("90분 / 300분")), (FootnoteParts{"90분 / 300분", ""}));
        QCOMPARE(footnoteMarkup(splitFootnote(QStringLiteral("90분 / 300분"))), QStringLiteral("90분 / 300분"));
    }

    void storageMeter_data()
    {
        QTest::addColumn<qint64>("quota");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("ratio");
        QTest::newRow("1.5 of 100 MB") << qint64(104857600) << qint64(1572864) << "1%" << "1.5MB / 100MB" << 0.015;
        QTest::newRow("over the quota") << qint64(104857600) << qint64(209715200) << "100%" << "200MB / 100MB" << 1.0;
        QTest::newRow("no quota") << qint64(0) << qint64(5) << "0%" << "1KB / 0MB" << 0.0;
    }

    void storageMeter()
    {
        QFETCH(qint64, quota);
        QFETCH(qint64, used);
        QFETCH(QString, value);
        QFETCH(QString, detail);
        QFETCH(double, ratio);
        QCOMPARE(storageMeterTexts(StorageQuota{quota, used}), (UsageMeterTexts{value, detail, ratio}));
    }

    void storageMeterStandsByWithoutAQuota()
    {
        QCOMPARE(storageMeterTexts(std::nullopt), (UsageMeterTexts{"0%", "0MB / 100MB", 0}));
    }

    void deletionCountdown_data()
    {
        QTest::addColumn<qint64>("secondsAhead");
        QTest::addColumn<QString>("notice");
        QTest::newRow("47 h 59 min") << qint64(47 * 3600 + 59 * 60) << "데이터 삭제 D-2";
        QTest::newRow("48 h") << qint64(48 * 3600) << "데이터 삭제 D-2";
        QTest::newRow("49 h") << qint64(49 * 3600) << "데이터 삭제 D-3";
        QTest::newRow("24 h") << qint64(24 * 3600) << "데이터 삭제 D-1";
        QTest::newRow("1 h") << qint64(3600) << "데이터 삭제 D-1";
        QTest::newRow("30 min") << qint64(30 * 60) << "오늘 삭제 예정";
        QTest::newRow("passed") << qint64(-3 * 24 * 3600) << "오늘 삭제 예정";
    }

    void deletionCountdown()
    {
        QFETCH(qint64, secondsAhead);
        QFETCH(QString, notice);
        const QDateTime now = at(2025, 3, 14, 9);
        MembershipBillingStatus status = billing("inactive");
        status.dataDeletionAt = now.addSecs(secondsAhead);
        const auto days = deletionDaysLeft(status, now);
        QVERIFY(days.has_value());
        QCOMPARE(deletionNoticeText(*days), notice);
    }

    void noDeletionScheduledShowsNoNotice()
    {
        QVERIFY(!deletionDaysLeft(std::nullopt, at(2025, 3, 14)).has_value());
        QVERIFY(!deletionDaysLeft(billing("active"), at(2025, 3, 14)).has_value());
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceTexts)
#include "test_workspace_texts.moc"
