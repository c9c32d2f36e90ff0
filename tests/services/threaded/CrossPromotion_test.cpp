// Cross-promotion downloads over a real loopback server: the list, one video per app into the
// cache, hostile names kept out of the file system, failed downloads leaving no file, and the
// cache reused at the next launch.
#include "services/threaded/ServicesFixture.h"

#include "platform/core/GameObject.h"
#include "services/CrossPromotion.h"

namespace
{

namespace fs = std::filesystem;
using testsupport::HttpAnswer;

// Plays whole launches of the cross-promotion downloader against a loopback server, then checks
// its lists, the data folder and the requests the server recorded. SetUp stores both addresses, so
// a test only has to set the server's answers before it calls Launch, which builds a new scene and
// component and runs until the component says it is done. The data folder outlives a launch, so a
// second Launch in the same test stands for the next start of the game.
std::string Mp4(std::size_t size = 64)
{
    std::string v(size, '\0');
    // Bytes 4 to 7 carry the mark, after four bytes left at zero. A size below 4 makes replace
    // throw, and 4 to 7 gives 8 bytes instead of the size asked for.
    v.replace(4, 4, "ftyp");
    return v;
}

class CrossPromotionTest : public ServicesTest
{
  protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        eng::Settings::Get().SetString("cross_promotion_list_url", server.Url("/apps.txt"));
        eng::Settings::Get().SetString("cross_promotion_video_url", server.Url("/video/{0}.mp4"));
    }
    game::CrossPromotion* Launch()
    {
        NewScene();
        auto* c = eng::GameObject::Create("CrossPromotion")->AddComponent<game::CrossPromotion>();
        c->UseWeb(&web);
        c->SetRetryDelays(20, 80); // the game waits seconds between tries
        // Not an ASSERT, because those need a function returning void. After a timeout the test
        // goes on with an unfinished component, so look at this failure first.
        EXPECT_TRUE(RunUntil([&] { return c->done(); }));
        return c;
    }
    // Every file below the data folder but the stored settings, relative to it.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(m_dir))
            if (e.is_regular_file() && e.path().filename() != eng::Settings::FILE_NAME)
                out.push_back(fs::relative(e.path(), m_dir).string());
        // Directory iteration has no fixed order, and the result is compared with a whole vector.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts every video request recorded so far, retries included, and does not start again at a
    // launch.
    int VideoRequests() const
    {
        int n = 0;
        for (const auto& r : server.Seen())
            n += r.path.starts_with("/video/");
        return n;
    }
};

TEST_F(CrossPromotionTest, EachAppsVideoIsCachedOnceAndHostileNamesStayInTheCache)
{
    server.Set("/apps.txt", {.body = "Apps\n{\n"
                                     "  APP \"tovara\" com.maker.tovara 3\n"
                                     "  APP \"../../x\" com.maker.x 2\n"
                                     "  APP \"Fruit Hop\" com.maker.fruit 7\n"
                                     "  APP \"Old\" com.maker.old x\n"
                                     "  APP \"Short\" com.maker.short\n"
                                     "  GAME \"Other\" com.maker.other 1\n"
                                     "}\n",
                             .contentType = "text/plain"});
    // The server sees the names decoded.
    server.Set("/video/../../x.mp4", {.body = Mp4(), .contentType = "video/mp4"});
    // 300 bytes against the default 64, so the size check below also shows that each body went to
    // its own app.
    server.Set("/video/Fruit Hop.mp4", {.body = Mp4(300), .contentType = "video/mp4"});
    game::CrossPromotion* c = Launch();
    ASSERT_EQ(c->listed().size(), 3u) << "own app listed, bad version and short line skipped";
    ASSERT_EQ(c->apps().size(), 2u);
    EXPECT_EQ(c->apps()[0].name, "../../x");
    // The path comes from the package and version, so the "../../x" in the display name has no
    // part in it.
    EXPECT_EQ(c->apps()[0].videoPath, game::CrossPromotion::CachePath("com.maker.x", 2));
    EXPECT_EQ(fs::file_size(c->apps()[1].videoPath), 300u);
    EXPECT_EQ(VideoRequests(), 2) << "none for this game's own entry";
    for (const std::string& f : Files())
    {
        EXPECT_TRUE(f.starts_with("cache/crosspromotion_")) << f;
    }
    // Taken from the cache folder, "../../x" would land beside the data folder; taken from the
    // data folder itself, one level higher. Both places are searched.
    for (const fs::path& above : {m_dir.parent_path(), m_dir.parent_path().parent_path()})
        for (const char* name : {"x", "x_2", "x_2.mp4", "x.mp4"})
            EXPECT_FALSE(fs::is_regular_file(above / name)) << above / name;
    EXPECT_TRUE(c->IsAvailable());
    // Index 3 with two apps gives entry 1, as 3 modulo 2 does.
    EXPECT_EQ(c->GetApp(3)->name, "Fruit Hop");

    c = Launch();
    EXPECT_EQ(c->apps().size(), 2u);
    EXPECT_EQ(VideoRequests(), 2) << "an unchanged list makes no video requests";
}

TEST_F(CrossPromotionTest, AFailedVideoLeavesNoFileAndTheNextAppStillComes)
{
    server.Set("/apps.txt", {.body = "Apps\n{\nAPP Cut com.a 1\nAPP Big com.b 1\nAPP Page com.c 1\nAPP Gone com.e 1\n"
                                     "APP Good com.d 1\n}\n"});
    server.Set("/video/Cut.mp4", {.body = Mp4(4000), .resetAfter = 1000});
    // One byte over the cap, the smallest body that has to be refused.
    server.Set("/video/Big.mp4", {.generatedBytes = game::CrossPromotion::kMaxVideoBytes + 1});
    server.Set("/video/Page.mp4", {.body = "<html>not here</html>", .contentType = "text/html"});
    server.Set("/video/Good.mp4", {.body = Mp4()});
    game::CrossPromotion* c = Launch();
    ASSERT_EQ(c->apps().size(), 1u);
    EXPECT_EQ(c->apps()[0].name, "Good");
    EXPECT_EQ(server.Count("/video/Cut.mp4"), 5) << "five requests, then the app is skipped";
    EXPECT_EQ(server.Count("/video/Big.mp4"), 1) << "a body over the cap cannot change";
    EXPECT_EQ(server.Count("/video/Page.mp4"), 1) << "an answer that came is not asked again";
    EXPECT_EQ(server.Count("/video/Gone.mp4"), 1) << "a missing file stays missing";
    // One request for the list, five for Cut, and one each for Big, Page, Gone and Good: ten.
    EXPECT_EQ(c->requests(), 1 + 5 + 1 + 1 + 1 + 1);
    // Compares the full file list, so a part of Cut's first 1000 bytes left behind would show up
    // here.
    EXPECT_EQ(Files(), (std::vector<std::string>{"cache/" + fs::path(c->apps()[0].videoPath).filename().string()}));
}

TEST_F(CrossPromotionTest, ABadOrMissingListCachesNothing)
{
    struct
    {
        const char* name;
        HttpAnswer answer;
        std::size_t entries;
    } cases[] = {
        {"server error", {.status = 500}, 0},
        {"not tag text", {.body = "{{{ nonsense"}, 0},
        {"only this game", {.body = "Apps\n{\nAPP tovara com.maker.tovara 1\n}\n"}, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        server.Set("/apps.txt", c.answer);
        game::CrossPromotion* p = Launch();
        EXPECT_EQ(p->listed().size(), c.entries);
        EXPECT_TRUE(p->apps().empty());
        EXPECT_EQ(VideoRequests(), 0);
    }
    // The count runs across all three launches: the server error is tried five times, each of the
    // other two lists is asked for once.
    EXPECT_EQ(server.Count("/apps.txt"), 5 + 1 + 1);
}

} // namespace
