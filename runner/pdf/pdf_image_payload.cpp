#include "pdf_image_payload.h"

#include <QBuffer>
#include <QImageReader>

#include "log_categories.h"

namespace {

bool isStrictBase64(QLatin1StringView text)
{
    if (text.size() % 4 != 0)
        return false;
    qsizetype padding = 0;
    if (text.endsWith(QLatin1String("==")))
        padding = 2;
    else if (text.endsWith(QLatin1Char('=')))
        padding = 1;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        const char c = text[i].toLatin1();
        const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '+' || c == '/';
        if (!inAlphabet)
            return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> decodePdfImagePayload(const QString &imageText)
{
    QString payload = imageText.trimmed();
    const qsizetype comma = payload.indexOf(QLatin1Char(','));
    if (comma >= 0)
        payload = payload.mid(comma + 1);
    for (const QChar c : payload) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    const QByteArray ascii = payload.toLatin1();
    if (!isStrictBase64(QLatin1StringView(ascii)))
        return std::nullopt;
    return QByteArray::fromBase64(ascii);
}

std::optional<QImage> decodePdfImage(const QString &imageText)
{
    std::optional<QByteArray> bytes = decodePdfImagePayload(imageText);
    if (!bytes) {
        qCWarning(lcHostPdf) << "section picture skipped: its text is not Base64";
        return std::nullopt;
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcHostPdf) << "section picture skipped:" << reader.errorString();
        return std::nullopt;
    }
    return image;
}
