#pragma once
// Runs one search at a time on a worker thread, so the user-interface thread never waits for
// it: the windows repaint and the controls left enabled keep answering. Each search is the
// best-play search (quick; its result through `BestPlayFinished`) followed by the outcome
// search (its result through `Finished`); both come back on the thread that owns the runner,
// in that order.

#ifndef Q_MOC_RUN
#include "search/engine.h"
#include "search/perfect.h"
#endif

#include <QObject>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace kav {

class SearchRunner : public QObject {
    Q_OBJECT

  public:
    explicit SearchRunner(QObject* parent = nullptr);
    // Cancels a running search and waits for its thread (the search stops within ~100 ms).
    ~SearchRunner() override;

    // Starts a search; ignored while one runs. `threads` 0: all hardware threads. With
    // `lowPriority` its threads yield to the rest of the machine (a search done ahead of a
    // press, while the user plays).
    void Start(const SearchInput& input, int threads = 0, bool lowPriority = false);
    bool Running() const { return worker_.joinable(); }
    // Asks the running search to stop; `Finished` then reports it as cancelled.
    void Cancel() { cancel_ = true; }
    // The position the running search examines and the rows it has completed so far.
    void ReadProgress(Board& searchBoard, CardStats& rows) const;
    // Games the running count search has counted and will count in all, and its time so far.
    std::uint64_t GamesCounted() const { return progress_->GamesCounted(); }
    std::uint64_t GamesTotal() const { return progress_->GamesTotal(); }
    double SecondsRunning() const;

  signals:
    void BestPlayFinished(const PerfectOutcome& outcome);
    void Finished(const SearchOutcome& outcome);

  private:
    void Collect(const SearchOutcome& outcome);

    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::unique_ptr<SearchProgress> progress_;
    // When the count search began (the best-play search runs before it), in clock ticks.
    std::atomic<std::chrono::steady_clock::rep> countStarted_{0};
};

} // namespace kav
