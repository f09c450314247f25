// The neighbours of other systems whose default answers come from the
// server vehicles: the support calls' friendly-vehicle test, hearing's
// vehicle and wreck lookups, the area damage's vehicle targets and the
// placed charges' fuse targets, the vehicle avoidance's vehicle facts and
// the move tests' vehicle above a point, and the client actor's
// interaction targets and damage gates, the body rig's seat, the server
// actor's view of its vehicle's motion, and the bullets' weak-spot victims.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_FuseTargets.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"

#include <gtest/gtest.h>

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <cmath>
#include <memory>

namespace ZT_VehicleNeighbourJoins_Test
{
using Vehicle = ZT_ServerEntity_Vehicle;
constexpr unsigned int kuGuid = 9970;

// A vehicle with, when asked, one weak spot: the satchel charge's.
class TestVehicle final : public ZT_ServerEntity_Vehicle
{
public:
    explicit TestVehicle(unsigned int uGuid, bool bSatchel = false)
        : Tolva_ServerEntity_PhysicalObject(kusClassTruck, uGuid), ZT_ServerEntity_Vehicle(kusClassTruck, uGuid), m_bSatchel(bSatchel)
    {
        AllocateWeakSpotArrays();
    }
    unsigned int GetNumWeakSpots() const override { return m_bSatchel ? 1u : 0u; }
    unsigned int GetWeakSpotHashID(unsigned int) const override { return m_bSatchel ? kuWeakSpotSatchel : 0u; }

private:
    bool m_bSatchel;
};

class ZT_VehicleNeighbourJoinsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Vehicle::ResetBVH();
    }
};

// A working vehicle within 6 m across the ground keeps a support call off
// the spot; height does not count, a vehicle being destroyed does not.
TEST_F(ZT_VehicleNeighbourJoinsTest, SupportCallsSeeWorkingVehiclesNearTheTarget)
{
    ZT_SupportCall_Neighbours const xWorld;
    Tolva_Vector_3 const xTarget(100.0f, 0.0f, 100.0f);
    EXPECT_FALSE(xWorld.AreFriendliesNear(xTarget));
    TestVehicle xVehicle(kuGuid);
    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bBeingDestroyed;
        bool bNear;
    };
    Case const axCases[] = {
        {{105.9f, 40.0f, 100.0f}, false, true},
        {{104.0f, 0.0f, 104.5f}, false, false},
        {{106.1f, 0.0f, 100.0f}, false, false},
        {{101.0f, 0.0f, 101.0f}, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        xVehicle.SetPosition(rxCase.xAt);
        xVehicle.SetDestroyed(rxCase.bBeingDestroyed);
        EXPECT_EQ(rxCase.bNear, xWorld.AreFriendliesNear(xTarget)) << rxCase.xAt.x << "," << rxCase.xAt.z;
    }
    xVehicle.SetDestroyed(false);
}

// Hearing knows a vehicle by the live vehicle list and its wreck by the
// container it left.
TEST_F(ZT_VehicleNeighbourJoinsTest, HearingKnowsVehiclesAndTheirWrecks)
{
    ZT_Knowledge_HearingNeighbours xHearing;
    EXPECT_FALSE(xHearing.IsVehicle(kuGuid));
    EXPECT_EQ(999u, xHearing.GetDestroyedVehicleContainer(kuGuid));
    TestVehicle xVehicle(kuGuid);
    EXPECT_TRUE(xHearing.IsVehicle(kuGuid));
    EXPECT_FALSE(xHearing.IsVehicle(kuGuid + 1));
    EXPECT_EQ(999u, xHearing.GetDestroyedVehicleContainer(kuGuid));
    xVehicle.GetSavedForChange().uDestroyedContainerGuid = 7321;
    EXPECT_EQ(7321u, xHearing.GetDestroyedVehicleContainer(kuGuid));
}
// A blast knows a server vehicle as a vehicle target and aims at its box,
// which follows the vehicle.
TEST_F(ZT_VehicleNeighbourJoinsTest, AreaDamageTargetsVehiclesByTheirBoxes)
{
    ZT_EntityDamage_AreaNeighbours xArea;
    Tolva_Bounding_Box xBox;
    EXPECT_EQ(ZT_DAMAGE_TARGET_OTHER, xArea.GetTargetKind(kuGuid));
    EXPECT_FALSE(xArea.GetVehicleBox(kuGuid, xBox));
    TestVehicle xVehicle(kuGuid);
    xVehicle.SetPosition(Tolva_Vector_3(30.0f, -2.0f, 40.0f));
    EXPECT_EQ(ZT_DAMAGE_TARGET_VEHICLE, xArea.GetTargetKind(kuGuid));
    EXPECT_EQ(ZT_DAMAGE_TARGET_OTHER, xArea.GetTargetKind(kuGuid + 1));
    ASSERT_TRUE(xArea.GetVehicleBox(kuGuid, xBox));
    EXPECT_TRUE(xBox.Contains(Tolva_Vector_3(30.0f, -2.0f, 40.0f)));
    EXPECT_FALSE(xBox.Contains(Tolva_Vector_3(0.0f, -2.0f, 0.0f)));
}
// A charge's fuse reads a vehicle target by its satchel weak spot: still
// attached it stands, "Ghost" drops the fuse, a destroyed state (or no
// satchel spot at all) ends it.
TEST_F(ZT_VehicleNeighbourJoinsTest, FusesReadAVehicleBySatchelWeakSpot)
{
    using Targets = ZT_PlayerInfo_FuseTargets;
    TestVehicle xPlain(kuGuid);
    TestVehicle xCharged(kuGuid + 1, true);
    EXPECT_EQ(Targets::STATE_DESTROYED, Targets::Classify(kuGuid));
    EXPECT_EQ(Targets::STATE_STANDING, Targets::Classify(kuGuid + 1));
    struct Case
    {
        unsigned int uState;
        Targets::State eState;
    };
    Case const axCases[] = {
        {0x4D48E03Du, Targets::STATE_STANDING},
        {0x05DC6A8Fu, Targets::STATE_GHOST},
        {0x766B9619u, Targets::STATE_DESTROYED},
        {0u, Targets::STATE_DESTROYED},
    };
    for (Case const& rxCase : axCases)
    {
        xCharged.SetWeakSpotState(0, rxCase.uState);
        EXPECT_EQ(rxCase.eState, Targets::Classify(kuGuid + 1)) << std::hex << rxCase.uState;
    }
}
// The vehicle avoidance reads a server vehicle's place, its avoidance box
// and whether a brain drives it, and its warning reaches the vehicle.
TEST_F(ZT_VehicleNeighbourJoinsTest, VehicleAvoidanceReadsAndWarnsServerVehicles)
{
    ZT_VehicleAvoidance_Neighbours xWorld;
    ZT_VehicleAvoidance_Neighbours::Vehicle xFacts;
    EXPECT_FALSE(xWorld.GetVehicle(kuGuid, xFacts));
    xWorld.SetVehicleWarning(kuGuid, true);
    TestVehicle xVehicle(kuGuid);
    xVehicle.SetPosition(Tolva_Vector_3(3.0f, 0.0f, -8.0f));
    xVehicle.FillCollisionAvoidanceData();
    ASSERT_TRUE(xWorld.GetVehicle(kuGuid, xFacts));
    EXPECT_TRUE(xFacts.bExists);
    EXPECT_FALSE(xFacts.bHasBrain);
    EXPECT_FLOAT_EQ(3.0f, xFacts.xPosition.x);
    EXPECT_FLOAT_EQ(-8.0f, xFacts.xPosition.z);
    EXPECT_GT(xFacts.afHalfExtent[0], 0.0f);
    EXPECT_FLOAT_EQ(xVehicle.GetCollisionAvoidanceBox().xHalfExtents.y, xFacts.afHalfExtent[1]);
    EXPECT_EQ(ZT_VehicleAvoidance_Neighbours::kuNoGuid, xFacts.uCurrentSpline);
    EXPECT_FALSE(xFacts.bWarning);
    xWorld.SetVehicleWarning(kuGuid, true);
    EXPECT_TRUE(xVehicle.GetSaved().bAvoiding);
    ASSERT_TRUE(xWorld.GetVehicle(kuGuid, xFacts));
    EXPECT_TRUE(xFacts.bWarning);
    xWorld.SetVehicleWarning(kuGuid, false);
    EXPECT_FALSE(xVehicle.GetSaved().bAvoiding);
}
// The engine's probes ask a line of sight against entities going up (the
// ignored guid passed on) for the entity above a point, and the vehicle
// list whether it is a vehicle.
// Avoidance's soldier carries a body while its client half names one or is
// in its carrying-body state; the carried body, though "carried" like its
// carrier, carries nothing.
TEST_F(ZT_VehicleNeighbourJoinsTest, VehicleAvoidanceSeesASoldierCarryingABody)
{
    std::unique_ptr<Tolva_Entity_Server> const pxServer(ZT_ServerEntity_Actor::Create(8680u));
    auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*pxServer);
    ASSERT_NE(nullptr, rxActor.GetProjectBrain());
    Kovo_Project_Brain const& rxBrain = *rxActor.GetProjectBrain();
    ZT_VehicleAvoidance_Neighbours const xWorld;
    ZT_VehicleAvoidance_Neighbours::Soldier xSoldier;
    ASSERT_TRUE(xWorld.GetSoldier(rxBrain, xSoldier));
    EXPECT_FALSE(xSoldier.bCarryingBody) << "no client half";

    using Client = ZT_ClientEntity_Actor;
    Client xClient(ZT_ServerEntity_Actor::kusClassID, 8680u);
    struct Case
    {
        unsigned int uBody;
        unsigned int uStateFlags;
        unsigned int uCarryState;
        bool bCarrying;
    };
    Case const axCases[] = {
        {Client::kuNoGuid, 0, Client::kuCarryNone, false},
        {Client::kuNoGuid, 0, Client::kuCarryCarrying, false},   // the body's side of a carry
        {8681u, 0, Client::kuCarryCarrying, true},
        {Client::kuNoGuid, Client::kuStateCarryingBody, Client::kuCarryNone, true},
    };
    for (Case const& c : axCases)
    {
        xClient.SetCarryingBodyGuid(c.uBody);
        xClient.SetStateFlags(c.uStateFlags);
        xClient.SetCarryState(c.uCarryState);
        ASSERT_TRUE(xWorld.GetSoldier(rxBrain, xSoldier));
        EXPECT_EQ(c.bCarrying, xSoldier.bCarryingBody) << c.uBody << "," << c.uStateFlags << "," << c.uCarryState;
    }
}

TEST_F(ZT_VehicleNeighbourJoinsTest, MoveTestsFindTheVehicleAboveAPoint)
{
    // An entity over the column around (10, 10), hit by upward rays.
    Tolva_LOS::s_xPopulations.pfnEntities = [](Tolva_LOS_InputData const* pxIn, Tolva_LOS_OutputData* pxOut) {
        bool const bHit = pxIn->direction.y < -0.99f && std::fabs(pxIn->origin.x - 10.0f) < 2.0f && std::fabs(pxIn->origin.z - 10.0f) < 2.0f &&
                          pxIn->uIgnoreGuid != kuGuid;
        if (bHit)
        {
            pxOut->fHitDistance = 5.0f;
            pxOut->uHitGuid = kuGuid;
        }
        return bHit;
    };
    ZT_Actor_MoveTestsHandler_EngineProbes const xProbes;
    TestVehicle xVehicle(kuGuid);
    EXPECT_EQ(kuGuid, xProbes.FirstEntityAbove(Tolva_Vector_3(10.0f, 20.0f, 10.0f), 999));
    EXPECT_EQ(999u, xProbes.FirstEntityAbove(Tolva_Vector_3(10.0f, 20.0f, 10.0f), kuGuid));
    EXPECT_EQ(999u, xProbes.FirstEntityAbove(Tolva_Vector_3(60.0f, 20.0f, 60.0f), 999));
    EXPECT_TRUE(xProbes.IsServerVehicle(kuGuid));
    EXPECT_FALSE(xProbes.IsServerVehicle(kuGuid + 1));
    Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations;
}
// A client actor's interaction target is a vehicle when a client vehicle
// has the guid; a vehicle without a charge marker on its model gives none.
TEST_F(ZT_VehicleNeighbourJoinsTest, InteractionTargetsKnowClientVehicles)
{
    using Kind = ZT_ClientActor_AnimFlagNeighbours::TargetKind;
    ZT_ClientActor_AnimFlagNeighbours xFlags;
    Tolva_Vector_3 xMarker;
    EXPECT_EQ(Kind::None, xFlags.GetTargetKind(kuGuid));
    EXPECT_FALSE(xFlags.GetVehicleChargeMarker(kuGuid, xMarker));
    ZT_ClientEntity_Vehicle xVehicle(Vehicle::kusClassTruck, kuGuid);
    EXPECT_EQ(Kind::Vehicle, xFlags.GetTargetKind(kuGuid));
    EXPECT_EQ(Kind::None, xFlags.GetTargetKind(kuGuid + 1));
    EXPECT_FALSE(xFlags.GetVehicleChargeMarker(kuGuid, xMarker));
}
// A struck client vehicle supports weak spots (a player's bullet asks for
// the one it hit); an actor does not.
TEST_F(ZT_VehicleNeighbourJoinsTest, BulletVictimsWithWeakSpotsAreClientVehicles)
{
    ZT_Ballistics_PlayerHit_Neighbours xHits;
    ZT_ClientEntity_Vehicle xVehicle(Vehicle::kusClassTruck, kuGuid);
    ZT_ClientEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, kuGuid + 1);
    ZT_Ballistics_HitVictim xVictim;
    ASSERT_TRUE(xHits.DescribeVictim(kuGuid, 999, xVictim));
    EXPECT_TRUE(xVictim.m_bSupportsWeakSpots);
    ZT_Ballistics_HitVictim xPerson;
    ASSERT_TRUE(xHits.DescribeVictim(kuGuid + 1, 999, xPerson));
    EXPECT_FALSE(xPerson.m_bSupportsWeakSpots);
}
// A rider reads its vehicle's motion and backfire from the server vehicle.
TEST_F(ZT_VehicleNeighbourJoinsTest, RidersReadTheirVehiclesMotionAndBackfire)
{
    ZT_Actor_Neighbours const xActors;
    bool bMoving = true;
    bool bBackfiring = true;
    EXPECT_FALSE(xActors.GetVehicleMotion(kuGuid, bMoving, bBackfiring));
    TestVehicle xVehicle(kuGuid);
    ASSERT_TRUE(xActors.GetVehicleMotion(kuGuid, bMoving, bBackfiring));
    EXPECT_FALSE(bMoving);
    EXPECT_FALSE(bBackfiring);
    xVehicle.SetCurrentSpeed(3.0f);
    xVehicle.GetSavedForChange().bBackfiring = true;
    ASSERT_TRUE(xActors.GetVehicleMotion(kuGuid, bMoving, bBackfiring));
    EXPECT_TRUE(bMoving);
    EXPECT_TRUE(bBackfiring);
    xVehicle.GetSavedForChange().bBackfiring = false;
    // A charge spot needs both halves and the client's charge marker.
    unsigned int uState = 0;
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xFacing;
    EXPECT_FALSE(xActors.GetVehicleChargeSpot(kuGuid, uState, xAt, xFacing));
    ZT_ClientEntity_Vehicle xClient(Vehicle::kusClassTruck, kuGuid);
    EXPECT_FALSE(xActors.GetVehicleChargeSpot(kuGuid, uState, xAt, xFacing));
}
// The client actor's damage gates read a hitting vehicle's allegiance, and
// a tank's hatch from a client vehicle of type 4.
TEST_F(ZT_VehicleNeighbourJoinsTest, DamageGatesReadClientVehiclesAndTanks)
{
    ZT_ClientActor_DamageNeighbours xDamage;
    unsigned int uAllegiance = 77;
    bool bHatch = false;
    EXPECT_FALSE(xDamage.GetVehicleAllegiance(kuGuid, uAllegiance));
    EXPECT_FALSE(xDamage.GetTank(kuGuid, bHatch));
    ZT_ClientEntity_Vehicle xTruck(Vehicle::kusClassTruck, kuGuid);
    ASSERT_TRUE(xDamage.GetVehicleAllegiance(kuGuid, uAllegiance));
    EXPECT_EQ(xTruck.GetAllegianceID(), uAllegiance);
    EXPECT_FALSE(xDamage.GetTank(kuGuid, bHatch));
    Tolva_Blueprint& rxTank = tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, 0x7E41C0F4u);
    tolva_testblueprints::Set(rxTank, Vehicle::kuParamVehicleType, 4);
    ZT_ClientEntity_Vehicle xTank(Vehicle::kusClassTank, kuGuid + 1);
    xTank.InitialiseFromBlueprint(rxTank);
    xTank.SetHatchState(true, false, false);
    ASSERT_TRUE(xDamage.GetTank(kuGuid + 1, bHatch));
    EXPECT_TRUE(bHatch);
    xTank.SetHatchState(false, false, false);
    ASSERT_TRUE(xDamage.GetTank(kuGuid + 1, bHatch));
    EXPECT_FALSE(bHatch);
    Tolva_Blueprint_System::Reset();
}
// The body rig counts an actor as in a vehicle while it holds both a
// vehicle type and a passenger seat.
TEST_F(ZT_VehicleNeighbourJoinsTest, BodyRigSeesTheActorsSeat)
{
    using Actor = ZT_ClientEntity_Actor;
    Actor xActor(ZT_ServerEntity_Actor::kusClassID, 8671);
    ZT_BodyRig_Neighbours xRig;
    struct Case
    {
        unsigned int uType;
        unsigned int uSeat;
        bool bIn;
    };
    Case const axCases[] = {{Actor::kuNoVehicle, Actor::kuNoVehicle, false}, {2, Actor::kuNoVehicle, false}, {2, 0, true}, {4, 3, true}};
    for (Case const& rxCase : axCases)
    {
        xActor.SetVehicle(rxCase.uType, rxCase.uSeat);
        EXPECT_EQ(rxCase.bIn, xRig.GatherFacts(xActor).bInVehicle) << rxCase.uType << "," << rxCase.uSeat;
    }
}
} // namespace ZT_VehicleNeighbourJoins_Test
