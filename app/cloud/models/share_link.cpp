#include "share_link.h"

#include "json_reading.h"

QString stripAudioExtension(const QString &title)
{
    for (const auto extension : {u".mp3", u".m4a", u".wav"}) {
        if (title.endsWith(QStringView(extension), Qt::CaseInsensitive))
            return title.chopped(4);
    }
    return title;
}

ShareLink ShareLink::fromJson(const supabase::Json &map)
{
    ShareLink link;
    link.id = textOr(map, "id", QString());
    link.sourceType = parseShareSourceType(textOr(map, "sourceType", QString()));
    link.sourceId = textOr(map, "sourceId", QString());
    link.title = stripAudioExtension(textOr(map, "title", QStringLiteral("공유 링크")));
    link.shareScope = parseShareScope(textOr(map, "shareScope", QString()));
    link.shareUrl = textOr(map, "shareUrl", QString());
    link.status = textOr(map, "status", QStringLiteral("active"));
    link.expiresAt = toLocal(parseDate(jsonField(map, "expiresAt")));
    link.createdAt = toLocal(parseDate(jsonField(map, "createdAt")))
                         .value_or(QDateTime::currentDateTime());
    return link;
}
