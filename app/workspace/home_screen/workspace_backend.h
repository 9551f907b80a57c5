#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/cloud_repository.h"
#include "supabase/json.h"
#include "supabase/user.h"

// What the workspace asks of the cloud and the session. The program answers through
// CloudRepository and BackendService; tests answer from a script. An implementation must
// stay usable while its calls run: callers hold it through a shared pointer.
class WorkspaceBackend {
public:
    virtual ~WorkspaceBackend() = default;

    virtual QCoro::Task<SyncResult> syncMembership() = 0;
    virtual QCoro::Task<MembershipBillingStatus> fetchBillingStatus() = 0;
    virtual QCoro::Task<AiUsageStatus> fetchAiUsageStatus() = 0;
    virtual QCoro::Task<std::optional<StorageQuota>> fetchStorageQuota() = 0;
    virtual QCoro::Task<QList<CloudRecording>> listRecordings() = 0;
    virtual QCoro::Task<QList<ShareLink>> listShareLinks() = 0;
    virtual QCoro::Task<QList<AiNote>> listAiNotes() = 0;
    virtual QCoro::Task<AiNoteContent> generateAiNote(QStringList recordingIds, QString period, QString mode) = 0;
    virtual QCoro::Task<> deleteAiNote(QString noteId) = 0;
    virtual QCoro::Task<std::optional<DeviceInfo>> fetchRegisteredDevice() = 0;
    virtual QCoro::Task<> deleteRecording(QString recordingId) = 0;
    // The recording's signed audio address, or nothing when the service has none.
    virtual QCoro::Task<std::optional<QString>> fetchAudioUrl(QString recordingId) = 0;
    // The recording's AI result, or nothing when the service has none.
    virtual QCoro::Task<std::optional<AiResult>> fetchAiResult(QString recordingId) = 0;

    // The current session's user; nothing without a session.
    virtual std::optional<supabase::User> currentUser() = 0;
    // The user's "user_profiles" row, or nothing.
    virtual QCoro::Task<std::optional<supabase::Json>> fetchUserProfile(supabase::User user) = 0;
    virtual QCoro::Task<> signOut() = 0;
    // Asks for the account to be deleted; false when it could not be asked.
    virtual QCoro::Task<bool> requestAccountDeletion() = 0;
};

// The cloud through the application's repository and backend service.
std::shared_ptr<WorkspaceBackend> makeCloudWorkspaceBackend();
