/*
 * Checks PostedWorker, which runs a job on a thread of its own and delivers the job's Report and
 * Finish callbacks to the owner's thread through the function from test::OwnerThread::Post. Each
 * test pumps the owner's queue with RunUntil or RunFor. The expectations are that reports arrive
 * in order on the owner's thread, Running is already false when Finish runs, a new Start or
 * Abandon drops the earlier job's callbacks, Cancel keeps them, and destroying the worker stops
 * and waits for the job.
 */
#include "session/posted_worker.h"

#include "support/owner_thread.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kav {
namespace {

using namespace std::chrono_literals;

// Waits (on the worker's thread) until the job is asked to stop.
void WaitForCancel(const PostedWorker::Job& job) {
    // Polls once per millisecond; a job waiting here holds its thread until the worker cancels it
    // through a restart, Cancel, Abandon or destruction.
    while (!job.Cancelled())
        std::this_thread::sleep_for(1ms);
}

TEST(PostedWorker, ReportsInOrderOnTheOwnersThreadAndFinishesLast) {
    test::OwnerThread owner;
    PostedWorker worker(owner.Post());
    const std::thread::id ownerThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    // runningAtFinish starts true, so the check below holds only if the Finish callback actually
    // ran and saw Running false.
    bool finished = false, runningAtFinish = true, allOnOwner = true;
    worker.Start([&](PostedWorker::Job& job) {
        for (int i = 0; i < 3; ++i)
            job.Report([&, i] {
                allOnOwner = allOnOwner && std::this_thread::get_id() == ownerThread;
                heard.push_back(std::to_string(i));
            });
        job.Finish([&] {
            runningAtFinish = worker.Running();
            finished = true;
        });
    });
    // Running is true straight after Start, before the owner has handled any callback.
    EXPECT_TRUE(worker.Running());
    owner.RunUntil([&] { return finished; });
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(allOnOwner);
    EXPECT_FALSE(runningAtFinish);
    EXPECT_FALSE(worker.Running());
}

// A new start stops the job under way; what that job still reports is never heard.
TEST(PostedWorker, ARestartDropsTheEarlierJobsReports) {
    test::OwnerThread owner;
    PostedWorker worker(owner.Post());
    int first = 0;
    bool secondDone = false;
    worker.Start([&](PostedWorker::Job& job) {
        // Blocks until the second Start cancels this job; the Report and Finish it posts
        // afterwards must never run.
        WaitForCancel(job);
        job.Report([&] { ++first; });
        job.Finish([&] { ++first; });
    });
    worker.Start([&](PostedWorker::Job& job) { job.Finish([&] { secondDone = true; }); });
    owner.RunUntil([&] { return secondDone; });
    // Keeps pumping after the second job is done, giving any late callback from the first job time
    // to show up.
    owner.RunFor(20ms);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(worker.Running());
}

TEST(PostedWorker, CancelStopsTheJobAndKeepsItsReports) {
    test::OwnerThread owner;
    PostedWorker worker(owner.Post());
    bool reported = false, finished = false;
    worker.Start([&](PostedWorker::Job& job) {
        WaitForCancel(job);
        job.Report([&] { reported = true; });
        job.Finish([&] { finished = true; });
    });
    worker.Cancel();
    EXPECT_TRUE(worker.Running()); // until its last report arrives
    owner.RunUntil([&] { return finished; });
    EXPECT_TRUE(reported);
    EXPECT_FALSE(worker.Running());
}

TEST(PostedWorker, AbandonDropsEverythingAtOnce) {
    test::OwnerThread owner;
    PostedWorker worker(owner.Post());
    std::atomic<bool> reportedBefore{false};
    int heard = 0;
    worker.Start([&](PostedWorker::Job& job) {
        job.Report([&] { ++heard; }); // queued before the abandon, never run
        reportedBefore = true;
        WaitForCancel(job);
        job.Report([&] { ++heard; });
        job.Finish([&] { ++heard; });
    });
    // Waits until the first report has been posted, so Abandon is tried against a callback already
    // in the queue.
    while (!reportedBefore)
        std::this_thread::sleep_for(1ms);
    worker.Abandon();
    EXPECT_FALSE(worker.Running());
    // Pumps the owner's queue for 50ms; none of the three callbacks may run in that time.
    owner.RunFor(50ms);
    EXPECT_EQ(heard, 0);
}

TEST(PostedWorker, AJobThatEndsWithoutFinishIsFinishedAllTheSame) {
    test::OwnerThread owner;
    PostedWorker worker(owner.Post());
    bool reported = false;
    // The job returns without calling Finish, yet Running must still turn false on the owner's
    // side.
    worker.Start([&](PostedWorker::Job& job) { job.Report([&] { reported = true; }); });
    owner.RunUntil([&] { return !worker.Running(); });
    EXPECT_TRUE(reported);
}

// The owner goes while a job runs: the job is stopped and its thread waited for.
TEST(PostedWorker, DestroyingTheWorkerStopsItsJob) {
    test::OwnerThread owner;
    std::atomic<bool> ended{false};
    {
        PostedWorker worker(owner.Post());
        worker.Start([&](PostedWorker::Job& job) {
            WaitForCancel(job);
            ended = true;
        });
    }
    // ended is set only after the job sees its cancel, so it being true shows the destructor
    // waited for the worker thread.
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace kav
