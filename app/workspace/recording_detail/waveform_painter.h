#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/sharp_painted_item.h"

// The player's decorative waveform, which doubles as its seek bar: bars 8 apart whose heights
// follow a sine from a phase taken from the recording's file name (same name, same bars), the
// played ones in the accent colour. The bars do not come from the audio.
class WaveformPainter : public SharpPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY seedChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor playedColor READ playedColor WRITE setPlayedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor restColor READ restColor WRITE setRestColor NOTIFY colorsChanged)

public:
    static constexpr qreal strokeWidth = 5;

    struct Bar {
        QLineF line;
        bool played = false;
    };

    explicit WaveformPainter(QQuickItem *parent = nullptr);

    int seed() const { return seed_; }
    void setSeed(int seed);
    double progress() const { return progress_; }
    // Repaints only when the number of played bars changes: the picture is the same otherwise.
    void setProgress(double progress);
    QColor playedColor() const { return playedColor_; }
    void setPlayedColor(const QColor &color);
    QColor restColor() const { return restColor_; }
    void setRestColor(const QColor &color);

    // A deterministic 32-bit hash of the file name (FNV-1a over its UTF-16 units).
    static int seedFor(const QString &fileName);
    // The bars on an area of that size: at least 8, one per 8 points of width (the last ones
    // may lie beyond a narrow area's right edge).
    static QList<Bar> bars(QSizeF area, int seed, double progress);
    static int playedBars(qreal width, double progress);

    void paint(QPainter *painter) override;

signals:
    void seedChanged();
    void progressChanged();
    void colorsChanged();

private:
    int seed_ = 0;
    double progress_ = 0;
    QColor playedColor_;
    QColor restColor_;
};
