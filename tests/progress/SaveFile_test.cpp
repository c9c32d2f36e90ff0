// The encrypted save file: round trips, the exact format (checked with the openssl command
// line), unreadable files, and interrupted saves.
#include "progress/SaveFile.h"

#include "platform/io/Crypto.h"
#include "platform/io/FileFaults.h"
#include "platform/io/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace game;

namespace fs = std::filesystem;
using game::SaveFile;

namespace
{

const std::string kRecord = R"({"m_levels":[3,2,0],"m_fireBest":17,"name":"caf\u00e9"})";
// Stands for the earlier content of the file, and differs from kRecord so that a test can tell
// which of the two survived.
const std::string kOlder = R"({"m_levels":[1],"m_fireBest":0})";

// Gives each test a folder of its own and direct access to the raw file, so that what SaveFile
// writes can be inspected and what it reads can be forged. The data folder and the password are
// shared by the whole process, so TearDown sets both back for the next test.
class SaverTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "tovara-save-XXXXXX").string();
        // mkdtemp fills in the X's in place, so templ holds the real folder name only after this
        // call.
        ASSERT_NE(::mkdtemp(templ.data()), nullptr);
        m_dir = templ;
        eng::SetDataDir(m_dir.string());
    }
    void TearDown() override
    {
        SaveFile::SetPassword(SaveFile::DEFAULT_PASSWORD);
        eng::SetDataDir("");
        fs::remove_all(m_dir);
    }

    std::string File() const { return (m_dir / SaveFile::SAVE_FILE_NAME).string(); }
    std::string FileText() const
    {
        std::string text;
        EXPECT_TRUE(eng::ReadText(File(), text));
        return text;
    }
    // Goes past SaveFile, which therefore sees the result as a file changed by someone else. The
    // temporary stream closes at the end of the statement, so the text is in the file on return.
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }

    // Finds the copies of the save file only, in no particular order; copies of other files have
    // another prefix.
    std::vector<fs::path> Backups() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            if (e.path().filename().string().starts_with("qv_savedata.bad-"))
                out.push_back(e.path());
        return out;
    }

    fs::path m_dir;
};

TEST_F(SaverTest, SaveThenLoadGivesTheSameRecordFromOneBase64Line)
{
    EXPECT_FALSE(SaveFile::Load()); // no file yet
    ASSERT_TRUE(SaveFile::Save(kRecord));
    EXPECT_EQ(SaveFile::Load(), kRecord);

    const std::string text = FileText();
    // The search covers the whole text, so a line break anywhere would fail it too.
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    const auto bytes = eng::Base64Decode(text);
    ASSERT_TRUE(bytes);
    // IV, then the record padded to whole 8-byte blocks.
    EXPECT_EQ(bytes->size(), 8 + (kRecord.size() / 8 + 1) * 8);
}

TEST_F(SaverTest, EverySaveDrawsAFreshIv)
{
    ASSERT_TRUE(SaveFile::Save(kRecord));
    const std::string first = FileText();
    ASSERT_TRUE(SaveFile::Save(kRecord));
    const std::string second = FileText();
    EXPECT_NE(first, second);
    // Ten Base64 characters carry 60 bits, which lie within the 64 bits of the IV. A difference
    // here therefore comes from the IV and not from the encrypted record.
    EXPECT_NE(first.substr(0, 10), second.substr(0, 10)); // the IV is the first 8 bytes

    std::string a, b;
    // Both texts give the same record although they differ, because the IV needed for decryption
    // is read from the text itself.
    ASSERT_TRUE(SaveFile::TryDecrypt(first, SaveFile::DEFAULT_PASSWORD, a));
    ASSERT_TRUE(SaveFile::TryDecrypt(second, SaveFile::DEFAULT_PASSWORD, b));
    EXPECT_EQ(a, kRecord);
    EXPECT_EQ(b, kRecord);
}

TEST_F(SaverTest, SuffixNamesAnotherFileAndMustStayInTheFolder)
{
    ASSERT_TRUE(SaveFile::Save(kOlder, "_backup"));
    EXPECT_TRUE(fs::exists(m_dir / "qv_savedata_backup"));
    // The file with the suffix does not stand in for the plain one.
    EXPECT_FALSE(SaveFile::Load());
    EXPECT_EQ(SaveFile::Load("_backup"), kOlder);

    // A slash would turn the suffix into a path, so saving and loading both refuse it.
    EXPECT_FALSE(SaveFile::Save(kRecord, "/../escape"));
    EXPECT_FALSE(SaveFile::Load("/../escape"));
    EXPECT_FALSE(fs::exists(m_dir.parent_path() / "escape"));
}

TEST_F(SaverTest, UnreadableFilesLoadAsNone)
{
    // These three are well-formed encrypted texts. The first fails for its password; the other two
    // decrypt properly and are turned down for what they hold, a JSON array and plain text.
    const std::string underOtherPassword = *SaveFile::Encrypt(kRecord, "another");
    const std::string notARecord = *SaveFile::Encrypt("[1, 2, 3]", SaveFile::DEFAULT_PASSWORD);
    const std::string notJson = *SaveFile::Encrypt("hello", SaveFile::DEFAULT_PASSWORD);
    // Padding makes even the shortest record one block long, so a file that ends after the IV
    // cannot be complete.
    eng::Bytes ivOnly(8, 0x42);
    // The 12 bytes after the IV are not a multiple of the 8-byte block.
    eng::Bytes partialBlock(8 + 12, 0x42);
    const std::pair<const char*, std::string> cases[] = {
        {"three letters", "abc"},
        {"empty", ""},
        {"fewer than 8 bytes", eng::Base64Encode(eng::Bytes(5, 1))},
        {"IV only", eng::Base64Encode(ivOnly)},
        {"partial block", eng::Base64Encode(partialBlock)},
        {"other password", underOtherPassword},
        {"not Base64", "!!!!" + underOtherPassword},
        {"not an object", notARecord},
        {"not JSON", notJson},
    };
    for (const auto& [name, text] : cases)
    {
        WriteFile(text);
        EXPECT_FALSE(SaveFile::Load()) << name;
    }
}

TEST_F(SaverTest, TryDecryptFailsCleanly)
{
    // Starts with text in it, to show that a failed call clears the output and leaves nothing old
    // for the caller to use.
    std::string plain = "junk";
    EXPECT_FALSE(SaveFile::TryDecrypt("", SaveFile::DEFAULT_PASSWORD, plain));
    EXPECT_EQ(plain, "");
    plain = "junk";
    EXPECT_FALSE(SaveFile::TryDecrypt("AAAAAAAA", SaveFile::DEFAULT_PASSWORD, plain)); // 6 bytes
    EXPECT_EQ(plain, "");
    const std::string text = *SaveFile::Encrypt(kRecord, SaveFile::DEFAULT_PASSWORD);
    plain = "junk";
    EXPECT_FALSE(SaveFile::TryDecrypt(text, "", plain));
    EXPECT_EQ(plain, "");

    EXPECT_FALSE(SaveFile::Encrypt(kRecord, ""));
    const std::string empty = *SaveFile::Encrypt("", "p");
    EXPECT_TRUE(SaveFile::TryDecrypt(empty, "p", plain));
    EXPECT_EQ(plain, "");
}

TEST_F(SaverTest, ValidatorRejectsRecordsItDoesNotRecognise)
{
    ASSERT_TRUE(SaveFile::Save(kRecord));
    // The validator receives the decrypted text. The same file loads or not depending on its
    // answer alone, so a record can be refused after decryption has succeeded.
    auto wantsFireBest = [](const std::string& json) { return json.find("m_fireBest") != std::string::npos; };
    auto wantsOther = [](const std::string& json) { return json.find("m_other") != std::string::npos; };
    EXPECT_EQ(SaveFile::Load({}, wantsFireBest), kRecord);
    EXPECT_FALSE(SaveFile::Load({}, wantsOther));
}

TEST_F(SaverTest, ConfiguredPasswordIsUsedAndTheDefaultStillReadsOldFiles)
{
    ASSERT_TRUE(SaveFile::Save(kOlder)); // under the default
    ASSERT_TRUE(SaveFile::SetPassword("deployment-secret"));
    // Load tries the current password only. The file written under the default becomes readable
    // again once the default is set back.
    EXPECT_FALSE(SaveFile::Load());
    EXPECT_FALSE(SaveFile::SetPassword(""));
    // A refused password leaves the earlier one in force.
    EXPECT_EQ(SaveFile::Password(), "deployment-secret");
    SaveFile::SetPassword(SaveFile::DEFAULT_PASSWORD);
    EXPECT_EQ(SaveFile::Load(), kOlder);
}

TEST_F(SaverTest, ReplacingAnUnreadableFileKeepsItUnderABackupName)
{
    // One old file is not an encrypted text at all, the other is a good one under another
    // password. Neither can be read here, and both have to be kept.
    const std::string otherPassword = *SaveFile::Encrypt(kOlder, "another");
    for (const std::string& old : {std::string("abc"), otherPassword})
    {
        // Removes the copy of the previous round, so that the single one found below belongs to
        // this round.
        for (const fs::path& b : Backups())
            fs::remove(b);
        WriteFile(old);
        ASSERT_TRUE(SaveFile::Save(kRecord));
        EXPECT_EQ(SaveFile::Load(), kRecord);
        const auto backups = Backups();
        ASSERT_EQ(backups.size(), 1u);
        std::string kept;
        ASSERT_TRUE(eng::ReadText(backups[0].string(), kept));
        EXPECT_EQ(kept, old);
    }
    // A readable file is simply replaced.
    ASSERT_TRUE(SaveFile::Save(kOlder));
    // Still the copy from the last round: replacing a readable file added none.
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(SaverTest, OnlyTheNewestFewUnreadableFilesAreKept)
{
    // More breakages than one second's stamp: the copies get "-2" ... "-12", and "-10" is newer
    // than "-9". Another file's copy is left alone.
    std::ofstream(m_dir / "settings.bad-20200101-000000") << "other";
    std::vector<std::string> kept;
    for (int i = 0; i < 12; ++i)
    {
        // The number in the text shows afterwards which rounds' copies survived.
        const std::string text = "broken " + std::to_string(i);
        WriteFile(text);
        // Each round breaks the file and saves over it, which sets one copy aside and drops the
        // oldest once there are too many.
        ASSERT_TRUE(SaveFile::Save(kRecord));
        kept.push_back(text);
    }
    std::vector<std::string> texts;
    for (const fs::path& b : Backups())
    {
        std::string t;
        ASSERT_TRUE(eng::ReadText(b.string(), t));
        texts.push_back(t);
    }
    // The folder is listed in no set order, so both lists are sorted before they are compared.
    // Sorting as text puts 10 before 9, which does not matter as both are sorted alike.
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> newest(kept.end() - eng::kKeptBadCopies, kept.end());
    std::sort(newest.begin(), newest.end());
    EXPECT_EQ(texts, newest);
    EXPECT_TRUE(fs::exists(m_dir / "settings.bad-20200101-000000"));
}

TEST_F(SaverTest, OnlyAFileThatChangedBehindOurBackIsReadBeforeItIsReplaced)
{
    // Our own file (written, or read by a load) is replaced without a look: with every read
    // failing, the save still goes through and keeps nothing aside.
    ASSERT_TRUE(SaveFile::Save(kOlder));
    {
        // If the save looked at the old file first, the failing read would show up as a failed
        // save or a copy set aside.
        eng::FileFaultScope noReads(eng::FileStep::Read);
        ASSERT_TRUE(SaveFile::Save(kRecord));
    }
    EXPECT_TRUE(Backups().empty());
    WriteFile(*SaveFile::Encrypt(kOlder, SaveFile::Password()));
    // This load is what makes the file known. WriteFile had just replaced it from outside, so
    // without the load the next save would have to read it.
    ASSERT_EQ(SaveFile::Load(), kOlder);
    {
        eng::FileFaultScope noReads(eng::FileStep::Read);
        ASSERT_TRUE(SaveFile::Save(kRecord));
    }
    EXPECT_TRUE(Backups().empty());

    // Changed behind our back, or readable only under another password: it is read, found
    // unreadable and kept.
    WriteFile("garbage");
    ASSERT_TRUE(SaveFile::Save(kRecord));
    ASSERT_EQ(Backups().size(), 1u);
    // The file itself has not changed since the last save, but the new password cannot read it.
    // Knowing the file is therefore not enough after a change of password, and it is set aside as
    // the second copy.
    ASSERT_TRUE(SaveFile::SetPassword("another"));
    ASSERT_TRUE(SaveFile::Save(kRecord)); // the file of the old password
    EXPECT_EQ(Backups().size(), 2u);
    EXPECT_EQ(SaveFile::Load(), kRecord);
}

TEST_F(SaverTest, AFailedSaveOverAnUnreadableFileLeavesItWhereItWas)
{
    // Rename: it cannot be kept aside, so it is not replaced. DiskFull: it was kept aside,
    // the new file failed, and it is put back.
    for (eng::FileStep step : {eng::FileStep::Rename, eng::FileStep::DiskFull})
    {
        SCOPED_TRACE(eng::FileStepName(step));
        WriteFile("abc");
        {
            // The fault ends with this block, so the checks below read the folder normally.
            eng::FileFaultScope fault(step);
            EXPECT_FALSE(SaveFile::Save(kRecord));
        }
        EXPECT_EQ(FileText(), "abc");
        // No copy may be left in either case: with Rename none could be made, and with DiskFull it
        // went back to its old name.
        EXPECT_TRUE(Backups().empty());
    }
}

// Runs the same interrupted save once for each file step in the list below.
class InterruptedSave : public SaverTest, public ::testing::WithParamInterface<eng::FileStep>
{
};

TEST_P(InterruptedSave, LeavesTheOldRecordLoadable)
{
    ASSERT_TRUE(SaveFile::Save(kOlder));
    {
        eng::FileFaultScope fault(GetParam());
        eng::IoResult r = SaveFile::Save(kRecord);
        EXPECT_FALSE(r.ok);
        // The failure has to come with a text, so that a caller can log a reason.
        EXPECT_FALSE(r.error.empty());
    }
    EXPECT_EQ(SaveFile::Load(), kOlder);
    // The old file was readable, so a failed save has no cause to set it aside.
    EXPECT_TRUE(Backups().empty());
    // Whatever the interrupted save left in the folder must not block the next one.
    ASSERT_TRUE(SaveFile::Save(kRecord));
    EXPECT_EQ(SaveFile::Load(), kRecord);
}

// Read is not in the list, because a save over a file SaveFile already knows succeeds with reads
// failing, so it would not be interrupted.
INSTANTIATE_TEST_SUITE_P(EveryFileStep, InterruptedSave,
                         ::testing::Values(eng::FileStep::Open, eng::FileStep::Write, eng::FileStep::DiskFull,
                                           eng::FileStep::Flush, eng::FileStep::Sync, eng::FileStep::Close,
                                           eng::FileStep::Rename),
                         [](const auto& test)
                         {
                             // Test names may not contain spaces, so those in the step's name are
                             // removed.
                             std::string n = eng::FileStepName(test.param);
                             std::erase(n, ' ');
                             return n;
                         });

// The openssl command line is an independent implementation of the same format.
class OpenSslCli : public SaverTest
{
  protected:
    void SetUp() override
    {
        // This override replaces the base version, which has to be called for the folder to exist.
        SaverTest::SetUp();
        // Skipping in SetUp leaves out the test body, while TearDown still removes the folder.
        if (std::system("openssl version >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "no openssl command";
    }

    // Returns what the command prints. The output may be binary, so it is appended by length and
    // zero bytes survive. A non-zero exit status fails the test but still returns the text.
    static std::string Run(const std::string& command)
    {
        std::string out;
        if (std::FILE* p = ::popen(command.c_str(), "r"))
        {
            char buf[4096];
            std::size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
                out.append(buf, n);
            EXPECT_EQ(::pclose(p), 0) << command;
        }
        return out;
    }

    static std::string Hex(std::span<const std::uint8_t> bytes)
    {
        std::string s;
        char b[3];
        for (std::uint8_t v : bytes)
        {
            std::snprintf(b, sizeof b, "%02x", v);
            s += b;
        }
        return s;
    }

    // Derives the DES key as the save format does: PBKDF2 with SHA-1, five rounds and the file's
    // IV as the salt, so a new IV also means a new key. The tool prints pairs of hex digits split
    // by colons; without these and the line break, 8 bytes leave 16 digits.
    static std::string KeyHex(const std::string& password, const std::string& ivHex)
    {
        std::string key = Run("openssl kdf -keylen 8 -kdfopt digest:SHA1 -kdfopt pass:" + password +
                              " -kdfopt hexsalt:" + ivHex + " -kdfopt iter:5 PBKDF2");
        std::erase_if(key, [](char c) { return c == ':' || c == '\n'; });
        return key;
    }
};

TEST_F(OpenSslCli, DecipherAFileThisGameWrote)
{
    ASSERT_TRUE(SaveFile::Save(kRecord));
    const eng::Bytes bytes = *eng::Base64Decode(FileText());
    const std::string ivHex = Hex(std::span(bytes).first(8));
    const std::string keyHex = KeyHex(SaveFile::DEFAULT_PASSWORD, ivHex);
    // Stops here if the key could not be derived, before a bad one reaches the decryption.
    ASSERT_EQ(keyHex.size(), 16u);

    const std::string cipherFile = (m_dir / "cipher.bin").string();
    // Leaves out the first 8 bytes, because the command takes the IV as an argument and expects
    // only encrypted blocks in its input.
    std::ofstream(cipherFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data() + 8), static_cast<std::streamsize>(bytes.size() - 8));
    // DES is in OpenSSL's legacy provider. Naming one provider stops the default one from loading
    // by itself, so both are named.
    const std::string plain = Run("openssl enc -d -des-cbc -provider legacy -provider default -K " + keyHex + " -iv " +
                                  ivHex + " -in " + cipherFile);
    EXPECT_EQ(plain, kRecord);
}

TEST_F(OpenSslCli, LoadAFileTheCommandLineWrote)
{
    // Any 8 bytes will do as the IV, provided the key is derived from the same ones.
    const std::string ivHex = "0f1e2d3c4b5a6978";
    const std::string keyHex = KeyHex(SaveFile::DEFAULT_PASSWORD, ivHex);
    const std::string plainFile = (m_dir / "plain.json").string();
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // openssl reads it.
    std::ofstream(plainFile, std::ios::binary) << kOlder;
    const std::string cipher = Run("openssl enc -des-cbc -provider legacy -provider default -K " + keyHex + " -iv " +
                                   ivHex + " -in " + plainFile);
    eng::Bytes file;
    // Turns each pair of digits into one byte, so "0f" gives 15 and the 16 digits give 8 bytes.
    for (std::size_t i = 0; i < ivHex.size(); i += 2)
        file.push_back(static_cast<std::uint8_t>(std::stoi(ivHex.substr(i, 2), nullptr, 16)));
    // Builds the layout SaveFile expects, IV first and then the blocks: 31 characters of record
    // padded to 32 make a file of 40 bytes before Base64.
    file.insert(file.end(), cipher.begin(), cipher.end());
    WriteFile(eng::Base64Encode(file));
    EXPECT_EQ(SaveFile::Load(), kOlder);
}

} // namespace
