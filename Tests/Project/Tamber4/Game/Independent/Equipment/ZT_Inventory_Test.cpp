#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Loadout/ZT_LoadoutStore.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace zt_inventory_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using Inv = ZT_Inventory;

constexpr unsigned int kuRifle = 0xD531DF0Du, kuRifleB = 0xA2000001u, kuRounds = 0xA2000010u;
constexpr unsigned int kuGrenade = 0xA2000020u, kuMine = 0xA2000021u, kuFlare = 0xA2000022u;
constexpr unsigned int kuMedkit = 0xA2000030u, kuSubstituted = 0xA2000040u, kuEndless = 0xA2000050u;
constexpr unsigned int kuSubstitutedByWeapon = 0xA2000041u, kuHat = 0xA2000060u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuOffHandHash = 0xA3B01E5Eu, kuInfiniteHash = 0x2381A8F1u;
Tolva_Vector_3 const kxUp(0.0f, 1.0f, 0.0f);

// Records what the inventory asks of the items in hand and the network:
// magazine rounds by item and magazine, quantity syncs and drops.
class RecordingNeighbours final : public ZT_Inventory_Neighbours
{
public:
    unsigned int GetMagazineRounds(ZT_Inventory_Item const& rxItem, unsigned int uMagazine) const override
    {
        auto it = m_xRounds.find({&rxItem, uMagazine});
        return it == m_xRounds.end() ? 0 : it->second;
    }
    void SetMagazineRounds(ZT_Inventory_Item& rxItem, unsigned int uMagazine, unsigned int uRounds) const override
    {
        m_xRounds[{&rxItem, uMagazine}] = uRounds;
    }
    void SendQuantitySync(ZT_Inventory const&, unsigned int uType, unsigned int uQuantity) const override
    {
        m_xSyncs.emplace_back(uType, uQuantity);
    }
    void Drop(ZT_Inventory&, unsigned int uType, unsigned int uQuantity, ZT_EINVENTORY_DROPTYPE, unsigned int, unsigned int,
              Tolva_Vector_3 const&, float) const override
    {
        m_xDrops.emplace_back(uType, uQuantity);
    }

    mutable std::map<std::pair<ZT_Inventory_Item const*, unsigned int>, unsigned int> m_xRounds;
    mutable std::vector<std::pair<unsigned int, unsigned int>> m_xSyncs;
    mutable std::vector<std::pair<unsigned int, unsigned int>> m_xDrops;
};

// Records the ephemera a client's drops make; everything else as by default.
class EphemeronNeighbours final : public ZT_Inventory_Neighbours
{
public:
    struct Made
    {
        unsigned int uType;
        Tolva_Vector_3 xVelocity, xSpin;
        unsigned int uTied;
    };
    void CreateEphemeron(ZT_ItemType const& rxType, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const& rxVelocity,
                         Tolva_Vector_3 const& rxSpin, unsigned int uTied) const override
    {
        m_xMade.push_back({rxType.GetTypeID(), rxVelocity, rxSpin, uTied});
    }
    mutable std::vector<Made> m_xMade;
};

// Records the pickups a server's drops make, with set magazine rounds;
// everything else as by default.
class PickupNeighbours final : public ZT_Inventory_Neighbours
{
public:
    struct Made
    {
        unsigned int uBlueprint, uQuantity, uAmmoType;
        Tolva_Vector_3 xVelocity, xSpin;
    };
    unsigned int GetMagazineRounds(ZT_Inventory_Item const&, unsigned int) const override { return 4; }
    bool CreatePickup(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxSpin,
                      unsigned int uBlueprint, unsigned int uQuantity, unsigned int uAmmoType, unsigned int) const override
    {
        m_xMade.push_back({uBlueprint, uQuantity, uAmmoType, rxVelocity, rxSpin});
        return true;
    }
    mutable std::vector<Made> m_xMade;
};

class ZT_InventoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Item(kuRifle, ZT_ITEMMETATYPE_ACTIVE, 0, ZT_ITEMCOMPONENT_FIREARM);
        Set(Bp(kuRifle), kuMagazineHash, 10);
        Set(Bp(kuRifle), kuDefaultAmmoHash, kuRounds);
        Item(kuRifleB, ZT_ITEMMETATYPE_ACTIVE, 0, ZT_ITEMCOMPONENT_FIREARM);
        Set(Bp(kuRifleB), kuDefaultAmmoHash, kuRounds);
        Set(Item(kuRounds, ZT_ITEMMETATYPE_AMMO, 7), kuMaxQuantityHash, 30);
        for (unsigned int uType : {kuGrenade, kuMine, kuFlare})
            Set(Item(uType, ZT_ITEMMETATYPE_ACTIVE, 8, ZT_ITEMCOMPONENT_THROWABLE), kuMaxQuantityHash, 3);
        Set(Bp(kuMine), kuOffHandHash, true);
        for (unsigned int u = 0; u < 11; ++u) // enough general items to fill the twelve slots
            Set(Item(0xA3000000u + u, ZT_ITEMMETATYPE_ACTIVE, 8, ZT_ITEMCOMPONENT_THROWABLE), kuMaxQuantityHash, 3);
        Item(kuMedkit, ZT_ITEMMETATYPE_PLAIN, 7);
        Item(kuSubstituted, ZT_ITEMMETATYPE_SUBSTITUTED, 7);
        SubstitutionRules(Item(kuSubstitutedByWeapon, ZT_ITEMMETATYPE_SUBSTITUTED, 7));
        Set(Item(kuEndless, ZT_ITEMMETATYPE_AMMO, 7), kuInfiniteHash, true);
        Item(kuHat, ZT_ITEMMETATYPE_CLOTHING, 7);
        Store::InitialiseStatic();
        ZT_Inventory::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        // The inventories stop their effects as they go, through the
        // fixture's own neighbours: a test's own may be gone by now.
        ZT_Inventory::SetNeighbours(&m_xNeighbours);
        m_xInventories.clear(); // before the types they hold go
        ZT_Inventory::SetNeighbours(nullptr);
        ZT_LoadoutStore::ShutdownStatic();
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    static Tolva_Blueprint& Bp(unsigned int uHash) { return *Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuItemBlueprintType, uHash); }
    static Tolva_Blueprint& Item(unsigned int uHash, int iMetaType, int iSlot, int iComponents = 0)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
        Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        return rxBP;
    }
    // Rule 00: the first weapon slot holds the second rifle (or nothing):
    // 3 grenades; rule 01, no tests: 10 rounds.
    static void SubstitutionRules(Tolva_Blueprint& rxBP)
    {
        unsigned int const uFirst = Tolva_ConcatenateHashID(ZT_SubstitutedType::kuRulesHash, "00");
        unsigned int const uSecond = Tolva_ConcatenateHashID(ZT_SubstitutedType::kuRulesHash, "01");
        Set(rxBP, uFirst, 0x1u);
        Set(rxBP, Tolva_ConcatenateHashID(uFirst, ".MatchSlot"), 0);
        Set(rxBP, Tolva_ConcatenateHashID(uFirst, ".RuleType"), static_cast<int>(ZT_SubstitutedType_Rule::MATCH_TYPE_ID));
        Set(rxBP, Tolva_ConcatenateHashID(uFirst, ".MatchTypeID"), kuRifleB);
        Set(rxBP, Tolva_ConcatenateHashID(uFirst, ".ReplaceType"), kuGrenade);
        Set(rxBP, Tolva_ConcatenateHashID(uFirst, ".ReplaceQuantity"), 3);
        Set(rxBP, uSecond, 0x1u);
        Set(rxBP, Tolva_ConcatenateHashID(uSecond, ".RuleType"), 0);
        Set(rxBP, Tolva_ConcatenateHashID(uSecond, ".ReplaceType"), kuRounds);
        Set(rxBP, Tolva_ConcatenateHashID(uSecond, ".ReplaceQuantity"), 10);
    }
    // A server-side inventory, filled empty (initialised) so that it sends.
    Inv& Make(bool bPlayerOwned = false)
    {
        m_xInventories.push_back(std::make_unique<Inv>(m_xOwner, true, bPlayerOwned));
        m_xInventories.back()->Initialise(nullptr, 1.0f);
        return *m_xInventories.back();
    }
    static unsigned int Give(Inv& rxInv, unsigned int uType, unsigned int uQuantity, bool bReplace = false)
    {
        return rxInv.DoAddItem(uType, uQuantity, bReplace, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    }
    static unsigned int Remove(Inv& rxInv, unsigned int uType, unsigned int uQuantity)
    {
        return rxInv.DoRemoveItem(false, uType, uQuantity, ZT_INVENTORY_DROP_NONE, 0, 0, kxUp, 1.0f, false, true);
    }
    static std::vector<unsigned char> Save(Inv const& rxInv)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxInv.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Load(Inv& rxInv, std::vector<unsigned char> const& xBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        return rxInv.ReadFromChunkStream(xIn);
    }

    RecordingNeighbours m_xNeighbours;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4400u};
    std::vector<std::unique_ptr<Inv>> m_xInventories;
};

// Ammunition fills up to its limit and no further; rounds loaded into a
// firearm count against it, and a limit pushed under the held quantity
// adds nothing and takes nothing away.
TEST_F(ZT_InventoryTest, CarryLimitsAndLoadedRounds)
{
    Inv& rxInv = Make();
    EXPECT_EQ(30u, Give(rxInv, kuRounds, 40));
    EXPECT_EQ(0u, Give(rxInv, kuRounds, 10));
    EXPECT_EQ(30u, rxInv.GetItemQuantity(kuRounds));
    EXPECT_EQ(0u, rxInv.GetItemMaxAddableQuantity(kuRounds));
    ASSERT_EQ(30u, Remove(rxInv, kuRounds, 30));
    EXPECT_EQ(30u, rxInv.GetItemMaxAddableQuantity(kuRounds)); // the last of it went, so did the entry
    EXPECT_EQ(0u, rxInv.GetItemCount());

    EXPECT_EQ(1u, Give(rxInv, kuRifle, 5)); // the rifle itself, 5 rounds in its magazine
    EXPECT_EQ(5u, rxInv.GetItemMagazineQuantity(ZT_INVENTORYSLOT_WEAPON_1, 0));
    EXPECT_EQ(-5, rxInv.GetEffectiveMaxQuantityOffset(kuRounds));
    EXPECT_EQ(25u, rxInv.GetItemMaxAddableQuantity(kuRounds));
    EXPECT_EQ(25u, Give(rxInv, kuRounds, 40));
    EXPECT_EQ(30u, rxInv.GetAmmoQuantityForItem(kuRifle));
    // More rounds loaded than the room left: nothing fits, nothing is lost.
    m_xNeighbours.SetMagazineRounds(*rxInv.GetItem(kuRifle), 0, 10);
    rxInv.UpdateEffectiveMaxQuantityOffset();
    EXPECT_EQ(0u, rxInv.GetItemMaxAddableQuantity(kuRounds));
    EXPECT_EQ(0u, Give(rxInv, kuRounds, 1));
    EXPECT_EQ(25u, rxInv.GetItemQuantity(kuRounds));
    EXPECT_TRUE(rxInv.CanCollect(kuMedkit));
    EXPECT_FALSE(rxInv.CanCollect(kuRounds));

    // Infinite quantities answer 999 and never drop.
    EXPECT_EQ(1u, Give(rxInv, kuEndless, 1));
    EXPECT_EQ(999u, rxInv.GetItemQuantity(kuEndless));
    EXPECT_EQ(0u, Remove(rxInv, kuEndless, 5));
    EXPECT_TRUE(rxInv.HasItem(kuEndless));
    EXPECT_EQ(std::make_pair(kuEndless, 999u), m_xNeighbours.m_xSyncs.back());
}

// Adds that find nothing to add answer 0 and change nothing.
TEST_F(ZT_InventoryTest, AddsThatAddNothing)
{
    Inv& rxInv = Make();
    struct Case
    {
        unsigned int uType, uQuantity;
    } const axCases[] = {
        {0x12345678u, 5},  // not in the store
        {kuSubstituted, 1}, // no rule matches
        {kuMine, 0},       // an off-hand item without a quantity
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(0u, Give(rxInv, rxCase.uType, rxCase.uQuantity)) << std::hex << rxCase.uType;
    EXPECT_EQ(0u, rxInv.GetItemCount());
    EXPECT_EQ(1u, Give(rxInv, kuMedkit, 4)); // plain items are single
    EXPECT_EQ(0u, Give(rxInv, kuMedkit, 1));
    EXPECT_EQ(Inv::kuEmptyHands, rxInv.GetUniqueItemHash(ZT_INVENTORYSLOT_NONE));
    EXPECT_EQ(Inv::kuEmptyHands, rxInv.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
}

// A substitute becomes what its first matching rule names, in the rule's
// quantity times the one given; an empty slot passes the slot test, and
// the substitute itself is never held.
TEST_F(ZT_InventoryTest, SubstitutesResolveByTheirRules)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uWeapon; // held in the first weapon slot first (0: none)
        unsigned int uGiven;
        unsigned int uExpected, uQuantity;
    } const axCases[] = {
        {"empty slot", 0u, 1, kuGrenade, 3},
        {"the named rifle", kuRifleB, 1, kuGrenade, 3},
        {"another rifle", kuRifle, 1, kuRounds, 10},
        {"two given", kuRifle, 2, kuRounds, 20},
    };
    for (Case const& rxCase : axCases)
    {
        Inv& rxInv = Make();
        if (rxCase.uWeapon)
        {
            ASSERT_EQ(1u, Give(rxInv, rxCase.uWeapon, 1)) << rxCase.szWhat;
        }
        Give(rxInv, kuSubstitutedByWeapon, rxCase.uGiven);
        EXPECT_EQ(rxCase.uQuantity, rxInv.GetItemQuantity(rxCase.uExpected)) << rxCase.szWhat;
        EXPECT_FALSE(rxInv.HasItem(kuSubstitutedByWeapon)) << rxCase.szWhat;
    }
}

// A second rifle with replaceUnique removes the first (dropped as a pickup)
// and takes slot 0; without it the first is topped up (single: nothing).
TEST_F(ZT_InventoryTest, ReplacingAUniqueItem)
{
    Inv& rxInv = Make();
    ASSERT_EQ(1u, Give(rxInv, kuRifle, 10));
    EXPECT_EQ(0u, Give(rxInv, kuRifle, 10));
    EXPECT_EQ(1u, Give(rxInv, kuRifleB, 10, true));
    EXPECT_EQ(kuRifleB, rxInv.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_EQ(nullptr, rxInv.GetItem(kuRifle));
    EXPECT_EQ(1u, rxInv.GetItemCount());
    ASSERT_EQ(1u, m_xNeighbours.m_xDrops.size());
    EXPECT_EQ(std::make_pair(kuRifle, 1u), m_xNeighbours.m_xDrops[0]);
    EXPECT_TRUE(rxInv.HasAnyWeapon());
}

// General slots stay packed when an entry goes, the moved entry keeps its
// slots, and a thirteenth general item finds no room.
TEST_F(ZT_InventoryTest, GeneralSlotsStayPacked)
{
    Inv& rxInv = Make();
    ASSERT_EQ(1u, Give(rxInv, kuRifle, 10));
    for (unsigned int uType : {kuGrenade, kuMine, kuFlare})
        ASSERT_EQ(2u, Give(rxInv, uType, 2));
    EXPECT_EQ(3u, rxInv.GetGeneralSlotCount());
    EXPECT_EQ(2u, Remove(rxInv, kuGrenade, 5)); // general slot 0; the flare moves into its entry
    EXPECT_EQ(2u, rxInv.GetGeneralSlotCount());
    EXPECT_EQ(kuMine, rxInv.GetGeneralItemHash(0));
    EXPECT_EQ(kuFlare, rxInv.GetGeneralItemHash(1));
    EXPECT_EQ(0u, rxInv.GetGeneralItemHash(2));
    EXPECT_EQ(kuRifle, rxInv.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_EQ(2u, rxInv.GetGeneralItemQuantity(1));

    // Cycling: on-hand items skip the off-hand mine; the walk wraps.
    EXPECT_EQ(kuFlare, rxInv.GetNextActiveItemHash(kuRifle, false, true, false));
    EXPECT_EQ(kuRifle, rxInv.GetNextActiveItemHash(kuFlare, false, true, false));
    EXPECT_EQ(kuMine, rxInv.GetNextActiveItemHash(kuRifle, true, false, true));
    EXPECT_EQ(0u, rxInv.GetNextActiveItemHash(kuMine, false, false, true));
    EXPECT_EQ(0u, rxInv.GetNextActiveItemHash(kuGrenade, false, true, true));

    Inv& rxFull = Make();
    for (unsigned int u = 0; u < 12; ++u)
        EXPECT_EQ(1u, Give(rxFull, u < 11 ? 0xA3000000u + u : kuGrenade, 1)) << u;
    EXPECT_EQ(12u, rxFull.GetGeneralSlotCount());
    EXPECT_EQ(0u, Give(rxFull, kuFlare, 1));
}

// The record keeps the contents through a save; older layouts read as they
// were; damaged records are refused and the inventory keeps its contents.
TEST_F(ZT_InventoryTest, ChunkRecords)
{
    Inv& rxInv = Make(true);
    Give(rxInv, kuRifle, 10);
    Give(rxInv, kuRounds, 20);
    Give(rxInv, kuGrenade, 2);
    std::vector<unsigned char> const xSaved = Save(rxInv);
    Inv& rxCopy = Make();
    ASSERT_TRUE(Load(rxCopy, xSaved));
    EXPECT_EQ(Save(rxCopy), xSaved);
    EXPECT_EQ(20u, rxCopy.GetItemQuantity(kuRounds));
    EXPECT_EQ(kuGrenade, rxCopy.GetGeneralItemHash(0));
    EXPECT_TRUE(rxCopy.HasFlag(Inv::FLAG_PLAYER_OWNED) && rxCopy.HasFlag(Inv::FLAG_INITIALISED));

    // Versions 3 and 4 (no entries): 4 brings the bonus, 3 leaves it.
    auto Old = [](unsigned int uVersion) {
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << uVersion << false << 0x0Fu << 0u;
        for (unsigned int u = 0; u < 6; ++u)
            xOut << static_cast<signed char>(-1);
        for (unsigned int u = 0; u < 10; ++u)
            xOut << 0u;
        for (unsigned int u = 0; u < 6; ++u)
            xOut << static_cast<signed char>(-1);
        xOut << static_cast<unsigned char>(0) << 1 << 1.5f << static_cast<unsigned char>(3);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    Inv& rxOld = Make();
    rxOld.InitialisePlayer(nullptr, 1.0f, 1.0f, 2);
    ASSERT_TRUE(Load(rxOld, Old(3)));
    EXPECT_EQ(1, rxOld.GetPlayerSlot());
    EXPECT_EQ(1.5f, rxOld.GetAmmoCapacityMultiplier());
    EXPECT_EQ(2u, rxOld.GetCapacityBonus());
    EXPECT_EQ(0x0Fu | Inv::FLAG_SERVER, rxOld.GetFlags() & 0x1Fu);
    ASSERT_TRUE(Load(rxOld, Old(4)));
    EXPECT_EQ(3u, rxOld.GetCapacityBonus());

    struct Refused
    {
        char const* szWhat;
        unsigned int uOffset; // where the damage goes (the entry count is at 6)
        unsigned int uValue;
        unsigned int uWidth;  // bytes written there
        unsigned int uCut;    // bytes cut from the end
    } const axRefused[] = {
        {"cut short", 0, 0, 0, 1},
        {"version 9", 0, 9, 4, 0},
        {"count past the bytes", 6, 100000, 4, 0},
        {"type the store lacks", 10, 0x12345678u, 4, 0},
        {"metatype 5", 14, 5, 4, 0},
        {"general count 13", static_cast<unsigned int>(xSaved.size()) - 10, 13, 1, 0},
    };
    for (Refused const& rxCase : axRefused)
    {
        std::vector<unsigned char> xBad = xSaved;
        for (unsigned int u = 0; u < rxCase.uWidth; ++u)
            xBad[rxCase.uOffset + u] = static_cast<unsigned char>(rxCase.uValue >> (8 * u));
        xBad.resize(xBad.size() - rxCase.uCut);
        EXPECT_FALSE(Load(rxCopy, xBad)) << rxCase.szWhat;
        EXPECT_EQ(Save(rxCopy), xSaved) << rxCase.szWhat;
    }
}

// The client-create data carries the contents; cut data is refused and
// leaves the inventory as it was.
TEST_F(ZT_InventoryTest, ClientCreateData)
{
    Inv& rxInv = Make(true);
    Give(rxInv, kuRifle, 10);
    Give(rxInv, kuRounds, 20);
    Give(rxInv, kuFlare, 3);
    Tolva_BitPacker xPacker(256u);
    rxInv.PackToClientCreateStream(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Inv& rxCopy = Make();
    Tolva_BitUnpacker xUnpacker(pucData, uBytes);
    ASSERT_TRUE(rxCopy.UnpackFromClientCreateStream(xUnpacker));
    EXPECT_EQ(Save(rxInv), Save(rxCopy));
    EXPECT_EQ(3u, rxCopy.GetGeneralItemQuantity(0));

    Inv& rxOther = Make();
    Give(rxOther, kuMedkit, 1);
    std::vector<unsigned char> const xBefore = Save(rxOther);
    Tolva_BitUnpacker xCut(pucData, uBytes - 2);
    EXPECT_FALSE(rxOther.UnpackFromClientCreateStream(xCut));
    EXPECT_EQ(xBefore, Save(rxOther));
}

// Loadouts fill the unique slots (a firearm loaded with a magazine), the
// general entries and the scaled unslotted entries; a player loadout takes
// its multiplier and bonus; through the facade a plain loadout's hash
// ignores them.
TEST_F(ZT_InventoryTest, FillingFromLoadouts)
{
    ZT_Loadout xLoadout;
    xLoadout.SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, kuRifle);
    xLoadout.SetGeneralEntry(0, kuGrenade, 2);
    xLoadout.InitialiseUnslottedEntries(1);
    xLoadout.AddUnslottedID(kuRounds, 20);
    Inv& rxInv = Make();
    Give(rxInv, kuMedkit, 1);
    rxInv.Initialise(&xLoadout, 0.5f);
    EXPECT_EQ(nullptr, rxInv.GetItem(kuMedkit));
    EXPECT_EQ(kuRifle, rxInv.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_EQ(10u, rxInv.GetItemMagazineQuantity(ZT_INVENTORYSLOT_WEAPON_1, 0));
    EXPECT_EQ(2u, rxInv.GetGeneralItemQuantity(0));
    EXPECT_EQ(10u, rxInv.GetItemQuantity(kuRounds));
    EXPECT_TRUE(rxInv.HasFlag(Inv::FLAG_INITIALISED));

    ZT_PlayerLoadout xPlayer;
    xPlayer.InitialiseUnslottedEntries(1);
    xPlayer.AddUnslottedID(kuRounds, 100);
    Inv& rxPlayer = Make();
    rxPlayer.InitialisePlayer(&xPlayer, 2.0f, 1.0f, 1);
    EXPECT_EQ(60u, rxPlayer.GetItemQuantity(kuRounds));
    EXPECT_TRUE(rxPlayer.HasFlag(Inv::FLAG_PLAYER_OWNED) && rxPlayer.HasFlag(Inv::FLAG_INITIALISED));

    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_Loadout::kuBlueprintType, 0x5541u);
    Set(rxBP, Tolva_ConcatenateHashID(ZT_Loadout::kuUnslottedHash, "00"), kuRounds);
    Set(rxBP, ZT_Loadout::kuUnslottedQuantityHash, 20);
    ZT_LoadoutStore::InitialiseStatic();
    ZT_Inventory_Interface xFacade;
    xFacade.CreateNew(m_xOwner, true, false);
    xFacade.InitialiseFromLoadout(0x5541u, 2.0f, 0.5f, 3);
    EXPECT_EQ(20u, xFacade.GetItemQuantity(kuRounds));
    EXPECT_EQ(1.0f, xFacade.Get()->GetAmmoCapacityMultiplier());
    EXPECT_EQ(0u, xFacade.Get()->GetCapacityBonus());
    xFacade.InitialiseFromLoadout(0x9999u, 1.0f, 1.0f, 0);
    EXPECT_EQ(0u, xFacade.Get()->GetItemCount());
}

// The facade answers fixed defaults without an inventory, and cuts given
// and taken quantities to 16 bits.
TEST_F(ZT_InventoryTest, Facade)
{
    ZT_Inventory_Interface xFacade;
    EXPECT_FALSE(xFacade.Exists());
    EXPECT_FALSE(xFacade.IsMaster());
    EXPECT_EQ(1u, xFacade.NumUsageModes(kuRifle));
    EXPECT_EQ(0u, xFacade.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_TRUE(xFacade.HandleMessage(nullptr));
    EXPECT_FALSE(xFacade.NextUsageMode(kuRifle, false, false));
    EXPECT_EQ(0u, xFacade.GiveQuantity(kuRounds, 5));
    EXPECT_EQ(nullptr, xFacade.GetInventoryTypeInSlot(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_FALSE(xFacade.Initialise(true));
    Tolva_Chunk_Memory_Stream xOut(16u);
    xFacade.WriteToChunkStream(xOut);
    EXPECT_EQ(0u, xOut.GetPosition());

    xFacade.CreateNew(m_xOwner, true, false);
    xFacade.InitialiseFromLoadout(0u, 1.0f, 1.0f, 0);
    EXPECT_TRUE(xFacade.IsMaster());
    EXPECT_EQ(1u, xFacade.GiveQuantity(kuRounds, 65537));
    EXPECT_EQ(1u, xFacade.TakeQuantity(kuRounds, 65537));
    EXPECT_EQ(Inv::kuEmptyHands, xFacade.GetUniqueItemHash(ZT_INVENTORYSLOT_WEAPON_1));
    EXPECT_EQ(1u, xFacade.GiveQuantity(kuRifle, 1));
    EXPECT_EQ(1u, xFacade.DropWeapon(kuRifle, 0));
    EXPECT_EQ(std::make_pair(kuRifle, 1u), m_xNeighbours.m_xDrops.back());
    EXPECT_TRUE(xFacade.Initialise(true));
    xFacade.Shutdown();
    EXPECT_FALSE(xFacade.Exists());
}
// A client drops a removed item as an ephemeron, thrown along the
// direction at the speed and tumbling about direction x up; clothing rides
// on its wearer, anything else falls free; a vertical or zero direction
// gives no tumble (no NaNs); a server drops none.
TEST_F(ZT_InventoryTest, AClientDropsARemovedItemAsAnEphemeron)
{
    EphemeronNeighbours xEphemera;
    ZT_Inventory::SetNeighbours(&xEphemera);
    ZT_ClientEntity_PhysicalObject xWearer{ZT_ClientEntity_PhysicalObject::kusClassID, 4401u};
    Inv xClient(xWearer, true);
    xClient.Initialise(nullptr, 1.0f);
    struct Case
    {
        char const* szWhat;
        unsigned int uType;
        Tolva_Vector_3 xDirection;
        float fSpeed;
        Tolva_Vector_3 xVelocity, xSpin;
        unsigned int uTied;
    };
    Case const axCases[] = {
        {"a medkit along x", kuMedkit, {3.0f, 0.0f, 0.0f}, 2.0f, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 999u},
        {"a hat along z", kuHat, {0.0f, 0.0f, 1.0f}, 1.0f, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f}, 4401u},
        {"straight up", kuMedkit, {0.0f, 2.0f, 0.0f}, 1.0f, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 999u},
        {"no direction", kuMedkit, {0.0f, 0.0f, 0.0f}, 1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 999u},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        xEphemera.m_xMade.clear();
        ASSERT_EQ(1u, xClient.DoAddItem(rxCase.uType, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false));
        ASSERT_EQ(1u, xClient.DoRemoveItem(false, rxCase.uType, 1, ZT_INVENTORY_DROP_EPHEMERON, 0, 0, rxCase.xDirection, rxCase.fSpeed,
                                           false, false));
        ASSERT_EQ(1u, xEphemera.m_xMade.size());
        EphemeronNeighbours::Made const& rxMade = xEphemera.m_xMade[0];
        EXPECT_EQ(rxCase.uType, rxMade.uType);
        EXPECT_EQ(rxCase.uTied, rxMade.uTied);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(rxCase.xVelocity[i], rxMade.xVelocity[i], 1e-5f) << i;
            EXPECT_NEAR(rxCase.xSpin[i], rxMade.xSpin[i], 1e-5f) << i;
        }
    }
    // Other drops, and any drop on the server, make none.
    xEphemera.m_xMade.clear();
    ASSERT_EQ(1u, xClient.DoAddItem(kuMedkit, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false));
    xClient.DoRemoveItem(false, kuMedkit, 1, ZT_INVENTORY_DROP_PICKUP, 0, 0, kxUp, 1.0f, false, false);
    Inv& rxServer = Make();
    ASSERT_EQ(1u, Give(rxServer, kuMedkit, 1));
    rxServer.DropEphemeron(rxServer.GetItem(kuMedkit), kxUp, 1.0f, 1.0f);
    rxServer.DoRemoveItem(false, kuMedkit, 1, ZT_INVENTORY_DROP_EPHEMERON, 0, 0, kxUp, 1.0f, false, false);
    EXPECT_TRUE(xEphemera.m_xMade.empty());
}

// A server's removal with the pickup drop leaves a pickup of the entry: a
// firearm's holds the extra value's rounds (a player's: those in its
// magazine, with its current ammunition type), other items the removed
// quantity; a client's, or another drop, leaves none.
TEST_F(ZT_InventoryTest, AServerDropsARemovedItemAsAPickup)
{
    constexpr unsigned int kuRiflePickup = 0xA2000101u, kuGrenadePickup = 0xA2000102u;
    Set(Bp(kuRifle), Tolva_GetHashID("Inventory.Pickup"), kuRiflePickup);
    Set(Bp(kuGrenade), Tolva_GetHashID("Inventory.Pickup"), kuGrenadePickup);
    PickupNeighbours xPickups;
    ZT_Inventory::SetNeighbours(&xPickups);
    struct Case
    {
        char const* szWhat;
        bool bPlayerOwned;
        unsigned int uType, uGiven, uRemoved, uExtra;
        unsigned int uBlueprint, uQuantity, uAmmoType;
    };
    Case const axCases[] = {
        {"an AI's rifle", false, kuRifle, 10, 1, 7, kuRiflePickup, 7, 0},
        {"a player's rifle", true, kuRifle, 10, 1, 7, kuRiflePickup, 4, kuRounds},
        {"two of three grenades", false, kuGrenade, 3, 2, 0x7FFFFFFFu, kuGrenadePickup, 2, 0},
        {"a medkit has no pickup blueprint", false, kuMedkit, 1, 1, 1, 0, 1, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        xPickups.m_xMade.clear();
        Inv& rxInv = Make(rxCase.bPlayerOwned);
        ASSERT_GT(Give(rxInv, rxCase.uType, rxCase.uGiven), 0u);
        ASSERT_EQ(rxCase.uRemoved, rxInv.DoRemoveItem(false, rxCase.uType, rxCase.uRemoved, ZT_INVENTORY_DROP_PICKUP, 0, rxCase.uExtra,
                                                      Tolva_Vector_3(0.0f, 0.0f, 3.0f), 2.0f, false, false));
        ASSERT_EQ(1u, xPickups.m_xMade.size());
        PickupNeighbours::Made const& rxMade = xPickups.m_xMade[0];
        EXPECT_EQ(rxCase.uBlueprint, rxMade.uBlueprint);
        EXPECT_EQ(rxCase.uQuantity, rxMade.uQuantity);
        EXPECT_EQ(rxCase.uAmmoType, rxMade.uAmmoType);
        EXPECT_NEAR(2.0f, rxMade.xVelocity.z, 1e-5f) << "thrown along the direction at the speed";
        EXPECT_NEAR(ZT_Inventory::kfDropSpin, rxMade.xSpin.z, 1e-5f);
    }
    xPickups.m_xMade.clear();
    Inv& rxServer = Make();
    ASSERT_EQ(1u, Give(rxServer, kuMedkit, 1));
    rxServer.DoRemoveItem(false, kuMedkit, 1, ZT_INVENTORY_DROP_NONE, 0, 0, kxUp, 1.0f, false, false);
    ZT_ClientEntity_PhysicalObject xWearer{ZT_ClientEntity_PhysicalObject::kusClassID, 4402u};
    Inv xClient(xWearer, true);
    xClient.Initialise(nullptr, 1.0f);
    ASSERT_EQ(1u, xClient.DoAddItem(kuMedkit, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false));
    xClient.DoRemoveItem(false, kuMedkit, 1, ZT_INVENTORY_DROP_PICKUP, 0, 0, kxUp, 1.0f, false, false);
    EXPECT_TRUE(xPickups.m_xMade.empty());
    // A removal's sound with no such event plays nothing and harms nothing.
    ASSERT_EQ(1u, Give(rxServer, kuMedkit, 1));
    xPickups.PlaySound(rxServer, 0x5D5D0001u);
}

// The analytics record names each carried weapon of slots 0 to 2, its
// ammunition type and the rounds held plus loaded; empty slots write
// nothing.
TEST_F(ZT_InventoryTest, TheAnalyticsRecordNamesTheCarriedWeapons)
{
    using P = ZT_Recon_Param;
    auto Bytes = [](auto const& rxFill) {
        Tolva_Data_Buffer xBuffer(1024, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        rxFill(xReport);
        EXPECT_EQ(0u, xReport.GetErrorCount());
        auto const* p = reinterpret_cast<unsigned char const*>(xBuffer.GetStart());
        return std::vector<unsigned char>(p, p + xBuffer.GetNumBytesWritten());
    };
    Inv& rxInv = Make();
    EXPECT_TRUE(Bytes([&](Tolva_Recon_Report& rxReport) { rxInv.RecordReconData(rxReport); }).empty()) << "nothing carried";

    ASSERT_EQ(1u, Give(rxInv, kuRifle, 6)); // 6 rounds loaded
    ASSERT_EQ(20u, Give(rxInv, kuRounds, 20));
    ASSERT_EQ(2u, Give(rxInv, kuGrenade, 2)); // not a weapon slot
    std::vector<unsigned char> const aucExpected = Bytes([&](Tolva_Recon_Report& rxReport) {
        rxReport.AddBlueprintName(P::xINVENTORY_PRIMARY_WEAPON_NAME, &Bp(kuRifle));
        rxReport.AddBlueprintName(P::xINVENTORY_PRIMARY_AMMO_TYPE, &Bp(kuRounds));
        rxReport.AddUshort(P::xINVENTORY_PRIMARY_AMMO_QUANTITY, 26u);
    });
    EXPECT_EQ(aucExpected, Bytes([&](Tolva_Recon_Report& rxReport) { rxInv.RecordReconData(rxReport); }));
}
} // namespace zt_inventory_test
