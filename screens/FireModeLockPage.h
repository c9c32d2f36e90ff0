// The popup that explains why the endless challenge is still closed: what it asks for and, in
// two bars, how far the player's stars and crowns have come.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

#include <utility>

namespace eng
{
class RectTransform;
class Text;
class UiImage;
} // namespace eng

namespace game
{

// One bar of the popup: a text and a meter.
class UnlockProgressBar : public eng::Component
{
  public:
    // What content builds for it to fill.
    struct Parts
    {
        eng::Ref<eng::UiImage> meter;
        eng::Ref<eng::Text> statusText;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    // Hidden when the condition asks nothing of this kind (share < 0).
    void Set(const std::string& text, float share);

  private:
    Parts m_parts;
};

class FireModeLockPage : public Page
{
  public:
    static FireModeLockPage* Find() { return fw::Game::FindCurrent<FireModeLockPage>(); }

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::Text> titleText, descText, tryText, okText;
        eng::Ref<eng::RectTransform> okButton, retryButton;
        eng::Ref<UnlockProgressBar> starBar, crownBar;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    // Shows what opens the endless challenge; nothing when it can be opened already.
    void ShowFireModeUnlock();
    void OnButtonClicked(eng::Button* button) override;
    void SetAwake() override { fw::Game::Current().Put(this); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlaceSliders();

    Parts m_parts;
    // Where the two bars were laid out; with one of them hidden the other sits between.
    eng::Vector2 m_slider1OriginalPos, m_slider2OriginalPos;
    bool m_sliderPositionsKnown = false;
};

} // namespace game
