#include "profile_image_channel.h"

#include <QFile>
#include <QFileInfo>

#include "log_categories.h"

using engine::Value;
using engine::ValueMap;

namespace {

void answerReadFailure(const QFile &file, const engine::MethodResult &result)
{
    qCWarning(lcHostChannels) << "the picked profile picture cannot be read:" << file.errorString();
    result.error("profile_image_read_failed", "프로필 사진을 읽지 못했습니다.", Value(file.errorString().toStdString()));
}

void answerPickedFile(const QString &path, const engine::MethodResult &result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        answerReadFailure(file, result);
        return;
    }
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        answerReadFailure(file, result);
        return;
    }
    const bool png = QFileInfo(path).suffix().toLower() == QLatin1String("png");
    result.success(ValueMap{
        {Value("bytes"), Value(engine::Bytes(content.begin(), content.end()))},
        {Value("contentType"), Value(png ? "image/png" : "image/jpeg")},
        {Value("extension"), Value(png ? "png" : "jpg")},
    });
}

} // namespace

engine::MethodCallHandler profileImageChannelHandler(QWindow *window, std::shared_ptr<ProfileImageChooser> chooser)
{
    return [window = QPointer<QWindow>(window), chooser](const engine::MethodCall &call,
                                                         const engine::MethodResult &result) {
        if (call.method != "pickProfileImage") {
            result.notImplemented();
            return;
        }
        chooser->choose(window.data(), [result](std::optional<QString> path) {
            if (!path)
                result.success();
            else
                answerPickedFile(*path, result);
        });
    };
}
