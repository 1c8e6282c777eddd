#pragma once
// One analysis against hidden cards (hidden_analysis.h) at a time on a worker thread of its
// own, for a window that must not block: the numbers so far after every hand and the finished
// analysis come back through `post`, which runs a task on the owner's thread (the thread that
// made the run and calls everything here). `post` must drop the tasks it has not run yet once
// the run is gone (a Qt receiver object does).

#include "session/hidden_analysis.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace kav {

class HiddenRun {
  public:
    using Post = std::function<void(std::function<void()>)>;
    // The analysis so far (after each hand, and once more at the end with `done` set; a
    // stopped analysis ends with `cancelled` set and the hands it finished).
    using Report = std::function<void(const HiddenOutcome& outcome, bool done)>;

    explicit HiddenRun(Post post) : post_(std::move(post)) {}
    // Stops an analysis under way and waits for its thread.
    ~HiddenRun();
    HiddenRun(const HiddenRun&) = delete;
    HiddenRun& operator=(const HiddenRun&) = delete;

    // Starts analysing `input`, stopping one under way first (whose reports are dropped).
    void Start(HiddenInput input, HiddenOptions options, Report report);
    // Asks the analysis under way to stop; it still reports what it finished.
    void Cancel();
    bool Running() const { return running_; }

  private:
    void Join();

    Post post_;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    unsigned generation_ = 0; // which start a report belongs to
    bool running_ = false;
};

} // namespace kav
