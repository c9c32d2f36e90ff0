// The maker's other games, fetched at every launch: the app list (tag text, APP lines of name,
// store identifier and version) from the address in "cross_promotion_list_url", then one short
// video per app, from "cross_promotion_video_url" with the app's name in place of "{0}", into
// the cache folder. Nothing in this game shows them, but they are ready.
//
// The list comes from outside, so nothing in it names a file: a cached video's name is a hash
// of the app's store identifier plus its version, every file is written inside the cache
// folder, atomically, and only once the whole video is in; each download is capped in size
// and time, and a failed one leaves no file behind.
#pragma once

#include "platform/core/Component.h"
#include "platform/io/Web.h"

#include <memory>
#include <string>
#include <vector>

namespace game
{

struct AppURLInfo
{
    std::string appName;
    int version = 0;
    std::string bundleID;
};

// An app whose video is in the cache.
struct AppInfo
{
    std::string name;
    std::string videoPath;
};

class CrossPromotion : public eng::Component
{
  public:
    static constexpr const char* LIST_URL_SETTING = "cross_promotion_list_url";
    static constexpr const char* VIDEO_URL_SETTING = "cross_promotion_video_url";
    static constexpr const char* OWN_NAME = "tovara";
    static constexpr const char* CACHE_FOLDER = "cache";
    static constexpr int kRequestsPerDownload = 5;
    static constexpr const char* QUEUE = "cross-promotion";
    static constexpr std::size_t kMaxListBytes = 64 * 1024;
    static constexpr std::size_t kMaxVideoBytes = 16u * 1024 * 1024;
    static constexpr long kListTimeoutMs = 10000;
    static constexpr long kVideoTimeoutMs = 30000;

    static CrossPromotion* Find();
    static void CreateIfMissing();

    // The list's APP entries in order; other lines, short lines and non-integer versions are
    // skipped. A text that is not tag text gives none.
    static std::vector<AppURLInfo> ParseList(const std::string& text);
    // The cache file of an app version, always directly inside the cache folder.
    static std::string CachePath(const std::string& bundleID, int version);
    static std::string CacheFolder();
    // The address of an app's video: the pattern with "{0}" replaced by the app's name, encoded
    // so nothing in the name can change the address's path or host; empty when the pattern has
    // no "{0}".
    static std::string VideoUrl(const std::string& pattern, const std::string& appName);

    // The downloader it uses (null: the process's); tests hand in their own before the start.
    void UseWeb(eng::Web* web) { m_web = web; }
    // The waits between tries of a failed download (tests make them short).
    void SetRetryDelays(long firstDelayMs, long maxDelayMs)
    {
        m_retry.firstDelayMs = firstDelayMs;
        m_retry.maxDelayMs = maxDelayMs;
    }

    // The apps the list named, and those whose video is in the cache.
    const std::vector<AppURLInfo>& listed() const { return m_listed; }
    const std::vector<AppInfo>& apps() const { return m_apps; }
    // The whole sequence has ended (for tests and the state report).
    bool done() const { return m_done; }
    // Web requests made this launch.
    int requests() const { return m_requests; }
    const AppInfo* GetApp(int counter) const;
    bool IsAvailable() const { return m_listRead && !m_apps.empty(); }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Fetch;
    eng::Co Run();
    eng::Co Download(eng::Web& web, eng::WebRequest request);
    eng::WebResponse m_last;
    std::vector<AppURLInfo> m_listed;
    std::vector<AppInfo> m_apps;
    bool m_listRead = false;
    bool m_done = false;
    int m_requests = 0;
    eng::Web* m_web = nullptr;
    // A failed download is asked again, later each time, when another try could mend it.
    eng::WebRetry m_retry{.attempts = kRequestsPerDownload, .firstDelayMs = 2000, .maxDelayMs = 30000};
};

} // namespace game
