#include "catalogue/file_replace.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kav {

namespace {

namespace fs = std::filesystem;

FileError Fail(FileFault fault, const fs::path& path, int error = 0) {
    FileError e;
    e.fault = fault;
    e.path = path.string();
    e.error = error;
    return e;
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f = -1) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// The file behind `path`, following symbolic links; the path itself when it is none or
// when its target does not exist (the caller tells a dangling link by lstat).
fs::path ResolvedTarget(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_symlink(path, ec))
        return path;
    const fs::path resolved = fs::canonical(path, ec);
    return ec ? path : resolved;
}

// The hidden file ".NAME<suffix>" beside `target`.
fs::path Beside(const fs::path& target, std::string_view suffix) {
    std::string name = ".";
    name += target.filename().string();
    name += suffix;
    return (target.has_parent_path() ? target.parent_path() : fs::path(".")) / name;
}

} // namespace

std::optional<std::string> ReadRegularFile(const fs::path& path, FileError& error,
                                           std::uint64_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int e = errno;
        struct stat link {};
        if ((e == ENOENT || e == ENOTDIR) && ::lstat(path.c_str(), &link) == 0 &&
            S_ISLNK(link.st_mode)) {
            error = Fail(FileFault::NotRegularFile, path); // a dangling link
        } else if (e != ENOENT && e != ENOTDIR) {
            error = Fail(FileFault::ReadFailed, path, e);
        }
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        error = Fail(FileFault::NotRegularFile, path, S_ISDIR(st.st_mode) ? EISDIR : 0);
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) >= maxBytes) {
        error = Fail(FileFault::ReadFailed, path, EFBIG);
        return std::nullopt;
    }
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0) {
        error = Fail(errno == ENOENT ? FileFault::None : FileFault::ReadFailed, path, errno);
        return std::nullopt;
    }
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) { // replaced meanwhile
        error = Fail(FileFault::NotRegularFile, path);
        return std::nullopt;
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Fail(FileFault::ReadFailed, path, errno);
            return std::nullopt;
        }
        if (n == 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        if (data.size() >= maxBytes) {
            error = Fail(FileFault::ReadFailed, path, EFBIG);
            return std::nullopt;
        }
    }
    return data;
}

namespace {

// What a write may replace: nothing (a new file), or the regular file `old` describes.
struct WriteTarget {
    FileError error; // why no write can happen
    bool exists = false;
    struct stat old {};
};

// Whether a write to `target` (named `shown` in messages) can happen, before anything is
// created for it: a regular file that is writable and not marked read-only for everyone (a
// mark the rename would otherwise step over), or no file at all, in a folder that can be
// written. Folders, devices, pipes and dangling links are refused.
WriteTarget CheckTarget(const fs::path& shown, const fs::path& target) {
    WriteTarget t;
    if (target.empty()) {
        t.error = Fail(FileFault::WriteFailed, shown, ENOENT);
        return t;
    }
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        ::stat(target.c_str(), &t.old) != 0) {
        // A link to nothing is no file to write; a loop of links is named by the system.
        const int e = errno;
        t.error = e == ENOENT || e == ENOTDIR ? Fail(FileFault::NotRegularFile, shown)
                                              : Fail(FileFault::WriteFailed, shown, e);
        return t;
    }
    if (::stat(target.c_str(), &t.old) == 0) {
        if (!S_ISREG(t.old.st_mode)) {
            t.error = Fail(FileFault::NotRegularFile, shown);
            return t;
        }
        if ((t.old.st_mode & 0222) == 0) {
            t.error = Fail(FileFault::ReadOnly, shown);
            return t;
        }
        const int probe = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) {
            t.error = Fail(FileFault::WriteFailed, shown, errno);
            return t;
        }
        ::close(probe);
        t.exists = true;
    } else if (errno != ENOENT) {
        t.error = Fail(FileFault::WriteFailed, shown, errno);
        return t;
    }
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::access(dir.c_str(), W_OK | X_OK) != 0)
        t.error = Fail(FileFault::WriteFailed, shown, errno);
    return t;
}

// Replaces `target` by a file holding `bytes`, or leaves it untouched and says why not. The
// bytes go to a new file in the same directory, which is flushed to the disk and then
// renamed over the old one, so a crash or a full disk never leaves a half-written file.
FileError ReplaceFile(const fs::path& shown, const fs::path& target, const std::string& bytes) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // 1. The file as it is now (it may have changed since the check before the lock); the
    //    new file takes over its permissions, owner and group.
    const WriteTarget checked = CheckTarget(shown, target);
    if (checked.error)
        return checked.error;
    const bool keepMode = checked.exists;
    const struct stat& old = checked.old;
    const mode_t mode = keepMode ? (old.st_mode & 07777) : 0666;

    // 2. Create the new file under a name no one else uses.
    static std::atomic<unsigned> counter = 0;
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp =
            Beside(target, ".new-" + std::to_string(::getpid()) + '-' + std::to_string(++counter));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST)
            return Fail(FileFault::WriteFailed, shown, errno);
    }
    if (fd < 0)
        return Fail(FileFault::WriteFailed, shown, EEXIST);

    // 3. Fill it, flush it, and only then put it in place.
    int error = 0;
    if (keepMode && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Giving a file away takes privilege; keeping its group takes only membership. A
        // file others could write through its group is not handed to another group.
        struct stat now {};
        if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && ::fstat(fd, &now) == 0 &&
            now.st_gid != old.st_gid && (old.st_mode & S_IWGRP))
            error = EPERM;
    }
    if (keepMode && error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR)
            error = errno;
        else if (n > 0)
            done += static_cast<std::size_t>(n);
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return Fail(FileFault::WriteFailed, shown, error);
    }

    // 4. Make the rename itself durable.
    const Descriptor folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd >= 0)
        (void)::fsync(folder.fd);
    return {};
}

// Removes the new files that writers which died before their rename left beside `target`
// (".Cards.ini.new-PID-N" of a process that no longer runs).
void RemoveStaleTempFiles(const fs::path& target) {
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = Beside(target, ".new-").filename().string();
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent* entry = ::readdir(d)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        const std::string_view rest = name.substr(prefix.size());
        long long pid = 0;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (ec != std::errc() || end == rest.data() + rest.size() || *end != '-' || pid <= 0 ||
            pid > INT32_MAX)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            (void)::unlinkat(::dirfd(d), entry->d_name, 0);
    }
    ::closedir(d);
}

} // namespace

FileError ReplaceFileContents(const fs::path& path, const std::string& bytes) {
    const fs::path target = ResolvedTarget(path);
    if (FileError e = CheckTarget(path, target).error; e)
        return e;
    RemoveStaleTempFiles(target);
    return ReplaceFile(path, target, bytes);
}

LockedReplacement::LockedReplacement(fs::path path) : path_(std::move(path)) {}

LockedReplacement::~LockedReplacement() {
    CloseLock();
}

// A writer holds the lock only once the lock file's name still leads to the file it locked:
// one that locked a file removed meanwhile (by a writer that created it and wrote nothing)
// starts over.
FileError LockedReplacement::Begin() {
    target_ = ResolvedTarget(path_);
    if (FileError e = CheckTarget(path_, target_).error; e)
        return e;
    lockFile_ = Beside(target_, ".lock");
    // Writers hold the lock for one card's write; one that holds it far longer has hung.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        if (FileError e = OpenLock(); e)
            return e;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return Fail(FileFault::WriteFailed, path_, errno);
            if (std::chrono::steady_clock::now() > deadline)
                return Fail(FileFault::Busy, path_);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        struct stat held {
        }, named{};
        if (::fstat(fd_, &held) == 0 && ::stat(lockFile_.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            break;
        CloseLock(); // removed or replaced while we waited for it
        created_ = false;
    }
    RemoveStaleTempFiles(target_);
    return {};
}

FileError LockedReplacement::Replace(const std::string& bytes) {
    if (FileError e = ReplaceFile(path_, target_, bytes); e)
        return e;
    created_ = false; // the lock file stays for the next writers
    return {};
}

FileError LockedReplacement::OpenLock() {
    constexpr int kFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    fd_ = ::open(lockFile_.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    created_ = fd_ >= 0;
    if (fd_ >= 0 || errno != EEXIST)
        return fd_ >= 0 ? FileError{} : Fail(FileFault::WriteFailed, path_, errno);
    fd_ = ::open(lockFile_.c_str(), O_RDWR | kFlags);
    const int first = errno;
    if (fd_ < 0 && first == EACCES) // another user's lock file locks as well when read-only
        fd_ = ::open(lockFile_.c_str(), O_RDONLY | kFlags);
    // The first reason is the one that counts: a read-only retry of a file we may not write
    // says nothing about why.
    return fd_ >= 0 ? FileError{} : Fail(FileFault::WriteFailed, path_, first);
}

void LockedReplacement::CloseLock() {
    if (fd_ < 0)
        return;
    if (created_)
        ::unlink(lockFile_.c_str()); // still ours: the lock is held until the close below
    ::close(fd_);                    // releases the lock
    fd_ = -1;
}

} // namespace kav
