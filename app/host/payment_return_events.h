#pragma once

#include <QObject>

// The application-wide payment-return events: the browser came back from the membership
// checkout. Events carry nothing and are not kept: one raised while nobody is connected is
// lost. Reached through CallbackRouter::paymentReturns().
class PaymentReturnEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void paymentReturned();
};
