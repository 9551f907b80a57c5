#pragma once

#include <QString>

namespace channel_names {
inline const QString keychain = QStringLiteral("corvanta.ai/keychain");
inline const QString authCallback = QStringLiteral("corvanta.ai/auth_callback");
inline const QString authSession = QStringLiteral("corvanta.ai/auth_session");
inline const QString profileImage = QStringLiteral("corvanta.ai/profile_image");
inline const QString appStorage = QStringLiteral("corvanta.ai/app_storage");
inline const QString audioPlayer = QStringLiteral("corvanta.ai/audio_player");
inline const QString pdfExport = QStringLiteral("corvanta.ai/pdf_export");
} // namespace channel_names
