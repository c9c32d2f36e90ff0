// A block's progress panel: a meter filled by the share of the block's levels won, the count
// as "won/all", and a gift shown until the block is finished. The end-of-level page fills the
// meter up to the new share after a win.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace eng
{
class GameObject;
class Text;
class UiImage;
} // namespace eng

namespace game
{

class BlockProgressInfo : public eng::Component
{
  public:
    static constexpr float kFillSpeed = 0.35f; // of the meter per second

    eng::Ref<eng::UiImage> m_meter;
    eng::Ref<eng::Text> m_progressText;
    eng::Ref<eng::GameObject> m_giftIcon;
    bool m_isFillFinished = false;

    // Shows the block's state at once.
    void SetBlockID(int block, bool special);
    // From the state shown now, fills the meter up to the block's present share.
    void SetBlockIDIngame(int block, bool special);
    bool IsFinished() const { return m_isFillFinished; }

  private:
    eng::Co Fill(int block, bool special);
};

} // namespace game
