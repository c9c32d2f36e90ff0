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
// popup per star level, each after its own delay.
struct StarPopupCue
{
    int level = 0; // 1 .. 3; 0: nothing to show
    std::string text;
    float delay = -1;
};

} // namespace game
