// The page the desktop advertising stand-in plays its rewarded videos on, in the game's own
// look: a clip of the game's objects being cut into fair halves, a countdown to the reward, a
// close button ("AdCloseButton") and a button that follows the advert ("AdPlayButton").
#pragma once

#include "platform/ads/AdPageView.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace eng
{
class GameObject;
class RectTransform;
class Text;
class Transform;
class UiImage;
} // namespace eng

namespace game
{

class AdVideoPage final : public eng::AdPageView
{
  public:
    static constexpr const char* kName = "AdVideoPage";

    void Open(const eng::AdClip& clip) override;
    void SetTime(float elapsed) override;
    void ShowRewardEarned() override;
    void Close() override;
    bool IsOpen() const override;

  private:
    // One object of the clip: its two halves, each a masked copy of the picture.
    struct Shot
    {
        eng::Ref<eng::RectTransform> left, right;
        eng::Ref<eng::Text> leftShare, rightShare;
    };
    void ShowShot(int index, float t);
    // The parts of the page, as Open builds them under its canvas `t`.
    void BuildBackground(eng::Transform* t);
    void BuildClip(eng::Transform* t);
    void BuildShots();
    void BuildCloseButton(eng::Transform* t);
    void BuildBadge(eng::Transform* t);
    void BuildCountdown(eng::Transform* t);
    void BuildPlayButton(eng::Transform* t);
    void BuildProgress(eng::Transform* t);

    eng::AdClip m_clip;
    bool m_earned = false;
    eng::Ref<eng::GameObject> m_root;
    eng::Ref<eng::RectTransform> m_stage; // holds the shots
    std::vector<Shot> m_shots;
    eng::Ref<eng::UiImage> m_slash;
    eng::Ref<eng::Text> m_cheer;
    eng::Ref<eng::UiImage> m_ring;
    eng::Ref<eng::Text> m_ringText;
    eng::Ref<eng::GameObject> m_ringCheck;
    eng::Ref<eng::UiImage> m_progress;
    eng::Ref<eng::Text> m_rewardText;
};

// Makes the desktop advertising stand-in show its videos on this page, with clips made from
// the game's objects, and lead to the game's store page when followed.
void InstallAdVideoPage();

} // namespace game
