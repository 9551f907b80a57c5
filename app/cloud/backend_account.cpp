// Account operations of BackendService: deletion request, profile row and picture.

#include "backend_service.h"

#include <QByteArray>
#include <QDateTime>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "cloud/models/json_reading.h"
#include "host/app_host.h"
#include "supabase/errors.h"

using supabase::AuthException;
using supabase::Json;

namespace {

const QString kProfileImageChannel = QStringLiteral("corvanta.ai/profile_image");
const QString kAvatarBucket = QStringLiteral("avatars");

// The signed-in user, or the failure that tells the user to sign in.
supabase::User requireSignedInUser()
{
    const auto user = BackendService::currentUser();
    if (!user)
        throw AuthException("로그인이 필요합니다.");
    return *user;
}

// The picked picture's bytes; the host answers a map with "bytes", "contentType" and
// "extension".
QByteArray pickedBytes(const engine::Value &picked)
{
    const engine::Value *bytes = picked.find("bytes");
    const engine::Bytes *data = bytes ? bytes->asBytes() : nullptr;
    if (!data || data->empty())
        throw AuthException("프로필 사진을 읽지 못했습니다.");
    return QByteArray(reinterpret_cast<const char *>(data->data()), qsizetype(data->size()));
}

QString pickedContentType(const engine::Value &picked)
{
    const engine::Value *type = picked.find("contentType");
    const std::string *text = type ? type->asString() : nullptr;
    return text ? QString::fromStdString(*text) : QStringLiteral("image/jpeg");
}

} // namespace

QCoro::Task<bool> BackendService::requestAccountDeletion()
{
    co_await ensureValidSession();
    if (!supabaseClient().auth().currentSession())
        co_return false;
    co_await supabaseClient().rpc(QStringLiteral("request_account_deletion"));
    co_return true;
}

QCoro::Task<std::optional<Json>> BackendService::fetchUserProfile(supabase::User user)
{
    const Json row = co_await supabaseClient()
                         .from(QStringLiteral("user_profiles"))
                         .select(QStringLiteral("display_name, avatar_url, email"))
                         .eq(QStringLiteral("id"), QString::fromStdString(user.id()))
                         .maybeSingle();
    co_return asJsonMap(row);
}

QCoro::Task<supabase::User> BackendService::upsertUserProfile(QString displayName, std::optional<QString> avatarUrl)
{
    const supabase::User user = requireSignedInUser();
    const std::string name = displayName.trimmed().toStdString();
    const std::string avatar = avatarUrl ? avatarUrl->trimmed().toStdString() : std::string();

    Json params = Json::object();
    params["p_email"] = user.email();
    params["p_display_name"] = name;
    // Without a new address the row keeps its picture.
    if (!avatar.empty())
        params["p_avatar_url"] = avatar;
    co_await supabaseClient().rpc(QStringLiteral("upsert_user_profile"), std::move(params));

    Json metadata = user.userMetadata();
    for (const char *key : {"display_name", "full_name", "name"})
        metadata[key] = name;
    if (!avatar.empty()) {
        for (const char *key : {"avatar_url", "picture", "profile_image_url"})
            metadata[key] = avatar;
    }
    try {
        co_return co_await supabaseClient().auth().updateUser(std::move(metadata));
    } catch (...) {
        // The profile row is saved and is what the pages show first.
        qCWarning(lcSession) << "user metadata not updated:" << describeFailure(std::current_exception());
    }
    co_return currentUser().value_or(user);
}

QCoro::Task<std::optional<QString>> BackendService::pickAndUploadProfileImage()
{
    const supabase::User user = requireSignedInUser();
    const engine::Value picked = co_await app_host::channel(kProfileImageChannel).call("pickProfileImage");
    if (picked.isNull())
        co_return std::nullopt;
    const QByteArray bytes = pickedBytes(picked);
    const QString contentType = pickedContentType(picked);
    // The stored name follows the type the bytes are served with, not the file's name.
    const QString extension = contentType == QLatin1String("image/png") ? QStringLiteral("png") : QStringLiteral("jpg");
    const QString path = QString::fromStdString(user.id()) + QStringLiteral("/avatar_")
        + QString::number(QDateTime::currentMSecsSinceEpoch()) + QLatin1Char('.') + extension;

    supabase::FileOptions options;
    options.cacheControl = QStringLiteral("3600");
    options.upsert = true;
    options.contentType = contentType;
    auto bucket = supabaseClient().storage().from(kAvatarBucket);
    co_await bucket.upload(path, bytes, options);
    co_return bucket.getPublicUrl(path);
}
