#pragma once
// How a search spreads its first moves over threads: one shared task loop, run by the calling
// thread and by helpers started for the call.

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace kav {

// Runs `work` on the calling thread and on up to `threads` - 1 helper threads (0: one thread
// per hardware thread; never more threads than `tasks`, never more than 64). Each run of
// `work` takes tasks from a shared counter until none is left, so a helper the system refuses
// to start is simply done without. Returns once every run has ended, with the number of
// threads that ran `work`.
template <class Work> int RunOnThreads(int threads, std::size_t tasks, Work& work) {
    int want = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    want = std::clamp(want, 1, 64);
    want = std::max(1, std::min<int>(want, static_cast<int>(std::min<std::size_t>(tasks, 64))));
    std::vector<std::jthread> helpers;
    for (int i = 1; i < want; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the threads that did start share all the work
        }
    }
    work();
    return static_cast<int>(helpers.size()) + 1; // the helpers join as `helpers` goes
}

} // namespace kav
