/*
 * Lowers a thread's Linux nice value to 19, and later restores every thread left at 19 to the
 * process's priority; on other systems both calls do nothing.
 */
#include "search/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#endif

namespace kav {

#if defined(__linux__)

namespace {
constexpr int kLowestNice = 19;
}

void LowerThisThreadsPriority() {
    // Linux applies a nice value per thread, so the thread id from gettid lowers only the caller.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kLowestNice);
}

bool RaiseLoweredThreads() {
    const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    bool all = true;
    // Twice: a lowered thread may start another one while the first pass runs.
    for (int pass = 0; pass < 2; ++pass) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error)) {
            const id_t tid = static_cast<id_t>(
                std::strtol(entry.path().filename().string().c_str(), nullptr, 10));
            // getpriority may return -1 as a real value, so only errno tells a failure.
            errno = 0;
            const int nice = getpriority(PRIO_PROCESS, tid);
            // A thread is raised only if it sits at 19 and the process itself does not.
            if (errno == 0 && nice == kLowestNice && nice != normal &&
                setpriority(PRIO_PROCESS, tid, normal) != 0)
                all = false;
        }
    }
    return all;
}

#else

void LowerThisThreadsPriority() {}
bool RaiseLoweredThreads() {
    return true;
}

#endif

} // namespace kav
