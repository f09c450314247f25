// A draw's shader variation combined from its material, a second material
// and two flags.
#include <gtest/gtest.h>

#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

namespace tolva_materialresponse_shaderhash_test
{
// The second material's low 26 bits move up by one, to bits 1 to 26, and are joined with the first
// material's bits. Flag A adds bit 28 and flag B bit 34. Bits 11 to 13, 37 and 38 come out clear.
TEST(Tolva_MaterialResponse_ShaderHash, CombinesBothMaterialsAndFlagsThenClearsTheReservedBits)
{
    Tolva_MaterialResponse xFirst, xSecond, xCutOut;
    // The reserved bits are set here on purpose, so the cases show them being removed, while bits
    // 0 and 40 must survive.
    xFirst.m_ullShaderBits = 0x0000'0060'0000'3801ull | (1ull << 40);   // bits 0, 11-13, 37, 38, 40
    xSecond.m_ullShaderBits = 0xFFFF'FFFF'FFFF'FFFFull;                 // only its low 26 bits count
    xCutOut.m_ullShaderBits = 0x2;
    xCutOut.m_uFlags = 1;                                              // decal or cut-out
    struct Case
    {
        Tolva_MaterialResponse const* pxFirst;
        Tolva_MaterialResponse const* pxSecond;
        bool bFlagA, bFlagB;
        unsigned long long uExpected;
    };
    // With the second material alone, 0x3FFFFFF shifted by one is 0x7FFFFFE, and clearing bits 11
    // to 13 leaves 0x7FFC7FE. Bit 0 stays free for the first material, as the fourth case shows.
    Case const axCases[] = {
        {nullptr, nullptr, false, false, 0},
        {&xFirst, nullptr, false, false, 0x1ull | (1ull << 40)},
        {nullptr, &xSecond, false, false, 0x7FFF'FFEull & 0xFFFF'C7FFull},
        {&xFirst, &xSecond, false, false, ((0x7FFF'FFEull | 0x1ull) & 0xFFFF'C7FFull) | (1ull << 40)},
        {&xFirst, nullptr, true, false, 0x1000'0001ull | (1ull << 40)},
        {&xFirst, nullptr, false, true, 0x4'0000'0001ull | (1ull << 40)},
        {nullptr, nullptr, false, true, 0x4'0000'0000ull},
        {&xCutOut, nullptr, false, true, 0x2},   // flag B is not for decal or cut-out materials
        {&xCutOut, nullptr, true, true, 0x1000'0002ull},
    };
    for (Case const& t : axCases)
        EXPECT_EQ(t.uExpected, Tolva_MaterialResponse_System::CombineShaderHashes(t.pxFirst, t.pxSecond, t.bFlagA,
                                                                                  t.bFlagB))
            << std::hex << "first " << (t.pxFirst ? t.pxFirst->m_ullShaderBits : 0) << " second "
            << (t.pxSecond ? 1 : 0) << " flags " << t.bFlagA << t.bFlagB;
}
}  // namespace tolva_materialresponse_shaderhash_test
