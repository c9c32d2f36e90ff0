#include "framework/Helpers.h"

#include "platform/io/AppServices.h"
#include "platform/io/Settings.h"

#include <algorithm>
#include <cmath>

namespace fw
{

std::string Helpers::GetAppLink() { return eng::Settings::Get().GetString(kAppLinkKey); }

bool Helpers::RateUs(bool force)
{
    if (!force)
        return false;
    eng::AppServices::Get().OpenURL(GetAppLink());
    return true;
}

void Helpers::MoreGames() { eng::AppServices::Get().OpenURL(eng::Settings::Get().GetString(kMoreGamesKey)); }

float Helpers::GetAngle(eng::Vector3 fromPos, eng::Vector3 toPos, eng::Vector3 forwardDir)
{
    const eng::Vector3 d = (toPos - fromPos).Normalized();
    const eng::Vector3 right{forwardDir.y, -forwardDir.x, forwardDir.z}; // turned by -90 degrees about z
    // Rounding can push the dot product of two unit vectors just past 1.
    const float a = std::acos(std::clamp(eng::Vector3::Dot(d, forwardDir), -1.0f, 1.0f));
    // With forwardDir (0, 1, 0), right is (1, 0, 0): a target straight to the right gives -90, one
    // straight to the left 90. Straight behind, the dot product with right is zero, so the result
    // is 180. The factor turns radians into degrees.
    return (eng::Vector3::Dot(d, right) > 0 ? -a : a) * 57.29578f;
}

} // namespace fw
