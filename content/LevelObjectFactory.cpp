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
        sr->sprite = eng::Sprite::Create(tex, data.pixelsPerUnit);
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
        }
        return BuildLevelObject(**cache, desc, parent);
    };
    return t;
}

} // namespace game
