// A decoded sound: interleaved 16-bit samples with their rate and channel count. Clips are shared
// values: every source playing a clip holds the same one, and Load hands out one clip per path.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

class AudioClip
{
  public:
    // Decodes a WAV file below the assets folder (see AssetPath), converted to 16-bit mono or
    // stereo at its own rate. Cached by path. A missing or unreadable file logs why and gives null.
    static std::shared_ptr<const AudioClip> Load(std::string_view assetPath);
    // A clip from samples in memory (generated sounds, tests). Gives null, with a log line, when
    // the channel count is not 1 or 2, the rate is not positive or the samples do not fill
    // whole frames.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<int16_t> samples, int frequency,
                                                   int channels);
    // Forgets the cached clips (sources still playing one keep it alive).
    static void ClearCache();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    const std::vector<int16_t>& samples() const { return m_samples; } // interleaved
    int frequency() const { return m_frequency; }
    int channels() const { return m_channels; }
    int sampleFrames() const { return static_cast<int>(m_samples.size()) / m_channels; }
    float length() const { return static_cast<float>(sampleFrames()) / static_cast<float>(m_frequency); }

  private:
    AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels);
    friend class AudioOutput;

    std::string m_name;
    std::vector<int16_t> m_samples;
    int m_frequency;
    int m_channels;
    // The output's copy of the samples, made on first play; 0 when there is none.
    mutable unsigned m_buffer = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace eng
