/*
 * Lists the buttons that can be pressed at this moment, or finds one of them by name. Candidates
 * gathers them with the active pages' buttons first, and Reachable then asks the event system what
 * lies under each one's centre. Both public functions walk the same list in the same order, and
 * nothing is kept between calls.
 */
#include "screens/PressableButtons.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/PageHandler.h"

#include <algorithm>

namespace game
{

namespace
{

// Every active button in the order pressing looks at them.
std::vector<eng::Button*> Candidates()
{
    std::vector<eng::Button*> out;
    if (PageHandler* h = PageHandler::Find())
        for (Page* p : h->ActiveMenus())
            for (eng::Button* b : p->gameObject()->GetComponentsInChildren<eng::Button>(false))
                out.push_back(b);
    // Page objects can also sit under a scene root, so buttons already listed are skipped here and
    // keep their earlier place.
    for (eng::Scene* s : eng::SceneManager::Get().loadedScenes())
        for (eng::GameObject* root : s->roots())
            for (eng::Button* b : root->GetComponentsInChildren<eng::Button>(false))
                if (std::find(out.begin(), out.end(), b) == out.end())
                    out.push_back(b);
    return out;
}

bool Centre(const eng::Button& b, eng::Vector2& centre)
{
    const auto* rt = b.GetComponent<eng::RectTransform>();
    if (!rt)
        return false;
    const auto c = rt->screenCorners();
    // The midpoint of two opposite corners stays right for a rotated button: (100, 200) and (300,
    // 260) give (200, 230).
    centre = (c[0] + c[2]) * 0.5f;
    return true;
}

// Whether a touch at the button's centre lands on it (or on a part of it, like its icon).
bool Reachable(eng::Button& b, eng::Vector2& centre)
{
    if (!b.isActiveAndEnabled() || !b.IsInteractable() || b.gameObject()->IsBeingDestroyed() || !Centre(b, centre))
        return false;
    eng::EventSystem* es = eng::EventSystem::current();
    if (!es)
        return false;
    eng::GameObject* hit = es->Pick(centre);
    return hit && hit->GetComponentInParent<eng::Button>() == &b;
}

} // namespace

std::vector<std::string> PressableButtonNames()
{
    std::vector<std::string> names;
    for (eng::Button* b : Candidates())
    {
        eng::Vector2 c;
        const std::string& n = b->gameObject()->name();
        // A covered button does not use up its name, so a reachable one further on with the same
        // name still gets it listed.
        if (Reachable(*b, c) && std::find(names.begin(), names.end(), n) == names.end())
            names.push_back(n);
    }
    return names;
}

eng::Button* FindPressableButton(const std::string& name, eng::Vector2& screenCentre)
{
    // Reachable writes screenCentre before it picks, so the value means something to the caller
    // only when a button is returned.
    for (eng::Button* b : Candidates())
        if (b->gameObject()->name() == name && Reachable(*b, screenCentre))
            return b;
    return nullptr;
}

} // namespace game
