#include "session/hidden_run.h"

#include <utility>

namespace kav {

void HiddenRun::Start(HiddenInput input, HiddenOptions options, Report report) {
    worker_.Start(
        [input = std::move(input), options, report = std::move(report)](PostedWorker::Job& job) {
            // The numbers so far after each hand (published under the analysis's lock, so in
            // order), then the whole outcome.
            HiddenProgress progress;
            progress.SetListener([&job, &report](const HiddenOutcome& sofar) {
                job.Report([report, sofar] {
                    if (report)
                        report(sofar, false);
                });
            });
            HiddenOutcome outcome = AnalyseHidden(input, options, job.CancelFlag(), &progress);
            job.Finish([report, outcome = std::move(outcome)] {
                if (report)
                    report(outcome, true);
            });
        });
}

} // namespace kav
