// AI notes: the list, generating one from recordings, deletion.

#include "cloud_repository.h"

#include "cloud/models/json_reading.h"
#include "cloud_call.h"

using supabase::Json;

QCoro::Task<QList<AiNote>> CloudRepository::listAiNotes()
{
    Json body = {{"action", "list_ai_notes"}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    co_return cloud_call::recordsFrom<AiNote>(reply, "notes");
}

QCoro::Task<AiNoteContent> CloudRepository::generateAiNote(QStringList recordingIds, QString period, QString mode)
{
    Json ids = Json::array();
    for (const QString &id : recordingIds)
        ids.push_back(id.toStdString());
    Json body = {{"action", "generate_ai_note"},
                 {"recordingIds", std::move(ids)},
                 {"period", period.toStdString()},
                 {"mode", mode.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);

    if (cloud_call::isSuccess(reply)) {
        const Json data = cloud_call::payload(reply).value_or(Json());
        if (auto note = asJsonMap(jsonField(data, "note"))) {
            // An empty "noteId" names nothing; it must not erase the note's own id.
            const QString noteId = cloud_call::textOrEmpty(data, "noteId");
            if (!noteId.isEmpty())
                (*note)["id"] = noteId.toStdString();
            co_return AiNoteContent::fromJson(*note);
        }
    }
    cloud_call::raiseRefusal(reply, QStringLiteral("AI 노트를 생성하지 못했습니다."));
}

QCoro::Task<> CloudRepository::deleteAiNote(QString noteId)
{
    Json body = {{"action", "delete_ai_note"}, {"noteId", noteId.toStdString()}};
    auto call = cloud_call::guardedFunction(cloud_call::kUploadFunction, std::move(body));
    const Json reply = co_await std::move(call);
    cloud_call::requireSuccess(reply, QStringLiteral("AI 노트를 삭제하지 못했습니다."));
}
