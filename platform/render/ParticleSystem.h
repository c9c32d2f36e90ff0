// A particle emitter and its drawing: timed emission with bursts, an emission shape, start
// values (constant or random between two), gravity, colour and size over the lifetime, local
// or world simulation, alpha or additive blending. Particles are textured quads.
#pragma once

#include "platform/render/DrawContext.h"
#include "platform/render/Renderer.h"

#include <vector>

namespace eng
{

// A value that is constant (min == max) or random between min and max for each particle.
struct MinMax
{
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float a, float b) : min(a), max(b) {}
    float Evaluate(float t) const { return min + (max - min) * t; }
};

// Colour keys over 0..1, linearly interpolated; empty = white.
struct Gradient
{
    struct Key
    {
        float time;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
};

// Value keys over 0..1, linearly interpolated; empty = 1.
struct Curve
{
    struct Key
    {
        float time, value;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
};

enum class ParticleShape
{
    Point,
    Cone,   // within angle of the object's up axis, from a base of the given radius
    Circle, // from a disc (or its edge) in the xy plane, moving outward
    Sphere, // from a ball, moving outward in 3D (drawn in xy)
};

enum class SimulationSpace
{
    Local, // particles move with the object
    World, // particles stay where they were emitted
};

struct Burst
{
    float time = 0;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct Particle
{
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float rotation = 0; // degrees
    Color color = Color::White();
};

class ParticleSystem : public Renderer
{
  public:
    // main
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    MinMax startLifetime{5};
    MinMax startSpeed{5};
    MinMax startSize{1};
    MinMax startRotation{0};
    Color startColor = Color::White();
    // When set apart from startColor, each particle's colour is random between the two.
    Color startColorMax = Color::White();
    bool randomColorBetween = false;
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // emission
    float rateOverTime = 10;
    std::vector<Burst> bursts;
    // shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25; // cone half angle, degrees
    float shapeRadius = 1;
    bool emitFromEdge = false; // circle and sphere: from the rim only
    // over lifetime (applied when non-empty)
    Gradient colorOverLifetime;
    Curve sizeOverLifetime;
    // drawing
    TexturePtr texture; // null: a soft round dot
    BlendMode blendMode = BlendMode::Alpha;

    void Play();
    // Stops emitting; particles already out run their course unless clear is true.
    void Stop(bool clear = false);
    void Pause();
    // Removes every particle (the system keeps playing if it was).
    void Clear();
    // Emits count particles now.
    void Emit(int count);
    // Advances the system by t seconds at once (in small steps), then pauses it. With restart
    // the system starts from the beginning first.
    void Simulate(float t, bool restart = true);

    // Emitting, or stopped with particles still alive.
    bool isPlaying() const { return m_playing && (m_emitting || !m_particles.empty()); }
    bool isEmitting() const { return m_playing && m_emitting; }
    bool isPaused() const { return m_paused; }
    bool isStopped() const { return !isPlaying() && !m_paused; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Seconds into the current cycle.
    float time() const { return m_time; }

    // The built-in soft dot texture.
    static const TexturePtr& DefaultTexture();

    Bounds bounds() const override;
    void Draw(DrawContext& ctx) override;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Advance(float dt);
    void EmitOne();

    std::vector<Particle> m_particles;
    std::vector<int> m_burstCyclesDone;
    float m_time = 0;
    float m_delayLeft = 0;
    float m_emitCarry = 0;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_paused = false;
    bool m_startedOnce = false;
    std::vector<WorldVertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace eng
