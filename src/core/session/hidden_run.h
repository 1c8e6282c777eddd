#pragma once
// One analysis against hidden cards (hidden_analysis.h) at a time on a worker thread of its
// own, for a window that must not block: the numbers so far after every hand and the finished
// analysis come back on the owner's thread (PostedWorker tells how).

#include "session/hidden_analysis.h"
#include "session/posted_worker.h"

#include <functional>

namespace kav {

class HiddenRun {
  public:
    using Post = PostedWorker::Post;
    // The analysis so far (after each hand, and once more at the end with `done` set; a
    // stopped analysis ends with `cancelled` set and the hands it finished).
    using Report = std::function<void(const HiddenOutcome& outcome, bool done)>;

    // Destroying the run stops an analysis under way and waits for its thread.
    explicit HiddenRun(Post post) : worker_(std::move(post)) {}

    // Starts analysing `input`, stopping one under way first (whose reports are dropped).
    void Start(HiddenInput input, HiddenOptions options, Report report);
    // Asks the analysis under way to stop; it still reports what it finished.
    void Cancel() { worker_.Cancel(); }
    bool Running() const { return worker_.Running(); }

  private:
    PostedWorker worker_;
};

} // namespace kav
