// The encrypted save file. A record's JSON text is enciphered with DES-CBC under a key derived
// from the save password and stored in the data folder as one Base64 line:
//   Base64( IV[8] || DES-CBC-PKCS7(key, IV, UTF-8 JSON) ),  key = PBKDF2-HMAC-SHA1(password, IV, 5)[0..8)
// A fresh random IV is drawn for every save. Stateless: class-level operations only.
#pragma once

#include "platform/io/FileSystem.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game
{

class SaveFile
{
  public:
    static constexpr const char* SAVE_FILE_NAME = "qv_savedata";
    // Files written under this password must stay readable, so it is only ever changed on
    // purpose, by a build that gives up older files.
    static constexpr const char* DEFAULT_PASSWORD = "pravolinket";
    static constexpr int Iterations = 5;

    // Says whether a deciphered text is a record this game wrote. A wrong password sometimes
    // deciphers to valid padding, so decryption alone does not prove a file is readable.
    using Validator = std::function<bool(const std::string& json)>;
    // The default validator: the text is a JSON object.
    static bool IsJsonObject(const std::string& json);

    // The password the key is derived from; DEFAULT_PASSWORD unless configured otherwise.
    static std::string Password();
    // An empty password is refused (logged, returns false).
    static bool SetPassword(std::string password);

    // Where the file lies: the data folder joined with SAVE_FILE_NAME + extend.
    static std::string FilePath(std::string_view extend = {});

    // Enciphers and writes the record as the whole new file. A file that is there but cannot
    // be read back is first kept under a backup name ("qv_savedata.bad-<time>"); if that fails,
    // nothing is written. Errors come back in the result; the old file is then untouched.
    static eng::IoResult Save(const std::string& json, std::string_view extend = {},
                              const Validator& isRecord = IsJsonObject);
    // Keeps a copy of the file as it is now under the backup name an unreadable one gets,
    // before a repaired record replaces it. Errors come back in the result.
    static eng::IoResult KeepCopy(std::string_view extend = {}, std::string* backup = nullptr);
    // The record's JSON text; none when the file is missing ("First load game m_data!"),
    // cannot be read or deciphered, or is not a record.
    static std::optional<std::string> Load(std::string_view extend = {}, const Validator& isRecord = IsJsonObject);

    // The file format above with a fresh IV; none (logged) for an empty password.
    static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view password);
    // The reverse. False, with plainText empty, for an empty text or password, invalid Base64,
    // fewer than 8 bytes, a wrong key or broken padding, or text that is not UTF-8.
    static bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);
};

} // namespace game
