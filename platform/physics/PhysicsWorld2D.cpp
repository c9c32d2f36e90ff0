/*
 * Keeps one Box2D world in line with the components registered in it, steps it and answers ray and
 * point queries. SyncTransforms does the work in a fixed order: settings and poses go into the
 * bodies, colliders then rebuild fixtures where their shape changed, and masses are set last from
 * those fixtures. Step syncs, advances the world and writes moved bodies back to their Transforms;
 * queries sync first as well. Transform version numbers, kept in each component's state, tell
 * outside moves from the world's own. The lists hold plain pointers, so a component must be
 * removed before it goes away.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

namespace eng
{

namespace
{

b2BodyType ToB2(RigidbodyType2D t)
{
    switch (t)
    {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    // A type other than Kinematic or Static becomes dynamic.
    default:
        return b2_dynamicBody;
    }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The collider's local space (plus nothing: offsets are the collider's business) mapped into the
// frame of its host body; the ground's frame is the world.
Affine2D ToHost(const Transform& t, const b2Body* body)
{
    const Matrix4x4& m = t.localToWorldMatrix();
    // The matrix is indexed column first: columns 0 and 1 are the images of the local x and y
    // axes, and column 3 is the translation.
    Affine2D w{m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.m[3][0], m.m[3][1]};
    if (!body)
        return w;
    const b2Transform& xf = body->GetTransform();
    const float c = xf.q.c, s = xf.q.s;
    // Applies the body's inverse rotation. For a body turned 90 degrees (c = 0, s = 1), the world
    // vector (0, 3) becomes (3, 0). The two axes are directions and are only rotated, while the
    // translation first has the body's position taken off.
    auto inv = [&](float x, float y) { return Vector2{c * x + s * y, -s * x + c * y}; };
    const Vector2 c0 = inv(w.a, w.b), c1 = inv(w.c, w.d), tr = inv(w.tx - xf.p.x, w.ty - xf.p.y);
    return {c0.x, c0.y, c1.x, c1.y, tr.x, tr.y};
}

bool LayerMatches(const Collider2D& c, int mask)
{
    const int l = c.gameObject()->layer();
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 and
    // more is undefined. A mask of 5 accepts layers 0 and 2.
    return l >= 0 && l < 32 && ((static_cast<uint32_t>(mask) >> l) & 1u) != 0;
}

// Each value is judged by itself: one that is not finite keeps the default, and a negative one
// becomes 0.
void MaterialValues(const Collider2D& c, float& friction, float& restitution)
{
    friction = 0.4f;
    restitution = 0;
    if (c.sharedMaterial)
    {
        if (std::isfinite(c.sharedMaterial->friction))
            friction = std::max(0.0f, c.sharedMaterial->friction);
        if (std::isfinite(c.sharedMaterial->bounciness))
            restitution = std::max(0.0f, c.sharedMaterial->bounciness);
    }
}

} // namespace

// The Box2D world with the components registered in it. It owns the bodies and fixtures, while the
// component pointers are borrowed.
struct PhysicsWorld2D::Impl
{
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // Set while SyncTransforms walks the lists, so a nested call returns at once.
    bool syncing = false;

    void ApplySettings(Rigidbody2D& rb);
    void PushPose(Rigidbody2D& rb);
    void WriteBack(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c, PhysicsWorld2D& owner);
    void Rebuild(Collider2D& c, ShapeGeometry geometry, b2Body* host, Rigidbody2D* hostRb);
    static void DropFixtures(Collider2D& c);
    static void UpdateMaterial(Collider2D& c);
};

PhysicsWorld2D::PhysicsWorld2D() : m_impl(std::make_unique<Impl>())
{
    // A default body definition is static, at the origin and unrotated, so the ground's frame
    // equals the world's. ToHost relies on this when it is given no body.
    b2BodyDef bd;
    m_impl->ground = m_impl->world.CreateBody(&bd);
}

PhysicsWorld2D::~PhysicsWorld2D()
{
    // The b2World frees every body and fixture; the components only forget theirs. What is left
    // here belongs to objects that moved to another scene: they join that scene's world.
    const std::vector<Rigidbody2D*> bodies = m_impl->bodies;
    const std::vector<Collider2D*> colliders = m_impl->colliders;
    for (Rigidbody2D* rb : bodies)
    {
        // The velocities are saved in the component before the body goes, so a world that takes it
        // in later starts its new body with them.
        rb->m_velocity = FromB2(rb->m_state->body->GetLinearVelocity());
        rb->m_angularVelocity = rb->m_state->body->GetAngularVelocity() * kRad2Deg;
        rb->m_state->body = nullptr;
        rb->m_state->world = nullptr;
    }
    for (Collider2D* c : colliders)
    {
        Collider2DState& st = *c->m_state;
        st.fixtures.clear();
        st.host = nullptr;
        st.hostRb = nullptr;
        st.world = nullptr;
        st.dirty = true;
    }
    // Runs only after both loops have cleared the world pointers; otherwise Add would call Remove
    // on the world being destroyed. A component whose scene still uses this world, or that has no
    // scene, is left without one.
    auto rehome = [this](auto* comp)
    {
        Scene* s = comp->gameObject()->scene();
        if (s && !(s->hasPhysics() && &s->physics() == this))
            s->physics().Add(*comp);
    };
    for (Rigidbody2D* rb : bodies)
        rehome(rb);
    for (Collider2D* c : colliders)
        rehome(c);
}

Vector2 PhysicsWorld2D::gravity() const { return FromB2(m_impl->world.GetGravity()); }

void PhysicsWorld2D::SetGravity(Vector2 g)
{
    if (!Finite(g))
    {
        LogWarning("PhysicsWorld2D: gravity must be finite numbers; unchanged");
        return;
    }
    m_impl->world.SetGravity(ToB2(g));
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld2D::Add(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    if (st.world == this)
        return;
    // Leaving the old world first also stores the body's current velocities in rb, which the
    // definition below then reads.
    if (st.world)
        st.world->Remove(rb);

    const Transform* t = rb.transform();
    Vector3 p = t->position();
    float angle = t->eulerAngles().z * kDeg2Rad;
    // A body with an unusable pose starts at the origin, unrotated, and stays in the simulation.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle))
    {
        p = {};
        angle = 0;
    }
    b2BodyDef bd;
    bd.type = ToB2(rb.m_type);
    bd.position = {p.x, p.y};
    bd.angle = angle;
    bd.linearVelocity = ToB2(rb.m_velocity);
    bd.angularVelocity = rb.m_angularVelocity * kDeg2Rad;
    bd.allowSleep = rb.sleepMode != RigidbodySleepMode2D::NeverSleep;
    bd.awake = rb.sleepMode != RigidbodySleepMode2D::StartAsleep;
    // Lets code that holds only the Box2D body find its component.
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    st.body = m_impl->world.CreateBody(&bd);
    st.world = this;
    // The body was created from this very version, so the first PushPose has nothing to do.
    st.syncedVersion = t->version();
    st.lastPosition = st.body->GetPosition();
    st.lastAngle = st.body->GetAngle();
    st.massDirty = true;
    m_impl->ApplySettings(rb);
    m_impl->bodies.push_back(&rb);
}

void PhysicsWorld2D::Remove(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    if (st.world != this)
        return;
    if (st.body)
    {
        rb.m_velocity = FromB2(st.body->GetLinearVelocity());
        rb.m_angularVelocity = st.body->GetAngularVelocity() * kRad2Deg;
        // Must happen before DestroyBody, which frees the body's fixtures and would leave dangling
        // pointers in the collider states. The colliders stay registered and are marked dirty, so
        // the next sync hangs them on another body or on the ground.
        for (Collider2D* c : m_impl->colliders)
            if (c->m_state->hostRb == &rb)
                Impl::DropFixtures(*c);
        m_impl->world.DestroyBody(st.body);
    }
    st.body = nullptr;
    st.world = nullptr;
    auto& v = m_impl->bodies;
    v.erase(std::remove(v.begin(), v.end(), &rb), v.end());
}

void PhysicsWorld2D::Add(Collider2D& c)
{
    Collider2DState& st = *c.m_state;
    if (st.world == this)
        return;
    if (st.world)
        st.world->Remove(c);
    // Only registers the collider; its fixtures appear at the next sync, when the host body is
    // looked up.
    st.world = this;
    st.dirty = true;
    m_impl->colliders.push_back(&c);
}

void PhysicsWorld2D::Remove(Collider2D& c)
{
    Collider2DState& st = *c.m_state;
    if (st.world != this)
        return;
    Impl::DropFixtures(c);
    st.world = nullptr;
    auto& v = m_impl->colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
}

void PhysicsWorld2D::AdoptStrays()
{
    // A copy is walked because adding a body to its new world removes it from this world's list.
    const std::vector<Rigidbody2D*> bodies = m_impl->bodies;
    for (Rigidbody2D* rb : bodies)
    {
        Scene* s = rb->gameObject()->scene();
        if (s && &s->physics() != this)
            s->physics().Add(*rb); // leaves this world first
    }
    const std::vector<Collider2D*> colliders = m_impl->colliders;
    for (Collider2D* c : colliders)
    {
        Scene* s = c->gameObject()->scene();
        if (s && &s->physics() != this)
            s->physics().Add(*c);
    }
}

// ---------------------------------------------------------------------------------------------
// Keeping bodies, shapes and Transforms in line

void PhysicsWorld2D::Impl::ApplySettings(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    b2Body* b = st.body;
    // Returns the value if it is usable, otherwise the fallback. The warned flag is shared by all
    // settings of the body, so a body with bad drag and bad gravityScale logs once, not at every
    // sync.
    auto sane = [&](float v, bool nonNegative, float fallback, const char* what)
    {
        if (std::isfinite(v) && (!nonNegative || v >= 0))
            return v;
        if (!st.warned)
        {
            st.warned = true;
            LogWarning(std::string("Rigidbody2D on '") + rb.gameObject()->name() + "': " + what +
                       " is not a usable number; the body uses " + std::to_string(fallback));
        }
        return fallback;
    };
    b->SetLinearDamping(sane(rb.drag, true, 0.0f, "drag"));
    b->SetAngularDamping(sane(rb.angularDrag, true, 0.05f, "angularDrag"));
    b->SetGravityScale(sane(rb.gravityScale, false, 1.0f, "gravityScale"));
    if (b->IsFixedRotation() != rb.freezeRotation)
    {
        b->SetFixedRotation(rb.freezeRotation);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures' densities, so the
        // component's own mass has to be applied again.
        st.massDirty = true;
    }
    b->SetBullet(rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous);
    const bool allowSleep = rb.sleepMode != RigidbodySleepMode2D::NeverSleep;
    if (b->IsSleepingAllowed() != allowSleep)
        b->SetSleepingAllowed(allowSleep);
}

void PhysicsWorld2D::Impl::PushPose(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    const Transform* t = rb.transform();
    const uint64_t v = t->version();
    if (v == st.syncedVersion)
        return;
    // Noted even when the pose turns out unusable: the body then keeps its last good pose, and the
    // same bad values are not looked at again until the Transform changes.
    st.syncedVersion = v;
    const Vector3 p = t->position();
    const float angle = t->eulerAngles().z * kDeg2Rad;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle))
        return;
    st.body->SetTransform({p.x, p.y}, angle);
    // Read back from the body so that WriteBack's exact comparison finds no movement until a step
    // really moves it.
    st.lastPosition = st.body->GetPosition();
    st.lastAngle = st.body->GetAngle();
}

void PhysicsWorld2D::Impl::WriteBack(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    b2Body* b = st.body;
    if (b->GetType() == b2_staticBody)
        return;
    const b2Vec2 p = b->GetPosition();
    const float angle = b->GetAngle();
    // A resting body leaves its Transform untouched, so the version stays the same and the
    // colliders' keys still match at the next sync.
    if (p == st.lastPosition && angle == st.lastAngle)
        return;
    Transform* t = rb.transform();
    const Vector3 was = t->position();
    // The simulation knows only x and y; depth and the tilt about x and y are carried over from
    // the Transform.
    t->SetPosition({p.x, p.y, was.z});
    if (angle != st.lastAngle)
    {
        const Vector3 e = t->eulerAngles();
        t->SetEulerAngles({e.x, e.y, angle * kRad2Deg});
    }
    st.lastPosition = p;
    st.lastAngle = angle;
    // Taken after the writes above, so the next PushPose does not mistake them for an outside move
    // and push the pose back into the body.
    st.syncedVersion = t->version();
}

void PhysicsWorld2D::Impl::DropFixtures(Collider2D& c)
{
    // Calling this on a collider without fixtures is harmless: host may be null then, but the loop
    // does not run. Fixtures in the list always imply a host.
    Collider2DState& st = *c.m_state;
    for (b2Fixture* f : st.fixtures)
        st.host->DestroyFixture(f);
    st.fixtures.clear();
    // The body loses these shapes' share of its centre of mass and inertia, so ApplyMass must run
    // again.
    if (st.hostRb)
        st.hostRb->m_state->massDirty = true;
    st.host = nullptr;
    st.hostRb = nullptr;
    st.dirty = true;
}

void PhysicsWorld2D::Impl::UpdateMaterial(Collider2D& c)
{
    Collider2DState& st = *c.m_state;
    float f, r;
    MaterialValues(c, f, r);
    // Friction and bounce are changed on the existing fixtures, with no rebuild. The initial -1
    // never equals a real value, since MaterialValues returns none below 0.
    if (f == st.friction && r == st.restitution)
        return;
    st.friction = f;
    st.restitution = r;
    for (b2Fixture* fx : st.fixtures)
    {
        fx->SetFriction(f);
        fx->SetRestitution(r);
    }
}

void PhysicsWorld2D::Impl::Rebuild(Collider2D& c, ShapeGeometry geometry, b2Body* host, Rigidbody2D* hostRb)
{
    // Comes before the new state is stored: it destroys the old fixtures through the old host, and
    // it also clears host and sets dirty, which would undo the assignments below.
    DropFixtures(c);
    Collider2DState& st = *c.m_state;
    st.geometry = std::move(geometry);
    st.host = host;
    st.hostRb = hostRb;
    st.builtForDynamic = host->GetType() == b2_dynamicBody;
    st.dirty = false;
    MaterialValues(c, st.friction, st.restitution);

    b2FixtureDef fd;
    fd.friction = st.friction;
    fd.restitution = st.restitution;
    fd.isSensor = c.isTrigger;
    // ShapeRayCast reads this pointer to get from a fixture it hits back to the collider.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    auto add = [&](const b2Shape& shape, float density, bool collides)
    {
        fd.shape = &shape;
        fd.density = density;
        fd.filter = b2Filter();
        // A zero mask lets the fixture touch nothing, yet ray casts and point tests ignore the
        // filter and still see it.
        if (!collides)
            fd.filter.maskBits = 0;
        st.fixtures.push_back(host->CreateFixture(&fd));
    };

    constexpr float slop = kPhysicsLinearSlop;
    for (const std::vector<Vector2>& loop : st.geometry.loops)
    {
        std::vector<b2Vec2> v;
        v.reserve(loop.size());
        for (Vector2 p : loop)
            v.push_back(ToB2(p));
        // The loop closes itself, so the last point needs no copy of the first. A chain has no
        // area and therefore adds no mass.
        b2ChainShape chain;
        chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
        // On a dynamic body the outline is only for queries; solid triangles give mass and contacts.
        add(chain, 0.0f, !st.builtForDynamic);
        if (!st.builtForDynamic)
            continue;
        const auto tris = shape2d::Triangulate(loop, slop, slop * slop);
        for (const auto& tri : tris)
        {
            const b2Vec2 pts[3] = {ToB2(tri[0]), ToB2(tri[1]), ToB2(tri[2])};
            b2PolygonShape poly;
            // Density 1 makes a shape's mass equal its area; only the proportions matter, as
            // ApplyMass scales the total.
            poly.Set(pts, 3);
            add(poly, 1.0f, true);
        }
        if (tris.empty())
        {
            // Nothing but slivers: a box over the outline stands in for its mass.
            Vector2 mn = loop[0], mx = loop[0];
            for (Vector2 p : loop)
            {
                mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
                mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
            }
            // An outline spanning x 0..4 and y 0..1 gives half sizes (2, 0.5) around the centre
            // (2, 0.5). An outline too thin in either direction gets no box and adds no mass.
            const Vector2 half = (mx - mn) * 0.5f;
            if (half.x > slop && half.y > slop)
            {
                b2PolygonShape box;
                box.SetAsBox(half.x, half.y, ToB2((mn + mx) * 0.5f), 0.0f);
                add(box, 1.0f, true);
            }
        }
    }
    for (const std::vector<Vector2>& convex : st.geometry.convex)
    {
        b2Vec2 pts[b2_maxPolygonVertices];
        // The cap keeps the copy inside the fixed array and within what b2PolygonShape accepts.
        const size_t n = std::min<size_t>(convex.size(), b2_maxPolygonVertices);
        for (size_t i = 0; i < n; ++i)
            pts[i] = ToB2(convex[i]);
        b2PolygonShape poly;
        poly.Set(pts, static_cast<int32>(n));
        add(poly, 1.0f, true);
    }
    for (const ShapeGeometry::Circle& circle : st.geometry.circles)
    {
        b2CircleShape cs;
        cs.m_p = ToB2(circle.center);
        cs.m_radius = circle.radius;
        add(cs, 1.0f, true);
    }
    // The sync applies masses after all colliders, so the new shapes count before the next step.
    if (hostRb)
        hostRb->m_state->massDirty = true;
}

void PhysicsWorld2D::Impl::SyncCollider(Collider2D& c, PhysicsWorld2D& owner)
{
    Collider2DState& st = *c.m_state;
    Rigidbody2D* rb = c.attachedRigidbody();
    // A body that is absent or lives in another world cannot carry fixtures here, so the collider
    // goes on the ground instead.
    if (rb && (!rb->m_state->body || rb->m_state->world != &owner))
        rb = nullptr;
    b2Body* host = rb ? rb->m_state->body : ground;
    // A body that switched to or from dynamic counts as a new host even though the pointer is the
    // same, because outlines are built differently for the two cases.
    const bool sameHost = host == st.host && (host->GetType() == b2_dynamicBody) == st.builtForDynamic;

    ColliderKey key;
    key.offset = c.offset;
    c.ShapeKey(key.p0, key.p1, key.revision);
    key.colliderVersion = c.transform()->version();
    // The shapes are stored in the body's frame, so a move of the body alone can also change them.
    key.hostVersion = rb ? rb->transform()->version() : 0;
    key.trigger = c.isTrigger;
    if (sameHost && !st.dirty && key == st.key)
    {
        UpdateMaterial(c);
        return;
    }
    // Compared before the stored key is overwritten. The sensor flag is given to fixtures only in
    // Rebuild, so a change of trigger must lead there even when the outline is the same.
    const bool triggerSame = key.trigger == st.key.trigger;
    st.key = key;

    ShapeGeometry g;
    const Affine2D toHost = ToHost(*c.transform(), rb ? host : nullptr);
    // A frame with unusable numbers leaves g empty, so no bad coordinates reach Box2D.
    if (toHost.IsFinite())
        c.CollectShape(toHost, g);
    // The second, finer check. A moving body raises the versions after each step, so the key
    // differs, but a collider that moves along with it gets nearly the same shape in the body's
    // frame and keeps its fixtures. The stored geometry stays the one they were built from, so
    // tiny differences cannot add up unnoticed.
    if (sameHost && !st.dirty && triggerSame && g.NearlyEquals(st.geometry))
    {
        UpdateMaterial(c);
        return;
    }
    Rebuild(c, std::move(g), host, rb);
}

void PhysicsWorld2D::ApplyMass(Rigidbody2D& rb)
{
    Rigidbody2DState& st = *rb.m_state;
    // Cleared for every type, since static and kinematic bodies have no mass to set.
    st.massDirty = false;
    b2Body* b = st.body;
    if (!b || b->GetType() != b2_dynamicBody)
        return;
    // The shapes give the centre and the spread of the mass; the body's own mass is the total.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    // Inertia grows in proportion to mass: shapes with a total area of 2 on a body of mass 6 have
    // their inertia multiplied by 3, and the centre stays.
    if (md.mass > 0)
        md.I *= rb.m_mass / md.mass;
    else
    {
        md.center.SetZero();
        // Without any massive shape there is no spread to scale; zero inertia makes Box2D treat
        // the body as one that no torque can turn.
        md.I = 0;
    }
    md.mass = rb.m_mass;
    b->SetMassData(&md);
}

void PhysicsWorld2D::SyncTransforms()
{
    Impl& im = *m_impl;
    if (im.syncing)
        return;
    im.syncing = true;
    // Poses go first because SyncCollider expresses each shape relative to the body's current
    // transform. Masses come last because dropping and building fixtures marks bodies dirty.
    for (Rigidbody2D* rb : im.bodies)
    {
        im.ApplySettings(*rb);
        im.PushPose(*rb);
    }
    for (Collider2D* c : im.colliders)
        im.SyncCollider(*c, *this);
    for (Rigidbody2D* rb : im.bodies)
        if (rb->m_state->massDirty)
            ApplyMass(*rb);
    im.syncing = false;
}

void PhysicsWorld2D::Step(float dt)
{
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    SyncTransforms();
    // The two counts are Box2D's velocity and position iterations: more of them cost time and give
    // stiffer contacts.
    m_impl->world.Step(dt, 8, 3);
    for (Rigidbody2D* rb : m_impl->bodies)
        m_impl->WriteBack(*rb);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld2D::Contains(const Collider2D& c, Vector2 point) const
{
    const Collider2DState& st = *c.m_state;
    if (st.fixtures.empty())
        return false;
    const b2Vec2 p = ToB2(point);
    // A chain never reports a point as inside, so colliders with outlines are tested against the
    // loops themselves, in the host's frame. Being inside one loop is enough.
    if (!st.geometry.loops.empty())
    {
        const Vector2 local = FromB2(b2MulT(st.host->GetTransform(), p));
        for (const auto& loop : st.geometry.loops)
            if (shape2d::InsideLoop(local, loop))
                return true;
        return false;
    }
    // The remaining shapes are solid, and TestPoint takes the world point as it is.
    for (const b2Fixture* f : st.fixtures)
        if (f->TestPoint(p))
            return true;
    return false;
}

namespace
{

// The hits of one ray, one a collider: a collider met again keeps its nearest hit.
class RayHits
{
  public:
    explicit RayHits(std::vector<RaycastHit2D>& out) : m_out(out) {}

    // A hit on a collider not met before; hostRb is the body component carrying it (null for
    // the ground).
    void Add(Collider2D& c, Rigidbody2D* hostRb, Vector2 point, Vector2 normal, float d)
    {
        RaycastHit2D h;
        h.point = point;
        h.normal = normal;
        h.distance = d;
        h.collider = &c;
        h.rigidbody = hostRb;
        h.transform = h.rigidbody ? h.rigidbody->transform() : c.transform();
        // An index is kept, not a pointer, because push_back may move the hits. It counts from the
        // start of the caller's vector, including entries that were there before.
        m_at[&c] = m_out.size();
        m_out.push_back(h);
    }
    // A hit on a collider that may have been met already: the nearer one stays.
    void Meet(Collider2D& c, Rigidbody2D* hostRb, Vector2 point, Vector2 normal, float d)
    {
        auto it = m_at.find(&c);
        if (it == m_at.end())
            Add(c, hostRb, point, normal, d);
        else if (d < m_out[it->second].distance)
        {
            m_out[it->second].point = point;
            m_out[it->second].normal = normal;
            m_out[it->second].distance = d;
        }
    }

  private:
    std::vector<RaycastHit2D>& m_out;
    std::unordered_map<const Collider2D*, size_t> m_at;
};

// The physics engine's ray cast over the shapes it tests itself (circles, boxes): every collider
// that `accept` gives a state for (null: left out) is met at its nearest point.
class ShapeRayCast final : public b2RayCastCallback
{
  public:
    using Accept = std::function<const Collider2DState*(Collider2D&)>;
    ShapeRayCast(RayHits& hits, float castLen, Accept accept)
        : m_hits(hits), m_castLen(castLen), m_accept(std::move(accept))
    {
    }
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override
    {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        const Collider2DState* st = c ? m_accept(*c) : nullptr;
        if (!st)
            return -1;
        m_hits.Meet(*c, st->hostRb, FromB2(p), FromB2(n), fraction * m_castLen);
        // Returning 1 keeps the ray at full length. Returning the fraction would clip it and lose
        // the colliders farther away, which RaycastAll has to report too.
        return 1;
    }

  private:
    RayHits& m_hits;
    float m_castLen;
    Accept m_accept;
};

// The larger of `reach` and the farthest any of the collider's shapes reaches from `origin`.
float FarthestReach(const Collider2DState& st, Vector2 origin, float reach)
{
    for (b2Fixture* f : st.fixtures)
        for (int32 i = 0, n = f->GetShape()->GetChildCount(); i < n; ++i)
        {
            const b2AABB& box = f->GetAABB(i);
            // The distance to the box's farthest corner: from (0, 0), a box from (1, 1) to (3, 4)
            // gives dx 3, dy 4 and a reach of 5. It may overstate the shape's own reach but never
            // cuts it short.
            const float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
            const float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
            reach = std::max(reach, std::hypot(dx, dy));
        }
    return reach;
}

// Where the ray from `origin` along `dir`, castLen long, first crosses the outline of a polygon
// collider carried by a body: its distance, point and normal (against the ray); false when it
// misses. Tested edge by edge in double precision with both ends of every edge included: a ray
// through an outline point must meet it (a cut along a line through a vertex relies on that),
// which a test of separate chain edges can miss.
bool OutlineCrossing(const Collider2DState& st, Vector2 origin, Vector2 dir, float castLen, float& d, Vector2& point,
                     Vector2& normal)
{
    // The ray vector spans the whole cast, so t below is a fraction of castLen.
    const double ox = origin.x, oy = origin.y, rx = double(dir.x) * castLen, ry = double(dir.y) * castLen;
    const b2Transform& xf = st.host->GetTransform();
    // Lies beyond every t the loop accepts, so it still stands at the end if nothing was crossed.
    double best = 2;
    for (const auto& loop : st.geometry.loops)
        for (size_t i = 0, n = loop.size(); i < n; ++i)
        {
            // The modulo joins the last point to the first and so closes the outline.
            const b2Vec2 a = b2Mul(xf, ToB2(loop[i])), b = b2Mul(xf, ToB2(loop[(i + 1) % n]));
            const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
            const double den = rx * ey - ry * ex;
            if (den == 0)
                continue; // parallel: never a crossing
            const double qx = double(a.x) - ox, qy = double(a.y) - oy;
            // Solves origin + t * r = a + u * e with cross products. A ray from (0, 0) along (1,
            // 0) with castLen 10 and an edge from (4, -1) to (4, 1) give den 20, t 0.4 and u 0.5,
            // so the distance is 4.
            const double t = (qx * ey - qy * ex) / den; // along the ray, 0..1
            const double u = (qx * ry - qy * rx) / den; // along the edge, 0..1
            constexpr double eps = 1e-9;
            if (t < -eps || t > 1 + eps || u < -eps || u > 1 + eps || t >= best)
                continue;
            // The tolerance admits a t slightly below 0; clamping it keeps the distance from
            // turning negative.
            best = std::max(t, 0.0);
            point = {float(ox + rx * best), float(oy + ry * best)};
            Vector2 nrm = Vector2{float(ey), float(-ex)}.Normalized();
            // Flipping by the ray's direction makes the result independent of which way round the
            // outline is listed.
            if (Vector2::Dot(nrm, dir) > 0)
                nrm = -nrm;
            normal = nrm;
        }
    if (best > 1)
        return false;
    d = float(best) * castLen;
    return true;
}

} // namespace

void PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 dir, float distance, int layerMask,
                                std::vector<RaycastHit2D>& out)
{
    SyncTransforms();
    // The caller's vector may already hold hits; only those from here on get a fraction. dir must
    // have unit length for the distances to be world units, and the hits are left in the order
    // they were met, not sorted.
    const size_t first = out.size();
    RayHits hits(out);

    // Starting inside: the collider is met at once.
    for (Collider2D* c : m_impl->colliders)
        if (LayerMatches(*c, layerMask) && Contains(*c, origin))
            hits.Add(*c, c->m_state->hostRb, origin, -dir, 0.0f);

    // A ray of zero length reports just the colliders that contain its origin.
    if (distance > 0)
    {
        // Cast only as far as the farthest shape: an endless ray needs an end, and a short one
        // keeps the hit fractions precise.
        float reach = -1;
        // Stays at -1 when no collider has a fixture, and the cast is then skipped.
        for (Collider2D* c : m_impl->colliders)
            reach = FarthestReach(*c->m_state, origin, reach);
        // The extra unit keeps the farthest shape clear of the ray's very end. With a reach of 5,
        // an endless ray is cast 6 long and one of length 2 stays at 2.
        const float castLen = std::min(distance, reach + 1.0f);
        const b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * castLen);
        // Box2D asserts that a ray has some length, so one that rounds to nothing is not cast.
        if (reach >= 0 && (p2 - p1).LengthSquared() > 0)
        {
            // A polygon collider answers through its outline, tested exactly below.
            ShapeRayCast cast(hits, castLen,
                              [layerMask](Collider2D& c) -> const Collider2DState* {
                                  return LayerMatches(c, layerMask) && c.m_state->geometry.loops.empty()
                                             ? c.m_state.get()
                                             : nullptr;
                              });
            m_impl->world.RayCast(&cast, p1, p2);
            for (Collider2D* c : m_impl->colliders)
            {
                const Collider2DState& st = *c->m_state;
                // An outline is placed through its host's transform, so a collider without a host
                // is passed over.
                if (!LayerMatches(*c, layerMask) || st.geometry.loops.empty() || !st.host)
                    continue;
                float d = 0;
                Vector2 point, normal;
                if (OutlineCrossing(st, origin, dir, castLen, d, point, normal))
                    hits.Meet(*c, st.hostRb, point, normal, d);
            }
        }
    }

    for (size_t i = first; i < out.size(); ++i)
        out[i].fraction = std::isfinite(distance) && distance > 0 ? out[i].distance / distance : 0.0f;
}

Collider2D* PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask)
{
    SyncTransforms();
    // Where several colliders overlap, the one that joined this world earliest is returned.
    for (Collider2D* c : m_impl->colliders)
        if (LayerMatches(*c, layerMask) && Contains(*c, point))
            return c;
    return nullptr;
}

} // namespace eng
