#pragma once

#include <QString>

// Where the application library is: $CORVANTA_APP_LIBRARY when set (tests, development), else
// <program folder>/../lib/corvanta/libcorvanta-app.so, which holds in the build and install trees alike.
QString applicationLibraryPath();
