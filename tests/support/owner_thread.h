#pragma once
// The owner's thread of a posted worker (session/posted_worker.h) as a queue of tasks that
// the test runs itself, on its own thread.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace kav::test {

class OwnerThread {
  public:
    // The `post` to hand to a worker: queues the task, from any thread.
    std::function<void(std::function<void()>)> Post() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
            ready_.notify_one();
        };
    }
    // Runs posted tasks until `done` holds.
    void RunUntil(const std::function<bool()>& done) {
        while (!done()) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !tasks_.empty(); });
            RunFront(lock);
        }
    }
    // Runs the tasks posted within `wait` of each other, then returns.
    void RunFor(std::chrono::milliseconds wait) {
        for (;;) {
            std::unique_lock lock(mutex_);
            if (!ready_.wait_for(lock, wait, [&] { return !tasks_.empty(); }))
                return;
            RunFront(lock);
        }
    }

  private:
    void RunFront(std::unique_lock<std::mutex>& lock) {
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace kav::test
