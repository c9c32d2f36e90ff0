// The sound device behind Audio and AudioSource: a thin layer over OpenAL Soft, so no other file
// sees its headers. Every call is safe without an open device (it then does nothing and reports
// no voice), so callers fall back to silent playback.
#pragma once

#include "platform/audio/AudioClip.h"

namespace eng
{

class AudioOutput
{
  public:
    // Opens the default device and makes its context current. False, with a log line, when none opens.
    static bool Open();
    // Frees every clip's device copy and closes the device. Voices must be freed before.
    static void Close();
    static bool isOpen();

    // A device voice, or 0 when there is no device or it has no voice left.
    static unsigned NewVoice();
    static void FreeVoice(unsigned voice);

    // Starts clip on voice from offset seconds. False when the device refused it.
    static bool Start(unsigned voice, const AudioClip& clip, float gain, float pitch, bool loop, float offset);
    static void Stop(unsigned voice);
    static void Pause(unsigned voice);
    static void Resume(unsigned voice);
    static void SetGain(unsigned voice, float gain);
    static void SetPitch(unsigned voice, float pitch);
    static void SetLoop(unsigned voice, bool loop);
    static void Seek(unsigned voice, float seconds);
    // True once the voice has played to its end (or was never started).
    static bool Finished(unsigned voice);
    static float Offset(unsigned voice);

    static void SetListenerGain(float gain);
    // Stops (true) or restarts (false) the device's whole output, every voice holding where it
    // is. False when there is no device or it cannot pause.
    static bool SetDevicePaused(bool paused);

    // Called by ~AudioClip.
    static void ReleaseBuffer(const AudioClip& clip);
};

} // namespace eng
