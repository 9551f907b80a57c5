#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <array>
#include <memory>
#include <optional>

#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"
#include "membership_backend.h"
#include "membership_prompts.h"
#include "membership_rules.h"
#include "ui/row_list_model.h"
#include "ui/workspace_clock.h"

// State of the membership dialog: the records it was opened with, the plan chosen, the six
// consents, and what follows from them (mode, prices, texts, the pay button); and the
// operations of its buttons: checkout in the browser, the switch to annual, managing an
// active membership. Everything is worked out again at every change, so the remaining credit
// follows the clock. Closing leaves as a signal for the view; after each wait an operation
// stops silently once the dialog has closed.
class MembershipDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by showMembershipDialog")
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // The current-membership card (any active membership).
    Q_PROPERTY(bool membershipActive READ membershipActive NOTIFY changed)
    Q_PROPERTY(bool annualMember READ annualMember NOTIFY changed)
    // An active monthly member moving to annual.
    Q_PROPERTY(bool upgrade READ upgrade NOTIFY changed)
    Q_PROPERTY(bool newPurchase READ newPurchase NOTIFY changed)
    Q_PROPERTY(bool monthlySelected READ monthlySelected NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

    Q_PROPERTY(QString currentPlanText READ currentPlanText NOTIFY changed)
    Q_PROPERTY(QString lastUsableDayText READ lastUsableDayText NOTIFY changed)
    Q_PROPERTY(QString refundText READ refundText NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)

    Q_PROPERTY(bool monthlyTileSelected READ monthlyTileSelected NOTIFY changed)
    Q_PROPERTY(bool annualTileSelected READ annualTileSelected NOTIFY changed)
    Q_PROPERTY(QString annualTileTitle READ annualTileTitle NOTIFY changed)
    Q_PROPERTY(QString annualTilePrice READ annualTilePrice NOTIFY changed)
    Q_PROPERTY(QString annualTileCaption READ annualTileCaption NOTIFY changed)

    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(QString servicePeriod READ servicePeriod NOTIFY changed)
    Q_PROPERTY(QString creditText READ creditText NOTIFY changed)
    Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY changed)

    // The consent rows shown: key (0..5), title, description, checked.
    Q_PROPERTY(RowListModel *consents READ consents CONSTANT)
    Q_PROPERTY(bool consentsAccepted READ consentsAccepted NOTIFY changed)
    Q_PROPERTY(bool payEnabled READ payEnabled NOTIFY changed)
    Q_PROPERTY(QString payLabel READ payLabel NOTIFY changed)

    Q_PROPERTY(MembershipPrompts *prompts READ prompts CONSTANT)

public:
    // "[필수] 주문내용 확인 및 결제 진행 동의" .. "[필수] 업그레이드 차액 결제 안내 동의".
    static constexpr int consentCount = 6;
    static constexpr int upgradeChargeConsent = 5;

    // Absent records stand in as their fallbacks.
    MembershipDialogState(std::optional<AiUsageStatus> usage, std::optional<MembershipBillingStatus> billing,
                          std::shared_ptr<MembershipBackend> backend, std::shared_ptr<WorkspaceClock> clock,
                          QObject *parent = nullptr);

    MembershipDialogMode mode() const;
    QString headerText() const;
    bool membershipActive() const { return mode() != MembershipDialogMode::newPurchase; }
    bool annualMember() const { return mode() == MembershipDialogMode::annualMember; }
    bool upgrade() const { return mode() == MembershipDialogMode::switchToAnnual; }
    bool newPurchase() const { return mode() == MembershipDialogMode::newPurchase; }
    bool monthlySelected() const { return monthlySelected_; }
    bool busy() const { return busy_; }

    QString currentPlanText() const;
    QString lastUsableDayText() const;
    QString refundText() const;
    QString actionLabel() const { return billing_.actionLabel; }

    bool monthlyTileSelected() const { return monthlySelected_; }
    bool annualTileSelected() const { return upgrade() || !monthlySelected_; }
    QString annualTileTitle() const;
    QString annualTilePrice() const;
    QString annualTileCaption() const;

    qint64 creditKrw() const;
    qint64 orderPriceKrw() const;
    bool annualOrder() const { return !monthlySelected_ || upgrade(); }
    QString productName() const;
    QString servicePeriod() const;
    QString creditText() const;
    QString totalText() const { return formatWon(orderPriceKrw()); }
    QString noticeText() const;

    RowListModel *consents() const { return consents_; }
    bool consent(int index) const { return consentValues_.at(std::size_t(index)); }
    bool consentsAccepted() const;
    bool payEnabled() const { return consentsAccepted() && !busy_; }
    QString payLabel() const;

    MembershipPrompts *prompts() const { return prompts_; }

    Q_INVOKABLE void selectMonthly() { setMonthlySelected(true); }
    Q_INVOKABLE void selectAnnual() { setMonthlySelected(false); }
    // One consent row flips; "전체 동의" sets all six, the hidden sixth too.
    Q_INVOKABLE void toggleConsent(int index);
    Q_INVOKABLE void setAllConsents(bool accepted);

    // The pay button; does nothing while it is disabled.
    Q_INVOKABLE void pay();
    // The current-membership card's button, with the server's label.
    Q_INVOKABLE void manage() { manageMembership(billing_.actionLabel); }
    // The close icon.
    Q_INVOKABLE void close() { requestClose(); }
    // The view's dialog has closed, whatever closed it.
    Q_INVOKABLE void markClosed() { closed_ = true; }

    QCoro::Task<> checkout();
    QCoro::Task<> changePlanToAnnual(QString plan);
    QCoro::Task<> manageMembership(QString actionLabel);
    QCoro::Task<> openGooglePlaySubscriptions();

signals:
    void changed();
    // The view should close the dialog (without a value).
    void closeRequested();

private:
    void setMonthlySelected(bool monthly);
    void setBusy(bool busy);
    void rebuild();
    void requestClose();
    bool stillOpen() const { return !closed_; }

    AiUsageStatus usage_;
    MembershipBillingStatus billing_;
    std::shared_ptr<MembershipBackend> backend_;
    std::shared_ptr<WorkspaceClock> clock_;
    bool monthlySelected_ = true;
    bool busy_ = false;
    bool closed_ = false;
    std::array<bool, consentCount> consentValues_{};
    RowListModel *consents_;
    MembershipPrompts *prompts_;
};
