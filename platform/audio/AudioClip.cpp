/*
 * Turns WAV files or samples in memory into shared clips that do not change. Load looks in the
 * cache first, then resolves the path, decodes through SDL and stores the result; Create checks
 * its input and bypasses the cache. The destructor hands any device copy back to AudioOutput.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <map>

namespace eng
{
namespace
{
using Cache = std::map<std::string, AudioClipPtr, std::less<>>;

// Never destroyed, so sources alive during program exit keep valid clips.
Cache& TheCache()
{
    static Cache* c = new Cache;
    return *c;
}

// Decodes any WAV layout SDL knows into interleaved 16-bit samples, mono or stereo.
bool Decode(const std::string& path, std::vector<int16_t>& out, int& frequency, int& channels, std::string& why)
{
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &bytes))
    {
        why = SDL_GetError();
        return false;
    }
    if (format.freq <= 0 || format.channels == 0)
    {
        SDL_FreeWAV(data);
        why = "no sample rate or channels";
        return false;
    }
    // Anything above two channels is mixed down, so a file with 6 channels becomes stereo.
    const Uint8 outChannels = format.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, outChannels, format.freq) <
        0)
    {
        SDL_FreeWAV(data);
        why = SDL_GetError();
        return false;
    }
    // SDL converts in place, so the buffer needs room for the largest stage, len_mult times the
    // input; going from 8 to 16 bits, for example, doubles the bytes.
    std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
    if (bytes)
        std::memcpy(work.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
    {
        why = SDL_GetError();
        return false;
    }
    // len_cvt is set by the conversion, so it counts only when one ran.
    const size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
    const size_t frameBytes = sizeof(int16_t) * outChannels;
    // The division drops an incomplete last frame: 1003 bytes of stereo at 4 bytes a frame give
    // 250 frames, or 500 samples.
    out.resize(outBytes / frameBytes * outChannels);
    if (!out.empty())
        std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    frequency = format.freq;
    channels = outChannels;
    return true;
}
} // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int frequency, int channels)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_frequency(frequency), m_channels(channels)
{
}

// AudioOutput lists buffered clips by raw pointer, so the clip must leave that list before its
// memory goes.
AudioClip::~AudioClip() { AudioOutput::ReleaseBuffer(*this); }

AudioClipPtr AudioClip::Load(std::string_view assetPath)
{
    Cache& cache = TheCache();
    if (auto it = cache.find(assetPath); it != cache.end())
        return it->second;
    if (assetPath.empty())
    {
        LogWarning("audio: a clip was asked for without a path");
        return nullptr;
    }
    const std::string path = AssetPath(assetPath);
    std::vector<int16_t> samples;
    int frequency = 0, channels = 0;
    std::string why;
    if (!Exists(path))
    {
        LogWarning("audio: no sound file " + path);
        return nullptr;
    }
    if (!Decode(path, samples, frequency, channels, why))
    {
        LogWarning("audio: cannot read " + path + ": " + why);
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot be used here.
    AudioClipPtr clip(
        new AudioClip(std::filesystem::path(path).stem().string(), std::move(samples), frequency, channels));
    // Keyed by the path as it was asked for, and only on success: a file that failed is tried, and
    // logged, again on the next Load.
    cache.emplace(std::string(assetPath), clip);
    return clip;
}

AudioClipPtr AudioClip::Create(std::string name, std::vector<int16_t> samples, int frequency, int channels)
{
    // The channel test comes first so that the remainder never divides by zero. Five samples in
    // stereo are refused, as they leave half a frame over; sampleFrames and length rely on both
    // divisors being positive.
    if ((channels != 1 && channels != 2) || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
    {
        LogWarning("audio: clip \"" + name + "\" refused: " + std::to_string(channels) + " channels at " +
                   std::to_string(frequency) + " Hz with " + std::to_string(samples.size()) + " samples");
        return nullptr;
    }
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), frequency, channels));
}

void AudioClip::ClearCache() { TheCache().clear(); }

} // namespace eng
