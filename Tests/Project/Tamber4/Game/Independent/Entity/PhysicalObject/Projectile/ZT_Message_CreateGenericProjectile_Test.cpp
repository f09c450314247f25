/*
 * Checks the byte layout of the create request by writing a filled record into a raw buffer,
 * reading chosen offsets by hand and parsing the buffer back into a second record. A further test
 * feeds the parser sizes on both sides of the shortest accepted length, with and without a buffer.
 * Both rely on Read reporting success through its result and filling a record the caller owns.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_message_creategenericprojectile_test
{
using Request = ZT_Message_CreateGenericProjectile;

// Fields land at their offsets: written bytes read by hand, and read back.
TEST(ZT_Message_CreateGenericProjectileTest, LayoutAndRoundTrip)
{
    Request xIn;
    xIn.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xIn.m_xVisualStartPosition = Tolva_Vector_3(4.0f, 5.0f, 6.0f);
    xIn.m_xVelocity = Tolva_Vector_3(7.0f, 8.0f, 9.0f);
    // Setting a later element also pins the array's start: element 2 is found at 44, so the array
    // begins at 36, and element 3 of the visual one at 64 puts its start at 52.
    xIn.m_afOrientation[2] = 0.5f;
    xIn.m_afVisualOrientation[3] = -1.0f;
    xIn.m_fDamageMultiplier = 2.5f;
    xIn.m_uBlueprintHash = 0xAABBCCDDu;
    xIn.m_uLauncherItemHash = 0x11223344u;
    xIn.m_bNoClientFuse = true;
    unsigned char aucBytes[Request::kuBytes];
    xIn.Write(aucBytes);
    // Copying the bytes out avoids reading a char buffer through a float or integer pointer, which
    // could break aliasing and alignment rules.
    auto Float = [&](unsigned int uOffset) { float f; std::memcpy(&f, aucBytes + uOffset, 4); return f; };
    auto Word = [&](unsigned int uOffset) { unsigned int u; std::memcpy(&u, aucBytes + uOffset, 4); return u; };
    EXPECT_EQ(Float(8), 3.0f);
    EXPECT_EQ(Float(12), 4.0f);
    EXPECT_EQ(Float(32), 9.0f);
    EXPECT_EQ(Float(44), 0.5f);
    EXPECT_EQ(Float(64), -1.0f);
    EXPECT_EQ(Float(68), 2.5f);
    EXPECT_EQ(Word(72), 0xAABBCCDDu);
    EXPECT_EQ(Word(76), 0x11223344u);
    // The launch flag was not set on xIn, so this byte shows its default of false.
    EXPECT_EQ(aucBytes[80], 0);
    EXPECT_EQ(aucBytes[88], 1);

    aucBytes[84] = 0xFF; // not read
    aucBytes[80] = 7;    // any non-zero byte is true
    Request xOut;
    ASSERT_TRUE(Request::Read(aucBytes, Request::kuBytes, xOut));
    EXPECT_EQ(xOut.m_xPosition, xIn.m_xPosition);
    EXPECT_EQ(xOut.m_xVisualStartPosition, xIn.m_xVisualStartPosition);
    EXPECT_EQ(xOut.m_xVelocity, xIn.m_xVelocity);
    EXPECT_EQ(xOut.m_afOrientation[2], 0.5f);
    EXPECT_EQ(xOut.m_afVisualOrientation[3], -1.0f);
    EXPECT_EQ(xOut.m_fDamageMultiplier, 2.5f);
    EXPECT_EQ(xOut.m_uBlueprintHash, 0xAABBCCDDu);
    EXPECT_EQ(xOut.m_uLauncherItemHash, 0x11223344u);
    EXPECT_TRUE(xOut.m_bLaunchNow);
    EXPECT_TRUE(xOut.m_bNoClientFuse);
}

// Shorter than the layout (or no bytes) is refused and leaves the record as
// it was; longer is read.
TEST(ZT_Message_CreateGenericProjectileTest, RefusesShortPayloads)
{
    std::vector<unsigned char> xBytes(120, 0);
    struct Case
    {
        unsigned int uSize;
        bool bNull, bRead;
    };
    // The last field is the byte at offset 88, so 89 is the smallest size that holds the layout.
    Case const axCases[] = {{0, true, false}, {89, true, false}, {0, false, false},
                            {88, false, false}, {89, false, true}, {120, false, true}};
    for (Case const& rxCase : axCases)
    {
        Request xOut;
        // The buffer is all zeros, so a successful read turns this 5 into 0, while a refused one
        // must leave it.
        xOut.m_uBlueprintHash = 5;
        bool const bRead = Request::Read(rxCase.bNull ? nullptr : xBytes.data(), rxCase.uSize, xOut);
        EXPECT_EQ(bRead, rxCase.bRead) << rxCase.uSize;
        EXPECT_EQ(xOut.m_uBlueprintHash, bRead ? 0u : 5u) << rxCase.uSize;
    }
}
} // namespace zt_message_creategenericprojectile_test
