#include "table/search_runner.h"

#include <QMetaObject>

SearchRunner::SearchRunner(QObject* parent)
    : QObject(parent), progress_(std::make_unique<kav::SearchProgress>()) {}

SearchRunner::~SearchRunner() {
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

void SearchRunner::Start(const kav::SearchInput& input, int threads) {
    if (Running())
        return;
    cancel_ = false;
    progress_->Start(input.Board);
    worker_ = std::thread([this, input, threads] {
        const kav::SearchOutcome outcome = kav::Search(input, cancel_, progress_.get(), threads);
        // Back to the runner's thread; the lambda runs there after this thread has returned
        // from Search, so joining it is immediate.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Collect(outcome); }, Qt::QueuedConnection);
    });
}

void SearchRunner::Collect(const kav::SearchOutcome& outcome) {
    if (worker_.joinable())
        worker_.join();
    emit Finished(outcome);
}

void SearchRunner::ReadProgress(kav::TBoard& searchBoard, kav::TCardStats& rows) const {
    progress_->Read(searchBoard, rows);
}
