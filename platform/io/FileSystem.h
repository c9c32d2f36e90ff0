// The app's data folder, the assets folder, and whole-file reads and writes.
// Every write replaces its file atomically: a crash or a full disk leaves either the old file
// or the new one, never half of one. All access goes through here so tests can make any step
// fail (see FileFaults.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

struct IoResult
{
    bool ok = true;
    std::string error; // what went wrong, with the path; empty when ok

    explicit operator bool() const { return ok; }
    static IoResult Fail(std::string why) { return IoResult{false, std::move(why)}; }
};

// The app's private data folder, created on first use. Defaults to $XDG_DATA_HOME/tovara
// (~/.local/share/tovara); SetDataDir (the --data-dir option) points it elsewhere; an empty
// path restores the default.
std::string DataDir();
void SetDataDir(std::string path);
// DataDir() joined with a file name.
std::string DataPath(std::string_view name);

// The folders that may hold the game's data, in the order they are searched: $TOVARA_ASSETS,
// ../share/games/tovara from the executable's folder (an installed copy: /usr/games/tovara
// finds /usr/share/games/tovara), assets/ beside the executable, then the source tree's
// assets/ (a build tree).
std::vector<std::string> AssetRoots();
// Resolves a path below the game's data folder; the first of AssetRoots() holding it wins.
std::string AssetPath(std::string_view relative);

IoResult ReadText(const std::string& path, std::string& out);
IoResult ReadBytes(const std::string& path, std::vector<std::uint8_t>& out);

// Writes to a temporary file in the same folder, flushes and fsyncs it, renames it over `path`
// and fsyncs the folder. On failure the old file is untouched and the temporary file is gone.
IoResult WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
IoResult WriteAtomic(const std::string& path, std::string_view text);

bool Exists(const std::string& path);

// What tells one version of a file from another: any write to it or replacement of it changes
// the stamp (its device and inode, size, and modification and change times to the nanosecond).
struct FileStamp
{
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    constexpr bool operator==(const FileStamp&) const = default;
};
// The stamp of the file there now; none when it is missing or cannot be looked at.
std::optional<FileStamp> StampOf(const std::string& path);
// Deleting a file that is not there is not an error.
IoResult Remove(const std::string& path);
// Moves a file to a new name in the same file system, replacing what is there.
IoResult Rename(const std::string& from, const std::string& to);
// Copies a file (atomically at the destination).
IoResult Copy(const std::string& from, const std::string& to);
// How many set-aside copies of one file MoveAside keeps: the newest ones.
constexpr int kKeptBadCopies = 3;
// Keeps a file that cannot be used under a backup name beside it ("<path>.bad-YYYYMMDD-HHMMSS",
// with "-2", "-3"... when that is taken), so nothing is destroyed when it is replaced. Of the
// copies set aside for this path, only the newest kKeptBadCopies stay, so a file that keeps
// breaking does not fill the folder.
IoResult MoveAside(const std::string& path, std::string* backupPath = nullptr);
// The same name and the same limit for a copy, leaving the file where it is (a file that was
// read and repaired, so the bytes as they were are kept before the repaired one replaces them).
IoResult CopyAside(const std::string& path, std::string* backupPath = nullptr);

} // namespace eng
