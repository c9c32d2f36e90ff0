/*
 * Builds the rules object for a PlayMode and supplies the base answers for modes that don't
 * override them.
 */
#include "gameplay/ModeRules.h"

#include "gameplay/ClassicRules.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/DailyRules.h"
#include "gameplay/FireRules.h"

namespace game
{

const char* ModeRules::CountSound(bool win, bool perfect) const
{
    if (!win)
        return "FireModeFail";
    return perfect ? "FireModePerfect" : "FireModeScore";
}

// toLevelList keeps its default false, so the choice is the played object's own level again.
NextLevelChoice ModeRules::Next(const CuttableObject& played, PlayState&)
{
    NextLevelChoice c;
    played.CopyTo(c.level);
    return c;
}

std::unique_ptr<ModeRules> MakeModeRules(PlayMode mode)
{
    switch (mode)
    {
    case PlayMode::ClassicMode:
        return std::make_unique<ClassicRules>();
    case PlayMode::FireMode:
        return std::make_unique<FireRules>();
    case PlayMode::DailyChallenge:
        return std::make_unique<DailyRules>();
    }
    // Reached only by a mode without a case above; the base PickObject then gives null, so nothing
    // is placed.
    return std::make_unique<ModeRules>(mode);
}

} // namespace game
