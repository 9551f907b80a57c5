#include "share_enums.h"

QString shareName(DesktopShareSourceType value)
{
    switch (value) {
    case DesktopShareSourceType::recording: return QStringLiteral("recording");
    case DesktopShareSourceType::aiNote: return QStringLiteral("aiNote");
    }
    return {};
}

QString shareName(DesktopShareScope value)
{
    switch (value) {
    case DesktopShareScope::summary: return QStringLiteral("summary");
    case DesktopShareScope::transcriptSummary: return QStringLiteral("transcriptSummary");
    case DesktopShareScope::full: return QStringLiteral("full");
    }
    return {};
}

QString shareName(DesktopShareExpiry value)
{
    switch (value) {
    case DesktopShareExpiry::oneDay: return QStringLiteral("oneDay");
    case DesktopShareExpiry::sevenDays: return QStringLiteral("sevenDays");
    case DesktopShareExpiry::thirtyDays: return QStringLiteral("thirtyDays");
    case DesktopShareExpiry::unlimited: return QStringLiteral("unlimited");
    }
    return {};
}

QString shareTextForm(DesktopShareSourceType value)
{
    return QStringLiteral("DesktopShareSourceType.") + shareName(value);
}

QString shareTextForm(DesktopShareScope value)
{
    return QStringLiteral("DesktopShareScope.") + shareName(value);
}

QString shareTextForm(DesktopShareExpiry value)
{
    return QStringLiteral("DesktopShareExpiry.") + shareName(value);
}

QString shareWireValue(DesktopShareSourceType value)
{
    switch (value) {
    case DesktopShareSourceType::recording: return QStringLiteral("recording");
    case DesktopShareSourceType::aiNote: return QStringLiteral("ai_note");
    }
    return {};
}

QString shareWireValue(DesktopShareScope value)
{
    switch (value) {
    case DesktopShareScope::summary: return QStringLiteral("summary");
    case DesktopShareScope::transcriptSummary: return QStringLiteral("transcript_summary");
    case DesktopShareScope::full: return QStringLiteral("full");
    }
    return {};
}

QString shareLabel(DesktopShareSourceType value)
{
    switch (value) {
    case DesktopShareSourceType::recording: return QStringLiteral("녹음");
    case DesktopShareSourceType::aiNote: return QStringLiteral("AI 노트");
    }
    return {};
}

QString shareLabel(DesktopShareScope value)
{
    switch (value) {
    case DesktopShareScope::summary: return QStringLiteral("요약만");
    case DesktopShareScope::transcriptSummary: return QStringLiteral("전사+요약");
    case DesktopShareScope::full: return QStringLiteral("전체");
    }
    return {};
}

QString shareLabel(DesktopShareExpiry value)
{
    switch (value) {
    case DesktopShareExpiry::oneDay: return QStringLiteral("24시간");
    case DesktopShareExpiry::sevenDays: return QStringLiteral("7일");
    case DesktopShareExpiry::thirtyDays: return QStringLiteral("30일");
    case DesktopShareExpiry::unlimited: return QStringLiteral("무기한");
    }
    return {};
}

std::optional<std::chrono::hours> shareExpiryDuration(DesktopShareExpiry value)
{
    switch (value) {
    case DesktopShareExpiry::oneDay: return std::chrono::hours(24);
    case DesktopShareExpiry::sevenDays: return std::chrono::hours(7 * 24);
    case DesktopShareExpiry::thirtyDays: return std::chrono::hours(30 * 24);
    case DesktopShareExpiry::unlimited: return std::nullopt;
    }
    return std::nullopt;
}

DesktopShareSourceType parseShareSourceType(const QString &wire)
{
    return wire == u"ai_note" ? DesktopShareSourceType::aiNote : DesktopShareSourceType::recording;
}

DesktopShareScope parseShareScope(const QString &wire)
{
    for (auto scope : shareScopeValues) {
        if (shareWireValue(scope) == wire)
            return scope;
    }
    return DesktopShareScope::summary;
}
