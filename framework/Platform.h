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

    // Keeps the object only in that platform's build (Invalid: in every build).
    void OnlyOn(OS os) { m_osType = os; }

  protected:
    void Awake() override;

  private:
    OS m_osType = OS::Invalid;
};

} // namespace fw
