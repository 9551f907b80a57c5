#pragma once

// Small demo folders for the local cloud's --seed-demo, so that a suite seeds the demo
// account with exactly the recordings, notes and links it needs.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <utility>
#include <vector>

#include "cloud_test_util.h"

// A mono 16 kHz 16-bit PCM WAV file of silence.
inline QByteArray wavBytes(int samples)
{
    QByteArray data(samples * 2, '\0');
    QByteArray out = "RIFF";
    auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    out += le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(16000) + le32(32000) + le16(2)
        + le16(16) + "data" + le32(data.size()) + data;
    return out;
}

// Transcript segments, one second apart, from (speaker, text) pairs.
inline Json transcriptOf(const std::vector<std::pair<std::string, std::string>> &lines)
{
    Json segments = Json::array();
    int start = 0;
    for (const auto &[speaker, text] : lines) {
        segments.push_back({{"speaker", speaker}, {"text", text}, {"startMs", start}, {"endMs", start + 900}});
        start += 1000;
    }
    return segments;
}

// Summary blocks from (title, text) pairs.
inline Json summaryOf(const std::vector<std::pair<std::string, std::string>> &blocks)
{
    Json out = Json::array();
    for (const auto &[title, text] : blocks)
        out.push_back({{"title", title}, {"text", text}});
    return out;
}

// A recording of demo.json whose audio is audio/<id>.wav; `aiResult` null for none.
inline Json demoRecording(const std::string &id, const std::string &fileName, int daysAgo, const Json &aiResult)
{
    return {{"id", id}, {"fileName", fileName}, {"status", "active"}, {"objectType", "audio"},
            {"recordedDaysAgo", daysAgo}, {"recordedTime", "10:00"}, {"uploadDelayMinutes", 1},
            {"audioPath", "audio/" + id + ".wav"}, {"audioContentType", "audio/wav"}, {"sizeBytes", 32044},
            {"durationMs", 1000}, {"aiResult", aiResult}};
}

inline Json demoAiResult(const Json &segments, const Json &blocks, const std::string &status = "active")
{
    return {{"status", status}, {"transcriptCount", segments.size()}, {"summaryCount", blocks.size()},
            {"hasMindmap", false}, {"transcriptSegments", segments}, {"summaryBlocks", blocks}};
}

// A folder holding demo.json and the audio of every recording in it.
class DemoFolder {
public:
    bool write(const Json &demo)
    {
        if (!dir_.isValid() || !QDir(dir_.path()).mkpath("demo/audio"))
            return false;
        for (const auto &recording : demo.value("recordings", Json::array()))
            if (!writeFile(QString::fromStdString(recording["audioPath"].get<std::string>()), wavBytes(16000)))
                return false;
        return writeFile("demo.json", dump(demo));
    }

    bool writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(path()).filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QString path() const { return dir_.path() + "/demo"; }

private:
    QTemporaryDir dir_;
};
