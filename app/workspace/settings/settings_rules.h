#pragma once

#include <QString>

#include <optional>

#include "cloud/models/device_info.h"
#include "cloud/models/user_profile.h"

// How the settings page writes the account's details.

// "d***@corvanta.test": the first character before the first "@", "***@" and everything after
// that "@" (later ones kept), from the trimmed value; "이메일 정보 없음" without one.
QString maskEmail(const std::optional<QString> &email);

// The profile's sign-in label marks an e-mail account.
bool isEmailSignIn(const UserProfile &profile);

// The recorder's name as stored, or "AI Quillon" when it is blank.
QString deviceProductName(const DeviceInfo &device);
// "시리얼 CVQ-1 · 모바일 앱에서 등록됨".
QString deviceSerialLine(const DeviceInfo &device);
