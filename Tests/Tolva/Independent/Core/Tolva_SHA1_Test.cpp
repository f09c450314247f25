/*
 * Checks SHA-1 digests as hex and as Base64, with the input given whole, in chunks and byte by
 * byte. Data goes in through Process, and Finish then closes the hash and returns a result that
 * the later checks keep reading.
 */
#include "Tolva/Independent/Core/Tolva_SHA1.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sha1_test
{
std::string Sha1(std::string const& text)
{
    Tolva_Encrypt::SHA1 sha;
    sha.Process(text.data(), unsigned(text.size()));
    return Tolva_TestHex(sha.Finish().GetUChar(), 20);
}
} // namespace sha1_test

TEST(Tolva_SHA1, PublishedTestVectors)
{
    EXPECT_EQ(sha1_test::Sha1(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1_test::Sha1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_test::Sha1("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");

    Tolva_Encrypt::SHA1 million;
    // 1000 is 15 blocks of 64 bytes plus 40, so bytes left over from one call must be carried into
    // the next.
    std::string const chunk(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        million.Process(chunk.data(), 1000);
    EXPECT_EQ(Tolva_TestHex(million.Finish().GetUChar(), 20), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(Tolva_SHA1, ByteAtATimeBase64AndFinishedState)
{
    Tolva_Encrypt::SHA1 sha;
    sha.Process("a", 1);
    sha.Process("b", 1);
    sha.Process("c", 1);
    Tolva_Encrypt::SHA1::Result const& result = sha.Finish();
    EXPECT_EQ(Tolva_TestHex(result.GetUChar(), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // 20 digest bytes make 28 Base64 characters, and the terminator makes 29.
    char text[29];
    result.GetBase64(text, sizeof text);
    EXPECT_STREQ(text, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_TRUE(result.CompareBase64("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));
    // Same letters in upper case: Base64 is case-sensitive, so this must differ.
    EXPECT_FALSE(result.CompareBase64("QZK+NKCGGWQ6PIVXEFDCBJZQ2J0="));
    EXPECT_FALSE(result.CompareBase64(nullptr));

    // Finished: more data is ignored and the result stays.
    sha.Process("more", 4);
    EXPECT_EQ(Tolva_TestHex(sha.Finish().GetUChar(), 20), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // One byte short of the terminator. The "x" shows that the buffer is emptied, not left alone
    // or filled with cut-off text.
    char tooSmall[28] = "x";
    result.GetBase64(tooSmall, sizeof tooSmall);
    EXPECT_STREQ(tooSmall, "");
}
