/*
 * Runs ReviewGame on a PostedWorker thread, posting its progress and the finished review to the
 * owner's thread.
 */
#include "session/review_run.h"

#include "search/thread_priority.h"

#include <utility>

namespace kav {

void ReviewRun::Start(ReviewInput input, Progress progress, Finished finished, int threads,
                      Priority priority) {
    worker_.Start([input = std::move(input), progress = std::move(progress),
                   finished = std::move(finished), threads, priority](PostedWorker::Job& job) {
        if (priority == Priority::Background)
            LowerThisThreadsPriority(); // the search threads it starts inherit it
        GameReview review = ReviewGame(
            input, job.CancelFlag(),
            [&](int done, int total) {
                // Progress is posted only when a callback was given; done and total are copied
                // into the posted task.
                if (progress)
                    job.Report([progress, done, total] { progress(done, total); });
            },
            threads);
        // Finish rather than Report, so Running() is false by the time `finished` sees the review.
        job.Finish([finished, review = std::move(review)] {
            if (finished)
                finished(review);
        });
    });
}

} // namespace kav
