#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

#include "account/membership/membership_backend.h"
#include "account/membership/membership_prompts.h"
#include "base/app_exception.h"
#include "fake_workspace.h"

// Test doubles of the membership operations: a backend that answers from fields one turn
// later (or holds its calls at a gate), and a recorder of the dialogs asked of the view that
// answers them as the test says.

namespace fake_membership {

class FakeMembershipBackend : public MembershipBackend {
public:
    // "checkout:monthly", "preview:annual", "confirm:annual:-2950", "cancel", "resume",
    // "open:<address>", in call order.
    QStringList calls;
    // Calls that raise instead of answering (as a failed session guard does): "checkout",
    // "preview", "confirm", "cancel", "resume", "open".
    QStringList fail;
    fake_workspace::Gate gate;

    CheckoutResult checkout{QStringLiteral("checkout"), QString(), true, QStringLiteral("https://pay.test/checkout/1")};
    std::optional<PlanChangePreview> preview = [] {
        PlanChangePreview p;
        p.currentPlan = QStringLiteral("monthly");
        p.newPlan = QStringLiteral("annual");
        p.newPriceKrw = 60180;
        p.prorationCents = -2950;
        p.immediateChargeCents = 57230;
        p.amountDueCents = 57230;
        p.cardLast4 = QStringLiteral("4242");
        p.cardBrand = QStringLiteral("visa");
        return p;
    }();
    PlanChangeResult confirm{true, QStringLiteral("연간 맴버쉽으로 변경되었습니다.")};
    MembershipActionResult cancel{true, QStringLiteral("다음 결제일에 맴버쉽이 해지됩니다."), QStringLiteral("cancel_scheduled")};
    MembershipActionResult resume{true, QStringLiteral("맴버쉽이 다음 결제일에 자동으로 갱신됩니다."),
                                  QStringLiteral("resumed")};

    QCoro::Task<CheckoutResult> startCheckout(QString plan) override
    {
        auto entering = enter(QStringLiteral("checkout"), QStringLiteral("checkout:") + plan);
        co_await std::move(entering);
        co_return copy(checkout);
    }
    QCoro::Task<std::optional<PlanChangePreview>> previewPlanChange(QString plan) override
    {
        auto entering = enter(QStringLiteral("preview"), QStringLiteral("preview:") + plan);
        co_await std::move(entering);
        co_return copy(preview);
    }
    QCoro::Task<PlanChangeResult> confirmPlanChange(QString plan, qint64 expectedProrationCents) override
    {
        auto entering = enter(QStringLiteral("confirm"),
                              QStringLiteral("confirm:%1:%2").arg(plan).arg(expectedProrationCents));
        co_await std::move(entering);
        co_return copy(confirm);
    }
    QCoro::Task<MembershipActionResult> cancelMembership() override
    {
        auto entering = enter(QStringLiteral("cancel"), QStringLiteral("cancel"));
        co_await std::move(entering);
        co_return copy(cancel);
    }
    QCoro::Task<MembershipActionResult> resumeMembership() override
    {
        auto entering = enter(QStringLiteral("resume"), QStringLiteral("resume"));
        co_await std::move(entering);
        co_return copy(resume);
    }
    QCoro::Task<> openAddress(QString address) override
    {
        auto entering = enter(QStringLiteral("open"), QStringLiteral("open:") + address);
        co_await std::move(entering);
    }

    // The calls that reached the cloud, without the openings.
    QStringList cloudCalls() const
    {
        QStringList cloud;
        for (const QString &call : calls)
            if (!call.startsWith(QLatin1String("open:")))
                cloud << call;
        return cloud;
    }

private:
    template <typename T>
    static T copy(const T &value)
    {
        return value;
    }

    QCoro::Task<> enter(QString kind, QString call)
    {
        calls << call;
        co_await fake_workspace::NextTurn{};
        co_await gate;
        if (fail.contains(kind))
            throw AppException(kind + QStringLiteral(" failed"));
    }
};

// The dialogs asked of the view, oldest first; each is answered by the test (or at once,
// for the kinds given an automatic answer).
class PromptRecorder : public QObject {
    Q_OBJECT

public:
    struct Prompt {
        QString kind; // "info", "manage", "planChange", "store"
        QString title;
        QString message;
        bool refund = false;
        QVariantMap texts;
        QPointer<DialogRequest> request;
    };

    QList<Prompt> prompts;
    // Every change of the progress dialog, in order.
    QList<bool> progress;
    // Kinds answered as soon as they are shown, and with what.
    QMap<QString, QVariant> autoAnswer;

    void attach(MembershipPrompts *prompts)
    {
        connect(prompts, &MembershipPrompts::infoRequested, this,
                [this](DialogRequest *r) { record({QStringLiteral("info"), r->title(), r->message(), false, {}, r}); });
        connect(prompts, &MembershipPrompts::manageConfirmationRequested, this, [this](DialogRequest *r, bool refund) {
            record({QStringLiteral("manage"), r->title(), r->message(), refund, {}, r});
        });
        connect(prompts, &MembershipPrompts::planChangeConfirmationRequested, this,
                [this](DialogRequest *r, const QVariantMap &texts) {
                    record({QStringLiteral("planChange"), r->title(), r->message(), false, texts, r});
                });
        connect(prompts, &MembershipPrompts::storeDialogRequested, this,
                [this](DialogRequest *r) { record({QStringLiteral("store"), r->title(), r->message(), false, {}, r}); });
        connect(prompts, &MembershipPrompts::progressShownChanged, this,
                [this, prompts] { progress << prompts->progressShown(); });
    }

    QStringList kinds() const
    {
        QStringList out;
        for (const Prompt &p : prompts)
            out << p.kind;
        return out;
    }

    // Answers the newest prompt, which must still be waiting.
    void answerLast(const QVariant &value = QVariant())
    {
        if (!prompts.isEmpty() && prompts.last().request)
            prompts.last().request->answer(value);
        fake_workspace::settle();
    }

private:
    void record(Prompt prompt)
    {
        prompts << prompt;
        if (autoAnswer.contains(prompt.kind))
            prompt.request->answer(autoAnswer.value(prompt.kind));
    }
};

} // namespace fake_membership
