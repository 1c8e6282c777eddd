#include "session/hidden_run.h"

#include <utility>

namespace kav {

HiddenRun::~HiddenRun() {
    Cancel();
    Join();
}

void HiddenRun::Join() {
    if (worker_.joinable())
        worker_.join();
}

void HiddenRun::Cancel() {
    if (cancel_)
        cancel_->store(true);
}

void HiddenRun::Start(HiddenInput input, HiddenOptions options, Report report) {
    Cancel();
    Join();
    const unsigned generation = ++generation_;
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // Each report checks on the owner's thread that it still belongs to the latest start.
    auto send = [this, generation, report](HiddenOutcome outcome, bool done) {
        post_([this, generation, report, outcome = std::move(outcome), done] {
            if (generation != generation_)
                return;
            if (done)
                running_ = false;
            if (report)
                report(outcome, done);
        });
    };
    worker_ = std::thread([input = std::move(input), options, cancel = cancel_, send] {
        // The numbers so far after each hand (published under the analysis's lock, so in
        // order), then the whole outcome.
        HiddenProgress progress;
        progress.SetListener([&send](const HiddenOutcome& sofar) { send(sofar, false); });
        const HiddenOutcome outcome = AnalyseHidden(input, options, *cancel, &progress);
        send(outcome, true);
    });
}

} // namespace kav
