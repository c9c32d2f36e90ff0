/*
 * Gathers a JSON snapshot of the outside services on each call. A helper turns the remote
 * configuration manager's fetch flag, last applied result and client info into one status text;
 * the rest is read straight from the games service and cross-promotion. A missing manager or
 * cross-promotion object still gives a complete report.
 */
#include "services/OutsideServices.h"

#include "platform/online/RemoteConfigClient.h"
#include "services/AdsConfig.h"
#include "services/CrossPromotion.h"
#include "services/GamesService.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteValues.h"

namespace game
{
namespace
{
nlohmann::json RemoteConfigState()
{
    std::string status = "not started";
    if (RemoteConfig* m = RemoteConfig::Find())
    {
        const eng::FetchInfo& info = m->client().Info();
        // The flag is tested first: during a later fetch lastResult still holds the earlier
        // answer, which would otherwise be reported as current.
        if (RemoteValues::IsPending())
            status = "pending";
        else if (auto* s = dynamic_cast<RemoteConfigService*>(m); s && s->lastResult() != "none")
            status = info.status == eng::LastFetchStatus::Success
                         ? "fetched"
                         : (info.reason == eng::FetchFailureReason::Throttled ? "throttled" : "failed: " + info.detail);
        else
            status = "waiting";
    }
    return {{"status", status},
            {"values",
             {{AdsConfig::RATING_POP_UP, AdsConfig::GetRatingPopUp()},
              {AdsConfig::PLEASE_RATE_POP_UP, AdsConfig::GetPleaseRatePopUp()},
              {AdsConfig::DEFAULT_MODE, AdsConfig::GetDefaultMode()}}}};
}
} // namespace

nlohmann::json ServicesState()
{
    GamesService& g = GamesService::Get();
    // Starts as an object so that no held scores prints {} and not null.
    nlohmann::json pending = nlohmann::json::object();
    for (const auto& [board, score] : g.HeldScores())
        pending[board] = score;
    nlohmann::json cross = nullptr;
    if (const CrossPromotion* c = CrossPromotion::Find())
        cross = {{"listCount", c->listed().size()}, {"cachedFiles", c->apps().size()}, {"done", c->done()}};
    return {{"remoteConfig", RemoteConfigState()},
            {"signedIn", g.Authenticated()},
            {"pendingScores", pending},
            {"crossPromotion", cross}};
}

} // namespace game
