/*
 * Typed reads and writes of a few tuning values in eng::Settings, with the constants from the
 * header standing in for keys that are not stored. No value is cached here, so a getter called
 * after SetAdValues or SetDefaultMode asks the settings again. The component instance matters only
 * for onRatingThresholds, the callback through which SetAdValues passes on the two rating
 * thresholds.
 */
#include "services/AdsConfig.h"

#include "framework/GameContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Settings.h"

namespace game
{
namespace
{
eng::Settings& S() { return eng::Settings::Get(); }
} // namespace

AdsConfig* AdsConfig::Find()
{
    // Running may give null, so this lookup can be used when no game is running; unlike Get, it
    // makes nothing.
    fw::Game* game = fw::Game::Running();
    return game ? game->Find<AdsConfig>() : nullptr;
}

AdsConfig* AdsConfig::Get() { return fw::Game::Current().FindOrMake<AdsConfig>("AdsConfig"); }

void AdsConfig::Awake()
{
    // A refused registration means another instance holds the place, so this one goes together
    // with its game object.
    if (!fw::Game::Current().Register(this))
        eng::Destroy(gameObject());
}

int AdsConfig::GetRatingPopUp() { return S().GetInt(RATING_POP_UP, kDefaultRatingPopUp); }
int AdsConfig::GetPleaseRatePopUp() { return S().GetInt(PLEASE_RATE_POP_UP, kDefaultPleaseRatePopUp); }
int AdsConfig::GetDefaultMode() { return S().GetInt(DEFAULT_MODE, kDefaultMode); }
void AdsConfig::SetDefaultMode(int mode) { S().SetInt(DEFAULT_MODE, mode); }
int AdsConfig::GetFirstAdLevel() { return S().GetInt(FIRST_AD_LEVEL, kDefaultFirstAdLevel); }
float AdsConfig::GetFirstAdSeconds() { return S().GetFloat(FIRST_AD_SECONDS, kDefaultFirstAdSeconds); }
int AdsConfig::GetAdFrequencyLevels() { return S().GetInt(AD_FREQUENCY_LEVELS, kDefaultAdFrequencyLevels); }
float AdsConfig::GetAdFrequencySeconds() { return S().GetFloat(AD_FREQUENCY_SECONDS, kDefaultAdFrequencySeconds); }

void AdsConfig::SetAdValues(float firstAdSeconds, int firstAdLevel, float adFreqSeconds, int adFreqLevels,
                            int ratingPopUp, int pleaseRatePopUp)
{
    S().SetFloat(FIRST_AD_SECONDS, firstAdSeconds);
    S().SetInt(FIRST_AD_LEVEL, firstAdLevel);
    S().SetFloat(AD_FREQUENCY_SECONDS, adFreqSeconds);
    S().SetInt(AD_FREQUENCY_LEVELS, adFreqLevels);
    S().SetInt(RATING_POP_UP, ratingPopUp);
    S().SetInt(PLEASE_RATE_POP_UP, pleaseRatePopUp);
    // The values are stored first, so a listener that reads the settings sees the new ones. If Get
    // makes the component here, no listener is set yet and the thresholds are only stored.
    if (AdsConfig* a = Get(); a && a->onRatingThresholds)
        a->onRatingThresholds(ratingPopUp, pleaseRatePopUp);
}

} // namespace game
