// A group setting for a UI subtree: its alpha multiplies every colour below it, and it can make
// the subtree ignore touches (blocksRaycasts) or its controls inert (interactable).
#pragma once

#include "platform/core/Component.h"

namespace eng
{

class GameObject;

class CanvasGroup final : public Component
{
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one stop counting.
    bool ignoreParentGroups = false;

    // The combined settings of every enabled group on an object and its ancestors.
    struct Effect
    {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& go);
    // Applies the enabled groups of one object to what its parent passes down.
    static void Apply(const GameObject& go, Effect& e);
};

} // namespace eng
