// The popup that explains why the endless challenge is still closed: what it asks for and, in
// two bars, how far the player's stars and crowns have come.
#pragma once

#include "framework/GameContext.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "screens/Page.h"

namespace eng
{
class RectTransform;
class Text;
class UiImage;
} // namespace eng

namespace game
{

struct LevelBlockUnlock;

// One bar of the popup: a text and a meter.
class UnlockProgressBar : public eng::Component
{
  public:
    eng::Ref<eng::Text> m_statusText;
    eng::Ref<eng::UiImage> m_silder;

    // Hidden when the condition asks nothing of this kind (share < 0).
    void Set(const std::string& text, float share);
};

class FireModeLockPage : public Page
{
  public:
    static FireModeLockPage* I() { return fw::Game::FindCurrent<FireModeLockPage>(); }

    eng::Ref<eng::Text> m_titleText, m_descText, m_tryText, m_okText;
    eng::Ref<eng::RectTransform> m_okButton, m_retryButton;
    eng::Ref<UnlockProgressBar> m_slider01, m_slider02;
    int m_skinID = -1;
    // Where the two bars were laid out; with one of them hidden the other sits between.
    eng::Vector2 m_vSlider01OrgPos, m_vSlider02OrgPos;
    bool m_bSliderPosKnown = false;

    // Shows what opens the endless challenge; nothing when it can be opened already.
    void ShowFireModeUnlock();
    void ShowUnlock(const LevelBlockUnlock& condition);
    void ShowObj(int id);
    void OnButtonClicked(eng::Button* button) override;
    void SetAwake() override { fw::Game::Current().Put(this); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void PlaceSliders();
};

} // namespace game
