#pragma once

#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "supabase/json.h"

// The version built into the application; the only place it knows its own version.
inline const QString appVersion = QStringLiteral("1.0.3");

// The backend's answer about current versions and the start-up notice.
struct AppReleaseGate {
    Q_GADGET
    QML_VALUE_TYPE(appReleaseGate)
    Q_PROPERTY(QString latestVersion MEMBER latestVersion CONSTANT)
    Q_PROPERTY(QString minSupportedVersion MEMBER minSupportedVersion CONSTANT)
    Q_PROPERTY(QString downloadUrl MEMBER downloadUrl CONSTANT)
    Q_PROPERTY(QVariant noticeTitle READ noticeTitleValue CONSTANT)
    Q_PROPERTY(QVariant noticeBody READ noticeBodyValue CONSTANT)
    Q_PROPERTY(bool noticeActive MEMBER noticeActive CONSTANT)

public:
    QString latestVersion = QStringLiteral("0.0.0");
    QString minSupportedVersion = QStringLiteral("0.0.0");
    QString downloadUrl;
    std::optional<QString> noticeTitle;
    std::optional<QString> noticeBody;
    bool noticeActive = false;

    // Values of other types are taken in their text form ("latestVersion": 2 reads "2");
    // missing or null keys take the defaults above; only the JSON boolean true activates
    // the notice.
    static AppReleaseGate fromJson(const supabase::Json &json);

    bool operator==(const AppReleaseGate &) const = default;

private:
    QVariant noticeTitleValue() const { return noticeTitle ? QVariant(*noticeTitle) : QVariant(); }
    QVariant noticeBodyValue() const { return noticeBody ? QVariant(*noticeBody) : QVariant(); }
};

// One piece of a version: trimmed, read as a decimal integer with optional sign; anything
// else counts as 0.
qint64 parseVersionPart(const QString &part);

// The built-in version against `version`: -1 when the built-in one is lower, 1 when higher,
// 0 when equal. Build metadata after "+" is dropped and only the first three pieces count.
int compareAppVersion(const QString &version);

// Asks the backend which versions are current, with a 5-second limit on the whole call.
// Nothing when the call fails, times out or answers anything but a successful object.
QCoro::Task<std::optional<AppReleaseGate>> fetchAppReleaseGate();

// Opens the address with the system's opener and waits for it; a blank address does nothing
// and every failure is swallowed.
QCoro::Task<> openDownloadUrl(QString address);
