// Crypto primitives against published vectors (FIPS 81 and the classic DES example,
// RFC 6070, RFC 4648) and their failure paths.
#include "platform/io/Crypto.h"

#include <gtest/gtest.h>

namespace
{

// Compares the crypto and encoding functions with known outputs written as hex or Base64 text. Hex
// turns such text into bytes, two digits at a time, and ToHex turns results back for comparison.
// The DES tests encrypt, decrypt and then spoil the input; the PBKDF2 and Base64 tests are tables
// of inputs and outputs. Failure is expected as an empty optional, a false return or empty bytes,
// depending on the function.
eng::Bytes Hex(std::string_view hex)
{
    eng::Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Writes the high four bits first and in lower case, so expected strings in the tables must be
// lower case too.
std::string ToHex(const eng::Bytes& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::uint8_t b : bytes)
    {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

struct DesCase
{
    const char* name;
    const char* key;
    const char* iv;
    eng::Bytes plain;
    const char* cipher; // full output including the PKCS#7 block
};

TEST(DesCbc, PublishedVectorsWithPaddingBlock)
{
    // The trailing space matters: it makes the text 24 bytes, three whole blocks, so a full block
    // of padding follows and the output is 32 bytes.
    const std::string fips = "Now is the time for all ";
    const DesCase cases[] = {
        // FIPS 81 CBC example; the last block is the 8 bytes of padding.
        {"fips81", "0123456789abcdef", "1234567890abcdef", eng::Bytes(fips.begin(), fips.end()),
         "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f662c16a27e4fcf277"},
        // The classic single-block example; a zero IV makes the first block plain DES.
        {"classic", "133457799bbcdff1", "0000000000000000", Hex("0123456789abcdef"),
         "85e813540f0ab40577a2a9308f18d27b"},
    };
    for (const DesCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto enc = eng::DesCbcEncrypt(Hex(c.key), Hex(c.iv), c.plain);
        // Must stop here on failure, because the next lines read the optional's contents.
        ASSERT_TRUE(enc);
        EXPECT_EQ(ToHex(*enc), c.cipher);
        auto dec = eng::DesCbcDecrypt(Hex(c.key), Hex(c.iv), *enc);
        ASSERT_TRUE(dec);
        EXPECT_EQ(*dec, c.plain);

        // Enciphered behind a header already in the buffer, the same bytes follow it.
        eng::Bytes buffer = Hex("cafe");
        ASSERT_TRUE(eng::DesCbcEncryptAppend(Hex(c.key), Hex(c.iv), c.plain, buffer));
        EXPECT_EQ(ToHex(buffer), std::string("cafe") + c.cipher);
    }
    eng::Bytes buffer = Hex("cafe");
    // The two-byte key makes the call fail; the header must not be followed by a partial result.
    EXPECT_FALSE(eng::DesCbcEncryptAppend(Hex("0011"), Hex("0000000000000000"), Hex("00"), buffer));
    EXPECT_EQ(ToHex(buffer), "cafe") << "a failed call leaves the buffer as it was";
}

TEST(DesCbc, PaddingLengthsRoundTrip)
{
    const eng::Bytes key = Hex("0123456789abcdef");
    const eng::Bytes iv = Hex("fedcba9876543210");
    // The lengths sit on and around block boundaries, where the amount of padding changes.
    for (std::size_t len : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 100u})
    {
        eng::Bytes plain(len, 0x5a);
        auto enc = eng::DesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(enc);
        // Padding is added even to whole blocks, so 0 and 7 bytes give 8, 8 gives 16, and 100
        // gives 104.
        EXPECT_EQ(enc->size(), (len / 8 + 1) * 8) << len;
        auto dec = eng::DesCbcDecrypt(key, iv, *enc);
        ASSERT_TRUE(dec) << len;
        EXPECT_EQ(*dec, plain);
    }
}

TEST(DesCbc, RejectsBadInput)
{
    const eng::Bytes key = Hex("0123456789abcdef");
    const eng::Bytes iv = Hex("1234567890abcdef");
    const eng::Bytes good = *eng::DesCbcEncrypt(key, iv, eng::AsBytes("some record"));

    eng::Bytes tampered = good;
    // The 11-byte text leaves five padding bytes in the second block. A changed bit in that cipher
    // block scrambles the whole block on decryption, not just its last byte.
    tampered.back() ^= 0x01; // breaks the padding block
    // These 8 bytes encrypt to two blocks, the second being padding. Keeping only the first makes
    // the data byte 9 look like a padding length, and that is larger than a block.
    eng::Bytes fakePadding = eng::DesCbcEncrypt(key, iv, Hex("0102030405060709")).value();
    fakePadding.resize(8); // first block alone ends in 0x09: not valid padding

    // Each row spoils one input and names a piece of the error text, so a call that fails for the
    // wrong reason is also caught.
    struct
    {
        const char* name;
        eng::Bytes key, iv, cipher;
        const char* errorPart;
    } cases[] = {
        {"short key", Hex("01234567"), iv, good, "8 bytes"},
        {"long iv", key, Hex("1234567890abcdef00"), good, "8 bytes"},
        {"empty", key, iv, {}, "whole number"},
        {"partial block", key, iv, eng::Bytes(good.begin(), good.end() - 1), "whole number"},
        {"tampered padding", key, iv, tampered, "padding"},
        {"padding byte too large", key, iv, fakePadding, "padding"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(eng::DesCbcDecrypt(c.key, c.iv, c.cipher, &error)) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_FALSE(eng::DesCbcEncrypt(Hex("0011"), iv, good));
}

TEST(Pbkdf2HmacSha1, Rfc6070Vectors)
{
    // Strings containing a zero byte are built with explicit lengths, 9 and 5, since a plain
    // literal would end at the zero. SHA-1 gives 20 bytes per block, so 25 bytes take one block
    // and 5 bytes of the next, and 45 take two blocks and 5 bytes.
    struct
    {
        std::string password, salt;
        int iterations;
        std::size_t len;
        const char* expected;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        // A password longer than the hash block is hashed first; one exactly a block long is
        // not; an output of several blocks ends with part of one.
        {std::string(100, 'p'), "salt", 5, 20, "556e669c7d4da774f44fe416d3e80eaf51a55905"},
        {std::string(64, 'q'), "salt", 3, 45,
         "ffbf2f708823ba01a1ed544f44349a9fa5bc58b3f5d1910ce3187e28d05c38e61ab80f725265e3fee6817a50f3"},
        {"", "salt", 2, 8, "133a4ce837b4d252"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHex(eng::Pbkdf2HmacSha1(c.password, eng::AsBytes(c.salt), c.iterations, c.len)), c.expected)
            << c.password << " x" << c.iterations;

    // Zero iterations or zero length gives empty bytes, so callers must check for an empty result.
    EXPECT_TRUE(eng::Pbkdf2HmacSha1("password", eng::AsBytes("salt"), 0, 8).empty());
    EXPECT_TRUE(eng::Pbkdf2HmacSha1("password", eng::AsBytes("salt"), 1, 0).empty());
}

TEST(RandomBytes, GivesTheLengthAskedAndDiffers)
{
    EXPECT_TRUE(eng::RandomBytes(0).empty());
    const eng::Bytes a = eng::RandomBytes(16);
    const eng::Bytes b = eng::RandomBytes(16);
    ASSERT_EQ(a.size(), 16u);
    // Two equal 16-byte draws have a chance of 1 in 2^128, so equality means the output does not
    // vary.
    EXPECT_NE(a, b);
}

TEST(Base64, Rfc4648Vectors)
{
    // Three bytes become four characters, so the rows step through every remainder: one left over
    // ends in "==", two end in "=".
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases)
    {
        EXPECT_EQ(eng::Base64Encode(eng::AsBytes(plain)), encoded);
        auto back = eng::Base64Decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    // The 24 bits split into the six-bit values 62, 63, 62, 63, the two symbols "+" and "/" that
    // the text rows do not reach.
    const eng::Bytes high = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(eng::Base64Encode(high), "+/+/");
    EXPECT_EQ(eng::Base64Decode("+/+/"), high);
}

TEST(Base64, ToleratesWhitespaceAndRejectsInvalidText)
{
    EXPECT_EQ(eng::Base64Decode(" Zm9v\r\nYmFy\n"), eng::Bytes({'f', 'o', 'o', 'b', 'a', 'r'}));
    // Covers lengths that are not a multiple of four, misplaced or surplus "=", data after
    // padding, the URL variant's "-" and "_", and bytes above 127, which can be negative as plain
    // char.
    for (const char* bad :
         {"abc", "Zg=", "Zg===", "Z===", "=Zg=", "Zg==Zm9v", "Zm=v", "Zm9v!A==", "Zm-_", "Zm9v\x80\x80\x80\x80"})
        EXPECT_FALSE(eng::Base64Decode(bad)) << bad;
}

} // namespace
