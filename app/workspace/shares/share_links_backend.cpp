#include "share_links_backend.h"

#include "cloud/cloud_repository.h"

namespace {

class CloudShareLinksBackend : public ShareLinksBackend {
public:
    QCoro::Task<QList<ShareLink>> listShareLinks() override { return CloudRepository::listShareLinks(); }
    QCoro::Task<ShareLink> createShareLink(ShareTarget target, DesktopShareScope scope,
                                           std::optional<QDateTime> expiresAt) override
    {
        return CloudRepository::createShareLink(std::move(target), scope, std::move(expiresAt));
    }
    QCoro::Task<> revokeShareLink(QString linkId) override { return CloudRepository::revokeShareLink(std::move(linkId)); }
    QCoro::Task<> deleteShareLink(QString linkId) override { return CloudRepository::deleteShareLink(std::move(linkId)); }
};

} // namespace

std::shared_ptr<ShareLinksBackend> makeCloudShareLinksBackend()
{
    return std::make_shared<CloudShareLinksBackend>();
}
