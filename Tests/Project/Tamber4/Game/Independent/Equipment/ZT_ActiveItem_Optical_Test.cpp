/*
 * These tests run the optical part of an item, such as a rifle scope or binoculars, inside real
 * inventories and check its zoom, range angle, sounds and the four ways its state travels. The
 * fixture writes item blueprints, builds the type store from them and hands out items through
 * Make, whose inventories stay alive until TearDown, so several copies can be compared in one
 * test. State usually goes out of one optical as a message, record or bit stream and into another,
 * and the two are then compared through GetData. Difficulty, timers, the neighbours pointer and
 * the single-player flag are global, so whatever a test changes has to be put back.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zt_optical_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using zt_equipment_testtypes::ItemType;
using Optical = ZT_ActiveItem_Optical;
using Data = ZT_Equipment_OpticalData;

// The first three name item types; the hashes below are blueprint parameter keys. Array parameters
// are addressed by adding the element's index to the key, as in kuRangesHash + u.
constexpr unsigned int kuScoped = 0xA6000001u, kuRounds = 0xA6000002u, kuBinoculars = 0xA6000003u;
constexpr unsigned int kuDefaultAmmoHash = 0xDA90BA63u, kuMuzzleVelocityHash = 0x7FEBC0C6u;
constexpr unsigned int kuLevelsHash = 0x3967CEF4u, kuDefaultLevelHash = 0xAE6707EAu, kuRangesHash = 0x967A29BAu;
constexpr unsigned int kuZoomSpeedHash = 0x787A071Cu, kuLevelViewHash = 0x3967CEB2u;

// Reports every layer as ready and finished, so no step has to wait for a layer. The owner guid
// 4500 is the one both owner entities in the fixture are built with.
struct Holder final : ZT_ActiveItem_Holder
{
    bool IsLayerReady() const override { return true; }
    bool IsLayerDone() const override { return true; }
    float GetMinLayerProgress() const override { return 1.0f; }
    void ResetLayerState() override {}
    unsigned int GetRequestedAimingState() const override { return 3; }
    bool IsClientSide() const override { return false; }
    unsigned int GetOwnerGuid() const override { return 4500u; }
};

// Given to the network as both of its handlers; it accepts a message and does nothing with it.
bool Ignore(Tolva_Message const*) { return true; }

// Records the sounds items play.
struct Sounds final : ZT_ActiveItem_Neighbours
{
    void PlaySound(ZT_ActiveItem const&, unsigned int uEvent) const override { m_xPlayed.push_back(uEvent); }
    // Mutable because PlaySound is const in the interface and still has to record the event.
    mutable std::vector<unsigned int> m_xPlayed;
};
// The order matters: the sound test uses the index here as its expected sound, and SetUp gives
// entry u the event 0xA6100000 + u.
constexpr unsigned int kauSoundHashes[4] = {0x34A791C1u, 0xAD5D3500u, 0x0132F246u, 0x04ACB7DFu}; // in, out, range up, down

class ZT_OpticalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both clocks get known values before any item exists; the sync test moves the server
        // clock on from 0 by hand.
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
        // The difficulty is a global setting, so the current one is kept for TearDown to restore.
        // Medium is the starting point from which one test later switches to hard.
        m_uDifficulty = ZT_Settings::GetDifficulty().GetActualSelectedDifficulty();
        ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuMedium);
        // The rifle sits in slot 0 and has both a firearm and an optical part. The binoculars
        // below sit in slot 4 and have no firearm part, which gives the tests a slot mismatch and
        // a type without a muzzle velocity.
        Tolva_Blueprint& rxRifle = ItemType(kuScoped, 0, ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL);
        Set(rxRifle, kuDefaultAmmoHash, kuRounds);
        Set(rxRifle, kuMuzzleVelocityHash, 100.0f);
        // Three levels come on top of the unzoomed level 0, so valid levels run from 0 to 3.
        Set(rxRifle, kuLevelsHash, 3);
        Set(rxRifle, kuDefaultLevelHash, 1);
        Set(rxRifle, kuZoomSpeedHash, 100.0f);
        Set(rxRifle, kuLevelViewHash, 25.0f);     // level 1 at 0.5
        Set(rxRifle, kuLevelViewHash + 1, 15.0f); // level 2 at 0.75
        // Range index 1 to 5 stands for 100 to 500; index 0 means no range and has no entry here.
        for (unsigned int u = 0; u < 5; ++u)
            Set(rxRifle, kuRangesHash + u, int(100 * (u + 1)));
        for (unsigned int u = 0; u < 4; ++u)
            Set(rxRifle, kauSoundHashes[u], 0xA6100000u + u);
        ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO);
        Set(ItemType(kuBinoculars, 4, ZT_ITEMCOMPONENT_OPTICAL), kuLevelsHash, 2);
        // All blueprint values must be set before this call, since the store builds its types from
        // them. Later adjustments therefore go to the built type and not to the blueprint.
        Store::InitialiseStatic();
        // Gravity factor 9.81 makes the range angle the plain ballistic one.
        auto* pxType = const_cast<ZT_ActiveType*>(static_cast<ZT_ActiveType const*>(Store::GetItemType(kuScoped)));
        // The store hands out const types, hence the cast. The change applies to every item of
        // this type.
        pxType->GetFirearm()->m_afFloats[ZT_ActiveType_Firearm::F_GRAVITY_MULTIPLIER] = 9.81f;
    }
    void TearDown() override
    {
        // The inventories go first, while the store that holds their items' types still exists.
        m_xInventories.clear();
        // The sound test installs a local object that no longer exists by now, so the pointer must
        // not reach the next test.
        ZT_ActiveItem::SetNeighbours(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        ZT_Settings::GetDifficulty().SetDifficulty(m_uDifficulty);
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
    }
    // A player's item on the server: the master copy, or another copy; or
    // the local player's own (client) copy.
    ZT_ActiveItem& Make(unsigned int uType, bool bMaster = true, bool bClient = false)
    {
        // A client copy ignores bMaster and uses the client entity as its owner.
        if (bClient)
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xClientOwner, true));
        else
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xOwner, bMaster, true));
        // Each call adds an inventory of its own. The vector holds pointers, so its growth doesn't
        // move earlier inventories, and references from earlier calls stay valid.
        ZT_Inventory& rxInventory = *m_xInventories.back();
        if (bClient)
            rxInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        else
            rxInventory.Initialise(nullptr, 1.0f);
        rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        auto* pxItem = dynamic_cast<ZT_ActiveItem*>(rxInventory.GetActiveItem(uType, false));
        // ASSERT needs a function returning void, so EXPECT reports a missing item here.
        EXPECT_NE(pxItem, nullptr);
        pxItem->SetHolder(&m_xHolder);
        return *pxItem;
    }
    static Optical& Scope(ZT_ActiveItem& rxItem)
    {
        Optical* pxOptical = rxItem.GetOptical();
        EXPECT_NE(pxOptical, nullptr);
        return *pxOptical;
    }
    // The message only points at the caller's bytes, so they must outlive its use. The cast is
    // there because pData isn't const, and uBytes may be smaller than the real data to imitate a
    // short message.
    static Tolva_Message Message(unsigned short usID, void const* pData, unsigned int uBytes)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = static_cast<unsigned char*>(const_cast<void*>(pData));
        xMessage.uDataSize = uBytes;
        return xMessage;
    }
    // Copies out just the bytes written, up to the stream's position, because the stream's buffer
    // doesn't outlive this call.
    static std::vector<unsigned char> Save(Optical const& rxOptical)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        rxOptical.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }
    // The stream is exactly as long as the vector, so a shortened vector acts as a cut record.
    static bool Load(Optical& rxOptical, std::vector<unsigned char> const& xBytes)
    {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxOptical.ReadFromChunkStream(xReader);
    }

    Holder m_xHolder;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4500u};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4500u};
    // Declared after the holder and the owners, so it is destroyed before them; the items point to
    // the holder and the inventories are built on the owners.
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
    unsigned int m_uDifficulty = 0;
};

// The item makes its optical part from the type; zoom starts at the type's
// default level and steps stop at both ends, each step needing a sync.
TEST_F(ZT_OpticalTest, ZoomStepsStopAtTheEnds)
{
    Optical& rxScope = Scope(Make(kuScoped));
    EXPECT_EQ(rxScope.GetData().m_iInventorySlot, 0);
    EXPECT_EQ(rxScope.GetData().m_uZoomLevel, 1u);
    EXPECT_FALSE(rxScope.IsZoomPending());
    struct Step
    {
        bool m_bIn;
        unsigned int m_uLevel;
        float m_fPosition;
    };
    EXPECT_FLOAT_EQ(rxScope.GetData().m_fZoomPosition, 0.5f);
    // Starting from level 1, the third step tries to pass level 3 and the last tries to go below
    // level 0; both must leave level and position as they were.
    Step const axSteps[] = {{true, 2, 0.75f}, {true, 3, 1.0f}, {true, 3, 1.0f}, {false, 2, 0.75f},
                            {false, 1, 0.5f}, {false, 0, 0.0f}, {false, 0, 0.0f}};
    for (Step const& rxStep : axSteps)
    {
        rxStep.m_bIn ? rxScope.ZoomIn() : rxScope.ZoomOut();
        EXPECT_EQ(rxScope.GetData().m_uZoomLevel, rxStep.m_uLevel);
        EXPECT_FLOAT_EQ(rxScope.GetData().m_fZoomPosition, rxStep.m_fPosition);
        EXPECT_TRUE(rxScope.IsSyncNeeded()) << "every step asks for a sync, even one that changes nothing";
    }
}

// Steps that change the zoom or range play the type's sound once, only for
// the local player's own copy; a step at either end plays none.
TEST_F(ZT_OpticalTest, StepSoundsOnlyWhenSomethingChanges)
{
    Sounds xSounds;
    ZT_ActiveItem::SetNeighbours(&xSounds);
    Optical& rxScope = Scope(Make(kuScoped, true, true));
    struct Step
    {
        void (Optical::*m_pfnStep)();
        int m_iSound; // -1: none
    };
    // From level 1 the zoom goes to 2, then 3, then can't move; one step out returns it to 2. The
    // range index goes from 0 to 1 and back to 0, where the last step finds nothing to lower.
    Step const axSteps[] = {{&Optical::ZoomIn, 0},  {&Optical::ZoomIn, 0},  {&Optical::ZoomIn, -1},
                            {&Optical::ZoomOut, 1}, {&Optical::IncreaseRangeAdjustment, 2},
                            {&Optical::DecreaseRangeAdjustment, 3}, {&Optical::DecreaseRangeAdjustment, -1}};
    for (Step const& rxStep : axSteps)
    {
        // Emptied before each step, so the comparison also catches a sound played twice.
        xSounds.m_xPlayed.clear();
        (rxScope.*rxStep.m_pfnStep)();
        if (rxStep.m_iSound < 0)
            EXPECT_TRUE(xSounds.m_xPlayed.empty());
        else
            EXPECT_EQ(xSounds.m_xPlayed, std::vector<unsigned int>{0xA6100000u + unsigned(rxStep.m_iSound)});
    }
    xSounds.m_xPlayed.clear();
    // The recorder is still installed, so a sound from the server's copy would show up in the
    // list.
    Optical& rxServer = Scope(Make(kuScoped));
    rxServer.ZoomIn();
    rxServer.IncreaseRangeAdjustment();
    EXPECT_TRUE(xSounds.m_xPlayed.empty()) << "the server's copy plays nothing";
}

// A difficulty change snaps the zoom back to the default level and clears
// the range; the field of view settles on the level's view.
TEST_F(ZT_OpticalTest, DifficultyChangeSnapsZoomAndClearsRange)
{
    ZT_ActiveItem& rxItem = Make(kuScoped);
    Optical& rxScope = Scope(rxItem);
    // Two steps reach level 3, away from the default level 1, and one range step gives 100, so the
    // later reset has something to undo.
    rxScope.ZoomIn();
    rxScope.ZoomIn();
    rxScope.IncreaseRangeAdjustment();
    ASSERT_EQ(rxScope.GetData().m_uRange, 100u);
    ASSERT_GT(rxScope.GetRangeAdjustment(), 0.0f);
    rxScope.UpdateZoom();
    EXPECT_EQ(rxScope.GetData().m_uZoomLevel, 3u) << "no change of difficulty, no snap";
    // The zoom speed is 100, so any step of 0.01 or more reaches the goal in a single update.
    EXPECT_FLOAT_EQ(rxScope.GetFieldOfView(), 5.0f) << "speed x step >= 1 takes the goal at once";
    EXPECT_NEAR(rxScope.GetData().m_fZoomSync, Optical::ZoomSyncForView(5.0f), 1e-6f);
    EXPECT_FLOAT_EQ(rxScope.GetZoomMagnification(), 53.0f / 5.0f);

    // The optical isn't told about the change; the next UpdateZoom has to notice it.
    ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuHard);
    rxScope.UpdateZoom();
    EXPECT_EQ(rxScope.GetData().m_uZoomLevel, 1u);
    EXPECT_EQ(rxScope.GetData().m_uRange, 0u);
    EXPECT_EQ(rxScope.GetRangeAdjustment(), 0.0f);
    EXPECT_EQ(rxScope.GetRangeParametric(), 0.0f);
    EXPECT_TRUE(rxScope.IsSyncNeeded());
    EXPECT_EQ(ZT_ActiveItem::Neighbours().RangeAdjustmentAngle(rxItem), 0.0f);
}

// zoomSync is (tan 25 / tan(view / 2) - 1) / 25.714748: 0 for a 50 degree view.
TEST_F(ZT_OpticalTest, ZoomSyncForView)
{
    EXPECT_NEAR(Optical::ZoomSyncForView(50.0f), 0.0f, 1e-6f);
    // 0.46630767 is the tangent of 25 degrees. For a 5 degree view the ratio of tangents is about
    // 10.68, which gives a zoom sync of about 0.376.
    EXPECT_NEAR(Optical::ZoomSyncForView(5.0f), (0.46630767f / std::tan(2.5f * 3.14159265f / 180.0f) - 1.0f) / 25.714748f, 1e-5f);
    EXPECT_EQ(Optical::ZoomSyncForView(0.0f), 0.0f) << "a zero tangent";
}

// Range angle asin(clamp(g t^2 / 2r)), t = r / speed: none for range 0 or a
// speed of 0; a range too far for the bullet gives 90 degrees.
TEST_F(ZT_OpticalTest, RangeAdjustmentAngle)
{
    ZT_ActiveItem& rxItem = Make(kuScoped);
    Optical& rxScope = Scope(rxItem);
    struct Case
    {
        unsigned int m_uRange;
        float m_fSpeed;
        float m_fAngle;
    };
    // At range 100 and speed 100 the flight takes 1 s and the sine is 9.81 / 200 = 0.049. At range
    // 5000 it takes 50 s and the sine would be 2.45, so it is clamped to 1, a right angle. Range 0
    // and speed 0 would each divide by zero and give 0 instead.
    Case const axCases[] = {
        {0, 100.0f, 0.0f},
        {100, 100.0f, std::asin(0.5f * 9.81f * 1.0f / 100.0f)},
        {5000, 100.0f, 1.5707964f},
        {100, 0.0f, 0.0f},
    };
    auto* pxType = const_cast<ZT_ActiveType*>(static_cast<ZT_ActiveType const*>(Store::GetItemType(kuScoped)));
    for (Case const& rxCase : axCases)
    {
        // The speed is changed in the type itself, so the calculation has to read it anew on each
        // call. It is set back to 100 after the loop for the steps that follow.
        pxType->GetFirearm()->m_afFloats[ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY] = rxCase.m_fSpeed;
        EXPECT_NEAR(rxScope.CalculateNewRangeAdjustment(rxCase.m_uRange), rxCase.m_fAngle, 1e-5f) << rxCase.m_uRange;
    }
    pxType->GetFirearm()->m_afFloats[ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY] = 100.0f;
    rxScope.IncreaseRangeAdjustment();
    EXPECT_FLOAT_EQ(ZT_ActiveItem::Neighbours().RangeAdjustmentAngle(rxItem), rxScope.GetRangeAdjustment());
    // The parametric range is the current range over the largest one, here 0.2.
    EXPECT_FLOAT_EQ(rxScope.GetRangeParametric(), 100.0f / 500.0f);
    // The index is already 1, so four of these seven steps reach 5 and the other three must stay
    // there.
    for (unsigned int u = 0; u < 7; ++u)
        rxScope.IncreaseRangeAdjustment();
    EXPECT_EQ(rxScope.GetData().m_uRangeIndex, 5u);
    EXPECT_EQ(rxScope.GetData().m_uRange, 500u);
    rxScope.ResetRangeAdjustment();
    EXPECT_EQ(rxScope.GetRangeAdjustment(), 0.0f);
    EXPECT_EQ(Scope(Make(kuBinoculars)).CalculateNewRangeAdjustment(100), 0.0f) << "no firearm part";

    // An ammunition change on the master refreshes the angle for the range
    // (the reset kept index 5: 500 m).
    rxScope.IncreaseRangeAdjustment();
    // The step up can't raise the index past 5, but it still takes the range from the table, so
    // the cleared range is 500 again.
    ASSERT_EQ(rxScope.GetData().m_uRange, 500u);
    float const fBefore = rxScope.GetRangeAdjustment();
    // The stored angle doesn't follow the type by itself; the ammunition change below triggers the
    // recalculation. Doubling the speed halves the flight time from 5 s to 2.5 s, and the sine
    // falls to a quarter, from 0.245 to 0.061.
    pxType->GetFirearm()->m_afFloats[ZT_ActiveType_Firearm::F_MUZZLE_VELOCITY] = 200.0f;
    ASSERT_TRUE(rxItem.GetFirearm()->ApplyAmmoChangeInstance(0, 0, false));
    EXPECT_NEAR(rxScope.GetRangeAdjustment(), std::asin(0.5f * 9.81f * 2.5f * 2.5f / 500.0f), 1e-5f);
    EXPECT_LT(rxScope.GetRangeAdjustment(), fBefore);
}

// Two zoom steps within 0.1 s make one message, sent after the interval; a
// sent sync clears the need.
TEST_F(ZT_OpticalTest, SyncsAreAtLeastATenthApart)
{
    Tolva_Network::Initialise(false, true, &Ignore, &Ignore, 1, 1, 1, nullptr);
    // The same spacing must hold in single player and with the network in use.
    for (bool bSingle : {true, false})
    {
        ZT_Settings::s_bIsSinglePlayer = bSingle;
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
        // A new item for each pass, because the previous one last sent at 0.22 and the clock has
        // just gone back to 0.
        Optical& rxScope = Scope(Make(kuScoped));
        EXPECT_FALSE(rxScope.SendSyncMessage()) << "nothing needed";
        // The interval counts from 0 for an item that has sent nothing: 0.03 and 0.06 are too
        // early, 0.11 is late enough.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.03f);
        rxScope.ZoomIn();
        EXPECT_FALSE(rxScope.SendSyncMessage());
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.06f);
        rxScope.ZoomIn();
        EXPECT_FALSE(rxScope.SendSyncMessage());
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.11f);
        EXPECT_TRUE(rxScope.SendSyncMessage());
        EXPECT_FALSE(rxScope.IsSyncNeeded());
        EXPECT_FLOAT_EQ(rxScope.GetLastSyncTime(), 0.11f);
        rxScope.ZoomOut();
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.2f);
        // A refused send keeps the need, so the step out made at 0.11 still goes out at 0.22.
        EXPECT_FALSE(rxScope.SendSyncMessage()) << "0.09 s after the last";
        Tolva_TimersTestAccess::SetServerAbsoluteTime(0.22f);
        EXPECT_TRUE(rxScope.SendSyncMessage());
    }
    // The flag is static and would otherwise stay false for later tests.
    ZT_Settings::s_bIsSinglePlayer = true;
    Tolva_Network::Shutdown();
}

// The raw and packed syncs carry the state to another copy of the same slot;
// another slot's sync is ignored.
TEST_F(ZT_OpticalTest, SyncsArriveOnlyForTheSameSlot)
{
    Optical& rxMaster = Scope(Make(kuScoped));
    rxMaster.ZoomIn();
    rxMaster.IncreaseRangeAdjustment();
    rxMaster.IncreaseRangeAdjustment();
    Optical& rxCopy = Scope(Make(kuScoped, false));
    // A reference to the master's live data, which the raw message also points at, so the master
    // must not change before the comparisons.
    Data const& rxSent = rxMaster.GetData();

    Tolva_Message const xRaw = Message(Optical::kuMsgUncompressed, &rxSent, sizeof(Data));
    EXPECT_TRUE(rxCopy.ReceiveSyncMessageUncompressed(xRaw));
    // The raw sync carries the whole struct, so the copy must match byte for byte.
    EXPECT_EQ(std::memcmp(&rxCopy.GetData(), &rxSent, sizeof(Data)), 0);

    Optical& rxPacked = Scope(Make(kuScoped, false));
    Tolva_BitPacker xPacker(Optical::kuPackerBytes);
    rxMaster.PackSync(xPacker);
    unsigned int uBytes = 0;
    // The bytes belong to the packer, which has to stay alive while messages use them.
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    EXPECT_TRUE(rxPacked.ReceiveSyncMessageCompressed(Message(Optical::kuMsgCompressed, pucData, uBytes)));
    EXPECT_EQ(rxPacked.GetData().m_uZoomLevel, 2u);
    EXPECT_EQ(rxPacked.GetData().m_uRangeIndex, 2u);
    EXPECT_EQ(rxPacked.GetData().m_uRange, 200u);
    // Packing rounds the angle, so this copy is compared within a small tolerance and not byte by
    // byte.
    EXPECT_NEAR(rxPacked.GetData().m_fRangeAdjustment, rxSent.m_fRangeAdjustment, 0.1f / 65535.0f);
    EXPECT_TRUE(rxPacked.IsSyncNeeded());

    Optical& rxBinoculars = Scope(Make(kuBinoculars, false));
    // Taken by value, unlike rxSent, so that it keeps the state from before the two refused
    // messages.
    Data const xBefore = rxBinoculars.GetData();
    EXPECT_FALSE(rxBinoculars.ReceiveSyncMessageCompressed(Message(Optical::kuMsgCompressed, pucData, uBytes)));
    EXPECT_FALSE(rxBinoculars.ReceiveSyncMessageUncompressed(xRaw));
    EXPECT_EQ(std::memcmp(&rxBinoculars.GetData(), &xBefore, sizeof(Data)), 0) << "slot 4 takes no slot-0 sync";
}

// Damaged syncs are refused and change nothing: a raw one under 32 bytes, a
// level or range index past the type's tables, values not finite, a packed
// one cut short.
TEST_F(ZT_OpticalTest, DamagedSyncsAreRefused)
{
    Optical& rxCopy = Scope(Make(kuScoped, false));
    Data const xBefore = rxCopy.GetData();
    // Uses the highest level and the highest range index that the rifle allows, so the cases with
    // 4 and 6 are each exactly one too far.
    Data xGood = xBefore;
    xGood.m_uZoomLevel = 3;
    xGood.m_uRangeIndex = 5;
    struct Case
    {
        char const* m_szWhat;
        unsigned int m_uBytes;
        void (*m_pfnDamage)(Data&);
    };
    // The first case leaves the data good and only understates its size, one byte under the
    // struct's 32. The adjustment of 2.0 is finite but above a right angle, about 1.571.
    Case const axCases[] = {
        {"31 bytes", 31, [](Data&) {}},
        {"level past the table", 32, [](Data& rx) { rx.m_uZoomLevel = 4; }},
        {"range index past the table", 32, [](Data& rx) { rx.m_uRangeIndex = 6; }},
        {"NaN zoom sync", 32, [](Data& rx) { rx.m_fZoomSync = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite position", 32, [](Data& rx) { rx.m_fZoomPosition = std::numeric_limits<float>::infinity(); }},
        {"infinite adjustment", 32, [](Data& rx) { rx.m_fRangeAdjustment = -std::numeric_limits<float>::infinity(); }},
        {"adjustment past 90 degrees", 32, [](Data& rx) { rx.m_fRangeAdjustment = 2.0f; }},
    };
    for (Case const& rxCase : axCases)
    {
        // Each case damages a new copy, so one fault at a time is tested.
        Data xData = xGood;
        rxCase.m_pfnDamage(xData);
        // Refusals are printed to standard output. The capture has to be ended by
        // GetCapturedStdout before the next round can start another.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(rxCopy.ReceiveSyncMessageUncompressed(Message(Optical::kuMsgUncompressed, &xData, rxCase.m_uBytes)))
            << rxCase.m_szWhat;
        EXPECT_NE(testing::internal::GetCapturedStdout().find("refused"), std::string::npos) << rxCase.m_szWhat;
        EXPECT_EQ(std::memcmp(&rxCopy.GetData(), &xBefore, sizeof(Data)), 0) << rxCase.m_szWhat;
    }
    // Accepting the undamaged data shows that the cases above failed through their damage alone.
    // It comes last because it changes rxCopy, which the loop compares with xBefore.
    EXPECT_TRUE(rxCopy.ReceiveSyncMessageUncompressed(Message(Optical::kuMsgUncompressed, &xGood, 32))) << "the last level and index fit";

    Optical& rxPacked = Scope(Make(kuScoped, false));
    Data const xPackedBefore = rxPacked.GetData();
    // Packed by hand because PackSync writes only the optical's own state, which is valid. The
    // level has 3 bits, so 7 fits the message although the type stops at 3. Fields and widths must
    // follow the order the receiver reads.
    Tolva_BitPacker xPacker(Optical::kuPackerBytes);
    ZT_Compression::PackUIntBits(xPacker, 0, 2);
    ZT_Compression::PackIntBits(xPacker, 0, 5);
    ZT_Compression::PackParametricFloat(xPacker, 0.5f);
    ZT_Compression::PackParametricFloat(xPacker, 0.5f);
    ZT_Compression::PackUIntBits(xPacker, 7, 3); // level 7 of 3
    ZT_Compression::PackUIntBits(xPacker, 0, 3);
    ZT_Compression::PackUIntBits(xPacker, 0, 10);
    ZT_Compression::PackPreciseSmallAngle(xPacker, 0.0f);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(rxPacked.ReceiveSyncMessageCompressed(Message(Optical::kuMsgCompressed, pucData, uBytes)));
    // Three bytes are 24 bits, and the fields with an explicit width alone take 23, so the two
    // parametric values and the angle can't fit.
    EXPECT_FALSE(rxPacked.ReceiveSyncMessageCompressed(Message(Optical::kuMsgCompressed, pucData, 3))) << "cut short";
    EXPECT_FALSE(rxPacked.ReceiveSyncMessageCompressed(Message(Optical::kuMsgCompressed, nullptr, 0)));
    std::string const xOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(xOut.find("cut short"), std::string::npos);
    EXPECT_EQ(std::memcmp(&rxPacked.GetData(), &xPackedBefore, sizeof(Data)), 0);
}

// The record: version 3 reads back whole; versions 2 and 1 leave the zoom to
// the type's default; a cut or damaged record is refused and changes nothing.
TEST_F(ZT_OpticalTest, RecordVersions)
{
    Optical& rxScope = Scope(Make(kuScoped));
    rxScope.ZoomIn();
    rxScope.IncreaseRangeAdjustment();
    std::vector<unsigned char> const xSaved = Save(rxScope);
    // The record is 25 bytes: six values of 4 bytes and a final single byte. The version comes
    // first and the zoom level starts at byte 12; the edited records below rely on both.
    ASSERT_EQ(xSaved.size(), 4u + 4 + 4 + 4 + 4 + 4 + 1);

    Optical& rxBack = Scope(Make(kuScoped));
    ASSERT_TRUE(Load(rxBack, xSaved));
    EXPECT_EQ(rxBack.GetData().m_uZoomLevel, 2u);
    EXPECT_EQ(rxBack.GetData().m_uRange, 100u);
    EXPECT_FLOAT_EQ(rxBack.GetRangeAdjustment(), rxScope.GetRangeAdjustment()) << "recalculated from the range";
    // Saving the loaded copy gives identical bytes, so nothing the record holds was lost on the
    // way.
    EXPECT_EQ(Save(rxBack), xSaved);

    // Makes an older or cut record by keeping the first uBytes of the saved one and writing
    // another version number over its first 4 bytes.
    auto const Version = [&](unsigned int uVersion, size_t uBytes) {
        std::vector<unsigned char> x(xSaved.begin(), xSaved.begin() + uBytes);
        std::memcpy(x.data(), &uVersion, 4);
        return x;
    };
    Optical& rxV2 = Scope(Make(kuScoped));
    // Moves to level 2 first, so that level 1 after loading proves the zoom was reset and not
    // merely left alone.
    rxV2.ZoomIn();
    ASSERT_TRUE(Load(rxV2, Version(2, 24)));
    EXPECT_EQ(rxV2.GetData().m_uZoomLevel, 1u) << "version 2 sets the zoom to the default level";
    EXPECT_EQ(rxV2.GetData().m_uRange, 100u);
    Optical& rxV1 = Scope(Make(kuScoped));
    // Eight bytes are a whole version 1 record, and it brings no range.
    ASSERT_TRUE(Load(rxV1, Version(1, 8)));
    EXPECT_EQ(rxV1.GetData().m_uZoomLevel, 1u);
    EXPECT_EQ(rxV1.GetData().m_uRange, 0u);

    Optical& rxBad = Scope(Make(kuScoped));
    Data const xBefore = rxBad.GetData();
    std::vector<unsigned char> xPast = xSaved;
    // The saved level is 2, so changing its lowest byte is enough to make it 9. The length and
    // version stay right, which leaves the level as the only reason to refuse.
    xPast[12] = 9; // zoom level 9 of 3
    testing::internal::CaptureStdout();
    // Twenty bytes are five short of a version 3 record.
    EXPECT_FALSE(Load(rxBad, Version(3, 20)));
    EXPECT_FALSE(Load(rxBad, xPast));
    std::string const xOut = testing::internal::GetCapturedStdout();
    EXPECT_NE(xOut.find("cut short"), std::string::npos);
    EXPECT_NE(xOut.find("refused"), std::string::npos);
    EXPECT_EQ(std::memcmp(&rxBad.GetData(), &xBefore, sizeof(Data)), 0);
    // An unknown version counts as success, unlike a damaged record.
    EXPECT_TRUE(Load(rxBad, Version(7, 24))) << "an unknown version holds nothing of this part";
}

// The create data carries level, index, range and the pending zoom.
TEST_F(ZT_OpticalTest, CreateDataRoundTrip)
{
    Optical& rxScope = Scope(Make(kuScoped));
    rxScope.ZoomIn();
    rxScope.IncreaseRangeAdjustment();
    Tolva_BitPacker xPacker(64u);
    rxScope.PackToClientCreateStream(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Optical& rxCopy = Scope(Make(kuScoped, false));
    Tolva_BitUnpacker xIn(pucData, uBytes);
    ASSERT_TRUE(rxCopy.UnpackFromClientCreateStream(xIn));
    EXPECT_EQ(rxCopy.GetData().m_uZoomLevel, 2u);
    EXPECT_EQ(rxCopy.GetData().m_uRange, 100u);
    // Compared at float precision, tighter than the tolerance the packed sync needs.
    EXPECT_FLOAT_EQ(rxCopy.GetRangeAdjustment(), rxScope.GetRangeAdjustment());
    // The same bytes cut to two, read into a copy that already holds good values.
    Tolva_BitUnpacker xCut(pucData, 2);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(rxCopy.UnpackFromClientCreateStream(xCut));
    // The text isn't checked, but the capture still has to be ended.
    testing::internal::GetCapturedStdout();
    // The level from the successful unpack must survive the failed one.
    EXPECT_EQ(rxCopy.GetData().m_uZoomLevel, 2u);
}
} // namespace zt_optical_test
