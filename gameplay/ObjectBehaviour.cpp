#include "gameplay/ObjectBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace game
{

using eng::Time;
using eng::Vector3;

float ObjectBehaviour::RandomSign() { return eng::Random::Value() - 0.5f >= 0 ? 1.0f : -1.0f; }

void MovObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_dir *= RandomSign();
}

void MovObjBehaviour::Update()
{
    transform()->SetLocalPosition(m_dir * std::sin(Time::time() * m_speed * ExtraSpeedFactor));
}

void SinObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_dir *= RandomSign();
}

void SinObjBehaviour::Update()
{
    const float t = Time::time(), f = ExtraSpeedFactor;
    transform()->SetLocalPosition(
        {std::sin(t * m_speed.x * f) * m_dir.x, std::sin(t * m_speed.y * f) * m_dir.y, transform()->localPosition().z});
}

void RotObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_speed = std::fabs(m_speed) * RandomSign();
}

void RotObjBehaviour::Update()
{
    Vector3 e = transform()->localEulerAngles();
    e.z += Time::deltaTime() * m_speed * ExtraSpeedFactor * 360.0f;
    transform()->SetLocalEulerAngles(e);
}

void RotLimitObjBehaviour::OnEnable()
{
    if (m_randomDir)
        m_speed = std::fabs(m_speed) * RandomSign();
}

void RotLimitObjBehaviour::Update()
{
    Vector3 e = transform()->localEulerAngles();
    e.z = m_angle.x + m_angle.y * std::sin(Time::time() * m_speed * ExtraSpeedFactor);
    transform()->SetLocalEulerAngles(e);
}

void CircleObjBehaviour::Update()
{
    const float a = Time::time() * 360.0f * m_speed * ExtraSpeedFactor * eng::kDeg2Rad;
    transform()->SetLocalPosition(Vector3{std::cos(a), std::sin(a), 0} * m_radius);
}

void ObjectBehaviourGroup::Random()
{
    if (m_objs.empty())
        return;
    const int r = eng::Random::Range(0, static_cast<int>(m_objs.size()));
    for (size_t i = 0; i < m_objs.size(); ++i)
        m_objs[i]->SetEnabled(static_cast<int>(i) == r);
}

void ObjectBehaviourRandom::OnEnable()
{
    std::vector<ObjectBehaviourGroup> groups;
    for (ObjectBehaviour* b : gameObject()->GetComponents<ObjectBehaviour>())
    {
        if (b->m_groupID == -1)
            continue;
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.m_groupID == b->m_groupID; });
        if (it == groups.end())
        {
            groups.push_back({b->m_groupID, {}});
            it = groups.end() - 1;
        }
        it->m_objs.push_back(b);
    }
    for (auto& g : groups)
        g.Random();
}

void ObjectHolder::Awake()
{
    m_orgPos = transform()->localPosition();
    m_orgScale = transform()->localScale();
}

void ObjectHolder::OnEnable()
{
    m_stateTimer = 0;
    m_moveStarted = false;
    transform()->SetLocalPosition(m_orgPos + m_hideOffset);
    transform()->SetLocalScale(m_orgScale);
    m_out = false;
    m_outTimer = 0;
    m_moveStarted = true;
}

void ObjectHolder::MoveOut(float delayTimer)
{
    if (m_out)
        return;
    m_out = true;
    m_outTimer = -delayTimer;
}

void ObjectHolder::Update()
{
    if (!m_moveStarted)
        return;
    using namespace fw::Motion;
    Vector3 o = m_hideOffset;
    float a = H::Get(m_movSettings.m_type, m_movSettings.m_movType, eng::mathf::Clamp01(m_stateTimer));
    bool hide = false;
    if (m_out)
    {
        a = 1 - H::Get(Easing::EasingType::Back, MotionType::In, eng::mathf::Clamp01(m_outTimer));
        o.x = -o.x;
        hide = a <= 0.001f;
    }
    transform()->SetLocalPosition(m_orgPos + o * (1 - a) + m_offset);
    m_stateTimer += Time::deltaTime() * m_movSettings.m_speedFactor;
    m_outTimer += Time::deltaTime() * m_movSettings.m_speedFactor * 5;
    if (hide)
        gameObject()->SetActive(false);
}

void MenuIconBehaviour::OnEnable()
{
    m_timer = 2;
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void MenuIconBehaviour::OnDisable()
{
    m_timer = 2;
    transform()->SetLocalEulerAngles({0, 0, 0});
}

void MenuIconBehaviour::Update()
{
    const float dt = Time::deltaTime();
    m_timer += dt;
    float k = (m_timer - TIMER) * 0.5f;
    Vector3 e = transform()->localEulerAngles();
    if (k > 0)
    {
        k = std::min(k, 1.0f);
        e.z = (1 - k) * 30 * std::sin(k * eng::kPi * 10);
    }
    else
    {
        float z = e.z > 180 ? e.z - 360 : e.z;
        const float d = std::clamp(0 - z, -dt * 180, dt * 180);
        e.z = z + d * 0.15f;
    }
    transform()->SetLocalEulerAngles(e);
    if (m_timer >= 6)
        m_timer = 0;
}

} // namespace game
