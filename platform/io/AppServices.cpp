/*
 * Carries out the game's requests to the device and remembers its settings in one shared object
 * whose fields are guarded by a single mutex. An address passes a scheme and control-character
 * check, is recorded, and only outside headless mode goes on to the browser launch, which applies
 * its own stricter check. The screen-saver wish is stored even while headless and is applied when
 * headless mode is switched off. Reachability and frame rate are only stored here for others to
 * read.
 */
#include "platform/io/AppServices.h"

#include "platform/io/IoLog.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include <cctype>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

#ifdef __EMSCRIPTEN__
extern "C" int web_open_address(const char* url);
#endif

namespace eng
{
namespace
{
bool AllowedScheme(std::string_view url)
{
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.starts_with("//"); // a host must follow
    return (scheme == "market" || scheme == "itms-apps" || scheme == "itms-appss") && rest.size() > 2;
}

bool HasControlCharacters(std::string_view url)
{
    // Reading bytes as unsigned keeps UTF-8 bytes of 0x80 and above from looking negative and
    // counting as below 0x20.
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

void ApplyScreenSaver(bool neverSleep)
{
    // Without SDL video there is nothing to apply to; the caller has already stored the wish, and
    // a later SetHeadless(false) applies it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}
} // namespace

AppServices& AppServices::Get()
{
    static AppServices services;
    return services;
}

void AppServices::SetHeadless(bool headless)
{
    // Copied out under the lock so that SDL is called after the mutex is released.
    bool neverSleep;
    {
        std::lock_guard lock(m_mutex);
        m_headless = headless;
        neverSleep = m_neverSleep;
    }
    if (!headless)
        ApplyScreenSaver(neverSleep);
}

bool AppServices::Headless() const
{
    std::lock_guard lock(m_mutex);
    return m_headless;
}

bool AppServices::OpenURL(std::string_view url)
{
    if (!AllowedScheme(url) || HasControlCharacters(url))
    {
        // Control characters become '?' so that a refused address cannot break up the log line.
        std::string shown(url);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = '?';
        IoLog("app: refusing to open \"" + shown + "\"");
        return false;
    }
    bool headless;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the launch, so the list also holds addresses that LaunchBrowser then
        // turns down, such as store links in a window.
        m_opened.emplace_back(url);
        headless = m_headless;
    }
    if (headless)
        return true;
    return LaunchBrowser(std::string(url));
}

bool AppServices::LaunchBrowser(const std::string& url)
{
    // A desktop has no store app: only web addresses go to the browser, and only as one
    // argument of xdg-open (started directly, never through a shell).
    if (!IsWebAddress(url))
    {
        IoLog("app: this desktop opens only http(s) addresses, not \"" + url + "\"");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // In a browser the address opens in a new tab (platform/web/web-library.js).
    return web_open_address(url.c_str()) != 0;
#else
    std::string program = "xdg-open";
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Returns the error number itself rather than setting errno, hence strerror(rc) below.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
    {
        IoLog("app: cannot start xdg-open for " + url + ": " + std::strerror(rc));
        return false;
    }
    // Waiting on a detached thread avoids a zombie process without blocking the caller; pid is
    // captured by value because this function returns first.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach(); // reap it when the browser hands over
    return true;
#endif
}

bool AppServices::IsWebAddress(std::string_view url)
{
    if (HasControlCharacters(url))
        return false;
    std::string lower(url.substr(0, 8));
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t start = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
    return start > 0 && url.size() > start && url[start] != '/' && url.find(' ') == std::string_view::npos;
}

std::vector<std::string> AppServices::OpenedURLs() const
{
    std::lock_guard lock(m_mutex);
    return m_opened;
}

void AppServices::ClearOpenedURLs()
{
    std::lock_guard lock(m_mutex);
    m_opened.clear();
}

bool AppServices::InternetReachable() const
{
    std::lock_guard lock(m_mutex);
    return m_reachable;
}

void AppServices::SetInternetReachable(bool reachable)
{
    std::lock_guard lock(m_mutex);
    m_reachable = reachable;
}

void AppServices::SetNeverSleep(bool on)
{
    bool headless;
    {
        std::lock_guard lock(m_mutex);
        m_neverSleep = on;
        headless = m_headless;
    }
    if (!headless)
        ApplyScreenSaver(on);
}

bool AppServices::NeverSleep() const
{
    std::lock_guard lock(m_mutex);
    return m_neverSleep;
}

void AppServices::SetTargetFrameRate(int fps)
{
    std::lock_guard lock(m_mutex);
    m_targetFrameRate = fps > 0 ? fps : -1;
}

int AppServices::TargetFrameRate() const
{
    std::lock_guard lock(m_mutex);
    return m_targetFrameRate;
}

} // namespace eng
