// Share links: the list, creation, deletion and revocation.

#include "cloud_repository.h"

#include "base/app_exception.h"
#include "cloud/models/json_reading.h"
#include "cloud_call.h"

using supabase::Json;

namespace {


QCoro::Task<> changeLink(const char *action, QString linkId, QString failureText)
{
    Json body = {{"action", action}, {"linkId", linkId.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    cloud_call::requireSuccess(reply, failureText);
}

} // namespace

std::optional<QString> shareExpiryWireText(const QDateTime &expiresAt)
{
    if (!expiresAt.isValid())
        return std::nullopt;
    return expiresAt.toUTC().toString(Qt::ISODateWithMs);
}

QCoro::Task<QList<ShareLink>> CloudRepository::listShareLinks()
{
    Json body = {{"action", "list_share_links"}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    co_return cloud_call::recordsFrom<ShareLink>(reply, "links");
}

QCoro::Task<ShareLink> CloudRepository::createShareLink(ShareTarget target, DesktopShareScope scope,
                                                        std::optional<QDateTime> expiresAt)
{
    const QString failureText = QStringLiteral("공유 링크를 생성하지 못했습니다.");
    auto guard = cloud_call::guardSession();
    co_await std::move(guard);

    Json expiry = nullptr;
    if (expiresAt) {
        // A link meant to expire must never be created as one that does not.
        const auto wire = shareExpiryWireText(*expiresAt);
        if (!wire)
            throw AppException(failureText);
        expiry = wire->toStdString();
    }
    Json body = {{"action", "create_share_link"},
                 {"sourceType", shareWireValue(target.sourceType).toStdString()},
                 {"sourceId", target.sourceId.toStdString()},
                 {"title", target.title.toStdString()},
                 {"shareScope", shareWireValue(scope).toStdString()},
                 {"expiresAt", std::move(expiry)}};
    auto call = cloud_call::invokeFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    if (cloud_call::isSuccess(reply)) {
        if (const auto data = cloud_call::payload(reply))
            co_return ShareLink::fromJson(*data);
    }
    cloud_call::raiseRefusal(reply, failureText);
}

QCoro::Task<> CloudRepository::deleteShareLink(QString linkId)
{
    auto change = changeLink("delete_share_link", std::move(linkId), QStringLiteral("공유 링크를 삭제하지 못했습니다."));
    co_await std::move(change);
}

QCoro::Task<> CloudRepository::revokeShareLink(QString linkId)
{
    auto change = changeLink("revoke_share_link", std::move(linkId), QStringLiteral("공유 링크를 중지하지 못했습니다."));
    co_await std::move(change);
}
