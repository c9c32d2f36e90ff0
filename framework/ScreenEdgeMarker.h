// A marker placed while authoring (a screen edge, a spawn point). Its picture helps whoever lays
// the scene out and is switched off in play.
#pragma once

#include "platform/core/Component.h"

namespace fw
{

class ScreenEdgeMarker : public eng::Component
{
  protected:
    void Start() override;
};

} // namespace fw
