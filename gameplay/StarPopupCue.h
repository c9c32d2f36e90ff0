// A star's pop-in cue on the star bar.
#pragma once

#include <string>

namespace eng
{
class GameObject;
class RectTransform;
class Text;
class UiImage;
} // namespace eng

namespace game
{

// The floating text that greets each star as the bar reaches it ("45%", "48%", "50%"), one
// popup per star level, each rising at its own speed after its own delay.
struct StarPopupCue
{
    int level = 0; // 1 .. 3; 0: nothing to show
    std::string text;
    float speed = 0;
    float delay = -1;
};

} // namespace game
