// The revive offer of the endless run: after a lost object, while a rewarded video is ready,
// a panel offers to play on. Its ring empties over five seconds, then the panel closes by
// itself; a press beside its button closes it too (not in its first half second). The revive
// button starts a video for the revive; a run may start one revive video only.
#pragma once

#include "platform/core/Object.h"
#include "screens/Page.h"

#include <utility>

namespace eng
{
class Text;
class UiImage;
} // namespace eng

namespace game
{

class RevivePanel : public Page
{
  public:
    static constexpr float SHOW_SECONDS = 5.0f;
    static constexpr float EXIT_AFTER = 0.5f; // a press closes the panel only after this
    static constexpr const char* kReviveButton = "ReviveButton";

    // What content builds for the page to fill.
    struct Parts
    {
        eng::Ref<eng::UiImage> circleMeter; // the ring, full when shown
        eng::Ref<eng::Text> countText;      // the whole seconds left
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }
    // Seconds since the panel was shown.
    float SecondsShown() const { return m_timer; }

    // Brings the panel up with a full ring.
    void Open();
    void OnReviveClicked();
    void OnExitClicked();
    void OnButtonClicked(eng::Button* button) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    Parts m_parts;
    float m_timer = 0; // seconds since shown
};

} // namespace game
