#pragma once

#include <QString>

#include <array>
#include <chrono>
#include <optional>

// What a share link points at. The wire values are what the backend stores.
enum class DesktopShareSourceType { recording, aiNote };

// How much of the source a share link shows.
enum class DesktopShareScope { summary, transcriptSummary, full };

// How long a new share link stays open. Never sent as such: the share page turns it into
// an expiry time.
enum class DesktopShareExpiry { oneDay, sevenDays, thirtyDays, unlimited };

inline constexpr std::array shareSourceTypeValues{DesktopShareSourceType::recording,
                                                  DesktopShareSourceType::aiNote};
inline constexpr std::array shareScopeValues{DesktopShareScope::summary,
                                             DesktopShareScope::transcriptSummary,
                                             DesktopShareScope::full};
inline constexpr std::array shareExpiryValues{DesktopShareExpiry::oneDay,
                                              DesktopShareExpiry::sevenDays,
                                              DesktopShareExpiry::thirtyDays,
                                              DesktopShareExpiry::unlimited};

// The value's name in code ("aiNote").
QString shareName(DesktopShareSourceType value);
QString shareName(DesktopShareScope value);
QString shareName(DesktopShareExpiry value);

// The text form: type name, a dot, the value's name ("DesktopShareScope.full").
QString shareTextForm(DesktopShareSourceType value);
QString shareTextForm(DesktopShareScope value);
QString shareTextForm(DesktopShareExpiry value);

// The value as the backend knows it ("ai_note", "transcript_summary").
QString shareWireValue(DesktopShareSourceType value);
QString shareWireValue(DesktopShareScope value);

// The Korean label the user sees.
QString shareLabel(DesktopShareSourceType value);
QString shareLabel(DesktopShareScope value);
QString shareLabel(DesktopShareExpiry value);

// How long the link lives; nothing for a link that never expires.
std::optional<std::chrono::hours> shareExpiryDuration(DesktopShareExpiry value);

// Exactly "ai_note" is an AI note; anything else, empty text included, a recording.
DesktopShareSourceType parseShareSourceType(const QString &wire);

// The scope whose wire value is exactly `wire`; `summary` when none is.
DesktopShareScope parseShareScope(const QString &wire);
