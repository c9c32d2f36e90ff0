// The publisher's tuning values kept in the stored settings: the advert pacing values (stored
// for the publisher, unused by this game), the "default_mode" value and the two thresholds of
// the rating prompt. One per process, kept across scene changes; the readers and writers are
// static and go straight to the stored settings.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace game
{

class AdsConfig : public eng::Component
{
  public:
    static constexpr const char* FIRST_AD_LEVEL = "first_ad_level";
    static constexpr const char* FIRST_AD_SECONDS = "first_ad_seconds";
    static constexpr const char* AD_FREQUENCY_LEVELS = "ad_frequency_levels";
    static constexpr const char* AD_FREQUENCY_SECONDS = "ad_frequency_seconds";
    static constexpr const char* DEFAULT_MODE = "default_mode";
    static constexpr const char* RATING_POP_UP = "rating_pop_up";
    static constexpr const char* PLEASE_RATE_POP_UP = "please_rate_pop_up";

    static constexpr int kDefaultFirstAdLevel = 5;
    static constexpr float kDefaultFirstAdSeconds = 40;
    static constexpr int kDefaultAdFrequencyLevels = 5;
    static constexpr float kDefaultAdFrequencySeconds = 40;
    static constexpr int kDefaultMode = 0;
    static constexpr int kDefaultRatingPopUp = 3;
    static constexpr int kDefaultPleaseRatePopUp = 5;

    // The running game's helper, made on first use on an object kept across scene changes;
    // null once the game is ending.
    static AdsConfig* Get();
    static AdsConfig* Find();

    static int GetRatingPopUp();
    static int GetPleaseRatePopUp();
    static int GetDefaultMode();
    static void SetDefaultMode(int mode);
    static int GetFirstAdLevel();
    static float GetFirstAdSeconds();
    static int GetAdFrequencyLevels();
    static float GetAdFrequencySeconds();

    // Stores all six values and hands the last two to the rating prompt.
    static void SetAdValues(float firstAdSeconds, int firstAdLevel, float adFreqSeconds, int adFreqLevels,
                            int ratingPopUp, int pleaseRatePopUp);

    // The rating prompt listens here for new thresholds (rating, please-rate).
    std::function<void(int, int)> onRatingThresholds;

  protected:
    void Awake() override;
};

} // namespace game
