#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/membership/membership_backend.h"
#include "account/membership/membership_prompts.h"
#include "cloud/models/ai_usage_status.h"
#include "cloud/models/membership_billing_status.h"
#include "workspace/home_screen/home_screen_state.h"

// What the membership status card says about the account's plan.
struct MembershipStatusCardTexts {
    // An active or unlimited membership, or a billing status that is exactly "active".
    bool member = false;
    QString title;
    QString description;
    QString badge;
    QString actionLabel;

    bool operator==(const MembershipStatusCardTexts &) const = default;
};

// Absent records stand in as their fallbacks.
MembershipStatusCardTexts membershipStatusCardTexts(const std::optional<AiUsageStatus> &usage,
                                                    const std::optional<MembershipBillingStatus> &billing);

// The plan summary of the settings page over the home screen's records, and its two actions:
// opening the membership dialog and managing an active membership right from the card. It
// keeps nothing: the texts follow the home screen's loads.
class MembershipStatusCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    Q_PROPERTY(bool member READ member NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    Q_PROPERTY(QString badge READ badge NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(MembershipPrompts *prompts READ prompts CONSTANT)

public:
    explicit MembershipStatusCardModel(QObject *parent = nullptr);

    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);
    // The cloud unless replaced (tests).
    void setBackend(std::shared_ptr<MembershipBackend> backend) { backend_ = std::move(backend); }

    bool member() const { return texts_.member; }
    QString title() const { return texts_.title; }
    QString description() const { return texts_.description; }
    QString badge() const { return texts_.badge; }
    QString actionLabel() const { return texts_.actionLabel; }
    MembershipPrompts *prompts() const { return prompts_; }

    // "연간으로 변경" and "맴버쉽 결제": the home screen's membership dialog.
    Q_INVOKABLE void openMembership();
    // The outlined button: cancel, refund or resume under the card's label. Unlike the
    // dialog, a store-bought membership goes the same way (the server answers for the store).
    Q_INVOKABLE void manage() { manageMembership(); }
    QCoro::Task<> manageMembership();

signals:
    void homeScreenChanged();
    void changed();

private:
    void refresh();

    QPointer<HomeScreenState> homeScreen_;
    std::shared_ptr<MembershipBackend> backend_ = makeCloudMembershipBackend();
    MembershipStatusCardTexts texts_;
    MembershipPrompts *prompts_;
};
