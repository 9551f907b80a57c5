#include "window_placement.h"

#include <algorithm>

QPoint centredWindowPosition(const QSize &frame, const QRect &available)
{
    const int x = available.x() + (available.width() - frame.width()) / 2;
    const int y = available.y() + (available.height() - frame.height()) / 2;
    return {std::max(x, available.x()), std::max(y, available.y())};
}
