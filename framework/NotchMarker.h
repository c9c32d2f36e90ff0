// Whether the screen has a notch that covers its top edge. This build runs on screens without
// one, so it reports false unless a test or tool says otherwise; the objects below switch on it.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class NotchMarker final : public eng::Component
{
  public:
    static bool IsNotched();
    // Set by a platform that knows its screen (a browser page reads its safe-area insets).
    static void SetNotched(bool notched);
    // For tests and screenshot tools: make the next objects lay out as on a notched screen.
    static void SetNotchedForTesting(bool notched);
};

} // namespace fw
