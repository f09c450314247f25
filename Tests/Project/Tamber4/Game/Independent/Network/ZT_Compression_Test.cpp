#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <gtest/gtest.h>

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
        bool (*pfnCheck)(Tolva_BitUnpacker&);
    };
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
        for (unsigned int uKeep = 0; uKeep < uBytes; ++uKeep)
        {
            Tolva_BitUnpacker xShort(xCut.data(), uKeep);
            EXPECT_FALSE(rxCase.pfnCheck(xShort)) << rxCase.szName << " " << uKeep;
            EXPECT_EQ(0u, xShort.GetBitsRemaining()) << rxCase.szName;
        }
    }
}
} // namespace zt_compression_test
