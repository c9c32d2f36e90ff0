/*
 * Runs one fetch and carries its result back to the manager that asked. FetchDataAsync raises the
 * manager's pending flag and leaves a callback with the client; the callback logs the outcome,
 * then acts on the client's last-fetch status. Success and failure both lower the flag and call
 * OnRemoteConfigComplete.
 */
#include "services/RemoteValues.h"

#include "platform/core/Log.h"
#include "services/RemoteConfig.h"

#include <chrono>
#include <ctime>

namespace game
{

namespace
{
// Keeps whole seconds only: 90500 ms becomes 90 and prints as 1970-01-01 00:01:30 UTC, 23
// characters that fit the buffer with their terminator.
std::string TimeText(std::int64_t ms)
{
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}
} // namespace

bool RemoteValues::IsPending()
{
    const RemoteConfig* m = RemoteConfig::Find();
    return m && m->m_fetchPending;
}

void RemoteValues::FetchDataAsync(RemoteConfig& manager)
{
    eng::Log("Fetching data...");
    // Set before Fetch, so that a callback run inside that call would still have the last word on
    // the flag.
    manager.m_fetchPending = true;
    // The manager may be destroyed during the fetch, so it is held by Ref; the client is captured
    // separately so that activation works without it.
    eng::Ref<RemoteConfig> ref(&manager);
    eng::RemoteConfigClient* client = &manager.client();
    client->Fetch(0,
                  [ref, client](eng::FetchOutcome outcome)
                  {
                      switch (outcome)
                      {
                      case eng::FetchOutcome::Cancelled:
                          eng::Log("Fetch canceled.");
                          break;
                      case eng::FetchOutcome::Failed:
                          eng::Log("Fetch encountered an error.");
                          break;
                      case eng::FetchOutcome::Completed:
                          eng::Log("Fetch completed successfully!");
                          break;
                      }
                      const eng::FetchInfo& info = client->Info();
                      switch (info.status)
                      {
                      case eng::LastFetchStatus::Success:
                          // Activation comes before the handler, which reads the active values.
                          client->Activate();
                          eng::Log("Remote data loaded and ready (last fetch time " + TimeText(info.fetchTimeMs) +
                                   ").");
                          if (RemoteConfig* m = ref.Get())
                          {
                              // Lowered before the handler runs, so a fetch started from there
                              // keeps its own raised flag.
                              m->m_fetchPending = false;
                              m->OnRemoteConfigComplete(true);
                          }
                          break;
                      case eng::LastFetchStatus::Failure:
                          if (info.reason == eng::FetchFailureReason::Throttled)
                              eng::Log("Fetch throttled until " + TimeText(info.throttleEndMs));
                          else
                              eng::Log("Fetch failed for unknown reason" +
                                       (info.detail.empty() ? std::string() : " (" + info.detail + ")"));
                          if (RemoteConfig* m = ref.Get())
                          {
                              m->m_fetchPending = false;
                              m->OnRemoteConfigComplete(false);
                          }
                          break;
                      // The flag stays up here, so IsPending remains true.
                      case eng::LastFetchStatus::Pending:
                          eng::Log("Latest Fetch call still pending.");
                          break;
                      }
                  });
}

} // namespace game
