#include "terms_dialog.h"

#include "ui/modal_dialog.h"

QCoro::Task<> showTermsDialog(QQuickItem *context)
{
    auto showing = runModalDialog(context, QStringLiteral("account/legal/TermsDialog.qml"), {});
    co_await std::move(showing);
}
