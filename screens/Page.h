// A page: one full-screen panel of the UI root (a menu, a popup or an overlay). An enabled page
// takes touches and fades in; a disabled one ignores touches, fades out and hides itself once
// faded. Every page starts hidden and disabled. All of a page's buttons call OnButtonClicked,
// which tells them apart by their object names.
//
// A screen is a class derived from Page that overrides OnButtonClicked (calling the base
// first, for the click sound) and, to refresh its content on each visit, OnEnable.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "screens/MessageResult.h"

#include <string>
#include <vector>

namespace eng
{
class BaseRaycaster;
class Button;
class Canvas;
class CanvasGroup;
class UiImage;
} // namespace eng

namespace fw
{
class UiMotion;
}

namespace game
{

class Page : public eng::Component
{
  public:
    static constexpr int kPinnedOnTop = 2147483647; // a drawing order that is never raised

    // Fills the references still missing (editor: refreshes all of them).
    virtual void SetUp(bool editor);
    // Pages that must be reachable before they are first shown register themselves here.
    virtual void SetAwake() {}
    virtual void Enable(bool enable);
    // Modal: uses its picker and has a backdrop that catches touches.
    virtual bool IsModalUI() const;
    // Base: logs the button's name and plays the click sound.
    virtual void OnButtonClicked(eng::Button* button);
    // The answer of a message box this page opened, with the id it gave the box.
    virtual void OnMessageReceiver(MessageResult /*result*/, const std::string& /*id*/) {}

    bool IsEnabled() const;
    // An inactive page is invisible and gets no frame steps.
    void Show(bool show);
    // Brings the page forward, unless it is pinned on top.
    void UpdateSortingOrder();
    void SetSortingOrder(int n);
    int GetSortingOrder() const;
    void EnableRaycaster();
    void DisableRaycaster();
    void SetIndex(int i) { m_index = i; }
    int GetIndex() const { return m_index; }
    // Collects the buttons (all children, inactive ones too) when reset or none are known, and
    // gives each one click listener: this page's OnButtonClicked with that button.
    void UpdateButtonOnClickedListener(bool reset);

    // The motions that slide in as the page is enabled and out as it is disabled (by default
    // every one among its children, found as it wakes).
    void SetMotions(std::vector<eng::Ref<fw::UiMotion>> motions) { m_moveUIs = std::move(motions); }
    // Never takes touches through its picker and is never modal.
    void KeepOutOfTouches() { m_dontUseRaycaster = true; }
    // 0 hidden .. 1 fully faded in.
    float TransitionFactor() const { return m_transitionFactor; }
    const std::vector<eng::Ref<eng::Button>>& Buttons() const { return m_buttons; }

    // Orders pages topmost (highest drawing order) first.
    static int SortingOrderSort(const Page* m1, const Page* m2);

  protected:
    void Awake() override;
    // The fade, every frame while the page is active. Pages that override it call the base.
    void Update() override;
    // Once on an active page after the player switched the language: a page whose texts are
    // worked out in code (not set by key) shows them again.
    virtual void OnLanguageChanged() {}
    // Fades on the real clock, so it still fades in while game time is stopped.
    void FadeOnRealClock() { m_unscaledFade = true; }

  private:
    eng::Ref<eng::CanvasGroup> m_canvasGroup; // alpha = the fade; blocking touches = enabled
    eng::Ref<eng::UiImage> m_darkBG;          // the direct child "DarkPanel": a modal backdrop
    std::vector<eng::Ref<fw::UiMotion>> m_moveUIs;
    std::vector<eng::Ref<eng::Button>> m_buttons;
    eng::Ref<eng::Canvas> m_canvas; // holds the drawing order
    eng::Ref<eng::BaseRaycaster> m_raycaster;
    bool m_dontUseRaycaster = false; // never takes touches through its picker, never modal
    float m_transitionFactor = 0;
    float m_velocity = 0;
    float m_smoothDampTime = 0.15f;
    int m_index = -1;
    bool m_unscaledFade = false;
    unsigned m_textsVersion = 0;
};

} // namespace game
