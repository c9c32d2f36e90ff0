// Choosing the language: --set language=xx for one run, the stored choice over the system's
// locale, and the settings page's switch, which changes the shown page at once.
#include "GameDriver.h"

#include "framework/Localizer.h"
#include "framework/TextCatalog.h"
#include "platform/core/GameObject.h"
#include "platform/io/Settings.h"
#include "platform/ui/Text.h"
#include "screens/HomePage.h"
#include "screens/PageHandler.h"

#include <cstdlib>
#include <optional>
#include <string>

using namespace driver;

namespace
{

// Sets LANG (and clears the variables before it) for the test, as the desktop would.
struct LocaleScope
{
    // An empty optional means the variable was not set at all, which is different from set to an
    // empty string, so the destructor can put back either state.
    std::optional<std::string> saved[3];
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Setting LANG alone would not be enough: by the POSIX rules LC_ALL and LC_MESSAGES outrank
    // it, so a value left over from the developer's shell would decide the language. The old value
    // is copied into a std::string before unsetenv, which may invalidate getenv's pointer.
    explicit LocaleScope(const char* lang)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (const char* v = std::getenv(kNames[i]))
                saved[i] = v;
            ::unsetenv(kNames[i]);
        }
        ::setenv("LANG", lang, 1);
    }
    ~LocaleScope()
    {
        for (int i = 0; i < 3; ++i)
            if (saved[i])
                ::setenv(kNames[i], saved[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
    }
};

struct LanguageTest : GameTest
{
    LanguageTest() : GameTest("language") {}
    // The catalogue is reached through a global Get(), so a language chosen here would otherwise
    // still be in force for later tests in the same process.
    void TearDown() override
    {
        GameTest::TearDown();
        fw::TextCatalog::Get().SetLanguage("en");
    }
    void Start(std::vector<std::pair<std::string, std::string>> settings = {})
    {
        std::string error;
        ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = "HomeScene", .settings = std::move(settings)}, error))
            << error;
        game.Wait(1.0f);
    }
    // The home page's play button, as the player reads it.
    std::string PlayLabel()
    {
        // Several texts may be named "Label", so each one's parents are climbed until the play
        // button turns up. With no match the result is empty, and the comparison fails with a
        // readable message.
        for (eng::Text* t : game::PageHandler::Find()->gameObject()->GetComponentsInChildren<eng::Text>(true))
            for (eng::Transform* up = t->transform(); up; up = up->parent())
                if (t->gameObject()->name() == "Label" && up->gameObject()->name() == "PlayLevelButton")
                    return t->text();
        return "";
    }
};

TEST_F(LanguageTest, TheLocaleChoosesUntilTheStoredChoiceOrTheCommandLineSaysOtherwise)
{
    LocaleScope locale("de_AT.UTF-8");
    Start();
    EXPECT_EQ(fw::TextCatalog::Get().language(), "de");
    EXPECT_EQ(PlayLabel(), "SPIELEN");
    game.Stop();

    // Saved before the next Start, which reads the same data folder.
    eng::Settings::Get().SetString(fw::kLanguageKey, "ja");
    eng::Settings::Get().Save();
    Start();
    EXPECT_EQ(fw::TextCatalog::Get().language(), "ja") << "the stored choice wins over the locale";
    EXPECT_EQ(PlayLabel(), "プレイ");
    game.Stop();

    Start({{"language", "pt_PT"}});
    EXPECT_EQ(fw::TextCatalog::Get().language(), "pt-BR") << "--set, with Portugal's Portuguese read as Brazil's";
    EXPECT_EQ(PlayLabel(), "JOGAR");
    game.Stop();

    // The expected answer comes from LANG, not from the "ja" saved earlier in this test.
    Start({{"language", "klingon"}});
    EXPECT_EQ(fw::TextCatalog::Get().language(), "de") << "a language the game lacks: the system's";
}

TEST_F(LanguageTest, TheSettingsSwitchChangesTheShownPageAtOnceAndIsStored)
{
    // The "C" locale names no language, so English is expected.
    LocaleScope locale("C");
    Start();
    ASSERT_EQ(fw::TextCatalog::Get().language(), "en");
    EXPECT_EQ(PlayLabel(), "PLAY");
    if (driver::PageUp(State(), "DailyRewardPage"))
    {
        ASSERT_EQ(game.Press("CollectButton"), "");
        game.Wait(1.5f);
    }
    ASSERT_EQ(game.Press("SettingsButton"), "");
    game.Wait(0.5f);
    // One press moves the choice from English to Spanish.
    ASSERT_EQ(game.Press("LanguageButton"), "");
    game.Frames(2);
    EXPECT_EQ(fw::TextCatalog::Get().language(), "es");
    EXPECT_EQ(PlayLabel(), "JUGAR") << "the page under the settings changed with them";
    EXPECT_EQ(eng::Settings::Get().GetString(fw::kLanguageKey), "es");
}

} // namespace
