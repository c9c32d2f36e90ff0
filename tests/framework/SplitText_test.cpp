// A clock drawn a character per child text: each character sits where the whole line puts it,
// the line centred; a new text leaves the characters that did not change where they were, and
// places beyond the text are hidden.
#include "framework/SceneFixture.h"
#include "framework/SplitText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

struct SplitTextTest : framework_test::SceneTest
{
};

TEST_F(SplitTextTest, CharactersSitWhereTheLinePutsThemAndOnlyChangedOnesChange)
{
    const eng::Font* font = eng::Font::Default().get();
    if (!font)
        GTEST_SKIP() << "no font";
    eng::RectTransform* holder = eng::CreateUiObject("Clock", nullptr);
    auto* clock = holder->gameObject()->AddComponent<fw::SplitText>();
    for (int i = 0; i < 6; ++i)
    {
        eng::RectTransform* rt = eng::CreateUiObject("Glyph", holder->transform());
        auto* t = rt->gameObject()->AddComponent<eng::Text>();
        t->fontSize = 50;
        clock->AddPlace(t);
    }
    auto glyph = [&](int i) { return clock->Place(static_cast<size_t>(i)); };
    auto x = [&](int i) { return glyph(i)->rectTransform()->anchoredPosition().x; };

    clock->SetText("07:00");
    const float width = font->Advance("07:00", 50, false);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(glyph(i)->text(), std::string(1, "07:00"[i]));
        // Centred on the middle of its own advance within the line.
        const float before = font->Advance(std::string_view("07:00").substr(0, i), 50, false);
        const float after = font->Advance(std::string_view("07:00").substr(0, i + 1), 50, false);
        EXPECT_NEAR(x(i), -width / 2 + (before + after) / 2, 1e-3f) << i;
        if (i > 0)
        {
            EXPECT_GT(x(i), x(i - 1));
        }
    }
    EXPECT_FALSE(glyph(5)->gameObject()->activeSelf()) << "a place beyond the text is hidden";

    // Sixtieths tick: the seconds keep their characters and, with digits of one width, places.
    const float secondsAt = x(0), colonAt = x(2);
    clock->SetText("07:59");
    EXPECT_EQ(glyph(0)->text(), "0");
    EXPECT_EQ(glyph(3)->text(), "5");
    EXPECT_EQ(glyph(4)->text(), "9");
    if (font->Advance("0", 50, false) == font->Advance("5", 50, false))
    {
        EXPECT_EQ(x(0), secondsAt);
        EXPECT_EQ(x(2), colonAt);
    }
}

} // namespace
