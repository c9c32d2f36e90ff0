#include "platform/io/FileSystem.h"

#include "platform/io/FileFaults.h"
#include "platform/io/IoLog.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace eng
{
namespace
{
std::mutex g_dirMutex;
std::string g_dataDir; // empty until first use or SetDataDir

std::string DefaultDataDir()
{
    if (char* pref = SDL_GetPrefPath("Quavo", "Tovara"))
    {
        std::string dir = pref;
        SDL_free(pref);
        return dir;
    }
    IoLog(std::string("files: no pref path from SDL (") + SDL_GetError() + "), using ./tovara-data");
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
// process id, so anything else with the prefix is stale.
void RemoveStaleTemps(const fs::path& dir, const fs::path& target)
{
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

void SyncFolder(const fs::path& dir)
{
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

std::string DataPath(std::string_view name) { return (fs::path(DataDir()) / fs::path(name)).string(); }

std::string AssetPath(std::string_view relative)
{
    static const std::string besideExe = []
    {
        std::string dir;
        if (char* base = SDL_GetBasePath())
        {
            dir = (fs::path(base) / "assets").string();
            SDL_free(base);
        }
        return dir;
    }();

    std::vector<fs::path> roots;
    if (const char* env = std::getenv("TOVARA_ASSETS"); env && *env)
        roots.emplace_back(env);
    if (!besideExe.empty())
        roots.emplace_back(besideExe);
    roots.emplace_back(fs::path(TOVARA_SOURCE_DIR) / "assets");

    std::error_code ec;
    for (const fs::path& root : roots)
    {
        const fs::path candidate = root / fs::path(relative);
        if (fs::exists(candidate, ec))
            return candidate.string();
    }
    // Nothing holds it: name it under the first folder that exists, so the caller's error
    // message points somewhere sensible.
    for (const fs::path& root : roots)
        if (fs::is_directory(root, ec))
            return (root / fs::path(relative)).string();
    return (roots.back() / fs::path(relative)).string();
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

IoResult MoveAside(const std::string& path, std::string* backupPath)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".bad-" + stamp;
    std::string name = base;
    for (int n = 2; Exists(name); ++n)
        name = base + "-" + std::to_string(n);
    IoResult r = Rename(path, name);
    if (r && backupPath)
        *backupPath = name;
    return r;
}

} // namespace eng
