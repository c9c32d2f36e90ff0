// The stored sound and music switches, as the running game holds them (one per game, read from
// the stored settings by Init).
#pragma once

namespace fw
{

class SoundSwitches
{
  public:
    static constexpr const char* SOUND_ON = "SOUND_ON";
    static constexpr const char* MUSIC_ON = "MUSIC_ON";

    // The running game's switches.
    static bool SoundIsOn();
    static bool MusicIsOn();
    // Sets the sound switch for this run without storing it.
    static void SetSoundOn(bool on);

    static void Init();
    static void ToggleSound();
    static void ToggleMusic();

  private:
    bool m_soundOn = true;
    bool m_musicOn = true;
};

} // namespace fw
