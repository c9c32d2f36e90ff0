// The ciphers and encodings the save file needs: single DES in CBC mode with PKCS#7 padding,
// PBKDF2 with HMAC-SHA1, a secure random source, and standard Base64.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng
{

using Bytes = std::vector<std::uint8_t>;

inline std::span<const std::uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// key and iv are 8 bytes each. None (with *error set) on wrong sizes or a cipher failure.
std::optional<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> plain, std::string* error = nullptr);
// The same, appending the cipher text to `out` (left as it was on failure): a caller that
// writes a header first enciphers straight behind it, with no copy.
bool DesCbcEncryptAppend(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain, Bytes& out, std::string* error = nullptr);
// None on wrong sizes, a cipher text that is not a whole number of blocks, or bad padding.
std::optional<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> cipher, std::string* error = nullptr);

// RFC 2898 PBKDF2 over HMAC-SHA1. Empty when iterations < 1 or outLen < 1.
Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations, std::size_t outLen);

// n bytes from the system's secure random source; empty (and logged) if it fails.
Bytes RandomBytes(std::size_t n);

// Standard alphabet ("+", "/") with "=" padding, no line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Ignores whitespace and line breaks; none for any other character outside the alphabet,
// a length that is not a multiple of 4, or misplaced padding.
std::optional<Bytes> Base64Decode(std::string_view text);

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);

} // namespace eng
