// The map's kinds on real client entities: the NPC vector's cap and order,
// the height band, the vehicle fade and its recovery, the player-sound
// throttle, kill zones, flag bases and tagged containers.
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_TestMap.h"
#include "Tests/Tolva/Independent/Core/Tolva_TestTickSource.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_actor_map_test
{
namespace
{
// A real client actor that exists as soon as it is constructed: it takes its class ID and guid
// directly and is placed by teleport, so a test needs no spawn message.
struct TestActor : ZT_ClientEntity_Actor
{
    // Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so the most derived
    // class must construct them itself; the class ID and guid that ZT_ClientEntity_Actor passes to
    // them are ignored here. All three initialisers must therefore be given the same values.
    TestActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3());
    }
    void Tag(bool bOn) { SetState(kusStateTagged, bOn); }
};

struct TestVehicle : ZT_ClientEntity_Vehicle
{
    // The vehicle's class ID is passed to all three base constructors below, which must agree on
    // it.
    static constexpr unsigned short kusTank = 0x8017;
    TestVehicle(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
        : Tolva_Entity(kusTank, uGuid), Tolva_ClientEntity_PhysicalObject(kusTank, uGuid), ZT_ClientEntity_Vehicle(kusTank, uGuid)
    {
        TeleportTo(rxPosition, Tolva_Matrix_3x3());
    }
};

// Supplies what the map asks of the rest of the game. The answers a test needs to vary are plain
// public fields, so it can change them between two updates of the same map. The actor and registry
// pointers are not owned and may be null.
struct KindsNeighbours : ZT_Actor_Map_Neighbours
{
    bool IsPlayerInInitialLevelArea() const override { return false; }
    unsigned int GetDifficultyHash() const override { return 1; }
    bool AreEnemyMapDotsEnabled() const override { return true; }
    ZT_ClientEntity_Actor* GetLocalPlayerActor() const override { return m_pxPlayer; }
    Kovo_Sound_Registry const* GetSoundRegistry() const override { return m_pxRegistry; }
    bool IsTaggedExplosive(ZT_ClientEntity_Container const& rxContainer) const override
    {
        // The flag is looked up by guid on each call, so assigning a new m_auExplosive sets or
        // clears it for the next update without touching the container entity.
        return std::find(m_auExplosive.begin(), m_auExplosive.end(), rxContainer.GetGuid()) != m_auExplosive.end();
    }
    unsigned int GetContainerKind(ZT_ClientEntity_Container const&) const override { return m_uContainerKind; }
    ZT_ClientEntity_Actor* m_pxPlayer = nullptr;
    Kovo_Sound_Registry const* m_pxRegistry = nullptr;
    std::vector<unsigned int> m_auExplosive;
    // One kind is reported for every container, whichever is passed in.
    unsigned int m_uContainerKind = 2;
};

// A client zone at a position, read from its create record.
template <class Zone, class Params>
std::unique_ptr<Zone> MakeZone(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, int iTeam = 2)
{
    // Builds the zone by a round trip: the params are written to a stream, and the zone reads them
    // back through its own create path, so position and team arrive as they would from a create
    // record.
    Params xParams;
    xParams.xPosition = rxPosition;
    // Only params that have a controlling team get one. For ZT_KillZone_Params the branch is
    // discarded at compile time and iTeam has no effect.
    if constexpr (requires { xParams.iControllingTeam; })
        xParams.iControllingTeam = iTeam;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xParams.WriteToChunkStream(xOut);
    unsigned int const uContainer = 999;
    // The container guid follows the params in the record, so it must be written after them for
    // the read below to find the fields in order.
    xOut.Write(sizeof uContainer, &uContainer);
    auto pxZone = std::make_unique<Zone>(uGuid);
    // The second stream covers just the bytes written, not the 256 reserved, and reads from xOut's
    // buffer, so xOut has to outlive the read.
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function that returns a zone.
    EXPECT_TRUE(pxZone->ReadFromClientCreateStream(xIn));
    // An inactive zone gets no kill zone dot, so the zone is activated before it is handed to the
    // test.
    pxZone->SetEntityActive(true);
    return pxZone;
}

// Lets a test place sounds in the registry directly. Entries are appended, and the throttle
// depends on the order in which they are walked, so the order of the Add calls is part of a test's
// setup.
struct TestRegistry : Kovo_Sound_Registry
{
    void Add(unsigned int uOwner, unsigned int uKind, float fRadius, float fTime)
    {
        Entry xEntry;
        xEntry.m_uOwnerGuid = uOwner;
        xEntry.m_uKind = uKind;
        xEntry.m_fRadius = fRadius;
        xEntry.m_fTimeLeft = fTime;
        m_axEntries.push_back(xEntry);
    }
};

class ZT_Actor_Map_KindsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The classified lists come up before the first entity is made, and the neighbours are
        // installed before any map is built in a test body.
        Tolva_ClassifiedList_System::Initialise();
        ZT_Actor_Map_Neighbours::Set(&m_xNeighbours);
        m_pxPlayer = std::make_unique<TestActor>(5000u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
        m_xNeighbours.m_pxPlayer = m_pxPlayer.get();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the fixture's entities are destroyed while the classified lists
        // still exist. Entities local to a test body are already gone by now, since the body ends
        // before TearDown runs.
        m_axActors.clear();
        m_pxPlayer.reset();
        ZT_Actor_Map_Neighbours::Set(nullptr);
        Tolva_ClassifiedList_System::Shutdown();
    }
    TestActor& AddActor(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
    {
        // Each actor has its own allocation, so a returned reference stays good when later calls
        // make the vector grow.
        m_axActors.push_back(std::make_unique<TestActor>(uGuid, rxPosition));
        return *m_axActors.back();
    }

    Tolva_TestClock m_xClock;
    KindsNeighbours m_xNeighbours;
    std::unique_ptr<TestActor> m_pxPlayer;
    std::vector<std::unique_ptr<TestActor>> m_axActors;
};

// 70 valid actors (with the player, 71): 64 dots, the rest not listed; each
// dot carries the actor's facts and the map's alpha.
TEST_F(ZT_Actor_Map_KindsTest, NPCVectorHoldsSixtyFourDots)
{
    // Guids run from 6000 to 6069 and x equals the index, so actor 6003 stands at x 3 and is the
    // only one tagged.
    for (unsigned int u = 0; u < 70; ++u)
        AddActor(6000u + u, Tolva_Vector_3(static_cast<float>(u), 1.0f, -2.0f)).Tag(u == 3);
    TestMap xMap;
    xMap.UpdateNPCList();
    ZT_Actor_Map::DotVector const& rxDots = xMap.GetNPCDots();
    ASSERT_EQ(rxDots.GetCount(), ZT_Actor_Map::kuNPCDotCapacity);
    EXPECT_EQ(xMap.m_axPool.size(), ZT_Actor_Map::kuNPCDotCapacity) << "listing stops once the vector is full";
    // Seven of the 71 candidates get no dot, so the details are checked only if 6003 is among the
    // 64 listed.
    if (ZT_MapDot const* pxDot = ZT_Actor_Map::FindInList(6003u, rxDots))
    {
        EXPECT_TRUE(pxDot->m_bTagged);
        EXPECT_EQ(pxDot->m_xWorldPos.x, 3.0f);
        // The dot's y is the world z: the actor stands at height 1 and z -2, and -2 is expected.
        EXPECT_EQ(pxDot->m_xWorldPos.y, -2.0f);
        EXPECT_EQ(pxDot->m_eIcon, 120u);
        EXPECT_FALSE(pxDot->m_bFixedOrientation);
        EXPECT_FLOAT_EQ(pxDot->m_fAlpha, 0.75f);
    }
    // No player actor: nothing is listed.
    xMap.ResetPool();
    // The 70 actors still exist, so an empty vector can only come from the missing player.
    m_xNeighbours.m_pxPlayer = nullptr;
    xMap.UpdateNPCList();
    EXPECT_TRUE(xMap.GetNPCDots().IsEmpty());
}

// 4.5 above: no height dot; 4.6 above: one chosen with below false; 5
// below: below true; untagged: none. Falling back into the band removes it.
TEST_F(ZT_Actor_Map_KindsTest, HeightDotsOutsideTheBandForTaggedActors)
{
    // Heights are relative to the player, who stands at height 0. Actor 7004 is well outside the
    // band at 9 but untagged, so two dots remain, for 7002 and 7003.
    AddActor(7001u, {0.0f, 4.5f, 0.0f}).Tag(true);
    TestActor& rxHigh = AddActor(7002u, {0.0f, 4.6f, 0.0f});
    rxHigh.Tag(true);
    AddActor(7003u, {0.0f, -5.0f, 0.0f}).Tag(true);
    AddActor(7004u, {0.0f, 9.0f, 0.0f});
    TestMap xMap;
    xMap.UpdateNPCList();
    xMap.UpdateHeightDifferenceList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_HEIGHT_DIFFERENCE);
    EXPECT_EQ(rxDots.GetCount(), 2u);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7001u, rxDots), nullptr);
    ASSERT_NE(ZT_Actor_Map::FindInList(7002u, rxDots), nullptr);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7002u, rxDots)->m_eIcon, 133u);
    ASSERT_NE(ZT_Actor_Map::FindInList(7003u, rxDots), nullptr);
    EXPECT_EQ(ZT_Actor_Map::FindInList(7003u, rxDots)->m_eIcon, 132u);

    rxHigh.TeleportTo({0.0f, 4.0f, 0.0f}, Tolva_Matrix_3x3());
    // The NPC list is not updated again after the teleport, so this pass has to take the height
    // from the actor itself. At 4.0 the actor is back inside the band and its dot goes in the same
    // update.
    xMap.UpdateHeightDifferenceList();
    EXPECT_EQ(ZT_Actor_Map::FindInList(7002u, rxDots), nullptr);
    // Valid dots take half the map's alpha.
    EXPECT_FLOAT_EQ(ZT_Actor_Map::FindInList(7003u, rxDots)->m_fAlpha, 0.375f);
}

// A vehicle that stops qualifying fades over one second of game time and
// goes on the update after its alpha reached 0; qualifying again before that
// takes the map's alpha back.
TEST_F(ZT_Actor_Map_KindsTest, VehicleDotsFadeOutAndRecover)
{
    TestVehicle xVehicle(8001u, {3.0f, 0.0f, 4.0f});
    TestMap xMap;
    xMap.UpdateVehicleList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_VEHICLES);
    ASSERT_EQ(rxDots.GetCount(), 1u);
    // The dot stays the same object from update to update, so this pointer is followed through the
    // fade; it must not be read once the dot has left the list.
    ZT_MapDot const* const pxDot = rxDots.GetHead()->m_xData;
    EXPECT_EQ(pxDot->m_eIcon, 121u);
    EXPECT_TRUE(pxDot->m_bFixedOrientation) << "only type 8 turns with its aim";

    xMap.m_bVehiclesValid = false;
    Tolva_TestClock::Frame(0.125);
    xMap.UpdateVehicleList();
    EXPECT_FALSE(pxDot->m_bValid);
    // A dot added by the previous update starts at alpha 1, not at the map's 0.75, so one frame of
    // 0.125 s leaves 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(pxDot->m_fAlpha, 0.875f);
    xMap.m_bVehiclesValid = true;
    Tolva_TestClock::Frame(0.125);
    xMap.UpdateVehicleList();
    EXPECT_TRUE(pxDot->m_bValid);
    EXPECT_FLOAT_EQ(pxDot->m_fAlpha, 0.75f) << "the map's alpha";

    xMap.m_bVehiclesValid = false;
    // This fade starts from the recovered 0.75 and loses 1 per second, so it reaches 0 after 0.75
    // s.
    Tolva_TestClock::Run(0.75, [&] { xMap.UpdateVehicleList(); });
    ASSERT_EQ(rxDots.GetCount(), 1u) << "alpha reached 0 on the last update";
    EXPECT_EQ(pxDot->m_fAlpha, 0.0f);
    // Removal takes one more update after alpha reached 0, hence the extra frame.
    Tolva_TestClock::Frame(0.125);
    xMap.UpdateVehicleList();
    EXPECT_TRUE(rxDots.IsEmpty());
}

// A listed vehicle that leaves the vehicles' table fades like an invalid
// one and goes; vehicles new to the list get their dots in front of the
// listed ones, and listed vehicles keep theirs.
TEST_F(ZT_Actor_Map_KindsTest, VehicleDotsOfVehiclesGoneFadeAndNewOnesGoFirst)
{
    // Held by pointer so that the vehicle can be destroyed in the middle of the test while its dot
    // is still listed.
    auto pxGone = std::make_unique<TestVehicle>(8101u, Tolva_Vector_3(1.0f, 0.0f, 1.0f));
    TestVehicle xKept(8102u, {2.0f, 0.0f, 2.0f});
    TestMap xMap;
    xMap.UpdateVehicleList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_VEHICLES);
    ASSERT_EQ(rxDots.GetCount(), 2u);
    ZT_MapDot const* const pxGoneDot = ZT_Actor_Map::FindInList(8101u, rxDots);
    ZT_MapDot const* const pxKeptDot = ZT_Actor_Map::FindInList(8102u, rxDots);
    ASSERT_NE(pxGoneDot, nullptr);
    ASSERT_NE(pxKeptDot, nullptr);

    // One vehicle goes, one arrives and one moves before the next update, so a single pass has to
    // handle all three cases.
    pxGone.reset();
    TestVehicle xNew(8103u, {3.0f, 0.0f, 3.0f});
    xKept.TeleportTo({5.0f, 0.0f, 6.0f}, Tolva_Matrix_3x3());
    Tolva_TestClock::Frame(0.125);
    xMap.UpdateVehicleList();
    ASSERT_EQ(rxDots.GetCount(), 3u);
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_uGuid, 8103u) << "the new vehicle's dot goes first";
    EXPECT_EQ(ZT_Actor_Map::FindInList(8102u, rxDots), pxKeptDot);
    EXPECT_TRUE(pxKeptDot->m_bValid);
    EXPECT_EQ(pxKeptDot->m_xWorldPos.x, 5.0f);
    EXPECT_EQ(pxKeptDot->m_xWorldPos.y, 6.0f);
    // The dot outlives its vehicle: it is the same object, now marked invalid, and fades without
    // an entity to read from.
    EXPECT_EQ(ZT_Actor_Map::FindInList(8101u, rxDots), pxGoneDot);
    EXPECT_FALSE(pxGoneDot->m_bValid);
    EXPECT_FLOAT_EQ(pxGoneDot->m_fAlpha, 0.875f);

    // The remaining 0.875 runs out within this second and leaves 0.125 s for the update that
    // removes the dot. The two dots left belong to 8102 and 8103.
    Tolva_TestClock::Run(1.0, [&] { xMap.UpdateVehicleList(); });
    EXPECT_EQ(rxDots.GetCount(), 2u);
    EXPECT_EQ(ZT_Actor_Map::FindInList(8101u, rxDots), nullptr);
    EXPECT_NE(ZT_Actor_Map::FindInList(8103u, rxDots), nullptr);
}

// The throttled kinds make a dot for the first sound, then one in three; a
// throttled sound seen early stops the walk. Dots fade with their time.
TEST_F(ZT_Actor_Map_KindsTest, PlayerSoundsAreThrottledFromTwo)
{
    TestRegistry xRegistry;
    m_xNeighbours.m_pxRegistry = &xRegistry;
    xRegistry.Add(5000u, 1, 4.0f, 2.0f);     // counter 2: a dot, counter 0
    xRegistry.Add(5000u, 2, 3.0f, 1.0f);     // always
    xRegistry.Add(9999u, 2, 3.0f, 1.0f);     // someone else's
    xRegistry.Add(5000u, 65556, 1.0f, 1.0f); // counter 0: stops the walk
    xRegistry.Add(5000u, 65538, 1.0f, 1.0f); // not reached
    TestMap xMap;
    xMap.BuildPlayerSoundsList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_PLAYER_SOUNDS);
    ASSERT_EQ(rxDots.GetCount(), 2u);
    // The sound that stopped the walk is still counted, taking the counter from 0 to 1, although
    // it made no dot.
    EXPECT_EQ(xMap.GetPlayerSoundCounter(), 1u);
    // The list holds plain map dots; radius and duration exist only on the sound type, so the cast
    // is valid just for dots of this kind.
    auto const* const pxFirst = static_cast<ZT_SoundMapDot const*>(rxDots.GetHead()->m_xData);
    EXPECT_EQ(pxFirst->m_uGuid, 5000u);
    EXPECT_EQ(pxFirst->m_fRadius, 4.0f);
    EXPECT_EQ(pxFirst->m_fDuration, 2.0f);
    EXPECT_EQ(pxFirst->m_eIcon, 131u);

    // The dots carry their own time, so they go on fading after the registry is emptied.
    xRegistry.Clear();
    Tolva_TestClock::Frame(0.125);
    xMap.UpdatePlayerSoundsList();
    // Alpha is the share of the duration left: (2 - 0.125) / 2 = 0.9375.
    EXPECT_FLOAT_EQ(pxFirst->m_fAlpha, 0.9375f);
    // By now 1.125 s have passed, which ends the one-second dot and leaves the two-second one with
    // 0.875 s.
    Tolva_TestClock::Run(1.0, [&] { xMap.UpdatePlayerSoundsList(); });
    EXPECT_EQ(rxDots.GetCount(), 1u) << "the one-second sound ran out";
}

// Kill zones: a dot per active zone at its position; an inactive or gone
// zone's dot is removed at once. Flag bases follow their zone's team and
// are kept (the update neither removes nor adds).
TEST_F(ZT_Actor_Map_KindsTest, KillZonesAndFlagBasesFromTheirZones)
{
    auto pxKill = MakeZone<ZT_ClientEntity_KillZone, ZT_KillZone_Params>(12610u, {10.0f, 2.0f, -20.0f});
    TestMap xMap;
    xMap.UpdateKillZoneList();
    ZT_Actor_Map::DotList const& rxKill = xMap.GetDots(ZT_Actor_Map::KIND_KILL_ZONES);
    ASSERT_EQ(rxKill.GetCount(), 1u);
    ZT_MapDot const* const pxDot = rxKill.GetHead()->m_xData;
    EXPECT_EQ(pxDot->m_uGuid, 12610u);
    EXPECT_EQ(pxDot->m_eIcon, 126u);
    EXPECT_EQ(pxDot->m_xWorldPos.x, 10.0f);
    EXPECT_EQ(pxDot->m_xWorldPos.y, -20.0f);
    xMap.UpdateKillZoneList();
    EXPECT_EQ(rxKill.GetCount(), 1u) << "one dot per zone";
    pxKill->SetEntityActive(false);
    xMap.UpdateKillZoneList();
    EXPECT_TRUE(rxKill.IsEmpty());
    pxKill->SetEntityActive(true);
    xMap.UpdateKillZoneList();
    EXPECT_EQ(rxKill.GetCount(), 1u);
    // Here the zone itself is destroyed, so the update must drop the dot without a zone to ask
    // whether it is active.
    pxKill.reset();
    xMap.UpdateKillZoneList();
    EXPECT_TRUE(rxKill.IsEmpty());

    auto pxBase = MakeZone<ZT_ClientEntity_ControlledZone, ZT_ControlledZone_Params>(12611u, {-5.0f, 0.0f, 7.0f}, 1);
    ZT_Actor_Map::DotList const& rxBases = xMap.GetDots(ZT_Actor_Map::KIND_FLAG_BASES);
    xMap.UpdateFlagBaseDotList();
    EXPECT_TRUE(rxBases.IsEmpty()) << "only the build adds bases";
    xMap.BuildFlagBaseDotList();
    ASSERT_EQ(rxBases.GetCount(), 1u);
    ZT_MapDot const* const pxBaseDot = rxBases.GetHead()->m_xData;
    EXPECT_EQ(pxBaseDot->m_eIcon, 151u);
    EXPECT_EQ(pxBaseDot->m_xWorldPos.x, -5.0f);
    EXPECT_EQ(pxBaseDot->m_xWorldPos.y, 7.0f);
    ZT_Message_ControlledZone_ClientUpdate const xUpdate{0};
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Entity_Server::kusMsgClientUpdate;
    // The message takes a pointer to mutable data and does not own it, so xUpdate has to stay
    // alive until HandleMessage returns.
    xMessage.pData = const_cast<ZT_Message_ControlledZone_ClientUpdate*>(&xUpdate);
    xMessage.uDataSize = sizeof xUpdate;
    pxBase->HandleMessage(&xMessage);
    // Confirms that the message changed the zone's team from 1 to 0; without that, the icon check
    // below would say nothing about the map.
    ASSERT_EQ(pxBase->GetControllingTeam(), 0);
    xMap.UpdateFlagBaseDotList();
    EXPECT_EQ(pxBaseDot->m_eIcon, 150u);
    pxBase.reset();
    xMap.UpdateFlagBaseDotList();
    EXPECT_EQ(rxBases.GetCount(), 1u) << "a base is kept";
    // With the zone gone there is no team to read, so the dot keeps the icon of the last known
    // one.
    EXPECT_EQ(pxBaseDot->m_eIcon, 150u);
}

// Containers: from the tagged list, those with the tagged-explosive flag;
// the flag cleared or the container gone removes the dot; planes (kind 17)
// move their dots.
TEST_F(ZT_Actor_Map_KindsTest, TaggedContainersWithTheExplosiveFlag)
{
    auto pxA = std::make_unique<ZT_ClientEntity_Container>(12620u);
    auto pxB = std::make_unique<ZT_ClientEntity_Container>(12621u);
    ZT_ClientEntity_Container xUntagged(12622u);
    pxA->AddIsTagged();
    pxB->AddIsTagged();
    // Each container but the first fails one condition: 12621 is tagged but not flagged, 12622 is
    // flagged but not tagged. Only 12620 meets both.
    m_xNeighbours.m_auExplosive = {12620u, 12622u};
    TestMap xMap;
    xMap.UpdateContainerDotList();
    ZT_Actor_Map::DotList const& rxDots = xMap.GetDots(ZT_Actor_Map::KIND_CONTAINERS);
    ASSERT_EQ(rxDots.GetCount(), 1u) << "listed and flagged only";
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_uGuid, 12620u);
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_eIcon, 135u);
    m_xNeighbours.m_auExplosive = {12620u, 12621u};
    xMap.UpdateContainerDotList();
    EXPECT_EQ(rxDots.GetCount(), 2u);
    // Container 12620 stays tagged and alive and loses just its flag, which is enough to remove
    // its dot.
    m_xNeighbours.m_auExplosive = {12621u};
    xMap.UpdateContainerDotList();
    ASSERT_EQ(rxDots.GetCount(), 1u);
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_uGuid, 12621u);

    m_xNeighbours.m_uContainerKind = 17;
    pxB->TeleportFromMessage(Tolva_Vector_3(30.0f, 1.0f, 40.0f), Tolva_Quat(), 0.0f);
    xMap.UpdateContainerDotList();
    ASSERT_EQ(rxDots.GetCount(), 1u);
    // The expected position is read from the container after the teleport, so the check holds for
    // whatever position the entity reports as current.
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_xWorldPos.x, pxB->GetCurrentPosition().x);
    EXPECT_EQ(rxDots.GetHead()->m_xData->m_xWorldPos.y, pxB->GetCurrentPosition().z);
    pxB.reset();
    xMap.UpdateContainerDotList();
    EXPECT_TRUE(rxDots.IsEmpty());
}

}  // namespace
}  // namespace zt_actor_map_test
