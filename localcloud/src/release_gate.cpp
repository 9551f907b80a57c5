#include "release_gate.h"

#include "cloud.h"
#include "http.h"
#include "rpc.h"
#include "settings_store.h"

namespace localcloud {
namespace {

constexpr const char *kSettingKey = "release_gate_answer";

} // namespace

Json releaseGateAnswer(Cloud &cloud)
{
    if (const auto stored = readSetting(cloud.db, kSettingKey)) {
        Json answer = Json::parse(*stored, nullptr, false);
        if (!answer.is_discarded())
            return answer;
    }
    return {{"success", true},
            {"data",
             {{"latestVersion", "1.0.3"},
              {"minSupportedVersion", "1.0.0"},
              {"downloadUrl", cloud.baseUrl + "/site/download"},
              {"noticeTitle", nullptr},
              {"noticeBody", nullptr},
              {"noticeActive", false}}}};
}

void setReleaseGateAnswer(Cloud &cloud, const Json &answer)
{
    writeSetting(cloud.db, kSettingKey, answer.dump());
}

void resetReleaseGateAnswer(Cloud &cloud)
{
    eraseSetting(cloud.db, kSettingKey);
}

void addReleaseGateRpcs(RpcTable &table)
{
    table["get_app_release_gate"] = [](const RpcCall &call) {
        const auto platform = call.textParam("p_platform");
        if (!platform)
            return;
        if (*platform != "macos") {
            http::sendJson(call.res, 200, {{"success", false}, {"message", "unsupported platform"}});
            return;
        }
        http::sendJson(call.res, 200, releaseGateAnswer(call.cloud));
    };
}

} // namespace localcloud
