/*
 * Moves remote values through three maps: an answer is parsed into the fetched map, Activate
 * copies that into the active map, and reads look in the active map first and the defaults second.
 * One web request can be under way at a time, marked by a non-zero m_request, with its callback
 * waiting in m_done until Finish hands over the outcome. Fetch can also end without a request,
 * from fresh values, a running throttle or a missing address, and then posts its result to the
 * main thread queue.
 */
#include "platform/online/RemoteConfigClient.h"

#include "platform/core/MainThreadQueue.h"
#include "platform/core/OutsideJson.h"
#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"
#include "platform/io/Web.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace eng
{
namespace
{
std::int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

RemoteConfigClient& RemoteConfigClient::Get()
{
    static RemoteConfigClient client(Web::Get());
    return client;
}

RemoteConfigClient::RemoteConfigClient(Web& web, RemoteConfigOptions options) : m_web(web), m_options(options) {}

RemoteConfigClient::~RemoteConfigClient()
{
    // The response callback holds a bare this, so a request must not outlive the client.
    if (m_request)
        m_web.Cancel(m_request);
}

RemoteDependencyStatus RemoteConfigClient::CheckDependencies() const
{
    const int forced = Settings::Get().GetInt(DEPENDENCY_SETTING, 0);
    // The range check comes before the cast so that only declared enumerators get out: 3 gives
    // UnavailableMissing, while 9 or -1 gives UnavailableOther.
    if (forced < 0 || forced > 7)
        return RemoteDependencyStatus::UnavailableOther;
    return static_cast<RemoteDependencyStatus>(forced);
}

void RemoteConfigClient::FixDependencies(std::function<void(RemoteDependencyStatus)> done)
{
    // Nothing on a desktop can be installed or updated: the answer is the check's, later.
    const RemoteDependencyStatus status = CheckDependencies();
    MainThreadQueue::Get().Post([done = std::move(done), status] { done(status); });
}

void RemoteConfigClient::SetDefaults(std::map<std::string, nlohmann::json> defaults)
{
    m_defaults = std::move(defaults);
}

void RemoteConfigClient::Fetch(int cacheExpirySeconds, std::function<void(FetchOutcome)> done)
{
    if (m_request)
    {
        // The status stays pending; this call ends without a result of its own.
        MainThreadQueue::Get().Post([done = std::move(done)] { done(FetchOutcome::Failed); });
        return;
    }
    m_done = std::move(done);
    const std::int64_t now = NowMs();
    // With an expiry of 60, values fetched 45,000 ms ago pass (45,000 < 60,000) and no request is
    // made. A fetch time of 0 means nothing was ever fetched, so it never counts as fresh.
    if (cacheExpirySeconds > 0 && m_info.fetchTimeMs > 0 && now - m_info.fetchTimeMs < cacheExpirySeconds * 1000LL)
    {
        m_info.status = LastFetchStatus::Success;
        m_info.reason = FetchFailureReason::None;
        m_info.detail.clear();
        MainThreadQueue::Get().Post([this] { Finish(FetchOutcome::Completed); });
        return;
    }
    // Ends the call without a request: Info() shows the failure at once, while the callback stored
    // in m_done runs from the queue.
    auto fail = [this](FetchFailureReason reason, std::string why)
    {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = reason;
        m_info.detail = std::move(why);
        MainThreadQueue::Get().Post([this] { Finish(FetchOutcome::Failed); });
    };
    // Failing with Throttled again keeps the reason in m_info, so further calls are held back too
    // until throttleEndMs has passed.
    if (m_info.reason == FetchFailureReason::Throttled && now < m_info.throttleEndMs)
        return fail(FetchFailureReason::Throttled, "throttled by the server");
    const std::string url = Settings::Get().GetString(URL_SETTING);
    if (url.empty())
        return fail(FetchFailureReason::Error, "no network (no remote configuration address is set)");
    if (!AppServices::Get().InternetReachable())
        return fail(FetchFailureReason::Error, "no network");

    m_info.status = LastFetchStatus::Pending;
    m_request = m_web.Send(
        WebRequest{.url = url, .timeoutMs = m_options.timeoutMs, .maxBytes = m_options.maxBytes, .queue = QUEUE},
        [this](const WebResponse& r)
        {
            // Cleared before Finish, so a callback that calls Fetch again is not turned away as
            // overlapping.
            m_request = 0;
            m_info.status = LastFetchStatus::Failure;
            m_info.reason = FetchFailureReason::Error;
            // Tested ahead of the general failure below, which would record a plain Error and no
            // end time.
            if (r.status == 429)
            {
                m_info.reason = FetchFailureReason::Throttled;
                // A Retry-After of 120 sets the end 120,000 ms from now; zero or less falls back
                // to the configured default.
                m_info.throttleEndMs =
                    NowMs() + (r.retryAfterSeconds > 0 ? r.retryAfterSeconds : m_options.defaultThrottleSeconds) * 1000;
                m_info.detail = "throttled by the server";
                return Finish(FetchOutcome::Failed);
            }
            if (!r.ok)
            {
                m_info.detail = r.error;
                return Finish(FetchOutcome::Failed);
            }
            Finish(Receive(r.Text()) ? FetchOutcome::Completed : FetchOutcome::Failed);
        });
}

bool RemoteConfigClient::Receive(std::string_view text)
{
    std::map<std::string, nlohmann::json> values;
    // Parsing goes into a local map, so an unreadable answer leaves the earlier fetched values and
    // their fetch time as they were.
    if (!ReadAnswer(text, values, m_info.detail))
    {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = FetchFailureReason::Error;
        return false;
    }
    m_fetched = std::move(values);
    m_haveUnactivated = true;
    m_info.status = LastFetchStatus::Success;
    m_info.reason = FetchFailureReason::None;
    m_info.detail.clear();
    // Starts the age that Fetch compares with the cache expiry; failures leave it alone.
    m_info.fetchTimeMs = NowMs();
    return true;
}

bool RemoteConfigClient::ReadAnswer(std::string_view text, std::map<std::string, nlohmann::json>& values,
                                    std::string& why)
{
    std::string parseError;
    nlohmann::json doc = ParseOutsideJson(text, &parseError);
    // Valid JSON of another shape, such as [1, 2], is refused here too; the parser's message is
    // added only when there is one.
    if (!doc.is_object())
    {
        why = "the answer is not a JSON object of key -> value" + (parseError.empty() ? "" : " (" + parseError + ")");
        return false;
    }
    values.clear();
    for (auto& [key, value] : doc.items())
        values[key] = std::move(value);
    return true;
}

void RemoteConfigClient::CancelFetch()
{
    if (!m_request)
        return;
    m_web.Cancel(m_request);
    m_request = 0;
    m_info.status = LastFetchStatus::Failure;
    m_info.reason = FetchFailureReason::Error;
    m_info.detail = "cancelled";
    MainThreadQueue::Get().Post([this] { Finish(FetchOutcome::Cancelled); });
}

void RemoteConfigClient::Finish(FetchOutcome outcome)
{
    // The callback is moved out before it runs, because it may call Fetch, which stores a new one
    // in m_done. Clearing m_done afterwards would wipe that one.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome);
}

bool RemoteConfigClient::Activate()
{
    if (!m_haveUnactivated)
        return false;
    // The whole map is replaced, so a key missing from the new answer loses its old active value
    // and falls back to its default.
    m_active = m_fetched;
    m_haveUnactivated = false;
    return true;
}

std::optional<nlohmann::json> RemoteConfigClient::Value(const std::string& key) const
{
    if (auto it = m_active.find(key); it != m_active.end())
        return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end())
        return it->second;
    return std::nullopt;
}

std::int64_t RemoteConfigClient::GetInt(const std::string& key) const
{
    const auto v = Value(key);
    if (!v)
        return 0;
    if (v->is_number_integer())
        return v->get<std::int64_t>();
    if (v->is_number_float())
    {
        // A number beyond the whole numbers' range (or not finite) reads as 0, like a non-number.
        const double d = v->get<double>();
        // The bound sits just under 2^63 (about 9.223e18), since casting a larger double to int64
        // is undefined. The cast drops the fraction: 12.7 gives 12 and -12.7 gives -12.
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? static_cast<std::int64_t>(d) : 0;
    }
    if (v->is_string())
    {
        // The real service keeps every value as text.
        const std::string& s = v->get_ref<const std::string&>();
        std::int64_t n = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // The whole text must be a number: "12" gives 12, while "12.5", "12 " and an empty text
        // give 0.
        return ec == std::errc{} && p == s.data() + s.size() ? n : 0;
    }
    return 0;
}

double RemoteConfigClient::GetDouble(const std::string& key) const
{
    const auto v = Value(key);
    if (!v)
        return 0;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string())
    {
        const std::string& s = v->get_ref<const std::string&>();
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        return ec == std::errc{} && p == s.data() + s.size() ? d : 0;
    }
    return 0;
}

void RemoteConfigClient::Reset()
{
    if (m_request)
        m_web.Cancel(m_request);
    m_request = 0;
    // A waiting callback is dropped without being run, unlike in CancelFetch.
    m_done = nullptr;
    m_defaults.clear();
    m_fetched.clear();
    m_active.clear();
    m_haveUnactivated = false;
    m_info = {};
}

} // namespace eng
