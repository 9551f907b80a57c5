#pragma once

#include <QObject>
#include <QQuickWindow>
#include <QTest>

// Waits until the window has drawn a frame: layouts and lists place the items they made or were
// told of (a row inserted into a list among them) when they are polished, just before a frame.
inline bool waitForNextFrame(QQuickWindow *window, int timeoutMs = 2000)
{
    bool drawn = false;
    const auto connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&drawn] { drawn = true; });
    window->update();
    const bool done = QTest::qWaitFor([&drawn] { return drawn; }, timeoutMs);
    QObject::disconnect(connection);
    return done;
}
