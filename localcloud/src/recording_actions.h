#pragma once

#include <optional>
#include <string>

#include "database.h"
#include "functions.h"

namespace localcloud {

// The actions of "cloud-recording-upload", grouped by what they act on. Each answers the
// call itself; ids are checked against the caller's own rows, so another user's id reads
// as unknown.
void getAudioUrl(const FunctionCall &call);
void getAiResult(const FunctionCall &call);
void deleteRecording(const FunctionCall &call);

void listAiNotes(const FunctionCall &call);
void generateAiNote(const FunctionCall &call);
void deleteAiNote(const FunctionCall &call);

void listShareLinks(const FunctionCall &call);
void createShareLink(const FunctionCall &call);
void deleteShareLink(const FunctionCall &call);
void revokeShareLink(const FunctionCall &call);

// The id named by `key` in the body (non-empty text of at most 128 bytes); rejects the call
// with 400 otherwise.
std::optional<std::string> idParam(const FunctionCall &call, const char *key);

// The caller's active recording with that id.
std::optional<Database::Row> ownRecording(const FunctionCall &call, const std::string &id);

// "<id>.wav" style object name of a recording's audio in the "recordings" bucket.
std::string recordingObjectPath(const Database::Row &recording);

// The AI result of a recording as the application reads it, or null when it has none that
// is finished.
Json aiResultJson(const Database::Row &result);

} // namespace localcloud
