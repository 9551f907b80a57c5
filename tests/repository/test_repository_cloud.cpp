// The repository through the real client against a local cloud holding the demo account:
// what each operation reads and changes, its failure texts, and that two users never reach
// each other's data whatever ids they send.

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

#include "app_cloud.h"
#include "cloud/backend_service.h"
#include "cloud/cloud_repository.h"
#include "fake_host.h"
#include "local_cloud_process.h"
#include "repository_test_support.h"

using supabase::Json;

namespace {

const QString kDemoEmail = QStringLiteral("demo@corvanta.test");
const QString kDemoPassword = QStringLiteral("corvanta-demo");
const QString kOtherEmail = QStringLiteral("other.user@corvanta.test");
const QString kOtherPassword = QStringLiteral("other-user-pass1!");
const QString kUploadPath = QStringLiteral("/functions/v1/cloud-recording-upload");

const CloudRecording *byName(const QList<CloudRecording> &list, const QString &fileName)
{
    for (const CloudRecording &recording : list)
        if (recording.fileName == fileName)
            return &recording;
    return nullptr;
}

QStringList idsOf(const QList<AiNote> &notes)
{
    QStringList ids;
    for (const AiNote &note : notes)
        ids << note.id;
    return ids;
}

const ShareLink *linkById(const QList<ShareLink> &links, const QString &id)
{
    for (const ShareLink &link : links)
        if (link.id == id)
            return &link;
    return nullptr;
}

} // namespace

class RepositoryCloudTest : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalCloudProcess> cloud;
    std::unique_ptr<FakeHost> host;
    QTemporaryDir scratch;

    supabase::Auth &auth() { return BackendService::supabaseClient().auth(); }

    void signInAs(const QString &email, const QString &password)
    {
        if (auth().currentSession())
            await(auth().signOut());
        const auto response = await(auth().signInWithPassword(email, password));
        QVERIFY(response.session);
    }

    void signOut()
    {
        if (auth().currentSession())
            await(auth().signOut());
    }

    void failNext(const QString &path, int status, const Json &body = Json())
    {
        Json fault = {{"path", path.toStdString()}, {"failStatus", status}, {"times", 1}};
        if (!body.is_null())
            fault["body"] = body;
        QCOMPARE(cloud->control(QStringLiteral("route"), QByteArray::fromStdString(fault.dump())).status, 200);
    }

    void createOtherUser()
    {
        const Json signUp = {{"email", kOtherEmail.toStdString()}, {"password", kOtherPassword.toStdString()}};
        const auto reply = cloud->request("POST", "/auth/v1/signup", QByteArray::fromStdString(signUp.dump()),
                                          {{"apikey", cloud->anonKey().toUtf8()}, {"Content-Type", "application/json"}});
        QVERIFY2(reply.status == 200, reply.body.constData());
        const Json mails = Json::parse(cloud->outboxFor(kOtherEmail).toStdString());
        QVERIFY(mails.is_array() && !mails.empty());
        const QString link = QString::fromStdString(mails.back().at("link").get<std::string>());
        QVERIFY(link.startsWith(cloud->baseUrl()));
        const auto confirmed = cloud->request("GET", link.mid(cloud->baseUrl().size()));
        QVERIFY2(confirmed.status == 200 || confirmed.status == 303, confirmed.body.constData());
    }

private slots:
    void initTestCase()
    {
        cloud = std::make_unique<LocalCloudProcess>();
        QVERIFY2(startAppCloud(*cloud), qPrintable(cloud->errorString()));
        host = std::make_unique<FakeHost>();
        host->supportFolder = scratch.path();
        createOtherUser();
    }

    void init()
    {
        cloud->control(QStringLiteral("reset"), "{}");
        signInAs(kDemoEmail, kDemoPassword);
    }

    void cleanupTestCase()
    {
        signOut();
        host.reset();
        cloud.reset();
    }

    void recordingsCarryOnlyActiveAiResults()
    {
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        QCOMPARE(list.size(), 10);
        for (qsizetype i = 1; i < list.size(); ++i)
            QVERIFY2(compareByRecordedDay(list[i - 1], list[i]) <= 0, qPrintable(list[i].fileName));

        const CloudRecording *withoutResult = byName(list, QStringLiteral("고객 상담 통화.wav"));
        const CloudRecording *processing = byName(list, QStringLiteral("일대일 면담.wav"));
        const CloudRecording *meeting = byName(list, QStringLiteral("주간 팀 회의.wav"));
        QVERIFY(withoutResult && processing && meeting);
        QVERIFY(!withoutResult->hasAiResult);
        QVERIFY(!processing->hasAiResult);
        QCOMPARE(processing->transcriptCount, qint64(0));
        QVERIFY(meeting->hasAiResult);
        QVERIFY(meeting->transcriptCount > 0);
        QVERIFY(meeting->summaryCount > 0);
        QCOMPARE(std::count_if(list.begin(), list.end(), [](const CloudRecording &r) { return r.hasAiResult; }), 8);
    }

    void aiResultAndAudioOfOneRecording()
    {
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        const CloudRecording *meeting = byName(list, QStringLiteral("주간 팀 회의.wav"));
        QVERIFY(meeting);

        const auto result = await(CloudRepository::fetchAiResult(meeting->id));
        QVERIFY(result);
        QCOMPARE(result->transcriptSegments.size(), meeting->transcriptCount);
        QCOMPARE(result->summaryBlocks.size(), meeting->summaryCount);
        QCOMPARE(result->mindmapImageBase64.has_value(), meeting->hasMindmap);
        QVERIFY(!await(CloudRepository::fetchAiResult(byName(list, QStringLiteral("일대일 면담.wav"))->id)));

        const auto url = await(CloudRepository::fetchAudioUrl(meeting->id));
        QVERIFY(url && url->startsWith(cloud->baseUrl()));
        const auto audio = cloud->request("GET", url->mid(cloud->baseUrl().size()));
        QCOMPARE(audio.status, 200);
        QVERIFY(audio.body.startsWith("RIFF"));
        QCOMPARE(qint64(audio.body.size()), meeting->sizeBytes);
    }

    // A player reads the demo audio piecewise: the header by a range, then the length it gives
    // must hold every transcript segment, the last one ending within a sentence of the end.
    void demoAudioIsReadByRangesAndMatchesItsTranscript()
    {
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        int checked = 0;
        for (const CloudRecording &recording : list) {
            if (!recording.hasAiResult)
                continue;
            const auto result = await(CloudRepository::fetchAiResult(recording.id));
            const auto url = await(CloudRepository::fetchAudioUrl(recording.id));
            QVERIFY(result && url && !result->transcriptSegments.isEmpty());
            const auto header = cloud->request("GET", url->mid(cloud->baseUrl().size()), {}, {{"Range", "bytes=0-43"}});
            QCOMPARE(header.status, 206);
            QCOMPARE(header.body.size(), 44);
            QVERIFY(header.body.startsWith("RIFF") && header.body.mid(8, 4) == "WAVE");
            const auto le32 = [&](int at) { return qFromLittleEndian<quint32>(header.body.constData() + at); };
            const qint64 byteRate = le32(28);
            const qint64 dataBytes = le32(40);
            QVERIFY(byteRate > 0);
            const qint64 durationMs = dataBytes * 1000 / byteRate;
            const qint64 lastStartMs = result->transcriptSegments.last().start.count();
            QVERIFY2(lastStartMs < durationMs && durationMs - lastStartMs < 20000,
                     qPrintable(QStringLiteral("%1: last segment at %2 ms, audio %3 ms")
                                    .arg(recording.fileName).arg(lastStartMs).arg(durationMs)));
            ++checked;
        }
        QVERIFY(checked >= 5);
    }

    void anExpiredAudioAddressIsRefused()
    {
        const QList<CloudRecording> list = await(CloudRepository::listRecordings());
        QVERIFY(!list.isEmpty());
        // Expiry times are whole seconds: three leave at least two for the first read, even on a
        // loaded machine.
        QCOMPARE(cloud->control("audio-url-ttl", R"({"seconds":3})").status, 200);
        const auto url = await(CloudRepository::fetchAudioUrl(list.first().id));
        QVERIFY(url);
        const QString path = url->mid(cloud->baseUrl().size());
        QCOMPARE(cloud->request("GET", path, {}, {{"Range", "bytes=0-3"}}).status, 206);
        QTest::qWait(4200);
        QCOMPARE(cloud->request("GET", path).status, 400);
    }

    void deletionAndItsFailureTexts()
    {
        const QList<CloudRecording> before = await(CloudRepository::listRecordings());
        const QString id = byName(before, QStringLiteral("고객 상담 통화.wav"))->id;

        failNext(kUploadPath, 200, {{"success", false}});
        QCOMPARE(appFailure(CloudRepository::deleteRecording(id)), QStringLiteral("클라우드 녹음을 삭제하지 못했습니다."));
        failNext(kUploadPath, 500);
        QCOMPARE(failureKind(CloudRepository::deleteRecording(id)), QStringLiteral("FunctionException 500"));
        QCOMPARE(await(CloudRepository::listRecordings()).size(), before.size());

        QCOMPARE(appFailure(CloudRepository::deleteRecording(id)), QString());
        const QList<CloudRecording> after = await(CloudRepository::listRecordings());
        QCOMPARE(after.size(), before.size() - 1);
        QVERIFY(!byName(after, QStringLiteral("고객 상담 통화.wav")));
        QVERIFY(!await(CloudRepository::fetchAudioUrl(id)));
        // The server's own refusal text wins over the operation's.
        QCOMPARE(appFailure(CloudRepository::deleteRecording(id)), QStringLiteral("녹음을 찾을 수 없습니다."));
    }

    void notesAreListedGeneratedAndDeleted()
    {
        const QList<AiNote> before = await(CloudRepository::listAiNotes());
        QCOMPARE(before.size(), 4);
        const QList<CloudRecording> recordings = await(CloudRepository::listRecordings());
        const QStringList sources = {byName(recordings, QStringLiteral("주간 팀 회의.wav"))->id,
                                     byName(recordings, QStringLiteral("디자인 검토 회의.wav"))->id};

        const AiNoteContent made = await(CloudRepository::generateAiNote(sources, QStringLiteral("week"), QStringLiteral("meeting")));
        QVERIFY(made.id && !made.id->isEmpty());
        QVERIFY(!made.title.isEmpty());
        const QList<AiNote> withNew = await(CloudRepository::listAiNotes());
        QCOMPARE(withNew.size(), 5);
        const qsizetype position = idsOf(withNew).indexOf(*made.id);
        QVERIFY(position >= 0);
        QCOMPARE(withNew[position].sourceRecordingIds, sources);
        QCOMPARE(withNew[position].mode, QStringLiteral("meeting"));

        QCOMPARE(appFailure(CloudRepository::deleteAiNote(*made.id)), QString());
        QCOMPARE(idsOf(await(CloudRepository::listAiNotes())), idsOf(before));
        QVERIFY(!appFailure(CloudRepository::deleteAiNote(*made.id)).isEmpty());
    }

    void aNoteNeedsRecordingsWithAiResults()
    {
        const QList<CloudRecording> recordings = await(CloudRepository::listRecordings());
        const QString processing = byName(recordings, QStringLiteral("일대일 면담.wav"))->id;
        const QString failure = appFailure(
            CloudRepository::generateAiNote({processing}, QStringLiteral("custom"), QStringLiteral("digest")));
        QVERIFY(!failure.isEmpty());
        QCOMPARE(await(CloudRepository::listAiNotes()).size(), 4);
    }

    void linksAreCreatedRevokedAndDeleted()
    {
        const QList<ShareLink> before = await(CloudRepository::listShareLinks());
        QCOMPARE(before.size(), 7);
        const QList<CloudRecording> recordings = await(CloudRepository::listRecordings());
        const CloudRecording *meeting = byName(recordings, QStringLiteral("주간 팀 회의.wav"));
        const ShareTarget target{DesktopShareSourceType::recording, meeting->id, meeting->fileName, QString(), true};

        const QDateTime expiry = QDateTime::currentDateTime().addDays(7);
        const ShareLink expiring = await(CloudRepository::createShareLink(target, DesktopShareScope::transcriptSummary, expiry));
        QVERIFY(!expiring.id.isEmpty());
        QVERIFY(expiring.expiresAt);
        QCOMPARE(expiring.expiresAt->toMSecsSinceEpoch(), expiry.toMSecsSinceEpoch());
        QCOMPARE(expiring.shareScope, DesktopShareScope::transcriptSummary);
        QCOMPARE(expiring.sourceId, meeting->id);

        const ShareLink open = await(CloudRepository::createShareLink(target, DesktopShareScope::full, std::nullopt));
        QVERIFY(!open.expiresAt);

        QCOMPARE(appFailure(CloudRepository::revokeShareLink(expiring.id)), QString());
        QCOMPARE(appFailure(CloudRepository::deleteShareLink(open.id)), QString());
        const QList<ShareLink> after = await(CloudRepository::listShareLinks());
        QCOMPARE(after.size(), before.size() + 1);
        QVERIFY(!linkById(after, open.id));
        QCOMPARE(linkById(after, expiring.id)->status, QStringLiteral("revoked"));

        QVERIFY(!appFailure(CloudRepository::deleteShareLink(open.id)).isEmpty());
        failNext(kUploadPath, 200, {{"success", false}});
        QCOMPARE(appFailure(CloudRepository::revokeShareLink(expiring.id)), QStringLiteral("공유 링크를 중지하지 못했습니다."));
    }

    void accountReadsAndTheirFallbacks()
    {
        const auto device = await(CloudRepository::fetchRegisteredDevice());
        QVERIFY(device);
        QCOMPARE(device->serialNumber, QStringLiteral("CVQ-2410-7342"));
        const auto quota = await(CloudRepository::fetchStorageQuota());
        QVERIFY(quota && quota->quotaBytes > 0 && quota->usedBytes > 0);
        const AiUsageStatus usage = await(CloudRepository::fetchAiUsageStatus());
        QCOMPARE(usage.freeTotalSeconds, qint64(18000));
        QCOMPARE(usage.freeUsedSeconds, qint64(5400));
        QVERIFY(!(await(CloudRepository::fetchBillingStatus()) == MembershipBillingStatus::fallback()));

        const Json refused = {{"success", false}};
        failNext(QStringLiteral("/rest/v1/rpc/get_my_ai_usage_status"), 200, refused);
        QCOMPARE(await(CloudRepository::fetchAiUsageStatus()), AiUsageStatus::fallback());
        failNext(QStringLiteral("/rest/v1/rpc/get_my_membership_billing_status"), 200, refused);
        QCOMPARE(await(CloudRepository::fetchBillingStatus()), MembershipBillingStatus::fallback());
        failNext(QStringLiteral("/rest/v1/rpc/get_my_cloud_storage_quota"), 200, refused);
        QVERIFY(!await(CloudRepository::fetchStorageQuota()));
        failNext(QStringLiteral("/rest/v1/rpc/get_my_cloud_storage_quota"), 500);
        QCOMPARE(failureKind(CloudRepository::fetchStorageQuota()), QStringLiteral("PostgrestException"));

        const Json removal = {{"email", kDemoEmail.toStdString()}, {"remove", true}};
        QCOMPARE(cloud->control(QStringLiteral("device"), QByteArray::fromStdString(removal.dump())).status, 200);
        QVERIFY(!await(CloudRepository::fetchRegisteredDevice()));
        const Json restore = {{"email", kDemoEmail.toStdString()}, {"productName", "AI Quillon"}, {"serialNumber", "CVQ-2410-7342"}};
        QCOMPARE(cloud->control(QStringLiteral("device"), QByteArray::fromStdString(restore.dump())).status, 200);
    }

    void membershipActionsAndTheirCaughtTexts()
    {
        const SyncResult synced = await(CloudRepository::syncMembership());
        QVERIFY(synced.success);
        QVERIFY(!synced.message.isEmpty());
        failNext(QStringLiteral("/functions/v1/sync-membership"), 500);
        QCOMPARE(await(CloudRepository::syncMembership()),
                 (SyncResult{false, QString(), QStringLiteral("맴버쉽 정보를 동기화하지 못했습니다.")}));

        const CheckoutResult checkout = await(CloudRepository::startCheckout(QStringLiteral("monthly")));
        QVERIFY(checkout.success);
        QCOMPARE(checkout.action, QStringLiteral("checkout"));
        QVERIFY(checkout.url && checkout.url->startsWith(cloud->baseUrl() + "/checkout/"));
        QCOMPARE(await(CloudRepository::startCheckout(QStringLiteral("weekly"))),
                 (CheckoutResult{QString(), QStringLiteral("결제 요청을 처리하지 못했습니다."), false, std::nullopt}));
        QVERIFY(!await(CloudRepository::previewPlanChange(QStringLiteral("annual"))));
        QCOMPARE(await(CloudRepository::cancelMembership()).success, false);

        const QString later = QDateTime::currentDateTimeUtc().addDays(20).toString(Qt::ISODateWithMs);
        const QString earlier = QDateTime::currentDateTimeUtc().addDays(-10).toString(Qt::ISODateWithMs);
        const Json monthly = {{"email", kDemoEmail.toStdString()},  {"plan", "monthly"},
                              {"status", "active"},                {"provider", "stripe"},
                              {"startedAt", earlier.toStdString()}, {"periodStartedAt", earlier.toStdString()},
                              {"periodEndsAt", later.toStdString()}, {"refundUntil", earlier.toStdString()},
                              {"hasUsageAfterPayment", true},      {"cancelAtPeriodEnd", false}};
        QCOMPARE(cloud->control(QStringLiteral("membership"), QByteArray::fromStdString(monthly.dump())).status, 200);

        QCOMPARE(await(CloudRepository::startCheckout(QStringLiteral("annual"))),
                 (CheckoutResult{QStringLiteral("preview"), QStringLiteral("이미 결제 중인 맴버쉽이 있습니다. 플랜 변경을 이용해 주세요."),
                                 false, std::nullopt}));
        const auto preview = await(CloudRepository::previewPlanChange(QStringLiteral("annual")));
        QVERIFY(preview);
        QCOMPARE(preview->currentPlan, QStringLiteral("monthly"));
        QCOMPARE(preview->newPlan, QStringLiteral("annual"));

        QCOMPARE(await(CloudRepository::confirmPlanChange(QStringLiteral("annual"), preview->prorationCents + 1)),
                 (PlanChangeResult{false, QStringLiteral("결제 금액이 변경되었습니다. 플랜 변경 금액을 다시 확인해주세요.")}));
        const PlanChangeResult switched = await(CloudRepository::confirmPlanChange(QStringLiteral("annual"), preview->prorationCents));
        QVERIFY(switched.success);
        QVERIFY(!switched.message.isEmpty());

        // Past its refund window with usage since payment: cancelling only schedules the end.
        Json annual = monthly;
        annual["plan"] = "annual";
        QCOMPARE(cloud->control(QStringLiteral("membership"), QByteArray::fromStdString(annual.dump())).status, 200);
        const MembershipActionResult cancelled = await(CloudRepository::cancelMembership());
        QVERIFY(cancelled.success);
        QCOMPARE(cancelled.action, QStringLiteral("cancel_scheduled"));
        failNext(QStringLiteral("/functions/v1/stripe-resume"), 502);
        QCOMPARE(await(CloudRepository::resumeMembership()),
                 (MembershipActionResult{false, QStringLiteral("요청을 처리하지 못했습니다."), QString()}));
        const MembershipActionResult resumed = await(CloudRepository::resumeMembership());
        QVERIFY(resumed.success);
        QCOMPARE(resumed.action, QStringLiteral("resumed"));
        const MembershipActionResult again = await(CloudRepository::resumeMembership());
        QCOMPARE(again, (MembershipActionResult{false, QStringLiteral("다시 갱신할 맴버쉽이 없습니다."), QString()}));
    }

    void operationsRunSideBySide()
    {
        auto recordings = CloudRepository::listRecordings();
        auto notes = CloudRepository::listAiNotes();
        auto links = CloudRepository::listShareLinks();
        auto usage = CloudRepository::fetchAiUsageStatus();
        QVERIFY(!await(std::move(recordings)).isEmpty());
        QVERIFY(!await(std::move(notes)).isEmpty());
        QVERIFY(!await(std::move(links)).isEmpty());
        QCOMPARE(await(std::move(usage)).freeTotalSeconds, qint64(18000));
    }

    void signedOutCallsStillGoOut()
    {
        signOut();
        QCOMPARE(failureKind(CloudRepository::listAiNotes()), QStringLiteral("FunctionException 401"));
        QCOMPARE(await(CloudRepository::syncMembership()).message, QStringLiteral("맴버쉽 정보를 동기화하지 못했습니다."));
        // Without a user the table grants no rows.
        QVERIFY(await(CloudRepository::listRecordings()).isEmpty());
    }

    void twoUsersNeverReachEachOthersData()
    {
        const QList<CloudRecording> demoRecordings = await(CloudRepository::listRecordings());
        const QList<AiNote> demoNotes = await(CloudRepository::listAiNotes());
        const QList<ShareLink> demoLinks = await(CloudRepository::listShareLinks());
        QVERIFY(!demoRecordings.isEmpty() && !demoNotes.isEmpty() && !demoLinks.isEmpty());
        const CloudRecording *meeting = byName(demoRecordings, QStringLiteral("주간 팀 회의.wav"));
        QVERIFY(meeting);
        const QString activeLink = [&] {
            for (const ShareLink &link : demoLinks)
                if (link.status != QLatin1String("revoked"))
                    return link.id;
            return QString();
        }();

        signInAs(kOtherEmail, kOtherPassword);
        QVERIFY(await(CloudRepository::listRecordings()).isEmpty());
        QVERIFY(await(CloudRepository::listAiNotes()).isEmpty());
        QVERIFY(await(CloudRepository::listShareLinks()).isEmpty());
        QVERIFY(!await(CloudRepository::fetchAiResult(meeting->id)));
        QVERIFY(!await(CloudRepository::fetchAudioUrl(meeting->id)));
        QVERIFY(!await(CloudRepository::fetchRegisteredDevice()));
        QVERIFY(!appFailure(CloudRepository::deleteRecording(meeting->id)).isEmpty());
        QVERIFY(!appFailure(CloudRepository::deleteAiNote(demoNotes.front().id)).isEmpty());
        QVERIFY(!appFailure(CloudRepository::revokeShareLink(activeLink)).isEmpty());
        QVERIFY(!appFailure(CloudRepository::deleteShareLink(activeLink)).isEmpty());
        QVERIFY(!appFailure(CloudRepository::generateAiNote({meeting->id}, QStringLiteral("week"), QStringLiteral("digest"))).isEmpty());
        const ShareTarget foreign{DesktopShareSourceType::recording, meeting->id, meeting->fileName, QString(), true};
        QVERIFY(!appFailure(CloudRepository::createShareLink(foreign, DesktopShareScope::full, std::nullopt)).isEmpty());
        QVERIFY(await(CloudRepository::listShareLinks()).isEmpty());
        QVERIFY(await(CloudRepository::listAiNotes()).isEmpty());

        signInAs(kDemoEmail, kDemoPassword);
        QCOMPARE(await(CloudRepository::listRecordings()), demoRecordings);
        QCOMPARE(await(CloudRepository::listAiNotes()), demoNotes);
        QCOMPARE(await(CloudRepository::listShareLinks()), demoLinks);
        QVERIFY(await(CloudRepository::fetchAudioUrl(meeting->id)));
    }
};

QTEST_MAIN(RepositoryCloudTest)
#include "test_repository_cloud.moc"
