#include "worker_pool.h"

namespace localcloud {

WorkerPool::WorkerPool(std::size_t threads)
{
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i)
        threads_.emplace_back(&WorkerPool::work, this);
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> task)
{
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    if (idle_.empty())
        return;
    Idle *worker = idle_.back();
    idle_.pop_back();
    worker->woken = true;
    worker->wake.notify_one();
}

void WorkerPool::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
        for (Idle *worker : idle_) {
            worker->woken = true;
            worker->wake.notify_one();
        }
        idle_.clear();
    }
    for (std::thread &thread : threads_)
        thread.join();
}

void WorkerPool::work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!tasks_.empty()) {
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        if (stopping_)
            return;
        Idle me;
        idle_.push_back(&me);
        me.wake.wait(lock, [&] { return me.woken; });
    }
}

} // namespace localcloud
