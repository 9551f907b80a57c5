#include "app_release_gate.h"

#include <QStringList>

#include <chrono>

#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/with_timeout.h"
#include "cloud/backend_service.h"
#include "cloud/models/json_reading.h"
#include "host/system_open.h"

namespace {

constexpr std::chrono::milliseconds kGateCallLimit{5000};
constexpr int kComparedPieces = 3;

QList<qint64> versionNumbers(const QString &version)
{
    const QString core = version.section(QLatin1Char('+'), 0, 0);
    QList<qint64> numbers;
    for (const QString &piece : core.split(QLatin1Char('.')))
        numbers.append(parseVersionPart(piece));
    return numbers;
}

} // namespace

AppReleaseGate AppReleaseGate::fromJson(const supabase::Json &json)
{
    AppReleaseGate gate;
    gate.latestVersion = textOr(json, "latestVersion", gate.latestVersion);
    gate.minSupportedVersion = textOr(json, "minSupportedVersion", gate.minSupportedVersion);
    gate.downloadUrl = textOr(json, "downloadUrl", QString());
    gate.noticeTitle = textValue(json, "noticeTitle");
    gate.noticeBody = textValue(json, "noticeBody");
    gate.noticeActive = flag(json, "noticeActive");
    return gate;
}

qint64 parseVersionPart(const QString &part)
{
    bool ok = false;
    const qint64 value = part.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

int compareAppVersion(const QString &version)
{
    const QList<qint64> mine = versionNumbers(appVersion);
    const QList<qint64> theirs = versionNumbers(version);
    for (int i = 0; i < kComparedPieces; ++i) {
        const qint64 a = mine.value(i, 0);
        const qint64 b = theirs.value(i, 0);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

QCoro::Task<std::optional<AppReleaseGate>> fetchAppReleaseGate()
{
    try {
        const supabase::Json params = {{"p_platform", "macos"}};
        const supabase::Json answer = co_await withTimeout(
            BackendService::supabaseClient().rpc(QStringLiteral("get_app_release_gate"), params), kGateCallLimit);
        if (!answer.is_object())
            co_return std::nullopt;
        const supabase::Json &data = jsonField(answer, "data");
        const supabase::Json &success = jsonField(answer, "success");
        if (!success.is_boolean() || !success.get<bool>())
            co_return std::nullopt;
        if (!data.is_object())
            co_return std::nullopt;
        co_return AppReleaseGate::fromJson(data);
    } catch (...) {
        // Any failure lets the application start as if there were no gate.
        qCWarning(lcCloud) << "release gate not checked:" << describeFailure(std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<> openDownloadUrl(QString address)
{
    if (address.trimmed().isEmpty())
        co_return;
    try {
        co_await openAddressWithSystem(address);
    } catch (...) {
        // Nothing to show: the user can still copy the address from the page.
        qCWarning(lcUi) << "download address not opened:" << describeFailure(std::current_exception());
    }
}
