#include "gameplay/HintFlow.h"

#include "framework/TextCatalog.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/LevelController.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/RewardedVideoFlow.h"
#include "platform/core/Log.h"
#include "progress/ProgressStore.h"

namespace game
{

bool HintAvailable(const LevelController* level)
{
    if (!level || level->HintShowing())
        return false;
    const CuttableObject* obj = level->GetCurrentObj();
    return obj && obj->perfectPoints() && obj->perfectPoints()->Found();
}

HintAsk OnHintButtonClicked(LevelController* level)
{
    // Spending a free hint (or a video) on an object without a line to show would take it for
    // nothing.
    if (!HintAvailable(level))
        return HintAsk::NothingToShow;
    if (ProgressStore::Get().SpendFreeHint())
    {
        level->ShowHint();
        return HintAsk::FreeHint;
    }
    // The game manager tells the player itself when no video is ready.
    if (auto* videos = dynamic_cast<RewardedVideoFlow*>(fw::GameManager::Find()))
        return videos->ShowVideoAds(RewardedVideoFlow::HINT, -1) ? HintAsk::Video : HintAsk::NoVideo;
    eng::LogWarning("the hint button found no game manager to show a video");
    level->TellPlayer(fw::Tr(RewardedVideoFlow::kNotAvailableKey));
    return HintAsk::NoVideo;
}

} // namespace game
