#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

#include "cloud/models/ai_note.h"
#include "cloud/models/ai_result.h"
#include "cloud/models/ai_usage_status.h"
#include "cloud/models/cloud_recording.h"
#include "cloud/models/device_info.h"
#include "cloud/models/membership_billing_status.h"
#include "cloud/models/plan_change_preview.h"
#include "cloud/models/share_enums.h"
#include "cloud/models/share_link.h"
#include "cloud/models/storage_quota.h"

// The outcome of synchronising the membership with the payment provider.
struct SyncResult {
    bool success = false;
    QString status;
    QString message;

    bool operator==(const SyncResult &) const = default;
};

// The outcome of asking for a checkout; the caller opens `url` when it is a success with one.
struct CheckoutResult {
    QString action;
    QString message;
    bool success = false;
    std::optional<QString> url;

    bool operator==(const CheckoutResult &) const = default;
};

struct PlanChangeResult {
    bool success = false;
    QString message;

    bool operator==(const PlanChangeResult &) const = default;
};

// The outcome of cancelling or resuming the membership.
struct MembershipActionResult {
    bool success = false;
    QString message;
    QString action;

    bool operator==(const MembershipActionResult &) const = default;
};

// The application's access to cloud data. It has no state, so the operations are static and
// never outlive an instance: pages may create one freely or call the operations directly.
//
// Every operation awaits the session guard first and then asks the server again (nothing is
// cached). Without a session the calls still go out and the server decides what they see.
//
// Failures, by kind of operation, unless noted: a list answers an empty list and a fetch
// null (or a fallback) when the server says no; a change raises AppException carrying the
// server's message or its own Korean text. Network, database and edge-function status
// failures (supabase::NetworkException, PostgrestException, FunctionException) are raised
// unchanged. The membership actions catch every failure after the guard and answer a result
// with a Korean text instead.
class CloudRepository {
public:
    // Recordings: active audio objects, at most 100 newest, each with its active AI result
    // summary when one is among the first 200; ordered by compareByRecordedDay.
    static QCoro::Task<QList<CloudRecording>> listRecordings();
    static QCoro::Task<std::optional<AiResult>> fetchAiResult(QString recordingId);
    static QCoro::Task<std::optional<QString>> fetchAudioUrl(QString recordingId);
    static QCoro::Task<> deleteRecording(QString recordingId);

    // AI notes.
    static QCoro::Task<QList<AiNote>> listAiNotes();
    static QCoro::Task<AiNoteContent> generateAiNote(QStringList recordingIds, QString period, QString mode);
    static QCoro::Task<> deleteAiNote(QString noteId);

    // Share links. A link with an expiry is sent its time in UTC with milliseconds.
    static QCoro::Task<QList<ShareLink>> listShareLinks();
    static QCoro::Task<ShareLink> createShareLink(ShareTarget target, DesktopShareScope scope,
                                                  std::optional<QDateTime> expiresAt);
    static QCoro::Task<> deleteShareLink(QString linkId);
    static QCoro::Task<> revokeShareLink(QString linkId);

    // Account side data.
    static QCoro::Task<std::optional<DeviceInfo>> fetchRegisteredDevice();
    static QCoro::Task<std::optional<StorageQuota>> fetchStorageQuota();
    static QCoro::Task<AiUsageStatus> fetchAiUsageStatus();
    static QCoro::Task<MembershipBillingStatus> fetchBillingStatus();

    // Membership actions; plan names pass through unchanged.
    static QCoro::Task<SyncResult> syncMembership();
    static QCoro::Task<CheckoutResult> startCheckout(QString plan);
    static QCoro::Task<std::optional<PlanChangePreview>> previewPlanChange(QString plan);
    static QCoro::Task<PlanChangeResult> confirmPlanChange(QString plan, qint64 expectedProrationCents);
    static QCoro::Task<MembershipActionResult> cancelMembership();
    static QCoro::Task<MembershipActionResult> resumeMembership();
};

// The wire form of a share link's expiry: UTC, milliseconds and a trailing "Z"
// ("2025-03-01T02:00:00.000Z"). An invalid time has none.
std::optional<QString> shareExpiryWireText(const QDateTime &expiresAt);
