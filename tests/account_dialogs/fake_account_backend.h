#pragma once

#include <QCoro/QCoroTimer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "account/account_backend.h"
#include "account/sign_up/delayed_call.h"

// A backend whose answers the test scripts: each operation records what it was asked, waits
// `delay`, then answers what its scripted function gives (or throws what it throws).
class FakeAccountBackend : public AccountBackend, public std::enable_shared_from_this<FakeAccountBackend> {
public:
    std::chrono::milliseconds delay{10};

    std::function<bool(const QString &email)> registeredAnswer = [](const QString &) { return false; };
    std::function<ActionResult()> signUpAnswer = [] { return ActionResult::succeeded(); };
    std::function<ActionResult()> resendAnswer = [] { return ActionResult::succeeded(); };
    std::function<ActionResult(const supabase::Json &body)> resetAnswer = [](const supabase::Json &) {
        return ActionResult::succeeded();
    };
    std::function<void()> upsertAnswer = [] {};
    std::function<std::optional<QString>()> pickAnswer = [] { return std::nullopt; };

    QStringList registeredRequests;
    QStringList signUpRequests; // "e-mail|password|marketing"
    QStringList resendRequests;
    std::vector<supabase::Json> resetRequests;
    QStringList upsertRequests; // "name|address" ("-" for none)
    int pickRequests = 0;
    int finished = 0;

    QCoro::Task<bool> isEmailRegistered(QString email) override
    {
        registeredRequests << email;
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        co_return self->registeredAnswer(email);
    }

    QCoro::Task<ActionResult> signUp(QString email, QString password, bool marketingOptIn) override
    {
        signUpRequests << email + '|' + password + '|' + (marketingOptIn ? "true" : "false");
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        co_return self->signUpAnswer();
    }

    QCoro::Task<ActionResult> resendSignupEmail(QString email) override
    {
        resendRequests << email;
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        co_return self->resendAnswer();
    }

    QCoro::Task<ActionResult> invokePasswordResetCode(supabase::Json body) override
    {
        resetRequests.push_back(body);
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        co_return self->resetAnswer(body);
    }

    QCoro::Task<> upsertUserProfile(QString displayName, std::optional<QString> avatarUrl) override
    {
        upsertRequests << displayName + '|' + avatarUrl.value_or(QStringLiteral("-"));
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        self->upsertAnswer();
    }

    QCoro::Task<std::optional<QString>> pickAndUploadProfileImage() override
    {
        ++pickRequests;
        auto self = shared_from_this();
        co_await QCoro::sleepFor(delay);
        ++self->finished;
        co_return self->pickAnswer();
    }
};

// A scheduler whose delayed calls run only when the test says so.
class ManualScheduler {
public:
    struct Entry {
        std::chrono::milliseconds delay;
        std::function<void()> action;
        bool cancelled = false;
        bool ran = false;
    };

    DelayedCallScheduler scheduler()
    {
        return [this](std::chrono::milliseconds delay, std::function<void()> action) -> std::unique_ptr<DelayedCall> {
            entries.push_back(std::make_shared<Entry>(Entry{delay, std::move(action)}));
            return std::make_unique<Handle>(entries.back());
        };
    }

    // Calls still waiting to run.
    std::vector<std::shared_ptr<Entry>> pending() const
    {
        std::vector<std::shared_ptr<Entry>> waiting;
        for (const auto &entry : entries) {
            if (!entry->cancelled && !entry->ran)
                waiting.push_back(entry);
        }
        return waiting;
    }

    // Runs every waiting call, as if their delays had passed.
    void runPending()
    {
        for (const auto &entry : pending()) {
            entry->ran = true;
            entry->action();
        }
    }

    std::vector<std::shared_ptr<Entry>> entries;

private:
    class Handle : public DelayedCall {
    public:
        explicit Handle(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        ~Handle() override { entry_->cancelled = entry_->cancelled || !entry_->ran; }

    private:
        std::shared_ptr<Entry> entry_;
    };
};
