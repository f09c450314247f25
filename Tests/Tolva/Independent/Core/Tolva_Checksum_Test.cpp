/*
 * Checks a 16-byte message digest against known MD5 values, both through the one-call
 * EncodeFromBuffer and through Initialise, Update and Finalise. How the input is cut into Update
 * calls must not change the digest, above all around the 64-byte block size.
 */
#include "Tolva/Independent/Core/Tolva_Checksum.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace checksum_test
{
// Hashes the whole text in one call and answers the digest in hex, so that it can be compared with
// the listed strings.
std::string Md5(std::string const& text)
{
    unsigned char digest[16];
    Tolva_Checksum::EncodeFromBuffer(reinterpret_cast<unsigned char const*>(text.data()), unsigned(text.size()), digest);
    return Tolva_TestHex(digest, 16);
}
} // namespace checksum_test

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
        EXPECT_EQ(checksum_test::Md5(c.text), c.digest) << '"' << c.text << '"';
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
        EXPECT_EQ(checksum_test::Md5(text), c.digest) << c.uLength << " bytes";

        Tolva_Checksum sum;
        // Sets up the state before the first Update; the Finalise that follows the last one writes
        // the digest.
        sum.Initialise();
        for (char const byte : text)
            sum.Update(reinterpret_cast<unsigned char const*>(&byte), 1);
        unsigned char digest[16];
        sum.Finalise(digest);
        EXPECT_EQ(Tolva_TestHex(digest, 16), c.digest) << c.uLength << " bytes, a byte at a time";
    }
}

TEST(Tolva_Checksum, PiecewiseUpdateMatchesOneUpdateAndFinaliseWipes)
{
    // 7 is odd and there are fewer than 256 bytes, so no two are equal and a piece taken from the
    // wrong place changes the digest.
    std::vector<unsigned char> data(164);
    for (unsigned int i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 3);

    unsigned char whole[16], pieces[16];
    Tolva_Checksum::EncodeFromBuffer(data.data(), unsigned(data.size()), whole);

    Tolva_Checksum sum;
    sum.Initialise();
    // The pieces cover the block handling: one byte is held back, 63 more complete the block of 64
    // exactly, and the last 100 bring one whole block and leave 36 bytes for Finalise.
    sum.Update(data.data(), 1);
    sum.Update(data.data() + 1, 63);
    sum.Update(data.data() + 64, 100);
    sum.Finalise(pieces);
    EXPECT_TRUE(Tolva_Checksum::Compare(whole, pieces));

    Tolva_Checksum zero;
    // Zeroing the raw bytes gives a pattern for the whole object, so the comparison covers
    // everything Finalise should have wiped, not just single members.
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&sum, &zero, sizeof sum), 0);

    // Changes the lowest bit of the last byte, so Compare has to look at all 16 bytes to notice.
    pieces[15] ^= 1;
    EXPECT_FALSE(Tolva_Checksum::Compare(whole, pieces));
}
