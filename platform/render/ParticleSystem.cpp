// Particle emission, simulation and drawing.
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <cmath>

namespace eng
{

// Emits particles over a repeating or single cycle, ages them, and draws each as a textured quad.
// Update and Simulate both feed time into Advance, which moves the living particles, removes the
// expired ones, and then emits through Emit and EmitOne. Playing and emitting are separate states:
// after a stop, emission ends at once, while playing lasts until the last particle is gone.
// Gradients and curves are read at a particle's age divided by its lifetime.
Color Gradient::Evaluate(float t) const
{
    if (keys.empty())
        return Color::White();
    if (t <= keys.front().time)
        return keys.front().color;
    // Keys must be in rising time order. Between keys at 0.2 and 0.6, t = 0.3 gives (0.3 - 0.2) /
    // 0.4 = 0.25 of the way to the later colour.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time)
        {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    return keys.back().color;
}

float Curve::Evaluate(float t) const
{
    // Draw multiplies the size by this curve, so one without keys leaves the size unchanged.
    if (keys.empty())
        return 1.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time)
        {
            const Key &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return mathf::Lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
        }
    return keys.back().value;
}

const TexturePtr& ParticleSystem::DefaultTexture()
{
    // Created on first use and held through a pointer that is never deleted, so the texture is not
    // destroyed during static destruction at exit.
    static auto* tex = []
    {
        constexpr int n = 64;
        std::vector<uint8_t> px(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                // Samples pixel centres, mapped to -1..1: columns 0 and 63 land at -0.984 and
                // 0.984, so the dot is symmetric.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                a = a * a * (3 - 2 * a); // smooth fall-off to the rim
                uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
            }
        return new TexturePtr(Texture::Create(n, n, px.data(), "ParticleDot"));
    }();
    return *tex;
}

void ParticleSystem::Start()
{
    // An earlier call to Play or Stop takes precedence over playing on awake.
    if (playOnAwake && !m_startedOnce)
        Play();
}

void ParticleSystem::Play()
{
    m_startedOnce = true;
    if (m_paused)
    {
        m_paused = false;
        // Resuming keeps the clock and burst counts. A simulated effect may have run out and still
        // be paused; that one goes on to start afresh.
        if (m_playing)
            return;
    }
    // Playing while already emitting changes nothing; after a stop the cycle restarts, and
    // particles still alive stay.
    if (!m_emitting)
    {
        m_time = 0;
        m_emitCarry = 0;
        m_delayLeft = std::max(0.0f, startDelay);
        m_burstCyclesDone.assign(bursts.size(), 0);
    }
    m_playing = true;
    m_emitting = true;
}

void ParticleSystem::Stop(bool clear)
{
    m_startedOnce = true;
    // The playing flag stays set so that the remaining particles keep moving; Advance clears it
    // when none are left.
    m_emitting = false;
    m_paused = false;
    if (clear)
        m_particles.clear();
}

void ParticleSystem::Pause()
{
    if (m_playing)
        m_paused = true;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count)
{
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Simulate(float t, bool restart)
{
    if (restart)
    {
        m_particles.clear();
        m_playing = false;
        m_paused = false;
        Play();
    }
    else if (!m_playing)
    {
        Play();
    }
    m_paused = false;
    constexpr float kStep = 1.0f / 60.0f;
    while (t > 0)
    {
        // Fixed steps keep a long simulation close to normal play: 0.04 s runs as two steps of
        // 1/60 and one of about 0.0067.
        float dt = std::min(t, kStep);
        Advance(dt);
        t -= dt;
    }
    // Holds the simulated state until Play is called, as Update skips a paused system.
    m_paused = true;
}

void ParticleSystem::Update()
{
    if (!m_playing || m_paused)
        return;
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Advance(float dt)
{
    if (dt <= 0)
        return;
    // Move and age what is out.
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : m_particles)
    {
        // Velocity changes before position, so a step already moves with its new speed.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles, and
    // before drawing, which keeps age / lifetime below 1.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_emitting)
    {
        if (m_particles.empty())
            m_playing = false;
        return;
    }
    if (m_delayLeft > 0)
    {
        m_delayLeft -= dt;
        if (m_delayLeft > 0)
            return;
        // Only the time past the end of the delay is used for emission: with 0.010 left and a step
        // of 0.016, that is 0.006.
        dt = -m_delayLeft;
        m_delayLeft = 0;
    }

    // The minimum length bounds how many cycles a long step can run through.
    const float len = std::max(duration, 0.05f);
    float remaining = dt;
    while (remaining > 0 && m_emitting)
    {
        // Steps are cut at the end of the cycle, so one long frame can finish a cycle and begin
        // the next.
        float step = std::min(remaining, len - m_time);
        float to = m_time + step;
        // Fractions carry over between steps: at a rate of 10 and 60 steps a second, each adds
        // about 0.167, giving a particle roughly every sixth step.
        m_emitCarry += std::max(0.0f, rateOverTime) * step;
        int n = static_cast<int>(m_emitCarry);
        m_emitCarry -= n;
        Emit(n);
        // Resizing the burst list during play restarts the counts, which must match it index for
        // index.
        if (m_burstCyclesDone.size() != bursts.size())
            m_burstCyclesDone.assign(bursts.size(), 0);
        for (size_t i = 0; i < bursts.size(); ++i)
        {
            const Burst& b = bursts[i];
            int& done = m_burstCyclesDone[i];
            while (done < std::max(1, b.cycles))
            {
                // With time 0.5 and interval 0.2, the cycles fire at 0.5, 0.7 and 0.9; the count
                // of those done stops any from firing twice.
                float at = b.time + done * std::max(0.0f, b.interval);
                // A burst at the very end of the cycle still fires before the cycle restarts.
                if (!(at < to || (to >= len && at <= len)))
                    break;
                Emit(b.count);
                ++done;
            }
        }
        m_time = to;
        remaining -= step;
        if (m_time >= len)
        {
            if (looping)
            {
                m_time = 0;
                m_burstCyclesDone.assign(bursts.size(), 0);
            }
            else
            {
                m_emitting = false;
            }
        }
        if (step <= 0)
            break;
    }
}

void ParticleSystem::EmitOne()
{
    // At the limit the new particle is dropped; older ones are not replaced.
    if (static_cast<int>(m_particles.size()) >= std::max(0, maxParticles))
        return;
    Particle p;
    Vector3 pos, dir{0, 1, 0};
    switch (shape)
    {
    case ParticleShape::Point:
        dir = Vector3{0, 1, 0};
        break;
    case ParticleShape::Cone:
    {
        // The angle is measured from straight up, and positive values lean left: 90 degrees gives
        // (-1, 0).
        float a = Random::Range(-shapeAngle, shapeAngle) * kDeg2Rad;
        dir = {-std::sin(a), std::cos(a), 0};
        pos = {Random::Range(-shapeRadius, shapeRadius), 0, 0};
        break;
    }
    case ParticleShape::Circle:
    {
        float a = Random::Range(0.0f, 2 * kPi);
        // The square root spreads particles evenly over the area: a random 0.25 gives half the
        // radius, and that inner disc holds a quarter of the area.
        float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(Random::Value());
        dir = {std::cos(a), std::sin(a), 0};
        pos = dir * r;
        break;
    }
    case ParticleShape::Sphere:
    {
        // An even z with an even angle covers the sphere's surface evenly, without crowding at the
        // poles.
        float z = Random::Range(-1.0f, 1.0f), a = Random::Range(0.0f, 2 * kPi);
        float s = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {s * std::cos(a), s * std::sin(a), z};
        // The cube root does the same for volume: 0.125 gives half the radius.
        float r = emitFromEdge ? shapeRadius : shapeRadius * std::cbrt(Random::Value());
        pos = dir * r;
        break;
    }
    }
    p.velocity = dir * startSpeed.Evaluate(Random::Value());
    p.position = pos;
    // World particles are converted once, at birth, and then no longer follow the object; local
    // ones are placed by its matrix when drawn.
    if (simulationSpace == SimulationSpace::World)
    {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformVector(p.velocity);
    }
    // The floor keeps the division by lifetime in Draw valid.
    p.lifetime = std::max(1e-3f, startLifetime.Evaluate(Random::Value()));
    p.size = std::max(0.0f, startSize.Evaluate(Random::Value()));
    p.rotation = startRotation.Evaluate(Random::Value());
    p.color = randomColorBetween ? Color::Lerp(startColor, startColorMax, Random::Value()) : startColor;
    m_particles.push_back(p);
}

Bounds ParticleSystem::bounds() const
{
    if (m_particles.empty())
        return {transform()->position(), {}};
    const bool local = simulationSpace == SimulationSpace::Local;
    auto world = [&](Vector3 p) { return local ? transform()->TransformPoint(p) : p; };
    Bounds b{world(m_particles[0].position), {}};
    float maxSize = 0;
    for (const Particle& p : m_particles)
    {
        b.Encapsulate(world(p.position));
        maxSize = std::max(maxSize, p.size);
    }
    if (local)
    {
        Vector3 s = transform()->lossyScale();
        maxSize *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    // A turned square's corner reaches about 0.71 of its size from the centre, so padding by the
    // full size covers any rotation.
    b.extents += Vector3{maxSize, maxSize, 0}; // generous: sizes can grow over the lifetime
    return b;
}

void ParticleSystem::Draw(DrawContext& ctx)
{
    if (m_particles.empty())
        return;
    const TexturePtr& tex = texture ? texture : DefaultTexture();
    const bool local = simulationSpace == SimulationSpace::Local;
    const MaterialPtr& mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::White();
    m_vertices.clear();
    m_indices.clear();
    for (const Particle& p : m_particles)
    {
        const float f = p.age / p.lifetime;
        const float half = p.size * sizeOverLifetime.Evaluate(f) * 0.5f;
        const Color c = Tint(Tint(p.color, colorOverLifetime.Evaluate(f)), tint);
        const float a = p.rotation * kDeg2Rad;
        // These are the quad's half edges, the second being the first turned by 90 degrees. At
        // rotation 0 and half 0.5 they are (0.5, 0) and (0, 0.5).
        const Vector3 ax{std::cos(a) * half, std::sin(a) * half, 0}, ay{-ax.y, ax.x, 0};
        const int base = static_cast<int>(m_vertices.size());
        m_vertices.push_back({p.position - ax - ay, c, {0, 0}});
        m_vertices.push_back({p.position + ax - ay, c, {1, 0}});
        m_vertices.push_back({p.position + ax + ay, c, {1, 1}});
        m_vertices.push_back({p.position - ax + ay, c, {0, 1}});
        for (int k : {0, 1, 3, 1, 2, 3}) // the split the software renderer copies fastest
            m_indices.push_back(base + k);
    }
    ctx.Draw(tex.get(), blendMode, m_vertices.data(), static_cast<int>(m_vertices.size()), m_indices.data(),
             static_cast<int>(m_indices.size()), local ? &transform()->localToWorldMatrix() : nullptr);
}

} // namespace eng
