/*
 * Runs one job at a time on its own thread and posts the job's reports to the owner's thread. Each
 * start gets a new generation number and a new cancel flag. A posted task runs only while its
 * generation is still the worker's current one, so Abandon or a later Start silently drops what an
 * earlier job still sends.
 */
#include "session/posted_worker.h"

#include <utility>

namespace kav {

void PostedWorker::Job::Report(std::function<void()> task) const {
    // The check runs on the owner's thread, where generation_ is changed, so a stale report is
    // dropped before it runs.
    worker_.post_([&worker = worker_, generation = generation_, task = std::move(task)] {
        if (generation == worker.generation_)
            task();
    });
}

void PostedWorker::Job::Finish(std::function<void()> task) {
    finished_ = true;
    worker_.post_([&worker = worker_, generation = generation_, task = std::move(task)] {
        if (generation != worker.generation_)
            return;
        // running_ is cleared before `task`, so Running() already reads false inside it.
        worker.running_ = false;
        if (task)
            task();
    });
}

PostedWorker::~PostedWorker() {
    Cancel();
    Join();
}

void PostedWorker::Join() {
    if (thread_.joinable())
        thread_.join();
}

void PostedWorker::Cancel() {
    if (cancel_)
        cancel_->store(true);
}

void PostedWorker::Abandon() {
    Cancel();
    // Bumping the generation makes every task still queued from this job stale.
    ++generation_;
    running_ = false;
}

void PostedWorker::Start(std::function<void(Job& job)> job) {
    // The previous thread must be joined before thread_ is assigned again; assigning to a joinable
    // std::thread terminates the program.
    Cancel();
    Join();
    const unsigned generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // The job holds its own copy of the flag, so a later start that replaces cancel_ still reaches
    // it through Cancel, while the job keeps reading its own flag.
    thread_ = std::thread([this, generation, cancel = cancel_, job = std::move(job)] {
        Job context(*this, generation, cancel);
        job(context);
        if (!context.finished_)
            context.Finish();
    });
}

} // namespace kav
