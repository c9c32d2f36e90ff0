// Clips, sources and the output: what plays is logged, the global pause holds and refuses,
// silent playback keeps time, bad files give no clip, and the device path does not crash.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace eng;
namespace fs = std::filesystem;

namespace
{
// A mono clip of the given length at 1000 Hz, so lengths are easy to read.
AudioClipPtr Tone(const std::string& name, float seconds)
{
    // One frame per millisecond, with the count cut to a whole number: 0.5 s gives 500 samples.
    // Being mono, samples and frames are the same count here.
    return AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100), 1000, 1);
}

// Looks for a case-sensitive part of a line anywhere in the recent log. An older line would match
// too, so a test has to clear the log before the step whose message it wants to see.
bool LogMentions(const std::string& word)
{
    for (const auto& line : RecentLog())
        if (line.find(word) != std::string::npos)
            return true;
    return false;
}

// Writes a WAV file with the given header fields and raw sample bytes.
void WriteWav(const fs::path& p, int channels, int rate, int bits, const std::vector<uint8_t>& data)
{
    // Writes the bytes as they lie in memory. WAV numbers are little-endian, so the header is
    // right on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(p, std::ios::binary);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36, plus the samples.
    u32(o, 36 + static_cast<uint32_t>(data.size()));
    o.write("WAVEfmt ", 8);
    // The fmt chunk body is 16 bytes long, and the format tag 1 that follows it means plain PCM.
    u32(o, 16);
    u16(o, 1);
    u16(o, static_cast<uint16_t>(channels));
    u32(o, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame. For 8000 Hz, two channels and 8 bits these are 16000
    // and 2.
    u32(o, static_cast<uint32_t>(rate * channels * bits / 8));
    u16(o, static_cast<uint16_t>(channels * bits / 8));
    u16(o, static_cast<uint16_t>(bits));
    o.write("data", 4);
    u32(o, static_cast<uint32_t>(data.size()));
    o.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// Scenes, audio state and the log are global to the process, so each test starts from the same
// known state.
class AudioTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Objects need a scene to live in, so an empty one is loaded before a test creates its
        // sources.
        SceneManager::Get().Reset();
        SceneManager::Get().Register("T", [](Scene&) {});
        SceneManager::Get().LoadSceneNow("T");
        // In silent mode the tests move sound time forward themselves through Audio::Update, so
        // positions can be checked exactly.
        Audio::Init(AudioOutputMode::Silent);
        Audio::SetPaused(false);
        Audio::SetMasterVolume(1);
        Audio::ClearPlayLog();
        ClearRecentLog();
    }
    void TearDown() override
    {
        Audio::SetPaused(false);
        SceneManager::Get().Reset();
        // A failed ASSERT or a skip leaves a test early, so the return to silent output is done
        // here and not left to the device test.
        Audio::Init(AudioOutputMode::Silent);
    }

    static AudioSource* NewSource(const char* name = "speaker")
    {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioTest, PlaysAreLoggedWithTheirVolumePitchAndSource)
{
    AudioSource* a = NewSource("a");
    AudioSource* b = NewSource("b");
    a->SetClip(Tone("down", 1));
    a->SetVolume(0.35f);
    a->SetPitch(1.25f);
    a->Play();
    b->SetVolume(2.0f); // volumes stop at 1
    b->PlayOneShot(Tone("pop", 1), 0.5f);

    const auto& log = Audio::PlayLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].clipName, "down");
    EXPECT_FLOAT_EQ(log[0].volume, 0.35f);
    EXPECT_FLOAT_EQ(log[0].pitch, 1.25f);
    EXPECT_EQ(log[0].sourceInstanceId, a->GetInstanceID());
    EXPECT_FALSE(log[0].oneShot);
    EXPECT_EQ(log[1].clipName, "pop");
    // The one-shot's own factor multiplies the source's volume after that was held to 1: 1 x 0.5 =
    // 0.5. Without the limit the log would show 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(log[1].volume, 0.5f);
    EXPECT_EQ(log[1].sourceInstanceId, b->GetInstanceID());
    EXPECT_TRUE(log[1].oneShot);
    EXPECT_FLOAT_EQ(a->volume(), 0.35f);
    EXPECT_FLOAT_EQ(a->pitch(), 1.25f);

    Audio::ClearPlayLog();
    EXPECT_TRUE(Audio::PlayLog().empty());
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrOnAnInactiveSource)
{
    AudioSource* s = NewSource();
    s->Play();
    s->PlayOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());

    s->SetClip(Tone("x", 1));
    s->gameObject()->SetActive(false);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(Audio::PlayLog().empty());
    // SetUp emptied the log, so this message can only stem from the refused attempts above. A
    // refusal leaves a message but no entry in the play log.
    EXPECT_TRUE(LogMentions("cannot play"));
}

TEST_F(AudioTest, SilentPlaybackKeepsTimeAndFinishedSoundsStop)
{
    AudioSource* s = NewSource();
    s->SetClip(Tone("half", 0.5f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Audio::Update(0.2f);
    EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
    s->SetPitch(2); // twice as fast
    // At pitch 2, 0.1 s of real time covers 0.2 s of the clip: 0.2 + 0.2 = 0.4. The next 0.1 s
    // would reach 0.6, past the 0.5 s end, so the sound stops and its time goes back to 0.
    Audio::Update(0.1f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
    Audio::Update(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);

    s->SetPitch(1);
    s->SetLoop(true);
    s->Play();
    // A looping clip wraps and keeps the remainder: 0.7 - 0.5 = 0.2.
    Audio::Update(0.7f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // A start time chosen while stopped is where the next play begins.
    s->SetLoop(false);
    // Only 0.05 s are left from here, so an update of 0.1 s finishes the clip. Had the play begun
    // at 0, the source would still be playing.
    s->SetTime(0.45f);
    s->Play();
    Audio::Update(0.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndStopStopsAll)
{
    AudioSource* s = NewSource();
    s->SetClip(Tone("long", 5));
    s->Play();
    s->PlayOneShot(Tone("short", 0.1f));
    // The 0.1 s one-shot is over by now. The source's time follows its own clip and is not
    // disturbed by one-shots.
    Audio::Update(0.2f);
    EXPECT_TRUE(s->isPlaying()); // the own clip goes on
    EXPECT_NEAR(s->time(), 0.2f, 1e-5f);

    s->PlayOneShot(Tone("short2", 1));
    // Both the long clip and the fresh one-shot have time left, so isPlaying is false only if Stop
    // ends the two of them.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // With every one-shot voice busy, a new one-shot cuts off the one that started first.
    s->PlayOneShot(Tone("first", 10));
    // Together with "first" this starts VOICES one-shots. The last of them must find no free voice
    // for the test to hold, so one-shots have at most VOICES - 1 to share.
    for (int i = 1; i < AudioSource::VOICES; ++i)
        s->PlayOneShot(Tone("quick", 0.1f));
    // After one second the 0.1 s tones have run out, while "first" would have nine seconds to go.
    // Silence therefore shows that it was the one cut off.
    Audio::Update(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, GlobalPauseHoldsSoundsAndRefusesNewPlays)
{
    AudioSource* playing = NewSource("playing");
    AudioSource* later = NewSource("later");
    playing->SetClip(Tone("music", 1));
    later->SetClip(Tone("click", 1));
    playing->Play();
    Audio::Update(0.25f);

    Audio::SetPaused(true);
    EXPECT_TRUE(Audio::paused());
    // Time passing during the pause is not made up later: the position stays at 0.25 and does not
    // become 0.75. A held sound still counts as playing.
    Audio::Update(0.5f);
    EXPECT_TRUE(playing->isPlaying());
    EXPECT_NEAR(playing->time(), 0.25f, 1e-5f);
    later->Play();
    later->PlayOneShot(Tone("pop", 1));
    EXPECT_FALSE(later->isPlaying());
    // The single entry is "music"; refused plays are not logged.
    EXPECT_EQ(Audio::PlayLog().size(), 1u);

    Audio::SetPaused(false);
    Audio::Update(0.25f);
    EXPECT_NEAR(playing->time(), 0.5f, 1e-5f);
    later->Play();
    EXPECT_TRUE(later->isPlaying());
    // "music" and this second try at "click" make two. The plays refused during the pause were not
    // kept for later.
    EXPECT_EQ(Audio::PlayLog().size(), 2u);
}

TEST_F(AudioTest, DisablingOrDestroyingASourceStopsIt)
{
    AudioSource* s = NewSource();
    s->SetClip(Tone("x", 5));
    s->Play();
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    s->Play();
    Destroy(s->gameObject());
    SceneManager::Get().Reset(); // the source is gone; upkeep must not touch it
    // There is nothing to assert afterwards: the test passes when this update gets through without
    // the source that was playing.
    Audio::Update(0.1f);
}

TEST_F(AudioTest, LoadsWavFilesAndRefusesBadOnes)
{
    const AudioClipPtr slice = AudioClip::Load("sounds/slice.wav");
    ASSERT_NE(slice, nullptr);
    // The clip's name is the file name without its folder and extension.
    EXPECT_EQ(slice->name(), "slice");
    EXPECT_EQ(slice->channels(), 1);
    EXPECT_EQ(slice->frequency(), 44100);
    EXPECT_GT(slice->length(), 0);
    EXPECT_EQ(AudioClip::Load("sounds/slice.wav"), slice); // one clip per path

    std::string templ = (fs::temp_directory_path() / "tovara-audio-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and dir may only
    // be built from it after the call.
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    const fs::path dir = templ;

    // 8-bit stereo becomes 16-bit stereo: 0x80 is silence, the ends are full scale.
    WriteWav(dir / "bytes.wav", 2, 8000, 8, {0x80, 0xFF, 0x00, 0x80});
    const AudioClipPtr bytes = AudioClip::Load((dir / "bytes.wav").string());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->channels(), 2);
    // Four one-byte samples shared by two channels make two frames.
    EXPECT_EQ(bytes->sampleFrames(), 2);
    ASSERT_EQ(bytes->samples().size(), 4u);
    EXPECT_EQ(bytes->samples()[0], 0);
    // Shifting 8 bits up to 16 gives (255 - 128) x 256 = 32512, just short of 32767, so only a
    // lower bound is checked. The low end is exact: (0 - 128) x 256 = -32768.
    EXPECT_GT(bytes->samples()[1], 32000);
    EXPECT_EQ(bytes->samples()[2], -32768);

    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it. It starts with a real RIFF tag, so checking that tag alone would not
        // reject it.
        std::ofstream(dir / "broken.wav") << "RIFF not really a wave";
    }
    struct Bad
    {
        std::string path;
        const char* logWord;
    };
    for (const Bad& bad : {Bad{"sounds/no-such-sound.wav", "no sound file"}, Bad{"", "without a path"},
                           Bad{(dir / "broken.wav").string(), "cannot read"}})
    {
        // Cleared for each case, so that a message from the case before cannot satisfy the check.
        ClearRecentLog();
        EXPECT_EQ(AudioClip::Load(bad.path), nullptr) << bad.path;
        EXPECT_TRUE(LogMentions(bad.logWord)) << bad.path;
    }
    fs::remove_all(dir);

    // Three samples divide evenly into three channels, so that case is refused for its channel
    // count and not for a partial frame.
    for (int channels : {0, 3})
        EXPECT_EQ(AudioClip::Create("c", {0, 0, 0}, 1000, channels), nullptr);
    // Three samples in two channels would leave half a frame at the end.
    EXPECT_EQ(AudioClip::Create("odd", {0, 0, 0}, 1000, 2), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", {0}, 0, 1), nullptr);
}

TEST_F(AudioTest, TheDeviceOutputPlaysPausesAndClosesCleanly)
{
    ::setenv("ALSOFT_DRIVERS", "null", 1); // no sound card needed
    // The source and its clip are made while the output is still silent, so they must go on
    // working after the switch to the device. At 30 s the clip cannot run out during the test.
    AudioSource* s = NewSource();
    s->SetClip(Tone("device", 30));
    if (!Audio::Init(AudioOutputMode::Device))
        GTEST_SKIP() << "OpenAL's null output is not available here";
    EXPECT_TRUE(Audio::deviceOpen());
    Audio::SetMasterVolume(0.5f);
    s->SetVolume(0.8f);
    s->Play();
    s->PlayOneShot(s->clip(), 0.5f);
    Audio::Update(0.1f);
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(Audio::PlayLog().size(), 2u);
    // The log holds the source's volume times the one-shot's factor, 0.8 x 0.5 = 0.4. The master
    // volume is not part of it, or this would be 0.2.
    EXPECT_FLOAT_EQ(Audio::PlayLog()[1].volume, 0.4f);

    Audio::SetPaused(true);
    Audio::Update(0.1f);
    EXPECT_TRUE(s->isPlaying());
    Audio::SetPaused(false);

    // Closing the device while a sound plays: it carries on silently.
    Audio::Shutdown();
    EXPECT_FALSE(Audio::deviceOpen());
    EXPECT_TRUE(s->isPlaying());
    Audio::Update(0.1f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

} // namespace
