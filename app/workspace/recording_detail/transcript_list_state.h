#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class QPropertyAnimation;
class QQuickItem;

// Keeps a transcript list's active sentence in view. When `activeIndex` changes (never while it
// stays the same, so the user may scroll away freely meanwhile), it waits for the next frame to
// be drawn and then, if that sentence's row is built, scrolls the list so that the space above
// the row is `alignment` of the viewport height minus the row's height, over 260 ms on an
// ease-out curve. A row the list has not built is not scrolled to.
class TranscriptListState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // The ListView showing the rows (its margins are the list's padding).
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(int activeIndex READ activeIndex WRITE setActiveIndex NOTIFY activeIndexChanged)

public:
    static constexpr double alignment = 0.36;
    static constexpr int scrollDurationMs = 260;

    explicit TranscriptListState(QObject *parent = nullptr);

    QQuickItem *view() const { return view_; }
    void setView(QQuickItem *view);
    int activeIndex() const { return activeIndex_; }
    void setActiveIndex(int index);

    // Scrolls the active row into view now, when it is built; false when there was nothing to do.
    bool scrollActiveSegmentIntoView();
    // Where the list's contentY goes to show a row at `rowY` (content coordinates) of
    // `rowHeight`, kept within the list's scroll range.
    static double alignedContentY(double rowY, double rowHeight, double viewportHeight, double minContentY,
                                  double maxContentY);

    void classBegin() override {}
    void componentComplete() override { ready_ = true; }

signals:
    void viewChanged();
    void activeIndexChanged();

private slots:
    void stopScrolling();

private:
    void scrollAfterNextFrame();

    QPointer<QQuickItem> view_;
    QPointer<QPropertyAnimation> animation_;
    int activeIndex_ = -1;
    bool ready_ = false;
    bool waitingForFrame_ = false;
};
