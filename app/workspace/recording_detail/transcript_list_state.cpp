#include "transcript_list_state.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

TranscriptListState::TranscriptListState(QObject *parent) : QObject(parent) {}

void TranscriptListState::setView(QQuickItem *view)
{
    if (view == view_)
        return;
    if (view_)
        disconnect(view_, nullptr, this, nullptr);
    view_ = view;
    // The user's own scrolling wins over a scroll under way.
    if (view_)
        connect(view_, SIGNAL(movementStarted()), this, SLOT(stopScrolling()));
    emit viewChanged();
}

void TranscriptListState::setActiveIndex(int index)
{
    if (index == activeIndex_)
        return;
    activeIndex_ = index;
    emit activeIndexChanged();
    // The value the list is created with is where it starts, not a change to follow.
    if (ready_)
        scrollAfterNextFrame();
}

void TranscriptListState::scrollAfterNextFrame()
{
    QQuickWindow *window = view_ ? view_->window() : nullptr;
    if (!window || waitingForFrame_)
        return;
    waitingForFrame_ = true;
    // frameSwapped comes from the render thread; the scroll runs here, on the list's thread.
    connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            waitingForFrame_ = false;
            scrollActiveSegmentIntoView();
        },
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

void TranscriptListState::stopScrolling()
{
    if (animation_)
        animation_->stop();
}

double TranscriptListState::alignedContentY(double rowY, double rowHeight, double viewportHeight, double minContentY,
                                            double maxContentY)
{
    const double target = rowY - alignment * (viewportHeight - rowHeight);
    return std::clamp(target, minContentY, std::max(minContentY, maxContentY));
}

bool TranscriptListState::scrollActiveSegmentIntoView()
{
    if (!view_ || activeIndex_ < 0)
        return false;
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, activeIndex_));
    if (!row)
        return false;

    const double viewport = view_->height();
    const double topMargin = view_->property("topMargin").toDouble();
    const double bottomMargin = view_->property("bottomMargin").toDouble();
    const double originY = view_->property("originY").toDouble();
    const double contentHeight = view_->property("contentHeight").toDouble();
    const double minContentY = originY - topMargin;
    const double maxContentY = originY + contentHeight + bottomMargin - viewport;
    const double target = alignedContentY(row->y(), row->height(), viewport, minContentY, maxContentY);

    stopScrolling();
    auto *animation = new QPropertyAnimation(view_, "contentY", this);
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    animation->setEasingCurve(easeOut);
    animation->setDuration(scrollDurationMs);
    animation->setStartValue(view_->property("contentY"));
    animation->setEndValue(target);
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return true;
}
