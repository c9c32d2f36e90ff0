/*
 * Disables only the sprite renderer in Start, so the object itself stays active.
 */
#include "framework/ScreenEdgeMarker.h"

#include "platform/render/SpriteRenderer.h"

namespace fw
{

void ScreenEdgeMarker::Start()
{
    if (auto* sr = GetComponent<eng::SpriteRenderer>())
        sr->SetEnabled(false);
}

} // namespace fw
