#include "platform/io/Crypto.h"

#include "platform/io/IoLog.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <memory>

namespace eng
{
namespace
{
constexpr std::size_t kDesBlock = 8;

// Single DES lives in OpenSSL's legacy provider. It is loaded into a library context of our
// own so the rest of the process (TLS for downloads) keeps OpenSSL's usual set-up.
struct DesCipher
{
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* cipher = nullptr;
    std::string error;

    DesCipher()
    {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx || !OSSL_PROVIDER_load(ctx, "legacy") || !OSSL_PROVIDER_load(ctx, "default"))
        {
            error = "cannot load the OpenSSL legacy provider";
            return;
        }
        cipher = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
        if (!cipher)
            error = "DES-CBC is not available";
    }
};

const DesCipher& Des()
{
    static const DesCipher des; // built once, thread-safe; kept for the life of the process
    return des;
}

std::string OpenSslError(std::string_view what)
{
    std::string text(what);
    if (unsigned long code = ERR_get_error())
    {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    ERR_clear_error();
    return text;
}

std::optional<Bytes> Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return std::nullopt;
}

std::optional<Bytes> RunDes(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> in, std::string* error)
{
    const char* name = encrypt ? "DES encrypt" : "DES decrypt";
    if (key.size() != kDesBlock || iv.size() != kDesBlock)
        return Fail(error, std::string(name) + ": key and IV must be 8 bytes");
    if (!encrypt && (in.empty() || in.size() % kDesBlock != 0))
        return Fail(error, std::string(name) + ": cipher text of " + std::to_string(in.size()) +
                               " bytes is not a whole number of 8-byte blocks");
    if (in.size() > static_cast<std::size_t>(INT_MAX) - kDesBlock)
        return Fail(error, std::string(name) + ": input too large");
    const DesCipher& des = Des();
    if (!des.cipher)
        return Fail(error, std::string(name) + ": " + des.error);

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    Bytes out(in.size() + kDesBlock);
    int n1 = 0;
    int n2 = 0;
    // PKCS#7 padding is OpenSSL's default for block ciphers.
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), des.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) ||
        !EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())))
        return Fail(error, OpenSslError(name));
    if (!EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2))
        return Fail(error, OpenSslError(encrypt ? std::string(name) : std::string(name) + ": bad padding"));
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> MakeDecodeTable()
{
    std::array<int, 256> t{};
    for (int& v : t)
        v = -1;
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
    return t;
}
constexpr std::array<int, 256> kDecode = MakeDecodeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
} // namespace

std::optional<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> plain, std::string* error)
{
    return RunDes(true, key, iv, plain, error);
}

std::optional<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> cipher, std::string* error)
{
    return RunDes(false, key, iv, cipher, error);
}

Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations, std::size_t outLen)
{
    if (iterations < 1 || outLen < 1 || outLen > static_cast<std::size_t>(INT_MAX) ||
        password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    Bytes out(outLen);
    if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha1(), static_cast<int>(outLen), out.data()))
    {
        IoLog(OpenSslError("crypto: PBKDF2 failed"));
        return {};
    }
    return out;
}

Bytes RandomBytes(std::size_t n)
{
    Bytes out(n);
    if (n > 0 && (n > static_cast<std::size_t>(INT_MAX) || RAND_bytes(out.data(), static_cast<int>(n)) != 1))
    {
        IoLog(OpenSslError("crypto: no random bytes"));
        return {};
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3)
    {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2)
            v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c))
            clean += c;
    if (clean.size() % 4 != 0)
        return std::nullopt;

    Bytes out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4)
    {
        const bool last = i + 4 == clean.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t j = 0; j < 4; ++j)
        {
            const char c = clean[i + j];
            if (c == '=')
            {
                // Padding only in the last two places of the last group.
                if (!last || j < 2)
                    return std::nullopt;
                ++pad;
                v <<= 6;
                continue;
            }
            if (pad > 0)
                return std::nullopt; // a character after padding
            const int d = kDecode[static_cast<unsigned char>(c)];
            if (d < 0)
                return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2)
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1)
            out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

std::string Sha256Hex(std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i)
    {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

} // namespace eng
