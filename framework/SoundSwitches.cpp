/*
 * Keeps the on/off state in the SoundSwitches part of whichever game is current and copies it to
 * and from the stored settings, with Init as the step that loads both switches and pauses audio
 * when sound is off.
 */
#include "framework/SoundSwitches.h"

#include "framework/GameContext.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/io/Settings.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace fw
{

namespace
{
SoundSwitches& Switches() { return Game::Current().Part<SoundSwitches>(); }
} // namespace

bool SoundSwitches::SoundIsOn() { return Switches().m_soundOn; }
bool SoundSwitches::MusicIsOn() { return Switches().m_musicOn; }
void SoundSwitches::SetSoundOn(bool on) { Switches().m_soundOn = on; }

void SoundSwitches::Init()
{
    auto& s = eng::Settings::Get();
    SoundSwitches& now = Switches();
    // A missing entry falls back to 1 and so counts as on; a stored number other than 1, such as 0
    // or 2, reads as off.
    now.m_soundOn = s.GetInt(SOUND_ON, 1) == 1;
    now.m_musicOn = s.GetInt(MUSIC_ON, 1) == 1;
    eng::Audio::SetPaused(!now.m_soundOn);
}

void SoundSwitches::ToggleSound()
{
    SoundSwitches& now = Switches();
    now.m_soundOn = !now.m_soundOn;
    eng::Settings::Get().SetInt(SOUND_ON, now.m_soundOn ? 1 : 0);
}

void SoundSwitches::ToggleMusic()
{
    SoundSwitches& now = Switches();
    now.m_musicOn = !now.m_musicOn;
    eng::Settings::Get().SetInt(MUSIC_ON, now.m_musicOn ? 1 : 0);
}

} // namespace fw
