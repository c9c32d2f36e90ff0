// The result display as the in-game scene builds it: the star bar, the star row, the
// information layer stepping back, and the floating star texts.
#include "content/ResultDisplay.h"
#include "content/UiBuild.h"
#include "framework/SoundPlayer.h"
#include "framework/SoundSwitches.h"
#include "gameplay/FloatingText.h"
#include "gameplay/FloatingTextPool.h"
#include "gameplay/InfoLayer.h"
#include "gameplay/ResultStarRow.h"
#include "gameplay/StarBar.h"
#include "gameplay/StarPopupCue.h"
#include "gameplay/WowPopup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/SortingLayers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using namespace game;

namespace
{

using Names = std::vector<std::string>;

// Builds the whole display anew for each test. The pointers in rd lead into the loaded scene, so a
// test that resets the scene must build the display again before using them.
struct ResultDisplayTest : ::testing::Test
{
    ResultDisplay rd;

    void SetUp() override
    {
        eng::SetLogEcho(false);
        eng::Time::Reset();
        eng::SceneManager::Get().Reset();
        eng::SceneManager::Get().Register("T", [](eng::Scene&) {});
        eng::SceneManager::Get().LoadSceneNow("T");
        eng::Engine::Get().hooks() = {};
        // A fixed size, set before the build, keeps the layout independent of the machine that
        // runs the test.
        eng::UiScreen::SetSizeOverride(1080, 1920);
        // Layers are listed from back to front. The information layer test depends on Default
        // lying behind Foreground.
        eng::SortingLayers::Set({"Background", "Default", "Object", "Foreground", "UI"});
        auto* audio = eng::GameObject::Create("SoundPlayer")->AddComponent<fw::SoundPlayer>();
        for (const char* n : {"GotSatr01", "GotSatr02", "GotSatr03", "SliceSuccess"})
            audio->sounds.push_back({.name = n});
        // The switch is shared by the whole program, so it is set here rather than left as an
        // earlier test had it.
        fw::SoundSwitches::SetSoundOn(true);
        rd = BuildResultDisplay();
        // Taking the names also empties the list, so sounds from the build are not counted in a
        // test's first check.
        fw::SoundPlayer::TakePlayedNames();
    }
    void TearDown() override
    {
        eng::SceneManager::Get().Reset();
        eng::UiScreen::SetSizeOverride(0, 0);
        eng::Time::Reset();
    }
    // Steps of a sixtieth of a second let frame counts be read as time: 30 frames are half a
    // second.
    static void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            eng::Engine::Get().Step(1.0f / 60);
    }
    float Fill() const { return rd.starBar->fill()->fillAmount(); }
};

TEST_F(ResultDisplayTest, StarBarFillsAndEachStarSoundsOnceAsTheShareCountsUp)
{
    // The fractions a count-up of the smaller piece hands over (shown value / 100).
    struct Step
    {
        float fraction;
        float fill;
        int lit;
        Names sounds;
    };
    // The bar is full at one half, so the fill is twice the fraction: 0.44 gives 0.88. From 0.495
    // it goes to 1 instead of 0.99. The rows just below a threshold (0.449, 0.4799, 0.494) make
    // sure that no star lights early.
    const Step steps[] = {
        {0.00f, 0.000f, 0, {}},
        {0.44f, 0.880f, 0, {}},
        {0.449f, 0.898f, 0, {}},
        {0.45f, 0.900f, 1, {"GotSatr01"}},
        {0.47f, 0.940f, 1, {}},
        {0.4799f, 0.9598f, 1, {}},
        {0.48f, 0.960f, 2, {"GotSatr02"}},
        {0.49f, 0.980f, 2, {}},
        {0.494f, 0.988f, 2, {}},
        {0.495f, 1.000f, 3, {"GotSatr03"}},
        {0.50f, 1.000f, 3, {}},
    };
    for (const Step& s : steps)
    {
        // The rows share one bar and must stay in order: a star sounds only if the call before had
        // left it unlit, so 0.47 is silent after 0.45.
        rd.starBar->SetPercentage(s.fraction, false);
        EXPECT_NEAR(Fill(), s.fill, 1e-4f) << s.fraction;
        EXPECT_EQ(rd.starBar->LitStars(), s.lit) << s.fraction;
        EXPECT_EQ(fw::SoundPlayer::TakePlayedNames(), s.sounds) << s.fraction;
    }

    // A new object: back to empty, quietly.
    rd.starBar->SetPercentage(0, false);
    EXPECT_EQ(rd.starBar->LitStars(), 0);
    EXPECT_EQ(Fill(), 0);
    EXPECT_TRUE(fw::SoundPlayer::TakePlayedNames().empty());
}

TEST_F(ResultDisplayTest, StoredBestShowsWithoutSoundAndLaterStarsStillSound)
{
    // The true flag asks for a silent display. 0.48 reaches the thresholds 0.45 and 0.48 exactly,
    // so two stars light.
    rd.starBar->SetPercentage(0.48f, true); // a level won before with 48 %
    EXPECT_EQ(rd.starBar->LitStars(), 2);
    EXPECT_TRUE(fw::SoundPlayer::TakePlayedNames().empty());

    // The count-up drops back and climbs again: only stars that appear sound, and stars that
    // appear together (a count shown at once) chime once, with the highest one's sound.
    rd.starBar->SetPercentage(0.3f, false);
    EXPECT_EQ(rd.starBar->LitStars(), 0);
    rd.starBar->SetPercentage(0.495f, false);
    EXPECT_EQ(rd.starBar->LitStars(), 3);
    EXPECT_EQ(fw::SoundPlayer::TakePlayedNames(), (Names{"GotSatr03"}));
    rd.starBar->SetPercentage(0.3f, false);
    rd.starBar->SetPercentage(0.485f, false);
    // 0.485 lies between 0.48 and 0.495, so stars one and two appear together and only the second
    // is heard.
    EXPECT_EQ(fw::SoundPlayer::TakePlayedNames(), (Names{"GotSatr02"}));

    // Broken input reads as nothing rather than lighting the bar.
    rd.starBar->SetPercentage(std::numeric_limits<float>::quiet_NaN(), false);
    // Two stars were still lit from the call before, so a zero shows that the bad value clears the
    // bar and does not merely leave it alone.
    EXPECT_EQ(rd.starBar->LitStars(), 0);
    EXPECT_EQ(Fill(), 0);
    rd.starBar->SetPercentage(-1, false);
    EXPECT_EQ(Fill(), 0);
}

TEST_F(ResultDisplayTest, StarBarLayoutPutsEachStarWhereTheFillMeetsItsThreshold)
{
    StarBar* s = rd.starBar;
    const eng::Vector2 a = s->startMarker()->anchoredPosition(), b = s->endMarker()->anchoredPosition();
    const float marks[3] = {45, 48, 49.5f};
    for (int k = 0; k < 3; ++k)
    {
        // The track stands for 0 to 50 %, so the stars sit at 45 / 50 = 0.9, 48 / 50 = 0.96 and
        // 49.5 / 50 = 0.99 of the way between the markers.
        const eng::Vector2 want = a + (b - a) * (marks[k] / 50);
        EXPECT_NEAR(s->starAnchor(k)->anchoredPosition().x, want.x, 1e-3f) << k;
        EXPECT_NEAR(s->starAnchor(k)->anchoredPosition().y, want.y, 1e-3f) << k;
    }
    EXPECT_EQ(s->oneStarText()->text(), "45%");

    // The drawn fill runs from the start marker to the end marker, so the picture agrees.
    const eng::Rect fill = s->fill()->rectTransform()->rect();
    const eng::Vector2 fillPos = s->fill()->rectTransform()->anchoredPosition();
    // The rectangle is measured from the element's own pivot; adding the anchored position brings
    // its edges into the units of the markers.
    EXPECT_NEAR(fillPos.x + fill.x, a.x, 1e-3f);
    EXPECT_NEAR(fillPos.x + fill.x + fill.width, b.x, 1e-3f);

    // Showing the bar again starts with every star hidden.
    s->SetPercentage(0.5f, true);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(s->LitStars(), 0);
}

TEST_F(ResultDisplayTest, StarBarStarsRestOnTheBarInOneRowClearOfEachOther)
{
    StarBar* s = rd.starBar;
    // Every star must be lit, because the loop below requires the Lit picture to be active as well
    // as the Slot.
    s->SetPercentage(0.5f, true);
    Frames(60); // the lit stars have popped in
    // Rectangles in the bar's own units, from each picture's place and size.
    auto box = [](const eng::RectTransform* rt, eng::Vector2 offset)
    {
        // The anchored position is taken as the rectangle's centre, which fits a centred pivot.
        // The offset is the parent's place, needed for pictures that hang under a star's anchor.
        const eng::Vector2 c = offset + rt->anchoredPosition();
        const eng::Rect r = rt->rect();
        return eng::Rect{c.x - r.width / 2, c.y - r.height / 2, r.width, r.height};
    };
    const eng::Transform* track = s->transform()->Find("Track");
    ASSERT_NE(track, nullptr);
    const eng::Rect bar = box(track->gameObject()->GetComponent<eng::RectTransform>(), {});
    std::vector<eng::Rect> stars;
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE("star " + std::to_string(k + 1));
        const eng::RectTransform* anchor = s->starAnchor(k);
        for (const char* part : {"Slot", "Lit"})
        {
            const eng::Transform* t = anchor->transform()->Find(part);
            ASSERT_NE(t, nullptr) << part;
            const auto* rt = t->gameObject()->GetComponent<eng::RectTransform>();
            ASSERT_TRUE(rt->gameObject()->activeInHierarchy()) << part;
            const eng::Rect r = box(rt, anchor->anchoredPosition());
            // On the bar: its lower point at the bar's upper rim, not hanging below it.
            EXPECT_GT(r.y, bar.center().y) << part;
            EXPECT_LT(r.y, bar.yMax()) << part;
            EXPECT_GT(r.x, bar.x) << part;
            // Only the slot is stored, so that index k means star k in the checks that follow;
            // adding both pictures would shift the indices.
            if (std::string(part) == "Slot")
                stars.push_back(r);
        }
    }
    // One row, left to right by threshold, no two touching.
    for (int k = 1; k < 3; ++k)
    {
        EXPECT_FLOAT_EQ(stars[k].y, stars[0].y);
        EXPECT_GE(stars[k].x, stars[k - 1].xMax()) << "stars " << k << " and " << k + 1 << " overlap";
    }
    // The threshold text stays to the left of the first star.
    const eng::Rect text = box(s->oneStarText()->rectTransform(), s->starAnchor(0)->anchoredPosition());
    // The text's rectangle can be wider than its letters, so the drawn width is measured instead
    // and half of it is laid to each side of the centre.
    const float drawnHalf = s->oneStarText()->PreferredSize(text.width).x / 2;
    EXPECT_LE(text.center().x + drawnHalf, stars[0].x);
}

TEST_F(ResultDisplayTest, StarRowShowsStarsOrTheLoseTextAndWaitsHalfASecondPerStar)
{
    struct Case
    {
        int n;
        float wait;
        int stars;
        bool lose;
    };
    // The order jumps up and down on one row, so each call must undo what the last one showed: 0
    // after 3 has to hide the stars, and 1 after 0 has to hide the lose text. A negative count is
    // treated like 0.
    const Case cases[] = {
        {3, 1.5f, 3, false}, {0, 0, 0, true}, {1, 0.5f, 1, false}, {2, 1.0f, 2, false}, {-1, 0, 0, true}};
    ResultStarRow* row = rd.starRow;
    EXPECT_FALSE(row->gameObject()->activeSelf());
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(row->SetStar(c.n), c.wait) << c.n;
        EXPECT_TRUE(row->gameObject()->activeSelf());
        int shown = 0;
        for (int i = 0; i < row->starCount(); ++i)
            shown += row->star(i)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.stars) << c.n;
        // The number of visible stars is already known to match, so finding the first ones on
        // proves that exactly these show: stars 0 and 1 for a count of 2.
        for (int i = 0; i < c.stars; ++i)
            EXPECT_TRUE(row->star(i)->activeSelf()) << c.n << " star " << i;
        EXPECT_EQ(row->loseText()->activeSelf(), c.lose) << c.n;
        EXPECT_EQ(row->starsHolder()->activeSelf(), !c.lose) << c.n;
    }
}

TEST_F(ResultDisplayTest, InformationLayerStepsBehindTheResultAndComesBack)
{
    // The display from SetUp was built without an information canvas, so the scene is emptied and
    // the display built again with one passed in.
    eng::SceneManager::Get().Reset();
    eng::SceneManager::Get().LoadSceneNow("T");
    eng::Canvas* info = MakeCanvas("InfoCanvas", 10);
    info->SetSortingLayerName("Foreground"); // in front of the play interface while playing
    rd = BuildResultDisplay({.infoLayer = info});
    auto order = [] { return eng::Canvas::ActiveInDrawOrder(); };
    auto index = [&](eng::Canvas* c)
    {
        // The list is held in a local so that both iterators belong to the same container. A
        // greater index means drawn later, and so in front; a canvas that is not listed gets the
        // list's length.
        auto list = order();
        return std::find(list.begin(), list.end(), c) - list.begin();
    };
    ASSERT_EQ(rd.infoLayer->canvas(), info);
    EXPECT_GT(index(info), index(rd.resultCanvas));

    rd.infoLayer->MoveToBack();
    EXPECT_FLOAT_EQ(rd.infoLayer->canvasGroup()->alpha, 0.5f);
    EXPECT_EQ(info->sortingLayerName(), "Default");
    EXPECT_LT(index(info), index(rd.resultCanvas));
    // Everything drawn in the layer fades with it.
    EXPECT_FLOAT_EQ(eng::CanvasGroup::EffectOn(*rd.starBar->oneStarText()->gameObject()).alpha, 0.5f);

    rd.infoLayer->MoveToFront();
    EXPECT_FLOAT_EQ(rd.infoLayer->canvasGroup()->alpha, 1);
    EXPECT_EQ(info->sortingLayerName(), "Foreground");
}

TEST_F(ResultDisplayTest, FloatingTextWaitsItsDelayThenRisesFadesAndSwitchesOff)
{
    game::FloatingText* p = rd.floatingTexts[1];
    EXPECT_FALSE(p->gameObject()->activeSelf());
    p->ShowText({1, 2, 0}, "48%", eng::Color::Black(), 0.35f, 0.1f);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->text()->text(), "48%");
    // The object itself is on while its text child is off: it must stay active for its updates to
    // count the delay down.
    EXPECT_FALSE(p->textObject()->activeSelf());

    Frames(3); // 0.05 s: still waiting
    EXPECT_FALSE(p->textObject()->activeSelf());
    EXPECT_EQ(p->transform()->position().y, 2);
    // 15 frames make 0.25 s, which is 0.15 s after the 0.1 s delay. The next check comes at 0.75
    // s, past the half second of full opacity, and the last one at 1.25 s.
    Frames(12); // past the delay, within the half second at full opacity
    EXPECT_TRUE(p->textObject()->activeSelf());
    EXPECT_GT(p->text()->color.a, 0.9f);
    EXPECT_GT(p->transform()->position().y, 2);
    EXPECT_EQ(p->transform()->position().x, 1);
    Frames(30); // fading
    EXPECT_LT(p->text()->color.a, 0.9f);
    Frames(30);
    EXPECT_FALSE(p->gameObject()->activeSelf());

    // At its own place, shown at once.
    p->ShowText("50%", eng::Color::Black(), 0.15f, 0.25f);
    EXPECT_TRUE(p->textObject()->activeSelf());
    // The first call had moved the text to (1, 2) and it rose from there, so this equality shows
    // that a call without a position returns it to its home.
    EXPECT_EQ(p->transform()->position(), p->homePosition());
}

TEST(StarPopups, EachStarLevelIsAnnouncedOnceWhenTheBarFirstReachesIt)
{
    struct Step
    {
        float fraction;
        int level;
        const char* text;
        float delay;
    };
    // Level 0 means that there is nothing to announce. 0.46 gives 0 because level 1 was announced
    // at 0.4512. Falling back to 0.00 clears that memory, so the last row announces again, and
    // goes straight to level 3 without the two below it.
    const Step steps[] = {
        {0.00f, 0, "", -1},        {0.3f, 0, "", -1},        {0.4512f, 1, "45%", -1},    {0.46f, 0, "", -1},
        {0.4805f, 2, "48%", 0.1f}, {0.49f, 0, "", -1},       {0.4950f, 3, "50%", 0.25f}, {0.50f, 0, "", -1},
        {0.00f, 0, "", -1},        {0.50f, 3, "50%", 0.25f}, // the next cut, counted at once
    };
    // NextStarPopup updates this variable itself. It is declared outside the loop because a fresh
    // 0 in each row would announce level 1 a second time at 0.46.
    int oldStar = 0;
    for (const Step& s : steps)
    {
        const StarPopupCue cue = NextStarPopup(s.fraction, oldStar);
        EXPECT_EQ(cue.level, s.level) << s.fraction;
        EXPECT_EQ(cue.text, s.text) << s.fraction;
        EXPECT_FLOAT_EQ(cue.delay, s.delay) << s.fraction;
    }
}

} // namespace

TEST_F(ResultDisplayTest, ThePoolHandsOutAnIdleTextFirstAndTheFirstOneWhenAllAreBusy)
{
    game::FloatingTextPool* pool = rd.floatingTextPool;
    ASSERT_GE(static_cast<size_t>(pool->count()), 2u);
    std::vector<game::FloatingText*> got;
    for (size_t i = 0; i < static_cast<size_t>(pool->count()); ++i)
        got.push_back(pool->ShowText({0, 0, 0}, "+" + std::to_string(i), eng::Color::White(), 0.35f));
    // No frame ran between the calls, so each text handed out was still busy and the next call had
    // to move on to the following one.
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], pool->at(static_cast<int>(i))) << "text " << i << " was idle";
    Frames(1);
    EXPECT_TRUE(got.back()->textObject()->activeSelf()) << "a pooled text has no delay";
    // With every text busy the pool takes the first one again and its running message is replaced.
    EXPECT_EQ(pool->ShowText({1, 1, 0}, "WOW", eng::Color::White(), 0.25f), pool->at(0));
    EXPECT_EQ(pool->at(0)->text()->text(), "WOW");
    Frames(70); // every text has risen and switched itself off
    // Switching this text on by hand makes it busy, while those before it are idle, so the pool
    // must still choose the first.
    got[2]->gameObject()->SetActive(true);
    EXPECT_EQ(pool->ShowText({0, 0, 0}, "+1", eng::Color::White(), 0.35f), pool->at(0));

    game::FloatingTextPool empty;
    // A pool without texts returns null, so a caller that uses the result has to allow for it.
    EXPECT_EQ(empty.ShowText({0, 0, 0}, "+1", eng::Color::White(), 0.35f), nullptr);
}

TEST_F(ResultDisplayTest, TheWowBadgeHoldsItsSizeForAMomentThenShrinksAwayAndStartsWholeEachTime)
{
    game::WowPopup* wow = rd.wowBadge;
    const eng::Vector3 authored = wow->transform()->localScale();
    wow->gameObject()->SetActive(true);
    Frames(45); // 0.75 s
    // The comparison is exact on purpose: during the hold the scale must not have been touched at
    // all.
    EXPECT_EQ(wow->transform()->localScale(), authored);
    // This check falls at 51 frames, 0.85 s, and the next at 71 frames, about 1.18 s, so the badge
    // must drop below half its size soon after the hold and be practically gone a third of a
    // second later.
    Frames(6);
    EXPECT_LT(wow->transform()->localScale().x, authored.x * 0.5f);
    Frames(20);
    EXPECT_LT(wow->transform()->localScale().x, authored.x * 0.001f);

    // No frame runs between switching on and the checks, so scale and time must be reset by the
    // switch itself; otherwise the badge would reappear at its shrunken size.
    wow->gameObject()->SetActive(false);
    wow->gameObject()->SetActive(true);
    EXPECT_EQ(wow->transform()->localScale(), authored);
    EXPECT_EQ(wow->shownFor(), 0);
}
