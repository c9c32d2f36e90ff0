// The sound output as a whole: opening the device, the engine's global pause, the master volume,
// per-frame upkeep, and the log of every sound started, which tests and automation read.
// Without a device (headless runs, machines without sound) playback is silent but otherwise
// behaves the same: sources play, time passes with the frames, finished sounds stop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng
{

class AudioSource;

enum class AudioOutputMode
{
    Device, // the default sound device, silent when none opens
    Silent, // never touch a device: deterministic playback clocked by Update
};

// One sound started by a source.
struct PlayRecord
{
    std::string clipName;
    float volume = 1; // the voice's volume: the source's, times the scale of a one-shot
    float pitch = 1;
    int sourceInstanceId = 0;
    bool oneShot = false;
    uint64_t frame = 0; // Time::frameCount() when it started
};

class Audio
{
  public:
    // Opens the output. Returns whether a device is playing; false means silent playback.
    // Calling it again switches mode.
    static bool Init(AudioOutputMode mode = AudioOutputMode::Device);
    // Closes the device; sounds still playing go on silently.
    static void Shutdown();
    static bool deviceOpen();

    // Once a frame, after the frame's updates: finished sounds stop, silent playback moves on.
    static void Update();
    static void Update(float unscaledDt);

    // The engine's global pause: every sound holds where it is, and new plays are refused
    // (nothing starts, nothing is logged) until it is lifted.
    static void SetPaused(bool paused);
    static bool paused();
    // Something over the whole game (a full-screen advert) holds the sound: every sound holds and
    // new plays are refused as with the pause, which keeps its own state underneath.
    static void SetHeld(bool held);
    static bool held();
    // Paused or held: nothing plays.
    static bool silenced();

    // The app is in the background: the device's output stops with every voice where it is (or,
    // on a device that cannot pause, goes quiet) until it is resumed. Unlike SetPaused, the
    // game's own switch, this refuses nothing; no frames run meanwhile anyway.
    static void SetSuspended(bool suspended);
    static bool suspended();

    static void SetMasterVolume(float volume); // clamped to 0..1
    static float masterVolume();

    // Sounds started since the last ClearPlayLog, oldest first (the newest few thousand).
    static const std::vector<PlayRecord>& PlayLog();
    static void ClearPlayLog();

  private:
    friend class AudioSource;
    static void Register(AudioSource* s);
    static void Unregister(AudioSource* s);
    static void Record(PlayRecord r);
    // Sets one of the two switches that silence the sound; voices pause or resume on a change.
    static void SetSilencedBy(bool& flag, bool on);
};

} // namespace eng
