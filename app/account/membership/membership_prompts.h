#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "cloud/models/plan_change_preview.h"
#include "membership_rules.h"
#include "ui/dialog_request.h"

// The small dialogs of the membership operations, asked of the view that shows them (the
// membership dialog or the status card): one signal per dialog with the request to answer
// once it closes, and the progress dialog as a flag. Each wait completes with "no" when this
// object goes away meanwhile.
class MembershipPrompts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the membership dialog and the status card.")
    // The blocking progress dialog of a manage action is shown.
    Q_PROPERTY(bool progressShown READ progressShown NOTIFY progressShownChanged)

public:
    using QObject::QObject;

    bool progressShown() const { return progressShown_; }
    void setProgressShown(bool shown);

    // A title, a message and "확인"; completes once closed.
    QCoro::Task<> showInfo(QString title, QString message);
    // "결제를 진행할 수 없습니다" with the message, or the default text when it is empty.
    QCoro::Task<> showPaymentError(QString message);
    // The manage action's question under its label; true only for an explicit yes.
    QCoro::Task<bool> confirmManage(QString actionLabel);
    // The amounts of the preview and the agreement to the charge; true for "확인하고 변경".
    QCoro::Task<bool> confirmPlanChange(PlanChangePreview preview);
    // The store's own management; true for "Play Store 열기".
    QCoro::Task<bool> askToOpenStore();

signals:
    void progressShownChanged();
    // Title and message given; any answer once closed.
    void infoRequested(DialogRequest *request);
    // Title (the action label) and message given; answer true to go ahead. The confirming
    // button is red for a refund.
    void manageConfirmationRequested(DialogRequest *request, bool refund);
    // The texts of PlanChangeTexts by name; answer true to change.
    void planChangeConfirmationRequested(DialogRequest *request, const QVariantMap &texts);
    // Title and message given; answer true to open the store.
    void storeDialogRequested(DialogRequest *request);

private:
    bool progressShown_ = false;
};
