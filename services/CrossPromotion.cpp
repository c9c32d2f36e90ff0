/*
 * Runs one coroutine per launch that fetches a list of apps and then their videos, one after
 * another, into a disk cache. Start launches Run, which awaits Download for each transfer and
 * reads the answer from m_last before the next one overwrites it. An app enters m_apps only when
 * its file is on disk, either from an earlier launch or just written. A failed video skips that
 * app, while a missing list ends the sequence; m_done is set on each way out of Run.
 */
#include "services/CrossPromotion.h"

#include "framework/GameContext.h"

#include "framework/TagFile.h"
#include "framework/TagLine.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Crypto.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"

#include <filesystem>
#include <memory>

namespace game
{

namespace
{
// Letters, digits and - _ . ~ pass through; other bytes become % and two hex digits. A space,
// 0x20, gives %20 (high half 2, low half 0) and a slash, 0x2F, gives %2F. The loop variable is
// unsigned so that bytes above 127 index the hex table with 0 to 15 and suit std::isalnum, which
// must not be given negative values.
std::string PercentEncode(const std::string& s)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s)
    {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// An MP4 file starts with a box whose type is "ftyp".
bool LooksLikeVideo(const std::vector<std::uint8_t>& b)
{
    // The first four bytes are the box's size, so the type is at 4 to 7. The length test comes
    // first and keeps the indexing inside the buffer.
    return b.size() >= 12 && b[4] == 'f' && b[5] == 't' && b[6] == 'y' && b[7] == 'p';
}

} // namespace

// Shared between the waiting coroutine and the web callback. Both hold it by shared_ptr, so an
// answer that comes after the coroutine is gone still has somewhere to land.
struct CrossPromotion::Fetch
{
    bool done = false;
    eng::WebResponse response;
};

// One download in the service's own line of the downloader, which asks again after a failure
// another try could mend (up to kRequestsPerDownload requests, waiting longer each time) and
// never after one that cannot change (a missing file, a body over the cap). The answer is left
// in m_last.
eng::Co CrossPromotion::Download(eng::Web& web, eng::WebRequest request)
{
    request.queue = QUEUE;
    request.retry = m_retry;
    auto f = std::make_shared<Fetch>();
    web.Send(std::move(request),
             [f](const eng::WebResponse& r)
             {
                 f->response = r;
                 f->done = true;
             });
    // Waits a frame at a time, so the main loop keeps running during the transfer.
    while (!f->done)
        co_await eng::NextFrame();
    m_last = std::move(f->response);
    // Retries count too: a download that took three tries adds 3.
    m_requests += m_last.attempts;
}

CrossPromotion* CrossPromotion::Find()
{
    fw::Game* game = fw::Game::Running();
    return game ? game->Find<CrossPromotion>() : nullptr;
}

void CrossPromotion::CreateIfMissing()
{
    if (Find())
        return;
    eng::GameObject* go = eng::GameObject::Create("CrossPromotion");
    go->AddComponent<CrossPromotion>();
}

void CrossPromotion::Awake()
{
    if (!fw::Game::Current().Register(this))
    {
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
}

void CrossPromotion::OnDestroy()
{
    if (fw::Game* game = fw::Game::Running())
        game->Unregister(this);
}

void CrossPromotion::Start()
{
    // A duplicate turned away in Awake is not the registered instance, so it must not start a
    // second round of downloads.
    if (Find() == this)
        StartCoroutine(Run());
}

std::vector<AppURLInfo> CrossPromotion::ParseList(const std::string& text)
{
    std::vector<AppURLInfo> out;
    fw::TagFile file;
    if (auto error = file.LoadFromData(text, "cross-promotion list"))
    {
        eng::LogWarning("CrossPromotion: " + error->ToString());
        return out;
    }
    for (const fw::TagLine* line : file.m_root.m_lines)
    {
        // At least three arguments are needed: name, store identifier and version. Further ones
        // are ignored, so a longer line still parses.
        if (!line || line->m_name != "APP" || line->ArgCount() < 3)
            continue;
        AppURLInfo a;
        if (!line->GetArgString(0, a.appName) || !line->GetArgString(1, a.bundleID) || !line->GetArgInt(2, a.version) ||
            a.appName.empty() || a.bundleID.empty())
            continue;
        out.push_back(std::move(a));
    }
    return out;
}

std::string CrossPromotion::CacheFolder() { return eng::DataPath(CACHE_FOLDER); }

std::string CrossPromotion::CachePath(const std::string& bundleID, int version)
{
    // The version is part of the name, so a raised version misses the cache and is fetched anew.
    // The first 32 hex digits of the hash keep 128 bits, and version 3 ends the name in _3.mp4.
    const std::string name =
        "crosspromotion_" + eng::Sha256Hex(bundleID).substr(0, 32) + "_" + std::to_string(version) + ".mp4";
    return (std::filesystem::path(CacheFolder()) / name).string();
}

std::string CrossPromotion::VideoUrl(const std::string& pattern, const std::string& appName)
{
    const std::size_t at = pattern.find("{0}");
    if (at == std::string::npos)
        return {};
    std::string url = pattern;
    // Only the first {0} is replaced; 3 is its length.
    return url.replace(at, 3, PercentEncode(appName));
}

const AppInfo* CrossPromotion::GetApp(int counter) const
{
    if (m_apps.empty())
        return nullptr;
    const int n = static_cast<int>(m_apps.size());
    // Wraps any counter into the list, negative ones included. With three apps, counter 4 gives 1,
    // and -1 gives (-1 + 3) % 3 = 2, the last app. The pointer leads into m_apps, which Run may
    // still be growing, so it must not be kept until done() is true.
    return &m_apps[static_cast<std::size_t>(((counter % n) + n) % n)];
}

eng::Co CrossPromotion::Run()
{
    eng::Web& web = m_web ? *m_web : eng::Web::Get();
    eng::Settings& settings = eng::Settings::Get();
    const std::string listUrl = settings.GetString(LIST_URL_SETTING);
    if (listUrl.empty())
    {
        eng::Log("CrossPromotion: no list address is set; nothing to fetch");
        m_done = true;
        co_return;
    }
    // Named, not temporaries: the sequences below read them while suspended.
    const eng::WebRequest listRequest{.url = listUrl, .timeoutMs = kListTimeoutMs, .maxBytes = kMaxListBytes};
    co_await Download(web, listRequest);
    if (!m_last.ok)
    {
        eng::Log("CrossPromotion: the app list did not come: " + m_last.error);
        m_done = true;
        co_return;
    }
    m_listed = ParseList(m_last.Text());
    // Set before any video is fetched, so IsAvailable turns true with the first cached app and
    // does not wait for the whole sequence.
    m_listRead = true;

    const std::string pattern = settings.GetString(VIDEO_URL_SETTING);
    const std::string folder = CacheFolder();
    std::error_code ec;
    // The error_code form reports a failure without throwing inside the coroutine.
    std::filesystem::create_directories(folder, ec);
    // The loop holds references into m_listed across co_await, so the list must not be changed
    // while Run is going.
    for (const AppURLInfo& app : m_listed)
    {
        // The list may name this game itself, which needs no promotion here.
        if (app.appName == OWN_NAME)
            continue;
        const std::string path = CachePath(app.bundleID, app.version);
        if (std::filesystem::path(path).parent_path() != std::filesystem::path(folder))
            continue; // cannot happen with a hashed name; kept as the rule
        // A file under this name counts as complete and is not examined again, which is why the
        // checks below come before the write.
        if (eng::Exists(path))
        {
            m_apps.push_back({app.appName, path});
            continue;
        }
        const std::string url = VideoUrl(pattern, app.appName);
        if (url.empty())
        {
            eng::LogWarning("CrossPromotion: no video address pattern with {0} is set");
            break;
        }
        eng::Log("CrossPromotion: " + url);
        const eng::WebRequest videoRequest{.url = url, .timeoutMs = kVideoTimeoutMs, .maxBytes = kMaxVideoBytes};
        co_await Download(web, videoRequest);
        if (!m_last.ok)
        {
            eng::Log("CrossPromotion: no video for " + app.appName + ": " + m_last.error);
            continue;
        }
        // A successful answer can still be something else, such as an HTML page. Once written it
        // would be taken for the video at later launches.
        if (!LooksLikeVideo(m_last.bytes))
        {
            eng::Log("CrossPromotion: the answer for " + app.appName + " is not a video");
            continue;
        }
        const eng::IoResult w = eng::WriteAtomic(path, m_last.bytes);
        if (!w)
        {
            eng::Log("CrossPromotion: " + w.error);
            continue;
        }
        eng::Log("SAVING DONE  " + url + " to " + path);
        m_apps.push_back({app.appName, path});
        eng::Log(app.appName + " loaded");
    }
    m_done = true;
}

} // namespace game
