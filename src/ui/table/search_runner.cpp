/*
 * Runs the best-play search and then the count search on one worker thread, which shares the
 * cancel flag and the progress object with the runner; each result comes back to the runner's
 * thread as a queued call, and the thread is joined only there or in the destructor.
 */
#include "table/search_runner.h"

#include "search/thread_priority.h"

#include <QMetaObject>

namespace kav {

SearchRunner::SearchRunner(QObject* parent)
    : QObject(parent), progress_(std::make_unique<SearchProgress>()) {}

SearchRunner::~SearchRunner() {
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void SearchRunner::Start(const SearchInput& input, int threads, bool lowPriority) {
    if (Running())
        return;
    cancel_ = false;
    progress_->Start(input.board);
    // Set here so SecondsRunning has a start while the best-play search runs; the worker sets it
    // again once the count search begins.
    countStarted_ = std::chrono::steady_clock::now().time_since_epoch().count();
    worker_ = std::thread([this, input, threads, lowPriority] {
        if (lowPriority)
            LowerThisThreadsPriority();
        const PerfectOutcome bestPlay = SearchPerfect(input, cancel_, nullptr, threads);
        QMetaObject::invokeMethod(
            this, [this, bestPlay] { emit BestPlayFinished(bestPlay); }, Qt::QueuedConnection);
        countStarted_ = std::chrono::steady_clock::now().time_since_epoch().count();
        const SearchOutcome outcome = Search(input, cancel_, progress_.get(), threads);
        // Back to the runner's thread; the lambda runs there after this thread has returned
        // from Search, so joining it is immediate.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Collect(outcome); }, Qt::QueuedConnection);
    });
}

void SearchRunner::Collect(const SearchOutcome& outcome) {
    // The worker stays joinable until this join, so Running() holds until Finished is emitted, and
    // a handler of Finished may call Start again.
    if (worker_.joinable())
        worker_.join();
    emit Finished(outcome);
}

void SearchRunner::ReadProgress(Board& searchBoard, CardStats& rows) const {
    progress_->Read(searchBoard, rows);
}

double SearchRunner::SecondsRunning() const {
    const std::chrono::steady_clock::time_point started{
        std::chrono::steady_clock::duration{countStarted_.load()}};
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

} // namespace kav
