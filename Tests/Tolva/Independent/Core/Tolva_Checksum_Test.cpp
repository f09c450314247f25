#include "Tolva/Independent/Core/Tolva_Base64.h"
#include "Tolva/Independent/Core/Tolva_Cipher.h"
#include "Tolva/Independent/Core/Tolva_Checksum.h"
#include "Tolva/Independent/Core/Tolva_SHA1.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string Hex(unsigned char const* p, unsigned int n)
{
    static char const kDigits[] = "0123456789abcdef";
    std::string s;
    for (unsigned int i = 0; i < n; ++i)
    {
        s += kDigits[p[i] >> 4];
        s += kDigits[p[i] & 15];
    }
    return s;
}

std::string Md5(std::string const& text)
{
    unsigned char digest[16];
    Tolva_Checksum::EncodeFromBuffer(reinterpret_cast<unsigned char const*>(text.data()), unsigned(text.size()), digest);
    return Hex(digest, 16);
}

std::string Sha1(std::string const& text)
{
    Tolva_Encrypt::SHA1 sha;
    sha.Process(text.data(), unsigned(text.size()));
    return Hex(sha.Finish().GetUChar(), 20);
}
} // namespace

TEST(Tolva_Checksum, PublishedTestVectors)
{
    struct Case { char const* text; char const* digest; };
    Case const cases[] = {
        { "", "d41d8cd98f00b204e9800998ecf8427e" },
        { "a", "0cc175b9c0f1b6a831c399e269772661" },
        { "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { "message digest", "f96b697d7cb7938d525a2f31aaf161d0" },
        { "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b" },
        { "12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57edf4a22be3c955ac49da2e2107b67a" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(Md5(c.text), c.digest) << '"' << c.text << '"';
}

TEST(Tolva_Checksum, LengthsAroundThePaddingBoundaryMatchPublishedDigests)
{
    // Runs of 'a' whose last block holds 55 (padding and length fit), 56 (the
    // length needs another block), 63, 64 (a whole block), 65 ... bytes; the
    // digests are those of the reference implementation. Each is also fed a
    // byte at a time, so the buffered path meets the same boundaries.
    struct Case { unsigned int uLength; char const* digest; };
    Case const cases[] = {
        { 55, "ef1772b6dff9a122358552954ad0df65" },
        { 56, "3b0c8ac703f828b04c6c197006d17218" },
        { 57, "652b906d60af96844ebd21b674f35e93" },
        { 63, "b06521f39153d618550606be297466d5" },
        { 64, "014842d480b571495a4a0363793f7367" },
        { 65, "c743a45e0d2e6a95cb859adae0248435" },
        { 119, "8a7bd0732ed6a28ce75f6dabc90e1613" },
        { 120, "5f61c0ccad4cac44c75ff505e1f1e537" },
        { 128, "e510683b3f5ffe4093d021808bc6ff70" },
    };
    for (Case const& c : cases)
    {
        std::string const text(c.uLength, 'a');
        EXPECT_EQ(Md5(text), c.digest) << c.uLength << " bytes";

        Tolva_Checksum sum;
        sum.Initialise();
        for (char const byte : text)
            sum.Update(reinterpret_cast<unsigned char const*>(&byte), 1);
        unsigned char digest[16];
        sum.Finalise(digest);
        EXPECT_EQ(Hex(digest, 16), c.digest) << c.uLength << " bytes, a byte at a time";
    }
}

TEST(Tolva_Checksum, PiecewiseUpdateMatchesOneUpdateAndFinaliseWipes)
{
    std::vector<unsigned char> data(164);
    for (unsigned int i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);

    unsigned char whole[16], pieces[16];
    Tolva_Checksum::EncodeFromBuffer(data.data(), unsigned(data.size()), whole);

    Tolva_Checksum sum;
    sum.Initialise();
    sum.Update(data.data(), 1);
    sum.Update(data.data() + 1, 63);
    sum.Update(data.data() + 64, 100);
    sum.Finalise(pieces);
    EXPECT_TRUE(Tolva_Checksum::Compare(whole, pieces));

    Tolva_Checksum zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&sum, &zero, sizeof sum), 0);

    pieces[15] ^= 1;
    EXPECT_FALSE(Tolva_Checksum::Compare(whole, pieces));
}

TEST(Tolva_SHA1, PublishedTestVectors)
{
    EXPECT_EQ(Sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");

    Tolva_Encrypt::SHA1 million;
    std::string const chunk(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        million.Process(chunk.data(), 1000);
    EXPECT_EQ(Hex(million.Finish().GetUChar(), 20), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Tolva_SHA1, ByteAtATimeBase64AndFinishedState)
{
    Tolva_Encrypt::SHA1 sha;
    sha.Process("a", 1);
    sha.Process("b", 1);
    sha.Process("c", 1);
    Tolva_Encrypt::SHA1::Result const& result = sha.Finish();
    EXPECT_EQ(Hex(result.GetUChar(), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    char text[29];
    result.GetBase64(text, sizeof text);
    EXPECT_STREQ(text, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_TRUE(result.CompareBase64("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    EXPECT_FALSE(result.CompareBase64("QZK+NKCGGWQ6PIVXEFDCBJZQ2J0="));
    EXPECT_FALSE(result.CompareBase64(nullptr));

    // Finished: more data is ignored and the result stays.
    sha.Process("more", 4);
    EXPECT_EQ(Hex(sha.Finish().GetUChar(), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    char tooSmall[28] = "x";
    result.GetBase64(tooSmall, sizeof tooSmall);
    EXPECT_STREQ(tooSmall, "");
}

TEST(Tolva_Base64, Rfc4648VectorsRoundTrip)
{
    struct Case { char const* data; char const* text; };
    Case const cases[] = {
        { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" }, { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
    };
    for (Case const& c : cases)
    {
        unsigned int const n = unsigned(std::strlen(c.data));
        char text[16];
        EXPECT_EQ(Tolva_Base64::Encode(c.data, n, text, sizeof text), std::strlen(c.text));
        EXPECT_STREQ(text, c.text);
        char back[16];
        EXPECT_EQ(Tolva_Base64::Decode(text, back, sizeof back), n);
        EXPECT_EQ(std::string(back), c.data);
    }

    // Every byte value survives.
    unsigned char all[256];
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<unsigned char>(i);
    std::vector<char> text(Tolva_Base64::GetMaxEncodedLength(256));
    Tolva_Base64::Encode(all, 256, text.data(), unsigned(text.size()));
    unsigned char back[257];
    ASSERT_EQ(Tolva_Base64::Decode(text.data(), back, sizeof back), 256u);
    EXPECT_EQ(std::memcmp(all, back, 256), 0);
}

TEST(Tolva_Base64, DecodeSkipsWhiteSpaceStopsOnForeignAndNeverOverruns)
{
    char out[16];
    EXPECT_EQ(Tolva_Base64::Decode("Zm9v\r\n YmFy", out, sizeof out), 6u);
    EXPECT_STREQ(out, "foobar");
    EXPECT_EQ(Tolva_Base64::Decode("Zm9v*YmFy", out, sizeof out), 3u);
    EXPECT_STREQ(out, "foo");

    char small[4] = { 'x', 'x', 'x', 'x' };
    EXPECT_EQ(Tolva_Base64::Decode("Zm9vYmFy", small, 3), 3u);
    EXPECT_EQ(small[3], 'x');

    char text[8] = "xxxxxxx";
    EXPECT_EQ(Tolva_Base64::Encode("foob", 4, text, 8), 0u);   // needs 9
    EXPECT_EQ(text[0], 0);

    // A caller's alphabet (URL-safe) with its own table.
    char const* urlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    unsigned char const bytes[3] = { 0xFB, 0xFF, 0xBF };
    char encoded[8];
    Tolva_Base64::Encode(bytes, 3, encoded, sizeof encoded, urlAlphabet);
    EXPECT_STREQ(encoded, "-_-_");
    char table[256];
    Tolva_Base64::BuildDecodeTable(urlAlphabet, table);
    unsigned char decoded[4];
    EXPECT_EQ(Tolva_Base64::Decode(encoded, decoded, sizeof decoded, table), 3u);
    EXPECT_EQ(std::memcmp(decoded, bytes, 3), 0);
}

TEST(Tolva_Encrypt, TeaKnownAnswerAndRoundTrip)
{
    unsigned char keyBytes[16];
    for (int i = 0; i < 16; ++i)
        keyBytes[i] = static_cast<unsigned char>(i);
    Tolva_Encrypt::Tolva_TEA_Key const key(keyBytes);

    // Pins the round function, which differs from published TEA.
    unsigned char block[8];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(block, "Tamber4!", 8, key, false));
    EXPECT_EQ(Hex(block, 8), "1020bdade29688d8");

    unsigned char plain[64];
    for (int i = 0; i < 64; ++i)
        plain[i] = static_cast<unsigned char>(i * 13 + 1);
    unsigned char buffer[64];
    std::memcpy(buffer, plain, 64);
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(buffer, buffer, 64, key, false));   // in place
    EXPECT_NE(std::memcmp(buffer, plain, 64), 0);
    ASSERT_TRUE(Tolva_Encrypt::TEA_Decrypt(buffer, buffer, 64, key));
    EXPECT_EQ(std::memcmp(buffer, plain, 64), 0);

    // The default key and the text-pointer form work the same way.
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(buffer, plain, 64, Tolva_Encrypt::Tolva_TEA_Key::s_xDefaultKey, false));
    ASSERT_TRUE(Tolva_Encrypt::TEA_Decrypt(buffer, buffer, 64, Tolva_Encrypt::Tolva_TEA_Key::s_xDefaultKey));
    EXPECT_EQ(std::memcmp(buffer, plain, 64), 0);
    Tolva_Encrypt::Tolva_TEA_Key const textKey(reinterpret_cast<char const*>(keyBytes));
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(buffer, "Tamber4!", 8, textKey, false));
    EXPECT_EQ(Hex(buffer, 8), "1020bdade29688d8");
}

TEST(Tolva_Encrypt, TeaBlocksAreIndependentAndBadSizesAreRefused)
{
    Tolva_Encrypt::Tolva_TEA_Key const key("0123456789abcdef");
    unsigned char const plain[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8 };
    unsigned char out[16];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(out, plain, 16, key, false));
    EXPECT_EQ(std::memcmp(out, out + 8, 8), 0);

    for (unsigned int size : { 0u, 4u, 12u })
    {
        unsigned char untouched[16];
        std::memset(untouched, 0xAB, sizeof untouched);
        EXPECT_FALSE(Tolva_Encrypt::TEA_Encrypt(untouched, plain, size, key, false)) << size;
        EXPECT_FALSE(Tolva_Encrypt::TEA_Decrypt(untouched, plain, size, key)) << size;
        for (unsigned char c : untouched)
            EXPECT_EQ(c, 0xAB);
    }
}

TEST(Tolva_Encrypt, TeaWordSwapTreatsWordsAsBigEndian)
{
    Tolva_Encrypt::Tolva_TEA_Key const key("fedcba9876543210");
    unsigned char const plain[8] = { 0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE };
    unsigned char swappedIn[8];
    for (int i = 0; i < 8; ++i)
        swappedIn[i] = plain[(i & ~3) + 3 - (i & 3)];

    unsigned char viaFlag[8], viaSwap[8];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(viaFlag, plain, 8, key, true));
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(viaSwap, swappedIn, 8, key, false));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(viaFlag[i], viaSwap[(i & ~3) + 3 - (i & 3)]);
}
