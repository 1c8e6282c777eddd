#pragma once
// One game review at a time on a worker thread of its own, for a window that must not block:
// progress and the finished review come back through `post`, which runs a task on the
// owner's thread (the thread that made the run and calls everything here). `post` must drop
// the tasks it has not run yet once the run is gone (a Qt receiver object does).

#include "session/game_review.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kav {

class ReviewRun {
  public:
    using Post = std::function<void(std::function<void()>)>;
    using Progress = std::function<void(int done, int total)>;
    using Finished = std::function<void(const GameReview& review)>;

    explicit ReviewRun(Post post) : post_(std::move(post)) {}
    // Stops a review under way and waits for its thread (a few milliseconds).
    ~ReviewRun();
    ReviewRun(const ReviewRun&) = delete;
    ReviewRun& operator=(const ReviewRun&) = delete;

    // Starts reviewing `input`, stopping one under way first; its progress and result are not
    // reported any more. `progress` and `finished` run on the owner's thread; `finished` also
    // when the review was stopped (with `cancelled` set).
    void Start(ReviewInput input, Progress progress, Finished finished, int threads = 0);
    // Asks the review under way to stop; it still reports what it finished.
    void Cancel();
    bool Running() const { return running_; }

  private:
    void Join();

    Post post_;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    // Which start the reports belong to: a report of an earlier one is dropped.
    unsigned generation_ = 0;
    bool running_ = false;
};

} // namespace kav
