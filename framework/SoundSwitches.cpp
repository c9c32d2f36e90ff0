/*
 * Keeps the two switches in static flags: Init reads them from the settings and pauses audio when
 * sound is off, and each toggle flips its flag and writes it back.
 */
#include "framework/SoundSwitches.h"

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

void SoundSwitches::Init()
{
    auto& s = eng::Settings::Get();
    // A missing key counts as on; a stored value other than 1 counts as off.
    SoundIsOn = s.GetInt(SOUND_ON, 1) == 1;
    MusicIsOn = s.GetInt(MUSIC_ON, 1) == 1;
    eng::Audio::SetPaused(!SoundIsOn);
}

void SoundSwitches::ToggleSound()
{
    SoundIsOn = !SoundIsOn;
    eng::Settings::Get().SetInt(SOUND_ON, SoundIsOn ? 1 : 0);
}

void SoundSwitches::ToggleMusic()
{
    MusicIsOn = !MusicIsOn;
    eng::Settings::Get().SetInt(MUSIC_ON, MusicIsOn ? 1 : 0);
}

} // namespace fw
