#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace localcloud {

// A fixed set of threads that run tasks, the most recently idle thread first. Requests come
// from any connection to any worker; waking the workers in turn would give each of them its
// own database connection and caches, where a run of requests needs a few of them.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void enqueue(std::function<void()> task);
    // Runs the tasks still queued, then ends the threads.
    void shutdown();

private:
    // An idle worker, waiting to be handed work.
    struct Idle {
        std::condition_variable wake;
        bool woken = false;
    };

    void work();

    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;   // guarded by mutex_
    std::vector<Idle *> idle_;                  // guarded by mutex_; the most recently idle last
    bool stopping_ = false;                     // guarded by mutex_
    std::vector<std::thread> threads_;
};

} // namespace localcloud
