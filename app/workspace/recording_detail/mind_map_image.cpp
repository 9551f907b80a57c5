#include "mind_map_image.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool inBase64Alphabet(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'/';
}

bool isStrictBase64(const QString &text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    if (text.endsWith(QLatin1String("==")))
        padding = 2;
    else if (text.endsWith(QLatin1Char('=')))
        padding = 1;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!inBase64Alphabet(text[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

bool isBlankMindMapText(const QString &imageText)
{
    return imageText.trimmed().isEmpty();
}

std::optional<QByteArray> decodeMindMapImage(const QString &imageText)
{
    QString payload = imageText.trimmed();
    if (payload.isEmpty())
        return std::nullopt;
    const qsizetype comma = payload.lastIndexOf(QLatin1Char(','));
    if (comma >= 0)
        payload = payload.mid(comma + 1).trimmed();
    if (!isStrictBase64(payload))
        return std::nullopt;
    return QByteArray::fromBase64(payload.toLatin1());
}

QImage mindMapPicture(const QString &imageText)
{
    std::optional<QByteArray> bytes = decodeMindMapImage(imageText);
    if (!bytes)
        return {};
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader's allocation limit keeps a crafted header from taking gigabytes.
    QImageReader reader(&buffer);
    return reader.read();
}
