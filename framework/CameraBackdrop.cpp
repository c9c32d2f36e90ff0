/*
 * Refits the sprite on enabling and on each reported resize, from the main camera's view at that
 * moment; camera movement alone triggers no fit here.
 */
#include "framework/CameraBackdrop.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace fw
{

void CameraBackdrop::Fit()
{
    eng::Camera* cam = eng::Camera::main();
    auto* sr = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!cam || !sr)
        return;
    const eng::Bounds view = cam->viewBounds();
    transform()->SetPosition({view.center.x, view.center.y, transform()->position().z});
    // The margin counts twice per axis: a view 10 wide with margin 0.5 gives 11.
    sr->size = {view.size().x + 2 * m_margin, view.size().y + 2 * m_margin};
}

void CameraBackdrop::OnResize(int width, int height)
{
    ScreenSizeWatcher::OnResize(width, height);
    Fit();
}

} // namespace fw
