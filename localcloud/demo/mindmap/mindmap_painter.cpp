#include "mindmap_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 680;
constexpr int kMargin = 40;
constexpr int kCardWidth = 330;
constexpr int kCardPadding = 18;
constexpr int kTitleHeight = 36;
constexpr int kItemHeight = 30;
constexpr int kCardGap = 26;
constexpr int kCenterHeight = 100;

const std::array<QColor, 5> kBranchColors = {
    QColor(0x3D, 0x7B, 0xFF), QColor(0x1F, 0xA6, 0x7A), QColor(0xF0, 0x8C, 0x2E),
    QColor(0x8B, 0x5C, 0xF6), QColor(0xE5, 0x48, 0x4D)};

QFont makeFont(const QString &family, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    // Hinting off keeps glyph placement identical between machines with different settings.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int cardHeight(const MindMapBranchContent &branch)
{
    return kCardPadding * 2 + kTitleHeight + static_cast<int>(branch.items.size()) * kItemHeight;
}

struct PlacedCard {
    const MindMapBranchContent *branch;
    QColor color;
    QRect rect;
    bool onRight;
};

// Even branches go right and odd ones left, so reading order alternates like a radial map.
QList<PlacedCard> placeCards(const MindMapContent &content)
{
    QList<PlacedCard> right;
    QList<PlacedCard> left;
    for (qsizetype i = 0; i < content.branches.size(); ++i) {
        PlacedCard card{&content.branches[i], kBranchColors[static_cast<size_t>(i) % kBranchColors.size()],
                        QRect(), i % 2 == 0};
        (card.onRight ? right : left).append(card);
    }
    auto stack = [](QList<PlacedCard> &column, int x) {
        int total = 0;
        for (const PlacedCard &card : column)
            total += cardHeight(*card.branch);
        total += kCardGap * std::max<int>(0, static_cast<int>(column.size()) - 1);
        int y = std::max(kMargin, (kHeight - total) / 2);
        for (PlacedCard &card : column) {
            card.rect = QRect(x, y, kCardWidth, cardHeight(*card.branch));
            y += card.rect.height() + kCardGap;
        }
    };
    stack(right, kWidth - kMargin - kCardWidth);
    stack(left, kMargin);
    return right + left;
}

void drawConnector(QPainter &painter, const QRect &center, const PlacedCard &card)
{
    const QPointF from(card.onRight ? center.right() : center.left(), center.center().y());
    const QPointF to(card.onRight ? card.rect.left() : card.rect.right() + 1, card.rect.center().y());
    const qreal bend = (to.x() - from.x()) * 0.5;
    QPainterPath path(from);
    path.cubicTo(from + QPointF(bend, 0), to - QPointF(bend, 0), to);
    painter.setPen(QPen(card.color, 4, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card.color);
    painter.drawEllipse(to, 6, 6);
}

void drawCard(QPainter &painter, const PlacedCard &card, const QString &fontFamily)
{
    painter.setPen(QPen(card.color, 2.5));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(card.rect).adjusted(1, 1, -1, -1), 16, 16);

    const int innerWidth = card.rect.width() - kCardPadding * 2;
    const QFont titleFont = makeFont(fontFamily, 24, QFont::Bold);
    painter.setFont(titleFont);
    painter.setPen(card.color);
    const QRect titleRect(card.rect.left() + kCardPadding, card.rect.top() + kCardPadding, innerWidth,
                          kTitleHeight);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(card.branch->title, Qt::ElideRight, innerWidth));

    const QFont itemFont = makeFont(fontFamily, 19, QFont::Medium);
    const QFontMetrics itemMetrics(itemFont);
    painter.setFont(itemFont);
    int y = titleRect.bottom() + 1;
    for (const QString &item : card.branch->items) {
        const QRect line(titleRect.left(), y, innerWidth, kItemHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(card.color);
        painter.drawEllipse(QPointF(line.left() + 5, line.center().y() + 1), 4, 4);
        painter.setPen(QColor(0x3A, 0x41, 0x4C));
        const QRect textRect = line.adjusted(18, 0, 0, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         itemMetrics.elidedText(item, Qt::ElideRight, textRect.width()));
        y += kItemHeight;
    }
}

} // namespace

QImage paintMindMap(const MindMapContent &content, const QString &fontFamily)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(QColor(0xF6, 0xF7, 0xF9));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QFont centerFont = makeFont(fontFamily, 30, QFont::Black);
    const QFontMetrics centerMetrics(centerFont);
    const int maxCenterWidth = kWidth - 2 * (kMargin + kCardWidth) - 80;
    const int centerWidth =
        std::clamp(centerMetrics.horizontalAdvance(content.center) + 64, 200, maxCenterWidth);
    const QRect center((kWidth - centerWidth) / 2, (kHeight - kCenterHeight) / 2, centerWidth, kCenterHeight);

    const QList<PlacedCard> cards = placeCards(content);
    for (const PlacedCard &card : cards)
        drawConnector(painter, center, card);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x22, 0x28, 0x31));
    painter.drawRoundedRect(center, 24, 24);
    painter.setFont(centerFont);
    painter.setPen(Qt::white);
    painter.drawText(center.adjusted(20, 0, -20, 0), Qt::AlignCenter,
                     centerMetrics.elidedText(content.center, Qt::ElideRight, center.width() - 40));

    for (const PlacedCard &card : cards)
        drawCard(painter, card, fontFamily);

    painter.end();
    return image;
}
