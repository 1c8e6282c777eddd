#pragma once
// Reading a file whole and replacing it whole, safely: the catalogue and the saved games
// both go through here. A replacement writes a new file beside the old one, flushes it and
// renames it over the old one, then flushes the folder, so the file is always wholly old or
// wholly new. It goes through a symbolic link to the link's target, and an existing file keeps
// its mode, owner and group (or the replacement is refused). Anything but a regular file, a
// file marked read-only and a folder that cannot be written are refused before anything is
// created.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kav {

enum class FileFault {
    None,
    NotRegularFile, // the path names a folder, a device, a pipe or a dangling link
    ReadOnly,       // the file is marked read-only
    ReadFailed,     // reading failed with `error` (an errno value)
    WriteFailed,    // writing failed with `error` (an errno value)
    Busy,           // another writer held the lock for too long
};

struct FileError {
    FileFault fault = FileFault::None;
    int error = 0;    // errno value, for ReadFailed and WriteFailed
    std::string path; // the file as the caller named it

    bool ok() const { return fault == FileFault::None; }
    explicit operator bool() const { return !ok(); } // true when something went wrong
};

// Reads the regular file at `path` whole. A missing file gives nullopt and leaves `error` ok;
// anything but a regular file is refused before it is read (a pipe would block, a device could
// be endless), and so is a file of `maxBytes` or more (ReadFailed, EFBIG).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, FileError& error,
                                           std::uint64_t maxBytes);

// Replaces the file at `path` by one holding `bytes`, without a lock. The new files of
// writers that died before their rename are removed first.
[[nodiscard]] FileError ReplaceFileContents(const std::filesystem::path& path,
                                            const std::string& bytes);

// A read-modify-replace of one file under an exclusive lock on ".NAME.lock" beside it, so
// two writers never undo each other: Begin takes the lock, the caller reads the file afresh
// and computes the new bytes, Replace puts them in place. The lock is released with the
// object (or by the system when the process dies). The lock file stays after a replacement,
// for the next writers; one that this object created and nothing was written is removed again.
class LockedReplacement {
  public:
    explicit LockedReplacement(std::filesystem::path path);
    ~LockedReplacement();
    LockedReplacement(const LockedReplacement&) = delete;
    LockedReplacement& operator=(const LockedReplacement&) = delete;

    // Checks that the file can be replaced (nothing, not even the lock file, is created for
    // a replacement that cannot happen), then waits for the lock, up to ten seconds (Busy).
    [[nodiscard]] FileError Begin();
    // After a successful Begin: replaces the file by one holding `bytes`.
    [[nodiscard]] FileError Replace(const std::string& bytes);

  private:
    FileError OpenLock();
    void CloseLock();

    std::filesystem::path path_;     // as the caller named it, for errors
    std::filesystem::path target_;   // the file behind it
    std::filesystem::path lockFile_; // beside the target
    int fd_ = -1;
    bool created_ = false; // this object created the lock file
};

} // namespace kav
