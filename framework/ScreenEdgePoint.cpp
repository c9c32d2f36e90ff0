/*
 * Turns the middle of a screen edge from pixels into a world position and moves the object there.
 * Start places it first and LateUpdate repeats it, so the point follows camera and screen-size
 * changes; m_pos keeps the result for readers.
 */
#include "framework/ScreenEdgePoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace fw
{

eng::Vector3 ScreenEdgePoint::EdgePoint(Marker m, float width, float height, float depth)
{
    switch (m)
    {
    case Marker::Top:
        return {width / 2, height, depth};
    case Marker::Left:
        return {0, height / 2, depth};
    case Marker::Bottom:
        return {width / 2, 0, depth};
    case Marker::Right:
        return {width, height / 2, depth};
    }
    // Reached only by a value outside the enum, which gets the screen centre.
    return {width / 2, height / 2, depth};
}

void ScreenEdgePoint::Awake()
{
    m_camera = eng::Camera::main();
    // Until the first placing, GetPos() gives the authored position.
    m_pos = transform()->position();
}

void ScreenEdgePoint::Start()
{
    // The marker's picture is for laying the scene out; play does not show it.
    if (auto* sprite = GetComponent<eng::SpriteRenderer>())
        sprite->SetEnabled(false);
    Place();
}

void ScreenEdgePoint::LateUpdate() { Place(); }

void ScreenEdgePoint::Place()
{
    eng::Camera* cam = m_camera.Get();
    // A lost camera is replaced by the current main one; with neither, the object and m_pos stay
    // as they were.
    if (!cam)
        cam = eng::Camera::main();
    if (!cam)
        return;
    m_camera = cam;
    const eng::Vector3 screen =
        EdgePoint(marker, static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), m_zOffset);
    transform()->SetPosition(cam->ScreenToWorldPoint(screen));
    m_pos = transform()->position();
}

} // namespace fw
