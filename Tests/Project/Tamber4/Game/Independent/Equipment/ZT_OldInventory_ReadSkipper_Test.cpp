#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_OldInventory_ReadSkipper.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace zt_oldinventory_readskipper_test
{
struct Bytes
{
    std::vector<unsigned char> m_xData;
    Bytes& W(std::initializer_list<unsigned int> xWords)
    {
        for (unsigned int uWord : xWords)
            for (unsigned int u = 0; u < 4; ++u)
                m_xData.push_back(static_cast<unsigned char>(uWord >> (8 * u)));
        return *this;
    }
    Bytes& B(unsigned int uCount, unsigned char ucValue = 0)
    {
        m_xData.insert(m_xData.end(), uCount, ucValue);
        return *this;
    }
};

using SkipFn = bool (*)(Tolva_RecordReader&);

// Bytes consumed by a skipper, or -1 when it refused.
int Consumed(SkipFn pfnSkip, Bytes const& xBytes, unsigned int uTrailing = 8)
{
    std::vector<unsigned char> xData = xBytes.m_xData;
    xData.insert(xData.end(), uTrailing, 0xEE);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xData.data()), static_cast<unsigned int>(xData.size()));
    Tolva_RecordReader xReader(xIn);
    if (!pfnSkip(xReader) || !xReader.IsOk())
        return -1;
    return static_cast<int>(xReader.GetPosition());
}


Bytes& Words(Bytes& rxBytes, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        rxBytes.W({0});
    return rxBytes;
}

// Each layout skips exactly what its version wrote.
TEST(ZT_OldInventory_ReadSkipper, LayoutSizes)
{
    using S = ZT_OldInventory_ReadSkipper;
    Bytes xAmmo12;
    Words(xAmmo12.W({12}), 32);
    EXPECT_EQ(Consumed(S::SkipZT2_InventoryAmmoType, xAmmo12, 16), 33 * 4);
    EXPECT_EQ(Consumed(S::SkipZT2_InventoryAmmoType, Bytes().W({15})), 4);
    EXPECT_EQ(Consumed(S::SkipZT2_InventoryGroup, Bytes().W({7, 99})), 4);
    Bytes xLoadout6;
    xLoadout6.W({6, 1, 2, 3, 4, 5, 6, 2}).B(1).W({7, 8, 1, 2, 3, 4, 5});
    EXPECT_EQ(Consumed(S::SkipZT3_Loadout, xLoadout6), 4 + 14 * 4 + 1);
    EXPECT_EQ(Consumed(S::SkipZT3_Loadout, Bytes().W({10})), 4);
    Bytes xLoadout9;
    xLoadout9.W({9, 1, 2, 3, 4, 5, 6, 7, 0}).B(1).W({1, 2, 3, 4, 5, 6}).B(2);
    EXPECT_EQ(Consumed(S::SkipZT3_Loadout, xLoadout9), 4 + 14 * 4 + 3);
    Bytes xSystem;
    xSystem.W({3, 0, 1, 12}); // ammo store of one version 12 type
    Words(xSystem, 32).W({7, 1}).B(1, 1); // one empty group entry
    EXPECT_EQ(Consumed(S::SkipZT2_InventorySystem, xSystem), static_cast<int>(xSystem.m_xData.size()));
    Bytes xItem;
    xItem.W({6}).B(6).B(1, 1).B(1, 1).W({9}).B(2).W({1, 5}).B(1, 1).W({0, 1}).B(1, 1).W({1, 2, 3, 4});
    EXPECT_EQ(Consumed(S::SkipZT3_InventoryItem, xItem), static_cast<int>(xItem.m_xData.size()));
}

// Cut records and counts past the bytes left are refused.
TEST(ZT_OldInventory_ReadSkipper, DamagedRecords)
{
    using S = ZT_OldInventory_ReadSkipper;
    EXPECT_EQ(Consumed(S::SkipZT2_InventoryAmmoType, Bytes().W({12, 1, 2}), 0), -1);
    EXPECT_EQ(Consumed(S::SkipZT3_Loadout, Bytes().W({7, 1, 2, 3, 4, 5, 6, 7, 0xFFFFFFF0u}).B(1)), -1);
    EXPECT_EQ(Consumed(S::SkipZT2_InventoryAmmoStore, Bytes().W({0, 0x40000000u})), -1);
    std::vector<unsigned char> xCut = {3, 0, 0};
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xCut.data()), 3);
    EXPECT_FALSE(S::SkipZT2_InventorySystem(xIn));
}
} // namespace zt_oldinventory_readskipper_test
