/*
 * Reads named sounds from JSON and plays them through a ring of audio sources. SoundPlayer::Play
 * finds the name in sounds, picks the next source from m_audios and hands it to SoundDesc::Play,
 * which sets clip, volume and pitch before starting it. Start gathers the sources the object
 * carries at that moment, so Preload has to run before it for its additions to count.
 */
#include "framework/SoundPlayer.h"

#include "framework/GameContext.h"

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

void SoundDesc::Play(float volumeFactor, eng::AudioSource* audio)
{
    if (!source && !audio)
        return;
    if (audio)
    {
        source = audio;
        audio->SetClip(clip);
    }
    eng::AudioSource* s = source.Get();
    if (!s)
        return;
    // The variance is the full width of the spread: 0.2 gives r between -0.1 and 0.1, so a volume
    // of 1 lands between 0.9 and 1.1 before volumeFactor.
    const float r = eng::Random::Range(-volumeVariance / 2, volumeVariance / 2);
    const float q = eng::Random::Range(-pitchVariance / 2, pitchVariance / 2);
    s->SetVolume(volume * (1 + r) * volumeFactor);
    s->SetPitch(pitch * (1 + q));
    s->Stop();
    s->Play();
}

std::vector<SoundDesc> LoadSoundTable(const std::string& text, std::string* error)
{
    std::vector<SoundDesc> out;
    // The false turns parse exceptions off: broken text yields a discarded value, which is not an
    // array and takes the error path below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array())
    {
        if (error)
            *error = "the sound table is not a JSON array";
        return out;
    }
    for (const auto& e : j)
    {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
        {
            eng::LogWarning("sound table: an entry without a name is skipped");
            continue;
        }
        SoundDesc d;
        d.name = e["name"].get<std::string>();
        auto num = [&](const char* k, float def)
        { return e.contains(k) && e[k].is_number() ? e[k].get<float>() : def; };
        d.volume = num("volume", 1);
        d.volumeVariance = num("volumeVariance", 0);
        d.pitch = num("pitch", 1);
        d.pitchVariance = num("pitchVariance", 0);
        if (e.contains("clip") && e["clip"].is_string())
            d.clip = eng::AudioClip::Load(e["clip"].get<std::string>());
        if (!d.clip)
            eng::LogWarning("sound '" + d.name + "' has no playable clip");
        out.push_back(std::move(d));
    }
    return out;
}

namespace
{
// The names played in the running game since the state report last took them.
struct PlayedSounds
{
    std::vector<std::string> names;
};
} // namespace

SoundPlayer* SoundPlayer::Find()
{
    Game* game = Game::Running();
    return game ? game->Find<SoundPlayer>() : nullptr;
}

void SoundPlayer::Play(const std::string& sound, float factor)
{
    SoundPlayer* player = Find();
    if (!SoundSwitches::SoundIsOn() || !player)
        return;
    SoundPlayer& m = *player;
    // The match is exact and case counts, so "click" and "Click" are separate entries. The first
    // match plays; an unknown name passes silently.
    for (SoundDesc& d : m.sounds)
        if (d.name == sound)
        {
            // With 5 sources a counter of 7 picks index 2, and whatever still plays there is cut
            // short. While the pool is empty, src stays null and the sound falls back on its own
            // last source.
            eng::AudioSource* src = nullptr;
            if (!m.m_audios.empty())
                src = m.m_audios[static_cast<size_t>(m.m_currentAudio) % m.m_audios.size()].Get();
            ++m.m_currentAudio;
            d.Play(factor, src);
            // If nobody takes the names, the list stops at 1024 and later ones are dropped.
            if (auto& played = Game::Current().Part<PlayedSounds>().names; played.size() < 1024)
                played.push_back(sound);
            return;
        }
}

std::vector<std::string> SoundPlayer::TakePlayedNames()
{
    return std::exchange(Game::Current().Part<PlayedSounds>().names, {});
}

void SoundPlayer::Preload()
{
    // Counting first makes a repeated call harmless: 3 sources gain 2, 5 gain none.
    int have = static_cast<int>(gameObject()->GetComponents<eng::AudioSource>().size());
    for (; have < m_maxAudioSources; ++have)
        gameObject()->AddComponent<eng::AudioSource>();
}

void SoundPlayer::Awake()
{
    if (!Game::Current().Register(this))
    {
        eng::Destroy(gameObject());
        return;
    }
    eng::DontDestroyOnLoad(gameObject());
}

void SoundPlayer::Start()
{
    m_audios.clear();
    for (eng::AudioSource* s : gameObject()->GetComponents<eng::AudioSource>())
        m_audios.emplace_back(s);
}

void SoundPlayer::OnDestroy()
{
    if (Game* game = Game::Running())
        game->Unregister(this);
}

} // namespace fw
