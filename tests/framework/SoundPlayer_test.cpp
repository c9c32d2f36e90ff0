/*
 * Drives the sound player through its static Play call and judges it by what reaches the audio
 * play log, with the output silent. Each test gets a fresh settings folder, a cleared log and a
 * player holding a table of three sounds, and one frame has to run before the first play so that
 * the player has its pool of sources. The sound switch, the settings, the audio system and the
 * list of played names are shared by the whole process, so set-up puts them in a known state and
 * tear-down restores the switch and the folder.
 */
#include "SceneFixture.h"
#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Settings.h"

#include <cstdlib>
#include <filesystem>

namespace
{
struct SoundPlayerTest : framework_test::SceneTest
{
    fw::SoundPlayer* manager = nullptr;
    std::string folder;

    void SetUp() override
    {
        SceneTest::SetUp();
        // A folder of its own: other test runs on the machine may use theirs at the same time.
        folder = (std::filesystem::temp_directory_path() / "tovara-audio-manager-XXXXXX").string();
        // mkdtemp writes the real name over the six X characters in place, so the string itself
        // must be passed as a writable buffer.
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        // Comes before anything touches the switches, so the settings in the usual folder are not
        // changed by the tests.
        eng::Settings::Get().SetFolder(folder);
        eng::Audio::Init(eng::AudioOutputMode::Silent);
        eng::Audio::ClearPlayLog();
        eng::GameObject* go = eng::GameObject::Create("SoundPlayer");
        manager = go->AddComponent<fw::SoundPlayer>();
        // Two names differ only in case and lead to different clips, for the test of names. Slice
        // has no variance, so its volume and pitch can be checked exactly.
        const std::string table = R"([
            {"name":"Slice","clip":"sounds/slice.wav","volume":0.8,"volumeVariance":0,"pitch":1.2,"pitchVariance":0},
            {"name":"Click","clip":"sounds/click_menu.wav","volume":1,"volumeVariance":0,"pitch":1,"pitchVariance":0},
            {"name":"click","clip":"sounds/click_button.wav","volume":0.5,"volumeVariance":0.2,"pitch":1,"pitchVariance":0.2}
        ])";
        manager->sounds = fw::LoadSoundTable(table);
        manager->Preload();
        Frames(1); // Start takes the pool
        fw::SoundSwitches::SetSoundOn(true);
        // Taking the names also empties the list, which drops any left over from an earlier test.
        fw::SoundPlayer::TakePlayedNames();
    }
    void TearDown() override
    {
        eng::Audio::Shutdown();
        SceneTest::TearDown();
        // Done while the settings still point at the temporary folder, so whatever it stores goes
        // there. The folder is deleted last, once the settings have moved away from it.
        fw::SoundSwitches::SetSoundOn(true);
        eng::Settings::Get().SetFolder(eng::DataDir());
        std::filesystem::remove_all(folder);
    }
    std::vector<int> SourcesUsed() const
    {
        std::vector<int> ids;
        for (auto& r : eng::Audio::PlayLog())
            ids.push_back(r.sourceInstanceId);
        return ids;
    }
};
} // namespace

TEST_F(SoundPlayerTest, PlaysRotateOverThePool)
{
    ASSERT_EQ(manager->Sources().size(), 5u);
    for (int i = 0; i < 7; ++i)
        fw::SoundPlayer::Play("Slice", 1);
    std::vector<int> expected;
    // Seven plays over five sources: the sixth and seventh come round to the first and second
    // again.
    for (int i : {0, 1, 2, 3, 4, 0, 1})
        expected.push_back(manager->Sources()[i]->GetInstanceID());
    EXPECT_EQ(SourcesUsed(), expected);
}

TEST_F(SoundPlayerTest, NoSpreadPlaysExactlyTheAuthoredVolumeAndPitch)
{
    fw::SoundPlayer::Play("Slice", 0.5f);
    ASSERT_EQ(eng::Audio::PlayLog().size(), 1u);
    // The caller's volume multiplies the authored one, 0.8 * 0.5 = 0.4, while the pitch stays as
    // authored.
    EXPECT_FLOAT_EQ(eng::Audio::PlayLog()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(eng::Audio::PlayLog()[0].pitch, 1.2f);
    // The spread stays inside +-variance/2.
    for (int i = 0; i < 20; ++i)
        fw::SoundPlayer::Play("click", 1);
    // Starts at 1 to leave out the Slice play above. A variance of 0.2 is a share of the volume, a
    // tenth either way, so 0.5 may land from 0.45 to 0.55.
    for (size_t i = 1; i < eng::Audio::PlayLog().size(); ++i)
    {
        EXPECT_GE(eng::Audio::PlayLog()[i].volume, 0.5f * 0.9f - 1e-6f);
        EXPECT_LE(eng::Audio::PlayLog()[i].volume, 0.5f * 1.1f + 1e-6f);
    }
}

TEST_F(SoundPlayerTest, NamesAreCaseSensitiveAndUnknownNamesPlayNothing)
{
    fw::SoundPlayer::Play("Click", 1);
    fw::SoundPlayer::Play("click", 1);
    fw::SoundPlayer::Play("CLICK", 1);
    ASSERT_EQ(eng::Audio::PlayLog().size(), 2u);
    EXPECT_NE(eng::Audio::PlayLog()[0].clipName, eng::Audio::PlayLog()[1].clipName);
    EXPECT_EQ(fw::SoundPlayer::TakePlayedNames(), (std::vector<std::string>{"Click", "click"}));
}

TEST_F(SoundPlayerTest, StoredSoundSwitchSilencesEverything)
{
    struct Case
    {
        int stored;
        bool on;
    };
    // Only a stored 1 means on; 2 counts as off just like 0. The case that is on comes last, so
    // the toggles after the loop start from on and store 0, then 1.
    for (Case c : {Case{0, false}, Case{2, false}, Case{1, true}})
    {
        eng::Audio::ClearPlayLog();
        eng::Settings::Get().SetInt("SOUND_ON", c.stored);
        fw::SoundSwitches::Init();
        EXPECT_EQ(fw::SoundSwitches::SoundIsOn(), c.on) << c.stored;
        EXPECT_EQ(eng::Audio::paused(), !c.on);
        fw::SoundPlayer::Play("Slice", 1);
        EXPECT_EQ(eng::Audio::PlayLog().size(), c.on ? 1u : 0u) << c.stored;
    }
    fw::SoundSwitches::ToggleSound();
    // The default of -1 tells a missing entry from a stored 0.
    EXPECT_EQ(eng::Settings::Get().GetInt("SOUND_ON", -1), 0);
    fw::SoundSwitches::ToggleSound();
    EXPECT_EQ(eng::Settings::Get().GetInt("SOUND_ON", -1), 1);
}
