/*
 * Checks which threats a vehicle's knowledge system records for its truck, turret and machine-gun
 * roles, and how its stream record is read back. Candidates come from an installed fake and
 * sightings from the shared vision store, so a test fills both, runs an update and inspects the
 * resulting records. The vehicle class set before the brain is initialised decides which kinds of
 * record exist. Shoot-at messages reach the system through the brain and change whom the next
 * update selects.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Tests/Project/Tamber4/Kovo/Core/ZT_Brain_Vehicle_TestFakes.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zt_knowledge_system_vehicle_test
{
using namespace zt_brain_vehicle_fakes;

class ZT_Knowledge_System_VehicleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureKnowledgeStorage();
        // The vision store is static, so sightings and timers left by an earlier test would
        // otherwise turn up as candidates here.
        ZT_Knowledge_Vision::Reset();
        ZT_Brain_Vehicle_Neighbours::Install(&m_xVehicle);
        ZT_Knowledge_Neighbours::Install(&m_xCandidates);
    }
    void TearDown() override
    {
        // The installed pointers refer to fixture members, so they are cleared before those
        // members are destroyed.
        ZT_Knowledge_Neighbours::Install(nullptr);
        ZT_Brain_Vehicle_Neighbours::Install(nullptr);
        ZT_Knowledge_Vision::Reset();
    }
    // The class must be set before Initialise, because the kinds of record depend on it. The
    // returned reference belongs to m_xBrain and lives as long as the fixture.
    ZT_Knowledge_System_Vehicle& Start(unsigned short usClass)
    {
        m_xVehicle.xVehicle.usClass = usClass;
        m_xBrain.Initialise();
        return *m_xBrain.GetKnowledgeSystem();
    }
    Vehicle m_xVehicle;
    Candidates m_xCandidates;
    Owner m_xOwner;
    ZT_Brain_Vehicle m_xBrain{&m_xOwner};
};

TEST_F(ZT_Knowledge_System_VehicleTest, ATruckAnnouncesItsFirstThreatOnce)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8016);
    rxKnowledge.Update(0.5f);
    // With no candidate there is no threat, so an update alone must not send the event.
    EXPECT_TRUE(m_xVehicle.aiEvents.empty());
    m_xCandidates.AddActor(7);
    Sight(7, Tolva_Vector_3(0.0f, 0.0f, 30.0f), 0.0f, true);
    rxKnowledge.Update(0.5f);
    ASSERT_NE(rxKnowledge.GetBestTruckKnowledge(), nullptr);
    EXPECT_EQ(rxKnowledge.GetBestTruckKnowledge()->m_uTargetGuid, 7u);
    m_xCandidates.AddActor(8);
    // Target 8 is nearer, 10 m against 30 m, and takes over the truck record. The change of target
    // must not announce a second threat.
    Sight(8, Tolva_Vector_3(0.0f, 0.0f, 10.0f), 0.0f, true);
    rxKnowledge.Update(0.5f);
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestTruckKnowledge()->m_uTargetGuid, 8u);
    // Comparing the whole list checks both the event and its number: four updates and two
    // different threats have produced one entry.
    EXPECT_EQ(m_xVehicle.aiEvents, std::vector<int>{ZT_Knowledge_System_Vehicle::kiSpottedEvent});
    EXPECT_TRUE(rxKnowledge.WasSpottedEventSent());
    // A truck keeps no turret or machine-gun records.
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge(), nullptr);
    EXPECT_EQ(rxKnowledge.GetBestMGKnowledge(), nullptr);
}

TEST_F(ZT_Knowledge_System_VehicleTest, AnAcquiringTimerGivesTheExactPosition)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8017);
    m_xCandidates.AddActor(40).bPlayer = true;
    // The sighting lies at x = 0 while the fake places actor 40 at x = 40, so the x coordinate
    // tells which of the two positions was used.
    Sight(40, Tolva_Vector_3(0.0f, 0.0f, 12.0f), 0.0f, false);
    ZT_Knowledge_Vision::Find(40)->AddVisionTimer(kuVehicle, ZT_Knowledge_Vision::TIMER_ACQUIRING);
    rxKnowledge.Update(0.5f);
    ZT_Knowledge const* const pxTurret = rxKnowledge.GetBestTurretKnowledge();
    ASSERT_NE(pxTurret, nullptr);
    EXPECT_EQ(pxTurret->m_uKnowledgeState, ZT_Knowledge::kuStateKnown);
    EXPECT_EQ(pxTurret->m_xPosition.x, 40.0f);   // the actor itself, not the sighting
    // The machine gun's record names the same player, so the timer serves both weapons and not the
    // turret alone.
    EXPECT_EQ(rxKnowledge.GetBestMGKnowledge()->m_uTargetGuid, 40u);
    EXPECT_TRUE(rxKnowledge.IsNewTurretThreat());
    // A reacquiring timer gives only the sighting, unaware: state 2.
    ZT_Knowledge_Vision::Find(40)->GetVisionTimer(kuVehicle)->eType = ZT_Knowledge_Vision::TIMER_REACQUIRING;
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge()->m_uKnowledgeState, ZT_Knowledge::kuStateSuspected);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge()->m_xPosition.z, 12.0f);
}

TEST_F(ZT_Knowledge_System_VehicleTest, AnAwareCandidateOutranksNearerUnawareOnesFoundLater)
{
    struct Case
    {
        float fFirst, fSecond;
        bool bFirstAware, bSecondAware;
        unsigned int uExpected;
    };
    // A later candidate replaces the current one only if it is strictly nearer and is not an
    // unaware one facing an aware one. The result therefore depends on the order of the list: in
    // the last row the aware candidate at 50 m does not displace the unaware one at 10 m.
    Case const axCases[] = {
        {50.0f, 10.0f, true, false, 21},   // aware far first, unaware near later: the aware one
        {50.0f, 10.0f, true, true, 22},    // a nearer aware one later wins
        {50.0f, 10.0f, false, false, 22},  // both unaware: the nearer
        {10.0f, 50.0f, false, true, 21},   // a nearer unaware one found first stays (strictly nearer replaces)
    };
    for (Case const& rxCase : axCases)
    {
        // The fixture is set up once per test, not once per case, so the vision store is reset by
        // hand to keep sightings from reaching the next row.
        TearDown();
        SetUp();
        m_xCandidates.axTargets.clear();
        // A new brain for each row keeps an earlier best from influencing the next choice. It is
        // destroyed at the end of the iteration, before the neighbours are uninstalled again.
        ZT_Brain_Vehicle xBrain(&m_xOwner);
        m_xVehicle.xVehicle.usClass = 0x8017;
        xBrain.Initialise();
        // Target 21 is added first and so is the "first" of the table; swapping these two lines
        // would change the expected results.
        m_xCandidates.AddActor(21);
        m_xCandidates.AddActor(22);
        Sight(21, Tolva_Vector_3(0.0f, 0.0f, rxCase.fFirst), 0.0f, rxCase.bFirstAware);
        Sight(22, Tolva_Vector_3(0.0f, 0.0f, rxCase.fSecond), 0.0f, rxCase.bSecondAware);
        xBrain.GetKnowledgeSystem()->Update(0.5f);
        ASSERT_NE(xBrain.GetBestTurretKnowledge(), nullptr);
        EXPECT_EQ(xBrain.GetBestTurretKnowledge()->m_uTargetGuid, rxCase.uExpected) << rxCase.fFirst << " " << rxCase.bFirstAware;
    }
}

TEST_F(ZT_Knowledge_System_VehicleTest, CandidatesMustBeLiveActiveActorsNotDowned)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8017);
    struct Case
    {
        bool bActor, bActive;
        float fHealth;
        bool bIncapacitated, bDowned, bCounts;
    };
    // The first row is the valid baseline, and the next three each spoil one condition. The last
    // two differ only in bDowned: an incapacitated actor still counts until it is also downed.
    Case const axCases[] = {{true, true, 1.0f, false, false, true}, {false, true, 1.0f, false, false, false},
                            {true, false, 1.0f, false, false, false}, {true, true, 0.0f, false, false, false},
                            {true, true, 1.0f, true, true, false},  {true, true, 1.0f, true, false, true}};
    for (Case const& rxCase : axCases)
    {
        m_xCandidates.axTargets.clear();
        ZT_Knowledge_Neighbours::TargetFacts& rxFacts = m_xCandidates.AddActor(5);
        rxFacts.bActor = rxCase.bActor;
        rxFacts.bActive = rxCase.bActive;
        rxFacts.fHealth = rxCase.fHealth;
        rxFacts.bIncapacitated = rxCase.bIncapacitated;
        rxFacts.bDowned = rxCase.bDowned;
        Sight(5, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 0.0f, true);
        rxKnowledge.Update(0.5f);
        // The same system serves all rows, so a null record after a row that counted also shows
        // that an update drops a threat which is no longer valid.
        EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge() != nullptr, rxCase.bCounts)
            << rxCase.bActor << rxCase.bActive << rxCase.fHealth << rxCase.bIncapacitated << rxCase.bDowned;
    }
}

TEST_F(ZT_Knowledge_System_VehicleTest, ATankFollowsItsShootAtTargets)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8017);
    auto const ShootAt = [this](unsigned int uTarget, bool bTurret) {
        // The payload holds the target guid in bytes 0 to 3 and the turret flag in byte 4; the
        // rest stays zero. The message only points at this local array, so the data is valid just
        // for the duration of HandleMessage.
        unsigned char aucPayload[8] = {};
        std::memcpy(aucPayload, &uTarget, 4);
        aucPayload[4] = bTurret ? 1 : 0;
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Brain_Vehicle::kusMsgShootAtTarget;
        xMessage.pData = aucPayload;
        xMessage.uDataSize = sizeof aucPayload;
        m_xBrain.HandleMessage(&xMessage);
    };
    // A nearer ordinary candidate is passed over for the turret's target.
    m_xCandidates.AddActor(3);
    Sight(3, Tolva_Vector_3(0.0f, 0.0f, 3.0f), 0.0f, true);
    // Makes 70 known to the vision store without a sighting, so the turret has to fall back on the
    // target's own position.
    ZT_Knowledge_Vision::RegisterTarget(70);
    ShootAt(70, true);
    // Registered but not sighted: its position property (the fake's x = guid), state 1.
    rxKnowledge.Update(0.5f);
    ZT_Knowledge const* pxTurret = rxKnowledge.GetBestTurretKnowledge();
    ASSERT_NE(pxTurret, nullptr);
    EXPECT_EQ(pxTurret->m_uTargetGuid, 70u);
    EXPECT_EQ(pxTurret->m_xPosition.x, 70.0f);
    EXPECT_EQ(pxTurret->m_uKnowledgeState, ZT_Knowledge::kuStateKnown);
    EXPECT_NEAR(pxTurret->m_fDistance, 70.0f, 1e-4f);
    EXPECT_NE(pxTurret->m_uID, 0u);
    EXPECT_TRUE(rxKnowledge.IsNewTurretThreat());
    // No machine-gun target: its own search finds the nearest candidate.
    ASSERT_NE(rxKnowledge.GetBestMGKnowledge(), nullptr);
    // The turret's order does not carry over: each weapon has its own target, and the machine gun
    // keeps searching until it is given one.
    EXPECT_EQ(rxKnowledge.GetBestMGKnowledge()->m_uTargetGuid, 3u);
    // Sighted unaware: the sighting with state 2; aware with the vehicle's aware flag: state 1.
    ZT_Knowledge_Vision::SightingKnowledge* const pxSighting = Sight(70, Tolva_Vector_3(0.0f, 0.0f, 20.0f), 0.0f, false);
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge()->m_uKnowledgeState, ZT_Knowledge::kuStateSuspected);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge()->m_xPosition.z, 20.0f);
    pxSighting->fLastSightingTime = 100.0f;
    // The sighting alone left the state at suspected. The newer sighting time and this flag are
    // changed together before the known state is expected.
    m_xVehicle.xProxy.bAware = true;
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge()->m_uKnowledgeState, ZT_Knowledge::kuStateKnown);
    // The same target again is no new threat.
    rxKnowledge.ClearNewTurretThreat();
    rxKnowledge.Update(0.5f);
    EXPECT_FALSE(rxKnowledge.IsNewTurretThreat());
    // The machine gun's target needs a sighting.
    ShootAt(70, false);
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestMGKnowledge()->m_uTargetGuid, 70u);
}

TEST_F(ZT_Knowledge_System_VehicleTest, AMotorbikeHasOnlyTheSoundRecords)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8028);
    m_xCandidates.AddActor(7);
    // An aware sighting at 5 m is one that gives a truck or a tank a record, so the null results
    // below come from the vehicle class.
    Sight(7, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 0.0f, true);
    rxKnowledge.Update(0.5f);
    EXPECT_EQ(rxKnowledge.GetBestTruckKnowledge(), nullptr);
    EXPECT_EQ(rxKnowledge.GetBestTurretKnowledge(), nullptr);
    EXPECT_EQ(rxKnowledge.GetBestMGKnowledge(), nullptr);
    EXPECT_EQ(m_xBrain.GetBestThreatGuid(), ZT_Brain_Vehicle::kuNoGuid);
    EXPECT_TRUE(m_xVehicle.aiEvents.empty());
}

TEST_F(ZT_Knowledge_System_VehicleTest, TheRecordKeepsItsFlagsAndReadsVersionOne)
{
    ZT_Knowledge_System_Vehicle& rxKnowledge = Start(0x8016);
    m_xCandidates.AddActor(7);
    Sight(7, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 0.0f, true);
    // The aware sighting makes the truck send its spotted event, so the record written next
    // carries a flag that differs from a new system's default.
    rxKnowledge.Update(0.5f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxKnowledge.WriteToChunkStream(xOut);
    std::vector<unsigned char> const axRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    auto const Read = [](std::vector<unsigned char> const& raxBytes, ZT_Knowledge_System_Vehicle& rxInto) {
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(raxBytes.data()), static_cast<unsigned int>(raxBytes.size()));
        return rxInto.ReadFromChunkStream(xIn);
    };
    // This brain is never initialised; it only serves as the owner of the separate systems that
    // the records are read into.
    ZT_Brain_Vehicle xOther(&m_xOwner);
    ZT_Knowledge_System_Vehicle xCopy(xOther);
    ASSERT_TRUE(Read(axRecord, xCopy));
    EXPECT_TRUE(xCopy.WasSpottedEventSent());
    // Version 1: the version and the base record only (the flags stay).
    std::vector<unsigned char> axOld(axRecord.begin(), axRecord.begin() + 8);
    axOld[0] = 1;
    ZT_Knowledge_System_Vehicle xOld(xOther);
    ASSERT_TRUE(Read(axOld, xOld));
    // The source record had the flag set, so false shows that the version 1 path leaves the new
    // system's own value alone.
    EXPECT_FALSE(xOld.WasSpottedEventSent());
    EXPECT_EQ(xOld.GetLastTurretThreat(), ZT_Knowledge_System_Vehicle::kuNoGuid);
    // Another version, or a version-2 record cut short, is refused.
    std::vector<unsigned char> axNewer = axRecord;
    axNewer[0] = 3;
    // One missing byte is enough: the reader must check that the last field is complete and not
    // accept what it has read so far.
    std::vector<unsigned char> const axCut(axRecord.begin(), axRecord.end() - 1);
    for (std::vector<unsigned char> const* paxBytes : std::vector<std::vector<unsigned char> const*>{&axNewer, &axCut})
    {
        ZT_Knowledge_System_Vehicle xRefused(xOther);
        EXPECT_FALSE(Read(*paxBytes, xRefused));
        // The record has the flag set, so a refused read must not have stored it in the system
        // before failing.
        EXPECT_FALSE(xRefused.WasSpottedEventSent());
    }
}
} // namespace zt_knowledge_system_vehicle_test
