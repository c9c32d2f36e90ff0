// Clips the drawing and the touches of everything below it (and its own graphic) to its
// rectangle, as seen on screen. Used for scroll views.
#pragma once

#include "platform/core/Component.h"

namespace eng
{

class RectMask2D final : public Component
{
};

} // namespace eng
