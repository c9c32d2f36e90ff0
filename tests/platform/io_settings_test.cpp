// Stored settings: typed values with defaults, persistence across a restart, broken files.
#include "platform/core/Log.h"
#include "platform/io/FileFaults.h"
#include "platform/io/FileSystem.h"
#include "platform/io/IoLog.h"
#include "platform/io/Settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Checks the settings store through real files in a temporary folder per test. Setters change
// values in memory, and Flush, Save, a change of folder or the destructor writes them out; a
// second Settings object on the same folder then stands in for a restarted app. Other tests plant
// broken files or injected disk failures and look at what is kept, backed up or retried. Retry
// timing runs on a clock held by the test, so no real time has to pass.
class SettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "tovara-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string File() const { return (m_dir / eng::Settings::FILE_NAME).string(); }
    // Binary mode keeps the bytes exactly as given, which the comparison with the backup relies
    // on.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    // Finds the copies set aside from unreadable files by the ending that follows the settings
    // file's name.
    std::vector<fs::path> Backups() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().starts_with(std::string(eng::Settings::FILE_NAME) + ".bad-"))
                out.push_back(e.path());
        return out;
    }

    fs::path m_dir;
};

TEST_F(SettingsTest, TypedValuesSurviveARestart)
{
    {
        eng::Settings s(m_dir.string());
        s.SetInt("RunApp", 3);
        s.SetInt("NEGATIVE", std::numeric_limits<int>::min());
        // Compared for exact equality after the restart, so the stored text must carry enough
        // digits to give the same float back.
        s.SetFloat("VOLUME", 0.1f);
        // A whole number must still be written as a float. Stored as a plain 2 it would come back
        // as an int, and GetFloat would give its default.
        s.SetFloat("WHOLE", 2.0f);
        s.SetString("LAST_DAY", "2024-05-01 \"quoted\" \xc3\xa9");
        s.SetString("EMPTY", "");
        ASSERT_TRUE(s.Flush());
    }
    eng::Settings fresh(m_dir.string());
    EXPECT_EQ(fresh.GetInt("RunApp"), 3);
    EXPECT_EQ(fresh.GetInt("NEGATIVE"), std::numeric_limits<int>::min());
    EXPECT_EQ(fresh.GetFloat("VOLUME"), 0.1f);
    EXPECT_EQ(fresh.GetFloat("WHOLE"), 2.0f);
    EXPECT_EQ(fresh.GetInt("WHOLE", -1), -1); // a float stays a float
    EXPECT_EQ(fresh.GetString("LAST_DAY"), "2024-05-01 \"quoted\" \xc3\xa9");
    EXPECT_TRUE(fresh.HasKey("EMPTY"));
    EXPECT_EQ(fresh.GetString("EMPTY", "def"), "");
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesGiveTheDefault)
{
    eng::Settings s(m_dir.string());
    s.SetInt("I", 7);
    s.SetFloat("F", 1.5f);
    s.SetString("S", "text");
    EXPECT_EQ(s.GetInt("missing", 42), 42);
    EXPECT_EQ(s.GetFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(s.GetString("missing", "def"), "def");
    EXPECT_EQ(s.GetInt("F", -1), -1);
    EXPECT_EQ(s.GetInt("S", -1), -1);
    // Not even an int is converted to a float: the getter answers with its default when the stored
    // type differs.
    EXPECT_EQ(s.GetFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(s.GetString("I", "def"), "def");

    s.SetString("I", "now a string"); // a setter can change the type
    EXPECT_EQ(s.GetString("I"), "now a string");
    EXPECT_EQ(s.GetInt("I", -1), -1);
}

TEST_F(SettingsTest, NothingIsWrittenUntilFlushAndUnsavedChangesCanBeDropped)
{
    eng::Settings s(m_dir.string());
    s.SetInt("A", 1);
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(s.Flush());
    EXPECT_TRUE(fs::exists(File()));

    s.SetInt("A", 2);
    // Reload reads the file again and drops the unsaved 2.
    s.Reload();
    EXPECT_EQ(s.GetInt("A"), 1);
}

TEST_F(SettingsTest, DeletionsPersist)
{
    {
        eng::Settings s(m_dir.string());
        s.SetInt("A", 1);
        s.SetInt("B", 2);
        s.Save();
        // Made after the save, so this deletion is still unwritten when the object goes out of
        // scope.
        s.DeleteKey("A");
        EXPECT_FALSE(s.HasKey("A"));
    } // the destructor writes what is pending
    {
        eng::Settings s(m_dir.string());
        EXPECT_FALSE(s.HasKey("A"));
        EXPECT_EQ(s.GetInt("B"), 2);
        s.DeleteAll();
    }
    eng::Settings s(m_dir.string());
    EXPECT_FALSE(s.HasKey("B"));
}

// A full disk: the app flushes every frame, yet the file is tried again only on the next change
// or once a wait has passed, the wait doubling while it fails.
TEST_F(SettingsTest, AFailedWriteKeepsTheOldFileAndIsRetriedOnAChangeOrAfterAWait)
{
    using namespace std::chrono_literals;
    // The store reads this variable through the lambda below, so the test moves time by changing
    // it.
    eng::Settings::Clock::time_point now{};
    eng::Settings s(m_dir.string());
    s.SetClock([&now] { return now; });
    s.SetInt("A", 1);
    ASSERT_TRUE(s.Flush());
    s.SetInt("A", 2);
    // Plays frames of 16 ms, flushing once in each and expecting failure every time, whether the
    // flush touched the disk or was still waiting.
    auto frames = [&](std::chrono::milliseconds span)
    {
        for (auto t = 0ms; t < span; t += 16ms, now += 16ms)
            EXPECT_FALSE(s.Flush());
    };
    {
        eng::FileFaultScope full(eng::FileStep::DiskFull);
        // A second holds 63 flushes. The first tries the disk and fails, and the others fall
        // within the wait, so one failure is counted.
        frames(1s);
        EXPECT_EQ(full.Failures(), 1) << "a second of frames";
        s.SetInt("B", 3);
        frames(16ms);
        EXPECT_EQ(full.Failures(), 2) << "a change is tried at once";
        // The waits end 4, 12 and 28 seconds into this span, which adds three failures to the two
        // before. The next wait is at least as long as the last, so it ends after the 30 seconds.
        frames(30s);
        EXPECT_EQ(full.Failures(), 5) << "then after 4, 8 and 16 s";
    }
    // A separate object reads what is on disk, while s still holds the newer value in memory.
    EXPECT_EQ(eng::Settings(m_dir.string()).GetInt("A"), 1) << "the old file is intact";
    // The longest delay is enough to end the current wait, however far it has grown.
    now += eng::Settings::kLongestRetryDelay;
    ASSERT_TRUE(s.Flush()) << "still pending, written once the disk has room";
    EXPECT_EQ(eng::Settings(m_dir.string()).GetInt("A"), 2);
    EXPECT_EQ(eng::Settings(m_dir.string()).GetInt("B"), 3);

    // After a write that worked, the first failure waits the shortest time again.
    s.SetInt("A", 4);
    // The fault stops after one failure, so the next real attempt succeeds. Advancing by the first
    // delay is enough only if the earlier success reset the wait.
    eng::FileFaultScope full(eng::FileFaults{.step = eng::FileStep::DiskFull, .times = 1});
    EXPECT_FALSE(s.Flush());
    now += eng::Settings::kFirstRetryDelay;
    EXPECT_TRUE(s.Flush());
    // The last flush before the app ends does not wait.
    s.SetInt("A", 5);
    {
        eng::FileFaultScope again(eng::FileFaults{.step = eng::FileStep::DiskFull, .times = 1});
        EXPECT_FALSE(s.Flush());
    }
    // The disk works again, but the clock has not moved since the failure, so an ordinary flush is
    // still waiting. Passing true skips the wait.
    EXPECT_FALSE(s.Flush());
    EXPECT_TRUE(s.Flush(true));
}

// The game switches its diagnostics off after start-up; a failure to keep the settings still
// reaches the log.
TEST_F(SettingsTest, AFailedWriteReachesTheLogWithLoggingOff)
{
    // SetIoLogSink returns the sink that was in place, which is kept so it can be put back after
    // the test's own routing.
    const eng::IoLogSink previous = eng::SetIoLogSink({});
    eng::RouteIoLogIntoLog();
    eng::SetLogEnabled(false);
    // Emptied so that the count below covers this test's messages alone.
    eng::ClearRecentLog();
    eng::Settings s(m_dir.string());
    s.SetInt("A", 1);
    {
        eng::FileFaultScope full(eng::FileStep::DiskFull);
        EXPECT_FALSE(s.Flush());
    }
    // Dropped because logging is off, which leaves the settings error as the one entry.
    eng::Log("a diagnostic");
    // The shared logging state is restored before the assertions, since a failed ASSERT leaves the
    // function at once.
    eng::SetLogEnabled(true);
    eng::SetIoLogSink(previous);
    const std::vector<std::string> log = eng::RecentLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with("error: settings: ")) << log[0];
}

TEST_F(SettingsTest, BrokenFilesReadAsEmptyAndAreKeptAsBackups)
{
    // Besides damaged text, this holds valid JSON that is not an object and a string with a byte
    // that is not UTF-8; all of them count as broken.
    const std::string broken[] = {"", "{\"A\": 1", "not json", "[1, 2, 3]", "\"text\"", "{\"A\": \"\xff\"}"};
    for (const std::string& text : broken)
    {
        SCOPED_TRACE(text);
        // Backups from the pass before are cleared, so exactly one must appear for this text.
        for (const fs::path& b : Backups())
            fs::remove(b);
        WriteFile(text);
        eng::Settings s(m_dir.string());
        EXPECT_FALSE(s.HasKey("A"));
        const auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        std::ifstream in(backups[0], std::ios::binary);
        // The backup holds the original bytes, so nothing is lost when the next flush writes a new
        // file.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);

        s.SetInt("A", 5);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(eng::Settings(m_dir.string()).GetInt("A"), 5);
        fs::remove(File());
    }
}

TEST_F(SettingsTest, ValuesOfUnknownTypeAreSkippedAndTheRestKept)
{
    // 3000000000 is above the largest 32-bit int, 2147483647, and 1e300 is beyond the range of a
    // float, so both are skipped like the values of other types. The file as a whole is readable,
    // so no backup is made.
    WriteFile(R"({"A": 1, "B": [1], "C": null, "D": true, "E": 3000000000, "F": 1e300, "G": "ok", "H": 0.5})");
    eng::Settings s(m_dir.string());
    EXPECT_EQ(s.GetInt("A"), 1);
    EXPECT_EQ(s.GetString("G"), "ok");
    EXPECT_EQ(s.GetFloat("H"), 0.5f);
    for (const char* key : {"B", "C", "D", "E", "F"})
        EXPECT_FALSE(s.HasKey(key)) << key;
    EXPECT_TRUE(Backups().empty());
}

TEST_F(SettingsTest, BadArgumentsAreRefused)
{
    eng::Settings s(m_dir.string());
    s.SetInt("", 1);
    // JSON has no way to write NaN or infinity, so they are refused when set and leave no key
    // behind.
    s.SetFloat("NAN", std::nanf(""));
    s.SetFloat("INF", std::numeric_limits<float>::infinity());
    EXPECT_FALSE(s.HasKey(""));
    EXPECT_FALSE(s.HasKey("NAN"));
    EXPECT_FALSE(s.HasKey("INF"));
}

TEST_F(SettingsTest, SetFolderSavesPendingChangesThenReadsTheNewFolder)
{
    const fs::path other = m_dir / "other";
    fs::create_directory(other);
    {
        eng::Settings s(other.string());
        s.SetInt("WHERE", 2);
    }
    eng::Settings s(m_dir.string());
    s.SetInt("WHERE", 1);
    s.SetFolder(other.string());
    EXPECT_EQ(s.GetInt("WHERE"), 2);
    EXPECT_EQ(s.FilePath(), (other / eng::Settings::FILE_NAME).string());
    // The pending 1 went to the old folder before the switch and did not overwrite the 2 in the
    // new one.
    EXPECT_EQ(eng::Settings(m_dir.string()).GetInt("WHERE"), 1);
}

} // namespace

namespace
{
TEST_F(SettingsTest, OverridesWinForThisRunAndNeverReachTheFile)
{
    {
        eng::Settings s(m_dir.string());
        s.SetString("store_page_url", "https://stored.example/");
        s.SetInt("rating_pop_up", 3);
        s.SetOverride("store_page_url", "http://127.0.0.1:1/page");
        // Overrides are given as text and interpreted by the getter: "7" reads as the int 7 and as
        // the string "7", while "0.5" reads as a float but gives GetInt its default.
        s.SetOverride("rating_pop_up", "7");
        s.SetOverride("ratio", "0.5");
        s.SetOverride("bad_int", "seven");
        EXPECT_EQ(s.GetString("store_page_url"), "http://127.0.0.1:1/page");
        EXPECT_EQ(s.GetInt("rating_pop_up"), 7);
        EXPECT_EQ(s.GetString("rating_pop_up"), "7");
        EXPECT_FLOAT_EQ(s.GetFloat("ratio"), 0.5f);
        EXPECT_EQ(s.GetInt("ratio", -1), -1);
        EXPECT_EQ(s.GetInt("bad_int", 4), 4);
        // The key counts as present although its text is no int, so HasKey does not promise that a
        // typed getter finds a value.
        EXPECT_TRUE(s.HasKey("bad_int"));
        s.SetInt("rating_pop_up", 9); // the stored value changes; the run still reads 7
        EXPECT_EQ(s.GetInt("rating_pop_up"), 7);
        ASSERT_TRUE(s.Save());
    }
    // A new object has no overrides, so it shows what was stored: the 9 set behind the override,
    // and no trace of the override-only key.
    eng::Settings again(m_dir.string());
    EXPECT_EQ(again.GetString("store_page_url"), "https://stored.example/");
    EXPECT_EQ(again.GetInt("rating_pop_up"), 9);
    EXPECT_FALSE(again.HasKey("bad_int"));
}
} // namespace
