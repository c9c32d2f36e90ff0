/*
 * Enciphers and deciphers with single DES, derives key bytes from passwords, draws random bytes,
 * and turns bytes into Base64 or hex text. The three DES entry points share RunDes, which takes
 * one process-wide cipher from Des() and a context kept per thread. Pbkdf2HmacSha1 likewise keeps
 * one HmacSha1 per thread, whose Key must succeed before Mac is used. DES failures hand their text
 * back through *error, while OpenSSL failures in key derivation and the random source go to the
 * log.
 */
#include "platform/io/Crypto.h"

#include "platform/io/IoLog.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>

#include <sys/random.h>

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
    // Stays null when any set-up step fails; RunDes tests it and then reports `error`.
    EVP_CIPHER* cipher = nullptr;
    std::string error;

    DesCipher()
    {
        ctx = OSSL_LIB_CTX_new();
        // Loading a provider by name stops OpenSSL from adding the default one by itself, so both
        // are named here.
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

// Adds the oldest queued OpenSSL error to `what`, then empties the thread's queue so that
// leftovers are not reported with a later failure.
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

bool Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

// Appends the result to `out`. One cipher context per thread, kept between calls.
bool RunDes(bool encrypt, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
            std::span<const std::uint8_t> in, Bytes& out, std::string* error)
{
    const char* name = encrypt ? "DES encrypt" : "DES decrypt";
    // OpenSSL gets bare pointers and reads 8 bytes from each, so the sizes must be checked before
    // the call.
    if (key.size() != kDesBlock || iv.size() != kDesBlock)
        return Fail(error, std::string(name) + ": key and IV must be 8 bytes");
    // Padding adds at least one byte, so even empty plain text enciphers to one block; empty
    // cipher text therefore cannot be genuine.
    if (!encrypt && (in.empty() || in.size() % kDesBlock != 0))
        return Fail(error, std::string(name) + ": cipher text of " + std::to_string(in.size()) +
                               " bytes is not a whole number of 8-byte blocks");
    // OpenSSL counts in int; leaving room for one more block keeps n1 + n2 within range too.
    if (in.size() > static_cast<std::size_t>(INT_MAX) - kDesBlock)
        return Fail(error, std::string(name) + ": input too large");
    const DesCipher& des = Des();
    if (!des.cipher)
        return Fail(error, std::string(name) + ": " + des.error);

    thread_local const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                                           &EVP_CIPHER_CTX_free);
    const std::size_t start = out.size();
    // Room for the longest result: 16 plain bytes become 24, since a full block of padding
    // follows. For 13 bytes this reserves 21, and the last resize trims it to 16.
    out.resize(start + in.size() + kDesBlock);
    int n1 = 0;
    int n2 = 0;
    // PKCS#7 padding is OpenSSL's default for block ciphers.
    const bool ok = ctx && EVP_CipherInit_ex2(ctx.get(), des.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) &&
                    EVP_CipherUpdate(ctx.get(), out.data() + start, &n1, in.data(), static_cast<int>(in.size()));
    // The final call writes the padded last block when enciphering; when deciphering it checks the
    // padding and releases the last bytes. They go n1 bytes in, right behind what the update
    // wrote.
    if (!ok || !EVP_CipherFinal_ex(ctx.get(), out.data() + start + n1, &n2))
    {
        // Callers that append rely on getting their buffer back at its old length. The reset
        // clears the half-finished state from the context this thread will use again.
        out.resize(start);
        if (ctx)
            EVP_CIPHER_CTX_reset(ctx.get());
        // With `ok` true only the final step can have failed, which for deciphering means the
        // padding did not check out.
        return Fail(error, OpenSslError(ok && !encrypt ? std::string(name) + ": bad padding" : std::string(name)));
    }
    out.resize(start + static_cast<std::size_t>(n1 + n2));
    return true;
}

// SHA-1 as fetched once from OpenSSL, and HMAC keyed with one password: the digest states after
// the inner and outer key blocks, worked out once per password and thread and copied per use.
struct HmacSha1
{
    static constexpr std::size_t kBlock = 64;
    static constexpr std::size_t kSize = 20;

    // None of these four are checked here; Key refuses to work if one is null.
    EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    EVP_MD_CTX* inner = EVP_MD_CTX_new();
    EVP_MD_CTX* outer = EVP_MD_CTX_new();
    EVP_MD_CTX* work = EVP_MD_CTX_new();
    // The password that `inner` and `outer` were built from, meaningful only while `keyed` is
    // true.
    std::string key;
    bool keyed = false;

    HmacSha1() = default;
    // A copy would free the same OpenSSL objects twice.
    HmacSha1(const HmacSha1&) = delete;
    HmacSha1& operator=(const HmacSha1&) = delete;
    ~HmacSha1()
    {
        EVP_MD_CTX_free(work);
        EVP_MD_CTX_free(outer);
        EVP_MD_CTX_free(inner);
        EVP_MD_free(sha1);
    }

    bool Key(std::string_view password)
    {
        if (keyed && key == password)
            return true;
        // Cleared before the states are touched, so a failure halfway cannot leave the old
        // password matching half-changed states.
        keyed = false;
        if (!sha1 || !inner || !outer || !work)
            return false;
        std::uint8_t block[kBlock] = {};
        // HMAC wants a key of exactly one block. A 70-byte password is replaced by its 20-byte
        // hash, a shorter one is used as it is, and zeros fill the rest.
        if (password.size() > kBlock)
        {
            unsigned int len = 0;
            if (!EVP_DigestInit_ex2(work, sha1, nullptr) || !EVP_DigestUpdate(work, password.data(), password.size()) ||
                !EVP_DigestFinal_ex(work, block, &len))
                return false;
        }
        else if (!password.empty())
            std::memcpy(block, password.data(), password.size());
        std::uint8_t innerPad[kBlock];
        std::uint8_t outerPad[kBlock];
        for (std::size_t i = 0; i < kBlock; ++i)
        {
            innerPad[i] = block[i] ^ 0x36;
            outerPad[i] = block[i] ^ 0x5c;
        }
        // Each state has taken in one whole block and is left unfinished, so that Mac can copy it
        // and carry on from there.
        if (!EVP_DigestInit_ex2(inner, sha1, nullptr) || !EVP_DigestUpdate(inner, innerPad, kBlock) ||
            !EVP_DigestInit_ex2(outer, sha1, nullptr) || !EVP_DigestUpdate(outer, outerPad, kBlock))
            return false;
        key.assign(password);
        keyed = true;
        return true;
    }

    // mac = HMAC(key, a || b)
    bool Mac(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::uint8_t* mac)
    {
        unsigned int len = 0;
        // Works on copies, so `inner` and `outer` stay ready for the next call. Both inputs are
        // consumed before `mac` is written, so `mac` may overlap `a`, as the loop in
        // Pbkdf2HmacSha1 needs.
        return EVP_MD_CTX_copy_ex(work, inner) && EVP_DigestUpdate(work, a.data(), a.size()) &&
               EVP_DigestUpdate(work, b.data(), b.size()) && EVP_DigestFinal_ex(work, mac, &len) &&
               EVP_MD_CTX_copy_ex(work, outer) && EVP_DigestUpdate(work, mac, kSize) &&
               EVP_DigestFinal_ex(work, mac, &len);
    }
};

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverts kAlphabet at compile time: 'B' gives 1, '/' gives 63, and characters outside the
// alphabet, '=' included, give -1.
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
    Bytes out;
    if (!RunDes(true, key, iv, plain, out, error))
        return std::nullopt;
    return out;
}

bool DesCbcEncryptAppend(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         std::span<const std::uint8_t> plain, Bytes& out, std::string* error)
{
    return RunDes(true, key, iv, plain, out, error);
}

std::optional<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                   std::span<const std::uint8_t> cipher, std::string* error)
{
    Bytes out;
    if (!RunDes(false, key, iv, cipher, out, error))
        return std::nullopt;
    return out;
}

Bytes Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations, std::size_t outLen)
{
    if (iterations < 1 || outLen < 1 || outLen > static_cast<std::size_t>(INT_MAX) ||
        password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    // Remembers one password per thread: repeated calls with the same one skip the key set-up,
    // while alternating between two rebuilds it each time.
    thread_local HmacSha1 hmac;
    if (!hmac.Key(password))
    {
        IoLog(OpenSslError("crypto: PBKDF2 failed"));
        return {};
    }
    Bytes out(outLen);
    // Each round yields 20 bytes and block numbers start at 1. An outLen of 32 takes blocks 1 and
    // 2, with only 12 bytes used from the second.
    for (std::uint32_t block = 1; (block - 1) * HmacSha1::kSize < outLen; ++block)
    {
        // The block number goes behind the salt as four bytes, highest first, as the standard lays
        // down.
        const std::uint8_t index[4] = {static_cast<std::uint8_t>(block >> 24), static_cast<std::uint8_t>(block >> 16),
                                       static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
        std::uint8_t u[HmacSha1::kSize];
        std::uint8_t t[HmacSha1::kSize];
        bool ok = hmac.Mac(salt, index, u);
        std::memcpy(t, u, sizeof t);
        // The first HMAC already counts as one iteration, so this runs iterations - 1 times. Each
        // pass hashes the previous result and folds it into `t` by XOR.
        for (int i = 1; ok && i < iterations; ++i)
        {
            ok = hmac.Mac(std::span<const std::uint8_t>(u), {}, u);
            for (std::size_t k = 0; k < sizeof t; ++k)
                t[k] ^= u[k];
        }
        if (!ok)
        {
            IoLog(OpenSslError("crypto: PBKDF2 failed"));
            return {};
        }
        const std::size_t at = (block - 1) * HmacSha1::kSize;
        std::memcpy(out.data() + at, t, std::min(HmacSha1::kSize, outLen - at));
    }
    return out;
}

Bytes RandomBytes(std::size_t n)
{
    // The kernel's secure source, read directly: one system call, none of the library's
    // generator state to wake up.
    Bytes out(n);
    std::size_t got = 0;
    // The kernel may hand over fewer bytes than asked or be interrupted by a signal, so the loop
    // goes on from what has arrived.
    while (got < n)
    {
        const ssize_t r = ::getrandom(out.data() + got, n - got, 0);
        if (r > 0)
            got += static_cast<std::size_t>(r);
        else if (r < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    // If the kernel source gave out early, OpenSSL's generator fills only the missing tail; its
    // length is an int, hence the range check.
    if (got < n &&
        (n - got > static_cast<std::size_t>(INT_MAX) || RAND_bytes(out.data() + got, static_cast<int>(n - got)) != 1))
    {
        IoLog(OpenSslError("crypto: no random bytes"));
        return {};
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes)
{
    // Four characters for each group of three bytes, counting a partial one: 4 bytes give 8
    // characters. Filling with '=' first means the tail below only overwrites the places that
    // carry data.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3, o += 4)
    {
        // Three bytes make 24 bits, cut into four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22,
        // 5, 46, or "TWFu".
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0)
    {
        // One byte left, such as "M", gives indexes 19 and 16, so "TQ=="; with two left a third
        // character is set.
        std::uint32_t v = bytes[i] << 16;
        if (rest == 2)
            v |= bytes[i + 1] << 8;
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2)
            o[2] = kAlphabet[(v >> 6) & 63];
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
    // Counted after whitespace is dropped. Empty text passes and decodes to an empty result, not
    // to none.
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
                // Shifting in zeros keeps the real bits in their usual places: "TQ==" gives
                // 0x4D0000, and the two pads leave only the byte 0x4D to be written.
                v <<= 6;
                continue;
            }
            if (pad > 0)
                return std::nullopt; // a character after padding
            // The cast keeps characters above 127 from becoming negative indexes.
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
    // An empty string means the digest failed, since empty input still has a hash of 64 digits.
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
