// The game's one message channel: a line of text over everything. A transient message grows in,
// holds for a moment, rises and shrinks away; a sticky one stays until the player presses the
// screen (after half a second) and keeps game touches away while it stays.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <string>
#include <utility>

namespace eng
{
class RectTransform;
class Text;
class UiImage;
} // namespace eng

namespace game
{

class TextPopupPage : public Page
{
  public:
    static TextPopupPage* Find() { return fw::Game::FindCurrent<TextPopupPage>(); }

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::Text> popupText;
        eng::Ref<eng::UiImage> bar; // behind the text, follows it
        eng::Ref<eng::RectTransform> textRect;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    // Shows a message; dontHide makes it sticky.
    void ShowText(const std::string& text, bool dontHide);
    // Through the running game's page; false when there is none.
    static bool Show(const std::string& text, bool dontHide);
    const std::string& CurrentText() const;
    // Whether a sticky message is on screen now.
    bool Sticky() const { return m_dontHide && IsEnabled(); }
    // What a press does to a sticky message: once it has shown for half a second it lets go
    // and leaves the way a transient one does; before that nothing happens. The back key does
    // the same.
    void LetGo();
    bool IsModalUI() const override { return m_dontHide; }
    void SetAwake() override { fw::Game::Current().Put(this); }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    Parts m_parts;
    float m_stateTimer = 0;
    bool m_dontHide = false; // sticky
};

} // namespace game
