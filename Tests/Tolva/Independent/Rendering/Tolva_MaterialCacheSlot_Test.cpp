// The lock-free material cache slot: hits, refills, and a reader that comes
// in while a fill is between its two stores.
#include "Tolva/Independent/Rendering/Tolva_MaterialCacheSlot.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

namespace Tolva_MaterialCacheSlot_Test
{
using Material = Tolva_MaterialCacheSlot::Material;

Tolva_MaterialResponse g_axMaterials[3];
int g_iLookUps = 0;
Material LookUp(uint32_t uHash)
{
    ++g_iLookUps;
    return uHash < 3 ? &g_axMaterials[uHash] : nullptr;
}

TEST(Tolva_MaterialCacheSlotTest, HitsSkipTheLookUpAndMissesRefill)
{
    Tolva_MaterialCacheSlot xSlot;
    xSlot.Reset(0, &g_axMaterials[0]);
    struct Case
    {
        uint32_t m_uHash;
        Material m_pxExpected;
        int m_iLookUps;   // look-ups the call makes
    } const axCases[] = {
        {0, &g_axMaterials[0], 0},
        {1, &g_axMaterials[1], 1},
        {1, &g_axMaterials[1], 0},
        {7, nullptr, 1},   // a null material is stored but never a hit
        {7, nullptr, 1},
        {Tolva_MaterialCacheSlot::kuFillingHash, nullptr, 1},
        {7, nullptr, 1},   // the filling hash was not stored
    };
    for (Case const& rxCase : axCases)
    {
        g_iLookUps = 0;
        EXPECT_EQ(rxCase.m_pxExpected, xSlot.Get(rxCase.m_uHash, LookUp)) << rxCase.m_uHash;
        EXPECT_EQ(rxCase.m_iLookUps, g_iLookUps) << rxCase.m_uHash;
    }
    EXPECT_EQ(7u, xSlot.GetHash());
}

// A fill from hash 1 to hash 2, held between its stores: a reader asking
// for either hash gets that hash's own material, never the other's.
TEST(Tolva_MaterialCacheSlotTest, AReaderDuringAFillNeverPairsAHashWithAnotherHashsMaterial)
{
    for (uint32_t const uAsked : {1u, 2u})
    {
        Tolva_MaterialCacheSlot xSlot;
        xSlot.Reset(1, &g_axMaterials[1]);
        Material pxSeen = nullptr;
        uint32_t uHashSeen = 0;
        xSlot.Get(2, LookUp, [&] {
            uHashSeen = xSlot.GetHash();
            pxSeen = xSlot.Get(uAsked, LookUp, [] {});
        });
        EXPECT_EQ(Tolva_MaterialCacheSlot::kuFillingHash, uHashSeen);
        EXPECT_EQ(&g_axMaterials[uAsked], pxSeen) << uAsked;
        EXPECT_EQ(2u, xSlot.GetHash());
        EXPECT_EQ(&g_axMaterials[2], xSlot.GetMaterial());
    }
}
}  // namespace Tolva_MaterialCacheSlot_Test
