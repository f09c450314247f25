#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

namespace zt_loadoutstore_test
{
class ZT_LoadoutStoreTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        ZT_LoadoutStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
};

// Every "Loadouts" blueprint gives one loadout, a player loadout when marked;
// the store is built once and freed at shut-down.
TEST_F(ZT_LoadoutStoreTest, BuildsEachBlueprintOnce)
{
    Tolva_Blueprint& rxSoldier = tolva_testblueprints::Add(ZT_Loadout::kuBlueprintType, 0x5011u);
    tolva_testblueprints::Set(rxSoldier, Tolva_ConcatenateHashID(ZT_Loadout::kuUniqueSlotHash, "00"), 0xD531DF0Du);
    Tolva_Blueprint& rxPlayer = tolva_testblueprints::Add(ZT_Loadout::kuBlueprintType, 0x5012u);
    tolva_testblueprints::Set(rxPlayer, ZT_Loadout::kuPlayerOnlyHash, true);

    ZT_LoadoutStore::InitialiseStatic();
    ZT_LoadoutStore* pxStore = ZT_LoadoutStore::Instance();
    ASSERT_NE(pxStore, nullptr);
    EXPECT_EQ(pxStore->GetCount(), 2u);
    ASSERT_NE(pxStore->GetLoadout(0x5011u), nullptr);
    EXPECT_FALSE(pxStore->GetLoadout(0x5011u)->IsPlayerLoadout());
    EXPECT_EQ(pxStore->GetLoadout(0x5011u)->GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1), 0xD531DF0Du);
    EXPECT_TRUE(pxStore->GetLoadout(0x5012u)->IsPlayerLoadout());
    EXPECT_EQ(pxStore->GetLoadout(0x5013u), nullptr);
    EXPECT_EQ(pxStore->ConstructLoadout(&rxSoldier), nullptr); // the hash is taken

    ZT_LoadoutStore::InitialiseStatic();
    EXPECT_EQ(ZT_LoadoutStore::Instance(), pxStore);
    ZT_LoadoutStore::ShutdownStatic();
    EXPECT_EQ(ZT_LoadoutStore::Instance(), nullptr);
}
} // namespace zt_loadoutstore_test
