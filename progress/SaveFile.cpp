#include "progress/SaveFile.h"

#include "platform/io/Crypto.h"
#include "platform/io/IoLog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

namespace game
{
namespace
{
constexpr std::size_t kIvSize = 8;
constexpr std::size_t kKeySize = 8;

// The process's save password: a setting of the build's deployment, set once before any game
// starts and read by the threads that save.
std::mutex g_passwordMutex;
std::string g_password = SaveFile::DEFAULT_PASSWORD;

void Log(const std::string& line) { eng::IoLog("save file: " + line); }
// The player's progress was not kept: logged even with diagnostics switched off.
void LogFailure(const std::string& line) { eng::IoLog("save file: " + line, eng::IoLogKind::Failure); }

// A suffix is part of one file name; it must not lead out of the data folder.
bool ValidExtend(std::string_view extend)
{
    return extend.find('/') == std::string_view::npos && extend.find('\\') == std::string_view::npos &&
           extend.find('\0') == std::string_view::npos;
}

bool IsUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size())
    {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len;
        char32_t cp;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            len = 4, cp = c & 0x07;
        else
            return false;
        if (i + len > s.size())
            return false;
        for (std::size_t k = 1; k < len; ++k)
        {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        const char32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

eng::Bytes DeriveKey(std::string_view password, std::span<const std::uint8_t> iv)
{
    return eng::Pbkdf2HmacSha1(password, iv, SaveFile::Iterations, kKeySize);
}

// The files known to hold a readable record: written by a save, or read by a load, and not
// changed since (same stamp). A save over such a file need not read it back first. What it knows
// is about files on disk, true for the whole process and every thread that saves.
std::mutex g_knownMutex;
std::map<std::string, eng::FileStamp> g_known;

// `seen`: the stamp the file had when it was read (none: take it now, just after a write).
void Remember(const std::string& path, std::optional<eng::FileStamp> seen = std::nullopt)
{
    const std::optional<eng::FileStamp> now = eng::StampOf(path);
    std::lock_guard lock(g_knownMutex);
    if (now && (!seen || *seen == *now))
        g_known[path] = *now;
    else
        g_known.erase(path);
}

void Forget(const std::string& path)
{
    std::lock_guard lock(g_knownMutex);
    g_known.erase(path);
}

bool KnownReadable(const std::string& path, const std::optional<eng::FileStamp>& stamp)
{
    std::lock_guard lock(g_knownMutex);
    auto it = g_known.find(path);
    return stamp && it != g_known.end() && it->second == *stamp;
}

// Whether the file at `path` holds a record we can read back.
bool Readable(const std::string& path, const SaveFile::Validator& isRecord)
{
    std::string text;
    std::string plain;
    return eng::ReadText(path, text) && SaveFile::TryDecrypt(text, SaveFile::Password(), plain) &&
           (!isRecord || isRecord(plain));
}
} // namespace

bool SaveFile::IsJsonObject(const std::string& json)
{
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    return !doc.is_discarded() && doc.is_object();
}

std::string SaveFile::Password()
{
    std::lock_guard lock(g_passwordMutex);
    return g_password;
}

bool SaveFile::SetPassword(std::string password)
{
    if (password.empty())
    {
        Log("password NULL");
        return false;
    }
    {
        std::lock_guard lock(g_passwordMutex);
        g_password = std::move(password);
    }
    // What was readable under the old password need not be under the new one.
    std::lock_guard lock(g_knownMutex);
    g_known.clear();
    return true;
}

std::string SaveFile::FilePath(std::string_view extend)
{
    return eng::DataPath(std::string(SAVE_FILE_NAME) + std::string(extend));
}

eng::IoResult SaveFile::Save(const std::string& json, std::string_view extend, const Validator& isRecord)
{
    if (!ValidExtend(extend))
        return eng::IoResult::Fail("save file: suffix \"" + std::string(extend) + "\" is not part of a file name");
    const std::optional<std::string> text = Encrypt(json, Password());
    if (!text)
        return eng::IoResult::Fail("save file: cannot encipher the record");

    const std::string path = FilePath(extend);
    std::string backup;
    // The file we wrote or read last needs no second look; one that changed behind our back
    // (or that we never read) is checked, and kept aside when it cannot be read.
    const std::optional<eng::FileStamp> stamp = eng::StampOf(path); // none: no file there yet
    if (stamp && !KnownReadable(path, stamp) && !Readable(path, isRecord))
    {
        if (eng::IoResult moved = eng::MoveAside(path, &backup); !moved)
        {
            LogFailure("cannot keep the unreadable file aside, so it is not replaced: " + moved.error);
            return moved;
        }
        Log("unreadable " + path + " kept as " + backup);
    }
    eng::IoResult written = eng::WriteAtomic(path, *text);
    if (written)
        Remember(path);
    else
    {
        Forget(path);
        LogFailure(written.error);
        // Put the old file back, so a failed save changes nothing, even when the file only
        // looked unreadable because reading it failed.
        if (!backup.empty())
        {
            if (eng::IoResult back = eng::Rename(backup, path); !back)
                LogFailure("the old file stays at " + backup + ": " + back.error);
        }
    }
    return written;
}

eng::IoResult SaveFile::KeepCopy(std::string_view extend, std::string* backup)
{
    if (!ValidExtend(extend))
        return eng::IoResult::Fail("save file: suffix \"" + std::string(extend) + "\" is not part of a file name");
    const std::string path = FilePath(extend);
    std::string name;
    eng::IoResult r = eng::CopyAside(path, &name);
    if (!r)
        return r;
    Log(path + " kept as " + name);
    if (backup)
        *backup = name;
    return r;
}

std::optional<std::string> SaveFile::Load(std::string_view extend, const Validator& isRecord)
{
    if (!ValidExtend(extend))
    {
        Log("suffix \"" + std::string(extend) + "\" is not part of a file name");
        return std::nullopt;
    }
    const std::string path = FilePath(extend);
    if (!eng::Exists(path))
    {
        eng::IoLog("First load game m_data!");
        return std::nullopt;
    }
    const std::optional<eng::FileStamp> seen = eng::StampOf(path);
    std::string text;
    if (eng::IoResult r = eng::ReadText(path, text); !r)
    {
        Log(r.error);
        return std::nullopt;
    }
    std::string plain;
    if (!TryDecrypt(text, Password(), plain))
        return std::nullopt;
    if (isRecord && !isRecord(plain))
    {
        Log(path + " deciphers to something that is not a record");
        return std::nullopt;
    }
    Remember(path, seen);
    return plain;
}

std::optional<std::string> SaveFile::Encrypt(std::string_view plainText, std::string_view password)
{
    if (password.empty())
    {
        Log("password NULL");
        return std::nullopt;
    }
    // One buffer: the IV, then the cipher text enciphered straight behind it.
    eng::Bytes buffer = eng::RandomBytes(kIvSize);
    if (buffer.size() != kIvSize)
        return std::nullopt;
    std::array<std::uint8_t, kIvSize> iv;
    std::copy(buffer.begin(), buffer.end(), iv.begin());
    buffer.reserve(kIvSize + plainText.size() + kIvSize);
    const eng::Bytes key = DeriveKey(password, iv);
    std::string error;
    if (!eng::DesCbcEncryptAppend(key, iv, eng::AsBytes(plainText), buffer, &error))
    {
        Log(error);
        return std::nullopt;
    }
    return eng::Base64Encode(buffer);
}

bool SaveFile::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText)
{
    plainText.clear();
    if (cipherText.empty() || password.empty())
        return false;
    const std::optional<eng::Bytes> bytes = eng::Base64Decode(cipherText);
    if (!bytes)
    {
        Log("not Base64 text");
        return false;
    }
    if (bytes->size() < kIvSize)
    {
        Log("only " + std::to_string(bytes->size()) + " bytes, fewer than the 8-byte IV");
        return false;
    }
    const std::span<const std::uint8_t> iv(bytes->data(), kIvSize);
    const std::span<const std::uint8_t> cipher(bytes->data() + kIvSize, bytes->size() - kIvSize);
    std::string error;
    const std::optional<eng::Bytes> plain = eng::DesCbcDecrypt(DeriveKey(password, iv), iv, cipher, &error);
    if (!plain)
    {
        Log(error);
        return false;
    }
    std::string text(plain->begin(), plain->end());
    if (!IsUtf8(text))
    {
        Log("deciphered text is not UTF-8");
        return false;
    }
    plainText = std::move(text);
    return true;
}

} // namespace game
