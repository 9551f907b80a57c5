#include "app_storage_channel.h"

#include <filesystem>

#include <QDir>
#include <QStandardPaths>

#include "ensure_folder.h"
#include "log_categories.h"

AppStorageFolder prepareApplicationSupportDirectory()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {{}, "No data folder is known for this user (neither XDG_DATA_HOME nor HOME is usable)."};
    const std::filesystem::path folder =
        std::filesystem::path(QDir::cleanPath(base).toStdString()) / "CORVANTA AI";
    if (std::string error = ensureFolder(folder); !error.empty())
        return {{}, error};
    return {folder.string(), {}};
}

engine::MethodCallHandler appStorageChannelHandler()
{
    return [](const engine::MethodCall &call, const engine::MethodResult &result) {
        if (call.method != "applicationSupportDirectory") {
            result.notImplemented();
            return;
        }
        const AppStorageFolder folder = prepareApplicationSupportDirectory();
        if (folder.path.empty()) {
            qCWarning(lcHostChannels) << "the application's data folder cannot be prepared:" << folder.error.c_str();
            result.error("app_storage_unavailable", "앱 저장 공간을 준비하지 못했습니다.", engine::Value(folder.error));
        } else {
            result.success(engine::Value(folder.path));
        }
    };
}
