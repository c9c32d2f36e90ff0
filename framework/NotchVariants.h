// An object authored twice, for a plain screen and for a notched one: when it starts, the
// variant that fits the screen is shown and the other one hidden.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace fw
{

class NotchVariants final : public eng::Component
{
  public:
    // The object shown on a plain screen and the one shown on a notched screen.
    void SetVariants(eng::GameObject* plain, eng::GameObject* notched)
    {
        m_defaultObj = plain;
        m_notchedObj = notched;
    }

  protected:
    void Start() override;

  private:
    eng::Ref<eng::GameObject> m_defaultObj;
    eng::Ref<eng::GameObject> m_notchedObj;
};

} // namespace fw
