/*
 * Turns level data into a tree of game objects that can be aimed at and cut, and works out how
 * much of each picture needs drawing. A template from MakeLevelTemplate loads its data on the
 * first build, measures the picture with VisibleShapeOf and keeps both for later builds. Each
 * build then goes through BuildLevelObject, which puts the cuttable object, the motions and the
 * perfect points on an inactive root and the picture with its body and collider on a child. The
 * caller activates the finished tree.
 */
#include "content/LevelObjectFactory.h"

#include "gameplay/CircleObjBehaviour.h"
#include "gameplay/CuttableObject.h"
#include "gameplay/EndlessDifficulty.h"
#include "gameplay/MovObjBehaviour.h"
#include "gameplay/ObjectBehaviourRandom.h"
#include "gameplay/OutlineTriangles.h"
#include "gameplay/PerfectPoints.h"
#include "gameplay/RotLimitObjBehaviour.h"
#include "gameplay/RotObjBehaviour.h"
#include "gameplay/SinObjBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace game
{

namespace
{

// The motion components of the data, on the object's root (they move it within its holder).
void AddMotions(eng::GameObject* root, const std::vector<LevelMotion>& motions)
{
    using Type = LevelMotion::Type;
    bool alternatives = false;
    for (const LevelMotion& m : motions)
    {
        // Each case has to set this pointer, since it is used after the switch without a check. A
        // new motion type therefore needs its own case here.
        ObjectBehaviour* b = nullptr;
        switch (m.type)
        {
        case Type::Mov:
        {
            auto* c = root->AddComponent<MovObjBehaviour>();
            c->Assemble({.direction = {m.dir.x, m.dir.y, 0}, .speed = m.speed});
            b = c;
            break;
        }
        case Type::Sin:
        {
            auto* c = root->AddComponent<SinObjBehaviour>();
            // This motion takes the pair `speeds`, one for each axis, where the others take the
            // single `speed`.
            c->Assemble({.direction = {m.dir.x, m.dir.y, 0}, .speed = m.speeds});
            b = c;
            break;
        }
        case Type::Rot:
            b = root->AddComponent<RotObjBehaviour>();
            static_cast<RotObjBehaviour*>(b)->Assemble({.speed = m.speed});
            break;
        case Type::RotLimit:
        {
            auto* c = root->AddComponent<RotLimitObjBehaviour>();
            c->Assemble({.angle = m.angle, .speed = m.speed});
            b = c;
            break;
        }
        case Type::Circle:
        {
            auto* c = root->AddComponent<CircleObjBehaviour>();
            c->Assemble({.speed = m.speed, .radius = m.radius});
            b = c;
            break;
        }
        }
        b->SetVariation(m.group, m.randomDir);
        // One grouped motion is enough: groups of -1, 0 and 0 give a single ObjectBehaviourRandom,
        // added after the loop when all the motions exist.
        alternatives = alternatives || m.group != -1;
    }
    if (alternatives)
        root->AddComponent<ObjectBehaviourRandom>();
}

} // namespace

// Finds the visible texels row by row, takes the smallest centred rectangle around them with some
// spare, then wraps them in a polygon of 16 directions and clips that to the rectangle. Expects
// four bytes per texel with alpha last, rows from the top.
std::optional<VisibleShape> VisibleShapeOf(const eng::Texture& texture)
{
    const std::vector<uint8_t>& px = texture.pixels();
    const int w = texture.width(), h = texture.height();
    // The sizes are tested first, because a negative one would turn into a huge number in the
    // cast. Multiplying as size_t keeps a large texture from overflowing int.
    if (w <= 0 || h <= 0 || px.size() < static_cast<size_t>(w) * h * 4)
        return std::nullopt;
    // Each row's first and last visible texel, bottom row first: the convex hull of the
    // picture's visible texels is the hull of these.
    std::vector<eng::Vector2> ends;
    // The bounds start inside out, so the first visible row replaces all four.
    int x0 = w, x1 = -1, y0 = h, y1 = -1; // rows top first
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * w * 4;
        int first = -1, last = -1;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 0)
            {
                if (first < 0)
                    first = x;
                last = x;
            }
        if (first < 0)
            continue;
        x0 = std::min(x0, first), x1 = std::max(x1, last), y0 = std::min(y0, y), y1 = std::max(y1, y);
        // The flip to a bottom-left origin: with 100 rows, row 0 lies at 99.5 and row 99 at 0.5.
        const float cy = static_cast<float>(h - 1 - y) + 0.5f; // texel centres, origin bottom-left
        ends.push_back({static_cast<float>(first) + 0.5f, cy});
        ends.push_back({static_cast<float>(last) + 0.5f, cy});
    }
    if (ends.empty())
        return std::nullopt;
    // Filtering reads the texels around a texel's centre up to a texel each way (√2 along a
    // diagonal): two texels to spare keep every pixel that shows any of the picture inside.
    constexpr float kSpare = 2;
    VisibleShape shape;
    // The smaller margin is cut from both sides, which keeps the rectangle centred. With a width
    // of 256 and visible columns 40 to 199 the margins are 40 and 56, so 38 is cut from each side
    // and 180 remain. A picture that touches an edge gives 0.
    const int mx = std::max(0, std::min(x0, w - 1 - x1) - static_cast<int>(kSpare));
    const int my = std::max(0, std::min(y0, h - 1 - y1) - static_cast<int>(kSpare));
    shape.rect = {static_cast<float>(mx), static_cast<float>(my), static_cast<float>(w - 2 * mx),
                  static_cast<float>(h - 2 * my)};

    // The outline: the picture's support in evenly spread directions, with the spare beyond;
    // consecutive support lines meet at the corners of a convex polygon around the picture.
    constexpr int kSides = 16;
    constexpr double kPi = 3.14159265358979323846;
    double nx[kSides], ny[kSides], reach[kSides];
    for (int k = 0; k < kSides; ++k)
    {
        nx[k] = std::cos(2 * kPi * k / kSides), ny[k] = std::sin(2 * kPi * k / kSides);
        // The reach can be negative, so it must not start at 0: towards the left, a leftmost
        // centre of 40.5 gives -40.5, and with the spare -38.5, a line at x = 38.5.
        reach[k] = -1e30;
        for (const eng::Vector2& p : ends)
            reach[k] = std::max(reach[k], nx[k] * p.x + ny[k] * p.y);
        reach[k] += kSpare;
    }
    std::vector<eng::Vector2> polygon;
    for (int k = 0; k < kSides; ++k)
    {
        const int j = (k + 1) % kSides;
        // Cramer's rule for two neighbouring lines. Their normals are unit vectors 22.5 degrees
        // apart, so the determinant is about 0.38 and the division cannot fail.
        const double det = nx[k] * ny[j] - ny[k] * nx[j];
        const double x = (reach[k] * ny[j] - ny[k] * reach[j]) / det;
        const double y = (nx[k] * reach[j] - reach[k] * nx[j]) / det;
        // Moved into the rectangle's own pixels. The directions turn counter-clockwise, and so do
        // the corners.
        polygon.push_back({static_cast<float>(x - mx), static_cast<float>(y - my)});
    }
    // Within the rect: clipped against each of its sides in turn.
    const float right = shape.rect.width, top = shape.rect.height;
    // Cuts the polygon along one straight side: corners inside are kept, and an edge with one end
    // on each side adds the point where it crosses. The order of the corners is kept, so each clip
    // can work on the result of the one before.
    auto clip = [&polygon](auto inside, auto cross)
    {
        std::vector<eng::Vector2> out;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const eng::Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (inside(a))
                out.push_back(a);
            if (inside(a) != inside(b))
                out.push_back(cross(a, b));
        }
        polygon = std::move(out);
    };
    // Called only for an edge whose ends lie on opposite sides of the line, so b.x - a.x is not
    // zero; the same holds for y in atY.
    auto atX = [](eng::Vector2 a, eng::Vector2 b, float x) {
        return eng::Vector2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
    auto atY = [](eng::Vector2 a, eng::Vector2 b, float y) {
        return eng::Vector2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
    clip([](eng::Vector2 p) { return p.x >= 0; }, [&](eng::Vector2 a, eng::Vector2 b) { return atX(a, b, 0); });
    clip([&](eng::Vector2 p) { return p.x <= right; },
         [&](eng::Vector2 a, eng::Vector2 b) { return atX(a, b, right); });
    clip([](eng::Vector2 p) { return p.y >= 0; }, [&](eng::Vector2 a, eng::Vector2 b) { return atY(a, b, 0); });
    clip([&](eng::Vector2 p) { return p.y <= top; }, [&](eng::Vector2 a, eng::Vector2 b) { return atY(a, b, top); });
    // With fewer than three corners the outline stays empty, but the rectangle is still returned.
    if (polygon.size() >= 3)
        shape.outline = std::move(polygon);
    return shape;
}

eng::GameObject* BuildLevelObject(const LevelData& data, const LevelObjectDesc& desc, eng::Transform* parent)
{
    eng::GameObject* root = eng::GameObject::CreateInactive("Level_" + data.name, parent);
    auto* obj = root->AddComponent<CuttableObject>();
    obj->Assemble(
        {.id = desc.id, .special = desc.special, .blockIdOverride = desc.blockIDOverride, .lineColor = data.lineColor});
    // Band 0 is a real band; only a negative value leaves the component out.
    if (desc.endlessDiff >= 0)
        root->AddComponent<EndlessDifficulty>()->SetBand(desc.endlessDiff);

    eng::GameObject* graphic = eng::GameObject::Create("GraphicObj", root->transform());
    auto* sr = graphic->AddComponent<eng::SpriteRenderer>();
    // A texture that fails to load is logged and the build goes on: the object then has no sprite
    // but keeps its collider, outline and motions.
    if (eng::TexturePtr tex = eng::Texture::Load(data.texture))
    {
        // The visible rectangle is centred in the texture, so a pivot at its middle is the
        // texture's middle too. Both ways of making the sprite therefore line up with the outline
        // and the perfect points.
        sr->sprite = data.visible ? eng::Sprite::Create(tex, data.visible->rect, {0.5f, 0.5f}, data.pixelsPerUnit)
                                  : eng::Sprite::Create(tex, data.pixelsPerUnit);
        if (sr->sprite && data.visible)
            sr->sprite->SetDrawnOutline(data.visible->outline);
    }
    else
        eng::LogError("level '" + data.name + "': cannot load its texture " + data.texture);
    sr->SetSortingLayerName("Object");
    auto* body = graphic->AddComponent<eng::Rigidbody2D>();
    body->SetBodyType(eng::RigidbodyType2D::Kinematic);
    graphic->AddComponent<eng::PolygonCollider2D>()->SetPoints(data.outline);
    graphic->AddComponent<OutlineTriangles>()->For(data.outline); // ready before the first cut
    if (data.perfect) // without known perfect points the level simply has no hint line
    {
        // On the level object, not on the picture: the cut destroys the picture, and the hint
        // line keeps following these points after it. The picture sits at the level object's
        // origin, so the points keep their places.
        auto* perfect = root->AddComponent<PerfectPoints>();
        eng::GameObject* p1 = eng::GameObject::Create("Point01", root->transform());
        eng::GameObject* p2 = eng::GameObject::Create("Point02", root->transform());
        p1->transform()->SetLocalPosition(data.perfect->first);
        p2->transform()->SetLocalPosition(data.perfect->second);
        perfect->Assemble({.first = p1->transform(), .second = p2->transform()});
    }

    for (const char* name : {"Line1", "Line2"})
    {
        eng::GameObject* line = eng::GameObject::Create(name, root->transform());
        auto* lr = line->AddComponent<eng::LineRenderer>();
        lr->SetSortingLayerName("Object");
        lr->SetSortingOrder(5);
    }
    AddMotions(root, data.motions);
    // Called last, when the children and motions are all in place; anything added to the tree
    // belongs above this line.
    obj->OnValidate();
    return root;
}

LevelTemplatePtr MakeLevelTemplate(const std::string& objectName, const LevelObjectDesc& desc)
{
    auto t = std::make_shared<LevelTemplate>();
    t->name = objectName;
    auto cache = std::make_shared<std::optional<LevelData>>();
    // Name and description are captured by value because the template outlives this call. The
    // cache is a shared pointer, so copies of this function use one set of data. The written
    // return type is needed, as the body returns both nullptr and a pointer.
    t->build = [objectName, desc, cache](eng::Transform* parent) -> eng::GameObject*
    {
        // A failed load leaves the cache empty, so the next build tries again and logs again.
        if (!*cache)
        {
            std::string error;
            *cache = LoadLevelData(objectName, error);
            if (!*cache)
            {
                eng::LogError("level " + std::to_string(desc.id) + ": " + error);
                return nullptr;
            }
            // Reading all the texels is done once per template, not per build. If the texture is
            // missing, `visible` stays empty.
            if (eng::TexturePtr tex = eng::Texture::Load((*cache)->texture))
                (*cache)->visible = VisibleShapeOf(*tex);
        }
        return BuildLevelObject(**cache, desc, parent);
    };
    return t;
}

} // namespace game
