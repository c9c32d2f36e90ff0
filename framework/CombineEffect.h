// A group of particle emitters (on one object and its descendants) played, stopped and hidden
// as one effect, optionally following another object.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace eng
{
class ParticleSystem;
class Transform;
} // namespace eng

namespace fw
{

class CombineEffect : public AuthoredComponent
{
  public:
    // Gathers the emitters, once.
    bool OnValidate() override;

    // Ignored while playing. With followObj the effect sits at followObj's position plus pos
    // and keeps following it; without, it is placed at pos (world).
    void Play(eng::Vector3 pos, eng::Transform* followObj = nullptr);
    // Ignored while playing. Plays where the object stands, following nothing.
    void Play();
    // Stops emitting when playing (or always with reset); particles already out run their course.
    void Stop(bool reset = false);
    bool IsPlaying() const { return m_isPlaying; }
    bool IsAnyParticlePlaying() const;
    // Drops every particle, stops the emitters and hides the object.
    void ResetMe();
    // Every emitter on the object and below it, inactive ones included.
    size_t EmitterCount() const { return m_particles.size(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    void StartEmitters();

    bool m_isPlaying = false;
    std::vector<eng::Ref<eng::ParticleSystem>> m_particles;
    eng::Ref<eng::Transform> m_followObj;
    eng::Vector3 m_offsetPos;
};

} // namespace fw
