// The game's sound player: named sounds from the authored table, played over a small pool of
// sources in turn with a little random spread, silenced by the stored sound switch.
#pragma once

#include "framework/AuthoredComponent.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace eng
{
class AudioClip;
class AudioSource;
} // namespace eng

namespace fw
{

struct SoundDesc
{
    std::string name;
    std::shared_ptr<const eng::AudioClip> clip;
    float volume = 1;
    float volumeVariance = 0;
    float pitch = 1;
    float pitchVariance = 0;
    eng::Ref<eng::AudioSource> source;

    void Play(float volumeFactor, eng::AudioSource* audio);
};

// Reads the authored table (a JSON array of {name, clip, volume, volumeVariance, pitch,
// pitchVariance}); entries whose clip cannot be read are kept without a clip and logged.
std::vector<SoundDesc> LoadSoundTable(const std::string& json, std::string* error = nullptr);

class SoundPlayer : public AuthoredComponent
{
  public:
    // The running game's player, or null while there is none.
    static SoundPlayer* Find();
    std::vector<SoundDesc> sounds;

    static void Play(const std::string& sound, float factor);
    // The names played since the last call, in order (for the automation state line).
    static std::vector<std::string> TakePlayedNames();
    static void ButtonClicked() { Play("click", 1); }
    static void Click() { Play("Click", 1); }
    // Authoring: makes sure the object carries m_maxAudioSources sources.
    void Preload();
    // The sources it plays through, in turn.
    const std::vector<eng::Ref<eng::AudioSource>>& Sources() const { return m_audios; }

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    int m_maxAudioSources = 5;
    std::vector<eng::Ref<eng::AudioSource>> m_audios;
    int m_currentAudio = 0;
};

} // namespace fw
