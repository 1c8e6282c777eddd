#pragma once
// One job at a time on a worker thread of its own, for an owner that must not block (a
// window): the job reports back through `post`, which runs a task on the owner's thread (the
// thread that made the worker and calls everything here). `post` must drop the tasks it has
// not run yet once the worker is gone (a Qt receiver object does).
//
// A new start stops the job under way and waits for its thread; the reports of earlier starts
// are dropped on the owner's thread, so the owner only ever hears from its latest start.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kav {

class PostedWorker {
  public:
    using Post = std::function<void(std::function<void()>)>;

    // What the job sees on its thread.
    class Job {
      public:
        // Raised by Cancel, Abandon, a new start or the worker's end.
        const std::atomic<bool>& CancelFlag() const { return *cancel_; }
        bool Cancelled() const { return cancel_->load(std::memory_order_relaxed); }
        // Runs `task` on the owner's thread, unless a later start came first.
        void Report(std::function<void()> task) const;
        // The job's last report: Running() is false by the time `task` runs. A job that
        // returns without it is marked finished all the same.
        void Finish(std::function<void()> task = {});

      private:
        friend class PostedWorker;
        Job(PostedWorker& worker, unsigned generation, std::shared_ptr<std::atomic<bool>> cancel)
            : worker_(worker), generation_(generation), cancel_(std::move(cancel)) {}

        PostedWorker& worker_;
        unsigned generation_;
        std::shared_ptr<std::atomic<bool>> cancel_;
        bool finished_ = false;
    };

    explicit PostedWorker(Post post) : post_(std::move(post)) {}
    // Stops the job under way and waits for its thread.
    ~PostedWorker();
    PostedWorker(const PostedWorker&) = delete;
    PostedWorker& operator=(const PostedWorker&) = delete;

    // Runs `job` on a new thread, stopping the one under way first.
    void Start(std::function<void(Job& job)> job);
    // Asks the job under way to stop; what it still reports arrives.
    void Cancel();
    // Asks the job under way to stop and drops everything it still reports; Running() is
    // false at once.
    void Abandon();
    bool Running() const { return running_; }

  private:
    void Join();

    Post post_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    // Which start the reports belong to; read and written on the owner's thread only.
    unsigned generation_ = 0;
    bool running_ = false;
};

} // namespace kav
