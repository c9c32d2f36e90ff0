#include "platform/io/FileSystem.h"

#include "platform/io/FileFaults.h"
#include "platform/io/IoLog.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng
{
namespace
{
std::mutex g_dirMutex;
std::string g_dataDir; // empty until first use or SetDataDir

// $XDG_DATA_HOME/tovara, else ~/.local/share/tovara (the base directory rules: a relative
// XDG_DATA_HOME is ignored). Without a home folder, SDL's idea of the platform's pref path.
std::string DefaultDataDir()
{
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "share";
    if (!base.empty())
    {
        const fs::path dir = base / "tovara";
        // Earlier builds kept the player's data in SDL's pref path under the same base.
        const fs::path old = base / "Quavo" / "Tovara";
        std::error_code ec;
        if (!fs::exists(dir, ec) && fs::is_directory(old, ec))
        {
            fs::rename(old, dir, ec);
            IoLog(ec ? "files: cannot move the data folder " + old.string() + " to " + dir.string() + ": " +
                           ec.message()
                     : "files: moved the data folder " + old.string() + " to " + dir.string());
            if (ec)
                return old.string();
        }
        return dir.string();
    }
    if (char* pref = SDL_GetPrefPath("", "tovara"))
    {
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    IoLog(std::string("files: no home folder and no pref path from SDL (") + SDL_GetError() + "), using ./tovara-data");
    return "tovara-data";
}

std::string ErrorText(std::string_view what, const std::string& path, int err)
{
    std::string text(what);
    text += ' ';
    text += path;
    text += ": ";
    text += std::strerror(err);
    return text;
}

// Runs the fault check for a step; when it fires, errno is set as the real failure would.
bool Injected(FileStep step)
{
    if (!detail::ShouldFail(step))
        return false;
    errno = step == FileStep::DiskFull ? ENOSPC : EIO;
    return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode)
{
    if (Injected(FileStep::Open))
        return nullptr;
    return std::fopen(path.c_str(), mode);
}

bool CloseFile(std::FILE* f)
{
    if (Injected(FileStep::Close))
    {
        const int err = errno;
        std::fclose(f);
        errno = err;
        return false;
    }
    return std::fclose(f) == 0;
}

bool WriteAll(std::FILE* f, std::span<const std::uint8_t> bytes)
{
    if (Injected(FileStep::Write))
        return false;
    if (detail::ShouldFail(FileStep::DiskFull))
    {
        // The device takes part of the data, then runs out of room.
        if (bytes.size() >= 2)
            std::fwrite(bytes.data(), 1, bytes.size() / 2, f);
        std::fflush(f);
        errno = ENOSPC;
        return false;
    }
    if (bytes.empty())
        return true; // nothing to write (and no buffer to hand to fwrite)
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

std::string TempPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

// A crashed earlier run may have left temporary files of this target behind; ours carry our
// process id, so anything else with the prefix is stale. They are all there before this run
// first writes the target, so the folder is looked through once per target and run.
std::mutex g_sweptMutex;
std::set<std::string> g_swept;

void RemoveStaleTemps(const fs::path& dir, const fs::path& target)
{
    {
        std::lock_guard lock(g_sweptMutex);
        if (!g_swept.insert(target.native()).second)
            return;
    }
    const std::string prefix = TempPrefix(target);
    const std::string ours = prefix + std::to_string(::getpid()) + "-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && !name.starts_with(ours))
            fs::remove(it->path(), ec);
    }
}

#ifdef __EMSCRIPTEN__
// In a browser the data folder's files live in the page's memory until they are copied to its
// IndexedDB; this starts that copy (platform/web/web-library.js).
extern "C" void web_persist_data();
#endif

void SyncFolder(const fs::path& dir)
{
#ifdef __EMSCRIPTEN__
    web_persist_data();
#endif
    int fd = -1;
    if (!Injected(FileStep::SyncDir))
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0 && ::fsync(fd) == 0)
    {
        ::close(fd);
        return;
    }
    // The new file is already in place; only its durability across a power cut is unknown.
    IoLog(ErrorText("files: could not sync folder", dir.string(), errno));
    if (fd >= 0)
        ::close(fd);
}
} // namespace

std::string DataDir()
{
    std::lock_guard lock(g_dirMutex);
    if (g_dataDir.empty())
        g_dataDir = DefaultDataDir();
    std::error_code ec;
    if (!fs::is_directory(g_dataDir, ec))
    {
        fs::create_directories(g_dataDir, ec);
        if (ec)
            IoLog("files: cannot create data folder " + g_dataDir + ": " + ec.message());
    }
    return g_dataDir;
}

void SetDataDir(std::string path)
{
    std::lock_guard lock(g_dirMutex);
    g_dataDir = std::move(path);
}

std::string DataPath(std::string_view name)
{
    std::string path = DataDir();
    if (name.starts_with('/') || path.empty())
        return (fs::path(path) / fs::path(name)).string();
    // A plain join, as the path library's would be, without taking either part apart.
    if (path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::vector<std::string> AssetRoots()
{
    static const std::vector<std::string> besideExe = []
    {
        std::vector<std::string> dirs;
        if (char* base = SDL_GetBasePath())
        {
            const fs::path exe(base);
            SDL_free(base);
            dirs.push_back((exe / ".." / "share" / "games" / "tovara").lexically_normal().string());
            dirs.push_back((exe / "assets").lexically_normal().string());
        }
        return dirs;
    }();

    std::vector<std::string> roots;
    if (const char* env = std::getenv("TOVARA_ASSETS"); env && *env)
        roots.emplace_back(env);
    roots.insert(roots.end(), besideExe.begin(), besideExe.end());
    roots.emplace_back((fs::path(TOVARA_SOURCE_DIR) / "assets").string());
    return roots;
}

std::string AssetPath(std::string_view relative)
{
    const std::vector<std::string> roots = AssetRoots();
    std::error_code ec;
    for (const std::string& root : roots)
    {
        const fs::path candidate = fs::path(root) / fs::path(relative);
        if (fs::exists(candidate, ec))
            return candidate.string();
    }
    // Nothing holds it: name it under the first folder that exists, so the caller's error
    // message points somewhere sensible.
    for (const std::string& root : roots)
        if (fs::is_directory(root, ec))
            return (fs::path(root) / fs::path(relative)).string();
    return (fs::path(roots.back()) / fs::path(relative)).string();
}

IoResult ReadBytes(const std::string& path, std::vector<std::uint8_t>& out)
{
    out.clear();
    std::FILE* f = OpenFile(path, "rb");
    if (!f)
        return IoResult::Fail(ErrorText("cannot open", path, errno));
    std::uint8_t chunk[16384];
    int err = 0;
    for (;;)
    {
        if (Injected(FileStep::Read))
        {
            err = errno;
            break;
        }
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        out.insert(out.end(), chunk, chunk + n);
        if (n < sizeof chunk)
        {
            if (std::ferror(f))
                err = errno ? errno : EIO;
            break;
        }
    }
    std::fclose(f);
    if (err != 0)
    {
        out.clear();
        return IoResult::Fail(ErrorText("cannot read", path, err));
    }
    return IoResult{};
}

IoResult ReadText(const std::string& path, std::string& out)
{
    std::vector<std::uint8_t> bytes;
    IoResult r = ReadBytes(path, bytes);
    out.assign(bytes.begin(), bytes.end());
    return r;
}

IoResult WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes)
{
    const fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty())
        dir = ".";
    if (target.filename().empty())
        return IoResult::Fail("cannot write " + path + ": not a file name");

    RemoveStaleTemps(dir, target);

    static std::atomic<unsigned> counter{0};
    const fs::path temp = dir / (TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    const std::string tempName = temp.string();

    std::FILE* f = OpenFile(tempName, "wbx");
    if (!f)
        return IoResult::Fail(ErrorText("cannot create temporary file for", path, errno));
    // Unbuffered: the bytes go to the file in one write, with no stream buffer to set up.
    std::setvbuf(f, nullptr, _IONBF, 0);

    auto abandon = [&](std::string_view what, int err, bool open)
    {
        if (open)
            std::fclose(f);
        if (Injected(FileStep::Remove) || (std::remove(tempName.c_str()) != 0 && errno != ENOENT))
            IoLog(ErrorText("files: could not remove temporary file", tempName, errno));
        return IoResult::Fail(ErrorText(what, path, err));
    };

    if (!WriteAll(f, bytes))
        return abandon("cannot write", errno, true);
    if (Injected(FileStep::Flush) || std::fflush(f) != 0)
        return abandon("cannot flush", errno, true);
    if (Injected(FileStep::Sync) || ::fsync(::fileno(f)) != 0)
        return abandon("cannot sync", errno, true);
    if (!CloseFile(f))
        return abandon("cannot close", errno, false);
    if (Injected(FileStep::Rename) || std::rename(tempName.c_str(), path.c_str()) != 0)
        return abandon("cannot replace", errno, false);

    SyncFolder(dir);
    return IoResult{};
}

IoResult WriteAtomic(const std::string& path, std::string_view text)
{
    return WriteAtomic(path,
                       std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

IoResult Remove(const std::string& path)
{
    if (Injected(FileStep::Remove) || (std::remove(path.c_str()) != 0 && errno != ENOENT))
        return IoResult::Fail(ErrorText("cannot remove", path, errno));
    return IoResult{};
}

IoResult Rename(const std::string& from, const std::string& to)
{
    if (Injected(FileStep::Rename) || std::rename(from.c_str(), to.c_str()) != 0)
        return IoResult::Fail(ErrorText("cannot rename " + from + " to", to, errno));
    return IoResult{};
}

IoResult Copy(const std::string& from, const std::string& to)
{
    std::vector<std::uint8_t> bytes;
    if (IoResult r = ReadBytes(from, bytes); !r)
        return r;
    return WriteAtomic(to, bytes);
}

namespace
{
struct BadCopy
{
    std::string stamp; // "YYYYMMDD-HHMMSS"
    long number;       // 1 for the plain name, then the "-N" added when the stamp was taken
    fs::path path;
};

// The copies of `path` set aside earlier, oldest first: by time stamp, then by number ("-10"
// after "-9").
std::vector<BadCopy> BadCopies(const std::string& path)
{
    const fs::path file(path);
    const std::string prefix = file.filename().string() + ".bad-";
    std::vector<BadCopy> copies;
    std::error_code ec;
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        std::string stamp = name.substr(prefix.size());
        long number = 1;
        if (stamp.size() > 16 && stamp[15] == '-')
        {
            number = std::strtol(stamp.c_str() + 16, nullptr, 10);
            stamp.resize(15);
        }
        copies.push_back({std::move(stamp), number, it->path()});
    }
    std::sort(copies.begin(), copies.end(),
              [](const BadCopy& a, const BadCopy& b)
              { return std::tie(a.stamp, a.number) < std::tie(b.stamp, b.number); });
    return copies;
}
} // namespace

namespace
{
IoResult SetAside(const std::string& path, std::string* backupPath, bool keepTheFile)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".bad-" + stamp;
    std::vector<BadCopy> copies = BadCopies(path);
    // Numbers go on from the highest of this second's copies, so the newest copy always sorts
    // last, even after older ones were removed.
    long last = 0;
    for (const BadCopy& c : copies)
        if (c.stamp == stamp)
            last = std::max(last, c.number);
    std::string name = last == 0 ? base : base + "-" + std::to_string(last + 1);
    for (long n = last + 2; Exists(name); ++n)
        name = base + "-" + std::to_string(n);
    IoResult r = keepTheFile ? Copy(path, name) : Rename(path, name);
    if (!r)
        return r;
    if (backupPath)
        *backupPath = name;
    // The copy just made stays, with the newest of the older ones.
    for (size_t i = 0; i + (kKeptBadCopies - 1) < copies.size(); ++i)
    {
        std::error_code ec;
        fs::remove(copies[i].path, ec);
        if (ec)
            IoLog("cannot remove the old copy " + copies[i].path.string() + ": " + ec.message());
    }
    return r;
}

} // namespace

IoResult MoveAside(const std::string& path, std::string* backupPath) { return SetAside(path, backupPath, false); }
IoResult CopyAside(const std::string& path, std::string* backupPath) { return SetAside(path, backupPath, true); }

} // namespace eng
