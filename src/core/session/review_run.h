#pragma once
// One game review at a time on a worker thread of its own, for a window that must not block:
// progress and the finished review come back on the owner's thread (PostedWorker tells how).

#include "session/game_review.h"
#include "session/posted_worker.h"

#include <functional>

namespace kav {

class ReviewRun {
  public:
    using Post = PostedWorker::Post;
    using Progress = std::function<void(int done, int total)>;
    using Finished = std::function<void(const GameReview& review)>;

    // Destroying the run stops a review under way and waits for its thread (a few
    // milliseconds).
    explicit ReviewRun(Post post) : worker_(std::move(post)) {}

    // Starts reviewing `input`, stopping one under way first; its progress and result are not
    // reported any more. `progress` and `finished` run on the owner's thread; `finished` also
    // when the review was stopped (with `cancelled` set). A review nobody asked for (one kept
    // up to date in the background) runs at the lowest priority, so that it never slows down
    // the searches and the review the user waits for.
    enum class Priority { Normal, Background };
    void Start(ReviewInput input, Progress progress, Finished finished, int threads = 0,
               Priority priority = Priority::Normal);
    // Asks the review under way to stop; it still reports what it finished.
    void Cancel() { worker_.Cancel(); }
    bool Running() const { return worker_.Running(); }

  private:
    PostedWorker worker_;
};

} // namespace kav
