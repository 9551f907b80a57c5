// Recordings: the list with its AI result summary, one AI result, the audio address and
// deletion.

#include "cloud_repository.h"

#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

#include "backend_service.h"
#include "cloud/models/json_reading.h"
#include "cloud_call.h"

using supabase::Json;

namespace {

constexpr int kRecordingLimit = 100;
constexpr int kAiResultLimit = 200;

QCoro::Task<Json> readRecordingRows()
{
    auto query = BackendService::supabaseClient().from(QStringLiteral("cloud_recording_objects"));
    query.select(QStringLiteral("id,file_name,size_bytes,status,recorded_at,created_at,uploaded_at"))
        .eq(QStringLiteral("status"), QStringLiteral("active"))
        .eq(QStringLiteral("object_type"), QStringLiteral("audio"))
        .order(QStringLiteral("recorded_at"), false, false)
        .order(QStringLiteral("created_at"), false, false)
        .limit(kRecordingLimit);
    auto rows = query.execute();
    co_return co_await std::move(rows);
}

QCoro::Task<Json> readAiResultRows()
{
    auto query = BackendService::supabaseClient().from(QStringLiteral("cloud_recording_ai_results"));
    query.select(QStringLiteral("recording_id,transcript_count,summary_count,has_mindmap"))
        .eq(QStringLiteral("status"), QStringLiteral("active"))
        .limit(kAiResultLimit);
    auto rows = query.execute();
    co_return co_await std::move(rows);
}

// Later rows replace earlier ones with the same id, as the reply order decides.
QHash<QString, Json> indexByRecordingId(const Json &rows)
{
    QHash<QString, Json> index;
    for (const Json &row : rows) {
        const QString id = cloud_call::textOrEmpty(row, "recording_id");
        if (!id.isEmpty())
            index.insert(id, row);
    }
    return index;
}

// The list from the two reads, which it takes and lets go.
QList<CloudRecording> recordingsFrom(Json recordingRows, Json statsRows)
{
    const QHash<QString, Json> stats = indexByRecordingId(statsRows);
    QList<CloudRecording> recordings;
    for (const Json &row : recordingRows) {
        if (!row.is_object())
            continue;
        CloudRecording recording = CloudRecording::fromJson(row);
        const auto match = stats.constFind(recording.id);
        if (match != stats.cend())
            recording = recording.withStats(*match);
        recordings.append(std::move(recording));
    }
    std::stable_sort(recordings.begin(), recordings.end(), [](const CloudRecording &a, const CloudRecording &b) {
        return compareByRecordedDay(a, b) < 0;
    });
    return recordings;
}

} // namespace

QCoro::Task<QList<CloudRecording>> CloudRepository::listRecordings()
{
    auto guard = cloud_call::guardSession();
    co_await std::move(guard);
    auto recordingRead = readRecordingRows();
    Json recordingRows = co_await std::move(recordingRead);
    auto statsRead = readAiResultRows();
    Json statsRows = co_await std::move(statsRead);
    // Names can be megabytes long: the rows are read into the list, and let go, on a worker
    // thread, so that a refresh costs the window's thread nothing per name.
    QFuture<QList<CloudRecording>> reading =
        QtConcurrent::run([recordingRows = std::move(recordingRows), statsRows = std::move(statsRows)]() mutable {
            return recordingsFrom(std::move(recordingRows), std::move(statsRows));
        });
    co_return co_await reading;
}

QCoro::Task<std::optional<AiResult>> CloudRepository::fetchAiResult(QString recordingId)
{
    Json body = {{"action", "get_ai_result"}, {"recordingId", recordingId.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    Json reply = co_await std::move(call);
    // A long meeting's result is megabytes of JSON: it is read into the result, and let go, on a
    // worker thread, so that the window's thread never waits on it.
    QFuture<std::optional<AiResult>> reading = QtConcurrent::run([reply = std::move(reply)]() mutable {
        const Json held = std::move(reply);
        std::optional<AiResult> read;
        if (cloud_call::isSuccess(held)) {
            if (const auto result = asJsonMap(jsonField(cloud_call::payload(held).value_or(Json()), "result")))
                read = AiResult::fromJson(*result);
        }
        return read;
    });
    co_return co_await reading;
}

QCoro::Task<std::optional<QString>> CloudRepository::fetchAudioUrl(QString recordingId)
{
    Json body = {{"action", "get_audio_url"}, {"recordingId", recordingId.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    if (!cloud_call::isSuccess(reply))
        co_return std::nullopt;
    const QString url = cloud_call::textOrEmpty(cloud_call::payload(reply).value_or(Json()), "audioUrl");
    if (url.isEmpty())
        co_return std::nullopt;
    co_return url;
}

QCoro::Task<> CloudRepository::deleteRecording(QString recordingId)
{
    Json body = {{"action", "delete_recording"}, {"recordingId", recordingId.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    cloud_call::requireSuccess(reply, QStringLiteral("클라우드 녹음을 삭제하지 못했습니다."));
}
