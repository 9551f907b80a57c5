#include "waveform_painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

int barCount(qreal width)
{
    return std::max(8, int(std::floor(width / 8)));
}

} // namespace

WaveformPainter::WaveformPainter(QQuickItem *parent) : SharpPaintedItem(parent) {}

void WaveformPainter::setSeed(int seed)
{
    if (seed == seed_)
        return;
    seed_ = seed;
    emit seedChanged();
    update();
}

void WaveformPainter::setProgress(double progress)
{
    if (progress == progress_)
        return;
    const bool newPicture = playedBars(width(), progress) != playedBars(width(), progress_);
    progress_ = progress;
    emit progressChanged();
    if (newPicture)
        update();
}

void WaveformPainter::setPlayedColor(const QColor &color)
{
    if (color == playedColor_)
        return;
    playedColor_ = color;
    emit colorsChanged();
    update();
}

void WaveformPainter::setRestColor(const QColor &color)
{
    if (color == restColor_)
        return;
    restColor_ = color;
    emit colorsChanged();
    update();
}

int WaveformPainter::seedFor(const QString &fileName)
{
    quint32 hash = 2166136261u;
    for (const QChar unit : fileName) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    return int(hash);
}

int WaveformPainter::playedBars(qreal width, double progress)
{
    const double share = std::isnan(progress) ? 0.0 : std::clamp(progress, 0.0, 1.0);
    return int(std::floor(barCount(width) * share));
}

QList<WaveformPainter::Bar> WaveformPainter::bars(QSizeF area, int seed, double progress)
{
    const int count = barCount(area.width());
    const int played = playedBars(area.width(), progress);
    const qreal centre = area.height() / 2;
    const int phase = int(std::abs(qint64(seed)) % 17);
    QList<Bar> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qreal barHeight = (std::sin((phase + i) * 0.82) + 1) / 2 * (area.height() - 10) + 8;
        const qreal x = i * 8 + 2;
        out.append({QLineF(x, centre - barHeight / 2, x, centre + barHeight / 2), i < played});
    }
    return out;
}

void WaveformPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPen played(playedColor_, strokeWidth, Qt::SolidLine, Qt::RoundCap);
    const QPen rest(restColor_, strokeWidth, Qt::SolidLine, Qt::RoundCap);
    for (const Bar &bar : bars(size(), seed_, progress_)) {
        painter->setPen(bar.played ? played : rest);
        painter->drawLine(bar.line);
    }
}
