#pragma once
// Permission tests as an ordinary user would meet them, also when the tests run as the
// superuser, whom folder permissions do not bind.

#include <functional>
#include <grp.h>
#include <optional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kav::test {

inline constexpr uid_t kNobody = 65534;

// Runs `check` in a child process as the unprivileged user "nobody" and gives whether it
// held. nullopt when the test does not run as the superuser (run `check` as yourself then).
inline std::optional<bool> AsNobody(const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether `check` holds for an ordinary user: as "nobody" under the superuser, else as the
// user running the tests.
inline bool HoldsForAnOrdinaryUser(const std::function<bool()>& check) {
    const std::optional<bool> held = AsNobody(check);
    return held ? *held : check();
}

} // namespace kav::test
