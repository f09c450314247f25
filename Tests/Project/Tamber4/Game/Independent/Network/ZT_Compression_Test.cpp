/*
 * Drives the codec's basic wire forms through tables of cases, each of which writes one value with
 * a packer of its own and reads it back from the packed bytes. One test also shortens those bytes
 * to see the bool-returning readers fail, and another fixes the width in bits of each form and
 * uses the readers that return the value itself. The last two compare floats and unit vectors with
 * the packer's own encoding, so that both sides stay interchangeable on the wire.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zt_compression_test
{
typedef ZT_Compression C;

// Each form reads back what it wrote, and fails at every cut of its bits
// (the reader then has nothing left, so a later read fails too).
TEST(ZT_CompressionTest, FormsReadBackAndFailWhenCut)
{
    struct Case
    {
        char const* szName;
        void (*pfnPack)(Tolva_BitPacker&);
        // Joins the reader's success flag with a comparison of the value, so one call serves both
        // the whole read and the cut reads.
        bool (*pfnCheck)(Tolva_BitUnpacker&);
    };
    // The variables start at something other than the expected value, for example 7 for hash 0, so
    // a reader that returns true without storing anything is caught.
    Case const axCases[] = {
        {"hash 0", [](Tolva_BitPacker& p) { C::PackHashID(p, 0); }, [](Tolva_BitUnpacker& u) { unsigned int h = 7; return C::UnpackHashID(u, h) && h == 0; }},
        {"hash", [](Tolva_BitPacker& p) { C::PackHashID(p, 0xCAFEF00Du); },
         [](Tolva_BitUnpacker& u) { unsigned int h = 0; return C::UnpackHashID(u, h) && h == 0xCAFEF00Du; }},
        {"guid 999", [](Tolva_BitPacker& p) { C::PackGuid(p, 999); }, [](Tolva_BitUnpacker& u) { unsigned int g = 0; return C::UnpackGuid(u, g) && g == 999; }},
        {"guid", [](Tolva_BitPacker& p) { C::PackGuid(p, 300000); },
         [](Tolva_BitUnpacker& u) { unsigned int g = 0; return C::UnpackGuid(u, g) && g == 300000; }},
        {"int -5", [](Tolva_BitPacker& p) { C::PackIntBits(p, -5, 6); }, [](Tolva_BitUnpacker& u) { int i = 0; return C::UnpackIntBits(u, i, 6) && i == -5; }},
        {"int 32", [](Tolva_BitPacker& p) { C::PackIntBits(p, 123456, 32); },
         [](Tolva_BitUnpacker& u) { int i = 0; return C::UnpackIntBits(u, i, 32) && i == 123456; }},
        {"float", [](Tolva_BitPacker& p) { C::PackFloat(p, -300.5f); }, [](Tolva_BitUnpacker& u) { float f = 0; return C::UnpackFloat(u, f) && f == -300.5f; }},
        {"bool", [](Tolva_BitPacker& p) { C::PackBool(p, true); }, [](Tolva_BitUnpacker& u) { bool b = false; return C::UnpackBool(u, b) && b; }},
        {"uint", [](Tolva_BitPacker& p) { C::PackUInt(p, 513); }, [](Tolva_BitUnpacker& u) { unsigned int v = 0; return C::UnpackUInt(u, v) && v == 513; }},
        {"unit vector", [](Tolva_BitPacker& p) { C::PackUnitVector(p, Tolva_Vector_3(1.0f, 0.0f, 0.0f)); },
         [](Tolva_BitUnpacker& u) { Tolva_Vector_3 v; return C::UnpackUnitVector(u, v) && v.x == 1.0f; }},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_BitPacker xPacker(16);
        rxCase.pfnPack(xPacker);
        unsigned int const uBits = xPacker.GetBitPosition();
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xWhole(pucData, uBytes);
        EXPECT_TRUE(rxCase.pfnCheck(xWhole)) << rxCase.szName;
        // Every whole byte short of the form's last holds fewer bits than it needs.
        EXPECT_EQ((uBits + 7) / 8, uBytes);
        std::vector<unsigned char> xCut(pucData, pucData + uBytes);
        // Starts at zero bytes, so empty input is covered as well. A 33-bit hash fills five bytes,
        // and keeping four leaves 32 bits, one too few; a one-bit form can only be cut to nothing.
        for (unsigned int uKeep = 0; uKeep < uBytes; ++uKeep)
        {
            Tolva_BitUnpacker xShort(xCut.data(), uKeep);
            EXPECT_FALSE(rxCase.pfnCheck(xShort)) << rxCase.szName << " " << uKeep;
            // A failed read uses up what was left, so a caller that checks only its last read
            // still sees the failure.
            EXPECT_EQ(0u, xShort.GetBitsRemaining()) << rxCase.szName;
        }
    }
}

// Each form's width, and what its twin reads back.
TEST(ZT_CompressionTest, SpecialValuesTakeOneBitAndEveryFormReadsBack)
{
    struct Case
    {
        char const* szName;
        // The cases are generic lambdas, and the signature here fixes what their auto parameters
        // become.
        std::function<void(Tolva_BitPacker&)> fnPack;
        unsigned int uBits;
        std::function<bool(Tolva_BitUnpacker&)> fnReadsBack;
    };
    // Widths show which values have a short form: hash 0, guid 999, attachment -1 and the zero
    // vector take one bit, while a full hash takes a flag and 32 bits. Damage is cut to 1/32
    // steps, so 2.99 (95.68 steps) returns as 95 / 32 = 2.96875. The damage hash case needs the
    // table to be down, because the index width is then zero; a test that leaves a table behind
    // would break it.
    Case const axCases[] = {
        {"hash 0", [](auto& p) { C::PackHashID(p, 0); }, 1, [](auto& u) { return C::UnpackHashID(u) == 0; }},
        {"hash 1", [](auto& p) { C::PackHashID(p, 1); }, 33, [](auto& u) { return C::UnpackHashID(u) == 1; }},
        {"guid 999", [](auto& p) { C::PackGuid(p, 999); }, 1, [](auto& u) { return C::UnpackGuid(u) == 999; }},
        {"guid 3", [](auto& p) { C::PackGuid(p, 3); }, 5, [](auto& u) { return C::UnpackGuid(u) == 3; }},
        {"guid 2047", [](auto& p) { C::PackGuid(p, 2047); }, 15, [](auto& u) { return C::UnpackGuid(u) == 2047; }},
        {"guid 300000", [](auto& p) { C::PackGuid(p, 300000); }, 27, [](auto& u) { return C::UnpackGuid(u) == 300000; }},
        {"damage -7.5", [](auto& p) { C::PackDamageFloat(p, -7.5f); }, 16,
         [](auto& u) { return C::UnpackDamageFloat(u) == -7.5f; }},
        {"int -1", [](auto& p) { C::PackInt(p, -1); }, 16, [](auto& u) { return u.Peek(16) == 0 && C::UnpackInt(u) == -1; }},
        {"attachment -1", [](auto& p) { C::PackAttachmentID(p, -1); }, 1, [](auto& u) { return C::UnpackAttachmentID(u) == -1; }},
        {"attachment 5", [](auto& p) { C::PackAttachmentID(p, 5); }, 33, [](auto& u) { return C::UnpackAttachmentID(u) == 5; }},
        {"zero unit vector", [](auto& p) { C::PackUnitVector(p, Tolva_Vector_3()); }, 1,
         [](auto& u) { return C::UnpackUnitVector(u) == Tolva_Vector_3(); }},
        {"unit z", [](auto& p) { C::PackUnitVector(p, Tolva_Vector_3(0.0f, 0.0f, 1.0f)); }, 18,
         [](auto& u) { return C::UnpackUnitVector(u).z > 0.99f; }},
        {"damage 2.99", [](auto& p) { C::PackDamageFloat(p, 2.99f); }, 16,
         [](auto& u) { return C::UnpackDamageFloat(u) == 2.96875f; }},
        {"damage 5000 clamps", [](auto& p) { C::PackDamageFloat(p, 5000.0f); }, 16,
         [](auto& u) { return C::UnpackDamageFloat(u) == 1023.0f; }},
        {"skin element flags", [](auto& p) { C::PackSkinElementFlags(p, 0xFFu); }, 0,
         [](auto& u) { return C::UnpackSkinElementFlags(u) == 0; }},
        {"damage hash without a table", [](auto& p) { C::PackDamageHash(p, 0x1234u); }, 0,
         [](auto& u) { return C::UnpackDamageHash(u) == 0; }},
        {"16-bit unsigned keeps the low bits", [](auto& p) { C::PackUInt(p, 0x12345u); }, 16,
         [](auto& u) { return C::UnpackUInt(u) == 0x2345u; }},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_BitPacker xPacker(64);
        rxCase.fnPack(xPacker);
        EXPECT_EQ(xPacker.GetBitPosition(), rxCase.uBits);
        unsigned int uBytes = 0;
        unsigned char const* pData = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xUnpacker(pData, uBytes);
        EXPECT_TRUE(rxCase.fnReadsBack(xUnpacker));
        // For the two forms of zero width there are no bytes at all, so this also shows that their
        // readers ask for no bits and simply return 0.
        EXPECT_FALSE(xUnpacker.HasOverrun());
    }
}
// The inline float form is the packer's own, bit for bit, both ways.
TEST(ZT_CompressionTest, FloatsAreThePackersSelfSizingForm)
{
    // The values include pairs on either side of 1, 16 and 512, where a self-sizing form may
    // change its width, along with both zeros, both infinities and a NaN.
    float const afValues[] = {0.0f,     -0.0f,     0.999f,  1.0f,     -1.5f,   15.99f,    16.0f,
                              511.984f, 512.0f,    -700.3f, 65535.9f, 1e9f,    -1e-3f,    3.14159f,
                              __builtin_inff(), -__builtin_inff(), __builtin_nanf("")};
    for (float const fValue : afValues)
    {
        SCOPED_TRACE(fValue);
        Tolva_BitPacker xOurs(16), xEngine(16);
        C::PackFloat(xOurs, fValue);
        xEngine.PackFloat(fValue);
        // Must stop the test on a mismatch: the two GetResult calls share uBytes, and the loop
        // below indexes both buffers with it.
        ASSERT_EQ(xOurs.GetBitPosition(), xEngine.GetBitPosition());
        unsigned int uBytes = 0;
        unsigned char const* pOurs = xOurs.GetResult(uBytes);
        unsigned char const* pEngine = xEngine.GetResult(uBytes);
        for (unsigned int i = 0; i < uBytes; ++i)
            EXPECT_EQ(pOurs[i], pEngine[i]) << i;
        Tolva_BitUnpacker xReadOurs(pOurs, uBytes), xReadEngine(pEngine, uBytes);
        float fEngine = 0.0f;
        xReadEngine.UnpackFloat(fEngine);
        float const fOurs = C::UnpackFloat(xReadOurs);
        // Compares bytes because a NaN is unequal to itself and the two zeros are equal to each
        // other. The packer's own reading is the yardstick rather than the input, since the form
        // may lose precision.
        EXPECT_EQ(__builtin_memcmp(&fOurs, &fEngine, 4), 0) << fOurs << " " << fEngine;
    }
}
TEST(ZT_CompressionTest, UnitVectorsAreThePackersForm)
{
    // The zero vector is left out because it is sent as a single bit and has no direction for the
    // packer's form to hold.
    Tolva_Vector_3 const axValues[] = {{1.0f, 0.0f, 0.0f},   {0.0f, -1.0f, 0.0f},     {0.6f, 0.0f, -0.8f},
                                       {0.577f, 0.577f, 0.577f}, {-0.3f, -0.9f, 0.31f}, {0.0f, 0.0f, 1.0f},
                                       {-1.0f, 0.0f, 0.0f}};
    for (Tolva_Vector_3 const& rxValue : axValues)
    {
        Tolva_BitPacker xOurs(16), xEngine(16);
        C::PackUnitVector(xOurs, rxValue);
        // Our form puts a set bit in front to say that a direction follows, so the packer's 17
        // bits need the same bit here to line up, giving 18 in all.
        xEngine.Pack(1, 1);
        xEngine.PackUnitVector3(rxValue, 17);
        ASSERT_EQ(xOurs.GetBitPosition(), 18u);
        unsigned int uBytes = 0;
        unsigned char const* pOurs = xOurs.GetResult(uBytes);
        unsigned char const* pEngine = xEngine.GetResult(uBytes);
        for (unsigned int i = 0; i < uBytes; ++i)
            EXPECT_EQ(pOurs[i], pEngine[i]) << i;
        Tolva_BitUnpacker xReadOurs(pOurs, uBytes), xReadEngine(pEngine, uBytes);
        Tolva_Vector_3 xEngineValue;
        // Skips the leading flag, which the packer's own vector reader knows nothing about;
        // without this it would decode from one bit too early.
        xReadEngine.Unpack(1);
        xReadEngine.UnpackUnitVector3(xEngineValue, 17);
        // Exact equality is right here, as both readers decode the same 17 bits. Comparing with
        // the input would not be: (0.577, 0.577, 0.577) is not quite of unit length and is
        // quantised as well.
        EXPECT_EQ(C::UnpackUnitVector(xReadOurs), xEngineValue);
    }
}
} // namespace zt_compression_test
