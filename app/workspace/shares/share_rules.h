#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include "cloud/models/share_enums.h"
#include "cloud/models/share_link.h"

// How share links and the items waiting for one read and behave on the share links page.
// Times are compared as instants; "now" is the caller's.

// The scope first offered for a target: `summary` without one, `full` for an AI note and for a
// recording without AI result, `transcriptSummary` for a recording with one.
DesktopShareScope initialShareScope(const std::optional<ShareTarget> &target);

// The link has an expiry and `now` is strictly after it.
bool isLinkExpired(const ShareLink &link, const QDateTime &now);
// Status "active" and not expired.
bool isLinkActive(const ShareLink &link, const QDateTime &now);
// "중지됨" for a revoked link, else "만료됨" once expired, else "공유 중".
QString shareStatusLabel(const ShareLink &link, const QDateTime &now);

// `now` plus the expiry's duration; nothing for `unlimited`.
std::optional<QDateTime> expiresAtFor(DesktopShareExpiry expiry, const QDateTime &now);

// A new link's target for the same item as `link`, described by its kind and scope.
ShareTarget targetForLink(const ShareLink &link);

// A link's scope as shown: "음성" for a recording shared with `full`, else the scope's label.
QString linkScopeText(const ShareLink &link);
// The scope as shown for a target: "음성" for `full` of a recording without AI result.
QString targetScopeText(const ShareTarget &target, DesktopShareScope scope);
// The scopes offered for a target, in order: only `full` for a recording without AI result.
QList<DesktopShareScope> offeredScopes(const ShareTarget &target);

// A list row's second line: kind, scope and status joined with " · ".
QString shareRowSubtitle(const ShareLink &link, const QDateTime &now);
