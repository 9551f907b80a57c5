#pragma once

class QQuickWindow;

// Development hook, off unless its environment variables are set:
//   CORVANTA_FIRST_FRAME_REPORT=1  print one line about the first drawn frame to stdout
//                                  (monotonic time, geometry, minimum size, title)
//   CORVANTA_SCREENSHOT=path.png   save the window's first frame as a PNG
//   CORVANTA_QUIT_AFTER_FIRST_FRAME=1  close the window after the first frame
//   CORVANTA_SCREENSHOT_DELAY_MS=N  take the screenshot N ms after the first frame
//   CORVANTA_QUIT_DELAY_MS=N   close no earlier than N ms after the first frame
// Benchmarks and end-to-end tests use it to observe the real program from outside.
void installFirstFrameProbe(QQuickWindow *window);
