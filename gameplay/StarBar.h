// The star progress bar over the play field: it fills as the smaller piece's share counts up,
// and a star pops in at each of the three thresholds, with its sound.
#pragma once

#include "gameplay/StarPopupCue.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <array>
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

class StarBar : public eng::Component
{
  public:
    // The authored parts. The bar's two ends and the three star anchors share one parent, so
    // their anchored positions can be compared.
    struct Parts
    {
        eng::UiImage* fill = nullptr;
        eng::RectTransform* startMarker = nullptr;
        eng::RectTransform* endMarker = nullptr;
        std::array<eng::RectTransform*, 3> stars{}; // for 1, 2 and 3 stars
        eng::Text* oneStarText = nullptr;           // the first star's share ("45%")
    };
    // Takes the parts; the stars go to their places when the bar is next enabled.
    void Assemble(const Parts& parts);

    // The parts as they are now (null when missing).
    const eng::UiImage* fill() const;
    const eng::RectTransform* startMarker() const;
    const eng::RectTransform* endMarker() const;
    const eng::RectTransform* starAnchor(int i) const;
    const eng::Text* oneStarText() const;

    // fraction is a share of the whole object (0 .. 0.5 for the smaller piece). Fills the bar,
    // shows exactly the stars it earns, and plays the sound of each star that appears unless
    // noSound is set.
    void SetPercentage(float fraction, bool noSound);
    // How many pop-in stars are showing.
    int LitStars() const;
    // The pop-in star of anchor i (0 .. 2), or null.
    eng::GameObject* PopInStar(int i) const;

  protected:
    void OnEnable() override;

  private:
    void Layout();

    eng::Ref<eng::UiImage> m_fill;
    eng::Ref<eng::RectTransform> m_startMarker, m_endMarker;
    std::array<eng::Ref<eng::RectTransform>, 3> m_stars;
    eng::Ref<eng::Text> m_oneStarText;
};

// The cue for the bar's new fraction, given the star level announced last (updated here).
// A level is announced once, when the fraction first reaches it.
StarPopupCue NextStarPopup(float fraction, int& oldStar);

} // namespace game
