// The game's remote configuration: registers its seven keys with the values stored for them
// (so the defaults are the last known values, and an offline launch keeps them), and after
// every fetch, successful or not, writes the active values back to the stored settings and
// hands the rating prompt its two thresholds. A fetched value of the wrong type or out of
// range is not taken: the last known value stays, and the log says why.
#pragma once

#include "services/RemoteConfig.h"

namespace game
{

class RemoteConfigService : public RemoteConfig
{
  public:
    // Creates the manager's object when no manager exists yet (the game loader's step).
    static void CreateIfMissing();

    void OnRemoteConfigComplete(bool success) override;
    // The active value of a key as a whole number or a number from 0 to 1000000, or `kept` when
    // it has none or is of the wrong type or out of range (the log says which, in one line).
    static int ReadInt(const eng::RemoteConfigClient& c, const char* key, int kept);
    static float ReadFloat(const eng::RemoteConfigClient& c, const char* key, float kept);

    // The result of the last applied answer, for the state report: "none" before any,
    // "fetched", or "kept" (the fetch failed; the stored values were kept).
    const std::string& lastResult() const { return m_lastResult; }

  protected:
    void PreSetupService() override;

  private:
    std::string m_lastResult = "none";
};

} // namespace game
