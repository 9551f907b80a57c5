#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "cloud/models/share_enums.h"
#include "cloud/models/share_link.h"

// What the share links page asks of the cloud. The program answers through CloudRepository;
// tests answer from a script. Callers hold it through a shared pointer while their calls run.
class ShareLinksBackend {
public:
    virtual ~ShareLinksBackend() = default;

    virtual QCoro::Task<QList<ShareLink>> listShareLinks() = 0;
    virtual QCoro::Task<ShareLink> createShareLink(ShareTarget target, DesktopShareScope scope,
                                                   std::optional<QDateTime> expiresAt) = 0;
    virtual QCoro::Task<> revokeShareLink(QString linkId) = 0;
    virtual QCoro::Task<> deleteShareLink(QString linkId) = 0;
};

// The cloud through the application's repository.
std::shared_ptr<ShareLinksBackend> makeCloudShareLinksBackend();
