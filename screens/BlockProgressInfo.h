// A block's progress panel: a meter filled by the share of the block's levels won, the count
// as "won/all", and a gift shown until the block is finished. The end-of-level page fills the
// meter up to the new share after a win.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

#include <utility>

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

    // What content builds for it to fill.
    struct Parts
    {
        eng::Ref<eng::UiImage> meter;
        eng::Ref<eng::Text> progressText;
        eng::Ref<eng::GameObject> giftIcon;
    };

    void SetParts(Parts parts) { m_parts = std::move(parts); }
    const Parts& parts() const { return m_parts; }

    // Shows the block's state at once.
    void SetBlockID(int block, bool special);
    // From the state shown now, fills the meter up to the block's present share.
    void SetBlockIDIngame(int block, bool special);
    bool IsFinished() const { return m_isFillFinished; }

  private:
    eng::Co Fill(int block, bool special);

    Parts m_parts;
    bool m_isFillFinished = false;
};

} // namespace game
