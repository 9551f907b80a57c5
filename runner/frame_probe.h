#pragma once

class QQuickWindow;

// Development hook, off unless its environment variables are set:
//   CORVANTA_FIRST_FRAME_REPORT=1  print one line about the first drawn frame to stdout
//                                  (monotonic time, geometry, minimum size, title)
//   CORVANTA_FRAME_MARK=name[,name...]  print one line with the monotonic time of the first
//                                  frame drawn while a visible item of that objectName is in
//                                  the window; several names are waited for in turn, each
//                                  after the one before. Focus and keys wait for the first
//                                  marked frame, the screenshot and closing for the last
//   CORVANTA_FRAME_LOG=1           print the monotonic time of every swapped frame
//   CORVANTA_FOCUS_ITEM=name       give the item of that objectName the keyboard focus
//   CORVANTA_KEYS=text             then type the text into the focused item, a newline as
//                                  Return, and print the time just before the last key
//   CORVANTA_SCREENSHOT=path.png   save the window as a PNG
//   CORVANTA_QUIT_AFTER_FIRST_FRAME=1  close the window afterwards
//   CORVANTA_SCREENSHOT_DELAY_MS=N  take the screenshot N ms after the frame
//   CORVANTA_QUIT_DELAY_MS=N   close no earlier than N ms after the frame
// Benchmarks and end-to-end tests use it to observe a real program from outside.
void installFrameProbe(QQuickWindow *window);
