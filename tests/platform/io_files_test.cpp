// The file layer: atomic replacement under injected failures, reads, helpers, folders.
#include "platform/io/FileFaults.h"
#include "platform/io/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Exercises the file layer in a temporary folder per test, with failures injected at chosen steps
// through FileFaultScope. Writes are checked from both sides: the result they report, and what the
// folder holds afterwards, down to leftover temporary files. A fault acts on the calls made while
// its scope object lives, so tests close that scope before using the same step for checking. The
// data folder and the environment variables belong to the whole process, and the tests that change
// them put them back at the end.
class FilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "tovara-io-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the finished name is read from there.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::string Slurp(const std::string& name) const
    {
        std::string text;
        // A failed read is recorded without stopping the test, and the text is returned as it
        // stands.
        EXPECT_TRUE(eng::ReadText(Path(name), text)) << name;
        return text;
    }

    // Every entry of the folder except the given names.
    std::vector<std::string> OtherEntries(std::initializer_list<std::string> keep) const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir))
        {
            const std::string n = e.path().filename().string();
            if (std::find(keep.begin(), keep.end(), n) == keep.end())
                out.push_back(n);
        }
        return out;
    }

    fs::path m_dir;
};

// One step at which a write is made to fail.
struct StepCase
{
    eng::FileStep step;
    const char* errorPart; // what the error text must say
};

// Joins the temporary folder of FilesTest with gtest's parameter, so the test below runs once per
// step.
class InterruptedWrite : public FilesTest, public ::testing::WithParamInterface<StepCase>
{
};

TEST_P(InterruptedWrite, LeavesTheOldFileIntactAndNoTemporaryFile)
{
    const std::string file = Path("record");
    ASSERT_TRUE(eng::WriteAtomic(file, std::string_view("old contents")));

    eng::IoResult r;
    {
        // The inner scope ends the fault before the checks. A fault on Open would otherwise also
        // fail the read in Slurp.
        eng::FileFaultScope fault(GetParam().step);
        // The lengths differ, so a write straight into the old file would leave a visible mixture
        // or a cut-off text.
        r = eng::WriteAtomic(file, std::string_view("new contents, longer than the old ones"));
        // Exactly one failure shows that the write reached this step and did not try it again.
        EXPECT_EQ(fault.Failures(), 1);
    }
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(GetParam().errorPart), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(file), std::string::npos) << r.error;
    EXPECT_EQ(Slurp("record"), "old contents");
    // The half-made temporary file must be gone too, not just kept away from the target name.
    EXPECT_TRUE(OtherEntries({"record"}).empty());

    // The layer is usable again once the fault is gone.
    ASSERT_TRUE(eng::WriteAtomic(file, std::string_view("third")));
    EXPECT_EQ(Slurp("record"), "third");
}

// StepCase pairs each step with a word its message must contain; a full disk is recognised by the
// system's own wording. The folder sync is left out because it follows the rename and has another
// outcome, tested separately below.
INSTANTIATE_TEST_SUITE_P(
    EveryStepBeforeTheRename, InterruptedWrite,
    ::testing::Values(StepCase{eng::FileStep::Open, "temporary"}, StepCase{eng::FileStep::Write, "write"},
                      StepCase{eng::FileStep::DiskFull, "No space"}, StepCase{eng::FileStep::Flush, "flush"},
                      StepCase{eng::FileStep::Sync, "sync"}, StepCase{eng::FileStep::Close, "close"},
                      StepCase{eng::FileStep::Rename, "replace"}),
    [](const auto& test)
    {
        std::string n = eng::FileStepName(test.param.step);
        // gtest does not accept spaces in parameter names, so they are taken out of the step's
        // name.
        std::erase(n, ' ');
        return n;
    });

TEST_F(FilesTest, FolderSyncFailureAfterTheRenameStillReportsTheNewFile)
{
    const std::string file = Path("record");
    eng::FileFaultScope fault(eng::FileStep::SyncDir);
    // By this step the new file already stands under its name. Reporting failure would tell the
    // caller that the old contents are still there.
    EXPECT_TRUE(eng::WriteAtomic(file, std::string_view("new")));
    EXPECT_EQ(fault.Failures(), 1);
    EXPECT_EQ(Slurp("record"), "new");
}

TEST_F(FilesTest, FirstWriteInterruptedCreatesNothing)
{
    // Sync comes after the data has been written, so there is a temporary file to clean up
    // although no target exists yet.
    eng::FileFaultScope fault(eng::FileStep::Sync);
    EXPECT_FALSE(eng::WriteAtomic(Path("fresh"), std::string_view("x")));
    EXPECT_TRUE(OtherEntries({}).empty());
}

TEST_F(FilesTest, FaultCanSkipEarlierOccurrencesAndStopAfterACount)
{
    // The first rename passes because of skip, the second uses up the single failure, and the
    // third passes. The file therefore ends with "3", and "2" never reaches it.
    eng::FileFaultScope fault(eng::FileFaults{.step = eng::FileStep::Rename, .skip = 1, .times = 1});
    EXPECT_TRUE(eng::WriteAtomic(Path("a"), std::string_view("1")));  // skipped
    EXPECT_FALSE(eng::WriteAtomic(Path("a"), std::string_view("2"))); // fails
    EXPECT_TRUE(eng::WriteAtomic(Path("a"), std::string_view("3")));  // count used up
    EXPECT_EQ(Slurp("a"), "3");
}

TEST_F(FilesTest, StaleTemporaryFilesOfACrashedRunAreSweptOnTheNextWrite)
{
    // Temporary names begin with a dot and the target's name. Writing "record" sweeps leftovers
    // that carry its own name and leaves those of "other" alone, which may belong to a different
    // write.
    const std::string stale = Path(".record.tmp-999999999-0");
    std::ofstream(stale) << "half";
    const std::string unrelated = Path(".other.tmp-999999999-0");
    std::ofstream(unrelated) << "keep";
    ASSERT_TRUE(eng::WriteAtomic(Path("record"), std::string_view("whole")));
    EXPECT_FALSE(eng::Exists(stale));
    EXPECT_TRUE(eng::Exists(unrelated));
}

TEST_F(FilesTest, BytesRoundTripIncludingZeros)
{
    // Zeros must not end the data early, and 10 and 13 must not be translated as line ends.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 0, 255, 10, 13, 0};
    ASSERT_TRUE(eng::WriteAtomic(Path("bin"), bytes));
    // Filled beforehand, so a read that appended instead of replacing would fail.
    std::vector<std::uint8_t> back{9, 9};
    ASSERT_TRUE(eng::ReadBytes(Path("bin"), back));
    EXPECT_EQ(back, bytes);

    ASSERT_TRUE(eng::WriteAtomic(Path("empty"), std::string_view()));
    std::string text = "junk";
    // An empty file is a successful read with empty text, unlike a missing one.
    ASSERT_TRUE(eng::ReadText(Path("empty"), text));
    EXPECT_EQ(text, "");
}

TEST_F(FilesTest, LargeFilesReadWhole)
{
    std::string big(100000, 'x');
    // A single different byte far inside the file makes a lost, repeated or reordered block show
    // up in the comparison.
    big[54321] = 'y';
    ASSERT_TRUE(eng::WriteAtomic(Path("big"), big));
    EXPECT_EQ(Slurp("big"), big);
}

TEST_F(FilesTest, ReadFailuresAreReportedAndLeaveTheOutputEmpty)
{
    std::string text = "junk";
    eng::IoResult r = eng::ReadText(Path("missing"), text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("missing"), std::string::npos);
    EXPECT_EQ(text, "");

    ASSERT_TRUE(eng::WriteAtomic(Path("there"), std::string_view("data")));
    for (eng::FileStep step : {eng::FileStep::Open, eng::FileStep::Read})
    {
        eng::FileFaultScope fault(step);
        // Refilled on each pass, since the check for emptiness would otherwise hold from the pass
        // before.
        text = "junk";
        EXPECT_FALSE(eng::ReadText(Path("there"), text)) << eng::FileStepName(step);
        EXPECT_EQ(text, "");
    }

    // A folder exists and may even open, yet it has no text to read, so this must count as a
    // failure too.
    fs::create_directory(m_dir / "folder");
    EXPECT_FALSE(eng::ReadText(Path("folder"), text));
}

TEST_F(FilesTest, WritingIntoAMissingFolderFailsCleanly)
{
    // WriteAtomic does not create missing parent folders; the caller has to.
    eng::IoResult r = eng::WriteAtomic(Path("no/such/folder/file"), std::string_view("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(eng::WriteAtomic(Path("dir/"), std::string_view("x")));
}

TEST_F(FilesTest, RenameCopyRemove)
{
    ASSERT_TRUE(eng::WriteAtomic(Path("a"), std::string_view("A")));
    ASSERT_TRUE(eng::Copy(Path("a"), Path("b")));
    EXPECT_EQ(Slurp("b"), "A");
    ASSERT_TRUE(eng::Rename(Path("a"), Path("c")));
    EXPECT_FALSE(eng::Exists(Path("a")));
    EXPECT_EQ(Slurp("c"), "A");

    {
        // A failed rename must leave the source under its old name, checked after the fault has
        // ended.
        eng::FileFaultScope fault(eng::FileStep::Rename);
        EXPECT_FALSE(eng::Rename(Path("c"), Path("d")));
    }
    EXPECT_TRUE(eng::Exists(Path("c")));
    EXPECT_FALSE(eng::Rename(Path("missing"), Path("d")));
    EXPECT_FALSE(eng::Copy(Path("missing"), Path("d")));

    EXPECT_TRUE(eng::Remove(Path("c")));
    EXPECT_FALSE(eng::Exists(Path("c")));
    EXPECT_TRUE(eng::Remove(Path("c"))); // already gone is fine
    {
        // A file that is present but cannot be removed is an error, in contrast to the missing
        // file above.
        eng::FileFaultScope fault(eng::FileStep::Remove);
        EXPECT_FALSE(eng::Remove(Path("b")));
    }
    EXPECT_TRUE(eng::Exists(Path("b")));
}

TEST_F(FilesTest, DataDirIsCreatedOnDemandAndJoinsNames)
{
    const std::string dir = Path("data/nested");
    eng::SetDataDir(dir);
    EXPECT_EQ(eng::DataDir(), dir);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(eng::DataPath("qv_savedata"), (fs::path(dir) / "qv_savedata").string());
    eng::SetDataDir(dir + "/");
    EXPECT_EQ(eng::DataPath("qv_savedata"), dir + "/qv_savedata") << "one separator between folder and name";
    // The folder is shared by the whole process, so it is cleared before this test's directory
    // disappears.
    eng::SetDataDir("");
}

// The default data folder follows the base directory rules, and a folder left by an earlier
// build under the same base moves to the new name with its files.
TEST_F(FilesTest, DefaultDataDirFollowsXdgDataHomeAndTakesOverTheOldFolder)
{
    // Both values are copied into strings, because later setenv calls may invalidate what getenv
    // returned. The xdg pointer itself is afterwards only compared with null, to tell unset from
    // empty.
    const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    struct Case
    {
        std::string xdg; // empty: unset
        fs::path expected;
    };
    const Case cases[] = {
        {(m_dir / "xdg").string(), m_dir / "xdg" / "tovara"},
        {"", m_dir / "home" / ".local" / "share" / "tovara"},
        {"relative/share", m_dir / "home" / ".local" / "share" / "tovara"}, // ignored, as the rules say
    };
    ::setenv("HOME", (m_dir / "home").c_str(), 1);
    for (const Case& c : cases)
    {
        if (!c.xdg.empty())
            ::setenv("XDG_DATA_HOME", c.xdg.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        // Clearing the chosen folder after changing the environment makes the next DataDir work
        // out the default again.
        eng::SetDataDir("");
        EXPECT_EQ(eng::DataDir(), c.expected.string()) << c.xdg;
        EXPECT_TRUE(fs::is_directory(c.expected));
    }

    const fs::path base = m_dir / "moved";
    fs::create_directories(base / "Quavo" / "Tovara");
    std::ofstream(base / "Quavo" / "Tovara" / "qv_savedata") << "progress";
    ::setenv("XDG_DATA_HOME", base.c_str(), 1);
    eng::SetDataDir("");
    EXPECT_EQ(eng::DataDir(), (base / "tovara").string());
    EXPECT_EQ(Slurp("moved/tovara/qv_savedata"), "progress");
    // The old folder is gone, so its files were moved and not merely copied.
    EXPECT_FALSE(fs::exists(base / "Quavo" / "Tovara"));

    ::setenv("HOME", savedHome.c_str(), 1);
    if (xdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // Comes after the environment is restored; in the other order the default could still point
    // into the folder about to be deleted.
    eng::SetDataDir("");
}

TEST_F(FilesTest, AssetPathPrefersTheEnvironmentFolderWhenItHoldsTheFile)
{
    fs::create_directories(m_dir / "sounds");
    std::ofstream(m_dir / "sounds" / "Click.wav") << "RIFF";
    ::setenv("TOVARA_ASSETS", m_dir.c_str(), 1);
    EXPECT_EQ(eng::AssetPath("sounds/Click.wav"), (m_dir / "sounds" / "Click.wav").string());
    // A file found nowhere is named under the first folder that exists.
    EXPECT_EQ(eng::AssetPath("no-such-asset.png"), (m_dir / "no-such-asset.png").string());
    ::unsetenv("TOVARA_ASSETS");
    // Without the variable the source tree's assets folder is used, and a path is returned even
    // for a file that does not exist.
    EXPECT_EQ(eng::AssetPath("x/y.png"), (fs::path(TOVARA_SOURCE_DIR) / "assets" / "x/y.png").string());
}

} // namespace
