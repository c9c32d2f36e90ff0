// Renderer base: sorting and bounds helpers.
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/SortingLayers.h"

namespace eng
{

// Keeps the sorting layer as a name and turns it into an index when asked, so a replaced layer
// list takes effect without touching existing renderers. A name missing from the list is refused
// when set, and one that vanishes later reads as the default layer's id.
void Renderer::SetSortingLayerName(const std::string& name)
{
    if (SortingLayers::IdOf(name) < 0)
    {
        Log("unknown sorting layer '" + name + "' on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
            "', using Default");
        m_layerName = "Default";
        return;
    }
    m_layerName = name;
}

int Renderer::sortingLayerID() const
{
    int id = SortingLayers::IdOf(m_layerName);
    return id < 0 ? SortingLayers::DefaultId() : id;
}

void Renderer::SetSortingLayerID(int id) { m_layerName = SortingLayers::NameOf(id); }

const MaterialPtr& Renderer::material()
{
    if (!m_material)
        m_material = Material::Create();
    return m_material;
}

Bounds Renderer::WorldBounds(const Bounds& local) const
{
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds b{m.MultiplyPoint(mn), {}};
    // Bits 0, 1 and 2 of i choose max over min for x, y and z: i = 5 gives (mx.x, mn.y, mx.z).
    for (int i = 1; i < 8; ++i)
        b.Encapsulate(m.MultiplyPoint({i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z}));
    return b;
}

} // namespace eng
