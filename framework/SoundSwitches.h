// The stored sound and music switches.
#pragma once

namespace eng
{
class AudioClip;
class AudioSource;
} // namespace eng

namespace fw
{

class SoundSwitches
{
  public:
    static constexpr const char* SOUND_ON = "SOUND_ON";
    static constexpr const char* MUSIC_ON = "MUSIC_ON";
    static inline bool SoundIsOn = true;
    static inline bool MusicIsOn = true;

    static void Init();
    static void ToggleSound();
    static void ToggleMusic();
};

} // namespace fw
