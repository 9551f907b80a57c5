#include "storage_routes.h"

#include "body_limits.h"
#include "caller.h"
#include "clock.h"
#include "cloud.h"
#include "crypto.h"
#include "http.h"
#include "object_files.h"
#include "object_responses.h"
#include "signed_urls.h"

#include <algorithm>
#include <cctype>

namespace localcloud {
namespace {

using http::Service;

constexpr const char *kAvatarBucket = "avatars";

bool isAllowedImageType(const std::string &type)
{
    return type == "image/png" || type == "image/jpeg" || type == "image/jpg" || type == "image/webp"
        || type == "image/gif";
}

// "3600" (the form field the JavaScript client sends) or "max-age=3600" (the header).
std::string normaliseCacheControl(const std::string &value)
{
    if (value.empty())
        return "max-age=3600";
    if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }))
        return "max-age=" + value;
    return value;
}

void storageError(httplib::Response &res, int status, const char *error, const std::string &message)
{
    http::sendError(res, Service::Storage, status, error, message);
}

void upload(const httplib::Request &req, httplib::Response &res, Cloud &cloud, bool update)
{
    const std::string bucket = req.matches[1];
    const std::string name = req.matches[2];
    if (bucket != kAvatarBucket) {
        storageError(res, 404, "Bucket not found", "Bucket not found");
        return;
    }
    const Caller caller = identifyCaller(req, cloud);
    if (caller.kind == Caller::Kind::Invalid) {
        storageError(res, 403, "Unauthorized", caller.failure == jwt::Failure::Expired ? "jwt expired" : "invalid signature");
        return;
    }
    if (!isValidObjectName(name)) {
        storageError(res, 400, "InvalidKey", "Invalid key: " + name);
        return;
    }
    if (!caller.isUser() || name.rfind(caller.userId + "/", 0) != 0) {
        storageError(res, 403, "Unauthorized", "new row violates row-level security policy");
        return;
    }

    std::string bytes = req.body;
    std::string contentType = req.get_header_value("Content-Type");
    std::string cacheControl = req.get_header_value("Cache-Control");
    if (req.is_multipart_form_data()) {
        bytes.clear();
        for (const auto &[field, part] : req.files) {
            if (field == "cacheControl")
                cacheControl = part.content;
            else if (!part.filename.empty() || bytes.empty()) {
                bytes = part.content;
                contentType = part.content_type;
            }
        }
    }
    contentType = contentType.substr(0, contentType.find(';'));
    if (bytes.empty()) {
        storageError(res, 400, "InvalidRequest", "Empty object");
        return;
    }
    if (bytes.size() > kMaxImageBytes) {
        storageError(res, 413, "Payload too large", "The object exceeded the maximum allowed size");
        return;
    }
    if (!isAllowedImageType(contentType)) {
        storageError(res, 415, "invalid_mime_type", "mime type " + contentType + " is not supported");
        return;
    }

    const bool upsert = update || req.get_header_value("x-upsert") == "true";
    const std::string now = isoNow();
    const std::string id = crypto::uuidV4();
    // The new version is on disk before its row commits; a crash in between leaves only a
    // file that no row names, which the next start removes.
    const std::string file = newObjectVersionPath(cloud, bucket, name);
    writeObjectFile(file, bytes);
    std::optional<std::string> replaced;
    bool stored = false;
    try {
        stored = cloud.db.transaction([&] {
            const auto existing = cloud.db.queryOne("SELECT file FROM storage_objects WHERE bucket = ? AND name = ?",
                                                    {bucket, name});
            if (existing && !upsert)
                return false;
            if (existing)
                replaced = existing->text("file");
            cloud.db.execute(
                "INSERT INTO storage_objects (bucket, name, owner, content_type, cache_control, size, file, created_at,"
                " updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(bucket, name) DO UPDATE SET"
                " content_type = excluded.content_type, cache_control = excluded.cache_control, size = excluded.size,"
                " file = excluded.file, updated_at = excluded.updated_at",
                {bucket, name, caller.userId, contentType, normaliseCacheControl(cacheControl),
                 static_cast<long long>(bytes.size()), file, now, now});
            return true;
        });
    } catch (...) {
        removeObjectFile(file);
        throw;
    }
    if (!stored) {
        removeObjectFile(file);
        storageError(res, 409, "Duplicate", "The resource already exists");
        return;
    }
    if (replaced && *replaced != file)
        removeObjectFile(*replaced);
    http::sendJson(res, 200, {{"Key", bucket + "/" + name}, {"Id", id}});
}

void publicRead(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const std::string bucket = req.matches[1];
    const std::string name = req.matches[2];
    const auto row = bucket == kAvatarBucket
        ? cloud.db.queryOne("SELECT * FROM storage_objects WHERE bucket = ? AND name = ?", {bucket, name})
        : std::nullopt;
    if (!row || !sendObjectFile(req, res, row->text("file"), row->text("content_type"))) {
        storageError(res, 404, "not_found", "Object not found");
        return;
    }
    res.set_header("Cache-Control", row->text("cache_control"));
}

// Recording audio behind an expiring signed address, with ranges and HEAD for players.
void signedRead(const httplib::Request &req, httplib::Response &res, Cloud &cloud)
{
    const std::string bucket = req.matches[1];
    const std::string name = req.matches[2];
    if (bucket != "recordings" || !verifyObjectToken(cloud, bucket + "/" + name, req.get_param_value("token"))) {
        storageError(res, 400, "InvalidJWT", "invalid or expired signature");
        return;
    }
    const std::string id = name.substr(0, name.rfind('.'));
    const auto recording = cloud.db.queryOne(
        "SELECT storage_file, content_type FROM cloud_recording_objects WHERE id = ? AND status = 'active'", {id});
    if (!recording || !sendObjectFile(req, res, recording->text("storage_file"), recording->text("content_type"))) {
        storageError(res, 404, "not_found", "Object not found");
        return;
    }
    res.set_header("Cache-Control", "private, max-age=3600");
}

} // namespace

void registerStorageRoutes(httplib::Server &server, Cloud &cloud)
{
    server.Get(R"(/storage/v1/object/public/([A-Za-z0-9_-]+)/(.+))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { publicRead(req, res, cloud); });
    server.Get(R"(/storage/v1/object/sign/([A-Za-z0-9_-]+)/(.+))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { signedRead(req, res, cloud); });
    server.Post(R"(/storage/v1/object/([A-Za-z0-9_-]+)/(.+))",
                [&cloud](const httplib::Request &req, httplib::Response &res) { upload(req, res, cloud, false); });
    server.Put(R"(/storage/v1/object/([A-Za-z0-9_-]+)/(.+))",
               [&cloud](const httplib::Request &req, httplib::Response &res) { upload(req, res, cloud, true); });
}

} // namespace localcloud
