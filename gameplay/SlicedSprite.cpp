/*
 * Turns one side of a cut into a visible object: a mesh textured with its share of the original
 * picture. A cut of a whole sprite enters through InitFromSprite, a cut of a piece through
 * InitFromSlicedSprite; both gather picture coordinates, bounds and material and pass them to
 * InitSprite, which builds the mesh. The piece keeps the coordinates, bounds, orientation and
 * triangles, so it can be the parent of the next cut.
 */
#include "gameplay/SlicedSprite.h"

#include "gameplay/PieceMaterials.h"
#include "gameplay/PieceMesh.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace game
{

// Looks for each component before adding it, so a second run, which InitSprite may cause, reuses
// the first ones.
void SlicedSprite::Awake()
{
    if (!(m_meshFilter = GetComponent<eng::MeshFilter>()))
        m_meshFilter = gameObject()->AddComponent<eng::MeshFilter>();
    if (!(m_meshRenderer = GetComponent<eng::MeshRenderer>()))
        m_meshRenderer = gameObject()->AddComponent<eng::MeshRenderer>();
}

void SlicedSprite::InitFromSprite(eng::SpriteRenderer& renderer, eng::PolygonCollider2D& polygon,
                                  const TriangleList* triangles, PieceMaterials* materials)
{
    const eng::SpritePtr& sprite = renderer.sprite;
    const eng::TexturePtr tex = sprite ? sprite->texture() : nullptr;
    // Used when no cache is passed in; the shared_ptr taken from it keeps the material alive after
    // it is gone.
    PieceMaterials own;
    const std::shared_ptr<eng::Material> material = (materials ? *materials : own).For(renderer);
    eng::Vector3 mn, mx;
    eng::Bounds b{};
    // Guards the divisions below. Example: a rect at x 64, 32 wide, in a texture 256 wide gives u
    // from 0.25 to 0.375.
    if (sprite && tex && tex->width() > 0 && tex->height() > 0)
    {
        const eng::Rect r = sprite->rect();
        const float W = static_cast<float>(tex->width()), H = static_cast<float>(tex->height());
        mn = {r.x / W, r.y / H, 0};
        mx = {(r.x + r.width) / W, (r.y + r.height) / H, 0};
        b = sprite->bounds();
    }
    InitSprite(*renderer.gameObject(), polygon, mn, mx, b, material, false, false, false, triangles);
    m_parentInstanceId = renderer.gameObject()->GetInstanceID();
    m_cutsSinceParent = 0;
}

void SlicedSprite::InitFromSlicedSprite(SlicedSprite& parent, eng::PolygonCollider2D& polygon,
                                        const TriangleList* triangles)
{
    // Pieces of pieces go on using the parent's shared material; it is null if the parent has no
    // renderer.
    std::shared_ptr<eng::Material> material = parent.m_meshRenderer ? parent.m_meshRenderer->sharedMaterial() : nullptr;
    InitSprite(*parent.gameObject(), polygon, {parent.m_minCoords.x, parent.m_minCoords.y, 0},
               {parent.m_maxCoords.x, parent.m_maxCoords.y, 0}, parent.m_spriteBounds, material, parent.m_rotated,
               parent.m_flippedHorizontally, parent.m_flippedVertically, triangles);
    m_parentInstanceId = parent.GetInstanceID();
    // A piece cut from the whole object has 0, a piece of that piece 1, and so on.
    m_cutsSinceParent = parent.m_cutsSinceParent + 1;
}

void SlicedSprite::InitSprite(eng::GameObject& parentObject, eng::PolygonCollider2D& polygon, eng::Vector3 minCoords,
                              eng::Vector3 maxCoords, const eng::Bounds& spriteBounds,
                              std::shared_ptr<eng::Material> material, bool rotated, bool hFlipped, bool vFlipped,
                              const TriangleList* triangles)
{
    // Init may come before Awake has run, and the code below needs both components.
    if (!m_meshFilter || !m_meshRenderer)
        Awake();
    m_minCoords = minCoords.xy();
    m_maxCoords = maxCoords.xy();
    m_spriteBounds = spriteBounds;
    m_rotated = rotated;
    m_flippedHorizontally = hFlipped;
    m_flippedVertically = vFlipped;
    gameObject()->SetTag(parentObject.tag());
    gameObject()->SetLayer(parentObject.layer());

    const eng::Vector3 size = spriteBounds.size();
    PieceMesh pm;
    if (triangles && !triangles->empty())
    {
        pm = BuildPieceMeshFromTriangles(*triangles, m_minCoords, m_maxCoords, {size.x, size.y}, rotated, hFlipped,
                                         vFlipped);
        m_triangles = *triangles;
    }
    else
    {
        pm = BuildPieceMesh(polygon.points(), m_minCoords, m_maxCoords, {size.x, size.y}, rotated, hFlipped, vFlipped);
        m_triangles.points.assign(polygon.points().begin(), polygon.points().end());
        // Copied, since pm.triangles is moved into the mesh below. The corners index the outline
        // points stored above, so BuildPieceMesh must number its vertices in outline order.
        m_triangles.corners = pm.triangles;
    }
    auto mesh = eng::Mesh::Create("SlicedSpriteMesh");
    mesh->Clear();
    mesh->SetVertices(std::move(pm.vertices));
    mesh->SetUVs(std::move(pm.uvs));
    mesh->SetTriangles(std::move(pm.triangles));
    mesh->SetColors(std::move(pm.colors));
    // Bounds and normals follow from the vertices and triangles, so they are computed after those
    // are set.
    mesh->RecalculateBounds();
    mesh->RecalculateNormals();
    m_meshFilter->mesh = mesh;

    m_meshRenderer->SetSharedMaterial(std::move(material));
    // Asks for the base type, so the draw order is taken over from a whole sprite's renderer as
    // well as from a piece's mesh renderer.
    const eng::Renderer* source = parentObject.GetComponent<eng::Renderer>();
    if (source)
    {
        m_meshRenderer->SetSortingLayerName(source->sortingLayerName());
        m_meshRenderer->SetSortingOrder(source->sortingOrder());
    }
}

} // namespace game
