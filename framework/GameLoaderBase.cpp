/*
 * Runs the start-up steps in a fixed order, timing each and reporting it to the run's step timer
 * if a callback is set. Several steps go through virtual hooks, which a derived loader fills in.
 * The loader registers itself before the first step, so lookups made during the steps already find
 * it.
 */
#include "framework/GameLoaderBase.h"

#include "framework/GameContext.h"
#include "framework/Localizer.h"
#include "framework/SoundSwitches.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/AppServices.h"

namespace fw
{

eng::SpritePtr GameLoaderBase::GameIcon() { return Find() ? Find()->m_parts.gameIcon : nullptr; }

// Leaving removes the entry only if it is still this loader's or its owner is gone, so a newer
// loader stays registered.
void GameLoaderBase::OnDestroy() { fw::Game::Leave(this); }

void GameLoaderBase::Step(const char* name, const std::function<void()>& step)
{
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (const auto& told = fw::Game::Current().Part<StepTimer>().onStepTimed)
        told(name, ms);
}

void GameLoaderBase::RunBaseSteps()
{
    fw::Game::Current().Put(this);
    Step("sound switches", [] { fw::SoundSwitches::Init(); });
    Step("localizer", [] { Localizer::Initialize(); });
    Step("remote config", [this] { EnsureRemoteConfig(); });
    Step("frame rate", [] { eng::AppServices::Get().SetTargetFrameRate(60); });
    Step("cross promotion", [this] { EnsureCrossPromotion(); });
    Step("localizer again", [] { Localizer::Initialize(); }); // no effect the second time
    Step("ui root",
         [this]
         {
             if (!UiRootExists() && m_parts.buildUiRoot)
                 m_parts.buildUiRoot();
         });
    Step("rewarded video", [this] { EnsureRewardedVideo(); });
}

} // namespace fw
