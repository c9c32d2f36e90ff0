// Camera registry and projection.
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderDevice.h"

#include <algorithm>

namespace eng
{

namespace
{
// A static inside the function is built on first use, so a camera can register whatever order the
// program's globals start in. The list does not own its cameras.
std::vector<Camera*>& Registry()
{
    static std::vector<Camera*> cams;
    return cams;
}
constexpr int kFallbackW = 540, kFallbackH = 960;
} // namespace

void Camera::OnEnable()
{
    auto& r = Registry();
    // Enabling twice must not list a camera twice; the order of the list also decides which one
    // main() finds first.
    if (std::find(r.begin(), r.end(), this) == r.end())
        r.push_back(this);
}

void Camera::OnDisable() { std::erase(Registry(), this); }

// Objects freed without their disable step (a whole scene list torn down) must not stay listed.
Camera::~Camera() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

Camera* Camera::main()
{
    auto& r = Registry();
    // The tag is searched through the whole list before any untagged camera is considered, so a
    // tagged camera wins even if it was enabled last.
    for (Camera* c : r)
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    for (Camera* c : r)
        if (c->isActiveAndEnabled())
            return c;
    return nullptr;
}

int Camera::pixelWidth() const
{
    if (m_pixelW > 0)
        return m_pixelW;
    auto& d = RenderDevice::Get();
    // The fallback keeps the result above zero, which aspect() and the viewport mappings rely on
    // when they divide by it.
    return d.IsOpen() && d.width() > 0 ? d.width() : kFallbackW;
}

int Camera::pixelHeight() const
{
    if (m_pixelH > 0)
        return m_pixelH;
    auto& d = RenderDevice::Get();
    return d.IsOpen() && d.height() > 0 ? d.height() : kFallbackH;
}

void Camera::SetPixelSize(int w, int h)
{
    // A negative size becomes 0, which means following the device again.
    m_pixelW = std::max(0, w);
    m_pixelH = std::max(0, h);
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::pixelsPerUnit() const
{
    // The floor keeps the division below from meeting zero or a negative size. An output 960
    // pixels high with size 5 gives 960 / 10 = 96 pixels per unit.
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    return pixelHeight() / (2.0f * size);
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    Transform* t = transform();
    // TRS with unit scale maps camera space to world space; its inverse goes the other way.
    return Matrix4x4::TRS(t->position(), t->eulerAngles(), {1, 1, 1}).InverseAffine();
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    Vector3 c = worldToCameraMatrix().MultiplyPoint(world);
    float ppu = pixelsPerUnit();
    // Camera space has its origin at the middle of the output. For a 540 x 960 output at 96 pixels
    // per unit, camera-space (1, 0) lands on pixel (366, 480).
    return {c.x * ppu + pixelWidth() * 0.5f, c.y * ppu + pixelHeight() * 0.5f, c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    float ppu = pixelsPerUnit();
    // Undoes WorldToScreenPoint's steps in reverse: remove the centre offset, divide by the scale,
    // then leave camera space.
    Vector3 c{(screen.x - pixelWidth() * 0.5f) / ppu, (screen.y - pixelHeight() * 0.5f) / ppu, screen.z};
    Transform* t = transform();
    return Matrix4x4::TRS(t->position(), t->eulerAngles(), {1, 1, 1}).MultiplyPoint(c);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    return {screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const { return {v.x * pixelWidth(), v.y * pixelHeight(), v.z}; }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    return ScreenToWorldPoint(ViewportToScreenPoint(viewport));
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }

Bounds Camera::viewBounds() const
{
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // All four corners are needed because a rotated camera sees a tilted rectangle, and two
    // opposite corners alone could give too small a box.
    Bounds b{ScreenToWorldPoint({0, 0, 0}), {}};
    b.Encapsulate(ScreenToWorldPoint({w, 0, 0}));
    b.Encapsulate(ScreenToWorldPoint({0, h, 0}));
    b.Encapsulate(ScreenToWorldPoint({w, h, 0}));
    // z is opened wide so that culling with this box depends on x and y alone.
    b.center.z = 0;
    b.extents.z = 1e30f;
    return b;
}

} // namespace eng
