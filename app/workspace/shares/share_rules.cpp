#include "share_rules.h"

namespace {

const QString separator = QStringLiteral(" · ");
const QString voiceOnly = QStringLiteral("음성");

bool isVoiceOnly(DesktopShareSourceType type, DesktopShareScope scope)
{
    return type == DesktopShareSourceType::recording && scope == DesktopShareScope::full;
}

} // namespace

DesktopShareScope initialShareScope(const std::optional<ShareTarget> &target)
{
    if (!target)
        return DesktopShareScope::summary;
    if (target->sourceType == DesktopShareSourceType::aiNote || !target->hasAiResult)
        return DesktopShareScope::full;
    return DesktopShareScope::transcriptSummary;
}

bool isLinkExpired(const ShareLink &link, const QDateTime &now)
{
    return link.expiresAt && now > *link.expiresAt;
}

bool isLinkActive(const ShareLink &link, const QDateTime &now)
{
    return link.status == QStringLiteral("active") && !isLinkExpired(link, now);
}

QString shareStatusLabel(const ShareLink &link, const QDateTime &now)
{
    if (link.status == QStringLiteral("revoked"))
        return QStringLiteral("중지됨");
    return isLinkExpired(link, now) ? QStringLiteral("만료됨") : QStringLiteral("공유 중");
}

std::optional<QDateTime> expiresAtFor(DesktopShareExpiry expiry, const QDateTime &now)
{
    const auto duration = shareExpiryDuration(expiry);
    if (!duration)
        return std::nullopt;
    return now.addSecs(std::chrono::duration_cast<std::chrono::seconds>(*duration).count());
}

ShareTarget targetForLink(const ShareLink &link)
{
    ShareTarget target;
    target.sourceType = link.sourceType;
    target.sourceId = link.sourceId;
    target.title = link.title;
    target.subtitle = shareLabel(link.sourceType) + separator + linkScopeText(link);
    target.hasAiResult = link.sourceType == DesktopShareSourceType::aiNote || link.shareScope != DesktopShareScope::full;
    return target;
}

QString linkScopeText(const ShareLink &link)
{
    return isVoiceOnly(link.sourceType, link.shareScope) ? voiceOnly : shareLabel(link.shareScope);
}

QString targetScopeText(const ShareTarget &target, DesktopShareScope scope)
{
    return isVoiceOnly(target.sourceType, scope) && !target.hasAiResult ? voiceOnly : shareLabel(scope);
}

QList<DesktopShareScope> offeredScopes(const ShareTarget &target)
{
    if (target.sourceType == DesktopShareSourceType::recording && !target.hasAiResult)
        return {DesktopShareScope::full};
    return {shareScopeValues.begin(), shareScopeValues.end()};
}

QString shareRowSubtitle(const ShareLink &link, const QDateTime &now)
{
    return shareLabel(link.sourceType) + separator + linkScopeText(link) + separator + shareStatusLabel(link, now);
}
