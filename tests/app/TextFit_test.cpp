// Every page in every language, in a tall phone window and a wide desktop one: each text fits
// its box (from the layout's own measures: nothing truncated, no line wider or taller than the
// box), no two texts of a page cover each other, and every glyph is in one of the faces (none
// would be drawn as the missing-glyph box). The pages show their longest texts: the home page a
// long daily streak, the daily card a counted run with big numbers and each rank text, the
// in-game screen the daily challenge's display too.
#include "GameDriver.h"

#include "content/UiBuild.h"
#include "framework/LocalizedText.h"
#include "framework/Localizer.h"
#include "framework/TextCatalog.h"
#include "gameplay/DailyModeDisplay.h"
#include "gameplay/DailyTexts.h"
#include "gameplay/PlayState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/DailyChallenge.h"
#include "progress/GameClock.h"
#include "screens/DailyChallengeEndPage.h"
#include "screens/FireModeLockPage.h"
#include "screens/MessageBoxPage.h"
#include "screens/Page.h"
#include "screens/PageHandler.h"
#include "screens/RatePromptPage.h"
#include "screens/TextPopupPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace driver;

namespace
{

struct Placed
{
    std::string name;
    eng::Rect screen; // the ink of its lines, in screen pixels
};

std::string PathOf(const eng::GameObject* go)
{
    std::string path = go->name();
    for (const eng::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

std::string Hex(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Checks one shown text; what is wrong goes to `problems`. The ink rectangle is kept for the
// overlap check.
int g_checked = 0; // texts looked at, so a test that finds nothing to look at fails

void CheckText(const eng::Text& t, std::vector<std::string>& problems, std::vector<Placed>& placed)
{
    if (t.text().empty() || !t.isActiveAndEnabled() || t.color.a <= 0)
        return;
    ++g_checked;
    const eng::TextLayout& l = t.layout();
    const eng::RectTransform* rt = t.rectTransform();
    const eng::Rect box = rt->rect();
    const std::string where = PathOf(t.gameObject()) + " \"" + t.text() + "\"";
    constexpr float kSlack = 1.0f;
    if (l.truncated)
        problems.push_back(where + ": lines dropped, the box is too small");
    if (const auto* bound = t.GetComponent<fw::LocalizedText>();
        bound && !bound->key().empty() && !fw::TextCatalog::Get().Has(bound->key()))
        problems.push_back(where + ": no text has the key " + bound->key());
    if (l.brokeWord)
        problems.push_back(where + ": a word broken across lines");
    for (const eng::TextLine& line : l.lines)
        if (line.width > box.width + kSlack)
            problems.push_back(where + ": a line " + std::to_string(line.width) + " wide in a box " +
                               std::to_string(box.width) + " wide");
    if (t.verticalOverflow == eng::VerticalWrapMode::Truncate && l.height > box.height + kSlack)
        problems.push_back(where + ": " + std::to_string(l.height) + " tall in a box " + std::to_string(box.height) +
                           " tall");
    if (const eng::Font* f = t.activeFont())
        for (const eng::TextRun& run : l.runs)
            for (char32_t c : f->MissingGlyphs(run.text, run.style.bold))
                problems.push_back(where + ": no face has " + Hex(c));
    if (l.lines.empty())
        return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    const eng::Affine2 m = rt->localToScreen();
    for (const eng::TextLine& line : l.lines)
        for (eng::Vector2 p : {eng::Vector2{line.x, line.baseline - line.descent},
                               eng::Vector2{line.x + line.width, line.baseline + line.ascent}})
        {
            const eng::Vector2 s = m.Apply({box.x + p.x, box.y + p.y});
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    placed.push_back({where, {x0, y0, x1 - x0, y1 - y0}});
}

// Texts whose ink covers another's by more than a sliver.
void CheckOverlaps(const std::vector<Placed>& placed, std::vector<std::string>& problems)
{
    constexpr float kSliver = 3; // pixels: the ascent and descent of neighbouring lines touch
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j)
        {
            const eng::Rect &a = placed[i].screen, &b = placed[j].screen;
            const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
            const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
            if (w > kSliver && h > kSliver)
                problems.push_back(placed[i].name + " covers " + placed[j].name);
        }
}

std::vector<std::string> CheckTextsUnder(const eng::GameObject* root)
{
    std::vector<std::string> problems;
    std::vector<Placed> placed;
    for (const eng::Text* t : root->GetComponentsInChildren<eng::Text>(false))
        CheckText(*t, problems, placed);
    CheckOverlaps(placed, problems);
    return problems;
}

struct Size
{
    int width, height;
};

constexpr int kLongStreak = 25; // days in a row: two digits, and Russian's longest plural form

struct TextFitTest : GameTest, ::testing::WithParamInterface<Size>
{
    TextFitTest() : GameTest("textfit") {}
    void TearDown() override
    {
        GameTest::TearDown();
        fw::TextCatalog::Get().SetLanguage("en");
        game::GameClock::SetNow(std::nullopt);
        game::PlayState::Get().mode = game::PlayMode::ClassicMode;
    }

    std::vector<std::string> problems;
    void Note(const std::string& language, const std::string& page, const std::vector<std::string>& found)
    {
        for (const std::string& p : found)
            problems.push_back(language + " " + page + ": " + p);
    }

    // Opens one page as the game would (with the texts it shows then), checks it, closes it.
    void CheckPage(game::Page* page, const std::string& language)
    {
        const std::string name = page->gameObject()->name();
        if (name == "MessageBoxPage")
            game::MessageBoxPage::Show(fw::Tr("LEAVE_TITLE"), fw::Tr("LEAVE_MESSAGE"), game::MessageResult::INVALID,
                                       game::MessageResult::QUIT, game::MessageResult::CANCEL, nullptr, "fit");
        else if (name == "TextPopupPage")
            game::TextPopupPage::Show(fw::Tr("LIST_NEW_SPECIAL"), true);
        else if (auto* lock = dynamic_cast<game::FireModeLockPage*>(page))
            lock->ShowFireModeUnlock();
        else if (auto* card = dynamic_cast<game::DailyChallengeEndPage*>(page))
            card->ShowResult({.date = game::GameClock::TodayText(),
                              .stars = game::DailyChallenge::MAX_STARS,
                              .best = game::DailyChallenge::MAX_STARS,
                              .counted = true,
                              .streak = kLongStreak,
                              .completed = kLongStreak});
        if (!page->IsEnabled())
        {
            page->Show(true);
            page->Enable(true);
        }
        game.Wait(0.4f);
        if (auto* rate = dynamic_cast<game::RatePromptPage*>(page))
            for (eng::GameObject* bar : {rate->parts().doYouLikeBar.Get(), rate->parts().rateBar.Get()})
                if (bar)
                {
                    bar->SetActive(true);
                    Note(language, name + "/" + bar->name(), CheckTextsUnder(bar));
                    bar->SetActive(false);
                }
        Note(language, name, CheckTextsUnder(page->gameObject()));
        // Each text the card's rank line can show, the widest rank the boards hold among them.
        if (auto* card = dynamic_cast<game::DailyChallengeEndPage*>(page); card && card->parts().rankText)
            for (const auto& [key, args] :
                 {std::pair<const char*, std::vector<std::string>>{game::DailyTexts::kRank, {"99999"}},
                  {game::DailyTexts::kRankWaiting, {}},
                  {game::DailyTexts::kRankUnknown, {}}})
            {
                fw::SetLocalized(card->parts().rankText.Get(), key, args);
                Note(language, name + " " + key, CheckTextsUnder(page->gameObject()));
            }
        page->Enable(false);
        page->Show(false);
        game.Frames(2);
    }
};

TEST_P(TextFitTest, EveryPageInEveryLanguageFitsItsBoxesWithEveryGlyph)
{
    const Size size = GetParam();
    g_checked = 0;
    game::GameClock::SetNow(game::GameClock::LocalDate(2026, 5, 4));
    std::string error;
    ASSERT_TRUE(
        game.Start({.width = size.width, .height = size.height, .dataDir = dataDir, .scene = "HomeScene"}, error))
        << error;
    // A daily challenge counted every day for weeks up to today: the home page's daily button
    // shows its done badge and the streak.
    for (int back = kLongStreak - 1; back >= 0; --back)
        game::DailyChallenge::RunFinished(
            game::GameClock::DateText(game::GameClock::Now() - std::chrono::hours(24 * back)), 30);
    ASSERT_EQ(game::DailyChallenge::StandingOn(game::GameClock::TodayText()).streak, kLongStreak);
    game.Wait(1.0f);
    for (const fw::LanguageInfo& lang : fw::Languages())
    {
        fw::SwitchLanguage(lang.code);
        ASSERT_EQ(fw::TextCatalog::Get().language(), lang.code);
        game.Frames(2);
        game::PageHandler* pages = game::PageHandler::Find();
        ASSERT_NE(pages, nullptr);
        pages->HideAllMenus();
        game.Wait(0.4f);
        for (game::Page* p : pages->Menus())
            CheckPage(p, lang.code);
    }
    // The in-game scene: the HUD and what it shows over the play field, then a video.
    ASSERT_EQ(game.LoadScene("IngameScene"), "");
    for (const fw::LanguageInfo& lang : fw::Languages())
    {
        fw::SwitchLanguage(lang.code);
        game.Wait(0.3f);
        for (eng::GameObject* root : eng::SceneManager::Get().activeScene()->roots())
            if (root->activeInHierarchy() && root->name() != "UIRoot")
                Note(lang.code, root->name(), CheckTextsUnder(root));
    }
    // The daily challenge's run: its display with the tip before the first swipe, and the
    // time-up caption that takes the tip's turn once the time has run out.
    game::PlayState::Get().mode = game::PlayMode::DailyChallenge;
    ASSERT_EQ(game.LoadScene("IngameScene"), "");
    game.Wait(0.5f);
    for (const fw::LanguageInfo& lang : fw::Languages())
    {
        fw::SwitchLanguage(lang.code);
        game.Wait(0.3f);
        game::DailyModeDisplay* display = game::DailyModeDisplay::Find();
        ASSERT_TRUE(display && display->Shown()) << "no daily display in the daily challenge";
        for (eng::GameObject* root : eng::SceneManager::Get().activeScene()->roots())
            if (root->activeInHierarchy() && root->name() != "UIRoot")
                Note(lang.code, root->name(), CheckTextsUnder(root));
        eng::GameObject* tip = display->tipText();
        eng::GameObject* timeUp = display->timeUpText();
        ASSERT_TRUE(tip && timeUp);
        EXPECT_TRUE(tip->activeSelf()) << "the tip shows before the first swipe";
        tip->SetActive(false);
        timeUp->SetActive(true);
        Note(lang.code, "DailyModeDisplay time up", CheckTextsUnder(display->gameObject()));
        timeUp->SetActive(false);
        tip->SetActive(true);
    }
    game::PlayState::Get().mode = game::PlayMode::ClassicMode;
    ASSERT_EQ(game.LoadScene("IngameScene"), "");
    ASSERT_EQ(game.AskForVideo("hint"), "");
    for (const fw::LanguageInfo& lang : fw::Languages())
    {
        fw::SwitchLanguage(lang.code);
        game.Wait(0.3f);
        bool seen = false;
        std::vector<eng::Scene*> scenes = eng::SceneManager::Get().loadedScenes();
        if (std::find(scenes.begin(), scenes.end(), &eng::SceneManager::Get().keepAliveScene()) == scenes.end())
            scenes.push_back(&eng::SceneManager::Get().keepAliveScene());
        for (eng::Scene* scene : scenes)
            for (eng::GameObject* root : scene->roots())
                if (root->activeInHierarchy() && root->name() == "AdVideoPage")
                {
                    seen = true;
                    Note(lang.code, root->name(), CheckTextsUnder(root));
                }
        EXPECT_TRUE(seen) << "no video page on screen";
    }
    // About ninety texts a language on the pages, the HUD and the video page.
    EXPECT_GT(g_checked, 11 * 60);
    std::ostringstream all;
    for (const std::string& p : problems)
        all << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems at " << size.width << "x" << size.height
                                  << all.str();
}

// The checks themselves, on texts made to fail them: a line wider than its box, two texts on
// the same spot, and a character no face has.
struct TextFitCheck : GameTest
{
    TextFitCheck() : GameTest("textcheck") {}
};

TEST_F(TextFitCheck, FindsAnOverflowAnOverlapAndAMissingGlyph)
{
    std::string error;
    ASSERT_TRUE(game.Start({.dataDir = dataDir, .scene = "HomeScene"}, error)) << error;
    game.Frames(2);
    eng::Transform* page = game::MakeCanvas("FitCheckCanvas", 100)->transform();
    auto text = [](const char* name, const std::string& s, eng::Vector2 at)
    {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->AddComponent<eng::RectTransform>();
        auto* rt = go->GetComponent<eng::RectTransform>();
        rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 60});
        auto* t = go->AddComponent<eng::Text>();
        t->fontSize = 40;
        t->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
        t->SetText(s);
        return go;
    };
    eng::GameObject* root = eng::GameObject::Create("Root", page);
    root->AddComponent<eng::RectTransform>()->Stretch();
    game.Frames(1);
    for (auto [name, s, at] :
         {std::tuple<const char*, const char*, eng::Vector2>{"Long", "a line far too long for its box", {0, 0}},
          {"Here", "OK", {0, 300}},
          {"There", "OK", {10, 305}},
          {"Odd", "\xF0\x9F\x82\xA1", {0, -300}}}) // a playing card
    {
        eng::GameObject* go = text(name, s, at);
        go->transform()->SetParent(root->transform(), false);
        go->GetComponent<eng::RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {200, 60});
    }
    game.Frames(1);
    const std::vector<std::string> found = CheckTextsUnder(root);
    auto has = [&](const std::string& what)
    {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& p) { return p.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(has("Long \"a line far too long for its box\": a line")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("Here \"OK\" covers")) << ::testing::PrintToString(found);
    EXPECT_TRUE(has("no face has U+1F0A1")) << ::testing::PrintToString(found);
    EXPECT_FALSE(has("Long \"a line far too long for its box\" covers"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextFitTest, ::testing::Values(Size{540, 960}, Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& i)
                         { return std::to_string(i.param.width) + "x" + std::to_string(i.param.height); });

} // namespace
