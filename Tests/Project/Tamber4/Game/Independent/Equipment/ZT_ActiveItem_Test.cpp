#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_activeitem_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using Item = ZT_ActiveItem;

constexpr unsigned int kuRifle = 0xA5000001u, kuRounds = 0xA5000002u, kuGrenade = 0xA5000003u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuOffHandHash = 0xA3B01E5Eu, kuSemiHash = 0x2E8CBEF5u;
constexpr float kfStep = 0.1f;

// The equipment's layers as a test sets them.
struct Holder final : ZT_ActiveItem_Holder
{
    bool IsLayerReady() const override { return m_bReady; }
    bool IsLayerDone() const override { return m_bDone; }
    float GetMinLayerProgress() const override { return m_fProgress; }
    void ResetLayerState() override {}
    unsigned int GetRequestedAimingState() const override { return 0; }
    bool IsClientSide() const override { return false; }
    bool m_bReady = true;
    bool m_bDone = true;
    float m_fProgress = 1.0f;
};

// Counts dry-fire sounds; a percept for every client item.
struct Percept final : ZT_ActiveItem_Percept
{
    Percept(unsigned int& ruDry, unsigned int& ruHiddenStows) : m_ruDry(ruDry), m_ruHiddenStows(ruHiddenStows) {}
    void PlayDryFireSound() override { ++m_ruDry; }
    void StowAttachment(bool bHide) override { m_ruHiddenStows += bHide ? 1u : 0u; }
    unsigned int& m_ruDry;
    unsigned int& m_ruHiddenStows;
};

// A firearm part whose rules bounce between fire exit and reload enter
// (never reaching fire), so a fire request cannot be reached.
struct BouncingFirearm final : ZT_ActiveItem_Firearm
{
    using ZT_ActiveItem_Firearm::ZT_ActiveItem_Firearm;
    int GetNextState(int iState, int, int& riExit) const override
    {
        riExit = ZT_ActiveItem::ZT_ITEMEXIT_UNCONDITIONAL;
        ++m_uRules;
        return iState == ZT_ITEMSTATE_FIRE_EXIT ? ZT_ITEMSTATE_RELOAD_ENTER : ZT_ITEMSTATE_FIRE_EXIT;
    }
    mutable unsigned int m_uRules = 0;
};

struct Neighbours final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Part> CreatePart(ZT_ActiveItem& rxItem, unsigned int uKind) const override
    {
        if (m_bBouncing && uKind == ZT_ActiveItem_Part::KIND_FIREARM)
            return std::make_unique<BouncingFirearm>(rxItem);
        return ZT_ActiveItem_Neighbours::CreatePart(rxItem, uKind);
    }
    std::unique_ptr<ZT_ActiveItem_Percept> CreatePercept(ZT_ActiveItem&) const override
    {
        return std::make_unique<Percept>(m_uDry, m_uHiddenStows);
    }
    void RaiseHudNotification(ZT_ActiveItem const&, unsigned int uHash) const override { m_xNotes.push_back(uHash); }
    bool LocalPlayerMayReload(bool& rbMay) const override
    {
        rbMay = true;
        return true;
    }
    bool AutomaticReloadOn() const override { return true; }
    bool m_bBouncing = false;
    mutable unsigned int m_uDry = 0;
    mutable unsigned int m_uHiddenStows = 0;
    mutable std::vector<unsigned int> m_xNotes;
};

class ZT_ActiveItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        Tolva_Blueprint& rxRifle = Type(kuRifle, 0, ZT_ITEMCOMPONENT_FIREARM);
        Set(rxRifle, kuMagazineHash, 2);
        Set(rxRifle, kuDefaultAmmoHash, kuRounds);
        Set(rxRifle, kuSemiHash, true);
        Set(Type(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 30);
        Tolva_Blueprint& rxGrenade = Type(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE);
        Set(rxGrenade, kuMaxQuantityHash, 3);
        Set(rxGrenade, kuOffHandHash, true);
        Store::InitialiseStatic();
        ZT_ActiveItem::SetNeighbours(&m_xNeighbours);
    }
    void TearDown() override
    {
        m_pxClientInventory.reset();
        m_xInventories.clear();
        ZT_ActiveItem::SetNeighbours(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iSlot, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
    {
        return zt_equipment_testtypes::ItemType(uHash, iSlot, iComponents, iMetaType);
    }
    // A master item in a server inventory (player-owned when asked), held by m_xHolder.
    Item& Make(unsigned int uType, bool bPlayerOwned = false)
    {
        m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xOwner, true, bPlayerOwned));
        m_xInventories.back()->Initialise(nullptr, 1.0f);
        return Add(*m_xInventories.back(), uType);
    }
    // A master item of a local player's client inventory (it has a percept).
    Item& MakeClientPlayer(unsigned int uType)
    {
        m_pxClientInventory = std::make_unique<ZT_Inventory>(m_xClientOwner, true);
        m_pxClientInventory->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        return Add(*m_pxClientInventory, uType);
    }
    Item& Add(ZT_Inventory& rxInventory, unsigned int uType)
    {
        rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        Item* pxItem = dynamic_cast<Item*>(rxInventory.GetActiveItem(uType, false));
        EXPECT_NE(pxItem, nullptr);
        pxItem->SetHolder(&m_xHolder);
        return *pxItem;
    }
    static void Run(Item& rxItem, unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
            rxItem.Update();
    }
    // Drawn and held.
    static void Draw(Item& rxItem)
    {
        rxItem.RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
        Run(rxItem, 4);
        ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_HOLD);
    }
    static std::vector<unsigned char> Save(Item const& rxItem)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxItem.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    static bool Load(Item& rxItem, std::vector<unsigned char> const& xBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxItem.ReadFromChunkStream(xReader);
    }

    Neighbours m_xNeighbours;
    Holder m_xHolder;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4400u};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4401u};
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
    std::unique_ptr<ZT_Inventory> m_pxClientInventory;
};

// Stowed -> equip -> hold -> fire in one update with instant transitions; a
// request the parts never lead to stops after 16 rounds.
TEST_F(ZT_ActiveItemTest, InstantTransitions)
{
    Item& rxRifle = Make(kuRifle);
    EXPECT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_STOWED);
    rxRifle.Update(); // enter stowed
    rxRifle.SetFlag(Item::FLAG_INSTANT_MASTER, true);
    rxRifle.ForceRequestState(ZT_ITEMSTATE_FIRE);
    m_xHolder.m_bDone = false; // no animation ever ends: only the instant rounds move it
    m_xHolder.m_fProgress = 0.0f;
    rxRifle.Update();
    EXPECT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_FIRE);

    m_xNeighbours.m_bBouncing = true;
    Item& rxBouncing = Make(kuRifle);
    auto const* pxPart = static_cast<BouncingFirearm const*>(rxBouncing.GetFirearm());
    rxBouncing.Update();
    rxBouncing.SetFlag(Item::FLAG_INSTANT_MASTER, true);
    rxBouncing.ForceRequestState(ZT_ITEMSTATE_FIRE);
    rxBouncing.Update();
    EXPECT_NE(rxBouncing.GetState(), ZT_ITEMSTATE_FIRE);
    // Two rounds reach hold (stowed and equip rules are the item's own), the
    // remaining 14 each consult the part once.
    EXPECT_EQ(pxPart->m_uRules, Item::kuMaxInstantRounds - 2);
}

// Without ready layers a throw is left after 5 s, other states after 20 s.
TEST_F(ZT_ActiveItemTest, StateTimeouts)
{
    struct Case
    {
        unsigned int m_uType;
        int m_iState;
        float m_fSeconds;
    } const axCases[] = {{kuGrenade, ZT_ITEMSTATE_THROW, Item::kfThrowTimeout}, {kuRifle, ZT_ITEMSTATE_FIRE, Item::kfStateTimeout}};
    for (Case const& rxCase : axCases)
    {
        Item& rxItem = Make(rxCase.m_uType);
        Draw(rxItem);
        rxItem.ForceRequestState(rxCase.m_iState);
        rxItem.Update();
        ASSERT_EQ(rxItem.GetState(), rxCase.m_iState);
        m_xHolder.m_bReady = false;
        unsigned int const uFrames = static_cast<unsigned int>(rxCase.m_fSeconds / kfStep);
        Run(rxItem, uFrames - 2);
        EXPECT_EQ(rxItem.GetState(), rxCase.m_iState) << rxCase.m_iState;
        Run(rxItem, 3);
        EXPECT_NE(rxItem.GetState(), rxCase.m_iState) << rxCase.m_iState;
        m_xHolder.m_bReady = true;
    }
}

// An empty player weapon with dry fire armed clicks once and stays in hold;
// the next fire request does not click until dry fire is armed again.
TEST_F(ZT_ActiveItemTest, DryFireOnceUntilRearmed)
{
    Item& rxRifle = MakeClientPlayer(kuRifle);
    Draw(rxRifle);
    rxRifle.GetFirearm()->SetMagazineRounds(-1, 0);
    rxRifle.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    EXPECT_EQ(m_xNeighbours.m_uDry, 1u);
    EXPECT_EQ(m_xNeighbours.m_xNotes, std::vector<unsigned int>{Item::kuOutOfAmmoNotification});
    EXPECT_EQ(rxRifle.GetRequestedState(), ZT_ITEMSTATE_HOLD);
    rxRifle.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    EXPECT_EQ(m_xNeighbours.m_uDry, 1u);
    EXPECT_EQ(rxRifle.GetRequestedState(), ZT_ITEMSTATE_HOLD); // no rounds, no reserve: not granted
    rxRifle.SetFlag(Item::FLAG_DRY_FIRE_ARMED, true);
    rxRifle.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    EXPECT_EQ(m_xNeighbours.m_uDry, 2u);
}

// By default the dry fire's warning is the HUD's warning notification,
// queued once while it is already waiting; the HUD handler's warnings go to
// the same queue.
TEST_F(ZT_ActiveItemTest, TheDryFireWarningIsTheHUDsWarning)
{
    using Warning = ZT_HUD_NotificationPolicy_Warning;
    Item& rxRifle = MakeClientPlayer(kuRifle);
    tolva_testblueprints::Add(ZT_HUD_Notification::GetBlueprintTypeHash(), Item::kuOutOfAmmoNotification);
    bool const bWarnings = Warning::AreWarningsEnabled();
    Warning::SetWarningsEnabled(true);
    Warning::Initialise();
    ZT_HUD_NotificationHandler const& rxQueue = *Warning::GetNotificationHandler();
    for (unsigned int u = 0; u < 2; ++u)
        m_xNeighbours.ZT_ActiveItem_Neighbours::RaiseHudNotification(rxRifle, Item::kuOutOfAmmoNotification);
    ASSERT_NE(rxQueue.GetNotificationByIndex(0), nullptr);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0)->GetBlueprintHash(), Item::kuOutOfAmmoNotification);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(1), nullptr);
    // The HUD handler's warnings are the same queue's: removed by identifier.
    ZT_Actor_HUDHandler_Neighbours::Get().RemoveWarning(Item::kuOutOfAmmoNotification);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0), nullptr);
    ZT_Actor_HUDHandler_Neighbours::Get().QueueWarning(Item::kuOutOfAmmoNotification, true);
    EXPECT_NE(rxQueue.GetNotificationByIndex(0), nullptr);
    // And so are the HUD event displays' (a partner's or the player's bleed-out).
    ZT_HUD_EventNeighbours::Get().RemoveWarning(Item::kuOutOfAmmoNotification);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0), nullptr);
    ZT_HUD_EventNeighbours::Get().QueueWarning(Item::kuOutOfAmmoNotification, false);
    ASSERT_NE(rxQueue.GetNotificationByIndex(0), nullptr);
    EXPECT_EQ(rxQueue.GetNotificationByIndex(0)->GetBlueprintHash(), Item::kuOutOfAmmoNotification);
    Warning::Shutdown();
    Warning::SetWarningsEnabled(bWarnings);
}

// Fire requests: granted when ready; a timed hold keeps a non-automatic
// weapon in hold; a player reloads a magazine that is not full from reserve
// rounds.
TEST_F(ZT_ActiveItemTest, FireRequests)
{
    Item& rxRifle = Make(kuRifle);
    Draw(rxRifle);
    rxRifle.ForceRequestState(ZT_ITEMSTATE_FIRE_EXIT);
    rxRifle.RequestState(ZT_ITEMSTATE_HOLD, 1.0f); // a timed hold of a second
    EXPECT_EQ(rxRifle.GetTimedRequestState(), ZT_ITEMSTATE_HOLD);
    rxRifle.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    EXPECT_EQ(rxRifle.GetRequestedState(), ZT_ITEMSTATE_HOLD);
    Run(rxRifle, 12); // the timed request runs out
    rxRifle.RequestState(ZT_ITEMSTATE_FIRE, 0.0f);
    EXPECT_EQ(rxRifle.GetRequestedState(), ZT_ITEMSTATE_FIRE);
    EXPECT_TRUE(rxRifle.CanFire());
    EXPECT_TRUE(rxRifle.CanReload(false)); // an AI owner may always reload

    Item& rxPlayerRifle = Make(kuRifle, true);
    Draw(rxPlayerRifle);
    EXPECT_FALSE(rxPlayerRifle.CanReload(false)); // the magazine is full
    rxPlayerRifle.GetFirearm()->SetMagazineRounds(-1, 1);
    EXPECT_FALSE(rxPlayerRifle.CanReload(false)); // no reserve rounds
    m_xInventories.back()->DoAddItem(kuRounds, 5, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    EXPECT_TRUE(rxPlayerRifle.CanReload(false));

}

// BinkStow from the middle of a reload ends stowed in the same call.
TEST_F(ZT_ActiveItemTest, BinkStowFromReload)
{
    Item& rxRifle = Make(kuRifle);
    Draw(rxRifle);
    rxRifle.ForceRequestState(ZT_ITEMSTATE_RELOAD);
    rxRifle.Update();
    ASSERT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_RELOAD);
    ASSERT_TRUE(rxRifle.IsReloading());
    rxRifle.BinkStow();
    EXPECT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_STOWED);
    EXPECT_GT(rxRifle.GetTimeInState(), 0.0f);
}

// An off-hand grenade goes back to stowed after its throw; a rifle's reload
// enter returns the request to hold.
TEST_F(ZT_ActiveItemTest, RevertingStates)
{
    Item& rxGrenade = Make(kuGrenade);
    Draw(rxGrenade);
    rxGrenade.RequestState(ZT_ITEMSTATE_THROW, 0.0f);
    rxGrenade.Update();
    EXPECT_EQ(rxGrenade.GetState(), ZT_ITEMSTATE_THROW);
    EXPECT_EQ(rxGrenade.GetRequestedState(), ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(rxGrenade.GetStateVisible(), ZT_ITEMVISIBLE_THROW);
    Run(rxGrenade, 4);
    EXPECT_EQ(rxGrenade.GetState(), ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(rxGrenade.GetStateVisible(), ZT_ITEMVISIBLE_NONE);
}

// Records: a round trip keeps the state; version 2 takes the saved mode from
// the current one; states outside 0-17, modes past the count and records cut
// short are refused and leave the item as it was.
TEST_F(ZT_ActiveItemTest, Records)
{
    Item& rxRifle = Make(kuRifle);
    Draw(rxRifle);
    std::vector<unsigned char> const xSaved = Save(rxRifle);
    Item& rxOther = Make(kuRifle);
    ASSERT_TRUE(Load(rxOther, xSaved));
    EXPECT_EQ(rxOther.GetState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(rxOther.GetRequestedState(), ZT_ITEMSTATE_HOLD);
    EXPECT_FLOAT_EQ(rxOther.GetTimeInState(), rxRifle.GetTimeInState());

    // The entry's record is 13 bytes; the item's fields follow.
    constexpr size_t kuVersion = 13, kuState = kuVersion + 16;
    auto const Patch = [&](size_t uAt, int iValue) {
        std::vector<unsigned char> xBytes = xSaved;
        for (unsigned int u = 0; u < 4; ++u)
            xBytes[uAt + u] = static_cast<unsigned char>(unsigned(iValue) >> (8 * u));
        return xBytes;
    };
    struct Case
    {
        std::vector<unsigned char> m_xBytes;
        bool m_bAccepted;
    } const axCases[] = {
        {Patch(kuState, 18), false},
        {Patch(kuState, -1), false},
        {Patch(kuState + 4, 99), false},
        {Patch(kuVersion + 4, 1), false}, // usage mode 1 of 1
        {std::vector<unsigned char>(xSaved.begin(), xSaved.end() - 3), false},
        {Patch(kuVersion, 7), true}, // an unknown version reads nothing more
    };
    for (Case const& rxCase : axCases)
    {
        Item& rxFresh = Make(kuRifle);
        EXPECT_EQ(Load(rxFresh, rxCase.m_xBytes), rxCase.m_bAccepted);
        EXPECT_EQ(rxFresh.GetState(), ZT_ITEMSTATE_STOWED);
        EXPECT_EQ(rxFresh.GetRequestedState(), ZT_ITEMSTATE_STOWED);
    }

    // Version 2: no saved mode; the saved mode is the current one.
    std::vector<unsigned char> xV2 = Patch(kuVersion, 2);
    xV2.erase(xV2.begin() + kuVersion + 12, xV2.begin() + kuVersion + 16);
    Item& rxV2 = Make(kuRifle);
    ASSERT_TRUE(Load(rxV2, xV2));
    EXPECT_EQ(rxV2.GetSavedUsageMode(), rxV2.CurrentUsageModeIndex());
    EXPECT_EQ(rxV2.GetState(), ZT_ITEMSTATE_HOLD);
}

// Client-create data round trip; a state outside 0-17 is refused.
TEST_F(ZT_ActiveItemTest, CreateData)
{
    Item& rxRifle = Make(kuRifle);
    Draw(rxRifle);
    unsigned char aucBuffer[64] = {};
    Tolva_BitPacker xPacker(aucBuffer, sizeof(aucBuffer));
    rxRifle.PackToClientCreateStream(xPacker);
    Item& rxOther = Make(kuRifle);
    Tolva_BitUnpacker xUnpacker(aucBuffer, xPacker.GetBytesUsed());
    ASSERT_TRUE(rxOther.UnpackFromClientCreateStream(xUnpacker));
    EXPECT_EQ(rxOther.GetState(), ZT_ITEMSTATE_HOLD);

    Tolva_BitUnpacker xShort(aucBuffer, xPacker.GetBytesUsed() - 5);
    Item& rxFresh = Make(kuRifle);
    EXPECT_FALSE(rxFresh.UnpackFromClientCreateStream(xShort));
    EXPECT_EQ(rxFresh.GetState(), ZT_ITEMSTATE_STOWED);
}

// A client's item whose last is removed stows its model hidden before the
// entry goes; a server's, which has no percept, shows nothing.
TEST_F(ZT_ActiveItemTest, AClientsExhaustedItemStowsItsModelHidden)
{
    MakeClientPlayer(kuGrenade);
    unsigned int const uBefore = m_xNeighbours.m_uHiddenStows;
    ASSERT_EQ(1u, m_pxClientInventory->DoRemoveItem(false, kuGrenade, 1, ZT_INVENTORY_DROP_NONE, 0, 0, Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                    1.0f, false, false));
    EXPECT_EQ(uBefore + 1u, m_xNeighbours.m_uHiddenStows);
    EXPECT_EQ(nullptr, m_pxClientInventory->GetItem(kuGrenade)) << "then the entry goes";
    Make(kuGrenade);
    unsigned int const uServer = m_xNeighbours.m_uHiddenStows;
    m_xInventories.back()->DoRemoveItem(false, kuGrenade, 1, ZT_INVENTORY_DROP_NONE, 0, 0, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f, false,
                                        false);
    EXPECT_EQ(uServer, m_xNeighbours.m_uHiddenStows);
}
} // namespace zt_activeitem_test
