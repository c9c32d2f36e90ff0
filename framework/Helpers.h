// Small helpers shared by the screens: the game's store links, the network check, the
// depth-first child search and the angle helpers.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <string>

namespace fw
{

class Helpers
{
  public:
    // Stored-settings keys of the two store addresses, set when the game is deployed (or for
    // one run with --set); unset, there is nothing to open and the attempt is logged.
    static constexpr const char* kAppLinkKey = "store_page_url";
    static constexpr const char* kMoreGamesKey = "developer_page_url";

    // The store page of this game ("" when none is set).
    static std::string GetAppLink();
    // force false: does nothing and returns false; true: opens the store page and returns
    // true (an unset or refused address is logged by the platform).
    static bool RateUs(bool force);
    // Opens the maker's page in the store.
    static void MoreGames();

    // Depth first below obj: each child, then that child's children, before the next child.
    // The first child with that name that carries a T wins; null when there is none.
    template <class T> static T* FindChildRecursive(const eng::GameObject& obj, const std::string& name)
    {
        for (size_t i = 0, n = obj.ChildCount(); i < n; ++i)
        {
            const eng::GameObject* child = obj.ChildObject(i);
            if (child->name() == name)
                if (T* t = child->GetComponent<T>())
                    return t;
            if (T* t = FindChildRecursive<T>(*child, name))
                return t;
        }
        return nullptr;
    }

    // Angle in degrees between forwardDir (a unit vector) and the direction fromPos -> toPos:
    // negative when that direction leans to the right of forwardDir (forwardDir turned by -90
    // degrees about z), positive otherwise.
    static float GetAngle(eng::Vector3 fromPos, eng::Vector3 toPos, eng::Vector3 forwardDir);
    // a + 360 for a negative angle, else a.
    static float GetPositiveAngle(float a) { return a < 0 ? a + 360 : a; }
    // a - 360 above 180, else a.
    static float GetNegativeAngle(float a) { return a > 180 ? a - 360 : a; }
};

} // namespace fw
