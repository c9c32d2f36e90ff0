// The localiser: the one instance with the shipped menu texts, how texts are stored and
// replaced, the deferred list, and broken texts reported without touching the table. And the
// text setter's choice of widget.
#include "framework/Localizer.h"
#include "framework/TextSetter.h"

#include "platform/core/Log.h"

#include "SceneFixture.h"

#include <algorithm>

namespace
{

using fw::Localizer;

// The localiser outlives a scene change, so the base fixture's scene reset is not relied on to
// remove it. Each test gets its own through Initialize and destroys it at the end, which keeps
// texts added by one test out of the next.
struct LocalizerTest : framework_test::SceneTest
{
    void SetUp() override
    {
        SceneTest::SetUp();
        // Emptied so that the search for a reported error finds only what this test has logged.
        eng::ClearRecentLog();
        Localizer::Initialize();
        ASSERT_NE(Localizer::Find(), nullptr);
    }
    void TearDown() override
    {
        if (Localizer::Find())
            eng::Destroy(Localizer::Find()->gameObject());
        // Destroy only marks the object; this frame deletes it before the scene is reset.
        Frames(1);
        SceneTest::TearDown();
    }
};

TEST_F(LocalizerTest, OneInstanceHoldsTheEnglishButtonLabels)
{
    Localizer* first = Localizer::Find();
    EXPECT_EQ(first->gameObject()->name(), "theLocalizer");
    const std::pair<const char*, const char*> labels[] = {
        {"MB_YES", "Yes"},       {"MB_NO", "No"},       {"MB_OK", "OK"},
        {"MB_CANCEL", "Cancel"}, {"MB_QUIT", "Quit"},   {"MB_CONTINUE", "Continue"},
        {"MB_RETRY", "Retry"},   {"MB_LATER", "Later"}, {"MB_RATE", "Rate"},
        {"MB_WATCH", "Watch"},
    };
    for (const auto& [tag, text] : labels)
        EXPECT_EQ(first->GetText(tag), text) << tag;
    // An unknown tag reads the same as a tag stored without an argument: both give an empty text,
    // so a caller cannot tell them apart by GetText.
    EXPECT_EQ(first->GetText("MB_UNKNOWN"), "");

    Localizer::Initialize();
    EXPECT_EQ(Localizer::Find(), first) << "Initialize makes no second one";
    // Held by a Ref because the object is deleted while the test still looks at it; the Ref then
    // tests false, where a plain pointer would dangle.
    eng::Ref<eng::GameObject> extra = eng::GameObject::Create("theLocalizer");
    extra->AddComponent<Localizer>();
    Frames(1);
    EXPECT_EQ(Localizer::Find(), first);
    EXPECT_FALSE(extra) << "a later localiser removes its own object";

    eng::SceneManager::Get().LoadSceneNow("T");
    EXPECT_EQ(Localizer::Find(), first) << "it survives a scene change";
}

TEST_F(LocalizerTest, TextsAreStoredWithLineBreaksAndTheLaterOneWins)
{
    Localizer& l = *Localizer::Find();
    EXPECT_TRUE(l.AddFromData("T\n{\nA \"one\\ntwo\"\nB\nA \"again\"\nSub\n{\nC \"no\"\n}\n}", "t"));
    EXPECT_EQ(l.GetText("A"), "again");
    EXPECT_EQ(l.GetText("B"), "") << "a line without an argument gives an empty text";
    EXPECT_EQ(l.GetText("C"), "") << "sub-sections are not texts";
    // The pair backslash and n becomes one line break wherever it stands, even after another
    // backslash, which is kept. A lone backslash at the end stays too, so these nine characters
    // are stored as seven.
    l.AddText("N", "a\\nb\\\\nc\\");
    EXPECT_EQ(l.GetText("N"), "a\nb\\\nc\\");
    // The section is well formed, but true means that at least one text was taken.
    EXPECT_FALSE(l.AddFromData("T\n{\n}", "t")) << "nothing taken";
}

TEST_F(LocalizerTest, DeferredTextsWaitForTheFlush)
{
    Localizer& l = *Localizer::Find();
    EXPECT_TRUE(l.AddFromData("T\n{\nMB_YES \"Sure\"\nX \"x\\ny\"\n}", "t", true));
    EXPECT_EQ(l.GetText("MB_YES"), "Yes");
    ASSERT_EQ(l.deferredTexts().size(), 2u);
    EXPECT_EQ(l.deferredTexts()[1].m_tag, "X");
    // The flush stores the waiting texts over those in the table, so MB_YES changes from Yes to
    // Sure only here.
    l.FlushDeferred();
    EXPECT_TRUE(l.deferredTexts().empty());
    EXPECT_EQ(l.GetText("MB_YES"), "Sure");
    EXPECT_EQ(l.GetText("X"), "x\ny");
}

TEST_F(LocalizerTest, ABrokenTextIsReportedWithFileAndLineAndChangesNothing)
{
    Localizer& l = *Localizer::Find();
    // A copy of the whole table, to compare with after each failed load.
    const auto before = l.texts();
    EXPECT_FALSE(l.AddFromData("T\n{\nA \"a\"\nS x y\n{\n}\n}", "Text/Eng/Broken"));
    EXPECT_EQ(l.texts(), before);
    ASSERT_TRUE(l.lastError());
    const auto& log = eng::RecentLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& s) { return s.find("Text/Eng/Broken:4:") != std::string::npos; }));
    EXPECT_FALSE(l.Add("Text/Eng/NoSuchFile"));
    EXPECT_EQ(l.texts(), before);
}

TEST_F(LocalizerTest, TextSetterPrefersThePlainWidget)
{
    struct Case
    {
        const char* what;
        bool plain, rich;
    };
    const Case cases[] = {
        {"both", true, true}, {"plain only", true, false}, {"rich only", false, true}, {"neither", false, false}};
    for (const Case& c : cases)
    {
        eng::GameObject* go = eng::GameObject::Create(c.what);
        eng::Text* rich = nullptr;
        eng::Text* plain = nullptr;
        // The rich widget is added first, so when both exist the plain one cannot win just by
        // being the first component found.
        if (c.rich)
            rich = go->AddComponent<eng::Text>();
        if (c.plain)
        {
            plain = go->AddComponent<eng::Text>();
            plain->supportRichText = false;
            plain->SetText("plain");
        }
        if (rich)
            rich->SetText("rich");
        auto* setter = go->AddComponent<fw::TextSetter>();
        setter->OnValidate();

        // Without a widget the setter gives no value at all, which differs from a widget with an
        // empty text.
        EXPECT_EQ(setter->text(), plain  ? std::optional<std::string>("plain")
                                  : rich ? std::optional<std::string>("rich")
                                         : std::nullopt)
            << c.what;
        EXPECT_EQ(setter->GetColor(), eng::Color::White()) << c.what;
        // Both setters are also called in the case without a widget, where they must do nothing.
        setter->SetText("new");
        setter->SetColor(eng::Color::Black());
        eng::Text* target = plain ? plain : rich;
        if (target)
        {
            EXPECT_EQ(target->text(), "new") << c.what;
            EXPECT_EQ(setter->GetColor(), eng::Color::Black()) << c.what;
        }
        if (plain && rich)
        {
            EXPECT_EQ(rich->text(), "rich") << "only one widget is written";
        }
    }
}

} // namespace
