#include "settings_rules.h"

#include "ui/display_text.h"

QString maskEmail(const std::optional<QString> &email)
{
    const QString trimmed = email ? email->trimmed() : QString();
    const qsizetype at = trimmed.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("이메일 정보 없음");
    return trimmed.left(at > 0 ? 1 : 0) + QStringLiteral("***@") + trimmed.mid(at + 1);
}

bool isEmailSignIn(const UserProfile &profile)
{
    return profile.signInLabel == QStringLiteral("Email 로그인");
}

QString deviceProductName(const DeviceInfo &device)
{
    return device.productName.trimmed().isEmpty() ? QStringLiteral("AI Quillon") : device.productName;
}

QString deviceSerialLine(const DeviceInfo &device)
{
    return QStringLiteral("시리얼 ") + display_text::isolate(device.serialNumber) + QStringLiteral(" · 모바일 앱에서 등록됨");
}
