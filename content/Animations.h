// The game's two animated objects: the tutorial hand that shows where to swipe, and the slash that
// flashes along a cut. Both are skeletons hidden by their set-up pose until a clip plays.
#pragma once

#include "platform/anim/SkeletonAnimation.h"

namespace eng
{
class Transform;
}

namespace game
{

// The hand, placed on the hint line's sprite with its rotation: it swipes along its local y axis
// from +1.5 to -1.5 (down the line). Clips "Tut01" (one hand) and "Tut02" (a second, mirrored
// hand swiping back up), both meant to loop.
eng::SkeletonData TutorialHandSkeleton();
eng::SkeletonAnimation* BuildTutorialHand(eng::Transform* parent = nullptr);

// The slash, placed at the middle of a cut, its local -y axis pointing from the cut's first
// crossing to its second, scaled in y to distance / 3: it runs from local y +1.5 to -1.5.
// Clip "animation", played once.
eng::SkeletonData CutEffectSkeleton();
eng::SkeletonAnimation* BuildCutEffect(eng::Transform* parent = nullptr);

} // namespace game
