// The server vehicle: its class sets and tree table, body, stationary test,
// blueprint set-up, statistics counts, frame steps on both threads, horn,
// auto-destruct, the message table, the save record and the create stream.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_MultiDamageVolume_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_RelayTower.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include <gtest/gtest.h>

#include "Tests/Project/Tamber4/Game/Independent/Entity/ZT_EntityStreamTestSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ZT_ServerEntity_Vehicle_Test
{
using Vehicle = ZT_ServerEntity_Vehicle;
using ZT_EntityStreamTestSupport::View;
// Default guid of a TestVehicle and the target that Message() writes into each message it builds.
// Vehicles are looked up by guid, so a test that keeps several alive at once gives the others
// kuGuid + 1, kuGuid + 2 and so on.
constexpr unsigned int kuGuid = 9930;
constexpr unsigned int kuBlueprint = 0x7E41C001u;

// Records what the vehicle asks of its neighbours.
class Recorder final : public ZT_Vehicle_Neighbours
{
public:
    // Keeps the slot masks in the order they arrive. The dismount test compares the whole vector,
    // so a second, unwanted order shows up as an extra element and not as an overwritten value.
    void SetPassengersToDismount(ZT_ServerEntity_Vehicle&, unsigned int uSlots) override { m_auDismounts.push_back(uSlots); }
    bool IsSurvival() const override { return m_bSurvival; }
    bool ModeWantsVehiclesToAutoDestruct() const override { return m_bModeAutoDestruct; }
    // Stands in for the threat logic inside the threaded step. It puts the prepared start and stop
    // bits into the vehicle, and its return value says whether a movement effect is due. Both must
    // then wait for the main thread's Update, which the threaded update test checks through the
    // counters below.
    bool ThreadedHandleStoppingForThreat(ZT_ServerEntity_Vehicle& rxVehicle) override
    {
        rxVehicle.SetStartStopRequests(m_ucRequests);
        return m_bEffect;
    }
    void PlayMovementEffect(ZT_ServerEntity_Vehicle&) override { ++m_iEffects; }
    void SendStartVehicleMessage(ZT_ServerEntity_Vehicle&) override { ++m_iStarts; }
    void SendStopVehicleMessage(ZT_ServerEntity_Vehicle&) override { ++m_iStops; }
    // Fills the three times whether or not it reports success, so the result alone tells the
    // vehicle if they count. The values all differ, so a time stored under the wrong index is
    // noticed: the save test looks for 0.75 at index 2.
    bool GetTurretParametricTimes(ZT_ServerEntity_Vehicle const&, float (&afOut)[3]) const override
    {
        afOut[0] = 0.25f;
        afOut[1] = 0.5f;
        afOut[2] = 0.75f;
        return m_bClient;
    }

    // The position is filled in even on failure and the matrix is left as the caller passed it. A
    // marker counts as found when its hash equals m_uMarker, so with the initial 0 a request for
    // 0x3A4B fails until the test sets that value.
    bool GetMarkerLocation(ZT_ServerEntity_Vehicle const&, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3&) const override
    {
        rxPosition = Tolva_Vector_3(1.0f, -2.0f, 3.0f);
        return uMarker == m_uMarker;
    }
    // Adds two entries for a call, first the blueprint and then the state, so one backfire leaves
    // a vector of exactly two. The fixed guid 5001 differs from the masker's 5002, which lets the
    // destroy list show which of the two went first.
    unsigned int CreateBackfireContainer(ZT_ServerEntity_Vehicle&, unsigned int uBlueprint, unsigned int uState, Tolva_Vector_3 const&,
                                         Tolva_Matrix_3x3 const&) override
    {
        m_auMade.push_back(uBlueprint);
        m_auMade.push_back(uState);
        return 5001;
    }
    unsigned int CreateSoundMasker(Tolva_Vector_3 const& xPosition, float fRadius) override
    {
        m_fMaskerRadius = fRadius;
        m_xMaskerAt = xPosition;
        return 5002;
    }
    // Notes the guid and destroys nothing, as 5001 and 5002 belong to no entity made here.
    void DestroyEntity(unsigned int uGuid) override { m_auDestroyed.push_back(uGuid); }
    bool DriverHasDismounted(ZT_ServerEntity_Vehicle const&) const override { return m_bDismounted; }

    std::vector<unsigned int> m_auDismounts;
    std::vector<unsigned int> m_auMade;
    std::vector<unsigned int> m_auDestroyed;
    // Hash of the one marker that GetMarkerLocation reports as found.
    unsigned int m_uMarker = 0;
    float m_fMaskerRadius = 0.0f;
    Tolva_Vector_3 m_xMaskerAt{0.0f, 0.0f, 0.0f};
    bool m_bSurvival = false;
    bool m_bModeAutoDestruct = false;
    bool m_bEffect = false;
    // Result of GetTurretParametricTimes. The save test raises it just while writing, so the times
    // in the copy can come from nowhere but the record.
    bool m_bClient = false;
    bool m_bDismounted = false;
    // Start and stop bits handed over at each threaded update. They stay set until a test changes
    // them, so another ThreadedUpdate would request the same again.
    unsigned char m_ucRequests = 0;
    int m_iEffects = 0;
    int m_iStarts = 0;
    int m_iStops = 0;
};

// A vehicle with weak spots that notes its designer events and messages.
class TestVehicle final : public ZT_ServerEntity_Vehicle
{
public:
    // The physical object is a virtual base, so this most derived class has to construct it
    // itself. The class and guid are passed to both constructors and must agree, because the
    // arguments the vehicle's own constructor would give that base are ignored here.
    explicit TestVehicle(unsigned short usClass = kusClassTank, unsigned int uGuid = kuGuid)
        : Tolva_ServerEntity_PhysicalObject(usClass, uGuid), ZT_ServerEntity_Vehicle(usClass, uGuid)
    {
        // Gives the vehicle numbers for the two designer events. The stop test reads
        // kiEventStopped back from m_aiEvents, where SendMessageBlock puts the index of a raised
        // event.
        Tolva_TestNumberedEvents::Set(*this, {kiEventStopped, kiEventAllDismounted});
    }
    // Ends the event here: the index is noted and the block goes no further, so a test needs no
    // receiver.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    // Notes the ID before the vehicle's own handling, so a message is listed even if it is then
    // ignored. Because this is the virtual entry point, messages the vehicle sends to itself are
    // listed too; the auto-destruct test depends on that.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        m_ausMessages.push_back(pxMessage->usMsgID);
        return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
    }
    // Zero until a test sets m_uWeakSpots. The tests that use weak-spot values set it before
    // PostLoadInitialise or before reading a record, because both work from this count. While the
    // base constructors run, this override is not yet in effect.
    unsigned int GetNumWeakSpots() const override { return m_uWeakSpots; }
    // Index 0 gives m_uFirstWeakSpot, later ones 0xA000 plus the index, and anything past the
    // count gives 0. With three spots the hashes are 0xA000, 0xA001 and 0xA002, and index 3 gives
    // 0. The first one can be changed so that the recount test can turn it into the driver's spot.
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < m_uWeakSpots ? (u == 0 ? m_uFirstWeakSpot : 0xA000u + u) : 0u; }
    // The same type for every class passed to the constructor, so the type that the recount and
    // the AI snapshot report is known to come from this call and not from the class ID.
    int GetVehicleType() const override { return 3; }

    std::vector<int> m_aiEvents;
    std::vector<unsigned short> m_ausMessages;
    unsigned int m_uWeakSpots = 0;
    unsigned int m_uFirstWeakSpot = 0xA000u;
};

// Builds a message aimed at kuGuid. The payload is not copied: pData points at the caller's
// variable, which must outlive the HandleMessage call, and uSize is taken as given, which lets
// tests announce fewer bytes than the variable holds. Handing the message straight to a vehicle
// with another guid works, since no lookup by target takes place.
Tolva_Message Message(unsigned short usID, void* pData = nullptr, unsigned int uSize = 0)
{
    Tolva_Message xMessage;
    xMessage.usMsgID = usID;
    xMessage.uTargetGuid = kuGuid;
    xMessage.uEntityGuid = 4000;
    xMessage.pData = pData;
    xMessage.uDataSize = uSize;
    return xMessage;
}

class ZT_ServerVehicleTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // Prepares the state that outlives a single test: the stored console lines, the installed
    // neighbours, the statistics and the vehicle tree. The recorder is installed before a test
    // body can make its first vehicle. The base set-up runs first, as it provides the server and
    // the physics that the vehicles' bodies need.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Vehicle_Neighbours::Install(&m_xRecorder);
        ZT_StatTracker::Test_Reset();
        Vehicle::ResetBVH();
        // This half second is the step the threaded update test sees: its timers start at 0 and
        // stand at -0.5 after one ThreadedUpdate.
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    // Removes the recorder first, because it is a member of the fixture and the installed pointer
    // would outlive it. The blueprints are dropped as well, since several tests add the same type
    // and hash with different values. The base class is taken down last, in reverse of SetUp.
    void TearDown() override
    {
        ZT_Vehicle_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // GoogleTest makes a new fixture object for each test, so the lists start empty and the flags
    // start cleared.
    Recorder m_xRecorder;
};

TEST_F(ZT_ServerVehicleTest, ClassSetsAndTreesByType)
{
    for (unsigned short us : {0x8016, 0x8017, 0x801D, 0x801E, 0x8028, 0x802B, 0x8037, 0x8042})
    {
        EXPECT_TRUE(Vehicle::IsAVehicle(us)) << std::hex << us;
        EXPECT_TRUE(Vehicle::IsDrivenClass(us)) << std::hex << us;
        // Compares in both directions: three of these eight driven classes must be line-of-fire
        // classes and the other five must not.
        EXPECT_EQ(us == 0x8017 || us == 0x801E || us == 0x802B, Vehicle::IsLineOfFireClass(us)) << std::hex << us;
    }
    // 0x8043 separates the two sets: it is a vehicle but not a driven one. 0x8018 is in neither,
    // and Create answers it with null.
    EXPECT_TRUE(Vehicle::IsAVehicle(0x8043));
    EXPECT_FALSE(Vehicle::IsDrivenClass(0x8043));
    EXPECT_FALSE(Vehicle::IsAVehicle(0x8018));
    EXPECT_EQ(nullptr, Vehicle::Create(0x8018, kuGuid));
    EXPECT_EQ(0x63186877u, Vehicle::GetBTNameHashForVehicleType(0));
    // Types 0, 10 and 13 share one tree, type 12 has its own, and a type off either end of the
    // table (14 or -1) gives 0 and does not read outside it.
    EXPECT_EQ(Vehicle::GetBTNameHashForVehicleType(0), Vehicle::GetBTNameHashForVehicleType(10));
    EXPECT_EQ(Vehicle::GetBTNameHashForVehicleType(0), Vehicle::GetBTNameHashForVehicleType(13));
    EXPECT_EQ(0x91FB62C4u, Vehicle::GetBTNameHashForVehicleType(12));
    EXPECT_EQ(0u, Vehicle::GetBTNameHashForVehicleType(14));
    EXPECT_EQ(0u, Vehicle::GetBTNameHashForVehicleType(-1));
}

TEST_F(ZT_ServerVehicleTest, MadeWithItsBodyAndListedWhileItLives)
{
    {
        // Lives in an inner scope so that its destructor runs before the last two checks, which
        // look for the vehicle's guid and the list count after its death.
        TestVehicle xVehicle;
        Tolva_Physics_Object const* const pxBody = xVehicle.GetPhysicsObject();
        ASSERT_NE(nullptr, pxBody);
        EXPECT_EQ(1, static_cast<int>(pxBody->GetType()));
        EXPECT_EQ(1024u, pxBody->GetCollisionGroups());
        // All bits set but 5 and 7 (0x20 + 0x80 = 0xA0, and 0xFF - 0xA0 = 0x5F). The vehicle's own
        // group, 1024 or bit 10, is among those it collides with.
        EXPECT_EQ(0xFFFFFF5Fu, pxBody->GetCollisionGroupsToCollideWith());
        // The inverse of a mass of 100000.
        EXPECT_FLOAT_EQ(1e-5f, pxBody->GetInvMass(false));
        EXPECT_TRUE(pxBody->IsIgnore());
        EXPECT_TRUE(pxBody->GetActorMoveAsVehicle());
        EXPECT_FALSE(xVehicle.IsUsingCompoundProxyForCollision());
        EXPECT_EQ(&xVehicle, Vehicle::Find(kuGuid));
        // Making a vehicle marks the tree as out of date. SetUp has reset the tree, so the mark
        // checked here comes from this vehicle.
        EXPECT_TRUE(Vehicle::IsBVHRefreshRequired());
        EXPECT_EQ(1u, Vehicle::GetList().GetCount());
        // Without a brain the body is dynamic.
        EXPECT_EQ(1, xVehicle.GetPhysicsObjectTypeToUse());
        // Without a blueprint no passengers are required.
        EXPECT_EQ(0u, xVehicle.GetNumRequiredPassengers());
    }
    EXPECT_EQ(nullptr, Vehicle::Find(kuGuid));
    EXPECT_EQ(0u, Vehicle::GetList().GetCount());
}

// Stationary needs no movement state, no speed and (ignoring y) no velocity.
TEST_F(ZT_ServerVehicleTest, StationaryIgnoresFallingButNotStateSpeedOrDrift)
{
    // Each row changes one input from rest. The last one moves 0.0005 along x and z, about 0.0007
    // in all, and still counts as stationary, while 0.01 does not. The current speed gets no such
    // tolerance: 0.0005 is already enough to count as moving.
    struct Case
    {
        char const* szWhat;
        int iState;
        float fSpeed;
        Tolva_Vector_3 xVelocity;
        bool bStationary;
    } const axCases[] = {
        {"at rest", 0, 0.0f, {0.0f, 0.0f, 0.0f}, true},
        {"falling", 0, 0.0f, {0.0f, 7.0f, 0.0f}, true},
        {"driving forward", 4, 0.0f, {0.0f, 0.0f, 0.0f}, false},
        {"reversing", 1, 0.0f, {0.0f, 0.0f, 0.0f}, false},
        {"a little speed", 0, 0.0005f, {0.0f, 0.0f, 0.0f}, false},
        {"drifting sideways", 0, 0.0f, {0.01f, 0.0f, 0.0f}, false},
        {"creeping below the threshold", 0, 0.0f, {0.0005f, 0.0f, 0.0005f}, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        TestVehicle xVehicle;
        // Without a body the velocity last given is the vehicle's.
        xVehicle.ShutDownPhysics();
        xVehicle.SetMovementState(c.iState);
        xVehicle.SetCurrentSpeed(c.fSpeed);
        xVehicle.SetLinVelocity(c.xVelocity);
        EXPECT_EQ(c.bStationary, xVehicle.IsVehicleStationary());
    }
}

TEST_F(ZT_ServerVehicleTest, BlueprintValuesAndTheirDefaults)
{
    // Has no blueprint hashes, so the getters fall back to their defaults. The squared threat
    // distance of 100 stands for a distance of 10.
    TestVehicle xDefault;
    EXPECT_FLOAT_EQ(10.0f, xDefault.GetMaxSpeedFromBlueprint());
    EXPECT_FLOAT_EQ(0.8f, xDefault.GetTruckSpeedFactor());
    EXPECT_FLOAT_EQ(2.5f, xDefault.GetGravityScale());
    EXPECT_FLOAT_EQ(100.0f, xDefault.GetThreatDistanceSqd());

    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamMaxSpeed, 14.0f);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamReinforcementMaxSpeed, 22.0f);
    // Given in percent: 60 is read back as the factor 0.6.
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamTruckSpeedFactor, 60.0f);
    // Read back squared, 4 * 4 = 16, so it can be compared with a squared distance without a root.
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamThreatDistance, 4.0f);
    // Given in degrees and read back in radians, 90 becoming about 1.5708.
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamBlockedArcFirst, 90.0f);
    // Sets the second viewpoint and leaves the first empty. The marker keeps its index, so index 0
    // still gives 0, and the number of view cones is 1 because it counts the markers that are set
    // and not the highest index.
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kauParamViewPoints[1], 0x1234u);
    // More than the vehicle accepts: the getter limits 25 to 10, which matches the ten slot bits
    // of the full dismount mask 0x3FF.
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamRequiredPassengers, 25u);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamStatic, true);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamLinkBlockMargin, 0.5f);
    TestVehicle xVehicle(Vehicle::kusClassTank, kuGuid + 1);
    // The hashes must be set before InitFromBlueprint, which needs them to find the blueprint
    // whose values it applies.
    xVehicle.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    xVehicle.InitFromBlueprint();
    // The default box (x -4.3 to 4.3, y -4.8 to 0) grown by the margin.
    Tolva_Bounding_Box xGrown;
    ASSERT_TRUE(xVehicle.GetLinkBlockingBoundingBox(xGrown, false));
    // The margin of 0.5 is added on every side checked: -4.3 - 0.5 = -4.8 for x, -4.8 - 0.5 = -5.3
    // for the low y and 0 + 0.5 = 0.5 for the high y.
    EXPECT_FLOAT_EQ(-4.8f, xGrown.minX);
    EXPECT_FLOAT_EQ(-5.3f, xGrown.minY);
    EXPECT_FLOAT_EQ(0.5f, xGrown.maxY);
    EXPECT_FLOAT_EQ(14.0f, xVehicle.GetMaxSpeedFromBlueprint());
    // The top speed is chosen at the time of the call: with this flag set the same getter moves
    // from 14 to the reinforcement value of 22 without a new InitFromBlueprint.
    xVehicle.GetSavedForChange().bSpawnedReinforcement = true;
    EXPECT_FLOAT_EQ(22.0f, xVehicle.GetMaxSpeedFromBlueprint());
    EXPECT_FLOAT_EQ(0.6f, xVehicle.GetTruckSpeedFactor());
    EXPECT_FLOAT_EQ(16.0f, xVehicle.GetThreatDistanceSqd());
    EXPECT_NEAR(1.5707963f, xVehicle.GetBlockedArcFirst(), 1e-5f);
    EXPECT_EQ(0u, xVehicle.GetViewpointMarkerHash(0));
    EXPECT_EQ(0x1234u, xVehicle.GetViewpointMarkerHash(1));
    EXPECT_EQ(1u, xVehicle.GetNumViewCones());
    EXPECT_EQ(0u, xVehicle.GetViewpointMarkerHash(3));
    EXPECT_EQ(10u, xVehicle.GetNumRequiredPassengers());
    EXPECT_TRUE(xVehicle.IsStatic());
    // The static parameter reaches the body as well: its type is now 3, while a body is made with
    // type 1.
    EXPECT_EQ(3, static_cast<int>(xVehicle.GetPhysicsObject()->GetType()));
}

// Counted once while active; a second activation or set-up adds nothing,
// deactivation takes the vehicle back out.
TEST_F(ZT_ServerVehicleTest, StatisticsCountTheVehicleOnce)
{
    TestVehicle xVehicle;
    xVehicle.SetEntityActive(true);
    // The later checks are relative to this value, so they hold whatever the activation itself
    // added. PostLoadInitialise must leave it alone, and deactivation must take off exactly one.
    int const iAfterActivation = ZT_StatTracker::GetNumOfEnemyVehicle();
    xVehicle.PostLoadInitialise();
    EXPECT_EQ(iAfterActivation, ZT_StatTracker::GetNumOfEnemyVehicle());
    EXPECT_TRUE(xVehicle.IsCountedForStatistics());
    xVehicle.SetEntityActive(false);
    EXPECT_FALSE(xVehicle.IsCountedForStatistics());
    EXPECT_EQ(iAfterActivation - 1, ZT_StatTracker::GetNumOfEnemyVehicle());
}

// The level-start recount finds the live vehicles: active, not static and
// intact ones count, with their living driver when he has his weak spot.
TEST_F(ZT_ServerVehicleTest, TheEnemyRecountFindsTheLevelsVehicles)
{
    TestVehicle xCounted;
    xCounted.SetEntityActive(true);
    xCounted.m_uWeakSpots = 1;
    // Makes the first weak spot the driver's. Without it the recount would count the vehicle but
    // not its driver, which is the case xNoSpot covers.
    xCounted.m_uFirstWeakSpot = Vehicle::kuWeakSpotDriver;
    TestVehicle xInactive(Vehicle::kusClassTank, kuGuid + 1);
    xInactive.SetEntityActive(false);
    TestVehicle xNoSpot(Vehicle::kusClassTank, kuGuid + 2);
    xNoSpot.SetEntityActive(true);
    ZT_StatTracker_Neighbours const& rxWorld = ZT_StatTracker_Neighbours::Get();
    ASSERT_EQ(3u, rxWorld.GetNumServerVehicles());
    // The index follows the order in which the vehicles were made, so 0 is xCounted, 1 is
    // xInactive and 2 is xNoSpot.
    ZT_StatTracker_Neighbours::VehicleFacts const xFirst = rxWorld.GetServerVehicle(0);
    EXPECT_EQ(3, xFirst.m_ucType);
    EXPECT_TRUE(xFirst.m_bActive);
    EXPECT_TRUE(xFirst.m_bDriverAlive);
    EXPECT_TRUE(xFirst.m_bDriverWeakSpot);
    EXPECT_FALSE(rxWorld.GetServerVehicle(1).m_bActive);
    EXPECT_FALSE(rxWorld.GetServerVehicle(2).m_bDriverWeakSpot);
    EXPECT_FALSE(rxWorld.GetServerVehicle(3).m_bActive) << "past the end: none";
    ZT_StatTracker::EvaluateNumberOfEnemies();
    // xCounted and xNoSpot are active and count, while xInactive does not. Of those two just
    // xCounted has the driver's weak spot, hence one actor.
    EXPECT_EQ(2, ZT_StatTracker::GetNumOfEnemyVehicle());
    EXPECT_EQ(1, ZT_StatTracker::GetNumOfEnemyActors()) << "the counted tank's driver";
    xCounted.SetDriverKilled();
    // The recount starts from zero and adds nothing to the old totals: with the driver dead the
    // actor count falls from 1 to 0, although the vehicle itself is still alive.
    ZT_StatTracker::EvaluateNumberOfEnemies();
    EXPECT_EQ(0, ZT_StatTracker::GetNumOfEnemyActors());
}

// The threaded update only records: the start request, the movement effect
// and the body's pose are carried out by the main thread's Update; timers
// run down by dt.
TEST_F(ZT_ServerVehicleTest, ThreadedUpdateRecordsAndUpdateCarriesOut)
{
    TestVehicle xVehicle;
    // Both requests arrive in the same step so that their order of handling can be seen.
    m_xRecorder.m_ucRequests = Vehicle::kucRequestStart | Vehicle::kucRequestStop;
    m_xRecorder.m_bEffect = true;
    xVehicle.ThreadedUpdate();
    EXPECT_EQ(0, m_xRecorder.m_iEffects);
    EXPECT_EQ(0, m_xRecorder.m_iStarts);
    EXPECT_TRUE(xVehicle.IsMovementEffectPending());
    EXPECT_TRUE(xVehicle.IsBodyPosePending());
    // The timers are not stopped at zero: starting from 0 they go below it by the whole step. A
    // negative value therefore means that a timer has run out.
    EXPECT_FLOAT_EQ(-0.5f, xVehicle.GetSaved().fHornTimer);
    EXPECT_FLOAT_EQ(-0.5f, xVehicle.GetSaved().fThreatTimer);
    EXPECT_FLOAT_EQ(-0.5f, xVehicle.GetPassengerDelay());
    xVehicle.Update();
    EXPECT_EQ(1, m_xRecorder.m_iEffects);
    EXPECT_EQ(1, m_xRecorder.m_iStarts);
    EXPECT_EQ(0, m_xRecorder.m_iStops);   // start wins; stop waits for the next frame
    EXPECT_FALSE(xVehicle.IsMovementEffectPending());
    EXPECT_FALSE(xVehicle.IsBodyPosePending());
    // No ThreadedUpdate comes between the two calls, so the stop sent here is the one left over
    // from the first request. The effect count stays at 1 because its pending flag was cleared
    // when it was played.
    xVehicle.Update();
    EXPECT_EQ(1, m_xRecorder.m_iStops);
    EXPECT_EQ(1, m_xRecorder.m_iEffects);
}

// The horn sounds only once its timer ran out, and re-arms in [3, 6).
TEST_F(ZT_ServerVehicleTest, HornReArmsWithinItsInterval)
{
    TestVehicle xVehicle;
    // Repeated because the new time is fixed only to a range, so a single round could miss a value
    // outside it.
    for (int i = 0; i < 20; ++i)
    {
        xVehicle.GetSavedForChange().fHornTimer = -0.1f;
        Tolva_Message xHorn = Message(Vehicle::kusMsgHorn);
        EXPECT_TRUE(xVehicle.HandleMessage(&xHorn));
        float const fTimer = xVehicle.GetSaved().fHornTimer;
        EXPECT_GE(fTimer, 3.0f);
        EXPECT_LT(fTimer, 6.0f);
        // The message is accepted with the timer still running, but the timer must keep its exact
        // value, hence the plain equality and not a float tolerance. A vehicle that re-armed on
        // every message could be kept silent by a stream of them.
        EXPECT_TRUE(xVehicle.HandleMessage(&xHorn));
        EXPECT_EQ(fTimer, xVehicle.GetSaved().fHornTimer);   // not yet run out
    }
}

// Survival arms the timer (4 s without a blueprint); once it runs out the
// vehicle sends itself 0x8040 once. Other modes never arm it.
TEST_F(ZT_ServerVehicleTest, AutoDestructInSurvivalOnly)
{
    TestVehicle xVehicle;
    xVehicle.Update();
    EXPECT_FALSE(xVehicle.GetSaved().bAutoDestructArmed);
    m_xRecorder.m_bSurvival = true;
    m_xRecorder.m_bModeAutoDestruct = true;
    // The update that arms the timer does not also run it down: the full 4 seconds are still there
    // afterwards.
    xVehicle.Update();
    EXPECT_TRUE(xVehicle.GetSaved().bAutoDestructArmed);
    EXPECT_FLOAT_EQ(4.0f, xVehicle.GetSaved().fAutoDestructTimer);
    // Less than the 4 seconds armed, so one further update leaves the timer running and the
    // vehicle armed.
    Tolva_TimersTestAccess::SetGameTime(2.5f);
    xVehicle.Update();
    EXPECT_TRUE(xVehicle.GetSaved().bAutoDestructArmed);
    // An armed vehicle goes through with it although the mode no longer asks for it. The message
    // list is cleared first, so the comparison below also proves that the destroy message was sent
    // exactly once.
    m_xRecorder.m_bModeAutoDestruct = false;
    xVehicle.m_ausMessages.clear();
    xVehicle.Update();   // sent at once
    EXPECT_FALSE(xVehicle.GetSaved().bAutoDestructArmed);
    EXPECT_EQ(std::vector<unsigned short>{Vehicle::kusMsgDestroyVehicle}, xVehicle.m_ausMessages);
}

TEST_F(ZT_ServerVehicleTest, DismountMaskBitsAndOnlyTheFirstMessage)
{
    struct Case
    {
        unsigned int uMask;
        unsigned int uSlots;
    } const axCases[] = {{1u, 0x3FFu}, {2u, 0x3FFu}, {0u, 0u}, {4u, 2u}, {0x400u | 8u, 0x204u}, {0x800u, 0u}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uMask);
        m_xRecorder.m_auDismounts.clear();
        TestVehicle xVehicle;
        // The payload pointer is not const, so the mask is copied out of the const table.
        unsigned int uMask = c.uMask;
        Tolva_Message xDismount = Message(Vehicle::kusMsgDismountPassengers, &uMask, 4);
        EXPECT_TRUE(xVehicle.HandleMessage(&xDismount));
        // On its own this mask would order all ten slots. The recorder must still hold one entry,
        // so the first order stands.
        unsigned int uAll = 1;
        Tolva_Message xSecond = Message(Vehicle::kusMsgDismountPassengers, &uAll, 4);
        EXPECT_TRUE(xVehicle.HandleMessage(&xSecond));
        EXPECT_EQ(std::vector<unsigned int>{c.uSlots}, m_xRecorder.m_auDismounts);
        // Holds for the rows with no slots too: a whole message with mask 0 counts as the one
        // order the vehicle takes.
        EXPECT_TRUE(xVehicle.GetSaved().bDismountOrdered);
    }
    // A mask cut short orders nothing.
    TestVehicle xShort;
    unsigned char aucShort[3] = {1, 0, 0};
    Tolva_Message xCut = Message(Vehicle::kusMsgDismountPassengers, aucShort, 3);
    EXPECT_TRUE(xShort.HandleMessage(&xCut));
    EXPECT_FALSE(xShort.GetSaved().bDismountOrdered);
}

// Payload 0 holds the vehicle; 1 (what the vehicle sends itself) releases it
// and raises 10071; no payload does nothing.
TEST_F(ZT_ServerVehicleTest, StopPayloadHoldsOrFiresTheEvent)
{
    TestVehicle xVehicle;
    // Gives the stop message something to cancel: a hold must also drop a start that is still
    // waiting.
    xVehicle.GetSavedForChange().fStartPending = 1.0f;
    unsigned char ucHold = 0;
    Tolva_Message xHold = Message(Vehicle::kusMsgStopVehicle, &ucHold, 1);
    xVehicle.HandleMessage(&xHold);
    EXPECT_TRUE(xVehicle.GetSaved().bHeldByStopMessage);
    EXPECT_TRUE(xVehicle.m_aiEvents.empty());
    EXPECT_FLOAT_EQ(0.0f, xVehicle.GetSaved().fStartPending);
    unsigned char ucFire = 1;
    Tolva_Message xFire = Message(Vehicle::kusMsgStopVehicle, &ucFire, 1);
    xVehicle.HandleMessage(&xFire);
    EXPECT_FALSE(xVehicle.GetSaved().bHeldByStopMessage);
    EXPECT_EQ(std::vector<int>{Vehicle::kiEventStopped}, xVehicle.m_aiEvents);
    // Holds the vehicle again, so that an empty message wrongly taken as a release would be seen.
    xVehicle.HandleMessage(&xHold);
    Tolva_Message xEmpty = Message(Vehicle::kusMsgStopVehicle);
    EXPECT_TRUE(xVehicle.HandleMessage(&xEmpty));
    EXPECT_TRUE(xVehicle.GetSaved().bHeldByStopMessage);
    // The second way out of a hold: a start message releases it without any payload.
    Tolva_Message xStart = Message(Vehicle::kusMsgStartVehicle);
    xVehicle.HandleMessage(&xStart);
    EXPECT_FALSE(xVehicle.GetSaved().bHeldByStopMessage);
}

TEST_F(ZT_ServerVehicleTest, SmallMessagesTakeOnlyWholeSoundPayloads)
{
    TestVehicle xVehicle;
    // None of these may become the speed percentage: a negative one, one that compares false with
    // everything, and one without bound. The message is still reported as handled and the initial
    // 100 stays.
    float const afRefused[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float fPercentage : afRefused)
    {
        Tolva_Message xSet = Message(Vehicle::kusMsgSetMaxSpeed, &fPercentage, 4);
        EXPECT_TRUE(xVehicle.HandleMessage(&xSet));
        EXPECT_FLOAT_EQ(100.0f, xVehicle.GetSaved().fMaxSpeedPercentage);
    }
    float fHalf = 50.0f;
    // The variable holds a good value, but the announced size is one byte short. The size decides,
    // so the message changes nothing, whereas the same value with size 4 is taken.
    Tolva_Message xShort = Message(Vehicle::kusMsgSetMaxSpeed, &fHalf, 3);
    xVehicle.HandleMessage(&xShort);
    EXPECT_FLOAT_EQ(100.0f, xVehicle.GetSaved().fMaxSpeedPercentage);
    Tolva_Message xSet = Message(Vehicle::kusMsgSetMaxSpeed, &fHalf, 4);
    xVehicle.HandleMessage(&xSet);
    EXPECT_FLOAT_EQ(50.0f, xVehicle.GetSaved().fMaxSpeedPercentage);

    Tolva_Message xCant = Message(Vehicle::kusMsgCantStop);
    xVehicle.HandleMessage(&xCant);
    EXPECT_FALSE(xVehicle.GetSaved().bMayStop);
    Tolva_Message xHold = Message(Vehicle::kusMsgHoldPassengers);
    xVehicle.HandleMessage(&xHold);
    EXPECT_TRUE(xVehicle.GetSaved().bHoldPassengers);
    Tolva_Message xRelease = Message(Vehicle::kusMsgReleasePassengers);
    xVehicle.HandleMessage(&xRelease);
    EXPECT_FALSE(xVehicle.GetSaved().bHoldPassengers);
}

// A destroyed vehicle's messages reach its wreck too, and its own table.
TEST_F(ZT_ServerVehicleTest, DestroyedVehiclesForwardToTheirWreck)
{
    constexpr unsigned int kuWreck = 4242;
    new Tolva_TestNetwork::LoggingServer(kuWreck);
    TestVehicle xVehicle;
    // The log is global, so it is cleared after the vehicle is made and starts from nothing for
    // the messages below.
    Tolva_TestNetwork::g_xLog.clear();
    Tolva_Message xHold = Message(Vehicle::kusMsgHoldPassengers);
    xVehicle.HandleMessage(&xHold);
    EXPECT_TRUE(Tolva_TestNetwork::g_xLog.empty());   // not destroyed: no wreck asked
    // Both fields are needed for the forwarding: the flag says that there is a wreck, and the guid
    // says where it is.
    xVehicle.GetSavedForChange().bDestroyed = true;
    xVehicle.GetSavedForChange().uDestroyedContainerGuid = kuWreck;
    Tolva_Message xRelease = Message(Vehicle::kusMsgReleasePassengers);
    EXPECT_TRUE(xVehicle.HandleMessage(&xRelease));
    // The forwarded message is addressed to the wreck and names the vehicle, 9930, as its subject,
    // not the 4000 that Message() wrote into uEntityGuid.
    EXPECT_EQ(std::vector<std::string>{"server entity 32887 to 4242 about 9930"}, Tolva_TestNetwork::g_xLog);
    // Forwarding does not replace the vehicle's own handling: the hold set before the destruction
    // is released here as well.
    EXPECT_FALSE(xVehicle.GetSaved().bHoldPassengers);
}

// A backfire needs a driven vehicle whose blueprint names the container and
// a marker that is found: the container on state 0x201C7DA4 and a masker of
// the default radius at the marker; 0x80F8 takes both away.
TEST_F(ZT_ServerVehicleTest, BackfireMakesItsContainerAndMaskerAndStops)
{
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamBackfireContainer, 0xC0A7u);
    tolva_testblueprints::Set(rxBlueprint, Vehicle::kuParamBackfireMarker, 0x3A4Bu);
    TestVehicle xVehicle;
    // InitFromBlueprint is not called, so the backfire has to get its container and marker through
    // the hashes at the time the message arrives.
    xVehicle.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    Tolva_Message xStart = Message(Vehicle::kusMsgStartBackfire);
    xVehicle.HandleMessage(&xStart);   // the marker is not found
    EXPECT_FALSE(xVehicle.GetSaved().bBackfiring);
    EXPECT_TRUE(m_xRecorder.m_auMade.empty());
    m_xRecorder.m_uMarker = 0x3A4Bu;
    xVehicle.HandleMessage(&xStart);
    EXPECT_TRUE(xVehicle.GetSaved().bBackfiring);
    EXPECT_EQ((std::vector<unsigned int>{0xC0A7u, Vehicle::kuStateOn}), m_xRecorder.m_auMade);
    EXPECT_FLOAT_EQ(15.0f, m_xRecorder.m_fMaskerRadius);
    // The y of the marker position given by the recorder, which shows that the masker is placed
    // there and not at the vehicle's own position.
    EXPECT_FLOAT_EQ(-2.0f, m_xRecorder.m_xMaskerAt.y);
    EXPECT_EQ(5002u, xVehicle.GetSaved().uSoundMaskerGuid);
    Tolva_Message xStop = Message(Vehicle::kusMsgStopBackfire);
    xVehicle.HandleMessage(&xStop);
    EXPECT_FALSE(xVehicle.GetSaved().bBackfiring);
    // The container goes before the masker. The vehicle must then forget the container's guid; 999
    // is the value these tests expect for no entity.
    EXPECT_EQ((std::vector<unsigned int>{5001u, 5002u}), m_xRecorder.m_auDestroyed);
    EXPECT_EQ(999u, xVehicle.GetSaved().uBackfireContainerGuid);
    // The gun emplacement has no driver: no backfire.
    m_xRecorder.m_auMade.clear();
    // Uses the same blueprint, and the recorder still finds the marker, so the class is the one
    // thing that can hold the backfire back.
    TestVehicle xEmplacement(Vehicle::kusClassGunEmplacement, kuGuid + 1);
    xEmplacement.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuBlueprint);
    xEmplacement.HandleMessage(&xStart);
    EXPECT_TRUE(m_xRecorder.m_auMade.empty());
}

// Destroyed vehicles go at the clean-up; the box tree holds the live ones,
// and the traps find them there.
TEST_F(ZT_ServerVehicleTest, CleanUpTakesDestroyedVehiclesAndTheTreeHoldsTheRest)
{
    TestVehicle xKept;
    TestVehicle xWreck(Vehicle::kusClassTruck, kuGuid + 1);
    xWreck.GetSavedForChange().bDestroyed = true;
    // Works from the saved bDestroyed flag and turns it into a destroyed entity, which is what
    // IsDestroyed reports. The vehicles are locals of this test, so the clean-up may mark them but
    // must not free them.
    Vehicle::CleanupAllDestroyedVehicles();
    EXPECT_TRUE(xWreck.IsDestroyed());
    EXPECT_FALSE(xKept.IsDestroyed());
    unsigned int uFound = 0;
    // The box takes minimum and maximum for each axis in turn and surrounds the origin, where a
    // new vehicle stands. The callback counts just xKept, so a result of 1 means that it was
    // visited exactly once.
    Vehicle::GetBVH().QueryBox(Tolva_Bounding_Box(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f),
                               [&](ZT_ServerEntity_Vehicle& rxVehicle) { uFound += &rxVehicle == &xKept ? 1u : 0u; });
    EXPECT_EQ(1u, uFound);
    EXPECT_FALSE(Vehicle::IsBVHRefreshRequired());
    // The traps' trigger test knows vehicles by class and tree.
    ZT_Trap_Neighbours const& rxTraps = ZT_Trap_Neighbours::Get();
    EXPECT_TRUE(rxTraps.IsVehicle(xKept));
    EXPECT_TRUE(rxTraps.IsLive(ZT_Trap_Neighbours::Kind::kVehicles, kuGuid));
    // The trap's test follows the saved flag straight away, with no clean-up or tree refresh
    // needed in between.
    xKept.GetSavedForChange().bDestroyed = true;
    EXPECT_FALSE(rxTraps.IsLive(ZT_Trap_Neighbours::Kind::kVehicles, kuGuid));
    Vehicle::BVHResultsNode* const pxNode = Vehicle::AllocateBVHResultsNode();
    ASSERT_NE(nullptr, pxNode);
    Vehicle::DeallocateBVHResultsNode(pxNode);
}

// The multi-damage volume finds the vehicles through their tree: the
// damageable bit and the wreck state reach its occupancy test.
TEST_F(ZT_ServerVehicleTest, DamageVolumesQueryTheVehicleTree)
{
    // Copies each victim, so the results can be sorted and checked after the query has returned.
    class Seen final : public ZT_MultiDamageVolume_Visitor
    {
    public:
        void Visit(ZT_MultiDamageVolume_Victim const& rxVictim) override { m_axVictims.push_back(rxVictim); }
        std::vector<ZT_MultiDamageVolume_Victim> m_axVictims;
    };
    TestVehicle xDamageable;
    TestVehicle xWreck(Vehicle::kusClassTruck, kuGuid + 1);
    // Bit 0 is the damageable flag. It is set on one vehicle and cleared on the other, so the test
    // does not depend on the state a vehicle is made with.
    xDamageable.SetPhysicalObjectFlags(xDamageable.GetPhysicalObjectFlags() | 1u);
    xWreck.SetPhysicalObjectFlags(xWreck.GetPhysicalObjectFlags() & ~1u);
    xWreck.GetSavedForChange().bDestroyed = true;
    ZT_MultiDamageVolume_Neighbours const xWorld;
    Seen xFar;
    xWorld.QueryVehicles(Tolva_Bounding_Box(500.0f, 510.0f, 500.0f, 510.0f, 500.0f, 510.0f), xFar);
    EXPECT_TRUE(xFar.m_axVictims.empty());
    Seen xNear;
    // The wreck is visited too, marked as destroyed. Leaving it out is thus a decision for the
    // visitor and not for the query.
    xWorld.QueryVehicles(Tolva_Bounding_Box(-10.0f, 10.0f, -10.0f, 10.0f, -10.0f, 10.0f), xNear);
    ASSERT_EQ(2u, xNear.m_axVictims.size());
    // The tree promises no order of visits, so the victims are sorted by guid before they are
    // checked by index.
    std::sort(xNear.m_axVictims.begin(), xNear.m_axVictims.end(), [](auto const& a, auto const& b) { return a.uGuid < b.uGuid; });
    EXPECT_EQ(kuGuid, xNear.m_axVictims[0].uGuid);
    EXPECT_TRUE(xNear.m_axVictims[0].bDamageEnabled);
    EXPECT_FALSE(xNear.m_axVictims[0].bDestroyed);
    EXPECT_EQ(kuGuid + 1, xNear.m_axVictims[1].uGuid);
    EXPECT_FALSE(xNear.m_axVictims[1].bDamageEnabled);
    EXPECT_TRUE(xNear.m_axVictims[1].bDestroyed);
}

// A relay tower knows a calling vehicle by the live vehicle list; a volume
// trigger's vehicle bit finds it among the physical objects.
TEST_F(ZT_ServerVehicleTest, RelayTowersAndVolumeTriggersFindLiveVehicles)
{
    TestVehicle xVehicle;
    xVehicle.SetPosition(Tolva_Vector_3(4.0f, 0.0f, -6.0f));
    ZT_RelayTower_Neighbours const xWorld;
    Tolva_Vector_3 xAt;
    ASSERT_TRUE(xWorld.FindVehicle(kuGuid, xAt));
    EXPECT_FLOAT_EQ(4.0f, xAt.x);
    EXPECT_FLOAT_EQ(-6.0f, xAt.z);
    EXPECT_FALSE(xWorld.FindVehicle(kuGuid + 7, xAt));
    // The physical-object lookup must give back this same vehicle, seen through its base class.
    EXPECT_EQ(&xVehicle, ZT_ServerEntity_PhysicalObject::Find(kuGuid));
}

// The AI's snapshot takes active vehicles after the actors, into both maps:
// their kind, movement, view cones, weapon lines by class, and dead when
// wrecked rather than by health.
TEST_F(ZT_ServerVehicleTest, TheAISnapshotHoldsActiveVehicles)
{
    TestVehicle xTank;
    TestVehicle xWreck(Vehicle::kusClassTruck, kuGuid + 1);
    TestVehicle xHalfTrack(Vehicle::kusClassHalfTrack, kuGuid + 2);
    xTank.SetMovementState(3);
    // The flag alone makes the record read as dead; the test does not touch the vehicle's health.
    xWreck.GetSavedForChange().bDestroyed = true;
    xTank.SetEntityActive(true);
    xWreck.SetEntityActive(true);
    xHalfTrack.SetEntityActive(false);
    auto const pxTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    // The records are filled during these two calls and in this order, so the activity and state
    // of the vehicles must be set before them.
    pxTable->PreConstruct();
    pxTable->Construct();
    ZT_ProxyEntityData const* const pxTank = pxTable->FindVehicle(kuGuid);
    ASSERT_NE(nullptr, pxTank);
    // Both maps must lead to the same record, not to two equal copies.
    EXPECT_EQ(pxTank, pxTable->Find(kuGuid));
    EXPECT_EQ(Vehicle::kusClassTank, pxTank->m_usClassID);
    EXPECT_EQ(3u, pxTank->m_ucVehicleType);
    // The snapshot turns the movement state into a speed step: state 3 gives 2, while the wreck,
    // whose state was left alone, gives 0.
    EXPECT_EQ(2u, pxTank->m_uMovementSpeed);
    // A tank has two weapon lines. The truck checked below is no line-of-fire vehicle and has
    // none.
    EXPECT_EQ(2u, pxTank->m_uNumWeaponLines);
    EXPECT_EQ(xTank.GetNumViewCones(), pxTank->m_uNumViewCones);
    EXPECT_FALSE(pxTank->IsDead());
    ZT_ProxyEntityData const* const pxWreck = pxTable->FindVehicle(kuGuid + 1);
    ASSERT_NE(nullptr, pxWreck);
    EXPECT_TRUE(pxWreck->IsDead());
    EXPECT_EQ(0u, pxWreck->m_uNumWeaponLines);
    EXPECT_EQ(0u, pxWreck->m_uMovementSpeed);
    EXPECT_EQ(nullptr, pxTable->Find(kuGuid + 2)) << "inactive";
}

// A vehicle's record carries its speed as a share of its top speed and, for
// the kinds that stop for threats, whether that stop's countdown has run out;
// a vehicle without a viewpoint marker keeps its viewpoints inactive.
TEST_F(ZT_ServerVehicleTest, TheAISnapshotTakesSpeedShareAndThreatStop)
{
    TestVehicle xTank;
    TestVehicle xTruck(Vehicle::kusClassTruck, kuGuid + 1);
    TestVehicle xCar(Vehicle::kusClassPassengerCar, kuGuid + 2);
    for (TestVehicle* pxVehicle : {&xTank, &xTruck, &xCar})
    {
        pxVehicle->SetEntityActive(true);
        pxVehicle->GetSavedForChange().fMaxSpeed = 10.0f;
        pxVehicle->GetSavedForChange().fThreatTimer = -0.5f;
    }
    xTruck.SetCurrentSpeed(4.0f);
    // Two and a half times the top speed: 25 / 10 = 2.5, which the record must limit to 1. The
    // truck's 4 / 10 = 0.4 passes unchanged.
    xCar.SetCurrentSpeed(25.0f);
    // Still counting, so the car's stop has not expired. The tank's timer has run out like the
    // truck's, yet its flag must stay clear, because a tank is not one of the kinds that stop for
    // threats.
    xCar.GetSavedForChange().fThreatTimer = 0.5f;
    auto const pxTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    pxTable->PreConstruct();
    pxTable->Construct();
    struct Case
    {
        unsigned int uGuid;
        float fShare;
        bool bExpired;
    } const axCases[] = {{kuGuid, 0.0f, false}, {kuGuid + 1, 0.4f, true}, {kuGuid + 2, 1.0f, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_ProxyEntityData const* const pxRecord = pxTable->FindVehicle(rxCase.uGuid);
        ASSERT_NE(nullptr, pxRecord) << rxCase.uGuid;
        EXPECT_FLOAT_EQ(rxCase.fShare, pxRecord->m_fSpeedProportion) << rxCase.uGuid;
        EXPECT_EQ(rxCase.bExpired, (pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagThreatStopExpired) != 0) << rxCase.uGuid;
        for (ZT_ProxyEntityData::Viewpoint const& rxViewpoint : pxRecord->m_axViewpoints)
            EXPECT_FALSE(rxViewpoint.m_bActive) << rxCase.uGuid;
    }
}

// -- Records ----------------------------------------------------------------------

void FillSaved(TestVehicle& rxVehicle)
{
    // The values are chosen to differ from those of a new vehicle, so a field that was not read
    // back shows up in the round trip, and a field read from a refused record shows up in the
    // bad-record test.
    Vehicle::Saved& s = rxVehicle.GetSavedForChange();
    s.bDismountOrdered = true;
    s.uSpareWord = 77;
    s.uDestroyedContainerGuid = 4242;
    s.bMayStop = false;
    s.fHornTimer = 2.5f;
    s.fMaxSpeed = 12.0f;
    s.bReinforcementArrived = true;
    s.bHoldPassengers = true;
    s.bAutoDestructArmed = true;
    s.fAutoDestructTimer = 1.5f;
    s.aiDismountStates[3] = 4;
    s.xTurretAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    s.bDynamicWhileIdle = false;
    s.fDestructionTime = 33.0f;
    rxVehicle.GetLOFNodesForChange() = {{501u, 0.5f, true}, {502u, 0.25f, false}};
    rxVehicle.SetWeakSpotState(1, 0xBEEFu);
    rxVehicle.SetWeakSpotHealth(1, 40.0f);
}

TEST_F(ZT_ServerVehicleTest, SaveRecordRoundTripsWhole)
{
    TestVehicle xVehicle;
    xVehicle.m_uWeakSpots = 2;
    // Must come before FillSaved: it sets up the weak-spot values, and the state and health for
    // index 1 are written over them.
    xVehicle.PostLoadInitialise();
    FillSaved(xVehicle);
    m_xRecorder.m_bClient = true;
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.WriteToChunkStream(xOut);
    // Lowered before the copy reads the record, so the turret times below cannot be fetched from
    // the neighbour.
    m_xRecorder.m_bClient = false;

    TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
    // Set before the read, because values beyond the vehicle's own count are dropped.
    xCopy.m_uWeakSpots = 2;
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // The reader must stop exactly where the writer did. A difference would mean that the two
    // disagree about the layout, and whatever follows in a larger stream would be read from the
    // wrong place.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    Vehicle::Saved const& s = xCopy.GetSaved();
    EXPECT_EQ(77u, s.uSpareWord);
    EXPECT_EQ(4242u, s.uDestroyedContainerGuid);
    EXPECT_FALSE(s.bMayStop);
    EXPECT_FLOAT_EQ(12.0f, s.fMaxSpeed);
    EXPECT_TRUE(s.bReinforcementArrived);
    EXPECT_TRUE(s.bHoldPassengers);
    EXPECT_FLOAT_EQ(1.5f, s.fAutoDestructTimer);
    EXPECT_EQ(4, s.aiDismountStates[3]);
    EXPECT_FALSE(s.bDynamicWhileIdle);
    EXPECT_FLOAT_EQ(33.0f, s.fDestructionTime);
    EXPECT_TRUE(s.bSavedTurretTimesPresent);
    EXPECT_FLOAT_EQ(0.75f, s.afSavedTurretTimes[2]);
    ASSERT_EQ(2u, xCopy.GetLOFNodes().size());
    EXPECT_EQ(502u, xCopy.GetLOFNodes()[1].uGuid);
    EXPECT_TRUE(xCopy.GetLOFNodes()[0].bClearLine);
    ASSERT_NE(nullptr, xCopy.GetWeakSpotStates());
    EXPECT_EQ(0xBEEFu, xCopy.GetWeakSpotStates()[1]);
    // The save's health stays through the post-load set-up.
    xCopy.PostLoadInitialise();
    EXPECT_FLOAT_EQ(40.0f, xCopy.GetWeakSpotHealth()[1]);
}

// A vehicle is made with its body ignored; its first activation, which a
// level's post-load pass reports, lets it take part. A checkpoint load makes
// the vehicle anew and reports no status: the record brings back the body's
// type (an idle or driverless vehicle's static one) and resuming the vehicle
// lets an active one's body take part again, as its activation would, with
// the vehicle's gravity the level's post-load pass gives it (the body is made
// anew with the physics' own). An inactive vehicle's body stays ignored.
TEST_F(ZT_ServerVehicleTest, AVehicleReadFromACheckpointTakesPartAsItsActivationLetIt)
{
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        TestVehicle xVehicle(Vehicle::kusClassTank, kuGuid);
        xVehicle.PostLoadInitialise();
        // A new body is dynamic, so a static one in the copy can come only from the record.
        xVehicle.ChangePhysicsObjectTypeToStatic();
        xVehicle.SetEntityActive(bActive);
        ASSERT_EQ(!bActive, xVehicle.GetPhysicsObject()->IsIgnore());
        Tolva_Chunk_Memory_Stream xOut(4096u);
        xVehicle.WriteToChunkStream(xOut);

        ASSERT_EQ(xVehicle.GetGravityScale(), xVehicle.GetPhysicsObject()->GetGravityScale());
        // Without this the gravity checks below would prove nothing, as the body's own starting
        // scale is 1.
        ASSERT_NE(xVehicle.GetGravityScale(), 1.0f);

        TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
        // Bound once and used after the read and the resume, so both must change the existing body
        // and not replace it.
        Tolva_Physics_Object const& rxBody = *xCopy.GetPhysicsObject();
        ASSERT_TRUE(rxBody.IsIgnore());
        Tolva_Chunk_Memory_Stream xIn = View(xOut);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(Tolva_Physics_Object::TYPE_STATIC, rxBody.GetType());
        EXPECT_TRUE(rxBody.IsIgnore()) << "no status was reported";
        EXPECT_EQ(1.0f, rxBody.GetGravityScale()) << "made anew with the physics' own gravity";
        xCopy.ResumeAfterCheckpointLoad();
        EXPECT_EQ(!bActive, rxBody.IsIgnore());
        EXPECT_EQ(Tolva_Physics_Object::TYPE_STATIC, rxBody.GetType());
        EXPECT_EQ(xCopy.GetGravityScale(), rxBody.GetGravityScale()) << "the vehicle's gravity, as the level's post-load pass gives it";
    }

    // A gun emplacement's body is not moved as a vehicle by actors, as its
    // post-load pass sets it; the record does not carry that.
    ZT_ServerVehicle_GunEmplacement xEmplacement(kuGuid + 2);
    xEmplacement.PostLoadInitialise();
    ASSERT_FALSE(xEmplacement.GetPhysicsObject()->GetActorMoveAsVehicle());
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xEmplacement.WriteToChunkStream(xOut);
    ZT_ServerVehicle_GunEmplacement xRead(kuGuid + 3);
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // Guards the check below: the body still has the setting it was made with, so the false seen
    // after the resume was put there by ResumeAfterCheckpointLoad.
    ASSERT_TRUE(xRead.GetPhysicsObject()->GetActorMoveAsVehicle());
    xRead.ResumeAfterCheckpointLoad();
    EXPECT_FALSE(xRead.GetPhysicsObject()->GetActorMoveAsVehicle());
    EXPECT_EQ(Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT, xRead.GetPhysicsObject()->GetAxisConstraint());
    EXPECT_FALSE(xRead.GetPhysicsObject()->IsIgnore());
}

// Weak-spot values beyond the vehicle's own are read and dropped.
TEST_F(ZT_ServerVehicleTest, ExtraWeakSpotValuesAreDropped)
{
    TestVehicle xVehicle;
    xVehicle.m_uWeakSpots = 3;
    xVehicle.PostLoadInitialise();
    // Gives the last spot a value that a vehicle with a single spot has no place for.
    xVehicle.SetWeakSpotHealth(2, 9.0f);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.WriteToChunkStream(xOut);
    TestVehicle xSmaller(Vehicle::kusClassTank, kuGuid + 1);
    xSmaller.m_uWeakSpots = 1;
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xSmaller.ReadFromChunkStream(xIn));
    // Dropped values must still be consumed. If they were left in the stream, the fields after
    // them would be read from the wrong position.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(1u, std::vector<float>(xSmaller.GetWeakSpotHealth(), xSmaller.GetWeakSpotHealth() + 1).size());
    TestVehicle xNone(Vehicle::kusClassTank, kuGuid + 2);
    Tolva_Chunk_Memory_Stream xAgain = View(xOut);
    ASSERT_TRUE(xNone.ReadFromChunkStream(xAgain));
    EXPECT_EQ(nullptr, xNone.GetWeakSpotHealth());
}

// A record of an unknown version, cut short at any point or holding a count
// past its end leaves the vehicle as it was (a console line).
TEST_F(ZT_ServerVehicleTest, BadRecordsChangeNothing)
{
    TestVehicle xVehicle;
    FillSaved(xVehicle);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.WriteToChunkStream(xOut);
    // Takes just the bytes written, up to the stream position, and not the whole 4096-byte buffer.
    std::vector<unsigned char> const axRecord(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                              static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // Looks at four things FillSaved changed: bMayStop, the spare word, the node list and the horn
    // timer. If any of them differs from a new vehicle, part of a refused record was applied.
    auto const fnUnchanged = [](TestVehicle const& rxVehicle) {
        return rxVehicle.GetSaved().bMayStop && rxVehicle.GetSaved().uSpareWord == 0 && rxVehicle.GetLOFNodes().empty() &&
               rxVehicle.GetSaved().fHornTimer == 0.0f;
    };
    // The two versions just outside the accepted range of 1 to 49. The version is the first four
    // bytes of the record, so it can be overwritten in place.
    for (unsigned int uVersion : {0u, 50u})
    {
        std::vector<unsigned char> axBytes = axRecord;
        std::memcpy(axBytes.data(), &uVersion, 4);
        TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
        EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_TRUE(fnUnchanged(xCopy));
    }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("not one of 1 to 49"));
    // The line-of-fire count is where the fixed part ends: from there on
    // every cut and an impossible count are refused.
    for (unsigned int uCut = 1; uCut < 160; uCut += 7)
    {
        TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn = View(xOut, uCut);
        EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn)) << uCut;
        EXPECT_TRUE(fnUnchanged(xCopy)) << uCut;
    }
}

TEST_F(ZT_ServerVehicleTest, ImpossibleCountsAreRefused)
{
    TestVehicle xVehicle;
    xVehicle.GetLOFNodesForChange() = {{501u, 0.5f, true}};
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.WriteToChunkStream(xOut);
    std::vector<unsigned char> axBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                       static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // The node's guid 501 follows its count.
    unsigned int const uNode = 501u;
    auto const itNode = std::search(axBytes.begin(), axBytes.end(), reinterpret_cast<unsigned char const*>(&uNode),
                                    reinterpret_cast<unsigned char const*>(&uNode) + 4);
    ASSERT_NE(axBytes.end(), itNode);
    unsigned int const uHuge = 0x40000000u;
    // Replaces the node count of 1, which stands directly before the first guid, with more than a
    // billion. The reader has to compare the count with the bytes that are left before it makes
    // room for the nodes.
    std::memcpy(&*(itNode - 4), &uHuge, 4);
    TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axBytes.data()), static_cast<unsigned int>(axBytes.size()));
    EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_TRUE(xCopy.GetLOFNodes().empty());
}

// A version 40 record has no hold or auto-destruct fields: they are cleared.
TEST_F(ZT_ServerVehicleTest, OlderRecordsClearHoldAndAutoDestruct)
{
    TestVehicle xVehicle;
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.WriteToChunkStream(xOut);
    std::vector<unsigned char> axBytes(static_cast<unsigned char const*>(xOut.GetBuffer()),
                                       static_cast<unsigned char const*>(xOut.GetBuffer()) + xOut.GetPosition());
    // From the end: destruction time 4, dynamic 1, aim 12, collision 1,
    // avoiding 1, backfire 9, auto-destruct 5, hold 1 (versions 42 to 49)
    // and reinforcement arrived (41) come off.
    axBytes.resize(axBytes.size() - 34);
    unsigned int const uForty = 40;
    std::memcpy(axBytes.data(), &uForty, 4);
    TestVehicle xCopy(Vehicle::kusClassTank, kuGuid + 1);
    // These are set to non-default values on purpose: a reader that just skipped the absent fields
    // would leave them standing, and the checks at the end would fail.
    xCopy.GetSavedForChange().bHoldPassengers = true;
    xCopy.GetSavedForChange().bAutoDestructArmed = true;
    xCopy.GetSavedForChange().fAutoDestructTimer = 2.0f;
    std::vector<unsigned char> axForty = axBytes;
    // The flag is the byte before the maximum speed (10.0f).
    float const fTen = 10.0f;
    // Finds the first place with the bytes of 10.0, the top speed of a vehicle without a
    // blueprint. This relies on no earlier field of the record holding the same four bytes.
    auto const itSpeed = std::search(axForty.begin(), axForty.end(), reinterpret_cast<unsigned char const*>(&fTen),
                                     reinterpret_cast<unsigned char const*>(&fTen) + 4);
    ASSERT_NE(axForty.end(), itSpeed);
    axForty.erase(itSpeed - 1);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(axForty.data()), static_cast<unsigned int>(axForty.size()));
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    // The whole shortened record must be used up, 35 bytes less than the current version, so the
    // reader has skipped exactly the fields that version 40 lacks.
    EXPECT_EQ(axForty.size(), xIn.GetPosition());
    EXPECT_FALSE(xCopy.GetSaved().bHoldPassengers);
    EXPECT_FALSE(xCopy.GetSaved().bAutoDestructArmed);
    EXPECT_FLOAT_EQ(0.0f, xCopy.GetSaved().fAutoDestructTimer);
}

TEST_F(ZT_ServerVehicleTest, CreateStreamReadsBackAsTheClientCreateData)
{
    TestVehicle xVehicle;
    xVehicle.m_uWeakSpots = 2;
    xVehicle.PostLoadInitialise();
    xVehicle.SetWeakSpotState(0, 0x51u);
    xVehicle.SetWeakSpotHealth(0, 7.0f);
    // The saved turret times are what the create data passes on as forced turret times. The two
    // values differ so that the swap of first and second can be checked.
    xVehicle.GetSavedForChange().bSavedTurretTimesPresent = true;
    xVehicle.GetSavedForChange().afSavedTurretTimes[0] = 0.1f;
    xVehicle.GetSavedForChange().afSavedTurretTimes[1] = 0.2f;
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xVehicle.MakeClientCreateData().Write(xOut);
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    Tolva_RecordReader xReader(xIn);
    ZT_Vehicle_ClientCreateData xData;
    ASSERT_TRUE(xData.Read(xReader));
    ASSERT_EQ(2u, xData.axWeakSpots.size());
    EXPECT_EQ(0xA000u, xData.axWeakSpots[0].uHash);
    EXPECT_EQ(0x51u, xData.axWeakSpots[0].uContainerState);
    EXPECT_FLOAT_EQ(7.0f, xData.axWeakSpots[0].fHealth);
    EXPECT_TRUE(xData.bForcedTurret);
    EXPECT_FLOAT_EQ(0.2f, xData.afForcedTurretTimes[0]);   // second, first, third
    EXPECT_FLOAT_EQ(0.1f, xData.afForcedTurretTimes[1]);
    EXPECT_FALSE(xData.bUsingIdleBehaviour);
    for (unsigned int uGuid : xData.auPassengerGuids)
        EXPECT_EQ(999u, uGuid);

    ZT_Message_Vehicle_Facts xFacts;
    xVehicle.GatherClientUpdateFacts(xFacts);
    EXPECT_FALSE(xFacts.bHasBrain);
    // A new vehicle counts as moving in these facts even though it stands still and has no brain.
    EXPECT_TRUE(xFacts.bMoving);
}

// Without a brain the update is the class's record with the physical-object
// part and the fresh values of the rest (no moving bit, every acquiring
// timer 0 of type 4, alert state 0, best threat 999); the kind's part comes
// from the vehicle itself (turret aim, the truck's dismounted bit).
TEST_F(ZT_ServerVehicleTest, ClientUpdateWithoutABrainIsTheFreshRecordOfTheClass)
{
    struct Case
    {
        unsigned short usClass;
        unsigned int uBytes;
        bool bDismounted;
        unsigned int uBitsOffset, uBits;
    };
    // The sizes and offsets are in bytes. An offset of 0 stands for a class without a bit word of
    // its own and skips that check, as for the Goliath. The tank row has its driver dismounted and
    // still expects no bits, because that bit belongs to the truck.
    Case const axCases[] = {{Vehicle::kusClassTank, 168, true, 148, 0}, {Vehicle::kusClassTruck, 148, true, 144, 1},
                            {Vehicle::kusClassTruck, 148, false, 144, 0}, {Vehicle::kusClassGoliath, 116, true, 0, 0}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usClass);
        m_xRecorder.m_bDismounted = rxCase.bDismounted;
        TestVehicle xVehicle(rxCase.usClass);
        xVehicle.SetPosition(Tolva_Vector_3(3.0f, 1.0f, -2.0f));
        // Sets a state that the message must not repeat: without a brain the update reports
        // movement state 0 whatever the vehicle holds.
        xVehicle.SetMovementState(Vehicle::kiMovementForward);
        xVehicle.SetTurretAimDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
        // Guards the check of uFlags below: the vehicle's own flag says moving, so a zero there is
        // the choice of the brainless record and not a copy of the vehicle's state.
        ASSERT_TRUE(xVehicle.GetSaved().bMoving);
        // Making and filling are separate steps. This one provides a pending message of the size
        // the class needs, and FillThreadedClientUpdateMessage writes the contents later.
        xVehicle.CreateThreadedClientUpdateMessage();
        Tolva_Message* const pxMessage = xVehicle.GetPendingClientUpdateMessage();
        ASSERT_NE(nullptr, pxMessage);
        EXPECT_EQ(ZT_Message_Vehicle_ClientUpdate::kusMsgID, pxMessage->usMsgID);
        ASSERT_EQ(rxCase.uBytes, pxMessage->uDataSize);
        // Overwrites the payload between the two steps, so a checked field that the filling step
        // leaves out reads as 0xEE bytes and not as a zero that happens to be right.
        std::memset(pxMessage->pData, 0xEE, pxMessage->uDataSize);
        xVehicle.FillThreadedClientUpdateMessage();
        ZT_Message_Vehicle_ClientUpdate xCommon;
        // Copies the bytes into a proper object, because the payload is raw memory with no typed
        // object in it. The cast to void pointer tells the compiler that overwriting the object
        // bytewise is intended.
        std::memcpy(static_cast<void*>(&xCommon), pxMessage->pData, sizeof xCommon);
        EXPECT_FLOAT_EQ(3.0f, xCommon.xPhysicalObject.xPosition.x);
        EXPECT_FLOAT_EQ(-2.0f, xCommon.xPhysicalObject.xPosition.z);
        EXPECT_EQ(0u, xCommon.uMovementState);
        EXPECT_EQ(0u, xCommon.uFlags);
        EXPECT_EQ(0u, xCommon.uAlertState);
        EXPECT_EQ(999u, xCommon.uBestThreatGuid);
        for (ZT_Message_Vehicle_ClientUpdate::AcquiringTimer const& rxTimer : xCommon.axAcquiringTimers)
        {
            EXPECT_EQ(0.0f, rxTimer.fTimer);
            EXPECT_EQ(4u, rxTimer.uType);
        }
        unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
        if (rxCase.uBitsOffset != 0)
        {
            unsigned int uBits = 0;
            std::memcpy(&uBits, pucData + rxCase.uBitsOffset, sizeof uBits);
            EXPECT_EQ(rxCase.uBits, uBits);
        }
        if (rxCase.usClass == Vehicle::kusClassTank)
        {
            ZT_Message_Tank_ClientUpdate xTank;
            std::memcpy(static_cast<void*>(&xTank), pucData, sizeof xTank);
            EXPECT_FLOAT_EQ(1.0f, xTank.xTurretAimDirection.z);
            EXPECT_EQ(0u, xTank.axSync[0].uLow);   // no equipment set
        }
        // The test takes over the pending message and destroys it, then clears the vehicle's
        // pointer so that it is left with no reference to freed memory.
        Tolva_Network::DestroyMessage(pxMessage);
        xVehicle.SetPendingClientUpdateMessage(nullptr);
    }
}

// The main-thread update goes through the engine's message path to the
// client half, which takes it whole.
TEST_F(ZT_ServerVehicleTest, ClientHalfTakesTheSentUpdate)
{
    TestVehicle xVehicle(Vehicle::kusClassTruck);
    xVehicle.SetPosition(Tolva_Vector_3(5.0f, 0.0f, 7.0f));
    // Has the same guid and class as the server vehicle, which is how the update finds its client
    // half and fits the record expected there.
    ZT_ClientEntity_Vehicle xClient(Vehicle::kusClassTruck, kuGuid);
    xVehicle.MakeClientUpdateMessage();
    xVehicle.MakeClientUpdateMessage();
    // Both updates have arrived by the time the calls return, with no network step in between. The
    // empty console afterwards shows that neither message drew a complaint.
    EXPECT_EQ(2u, xClient.GetNumClientUpdatesTaken());
    EXPECT_EQ(999u, xClient.GetBestThreatGuid());
    EXPECT_EQ(0u, xClient.GetMovementState());
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::TakeLines().empty());
}
} // namespace ZT_ServerEntity_Vehicle_Test
