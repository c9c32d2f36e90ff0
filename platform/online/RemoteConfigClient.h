// The remote-configuration service as the game sees it: registered defaults, a fetch that
// ends cancelled, failed or completed, a last-fetch status (success; failure with a reason and,
// when the server throttles, the time the throttle ends; pending), activation of the fetched
// values, and reads of a key as an integer or a floating value.
//
// This desktop stand-in fetches a JSON object of key -> value over HTTP from the address in the
// stored setting "remote_config_url"; without one it behaves as a device with no network. A
// 429 answer throttles (its Retry-After, in seconds, says how long). Answers reach the callbacks
// on the main loop (through the downloader's Pump).
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng
{

class Web;

// The device's state of the libraries the service needs; 7 is "some other problem".
enum class RemoteDependencyStatus : int
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

enum class FetchOutcome
{
    Completed,
    Failed,
    Cancelled,
};

enum class LastFetchStatus
{
    Success,
    Failure,
    Pending,
};

enum class FetchFailureReason
{
    None,
    Error,
    Throttled,
};

struct FetchInfo
{
    LastFetchStatus status = LastFetchStatus::Failure;
    FetchFailureReason reason = FetchFailureReason::None;
    std::string detail;             // why the last fetch failed, for the log
    std::int64_t fetchTimeMs = 0;   // wall-clock time of the last successful fetch (ms since 1970)
    std::int64_t throttleEndMs = 0; // when throttled: no request before this time
};

struct RemoteConfigOptions
{
    long timeoutMs = 10000;            // one fetch, start to end
    std::size_t maxBytes = 256 * 1024; // a larger document fails the fetch
    long defaultThrottleSeconds = 60;  // a 429 without a usable Retry-After
};

class RemoteConfigClient
{
  public:
    static constexpr const char* URL_SETTING = "remote_config_url";
    // The downloader's line for this service: a hanging configuration host holds up no other.
    static constexpr const char* QUEUE = "remote-config";
    // Forces the dependency check's answer (an integer status; 0 or absent: available).
    static constexpr const char* DEPENDENCY_SETTING = "remote_config_dependencies";

    // The process's client, over the process's downloader.
    static RemoteConfigClient& Get();

    explicit RemoteConfigClient(Web& web, RemoteConfigOptions options = {});
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    RemoteDependencyStatus CheckDependencies() const;
    // Tries to mend the dependencies in the background; answers on the main loop.
    void FixDependencies(std::function<void(RemoteDependencyStatus)> done);

    void SetDefaults(std::map<std::string, nlohmann::json> defaults);

    // Asks the server unless values fetched less than cacheExpirySeconds ago are at hand (0:
    // always ask). `done` runs once on the main loop. A fetch made while one is under way ends
    // at once as failed, with the last-fetch status still pending.
    void Fetch(int cacheExpirySeconds, std::function<void(FetchOutcome)> done);
    // Ends the fetch under way as cancelled (its callback still runs, on the main loop).
    void CancelFetch();
    const FetchInfo& Info() const { return m_info; }

    // Makes the last fetched values the active ones; false when there was nothing new.
    bool Activate();
    // The active value of a key: activated, else registered default; none when neither.
    std::optional<nlohmann::json> Value(const std::string& key) const;
    // Whether the activated answer has the key (its value is not a registered default).
    bool HasActiveValue(const std::string& key) const { return m_active.count(key) > 0; }
    // 0 when the key has no value or its value is not a number.
    std::int64_t GetInt(const std::string& key) const;
    double GetDouble(const std::string& key) const;

    // Reads a fetched answer (a JSON object of key -> value, nested no deeper than outside
    // JSON may be) into `values`; false with the reason in `why` for anything else.
    static bool ReadAnswer(std::string_view text, std::map<std::string, nlohmann::json>& values, std::string& why);
    // Takes an answer's text as a completed fetch does (false, with the status failed and the
    // reason in Info(), when it cannot be read); the values wait for Activate.
    bool Receive(std::string_view text);

    // Forgets defaults, fetched and active values and the status (a new launch, in tests).
    void Reset();

  private:
    void Finish(FetchOutcome outcome);

    Web& m_web;
    RemoteConfigOptions m_options;
    std::map<std::string, nlohmann::json> m_defaults;
    std::map<std::string, nlohmann::json> m_fetched;
    std::map<std::string, nlohmann::json> m_active;
    bool m_haveUnactivated = false;
    FetchInfo m_info;
    std::uint64_t m_request = 0; // the downloader's id of the fetch under way, 0 when none
    std::function<void(FetchOutcome)> m_done;
};

} // namespace eng
