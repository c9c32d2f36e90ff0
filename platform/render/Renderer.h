// Base of everything drawn in the world pass: sorting layer and order, world bounds, material.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <string>

namespace eng
{

class DrawContext;

class Renderer : public Component
{
  public:
    // An unknown layer name is logged and the renderer goes to "Default".
    const std::string& sortingLayerName() const { return m_layerName; }
    void SetSortingLayerName(const std::string& name);
    // The layer's place in the drawing order (see SortingLayers).
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    const MaterialPtr& sharedMaterial() const { return m_material; }
    void SetSharedMaterial(MaterialPtr m) { m_material = std::move(m); }
    // The shared material, or (when there is none) a new one owned by this renderer.
    const MaterialPtr& material();

    // World-space box around what it draws; empty (zero extents) when it draws nothing.
    virtual Bounds bounds() const = 0;
    // Adds its triangles to the frame; called by the world pass in drawing order.
    virtual void Draw(DrawContext& ctx) = 0;

  protected:
    // A local box turned into a world AABB by the object's transform.
    Bounds WorldBounds(const Bounds& local) const;

  private:
    std::string m_layerName = "Default";
    int m_sortingOrder = 0;
    MaterialPtr m_material;
};

} // namespace eng
