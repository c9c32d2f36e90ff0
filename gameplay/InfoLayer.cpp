/*
 * Switches a canvas and its group between their own look in front and a dimmed look at the back;
 * either part may be missing.
 */
#include "gameplay/InfoLayer.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace game
{

const eng::Canvas* InfoLayer::canvas() const { return m_canvas.Get(); }
const eng::CanvasGroup* InfoLayer::canvasGroup() const { return m_canvasGroup.Get(); }

// Call this while the layer is in front: after MoveToBack it would record the dimmed opacity and
// the back layer as the look that MoveToFront restores.
bool InfoLayer::OnValidate()
{
    m_canvas = GetComponent<eng::Canvas>();
    m_canvasGroup = GetComponent<eng::CanvasGroup>();
    if (eng::Canvas* c = m_canvas.Get())
        m_frontLayer = c->sortingLayerName();
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        m_frontAlpha = g->alpha;
    m_validate = false;
    return m_canvas || m_canvasGroup;
}

void InfoLayer::MoveToBack()
{
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        g->alpha = BACK_ALPHA;
    if (eng::Canvas* c = m_canvas.Get())
        c->SetSortingLayerName(DEFAULT);
}

void InfoLayer::MoveToFront()
{
    if (eng::CanvasGroup* g = m_canvasGroup.Get())
        g->alpha = m_frontAlpha;
    if (eng::Canvas* c = m_canvas.Get())
        c->SetSortingLayerName(m_frontLayer);
}

} // namespace game
