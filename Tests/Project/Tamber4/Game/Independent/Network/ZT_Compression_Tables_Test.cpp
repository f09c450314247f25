/*
 * Checks the damage type table, the world position bounds and several small wire forms by packing
 * values into a bit buffer and reading the same bytes back. The table comes from blueprints, so a
 * test adds and links them first and only then calls Initialise; damage hashes then travel as
 * indices into that table. Table, blueprints and position settings are static state shared by all
 * tests, which is why the fixture clears or resets them after each one.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <gtest/gtest.h>

#include <bit>

namespace zt_compression_tables_test
{
typedef ZT_Compression C;
constexpr unsigned int kuBase = Tolva_GetHashID("base");

// Reader works over whole bytes, not over Bits(): a 3-bit index fills one byte, so five padding
// bits follow it and can still be read without an error.
struct Written
{
    Tolva_BitPacker xPacker{64};
    unsigned int Bits() const { return xPacker.GetBitPosition(); }
    Tolva_BitUnpacker Reader()
    {
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        return Tolva_BitUnpacker(pucData, uBytes);
    }
};

class ZT_CompressionTablesTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Some tests have already shut the table down themselves, so this call has to work on an
        // empty table too.
        C::Shutdown();
        Tolva_Blueprint_System::DestroyType(C::kuDamageTypeBlueprintType);
        Tolva_NetMsg_System::SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
    }
    // "base" and its children 0x101.. (the grandchild 0x999 is not a direct child).
    static void MakeDamageTypes(unsigned int uChildren)
    {
        tolva_testblueprints::Add(C::kuDamageTypeBlueprintType, kuBase);
        for (unsigned int u = 0; u < uChildren; ++u)
            tolva_testblueprints::Add(C::kuDamageTypeBlueprintType, 0x101u + u, kuBase);
        // With no children asked for, the parent 0x101 does not exist either, and the width test
        // still expects a table of one entry.
        tolva_testblueprints::Add(C::kuDamageTypeBlueprintType, 0x999u, 0x101u);
        // Parents are given as hashes, so the links are made once all blueprints are in, and
        // before Initialise gathers the children of "base".
        Tolva_Blueprint_System::EstablishAllLinkage(C::kuDamageTypeBlueprintType);
    }
};

TEST_F(ZT_CompressionTablesTest, DamageTypeTableHoldsBaseLastAndSendsIndices)
{
    MakeDamageTypes(5);
    C::Initialise();
    ASSERT_EQ(6u, C::GetNumDamageTypes());
    // The index must also be able to say "no damage type", which is sent as N. With N = 6 the
    // values run from 0 to 6, hence three bits.
    EXPECT_EQ(3u, C::GetDamageIndexBits());
    EXPECT_EQ(kuBase, C::ConvertIndexToDamageHash(5));
    EXPECT_EQ(5u, C::ConvertDamageHashToIndex(kuBase));
    EXPECT_EQ(6u, C::ConvertDamageHashToIndex(0));
    // A second Initialise keeps the table.
    C::Initialise();
    EXPECT_EQ(6u, C::GetNumDamageTypes());

    // The order of the children is not assumed: whichever one sits at index 0 is what unknown
    // hashes are expected to become.
    unsigned int uFirstChild = C::ConvertIndexToDamageHash(0);
    EXPECT_NE(0u, uFirstChild);
    EXPECT_NE(kuBase, uFirstChild);
    struct Case
    {
        // Hash 0 goes out as index N and returns as 0. A hash outside the table, be it unknown or
        // only a grandchild, goes out as index 0, so the reader gets the first child instead.
        unsigned int uSent, uRead;
    } const axCases[] = {{0x103u, 0x103u}, {0, 0}, {kuBase, kuBase}, {0xDEADu, uFirstChild}, {0x999u, uFirstChild}};
    for (Case const& rxCase : axCases)
    {
        Written xOut;
        C::PackDamageHash(xOut.xPacker, rxCase.uSent);
        EXPECT_EQ(3u, xOut.Bits());
        Tolva_BitUnpacker xIn = xOut.Reader();
        EXPECT_EQ(rxCase.uRead, C::UnpackDamageHash(xIn)) << rxCase.uSent;
    }
    // Index 7 (past N) reads back 0.
    Written xOut;
    xOut.xPacker.Pack(7, 3);
    Tolva_BitUnpacker xIn = xOut.Reader();
    EXPECT_EQ(0u, C::UnpackDamageHash(xIn));

    C::Shutdown();
    EXPECT_EQ(0u, C::GetDamageIndexBits());
    EXPECT_EQ(0u, C::ConvertIndexToDamageHash(0));
}

TEST_F(ZT_CompressionTablesTest, WidthsFollowTheTableSize)
{
    struct Case
    {
        // The width is that of N = children + 1 itself, not of N - 1: three children give N = 4,
        // which needs three bits, and seven give N = 8, which needs four.
        unsigned int uChildren, uBits;
    } const axCases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {6, 3}, {7, 4}};
    for (Case const& rxCase : axCases)
    {
        MakeDamageTypes(rxCase.uChildren);
        C::Initialise();
        EXPECT_EQ(rxCase.uChildren + 1, C::GetNumDamageTypes());
        EXPECT_EQ(rxCase.uBits, C::GetDamageIndexBits()) << rxCase.uChildren;
        // Initialise keeps a table that is already there, so without this the next case would see
        // the old size; the blueprints go too, or the children would add up.
        C::Shutdown();
        Tolva_Blueprint_System::DestroyType(C::kuDamageTypeBlueprintType);
    }
    // No "base" type at all: a table of "base" alone.
    C::Initialise();
    EXPECT_EQ(1u, C::GetNumDamageTypes());
    EXPECT_EQ(kuBase, C::ConvertIndexToDamageHash(0));
}

TEST_F(ZT_CompressionTablesTest, PositionsUseTheGameBoundsAndLinesClampIntoThem)
{
    C::SetDefaultPositionCompression();
    Written xOut;
    C::PackPositionVector(xOut.xPacker, Tolva_Vector_3(-16000.5f, 4000.25f, 8000.0f));
    EXPECT_EQ(60u, xOut.Bits());
    Tolva_BitUnpacker xIn = xOut.Reader();
    EXPECT_EQ(Tolva_Vector_3(-16000.5f, 4000.25f, 8000.0f), C::UnpackPositionVector(xIn));

    // The bounds themselves count as outside: 16383 passes on x and 16384 does not, and -4096
    // fails on y.
    EXPECT_TRUE(C::IsInsideWorldBounds(Tolva_Vector_3(16383.0f, -4095.0f, 8191.0f)));
    EXPECT_FALSE(C::IsInsideWorldBounds(Tolva_Vector_3(16384.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(C::IsInsideWorldBounds(Tolva_Vector_3(0.0f, -4096.0f, 0.0f)));

    struct Case
    {
        // Clamped ends stop 0.1 short of the bound, at 16383.9 on x and 4095.9 on y, so that they
        // pass as inside. The whole end point is scaled back towards the start, which keeps the
        // line's direction.
        Tolva_Vector_3 xStart, xEnd, xClamped;
    } const axCases[] = {
        {{0, 0, 0}, {20000.0f, 0, 0}, {16383.9f, 0, 0}},
        {{0, 0, 0}, {100.0f, 50.0f, 0}, {100.0f, 50.0f, 0}},
        // Half-way on y (the first crossing) also halves x.
        {{0, 0, 0}, {2000.0f, -8191.8f, 0}, {1000.0f, -4095.9f, 0}},
        // Out on y where the line does not move on y: unchanged.
        {{0, 5000.0f, 0}, {20000.0f, 5000.0f, 0}, {20000.0f, 5000.0f, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Vector_3 xEnd = rxCase.xEnd;
        C::ClampLineToWorldBounds(rxCase.xStart, xEnd);
        EXPECT_NEAR(rxCase.xClamped.x, xEnd.x, 0.01f);
        EXPECT_NEAR(rxCase.xClamped.y, xEnd.y, 0.01f);
        EXPECT_NEAR(rxCase.xClamped.z, xEnd.z, 0.01f);
    }
}

TEST_F(ZT_CompressionTablesTest, SmallFormsWriteTheirWidths)
{
    {
        Written xOut;
        C::PackIntBits(xOut.xPacker, -5, 4);
        C::PackIntBits(xOut.xPacker, 0, 4);
        ASSERT_EQ(8u, xOut.Bits());
        Tolva_BitUnpacker xIn = xOut.Reader();
        // The top bit is set for values from zero up and clear for negative ones, with the
        // magnitude below it: -5 is 0 then 101, and 0 is 1 then 000.
        EXPECT_EQ(0b0101u, xIn.Unpack(4));
        EXPECT_EQ(0b1000u, xIn.Unpack(4));
    }
    {
        Written xOut;
        C::PackTimestampFloat(xOut.xPacker, 0.0f);
        C::PackTimestampFloat(xOut.xPacker, -0.0f);
        C::PackTimestampFloat(xOut.xPacker, 12.375f);
        // Only positive zero gets the one-bit form. Negative zero is sent in full, and the checks
        // below compare bit patterns because 0.0f == -0.0f would hide a lost sign.
        EXPECT_EQ(1u + 33u + 33u, xOut.Bits());
        Tolva_BitUnpacker xIn = xOut.Reader();
        EXPECT_EQ(0u, std::bit_cast<unsigned int>(C::UnpackTimestampFloat(xIn)));
        EXPECT_EQ(0x80000000u, std::bit_cast<unsigned int>(C::UnpackTimestampFloat(xIn)));
        EXPECT_EQ(12.375f, C::UnpackTimestampFloat(xIn));
    }
    {
        Written xOut;
        C::PackEnum(xOut.xPacker, 7u, 9);
        C::PackParametricFloat2(xOut.xPacker, -3.99f);
        EXPECT_EQ(5u + 8u, xOut.Bits());
        Tolva_BitUnpacker xIn = xOut.Reader();
        unsigned int uSlot = 0;
        float fValue = 0.0f;
        EXPECT_TRUE(C::UnpackEnum(xIn, uSlot, 9));
        EXPECT_TRUE(C::UnpackParametricFloat2(xIn, fValue));
        EXPECT_EQ(7u, uSlot);
        // The fraction is cut, not rounded: 3.99 * 32 is 127.68, kept as 127, and 127 / 32 is
        // 3.96875. Rounding would give 128, which is 4.
        EXPECT_EQ(-(3.0f + 31.0f / 32.0f), fValue);
        // Thirteen bits were written into two bytes, so three padding bits remain, too few for
        // another eight-bit value.
        EXPECT_FALSE(C::UnpackParametricFloat2(xIn, fValue));
    }
    {
        Written xOut;
        C::PackAnimControllerPriority(xOut.xPacker, 1000);
        Tolva_BitUnpacker xIn = xOut.Reader();
        unsigned int uPriority = 0;
        EXPECT_TRUE(C::UnpackAnimControllerPriority(xIn, uPriority));
        // The form is lossy: 1000 comes back as 1024, so callers cannot count on the exact
        // priority.
        EXPECT_EQ(1024u, uPriority);
    }
    // z is rebuilt from x and y and keeps only its sign: 1 - 0.36 is 0.64, whose root is 0.8, and
    // the incoming -1 makes it -0.8.
    Tolva_Vector_3 xNormal(0.6f, 0.0f, -1.0f);
    C::RestoreNormal(xNormal);
    EXPECT_NEAR(-0.8f, xNormal.z, 1e-6f);
}
} // namespace zt_compression_tables_test
