#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <coroutine>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/app_exception.h"
#include "workspace/home_screen/workspace_backend.h"
#include "ui/workspace_clock.h"

// Test doubles of the workspace's seams: a clock whose time and timers move only when the
// test says so, and a backend that answers from fields, one event-loop turn later (as a
// network reply would), or holds its answers until released.

namespace fake_workspace {

// Coroutines waiting for the next turn of the event loop or for a gate.
inline int &pendingResumes()
{
    static int count = 0;
    return count;
}

inline void resumeOnNextTurn(std::coroutine_handle<> handle)
{
    ++pendingResumes();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [handle] {
            --pendingResumes();
            handle.resume();
        },
        Qt::QueuedConnection);
}

struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { resumeOnNextTurn(handle); }
    void await_resume() const noexcept {}
};

// Runs the event loop until every answer due has been delivered and applied.
inline void settle()
{
    for (int round = 0; round < 1000; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (pendingResumes() == 0)
            return;
    }
}

// Holds the calls that await it while closed; release() lets them all go on.
class Gate {
public:
    bool closed = false;

    auto operator co_await()
    {
        struct Awaiter {
            Gate &gate;
            bool await_ready() const noexcept { return !gate.closed; }
            void await_suspend(std::coroutine_handle<> handle) { gate.waiting_.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{*this};
    }

    int waiting() const { return int(waiting_.size()); }

    void release()
    {
        closed = false;
        for (auto handle : std::exchange(waiting_, {}))
            resumeOnNextTurn(handle);
    }

private:
    std::vector<std::coroutine_handle<>> waiting_;
};

class FakeClock : public WorkspaceClock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2025, 3, 14), QTime(9, 0))) : now_(std::move(start)) {}

    QDateTime now() const override { return now_; }

    std::unique_ptr<QObject> every(std::chrono::milliseconds interval, std::function<void()> onTick) override
    {
        auto handle = std::make_unique<QObject>();
        timers_.push_back({interval, now_.addMSecs(interval.count()), std::move(onTick), handle.get()});
        return handle;
    }

    // Timers still running with that interval.
    int running(std::chrono::milliseconds interval) const
    {
        return int(std::count_if(timers_.cbegin(), timers_.cend(),
                                 [interval](const Timer &t) { return t.handle && t.interval == interval; }));
    }

    // Moves time on, firing every timer that falls due, in order, each firing followed by
    // the work it started.
    void advance(std::chrono::milliseconds by)
    {
        const QDateTime target = now_.addMSecs(by.count());
        for (;;) {
            std::erase_if(timers_, [](const Timer &t) { return !t.handle; });
            auto next = std::min_element(timers_.begin(), timers_.end(),
                                         [](const Timer &a, const Timer &b) { return a.due < b.due; });
            if (next == timers_.end() || next->due > target)
                break;
            now_ = next->due;
            next->due = next->due.addMSecs(next->interval.count());
            auto tick = next->onTick; // the callback may cancel its own timer
            tick();
            settle();
        }
        now_ = target;
        settle();
    }

    void setNow(const QDateTime &now) { now_ = now; }

private:
    struct Timer {
        std::chrono::milliseconds interval;
        QDateTime due;
        std::function<void()> onTick;
        QPointer<QObject> handle;
    };
    QDateTime now_;
    std::vector<Timer> timers_;
};

// Answers from its fields; `fail` names the calls that throw; a closed gate holds a call.
class FakeBackend : public WorkspaceBackend {
public:
    QStringList calls;
    QStringList fail;
    Gate syncGate;
    Gate recordingsGate;
    Gate billingGate;
    Gate deletionGate;

    MembershipBillingStatus billing = [] {
        MembershipBillingStatus status;
        status.plan = QStringLiteral("none");
        status.status = QStringLiteral("inactive");
        return status;
    }();
    AiUsageStatus usage = [] {
        AiUsageStatus status;
        status.freeTotalSeconds = 18000;
        status.freeRemainingSeconds = 5400;
        status.freeNoteTotalCount = 3;
        status.freeNoteRemainingCount = 1;
        status.membershipPlan = QStringLiteral("none");
        status.freeBenefitActive = true;
        return status;
    }();
    std::optional<StorageQuota> quota = StorageQuota{104857600, 1572864};
    QList<CloudRecording> recordings;
    int shareLinks = 7;
    // Four empty notes unless a suite lists its own.
    QList<AiNote> notes = QList<AiNote>(4);
    // What generateAiNote answers, and what each call asked for.
    AiNoteContent generated;
    struct GenerateCall {
        QStringList recordingIds;
        QString period;
        QString mode;
    };
    QList<GenerateCall> generateCalls;
    Gate generateGate;
    // The message a failing call raises, by call; "<call> failed" when not given.
    QHash<QString, QString> failureMessages;
    std::optional<DeviceInfo> device = DeviceInfo{QStringLiteral("AI Quillon"), QStringLiteral("CVQ-1")};
    std::optional<supabase::User> current;
    // Per recording id: the audio address and AI result answered (nothing when absent), and a
    // gate that holds that recording's fetches while closed.
    std::map<QString, QString> audioUrls;
    std::map<QString, AiResult> aiResults;
    std::map<QString, Gate> audioUrlGates;
    std::map<QString, Gate> aiResultGates;
    supabase::Json profileRow = supabase::Json{{"display_name", "행 이름"}};
    bool deletionAccepted = true;

    int count(const QString &call) const { return int(calls.count(call)); }

    // Lets every fetch held at a recording's gate go on, so that none is left waiting at the
    // end of a test.
    void releaseRecordingGates()
    {
        for (auto &[id, gate] : audioUrlGates)
            gate.release();
        for (auto &[id, gate] : aiResultGates)
            gate.release();
    }

    QCoro::Task<SyncResult> syncMembership() override
    {
        auto entering = enter(QStringLiteral("sync"));
        co_await std::move(entering);
        co_await syncGate;
        co_return SyncResult{true, QStringLiteral("active"), QString()};
    }
    QCoro::Task<MembershipBillingStatus> fetchBillingStatus() override
    {
        auto entering = enter(QStringLiteral("billing"));
        co_await std::move(entering);
        co_await billingGate;
        co_return copy(billing);
    }
    QCoro::Task<AiUsageStatus> fetchAiUsageStatus() override
    {
        auto entering = enter(QStringLiteral("usage"));
        co_await std::move(entering);
        co_return copy(usage);
    }
    QCoro::Task<std::optional<StorageQuota>> fetchStorageQuota() override
    {
        auto entering = enter(QStringLiteral("quota"));
        co_await std::move(entering);
        co_return copy(quota);
    }
    QCoro::Task<QList<CloudRecording>> listRecordings() override
    {
        auto entering = enter(QStringLiteral("recordings"));
        co_await std::move(entering);
        co_await recordingsGate;
        co_return copy(recordings);
    }
    QCoro::Task<QList<ShareLink>> listShareLinks() override
    {
        auto entering = enter(QStringLiteral("shares"));
        co_await std::move(entering);
        co_return QList<ShareLink>(shareLinks);
    }
    QCoro::Task<QList<AiNote>> listAiNotes() override
    {
        auto entering = enter(QStringLiteral("notes"));
        co_await std::move(entering);
        co_return copy(notes);
    }
    QCoro::Task<AiNoteContent> generateAiNote(QStringList recordingIds, QString period, QString mode) override
    {
        generateCalls.append({recordingIds, period, mode});
        auto entering = enter(QStringLiteral("generate"));
        co_await std::move(entering);
        co_await generateGate;
        co_return copy(generated);
    }
    QCoro::Task<> deleteAiNote(QString noteId) override
    {
        auto entering = enter(QStringLiteral("deleteNote"));
        co_await std::move(entering);
        notes.removeIf([&](const AiNote &note) { return note.id == noteId; });
    }
    QCoro::Task<std::optional<DeviceInfo>> fetchRegisteredDevice() override
    {
        auto entering = enter(QStringLiteral("device"));
        co_await std::move(entering);
        co_return copy(device);
    }
    QCoro::Task<> deleteRecording(QString recordingId) override
    {
        auto entering = enter(QStringLiteral("delete"));
        co_await std::move(entering);
        recordings.removeIf([&](const CloudRecording &r) { return r.id == recordingId; });
    }
    QCoro::Task<std::optional<QString>> fetchAudioUrl(QString recordingId) override
    {
        auto entering = enter(QStringLiteral("audioUrl"));
        co_await std::move(entering);
        co_await audioUrlGates[recordingId];
        const auto found = audioUrls.find(recordingId);
        co_return found == audioUrls.end() ? std::nullopt : std::optional(found->second);
    }
    QCoro::Task<std::optional<AiResult>> fetchAiResult(QString recordingId) override
    {
        auto entering = enter(QStringLiteral("aiResult"));
        co_await std::move(entering);
        co_await aiResultGates[recordingId];
        const auto found = aiResults.find(recordingId);
        co_return found == aiResults.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<supabase::User> currentUser() override { return current; }
    QCoro::Task<std::optional<supabase::Json>> fetchUserProfile(supabase::User) override
    {
        auto entering = enter(QStringLiteral("profile"));
        co_await std::move(entering);
        co_return std::optional(copy(profileRow));
    }
    QCoro::Task<> signOut() override
    {
        auto entering = enter(QStringLiteral("signOut"));
        co_await std::move(entering);
    }
    QCoro::Task<bool> requestAccountDeletion() override
    {
        auto entering = enter(QStringLiteral("requestDeletion"));
        co_await std::move(entering);
        co_await deletionGate;
        co_return deletionAccepted;
    }

private:
    // Answers are copies: g++ 12 moves from a member named in a co_return.
    template <typename T>
    static T copy(const T &value)
    {
        return value;
    }

    // Records the call, waits one turn as a reply would, then fails it when asked to. Callers
    // await it through a named variable: g++ 12 destroys temporaries of a co_await twice.
    QCoro::Task<> enter(QString call)
    {
        calls << call;
        co_await NextTurn{};
        if (fail.contains(call))
            throw AppException(failureMessages.value(call, call + QStringLiteral(" failed")));
    }
};

} // namespace fake_workspace
