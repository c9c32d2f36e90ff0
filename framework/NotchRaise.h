// Raises its object (a camera, typically) by half a world unit on a notched screen, so what it
// frames clears the notch; on a plain screen it leaves the object where it is.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class NotchRaise final : public eng::Component
{
  public:
    static constexpr float kRaise = 0.5f;

  protected:
    void Start() override;
};

} // namespace fw
