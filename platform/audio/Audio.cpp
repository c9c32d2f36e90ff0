/*
 * Holds the process-wide sound state and passes it on to the registered sources and to
 * AudioOutput. Update advances each source by unscaled time and tells it whether sound is
 * silenced. Pause and hold act on the voices through the sources, while suspension and master
 * volume act on the device.
 */
#include "platform/audio/Audio.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace eng
{
namespace
{
constexpr size_t PLAY_LOG_LIMIT = 4096;

struct AudioState
{
    // Not owned: a source has to be unregistered before it is destroyed, as the loops below call
    // through these pointers.
    std::vector<AudioSource*> sources;
    std::vector<PlayRecord> log;
    bool paused = false;
    bool held = false;
    bool suspended = false;
    bool suspendedByGain = false; // the device could not pause: the listener was muted instead
    float masterVolume = 1;
};

AudioState& S()
{
    static AudioState* s = new AudioState; // sources may outlive static destruction
    return *s;
}
} // namespace

bool Audio::Init(AudioOutputMode mode)
{
    const bool wantDevice = mode == AudioOutputMode::Device;
    if (wantDevice == AudioOutput::isOpen())
        return AudioOutput::isOpen();
    if (!wantDevice)
    {
        Shutdown();
        return false;
    }
    if (!AudioOutput::Open())
        return false;
    // The listener of a newly opened device starts at full gain, so the stored volume is applied
    // again.
    AudioOutput::SetListenerGain(S().masterVolume);
    return true;
}

void Audio::Shutdown()
{
    S().suspended = S().suspendedByGain = false; // a new device starts playing
    // Comes before Close, because AudioOutput ignores voice calls once the device is closed.
    for (AudioSource* s : S().sources)
        s->ReleaseDevice();
    AudioOutput::Close();
}

bool Audio::deviceOpen() { return AudioOutput::isOpen(); }

void Audio::Update() { Update(Time::unscaledDeltaTime()); }

void Audio::Update(float unscaledDt)
{
    AudioState& s = S();
    for (AudioSource* src : s.sources)
        src->Advance(unscaledDt, silenced());
}

void Audio::SetSilencedBy(bool& flag, bool on)
{
    // Voices react to the combined state, not to one switch. If the game is paused and a hold
    // comes and goes, nothing changes for them; they resume once both switches are off.
    const bool before = silenced();
    flag = on;
    if (silenced() != before)
        for (AudioSource* src : S().sources)
            src->PauseVoices(!before);
}

void Audio::SetPaused(bool paused) { SetSilencedBy(S().paused, paused); }

bool Audio::paused() { return S().paused; }

void Audio::SetHeld(bool held) { SetSilencedBy(S().held, held); }

bool Audio::held() { return S().held; }

bool Audio::silenced() { return S().paused || S().held; }

void Audio::SetSuspended(bool suspended)
{
    AudioState& s = S();
    if (s.suspended == suspended)
        return;
    s.suspended = suspended;
    if (suspended)
    {
        s.suspendedByGain = AudioOutput::isOpen() && !AudioOutput::SetDevicePaused(true);
        if (s.suspendedByGain)
            AudioOutput::SetListenerGain(0);
        return;
    }
    if (s.suspendedByGain)
        AudioOutput::SetListenerGain(s.masterVolume);
    else
        AudioOutput::SetDevicePaused(false);
    s.suspendedByGain = false;
}

bool Audio::suspended() { return S().suspended; }

void Audio::SetMasterVolume(float volume)
{
    S().masterVolume = std::clamp(volume, 0.0f, 1.0f);
    // While suspension mutes the listener the new volume is only stored; SetSuspended(false)
    // applies it.
    if (!S().suspendedByGain)
        AudioOutput::SetListenerGain(S().masterVolume);
}

float Audio::masterVolume() { return S().masterVolume; }

const std::vector<PlayRecord>& Audio::PlayLog() { return S().log; }

void Audio::ClearPlayLog() { S().log.clear(); }

void Audio::Register(AudioSource* s) { S().sources.push_back(s); }

void Audio::Unregister(AudioSource* s) { std::erase(S().sources, s); }

void Audio::Record(PlayRecord r)
{
    auto& log = S().log;
    if (log.size() >= PLAY_LOG_LIMIT)
        log.erase(log.begin(), log.begin() + PLAY_LOG_LIMIT / 4);
    log.push_back(std::move(r));
}

} // namespace eng
