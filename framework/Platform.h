// Marks an object as belonging to one phone platform. This build is the Android kind: objects
// marked for iOS switch themselves off when they are created; the rest stay.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class Platform : public eng::Component
{
  public:
    enum class OS
    {
        Invalid = 0,
        iOS = 1,
        Android = 2,
    };
    static constexpr OS kThisBuild = OS::Android;

    OS m_osType = OS::Invalid;

  protected:
    void Awake() override;
};

} // namespace fw
