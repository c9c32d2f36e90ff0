// What the game asks of the device beyond drawing and input: opening a web or store address,
// whether the internet is reachable, keeping the screen awake, and the frame rate it wants.
// Headless runs never open anything; they only record, so tests and scripts can see what the
// game tried to open. In a window, web addresses go to the desktop's browser through xdg-open,
// started directly with the address as its one argument.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

class AppServices
{
  public:
    static AppServices& Get();

    // True (the default) keeps OpenURL from starting a browser. The window build clears it.
    void SetHeadless(bool headless);
    bool Headless() const;

    // Opens http, https and store addresses (market://, itms-apps://, itms-appss://); other
    // addresses are refused (logged, false). Every accepted address is recorded in order.
    bool OpenURL(std::string_view url);
    std::vector<std::string> OpenedURLs() const;
    // An http:// or https:// address with a host, no spaces and no control characters.
    static bool IsWebAddress(std::string_view url);
    void ClearOpenedURLs();

    // A desktop cannot ask the phone's network state, so this is a stand-in: reachable unless
    // a setting or command-line flag says otherwise.
    bool InternetReachable() const;
    void SetInternetReachable(bool reachable);

    // While on, the display does not dim or sleep (takes effect when a window exists).
    void SetNeverSleep(bool on);
    bool NeverSleep() const;

    // Frames per second the game asks for; -1 means the platform's own pace (vsync).
    void SetTargetFrameRate(int fps); // 0 or below means -1
    int TargetFrameRate() const;

  private:
    AppServices() = default;
    static bool LaunchBrowser(const std::string& url);

    mutable std::mutex m_mutex;
    bool m_headless = true;
    std::vector<std::string> m_opened;
    bool m_reachable = true;
    bool m_neverSleep = false;
    int m_targetFrameRate = -1;
};

} // namespace eng
