// How share links and waiting items read on the share links page: first scope, expiry and
// status, the target made from a link, the scope texts and the chips offered.
#include <QTest>

#include "fake_share_links.h"
#include "workspace/shares/share_rules.h"
#include "scoped_time_zone.h"
#include "workspace_fixtures.h"

Q_DECLARE_METATYPE(DesktopShareSourceType)
Q_DECLARE_METATYPE(DesktopShareScope)
Q_DECLARE_METATYPE(std::optional<ShareTarget>)
Q_DECLARE_METATYPE(std::optional<QDateTime>)

using fake_share_links::makeLink;
using fake_share_links::makeTarget;

namespace {

constexpr auto recording = DesktopShareSourceType::recording;
constexpr auto aiNote = DesktopShareSourceType::aiNote;
constexpr auto summary = DesktopShareScope::summary;
constexpr auto transcriptSummary = DesktopShareScope::transcriptSummary;
constexpr auto full = DesktopShareScope::full;

} // namespace

class TestShareRules : public QObject {
    Q_OBJECT

private slots:
    void initialScopeFollowsTheTarget_data()
    {
        QTest::addColumn<std::optional<ShareTarget>>("target");
        QTest::addColumn<DesktopShareScope>("scope");
        QTest::newRow("no target") << std::optional<ShareTarget>() << summary;
        QTest::newRow("AI note") << std::optional(makeTarget(aiNote, "n1", true)) << full;
        QTest::newRow("AI note, no flag") << std::optional(makeTarget(aiNote, "n1", false)) << full;
        QTest::newRow("recording with AI") << std::optional(makeTarget(recording, "r1", true)) << transcriptSummary;
        QTest::newRow("voice only") << std::optional(makeTarget(recording, "r1", false)) << full;
    }
    void initialScopeFollowsTheTarget()
    {
        QFETCH(std::optional<ShareTarget>, target);
        QFETCH(DesktopShareScope, scope);
        QCOMPARE(initialShareScope(target), scope);
    }

    void statusAndActivityByTime_data()
    {
        const QDateTime now = at(2025, 3, 14, 9);
        QTest::addColumn<QString>("status");
        QTest::addColumn<std::optional<QDateTime>>("expiresAt");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("active");
        QTest::newRow("no expiry") << "active" << std::optional<QDateTime>() << "공유 중" << true;
        QTest::newRow("expires exactly now") << "active" << std::optional(now) << "공유 중" << true;
        QTest::newRow("expired a millisecond ago") << "active" << std::optional(now.addMSecs(-1)) << "만료됨" << false;
        QTest::newRow("expired a second ago") << "active" << std::optional(now.addSecs(-1)) << "만료됨" << false;
        QTest::newRow("revoked") << "revoked" << std::optional(now.addDays(3)) << "중지됨" << false;
        QTest::newRow("revoked and expired") << "revoked" << std::optional(now.addDays(-3)) << "중지됨" << false;
        // An unknown status reads as shared but offers no copy.
        QTest::newRow("unknown status") << "paused" << std::optional<QDateTime>() << "공유 중" << false;
        QTest::newRow("unknown and expired") << "paused" << std::optional(now.addDays(-1)) << "만료됨" << false;
    }
    void statusAndActivityByTime()
    {
        QFETCH(QString, status);
        QFETCH(std::optional<QDateTime>, expiresAt);
        QFETCH(QString, label);
        QFETCH(bool, active);
        const QDateTime now = at(2025, 3, 14, 9);
        const ShareLink link = makeLink("l1", recording, summary, status, expiresAt, now.addDays(-1));
        QCOMPARE(shareStatusLabel(link, now), label);
        QCOMPARE(isLinkActive(link, now), active);
    }

    void expiryIsComparedAsAnInstantAcrossZones()
    {
        // 11:00 in Seoul is 02:00 UTC: a UTC "now" of 02:00:01 is past it.
        const ScopedTimeZone seoul("KST-9");
        const ShareLink link = makeLink("l1", recording, summary, "active", at(2025, 3, 14, 11), at(2025, 3, 13));
        QVERIFY(!isLinkExpired(link, QDateTime(QDate(2025, 3, 14), QTime(2, 0), Qt::UTC)));
        QVERIFY(isLinkExpired(link, QDateTime(QDate(2025, 3, 14), QTime(2, 0, 1), Qt::UTC)));
    }

    void expiresAtForAddsTheDuration()
    {
        const QDateTime now = at(2025, 3, 14, 9, 30);
        QCOMPARE(expiresAtFor(DesktopShareExpiry::oneDay, now), std::optional(now.addSecs(24 * 3600)));
        QCOMPARE(expiresAtFor(DesktopShareExpiry::sevenDays, now), std::optional(now.addSecs(7 * 24 * 3600)));
        QCOMPARE(expiresAtFor(DesktopShareExpiry::thirtyDays, now), std::optional(now.addSecs(30 * 24 * 3600)));
        QCOMPARE(expiresAtFor(DesktopShareExpiry::unlimited, now), std::optional<QDateTime>());
    }

    void targetForLinkDescribesTheSameItem_data()
    {
        QTest::addColumn<DesktopShareSourceType>("type");
        QTest::addColumn<DesktopShareScope>("scope");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("hasAiResult");
        QTest::newRow("recording, full") << recording << full << "녹음 · 음성" << false;
        QTest::newRow("recording, summary") << recording << summary << "녹음 · 요약만" << true;
        QTest::newRow("recording, transcript") << recording << transcriptSummary << "녹음 · 전사+요약" << true;
        QTest::newRow("note, full") << aiNote << full << "AI 노트 · 전체" << true;
        QTest::newRow("note, summary") << aiNote << summary << "AI 노트 · 요약만" << true;
    }
    void targetForLinkDescribesTheSameItem()
    {
        QFETCH(DesktopShareSourceType, type);
        QFETCH(DesktopShareScope, scope);
        QFETCH(QString, subtitle);
        QFETCH(bool, hasAiResult);
        const ShareLink link = makeLink("l1", type, scope, "revoked", std::nullopt, at(2025, 3, 1), "회의록");
        const ShareTarget target = targetForLink(link);
        QCOMPARE(target.sourceType, type);
        QCOMPARE(target.sourceId, link.sourceId);
        QCOMPARE(target.title, QStringLiteral("회의록"));
        QCOMPARE(target.subtitle, subtitle);
        QCOMPARE(target.hasAiResult, hasAiResult);
    }

    void voiceOnlyScopeTexts()
    {
        const QDateTime now = at(2025, 3, 14, 9);
        const ShareLink voice = makeLink("l1", recording, full, "active", std::nullopt, now);
        QCOMPARE(linkScopeText(voice), QStringLiteral("음성"));
        QCOMPARE(shareRowSubtitle(voice, now), QStringLiteral("녹음 · 음성 · 공유 중"));
        const ShareLink note = makeLink("l2", aiNote, full, "revoked", std::nullopt, now);
        QCOMPARE(linkScopeText(note), QStringLiteral("전체"));
        QCOMPARE(shareRowSubtitle(note, now), QStringLiteral("AI 노트 · 전체 · 중지됨"));

        // A waiting recording reads "음성" for the full scope only without an AI result.
        QCOMPARE(targetScopeText(makeTarget(recording, "r1", false), full), QStringLiteral("음성"));
        QCOMPARE(targetScopeText(makeTarget(recording, "r1", true), full), QStringLiteral("전체"));
        QCOMPARE(targetScopeText(makeTarget(aiNote, "n1", true), full), QStringLiteral("전체"));
        QCOMPARE(targetScopeText(makeTarget(recording, "r1", false), summary), QStringLiteral("요약만"));
    }

    void scopesOffered()
    {
        const QList<DesktopShareScope> all{summary, transcriptSummary, full};
        QCOMPARE(offeredScopes(makeTarget(recording, "r1", false)), QList<DesktopShareScope>{full});
        QCOMPARE(offeredScopes(makeTarget(recording, "r1", true)), all);
        QCOMPARE(offeredScopes(makeTarget(aiNote, "n1", false)), all);
        // A voice link shared again offers only its own scope, even for a recording with AI.
        const ShareLink voice = makeLink("l1", recording, full, "revoked", std::nullopt, at(2025, 3, 1));
        QCOMPARE(offeredScopes(targetForLink(voice)), QList<DesktopShareScope>{full});
    }
};

QTEST_GUILESS_MAIN(TestShareRules)
#include "test_share_rules.moc"
