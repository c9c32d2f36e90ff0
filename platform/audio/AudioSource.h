// A component that plays clips: one clip of its own (Play, Stop, loop, time) and short one-shots
// over it. Each source has a small fixed set of voices; a one-shot with none free cuts off the
// oldest one-shot. Disabling the source or its object stops its sounds.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <array>

namespace eng
{

class AudioSource : public Component
{
  public:
    static constexpr int VOICES = 4; // the source's own clip plus three one-shots

    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return m_clip; }
    // A different clip stops the one playing.
    void SetClip(AudioClipPtr c);
    float volume() const { return m_volume; }
    void SetVolume(float v); // clamped to 0..1; applies to sounds already playing
    float pitch() const { return m_pitch; }
    void SetPitch(float p); // the device plays at least 0.01; the value is kept as given
    bool loop() const { return m_loop; }
    void SetLoop(bool on);

    // Plays the clip from the beginning (or from a time set while stopped). Does nothing without
    // a clip, on a disabled or inactive source, and while the output is paused.
    void Play();
    void Stop();            // the clip and every one-shot
    bool isPlaying() const; // any voice still sounding (a global pause counts as playing)
    void PlayOneShot(AudioClipPtr c, float volumeScale = 1);

    // Position of the own clip in seconds; 0 when stopped. Setting it while stopped chooses where
    // the next Play begins.
    float time() const;
    void SetTime(float seconds);

  protected:
    void OnDisable() override;

  private:
    friend class Audio;

    struct Voice
    {
        AudioClipPtr clip;
        unsigned device = 0; // the device's voice; 0 plays silently
        bool active = false;
        float position = 0; // seconds, silent playback only
        float scale = 1;    // one-shot volume scale
        uint64_t startedAt = 0;
    };

    bool CanPlay(const AudioClipPtr& c) const;
    void StartVoice(Voice& v, AudioClipPtr c, float scale, bool loop, float offset);
    void StopVoice(Voice& v);
    // Audio's upkeep.
    void Advance(float dt, bool outputPaused);
    void PauseVoices(bool pause);
    void ReleaseDevice();

    AudioClipPtr m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    bool m_loop = false;
    float m_startTime = 0;
    uint64_t m_starts = 0;
    std::array<Voice, VOICES> m_voices; // [0] is the own clip
};

} // namespace eng
