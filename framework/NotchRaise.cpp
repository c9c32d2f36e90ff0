/*
 * Adds the raise once, in Start and in parent space, so a notch flag set later moves nothing.
 */
#include "framework/NotchRaise.h"

#include "framework/NotchMarker.h"

#include "platform/core/Transform.h"

namespace fw
{

void NotchRaise::Start()
{
    if (!NotchMarker::IsNotched())
        return;
    eng::Vector3 p = transform()->localPosition();
    p.y += kRaise;
    transform()->SetLocalPosition(p);
}

} // namespace fw
