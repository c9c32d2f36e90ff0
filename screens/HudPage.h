// The in-game HUD: the buttons over the play field while a level is played. "BackButton"
// (classic play) leaves for the level list, "HomeButton" (Fire mode) for the home scene, and
// "HintButton" (every mode) asks for a hint. The level controller's screens show the HUD when
// play starts and hide it when a cut ends the level.
//
// A mode adds its own parts: AddButton for a button built under the page (its name, what a
// press does, the modes it shows in), AddPart for anything else shown over the play field in
// some modes only (a time bar, a score).
#pragma once

#include "gameplay/PlayMode.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng
{
class GameObject;
}

namespace game
{

class HudPage : public Page
{
  public:
    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::GameObject> levelButton; // "BackButton" (its holder), classic play only
        eng::Ref<eng::GameObject> homeButton;  // "HomeButton" (its holder), Fire mode only
    };

    void SetParts(Parts parts) { m_exits = std::move(parts); }

    // The modes a part shows in; null: every mode.
    using ShownIn = std::function<bool(PlayMode)>;
    struct ExtraButton
    {
        std::string name;
        std::function<void()> onClick;
        ShownIn shownIn;
    };
    // A further button of the HUD, found by its object's name among the page's children; a
    // button built in a holder ("<name>Holder") shows and hides with its holder.
    void AddButton(ExtraButton button);
    // A further part of the HUD (a child of the page) shown in the modes `shownIn` accepts.
    void AddPart(eng::GameObject* part, ShownIn shownIn);

    void OnButtonClicked(eng::Button* button) override;
    // The play field is left: the swipe line is re-armed, the pending hint dropped, the lost
    // attempts forgotten, the HUD goes away and the player gets the level list (classic play)
    // or the home scene.
    void Leave();

  protected:
    void OnEnable() override;

  private:
    struct Part
    {
        eng::Ref<eng::GameObject> object;
        ShownIn shownIn;
    };
    std::vector<ExtraButton> m_extra;
    std::vector<Part> m_parts;
    Parts m_exits; // the ways out
};

} // namespace game
