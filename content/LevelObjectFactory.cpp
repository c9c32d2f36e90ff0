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
        ObjectBehaviour* b = nullptr;
        switch (m.type)
        {
        case Type::Mov:
        {
            auto* c = root->AddComponent<MovObjBehaviour>();
            c->m_dir = {m.dir.x, m.dir.y, 0};
            c->m_speed = m.speed;
            b = c;
            break;
        }
        case Type::Sin:
        {
            auto* c = root->AddComponent<SinObjBehaviour>();
            c->m_dir = {m.dir.x, m.dir.y, 0};
            c->m_speed = m.speeds;
            b = c;
            break;
        }
        case Type::Rot:
            b = root->AddComponent<RotObjBehaviour>();
            static_cast<RotObjBehaviour*>(b)->m_speed = m.speed;
            break;
        case Type::RotLimit:
        {
            auto* c = root->AddComponent<RotLimitObjBehaviour>();
            c->m_angle = m.angle;
            c->m_speed = m.speed;
            b = c;
            break;
        }
        case Type::Circle:
        {
            auto* c = root->AddComponent<CircleObjBehaviour>();
            c->m_speed = m.speed;
            c->m_radius = m.radius;
            b = c;
            break;
        }
        }
        b->m_randomDir = m.randomDir;
        b->m_groupID = m.group;
        alternatives = alternatives || m.group != -1;
    }
    if (alternatives)
        root->AddComponent<ObjectBehaviourRandom>();
}

} // namespace

std::optional<eng::Rect> CentredVisibleRect(const eng::Texture& texture)
{
    const std::vector<uint8_t>& px = texture.pixels();
    const int w = texture.width(), h = texture.height();
    if (px.size() < static_cast<size_t>(w) * h * 4)
        return std::nullopt;
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = px.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] != 0)
            {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0)
        return std::nullopt;
    // Filtering reaches a texel beyond the last visible one; a second spares any rounding.
    constexpr int kSpare = 2;
    const int mx = std::max(0, std::min(x0, w - 1 - x1) - kSpare);
    const int my = std::max(0, std::min(y0, h - 1 - y1) - kSpare);
    return eng::Rect{static_cast<float>(mx), static_cast<float>(my), static_cast<float>(w - 2 * mx),
                     static_cast<float>(h - 2 * my)};
}

eng::GameObject* BuildLevelObject(const LevelData& data, const LevelObjectDesc& desc, eng::Transform* parent)
{
    eng::GameObject* root = eng::GameObject::CreateInactive("Level_" + data.name, parent);
    auto* obj = root->AddComponent<CuttableObject>();
    obj->m_id = desc.id;
    obj->m_special = desc.special;
    obj->m_blockIDOverride = desc.blockIDOverride;
    obj->m_lineColor = data.lineColor;
    if (desc.endlessDiff >= 0)
        root->AddComponent<EndlessDifficulty>()->m_diff = desc.endlessDiff;

    eng::GameObject* graphic = eng::GameObject::Create("GraphicObj", root->transform());
    auto* sr = graphic->AddComponent<eng::SpriteRenderer>();
    if (eng::TexturePtr tex = eng::Texture::Load(data.texture))
        sr->sprite = data.visibleRect ? eng::Sprite::Create(tex, *data.visibleRect, {0.5f, 0.5f}, data.pixelsPerUnit)
                                      : eng::Sprite::Create(tex, data.pixelsPerUnit);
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
        perfect->m_point01 = p1->transform();
        perfect->m_point02 = p2->transform();
    }

    for (const char* name : {"Line1", "Line2"})
    {
        eng::GameObject* line = eng::GameObject::Create(name, root->transform());
        auto* lr = line->AddComponent<eng::LineRenderer>();
        lr->SetSortingLayerName("Object");
        lr->SetSortingOrder(5);
    }
    AddMotions(root, data.motions);
    obj->OnValidate();
    return root;
}

LevelTemplatePtr MakeLevelTemplate(const std::string& objectName, const LevelObjectDesc& desc)
{
    auto t = std::make_shared<LevelTemplate>();
    t->name = objectName;
    auto cache = std::make_shared<std::optional<LevelData>>();
    t->build = [objectName, desc, cache](eng::Transform* parent) -> eng::GameObject*
    {
        if (!*cache)
        {
            std::string error;
            *cache = LoadLevelData(objectName, error);
            if (!*cache)
            {
                eng::LogError("level " + std::to_string(desc.id) + ": " + error);
                return nullptr;
            }
            if (eng::TexturePtr tex = eng::Texture::Load((*cache)->texture))
                (*cache)->visibleRect = CentredVisibleRect(*tex);
        }
        return BuildLevelObject(**cache, desc, parent);
    };
    return t;
}

} // namespace game
