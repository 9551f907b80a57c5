#include "workspace_backend.h"

#include "cloud/backend_service.h"

namespace {

class CloudWorkspaceBackend : public WorkspaceBackend {
public:
    QCoro::Task<SyncResult> syncMembership() override { return CloudRepository::syncMembership(); }
    QCoro::Task<MembershipBillingStatus> fetchBillingStatus() override { return CloudRepository::fetchBillingStatus(); }
    QCoro::Task<AiUsageStatus> fetchAiUsageStatus() override { return CloudRepository::fetchAiUsageStatus(); }
    QCoro::Task<std::optional<StorageQuota>> fetchStorageQuota() override { return CloudRepository::fetchStorageQuota(); }
    QCoro::Task<QList<CloudRecording>> listRecordings() override { return CloudRepository::listRecordings(); }
    QCoro::Task<QList<ShareLink>> listShareLinks() override { return CloudRepository::listShareLinks(); }
    QCoro::Task<QList<AiNote>> listAiNotes() override { return CloudRepository::listAiNotes(); }
    QCoro::Task<AiNoteContent> generateAiNote(QStringList recordingIds, QString period, QString mode) override
    {
        return CloudRepository::generateAiNote(std::move(recordingIds), std::move(period), std::move(mode));
    }
    QCoro::Task<> deleteAiNote(QString noteId) override { return CloudRepository::deleteAiNote(std::move(noteId)); }
    QCoro::Task<std::optional<DeviceInfo>> fetchRegisteredDevice() override
    {
        return CloudRepository::fetchRegisteredDevice();
    }
    QCoro::Task<> deleteRecording(QString recordingId) override
    {
        return CloudRepository::deleteRecording(std::move(recordingId));
    }
    QCoro::Task<std::optional<QString>> fetchAudioUrl(QString recordingId) override
    {
        return CloudRepository::fetchAudioUrl(std::move(recordingId));
    }
    QCoro::Task<std::optional<AiResult>> fetchAiResult(QString recordingId) override
    {
        return CloudRepository::fetchAiResult(std::move(recordingId));
    }

    std::optional<supabase::User> currentUser() override { return BackendService::currentUser(); }
    QCoro::Task<std::optional<supabase::Json>> fetchUserProfile(supabase::User user) override
    {
        return BackendService::fetchUserProfile(std::move(user));
    }
    QCoro::Task<> signOut() override { return BackendService::signOut(); }
    QCoro::Task<bool> requestAccountDeletion() override { return BackendService::requestAccountDeletion(); }
};

} // namespace

std::shared_ptr<WorkspaceBackend> makeCloudWorkspaceBackend()
{
    return std::make_shared<CloudWorkspaceBackend>();
}
