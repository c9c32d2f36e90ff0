/*
 * Plays one component's sounds through a fixed array of voices, each backed by a device voice or,
 * when the device gives none, by a position that Advance moves on. Slot 0 carries the source's own
 * clip and the other slots carry one-shots. Play and PlayOneShot go through CanPlay and then
 * StartVoice, which records the start with Audio. Ending a voice keeps its device handle for the
 * next start; the handle is freed only in ReleaseDevice or when the device refuses a sound. The
 * playing position is therefore read from the device while a handle exists and from
 * Voice::position otherwise.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace eng
{

AudioSource::AudioSource() { Audio::Register(this); }

AudioSource::~AudioSource()
{
    ReleaseDevice();
    Audio::Unregister(this);
}

void AudioSource::SetClip(AudioClipPtr c)
{
    if (c == m_clip)
        return;
    StopVoice(m_voices[0]);
    m_clip = std::move(c);
    m_startTime = 0;
}

void AudioSource::SetVolume(float v)
{
    // NaN would pass through std::clamp unchanged, because every comparison with it is false, so
    // it is turned into silence first.
    m_volume = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f);
    for (Voice& voice : m_voices)
        if (voice.active)
            AudioOutput::SetGain(voice.device, m_volume * voice.scale);
}

void AudioSource::SetPitch(float p)
{
    m_pitch = std::isnan(p) ? 1.0f : p;
    for (Voice& voice : m_voices)
        if (voice.active)
            AudioOutput::SetPitch(voice.device, m_pitch);
}

void AudioSource::SetLoop(bool on)
{
    m_loop = on;
    if (m_voices[0].active)
        AudioOutput::SetLoop(m_voices[0].device, on);
}

bool AudioSource::CanPlay(const AudioClipPtr& c) const
{
    if (!c || Audio::silenced())
        return false;
    if (!isActiveAndEnabled())
    {
        LogWarning("audio: \"" + (gameObject() ? gameObject()->name() : std::string()) +
                   "\" cannot play while its source is disabled or its object inactive");
        return false;
    }
    return true;
}

void AudioSource::StartVoice(Voice& v, AudioClipPtr c, float scale, bool loop, float offset)
{
    if (!v.device)
        v.device = AudioOutput::NewVoice();
    v.clip = std::move(c);
    v.scale = scale;
    v.position = std::clamp(offset, 0.0f, v.clip->length());
    v.active = true;
    v.startedAt = ++m_starts;
    // A device that refuses the sound leaves it playing silently, so the game sees the same story.
    if (v.device && !AudioOutput::Start(v.device, *v.clip, m_volume * scale, m_pitch, loop, v.position))
    {
        AudioOutput::FreeVoice(v.device);
        v.device = 0;
    }
    Audio::Record({v.clip->name(), m_volume * scale, m_pitch, GetInstanceID(), &v != &m_voices[0], Time::frameCount()});
}

void AudioSource::StopVoice(Voice& v)
{
    if (!v.active)
        return;
    AudioOutput::Stop(v.device);
    v.active = false;
    v.position = 0;
}

void AudioSource::Play()
{
    if (!CanPlay(m_clip))
        return;
    // While the clip is already playing m_startTime is 0, so a second Play restarts it from the
    // beginning in the same voice.
    StartVoice(m_voices[0], m_clip, 1, m_loop, m_startTime);
    m_startTime = 0;
}

void AudioSource::Stop()
{
    for (Voice& v : m_voices)
        StopVoice(v);
    m_startTime = 0;
}

bool AudioSource::isPlaying() const
{
    return std::any_of(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; });
}

void AudioSource::PlayOneShot(AudioClipPtr c, float volumeScale)
{
    if (!CanPlay(c))
        return;
    // A free one-shot voice, else the one that started longest ago.
    Voice* pick = &m_voices[1];
    // With all three slots active and started as numbers 5, 3 and 4, slot 2 is cut off. A free
    // slot met on the way ends the search at once.
    for (size_t i = 1; i < m_voices.size(); ++i)
    {
        Voice& v = m_voices[i];
        if (!v.active)
        {
            pick = &v;
            break;
        }
        if (v.startedAt < pick->startedAt)
            pick = &v;
    }
    StopVoice(*pick);
    StartVoice(*pick, std::move(c), std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f), false, 0);
}

float AudioSource::time() const
{
    const Voice& v = m_voices[0];
    if (!v.active)
        return m_startTime;
    return v.device ? AudioOutput::Offset(v.device) : v.position;
}

void AudioSource::SetTime(float seconds)
{
    const float len = m_clip ? m_clip->length() : 0.0f;
    const float t = std::clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, len);
    Voice& v = m_voices[0];
    if (!v.active)
    {
        m_startTime = t;
        return;
    }
    v.position = t;
    AudioOutput::Seek(v.device, t);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(float dt, bool outputPaused)
{
    for (size_t i = 0; i < m_voices.size(); ++i)
    {
        Voice& v = m_voices[i];
        if (!v.active)
            continue;
        if (v.device)
        {
            if (!outputPaused && AudioOutput::Finished(v.device))
                StopVoice(v);
            continue;
        }
        if (outputPaused)
            continue;
        // A negative pitch counts as 0 here, so a silent voice holds its position instead of
        // running backwards.
        v.position += dt * std::max(m_pitch, 0.0f);
        const float len = v.clip->length();
        const bool loops = i == 0 && m_loop;
        if (v.position < len)
            continue;
        // Carries the overshoot into the next round: a 2 second clip at 2.5 goes on from 0.5. A
        // clip of length 0 is stopped even when looping, since fmod by 0 gives NaN.
        if (loops && len > 0)
            v.position = std::fmod(v.position, len);
        else
            StopVoice(v);
    }
}

void AudioSource::PauseVoices(bool pause)
{
    for (Voice& v : m_voices)
        if (v.active)
            pause ? AudioOutput::Pause(v.device) : AudioOutput::Resume(v.device);
}

void AudioSource::ReleaseDevice()
{
    for (Voice& v : m_voices)
    {
        if (!v.device)
            continue;
        // The sound goes on silently from where the device had it.
        if (v.active)
            v.position = AudioOutput::Offset(v.device);
        // Freed only after the offset was read through this handle; once device is 0, Advance
        // moves the position on from that value.
        AudioOutput::FreeVoice(v.device);
        v.device = 0;
    }
}

} // namespace eng
