/*
 * Holds the glow by reference and switches its whole object; without a glow, selecting changes
 * nothing.
 */
#include "screens/TabButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiImage.h"

namespace game
{

void TabButton::SetGlow(eng::UiImage* glow) { m_glow = glow; }

void TabButton::SetSelected(bool b)
{
    if (eng::UiImage* g = m_glow.Get())
        g->gameObject()->SetActive(b);
}

} // namespace game
