/*
 * Folds the enabled group settings along an object's ancestor chain into one effect.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiKind.h"

#include <algorithm>
#include <vector>

namespace eng
{

void CanvasGroup::Apply(const GameObject& go, Effect& e)
{
    for (const auto& c : go.components())
    {
        if (!(UiKindOf(*c) & kUiCanvasGroup))
            continue;
        const auto* g = static_cast<const CanvasGroup*>(c.get());
        if (!g->enabled())
            continue;
        const float a = std::clamp(g->alpha, 0.0f, 1.0f);
        // Replaces everything gathered so far, including an earlier group on this same object;
        // otherwise an inherited 0.5 and a 0.5 here give 0.25.
        if (g->ignoreParentGroups)
            e = {a, g->interactable, g->blocksRaycasts};
        else
        {
            e.alpha *= a;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        }
    }
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& go)
{
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g; g = g->Parent())
        chain.push_back(g);
    Effect e;
    // Goes root first, so a group that ignores its parents discards what came from above.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        Apply(**it, e);
    return e;
}

} // namespace eng
