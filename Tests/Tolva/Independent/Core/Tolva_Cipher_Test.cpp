/*
 * Checks the block cipher's static encrypt and decrypt calls against a known answer, round trips,
 * refused sizes and the word-swap flag. A test builds a key object from 16 bytes or 16 characters
 * and passes it along with a byte count. The calls answer true or false, so a refusal is told
 * apart from wrong output.
 */
#include "Tolva/Independent/Core/Tolva_Cipher.h"

#include "Tests/Tolva/Independent/Core/Tolva_TestHex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(Tolva_Encrypt, TeaKnownAnswerAndRoundTrip)
{
    unsigned char keyBytes[16];
    for (int i = 0; i < 16; ++i)
        keyBytes[i] = static_cast<unsigned char>(i);
    Tolva_Encrypt::Tolva_TEA_Key const key(keyBytes);

    // Pins the round function, which differs from published TEA.
    unsigned char block[8];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(block, "Tamber4!", 8, key, false));
    EXPECT_EQ(Tolva_TestHex(block, 8), "1020bdade29688d8");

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
    // keyBytes starts with a zero byte, so a constructor that stopped at a terminator would see no
    // text and miss the expected digits.
    Tolva_Encrypt::Tolva_TEA_Key const textKey(reinterpret_cast<char const*>(keyBytes));
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(buffer, "Tamber4!", 8, textKey, false));
    EXPECT_EQ(Tolva_TestHex(buffer, 8), "1020bdade29688d8");
}

TEST(Tolva_Encrypt, TeaBlocksAreIndependentAndBadSizesAreRefused)
{
    Tolva_Encrypt::Tolva_TEA_Key const key("0123456789abcdef");
    unsigned char const plain[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8 };
    unsigned char out[16];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(out, plain, 16, key, false));
    // Equal plain halves give equal cipher halves: the first block's output does not feed into the
    // second.
    EXPECT_EQ(std::memcmp(out, out + 8, 8), 0);

    // 12 bytes hold one whole block and half of another, so the size has to be refused before the
    // first block is written.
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
    // Mirrors the bytes within each 4-byte word: i = 1 reads index 0 + 3 - 1 = 2, and i = 6 reads
    // 4 + 3 - 2 = 5.
    for (int i = 0; i < 8; ++i)
        swappedIn[i] = plain[(i & ~3) + 3 - (i & 3)];

    unsigned char viaFlag[8], viaSwap[8];
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(viaFlag, plain, 8, key, true));
    ASSERT_TRUE(Tolva_Encrypt::TEA_Encrypt(viaSwap, swappedIn, 8, key, false));
    // The output is mirrored as well, so the flag has to swap words both on the way in and on the
    // way out.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(viaFlag[i], viaSwap[(i & ~3) + 3 - (i & 3)]);
}
