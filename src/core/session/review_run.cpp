#include "session/review_run.h"

#include <utility>

namespace kav {

ReviewRun::~ReviewRun() {
    Cancel();
    Join();
}

void ReviewRun::Join() {
    if (worker_.joinable())
        worker_.join();
}

void ReviewRun::Cancel() {
    if (cancel_)
        cancel_->store(true);
}

void ReviewRun::Start(ReviewInput input, Progress progress, Finished finished, int threads) {
    Cancel();
    Join();
    const unsigned generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // The worker reaches the owner only through `post_`; each report checks on the owner's
    // thread that it still belongs to the latest start.
    auto report = [this, generation](std::function<void()> task) {
        post_([this, generation, task = std::move(task)] {
            if (generation == generation_)
                task();
        });
    };
    worker_ = std::thread([input = std::move(input), cancel = cancel_, threads, report,
                           progress = std::move(progress), finished = std::move(finished), this,
                           generation] {
        GameReview review = ReviewGame(
            input, *cancel,
            [&](int done, int total) {
                if (progress)
                    report([progress, done, total] { progress(done, total); });
            },
            threads);
        report([this, generation, finished, review = std::move(review)] {
            if (generation == generation_)
                running_ = false;
            if (finished)
                finished(review);
        });
    });
}

} // namespace kav
