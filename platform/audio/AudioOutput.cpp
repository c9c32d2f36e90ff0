/*
 * Wraps one OpenAL device and context. A voice is an OpenAL source id, with 0 for none, and the
 * voice calls do nothing when there is no voice or no open device, so callers need not check.
 * Start copies a clip's samples to the device on its first play and keeps the buffer id in the
 * clip; Close and ReleaseBuffer take that copy back.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace eng
{
namespace
{
// Outside Open and Close both pointers are set or both are null, so testing one is enough.
struct Device
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<const AudioClip*> buffered; // clips holding a device copy
};

// Never destroyed, so clips released during program exit still find it.
Device& D()
{
    static Device* d = new Device;
    return *d;
}

// Pitch must stay positive for the device; the source keeps whatever it was given.
float DevicePitch(float p) { return std::clamp(p, 0.01f, 8.0f); }
// OpenAL rejects a negative gain. There is no upper limit here: -0.2 becomes 0, while 1.5 passes
// unchanged.
float DeviceGain(float g) { return std::max(g, 0.0f); }

// slot is the clip's own m_buffer. It is set only after the upload has worked, together with the
// entry in buffered, so Close can find each copy.
ALuint BufferFor(const AudioClip& clip, unsigned& slot)
{
    if (slot)
        return slot;
    // OpenAL keeps an error until it is read, so an older one is cleared first; otherwise it would
    // be blamed on the calls below.
    alGetError();
    ALuint buf = 0;
    alGenBuffers(1, &buf);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& s = clip.samples();
    alBufferData(buf, format, s.data(), static_cast<ALsizei>(s.size() * sizeof(int16_t)), clip.frequency());
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &buf);
        LogWarning("audio: the device refused the clip \"" + clip.name() + "\"");
        return 0;
    }
    slot = buf;
    D().buffered.push_back(&clip);
    return buf;
}
} // namespace

bool AudioOutput::Open()
{
    Device& d = D();
    if (d.context)
        return true;
    d.device = alcOpenDevice(nullptr);
    if (!d.device)
    {
        LogWarning("audio: no sound device opened; sounds play silently");
        return false;
    }
    d.context = alcCreateContext(d.device, nullptr);
    // On failure everything made so far is undone and both pointers return to null, so a later
    // Open can try afresh.
    if (!d.context || alcMakeContextCurrent(d.context) != ALC_TRUE)
    {
        LogWarning("audio: the sound device gave no context; sounds play silently");
        if (d.context)
            alcDestroyContext(d.context);
        alcCloseDevice(d.device);
        d.context = nullptr;
        d.device = nullptr;
        return false;
    }
    const char* name = alcGetString(d.device, ALC_DEVICE_SPECIFIER);
    Log(std::string("audio: playing on ") + (name ? name : "the default device"));
    return true;
}

void AudioOutput::Close()
{
    Device& d = D();
    if (!d.context)
        return;
    // Needs the context still current, and the voices freed beforehand, since OpenAL does not
    // delete a buffer attached to a source. Zeroing m_buffer makes the clip upload again after the
    // next Open.
    for (const AudioClip* c : d.buffered)
    {
        alDeleteBuffers(1, &c->m_buffer);
        c->m_buffer = 0;
    }
    d.buffered.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d.context = nullptr;
    d.device = nullptr;
}

bool AudioOutput::isOpen() { return D().context != nullptr; }

unsigned AudioOutput::NewVoice()
{
    if (!isOpen())
        return 0;
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Flat 2D sound: no distance fall-off, always at the listener.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v, AL_POSITION, 0, 0, 0);
    alSourcef(v, AL_ROLLOFF_FACTOR, 0);
    return v;
}

void AudioOutput::FreeVoice(unsigned voice)
{
    if (!voice || !isOpen())
        return;
    alSourceStop(voice);
    // Detaches the clip, so that its buffer can be deleted later.
    alSourcei(voice, AL_BUFFER, 0);
    alDeleteSources(1, &voice);
}

bool AudioOutput::Start(unsigned voice, const AudioClip& clip, float gain, float pitch, bool loop, float offset)
{
    if (!voice || !isOpen())
        return false;
    const ALuint buf = BufferFor(clip, clip.m_buffer);
    if (!buf)
        return false;
    // OpenAL does not let the buffer of a playing or paused source be changed, so a reused voice
    // is stopped first.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buf));
    alSourcef(voice, AL_GAIN, DeviceGain(gain));
    alSourcef(voice, AL_PITCH, DevicePitch(pitch));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Set while the voice is stopped, the offset takes effect when alSourcePlay starts it.
    alSourcef(voice, AL_SEC_OFFSET, offset);
    alSourcePlay(voice);
    return alGetError() == AL_NO_ERROR;
}

void AudioOutput::Stop(unsigned voice)
{
    if (voice && isOpen())
        alSourceStop(voice);
}

void AudioOutput::Pause(unsigned voice)
{
    if (voice && isOpen())
        alSourcePause(voice);
}

void AudioOutput::Resume(unsigned voice)
{
    if (!voice || !isOpen())
        return;
    ALint state = 0;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // alSourcePlay on a playing source restarts it from the beginning, and on a stopped one plays
    // it again, so only a paused voice is touched.
    if (state == AL_PAUSED)
        alSourcePlay(voice);
}

void AudioOutput::SetGain(unsigned voice, float gain)
{
    if (voice && isOpen())
        alSourcef(voice, AL_GAIN, DeviceGain(gain));
}

void AudioOutput::SetPitch(unsigned voice, float pitch)
{
    if (voice && isOpen())
        alSourcef(voice, AL_PITCH, DevicePitch(pitch));
}

void AudioOutput::SetLoop(unsigned voice, bool loop)
{
    if (voice && isOpen())
        alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioOutput::Seek(unsigned voice, float seconds)
{
    if (voice && isOpen())
        alSourcef(voice, AL_SEC_OFFSET, seconds);
}

// A paused voice is not finished. Without a voice or device the answer is true, so a caller has to
// track silent playback by its own clock.
bool AudioOutput::Finished(unsigned voice)
{
    if (!voice || !isOpen())
        return true;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED || state == AL_INITIAL;
}

float AudioOutput::Offset(unsigned voice)
{
    if (!voice || !isOpen())
        return 0;
    ALfloat t = 0;
    alGetSourcef(voice, AL_SEC_OFFSET, &t);
    return t;
}

void AudioOutput::SetListenerGain(float gain)
{
    if (isOpen())
        alListenerf(AL_GAIN, DeviceGain(gain));
}

// False means that nothing was paused or resumed; Audio::SetSuspended then mutes the listener
// instead.
bool AudioOutput::SetDevicePaused(bool paused)
{
    Device& d = D();
    if (!d.device || !alcIsExtensionPresent(d.device, "ALC_SOFT_pause_device"))
        return false;
    const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
    // Pausing is an optional extension, so its functions are looked up at run time. Both take just
    // the device, which is why one pointer type serves for either.
    auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(d.device, name));
    if (!fn)
        return false;
    fn(d.device);
    return true;
}

void AudioOutput::ReleaseBuffer(const AudioClip& clip)
{
    if (!clip.m_buffer)
        return;
    Device& d = D();
    // Without this, Close would later write to a clip that no longer exists.
    std::erase(d.buffered, &clip);
    if (d.context)
        alDeleteBuffers(1, &clip.m_buffer);
    clip.m_buffer = 0;
}

} // namespace eng
