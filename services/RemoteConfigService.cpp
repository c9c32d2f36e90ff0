#include "services/RemoteConfigService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/OutsideJson.h"
#include "services/AdsConfig.h"

#include <cmath>

namespace game
{
namespace
{
// Thresholds and pacing values are counts and seconds; anything beyond this is a mistake.
constexpr double kLargest = 1000000;

// A key with neither a fetched nor a registered value (the service never got the defaults)
// would read as 0; the stored value is kept instead, so a broken service cannot zero the
// rating prompt's thresholds.
template <class T> T KeepUnset(const char* key, T kept)
{
    eng::LogWarning(std::string("Remote value ") + key + " has no value; keeping " + std::to_string(kept));
    return kept;
}

// A completed fetch whose answer lacks a key leaves the key at its registered default, which
// is its last known value; the answer's gap is logged so a broken document is noticed.
void NoteMissing(const eng::RemoteConfigClient& c, const char* key, bool fetched)
{
    if (fetched && !c.HasActiveValue(key))
        eng::LogWarning(std::string("Remote value ") + key +
                        " is missing from the fetched answer; keeping the last known value");
}

} // namespace

int RemoteConfigService::ReadInt(const eng::RemoteConfigClient& c, const char* key, int kept)
{
    const auto v = c.Value(key);
    if (!v)
        return KeepUnset(key, kept);
    // The value as a double first: a huge number is out of range here, not cast out of range.
    bool good = false;
    double n = 0;
    if (v->is_number_integer())
    {
        good = true;
        n = v->is_number_unsigned() ? static_cast<double>(v->get<std::uint64_t>())
                                    : static_cast<double>(v->get<std::int64_t>());
    }
    else if (v->is_number_float())
    {
        n = v->get<double>();
        good = std::isfinite(n) && std::floor(n) == n;
    }
    else if (v->is_string())
    {
        const std::string& s = v->get_ref<const std::string&>();
        good = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() <= 7;
        n = good ? static_cast<double>(c.GetInt(key)) : 0;
    }
    if (!good || n < 0 || n > kLargest)
    {
        eng::LogWarning(std::string("Remote value ") + key + " = " + eng::JsonPreview(*v) +
                        " is not a whole number from 0 to 1000000; keeping " + std::to_string(kept));
        return kept;
    }
    return static_cast<int>(n);
}

float RemoteConfigService::ReadFloat(const eng::RemoteConfigClient& c, const char* key, float kept)
{
    const auto v = c.Value(key);
    if (!v)
        return KeepUnset(key, kept);
    bool good = v->is_number();
    if (v->is_string())
    {
        const std::string& s = v->get_ref<const std::string&>();
        good = !s.empty() && s.find_first_not_of("0123456789.") == std::string::npos && s.size() <= 12;
    }
    const double d = good ? c.GetDouble(key) : 0;
    if (!good || !std::isfinite(d) || d < 0 || d > kLargest)
    {
        eng::LogWarning(std::string("Remote value ") + key + " = " + eng::JsonPreview(*v) +
                        " is not a number from 0 to 1000000; keeping " + std::to_string(kept));
        return kept;
    }
    return static_cast<float>(d);
}

void RemoteConfigService::CreateIfMissing()
{
    if (Find())
        return;
    eng::GameObject* go = eng::GameObject::Create("GFiBManager");
    go->AddComponent<RemoteConfigService>();
}

void RemoteConfigService::PreSetupService()
{
    // The stored values are the defaults: an offline launch keeps what the last answer said.
    AddDefaultRemoteCfg(AdsConfig::FIRST_AD_LEVEL, AdsConfig::GetFirstAdLevel());
    AddDefaultRemoteCfg(AdsConfig::FIRST_AD_SECONDS, AdsConfig::GetFirstAdSeconds());
    AddDefaultRemoteCfg(AdsConfig::AD_FREQUENCY_LEVELS, AdsConfig::GetAdFrequencyLevels());
    AddDefaultRemoteCfg(AdsConfig::AD_FREQUENCY_SECONDS, AdsConfig::GetAdFrequencySeconds());
    AddDefaultRemoteCfg(AdsConfig::DEFAULT_MODE, AdsConfig::GetDefaultMode());
    AddDefaultRemoteCfg(AdsConfig::RATING_POP_UP, AdsConfig::GetRatingPopUp());
    // Registered like the other threshold, so a first offline launch reads 5, not 0.
    AddDefaultRemoteCfg(AdsConfig::PLEASE_RATE_POP_UP, AdsConfig::GetPleaseRatePopUp());
}

void RemoteConfigService::OnRemoteConfigComplete(bool success)
{
    const eng::RemoteConfigClient& c = client();
    for (const char* key : {AdsConfig::FIRST_AD_LEVEL, AdsConfig::FIRST_AD_SECONDS, AdsConfig::AD_FREQUENCY_LEVELS,
                            AdsConfig::AD_FREQUENCY_SECONDS, AdsConfig::DEFAULT_MODE, AdsConfig::RATING_POP_UP,
                            AdsConfig::PLEASE_RATE_POP_UP})
        NoteMissing(c, key, success);
    const int firstAdLevel = ReadInt(c, AdsConfig::FIRST_AD_LEVEL, AdsConfig::GetFirstAdLevel());
    const float firstAdSeconds = ReadFloat(c, AdsConfig::FIRST_AD_SECONDS, AdsConfig::GetFirstAdSeconds());
    const int adFreqLevels = ReadInt(c, AdsConfig::AD_FREQUENCY_LEVELS, AdsConfig::GetAdFrequencyLevels());
    const float adFreqSeconds = ReadFloat(c, AdsConfig::AD_FREQUENCY_SECONDS, AdsConfig::GetAdFrequencySeconds());
    const int defaultMode = ReadInt(c, AdsConfig::DEFAULT_MODE, AdsConfig::GetDefaultMode());
    const int rating = ReadInt(c, AdsConfig::RATING_POP_UP, AdsConfig::GetRatingPopUp());
    const int pleaseRate = ReadInt(c, AdsConfig::PLEASE_RATE_POP_UP, AdsConfig::GetPleaseRatePopUp());

    AdsConfig::SetAdValues(firstAdSeconds, firstAdLevel, adFreqSeconds, adFreqLevels, rating, pleaseRate);
    AdsConfig::SetDefaultMode(defaultMode);
    m_lastResult = success ? "fetched" : "kept";

    eng::Log(std::string(AdsConfig::FIRST_AD_LEVEL) + " " + std::to_string(firstAdLevel));
    eng::Log(std::string(AdsConfig::FIRST_AD_SECONDS) + " " + std::to_string(firstAdSeconds));
    eng::Log(std::string(AdsConfig::AD_FREQUENCY_LEVELS) + " " + std::to_string(adFreqLevels));
    eng::Log(std::string(AdsConfig::AD_FREQUENCY_SECONDS) + " " + std::to_string(adFreqSeconds));
    eng::Log(std::string(AdsConfig::DEFAULT_MODE) + " " + std::to_string(defaultMode));
    eng::Log(std::string(AdsConfig::RATING_POP_UP) + " " + std::to_string(rating));
    eng::Log(std::string(AdsConfig::PLEASE_RATE_POP_UP) + " " + std::to_string(pleaseRate));
}

} // namespace game
