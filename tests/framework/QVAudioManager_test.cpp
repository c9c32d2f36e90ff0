/*
 * Plays sounds by name through the audio manager with silent output and reads back what came out
 * from the engine's play log and the manager's list of played names. The fixture gives the manager
 * a small sound table and runs one frame so that it has its pool of sources before a test plays
 * anything. The sound switch, the settings folder and the log are shared by the whole process, so
 * they are set up afresh and the switch and folder are put back afterwards.
 */
#include "SceneFixture.h"
#include "framework/QVAudioManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Settings.h"

#include <filesystem>

namespace
{
struct AudioManagerTest : framework_test::SceneTest
{
    QV::QVAudioManager* manager = nullptr;
    std::string folder;

    void SetUp() override
    {
        SceneTest::SetUp();
        folder = (std::filesystem::temp_directory_path() / "tovara-audio-manager").string();
        // An aborted run may have left a stored sound switch here, which would be read back as
        // this test's own.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::Settings::Get().SetFolder(folder);
        eng::Audio::Init(eng::AudioOutputMode::Silent);
        eng::Audio::ClearPlayLog();
        eng::GameObject* go = eng::GameObject::Create("QVAudioManager");
        manager = go->AddComponent<QV::QVAudioManager>();
        // "Slice" has no variance, so its volume and pitch can be predicted exactly. "Click" and
        // "click" differ only in case and have different clips, which shows which entry was
        // chosen.
        const std::string table = R"([
            {"name":"Slice","clip":"sounds/slice.wav","volume":0.8,"volumeVariance":0,"pitch":1.2,"pitchVariance":0},
            {"name":"Click","clip":"sounds/click_menu.wav","volume":1,"volumeVariance":0,"pitch":1,"pitchVariance":0},
            {"name":"click","clip":"sounds/click_button.wav","volume":0.5,"volumeVariance":0.2,"pitch":1,"pitchVariance":0.2}
        ])";
        manager->sounds = QV::LoadSoundTable(table);
        manager->Preload();
        Frames(1); // Start takes the pool
        QV::QVMusicSave::SoundIsOn = true;
        // Discards names recorded by an earlier test; the list is static and would otherwise
        // appear in the name test's result.
        QV::QVAudioManager::TakePlayedNames();
    }
    void TearDown() override
    {
        eng::Audio::Shutdown();
        SceneTest::TearDown();
        QV::QVMusicSave::SoundIsOn = true;
        // The settings are pointed away before the folder is deleted, so that nothing is written
        // to a folder that is gone.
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

TEST_F(AudioManagerTest, PlaysRotateOverThePool)
{
    ASSERT_EQ(manager->m_audios.size(), 5u);
    for (int i = 0; i < 7; ++i)
        QV::QVAudioManager::Play("Slice", 1);
    std::vector<int> expected;
    // Seven plays over five sources wrap round: the sixth uses source 0 again and the seventh
    // source 1.
    for (int i : {0, 1, 2, 3, 4, 0, 1})
        expected.push_back(manager->m_audios[i]->GetInstanceID());
    EXPECT_EQ(SourcesUsed(), expected);
}

TEST_F(AudioManagerTest, NoSpreadPlaysExactlyTheAuthoredVolumeAndPitch)
{
    QV::QVAudioManager::Play("Slice", 0.5f);
    ASSERT_EQ(eng::Audio::PlayLog().size(), 1u);
    // The volume passed to Play scales the authored one, 0.8 * 0.5 = 0.4, while the pitch stays as
    // authored.
    EXPECT_FLOAT_EQ(eng::Audio::PlayLog()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(eng::Audio::PlayLog()[0].pitch, 1.2f);
    // The spread stays inside +-variance/2.
    for (int i = 0; i < 20; ++i)
        QV::QVAudioManager::Play("click", 1);
    // Record 0 is the "Slice" play above, so the loop starts at 1. The variance is relative: 0.2
    // allows a factor of 0.9 to 1.1, so 0.5 becomes 0.45 to 0.55.
    for (size_t i = 1; i < eng::Audio::PlayLog().size(); ++i)
    {
        EXPECT_GE(eng::Audio::PlayLog()[i].volume, 0.5f * 0.9f - 1e-6f);
        EXPECT_LE(eng::Audio::PlayLog()[i].volume, 0.5f * 1.1f + 1e-6f);
    }
}

TEST_F(AudioManagerTest, NamesAreCaseSensitiveAndUnknownNamesPlayNothing)
{
    QV::QVAudioManager::Play("Click", 1);
    QV::QVAudioManager::Play("click", 1);
    QV::QVAudioManager::Play("CLICK", 1);
    ASSERT_EQ(eng::Audio::PlayLog().size(), 2u);
    EXPECT_NE(eng::Audio::PlayLog()[0].clipName, eng::Audio::PlayLog()[1].clipName);
    // The unknown "CLICK" is missing here too: a name is recorded only when its sound is found.
    EXPECT_EQ(QV::QVAudioManager::TakePlayedNames(), (std::vector<std::string>{"Click", "click"}));
}

TEST_F(AudioManagerTest, StoredSoundSwitchSilencesEverything)
{
    struct Case
    {
        int stored;
        bool on;
    };
    // Just a stored 1 means on; 2 counts as off. The on case comes last, so the toggles after the
    // loop start from on and store 0, then 1.
    for (Case c : {Case{0, false}, Case{2, false}, Case{1, true}})
    {
        eng::Audio::ClearPlayLog();
        eng::Settings::Get().SetInt("SOUND_ON", c.stored);
        QV::QVMusicSave::Init();
        EXPECT_EQ(QV::QVMusicSave::SoundIsOn, c.on) << c.stored;
        EXPECT_EQ(eng::Audio::paused(), !c.on);
        QV::QVAudioManager::Play("Slice", 1);
        EXPECT_EQ(eng::Audio::PlayLog().size(), c.on ? 1u : 0u) << c.stored;
    }
    QV::QVMusicSave::ToggleSound();
    // The default of -1 tells a missing entry apart from a stored 0.
    EXPECT_EQ(eng::Settings::Get().GetInt("SOUND_ON", -1), 0);
    QV::QVMusicSave::ToggleSound();
    EXPECT_EQ(eng::Settings::Get().GetInt("SOUND_ON", -1), 1);
}
