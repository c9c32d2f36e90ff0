// The fetch of the remote configuration with its log lines and outcome handling: one fetch
// with a cache expiry of zero (always ask the server), then by the last-fetch status: success
// activates the values, failure is logged with its reason, pending leaves everything alone.
#pragma once

namespace game
{

class RemoteConfig;

class RemoteValues
{
  public:
    // A fetch for the running game's remote configuration is under way.
    static bool IsPending();

    // Fetches for `manager` and calls its OnRemoteConfigComplete when the fetch ends (unless the
    // status is still pending, or the manager is gone by then).
    static void FetchDataAsync(RemoteConfig& manager);
};

} // namespace game
