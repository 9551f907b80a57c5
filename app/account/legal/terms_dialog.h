#pragma once

#include <QCoro/QCoroTask>

class QQuickItem;

// The terms of service and privacy policy side by side, shown modally over the window of
// `context` (any item of the page that opens it), inset 76 across and 58 down from the window's
// edges; completes once closed, at once with no context.
QCoro::Task<> showTermsDialog(QQuickItem *context);
