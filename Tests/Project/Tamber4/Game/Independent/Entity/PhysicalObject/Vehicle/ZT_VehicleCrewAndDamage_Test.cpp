// A vehicle's crew (seating, the dismount run, the notice to the clients)
// and its damage side (weak spots, the two destruction routes and the
// wreck's phases, run-over sectors, refused amounts); the crew's alerts,
// blasts on weak spots, the radio and what the wreck tells the game.
#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Damage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"

#include <gtest/gtest.h>

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace ZT_VehicleCrewAndDamage_Test
{
using Vehicle = ZT_ServerEntity_Vehicle;
using Crew = ZT_Vehicle_Crew;
using Damage = ZT_Vehicle_Damage;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;

// Base guid for the vehicles. Tests add offsets to keep them apart: 1 for a default SpotVehicle, 5
// for the copy read back from a record, 10 plus the case number in the hit tests. An offset of 50
// is used as the guid of a vehicle that does not exist, so do not create one there.
constexpr unsigned int kuTruckGuid = 9990;
constexpr unsigned int kuVehicleBP = 0x7E41D001u;
constexpr unsigned int kuCrewBP = 0x7E41D002u;
constexpr unsigned int kuPassengerBP = 0x7E41D003u;
constexpr unsigned int kuSpotBP = 0x7E41D004u;
constexpr unsigned int kuWreckBP = 0x7E41D005u;
constexpr unsigned int kuExplosive = 0x7E41D006u;
// The passenger blueprint names this marker, and a seated actor must report it as its parent
// marker. It proves that seating went from the vehicle's blueprint to the crew blueprint and on to
// the passenger blueprint.
constexpr unsigned int kuMarker = 0x5EA7u;
// Fixed guid that the recorder gives out for a wreck, so tests can recognise it in the vehicle's
// saved state and in the list of finished wrecks.
constexpr unsigned int kuWreckGuid = 7001;

// Stands in for the client halves and the AI link; records what it is told.
class Recorder final : public ZT_Vehicle_Neighbours
{
public:
    // Answering yes at once lets the tests seat a crew with a single Update, with no client to
    // wait for.
    bool ReadyToAddPassengers(ZT_ServerEntity_Vehicle const&) const override { return true; }
    bool HasClientHalf(ZT_ServerEntity_Vehicle const&) const override { return true; }
    bool ClientHandlesDamage(ZT_ServerEntity_Vehicle const&, ZT_EntityDamage_RequestVictim const&) const override { return true; }
    void SendStopVehicleMessage(ZT_ServerEntity_Vehicle&) override { ++m_iStops; }
    // Reports a client for whichever guid is asked and fills in just the link flag; the other
    // fields keep the caller's values. The flag holds a dismounting passenger in its exit state
    // until a test clears it.
    bool GetClientExit(unsigned int, ClientExit& rxOut) const override
    {
        rxOut.bLinked = m_bClientLinked;
        return true;
    }
    // Looks the hash up in the list a test has filled. The vehicle is ignored, so positions come
    // back exactly as listed and are not moved with the vehicle, and the matrix stays untouched.
    // An unlisted marker returns false and leaves the position as it was, which is how tests get a
    // marker that cannot be found.
    bool GetMarkerLocation(ZT_ServerEntity_Vehicle const&, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3&) const override
    {
        for (auto const& rxMarker : m_axMarkers)
            if (rxMarker.first == uMarker)
            {
                rxPosition = rxMarker.second;
                return true;
            }
        return false;
    }
    unsigned int CreateWreck(ZT_ServerEntity_Vehicle&, unsigned int uBlueprint, unsigned int uState, ZT_EntityDamage_RequestVictim const&) override
    {
        // Assignment replaces the earlier pair, so after two wrecks only the last blueprint and
        // state remain here. Later state changes go to a separate list.
        m_auWreck = {uBlueprint, uState};
        return kuWreckGuid;
    }
    void ChangeWreckState(unsigned int, unsigned int uState) override { m_auWreckStates.push_back(uState); }
    void MoveWreck(unsigned int, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) override { ++m_iWreckMoves; }
    void DestroyEntity(unsigned int uGuid) override { m_auDestroyed.push_back(uGuid); }
    // A fixed guid the satchel test expects first in the saved state and then, after the charge is
    // defused, in the list of destroyed entities.
    unsigned int CreateSatchelTrigger(ZT_ServerEntity_Vehicle&, Tolva_Vector_3 const&) override { return 7002; }
    void CalculateWaypointLinksToBlockAndBlockThem(ZT_ServerEntity_Vehicle&) override {}
    void PassengerHearsDeath(unsigned int uPassenger, DeathHeard const& rxHeard) override { m_axHeard.push_back({uPassenger, rxHeard.uType}); }
    void AlertPassenger(ZT_ServerEntity_Actor& rxActor) override { m_auAlerted.push_back(rxActor.GetGuid()); }
    void BrainResetSuspiciousTimer(ZT_ServerEntity_Vehicle&) override { ++m_iSuspicionResets; }
    // Unlike its neighbours this one also runs the base version after noting the request. A test
    // can therefore check both that the request was made and what it did to the vehicle, such as
    // the saved stop-and-dismount flag.
    void RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle, bool bForce) override
    {
        m_abDismountRequests.push_back(bForce);
        ZT_Vehicle_Neighbours::RequestStopAndDismountAllPassengers(rxVehicle, bForce);
    }
    void BrainReleaseOccupiedNode(ZT_ServerEntity_Vehicle&) override { ++m_iNodeReleases; }
    void FinishWreck(unsigned int uGuid) override { m_auFinished.push_back(uGuid); }
    bool IsSurvival() const override { return m_bSurvival; }
    void AdjustEnemiesRemaining(int iDelta) override { m_iEnemies += iDelta; }
    // The position is ignored: whatever m_uTower holds is the tower found. Its starting value of
    // 999 stands for no tower.
    unsigned int FindRelayTowerAt(Tolva_Vector_3 const&) const override { return m_uTower; }
    void TellRelayTower(ZT_ServerEntity_Vehicle&, unsigned int uTower, unsigned short usMsgID) override { m_axTold.push_back({uTower, usMsgID}); }

    std::vector<std::pair<unsigned int, unsigned int>> m_axHeard;
    std::vector<unsigned int> m_auAlerted;
    int m_iSuspicionResets = 0;
    std::vector<bool> m_abDismountRequests;
    int m_iNodeReleases = 0;
    std::vector<unsigned int> m_auFinished;
    bool m_bSurvival = false;
    int m_iEnemies = 0;
    unsigned int m_uTower = 999;
    std::vector<std::pair<unsigned int, unsigned int>> m_axTold;
    // Starts linked, so a dismount stops advancing at state 2 until the test sets this to false.
    bool m_bClientLinked = true;
    int m_iStops = 0;
    int m_iWreckMoves = 0;
    std::vector<std::pair<unsigned int, Tolva_Vector_3>> m_axMarkers;
    std::vector<unsigned int> m_auWreck;
    std::vector<unsigned int> m_auWreckStates;
    std::vector<unsigned int> m_auDestroyed;
};

// Every soldier may bark; notes the barks the squads are asked to play.
class BarkRecorder final : public ZT_Dialogue_Neighbours
{
public:
    // Describes a healthy speaker with a brain and a squad for whichever guid is asked, so a
    // missing bark in a test cannot come from the speaker's condition.
    bool FindActor(unsigned int, Speaker& rxSpeaker) const override
    {
        rxSpeaker.fHealth = 100.0f;
        rxSpeaker.bHasBrain = rxSpeaker.bHasSquad = true;
        return true;
    }
    bool PlaySquadDialogue(unsigned int uCategory, unsigned int uGuid) override
    {
        m_axBarks.push_back({uCategory, uGuid});
        return true;
    }
    std::vector<std::pair<unsigned int, unsigned int>> m_axBarks; // category, guid
};

// Notes what the clients are sent, with the payload.
class ClientRecorder final : public Tolva_Entity_Client
{
public:
    explicit ClientRecorder(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    // Copies the payload bytes out of the message, because the sender may hand over a pointer to a
    // local that is gone by the time the test looks. Returning true marks the message as handled.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
        m_axReceived.push_back({pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + pxMessage->uDataSize)});
        return true;
    }
    // Counts by message id alone. Tests use it when other messages may have reached the same
    // client as well.
    unsigned int Count(unsigned short usID) const
    {
        unsigned int n = 0;
        for (auto const& rx : m_axReceived)
            n += rx.first == usID ? 1u : 0u;
        return n;
    }
    std::vector<std::pair<unsigned short, std::vector<unsigned char>>> m_axReceived;
};

// A driven, dismounting vehicle with the weak spots a test lists.
class SpotVehicle final : public ZT_ServerEntity_Vehicle
{
public:
    // The physical object is a virtual base, so this most derived class has to construct it
    // itself; the arguments the vehicle class would pass on are not used. The default guid differs
    // from the truck's, which lets both kinds exist together.
    explicit SpotVehicle(std::vector<unsigned int> auSpots, unsigned int uGuid = kuTruckGuid + 1)
        : Tolva_ServerEntity_PhysicalObject(kusClassTruck, uGuid), ZT_ServerEntity_Vehicle(kusClassTruck, uGuid), m_auSpots(std::move(auSpots))
    {
        // Belongs in this body and not in a base constructor. Virtual calls made while a base is
        // being built do not reach the overrides below, and m_auSpots is not filled until the
        // bases are done.
        AllocateWeakSpotArrays();
    }
    unsigned int GetNumWeakSpots() const override { return static_cast<unsigned int>(m_auSpots.size()); }
    // An index past the list gives 0, the same value Hit takes to mean the body and not a spot.
    // The order of m_auSpots fixes the indices that SetWeakSpotState uses.
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < m_auSpots.size() ? m_auSpots[u] : 0u; }
    unsigned int GetPassengerGuid(unsigned int u) const override { return u < kuMaxPassengerSlots ? m_auSeats[u] : kuNoGuid; }
    // A slot past the end is dropped without a word, matching the getter, which answers kuNoGuid
    // for it.
    void SetPassengerGuid(unsigned int u, unsigned int uGuid) override
    {
        if (u < kuMaxPassengerSlots)
            m_auSeats[u] = uGuid;
    }
    std::vector<unsigned int> m_auSpots;
    // Ten entries of 999, the value for an empty seat. If kuMaxPassengerSlots grew past ten, the
    // extra seats would be zero-initialised and look taken by guid 0, so extend this list along
    // with it.
    unsigned int m_auSeats[kuMaxPassengerSlots] = {999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
};

// Builds an explosive hit. A spot hash is carried in the attachment field as an int; 0 becomes -1,
// a hit on the body. The source, 4000, is not an actor in these tests, so it has no allegiance and
// the crew does not react to it. Tests that need a shooter or a position overwrite those fields.
ZT_EntityDamage_RequestVictim Hit(unsigned int uSpot, float fAmount)
{
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uDamageTypeHash = kuExplosive;
    xRequest.m_iAttachment = uSpot ? static_cast<int>(uSpot) : -1;
    xRequest.m_fDamage = fAmount;
    xRequest.m_uSourceGuid = 4000;
    return xRequest;
}

class ZT_VehicleCrewAndDamageTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The stored console lines are emptied here so that a test searching them for a message
        // finds only what it caused itself.
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Vehicle_Neighbours::Install(&m_xRecorder);
        ZT_StatTracker::Test_Reset();
        Vehicle::ResetBVH();
        Tolva_TimersTestAccess::SetGameTime(0.1f);
        // The damage type needs its own blueprint with the explosive flag; Hit refers to it by
        // hash and relies on it counting as explosive.
        Set(Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuExplosive), ZT_EntityDamage_RequestVictim::kuParamIsExplosive, true);
        Tolva_Blueprint& rxVehicle = Add(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
        Set(rxVehicle, Vehicle::kuParamDamageable, true);
        Set(rxVehicle, Vehicle::kuParamMaxHealth, 500.0f);
        Set(rxVehicle, Crew::kuParamCrewBlueprint, kuCrewBP);
        Set(rxVehicle, Damage::kuParamWreckContainer, kuWreckBP);
        // Just the primary animation gets an entry. The notice test depends on the secondary one
        // being absent, since a dismount without an animation sends nothing.
        Set(rxVehicle, Tolva_ConcatenateHashID(Crew::kuDismountAnimationPrefix, ".Passive.Primary"), 0xD15Au);
        // The wheels share one spot blueprint, so a change made through m_pxSpot, such as turning
        // the fatal flag on, applies to each wheel of a vehicle set up afterwards.
        for (unsigned int uSpot : Damage::kauWheels)
            Set(rxVehicle, uSpot, kuSpotBP);
        Tolva_Blueprint& rxCrew = Add(Vehicle::kuBlueprintTypeHash, kuCrewBP);
        // Names slots 0 to 2 and no more. A passenger put in a higher slot, such as 5 in the
        // seating test, has no seat blueprint and stays unlinked.
        for (unsigned int u = 0; u < 3; ++u)
            Set(rxCrew, Crew::GetPassengerHashID(u), kuPassengerBP);
        Set(Add(Vehicle::kuBlueprintTypeHash, kuPassengerBP), Crew::kuParamPassengerMarker, kuMarker);
        m_pxSpot = &Add(Vehicle::kuBlueprintTypeHash, kuSpotBP);
        // With 50 health, a hit of 50 or more destroys a spot and a smaller one leaves it damaged.
        // The hit amounts of 40, 50 and 60 used below are chosen around this number.
        Set(*m_pxSpot, Damage::kuParamHealth, 50.0f);
        Set(*m_pxSpot, Damage::kuParamHasDamagedState, true);
    }
    // The actors go first, while the server that the base class takes down still stands. The
    // recorder is a member of the fixture, so it has to be uninstalled here or the global pointer
    // would outlive it. Blueprints and game time are put back because later tests share them.
    void TearDown() override
    {
        m_axActors.clear();
        ZT_Vehicle_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    // Runs the three creation steps in order: the blueprint hashes must be set before
    // InitFromBlueprint can look anything up. Tests change blueprint values before calling this,
    // so that a value read during set-up is already the one they want.
    template <class V>
    void SetUpVehicle(V& rxVehicle)
    {
        rxVehicle.SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
        rxVehicle.InitFromBlueprint();
        rxVehicle.PostLoadInitialise();
    }
    // The fixture owns the actor and hands back a reference. Holding actors through unique_ptr
    // keeps earlier references valid when the vector grows. A health of 0 makes a corpse that can
    // still sit in a seat.
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, float fHealth)
    {
        m_axActors.push_back(std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_axActors.back()->SetHealth(fHealth);
        return *m_axActors.back();
    }
    Recorder m_xRecorder;
    Tolva_Blueprint* m_pxSpot = nullptr;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_axActors;
};

// -- Crew ---------------------------------------------------------------------------

// Seated at creation: the living are linked at their marker with their type
// and role; a dead driver stops the vehicle at once and leaves it static; a
// slot the crew blueprint does not name is skipped.
TEST_F(ZT_VehicleCrewAndDamageTest, CrewSeatedAtCreation)
{
    struct Case
    {
        float fDriverHealth;
        int iStops;
        bool bStatic;
    } const kaxCases[] = {{100.0f, 0, false}, {0.0f, 2, true}}; // a dead driver stops it, and the truck then unloads
    for (Case const& c : kaxCases)
    {
        // The recorder outlives both cases, so the count from one would otherwise be added to the
        // next.
        m_xRecorder.m_iStops = 0;
        ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
        SetUpVehicle(xTruck);
        ZT_ServerEntity_Actor& rxDriver = Actor(9991, c.fDriverHealth);
        ZT_ServerEntity_Actor& rxTroop = Actor(9992, 100.0f);
        ZT_ServerEntity_Actor& rxUnnamed = Actor(9993, 100.0f);
        // Filling a slot stores a guid and nothing else; linking the actor to the vehicle happens
        // in the Update below.
        xTruck.SetPassengerGuid(0, 9991);
        xTruck.SetPassengerGuid(2, 9992);
        xTruck.SetPassengerGuid(5, 9993); // no "Passenger06" in the crew blueprint
        xTruck.Update();
        EXPECT_TRUE(xTruck.ArePassengersAdded());
        EXPECT_EQ(c.iStops, m_xRecorder.m_iStops);
        ASSERT_NE(nullptr, xTruck.GetPhysicsObject());
        EXPECT_EQ(c.bStatic, xTruck.GetPhysicsObject()->GetType() == Tolva_Physics_Object::TYPE_STATIC);
        EXPECT_EQ(c.fDriverHealth <= 0.0f, xTruck.IsDriverDead());
        // Expected in both cases: a dead driver is linked to the truck like a living one.
        EXPECT_EQ(kuTruckGuid, rxDriver.GetParentGuid());
        EXPECT_EQ(kuTruckGuid, rxTroop.GetParentGuid());
        EXPECT_EQ(kuMarker, rxTroop.GetParentMarkerHash());
        // The seat word packs two six-bit fields: the type, 0 here, in bits 0 to 5, and the role,
        // 2 here, in bits 6 to 11. The expected value is 2 << 6 = 128. The mask 0x0FFF leaves the
        // bits above these out of the comparison.
        EXPECT_EQ(static_cast<unsigned short>(0 | (2u << 6)), rxTroop.GetVehicleSeatWord() & 0x0FFFu);
        EXPECT_EQ(kuTruckGuid, rxTroop.GetVehicleGuid());
        // Its guid stays in slot 5 although it was not linked, which is why the counts below still
        // include it.
        EXPECT_EQ(Vehicle::kuNoGuid, rxUnnamed.GetParentGuid());
        // With true the count covers the living, so the dead driver brings it from 3 down to 2;
        // with false it covers each filled slot whatever the health.
        EXPECT_EQ(c.fDriverHealth > 0.0f ? 3u : 2u, Crew::CountPassengers(xTruck, true));
        EXPECT_EQ(3u, Crew::CountPassengers(xTruck, false));
        // Vision's propagation reaches the seated, in seat order.
        unsigned int auSeen[4] = {};
        ZT_Knowledge_VisionNeighbours const xVision;
        ASSERT_EQ(3u, xVision.GetPassengers(kuTruckGuid, auSeen, 4));
        EXPECT_EQ((std::vector<unsigned int>{9991, 9992, 9993}), std::vector<unsigned int>(auSeen, auSeen + 3));
        // The last argument is the room in the array: with space for one, one is written and
        // returned although three are seated. An unknown vehicle gives 0.
        EXPECT_EQ(1u, xVision.GetPassengers(kuTruckGuid, auSeen, 1));
        EXPECT_EQ(0u, xVision.GetPassengers(kuTruckGuid + 50, auSeen, 4));
        // Removes the actors so that the next case can create 9991, 9992 and 9993 again without
        // two of them sharing a guid.
        m_axActors.clear();
    }
}

// A dismount ordered while the truck moves starts on its first stationary
// frame (each leaving passenger calls out) and runs slot by slot: exit (the client actor is told to let go
// while it is linked), unlinked, dismounted and the slot emptied.
TEST_F(ZT_VehicleCrewAndDamageTest, DismountOrderedWhileMovingStartsWhenStationary)
{
    // Registered under the guid of the passenger in slot 2, so the request to let go that is sent
    // to that passenger's client ends up here.
    ClientRecorder* const pxClients = new ClientRecorder(9992);
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    SetUpVehicle(xTruck);
    Actor(9991, 100.0f);
    Actor(9992, 100.0f);
    xTruck.SetPassengerGuid(0, 9991);
    xTruck.SetPassengerGuid(2, 9992);
    xTruck.Update();
    // The truck has to be moving before the order arrives; standing still, it could begin the
    // dismount on the very next Update and the waiting state would not be seen.
    xTruck.SetMovementState(Vehicle::kiMovementForward);
    // The message carries a bare pointer to this local, so it must live until HandleMessage
    // returns.
    unsigned int uEveryone = 1;
    Tolva_Message xOrder;
    xOrder.usMsgID = Vehicle::kusMsgDismountPassengers;
    xOrder.uTargetGuid = kuTruckGuid;
    xOrder.pData = &uEveryone;
    xOrder.uDataSize = sizeof(uEveryone);
    xTruck.HandleMessage(&xOrder);
    // Points into the truck's saved state and so shows the new values after each Update. The steps
    // are 0 seated, 1 ordered and waiting for the truck to stop, 2 leaving, 3 unlinked and 4
    // dismounted with the slot empty.
    int const* const piStates = xTruck.GetSaved().aiDismountStates;
    BarkRecorder xBarks;
    // A local installed globally, so it has to be removed before the test ends. The checks up to
    // that point are EXPECTs, which carry on after a failure; an ASSERT there would return early
    // and leave the pointer behind.
    ZT_Dialogue_Neighbours::Install(&xBarks);
    ZT_Dialogue_Manager::Test_Reset();
    xTruck.Update();
    EXPECT_EQ(1, piStates[0]);
    EXPECT_EQ(1, piStates[2]);
    EXPECT_EQ(0, piStates[1]); // empty slots stay seated
    EXPECT_TRUE(xBarks.m_axBarks.empty()) << "nobody leaves a moving truck";
    xTruck.SetMovementState(Vehicle::kiMovementNone);
    // The first frame at rest takes both waiting passengers from 1 to 2, and the barks are asked
    // for in this same step, in slot order.
    xTruck.Update();
    ZT_Dialogue_Neighbours::Install(nullptr);
    ZT_Dialogue_Manager::Test_Reset();
    EXPECT_EQ(2, piStates[2]);
    EXPECT_EQ((std::vector<std::pair<unsigned int, unsigned int>>{{Crew::kuBarkDismount, 9991}, {Crew::kuBarkDismount, 9992}}), xBarks.m_axBarks)
        << "each leaving passenger calls out";
    // The client still reports a link, so another frame changes nothing: state 2 lasts as long as
    // the link does, not for a fixed number of frames.
    xTruck.Update();
    EXPECT_EQ(2, piStates[2]);
    // At least one, not exactly one, since the request may be sent again on further frames while
    // the client is still linked.
    EXPECT_LE(1u, pxClients->Count(Crew::kusMsgUnlinkFromParent));
    // Once the client has let go, each Update moves the passenger on by one step: 2 to 3, then 3
    // to 4. The seat is checked as empty at 4.
    m_xRecorder.m_bClientLinked = false;
    xTruck.Update();
    EXPECT_EQ(3, piStates[2]);
    xTruck.Update();
    EXPECT_EQ(4, piStates[2]);
    EXPECT_EQ(Vehicle::kuNoGuid, xTruck.GetPassengerGuid(2));
    EXPECT_TRUE(Crew::GetDismountComplete(xTruck));
    EXPECT_TRUE(xTruck.GetSaved().bDismountFinished);
}

// The wreck decides the crew's fate: a corpse goes; the living are let go
// (and sent their damage); the truck's front seats go with it, its back
// seats live on.
TEST_F(ZT_VehicleCrewAndDamageTest, CrewOnDestruction)
{
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    SetUpVehicle(xTruck);
    ZT_ServerEntity_Actor& rxDriver = Actor(9991, 100.0f);
    ZT_ServerEntity_Actor& rxTroop = Actor(9992, 100.0f);
    ZT_ServerEntity_Actor& rxCorpse = Actor(9993, 0.0f);
    // The seats are chosen to give three outcomes: a living driver in front slot 0, a living
    // soldier in back slot 2 and a corpse in slot 1.
    xTruck.SetPassengerGuid(0, 9991);
    xTruck.SetPassengerGuid(2, 9992);
    xTruck.SetPassengerGuid(1, 9993);
    xTruck.Update();
    // Without this, the kuNoGuid expected further down would also pass for a soldier who was never
    // linked.
    ASSERT_EQ(kuTruckGuid, rxTroop.GetParentGuid());
    Crew::UnlinkAndKillOrWeakenRemainingPassengers(xTruck, 4000, 0, 0);
    EXPECT_TRUE(rxCorpse.IsDestroyed());
    EXPECT_TRUE(rxDriver.IsDestroyed());
    EXPECT_FALSE(rxTroop.IsDestroyed());
    // A survivor must be cleared in three places: the parent link, the vehicle guid and the seat.
    // One left behind would have the soldier still tied to a vehicle that is now a wreck.
    EXPECT_EQ(Vehicle::kuNoGuid, rxTroop.GetParentGuid());
    EXPECT_EQ(Vehicle::kuNoGuid, rxTroop.GetVehicleGuid());
    EXPECT_FALSE(rxTroop.IsInVehicleSeat());
}

// A passenger's client half that keeps the layer sequences it is asked to start.
class RidingClient final : public ZT_ClientEntity_Actor
{
public:
    // Constructs the virtual base itself, as the most derived class must. The handler is attached
    // in the body because m_xLayers, a member of this class, does not exist until the bases are
    // built.
    explicit RidingClient(unsigned int uGuid)
        : Tolva_ClientEntity_PhysicalObject(ZT_ServerEntity_Actor::kusClassID, uGuid), ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid)
    {
        SetLayerHandler(&m_xLayers);
    }
    // Members are destroyed before the bases, so the handler is detached here; otherwise the base
    // destructor could still hold a pointer to a dead m_xLayers.
    ~RidingClient() override { SetLayerHandler(nullptr); }
    // Start-sequence messages are copied and stop here, so the real layers are not changed by them
    // and the test can set their state by hand. Other messages go on to the normal actor client.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        if (pxMessage->usMsgID != Tolva_AnimLayer_Messages::kusMsgStartSequence)
            return ZT_ClientEntity_Actor::HandleMessage(pxMessage);
        unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
        m_aaucStarts.emplace_back(puc, puc + pxMessage->uDataSize);
        return true;
    }
    Tolva_Animation_Layer_Handler m_xLayers;
    std::vector<std::vector<unsigned char>> m_aaucStarts;
};

// A seated passenger's layers start the ride with its type, role and
// vehicle; its exit reads the ride from the layers: in it only at a valid
// state of the ride's own sequence.
TEST_F(ZT_VehicleCrewAndDamageTest, SeatedPassengersRideInTheirSequence)
{
    // A plain instance of the base class, called directly while the recorder stays installed. The
    // recorder does not override OnPassengerSeated, so the seating done by Update also runs the
    // base version.
    ZT_Vehicle_Neighbours xDefault;
    RidingClient xClient(9992);
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    SetUpVehicle(xTruck);
    ZT_ServerEntity_Actor& rxTroop = Actor(9992, 100.0f);
    xTruck.SetPassengerGuid(2, 9992);
    xTruck.Update();
    ASSERT_EQ(kuTruckGuid, rxTroop.GetParentGuid());
    xDefault.OnPassengerSeated(xTruck, 9993); // no such actor: nothing
    ASSERT_EQ(1u, xClient.m_aaucStarts.size()) << "the seating starts the ride";
    Tolva_AnimLayer_StartSequencePayload xStart;
    ASSERT_TRUE(Tolva_AnimLayer_Messages::ReadStartSequence(xClient.m_aaucStarts[0].data(),
                                                            static_cast<unsigned int>(xClient.m_aaucStarts[0].size()), xStart));
    EXPECT_EQ(Crew::kuRideSequence, xStart.m_uSequenceHash);
    EXPECT_EQ(Vehicle::kuNoGuid, xStart.m_uTargetGuid);
    Tolva_AnimLayer_SequenceData_Base* pxData = nullptr;
    // The factory hook through which the layer system builds the project's own sequence data. It
    // is set just for this one creation and put back to null straight afterwards, so no other test
    // inherits it.
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = &ZT_Animation_Layer_SequenceManager::CreateSequenceData;
    ZT_Animation_Layer_SequenceManager::CreateSequenceDataInstance(pxData, xStart.m_puData, xStart.m_uDataLength);
    Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData = nullptr;
    // The cast gives null if the factory built another type for the ride, so a wrong sequence hash
    // fails here and not in the field checks that follow.
    auto const* const pxRide = dynamic_cast<ZT_AnimLayer_SequenceData_VehiclePassenger const*>(pxData);
    ASSERT_NE(nullptr, pxRide);
    // The first field must equal the low six bits of the seat word, the passenger's type; the
    // second, 2, is the role from the next six bits. Server seat and client animation thus agree
    // on the same numbers.
    EXPECT_EQ(rxTroop.GetVehicleSeatWord() & 63u, pxRide->m_uFirstField);
    EXPECT_EQ(2u, pxRide->m_uSecondField);
    EXPECT_EQ(kuTruckGuid, pxRide->m_uVehicleGuid);
    // pxRide points at this same object, so nothing may read it after this line.
    ZT_Animation_Layer_SequenceManager::DestroySequenceDataInstance(pxData);

    struct Case
    {
        unsigned int uSequence;
        uint16_t uState;
        bool bInRide;
    } const axCases[] = {{Crew::kuRideSequence, 1, true}, {Crew::kuRideSequence, 0xFFFF, false}, {0xABCDu, 1, false}};
    for (Case const& c : axCases)
    {
        // Puts the client's layers straight into the wanted sequence and state. State 0xFFFF fails
        // even with the right sequence, and another sequence fails even with a good state, so both
        // conditions are shown to matter.
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xClient.m_xLayers, c.uSequence, c.uState);
        ZT_Vehicle_Neighbours::ClientExit xExit;
        ASSERT_TRUE(xDefault.GetClientExit(9992, xExit));
        EXPECT_EQ(c.bInRide, xExit.bInVehicleSequence) << std::hex << c.uSequence << " " << c.uState;
        EXPECT_FALSE(xExit.bExitDone) << "no animation lets it go yet";
    }
    ZT_Vehicle_Neighbours::ClientExit xExit;
    // With no client for the guid the call itself returns false, which differs from a client that
    // is found but is not in the ride.
    EXPECT_FALSE(xDefault.GetClientExit(9993, xExit));
}

// A spawn controller crews a server vehicle through its seats and hands it
// the options its kind keeps; an actor is no vehicle and has no seats.
TEST_F(ZT_VehicleCrewAndDamageTest, SpawnControllersCrewAndSetUpServerVehicles)
{
    ZT_Spawning_Neighbours xSpawning;
    ZT_Spawning_Neighbours::VehicleOptions xOptions;
    xOptions.bStopForThreat = false;
    xOptions.bDismountOnPlayerAcquired = true;
    xOptions.bDontStopForBulletDamage = true;
    xOptions.bIgnorePassengerCasualties = true;
    xOptions.fPassengerBoardingDelay = 2.5f;
    ZT_ServerEntity_Actor& rxActor = Actor(9991, 100.0f);
    EXPECT_FALSE(xSpawning.IsVehicle(rxActor));
    EXPECT_EQ(0u, xSpawning.GetNumPassengerSeats(rxActor));
    // This call and the next one have nothing to check afterwards: handing an actor to the vehicle
    // functions must simply have no effect and not fail.
    xSpawning.SetPassengerGuid(rxActor, 0, 9992);
    xSpawning.ApplyVehicleOptions(rxActor, xOptions);

    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    // A second kind is used because the kinds keep different options. Its own guid lets both
    // vehicles exist together.
    ZT_ServerVehicle_HalfTrack xHalfTrack(kuTruckGuid + 1);
    ASSERT_TRUE(xSpawning.IsVehicle(xTruck));
    EXPECT_EQ(xTruck.GetMaxNumPassengers(), xSpawning.GetNumPassengerSeats(xTruck));
    EXPECT_EQ(xHalfTrack.GetMaxNumPassengers(), xSpawning.GetNumPassengerSeats(xHalfTrack));
    xSpawning.SetPassengerGuid(xTruck, 2, 9992);
    xSpawning.SetPassengerGuid(xTruck, 40, 9993); // past the seats: nothing
    EXPECT_EQ(9992u, xTruck.GetPassengerGuid(2));
    // Shows two things: the write to seat 40 did not land in another slot, and counting with false
    // needs no living actor, as nobody with guid 9992 exists in this test.
    EXPECT_EQ(1u, xTruck.CountPassengers(false));
    for (Vehicle* pxVehicle : std::initializer_list<Vehicle*>{&xTruck, &xHalfTrack})
    {
        // Set to the opposite of the option first, so the false expected later can only come from
        // ApplyVehicleOptions and not from a default.
        pxVehicle->SetStopForThreat(true);
        xSpawning.ApplyVehicleOptions(*pxVehicle, xOptions);
        EXPECT_FLOAT_EQ(2.5f, pxVehicle->GetPassengerDelay());
        EXPECT_TRUE(pxVehicle->GetShouldDismountPassengersOnPlayerAcquired());
    }
    // The two kinds differ from here on. The half-track takes the stop-for-threat option, while
    // the truck takes the bullet-damage and casualty options. The half-track still answers false
    // for bullet damage although the option passed in was true.
    EXPECT_FALSE(xHalfTrack.GetStopForThreat());
    EXPECT_TRUE(xTruck.GetDontStopForBulletDamage());
    EXPECT_TRUE(xTruck.GetIgnorePassengerCasualties());
    EXPECT_FALSE(xHalfTrack.GetDontStopForBulletDamage());
}

// Complete while every slot is seated (0) or dismounted (4); the primary
// notice goes out once with its animation, exits and spare bytes.
TEST_F(ZT_VehicleCrewAndDamageTest, DismountCompleteAndTheNotice)
{
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    SetUpVehicle(xTruck);
    struct Case
    {
        // Values for slots 0 to 2; the remaining slots stay at 0 and count as seated. One slot at
        // 1, 2 or 3 is enough to make the dismount incomplete.
        int aiStates[3];
        bool bComplete;
    } const kaxCases[] = {{{0, 0, 0}, true}, {{4, 0, 4}, true}, {{4, 1, 4}, false}, {{2, 4, 4}, false}, {{4, 4, 3}, false}};
    for (Case const& c : kaxCases)
    {
        for (unsigned int u = 0; u < 3; ++u)
            xTruck.GetSavedForChange().aiDismountStates[u] = c.aiStates[u];
        EXPECT_EQ(c.bComplete, Crew::GetDismountComplete(xTruck));
    }
    // Registered under the truck's guid, as the notice goes to the vehicle's client and not to the
    // passenger's.
    ClientRecorder* const pxClients = new ClientRecorder(kuTruckGuid);
    Crew::PassengerIsDismounting(xTruck, 0, true, false); // no "Passive.Secondary.01": nothing
    Crew::PassengerIsDismounting(xTruck, 0, false, true);
    Crew::PassengerIsDismounting(xTruck, 0, false, true); // already dismounting
    // Three calls, one message: the first finds no animation, and the third is stopped by the flag
    // the second one set.
    ASSERT_EQ(1u, pxClients->m_axReceived.size());
    std::vector<unsigned char> const& rxPayload = pxClients->m_axReceived[0].second;
    ASSERT_EQ(Crew::kuDismountNoticeBytes, rxPayload.size());
    Crew::DismountNotice xNotice;
    ASSERT_TRUE(Crew::ReadDismountNotice(rxPayload.data(), static_cast<unsigned int>(rxPayload.size()), xNotice));
    EXPECT_EQ(0xD15Au, xNotice.uAnimation);
    EXPECT_FALSE(xNotice.bSecondaryFirst);
    EXPECT_TRUE(xNotice.bPrimary);
    // OR-ing the two spare bytes gives 0 only when both are 0, so a stray value in either one
    // fails.
    EXPECT_EQ(0, rxPayload[6] | rxPayload[7]);
    EXPECT_TRUE(xTruck.GetSaved().bPassengerDismounting);
    // One byte short of the eight just read: a cut notice must be refused and not read past its
    // end.
    EXPECT_FALSE(Crew::ReadDismountNotice(rxPayload.data(), 7, xNotice));
}

// The truck's record holds its seats: read back whole; another version, a
// cut record or a seat count past the bytes leaves the seats as they were.
TEST_F(ZT_VehicleCrewAndDamageTest, TruckRecordHoldsTheSeats)
{
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    xTruck.SetPassengerGuid(0, 9991);
    // Slots 0 and 7 are filled and those between stay empty, so a record that packed or shifted
    // the seats would be noticed on reading.
    xTruck.SetPassengerGuid(7, 9993);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xTruck.WriteToChunkStream(xOut);
    // Copies up to the write position and not the 4096 bytes of capacity, so the record ends
    // exactly where the truck stopped writing. The cut case relies on this, since it removes the
    // last written byte.
    std::vector<unsigned char> const aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    std::vector<unsigned char> aucVersion = aucRecord;
    // The record opens with its version, so changing byte 0 is enough to make it another version
    // while the rest stays valid.
    aucVersion[0] = 9;
    std::vector<unsigned char> aucPast = aucRecord;
    // Counted from the end: 3 trailing bytes, eight seats of 4 bytes and 1 more, which is 36 bytes
    // back and lands on the last byte of the seat count. Writing 0x40 there asks for far more
    // seats than the record has bytes. If fields are added after the seats, this offset must
    // change with them.
    aucPast[aucPast.size() - 3 - 8 * 4 - 1] = 0x40;
    struct Case
    {
        std::vector<unsigned char> aucBytes;
        bool bRead;
    } const kaxCases[] = {{aucRecord, true},
                          {aucVersion, false},
                          {std::vector<unsigned char>(aucRecord.begin(), aucRecord.end() - 1), false},
                          {aucPast, false}};
    for (Case const& c : kaxCases)
    {
        ZT_ServerVehicle_Truck xCopy(kuTruckGuid + 5);
        // A seat the record does not fill. A good read has to replace the whole set and empty it,
        // while a refused read must leave 4444 in place; the checks below expect exactly one of
        // the two.
        xCopy.SetPassengerGuid(1, 4444);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(c.aucBytes.data()), static_cast<unsigned int>(c.aucBytes.size()));
        EXPECT_EQ(c.bRead, xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(c.bRead ? 9991u : Vehicle::kuNoGuid, xCopy.GetPassengerGuid(0));
        EXPECT_EQ(c.bRead ? 9993u : Vehicle::kuNoGuid, xCopy.GetPassengerGuid(7));
        EXPECT_EQ(c.bRead ? Vehicle::kuNoGuid : 4444u, xCopy.GetPassengerGuid(1));
    }
}

// -- Damage -------------------------------------------------------------------------

TEST_F(ZT_VehicleCrewAndDamageTest, DestroyedStatesAreAllButSeven)
{
    // The test for destruction lists the states a spot survives in and treats everything else as
    // destroyed, including 0 and unknown values. A new state for a standing spot must therefore be
    // added to that list, or the spot counts as lost.
    for (unsigned int uState : {Damage::kuStateAttached, Damage::kuStateDamaged, Damage::kuStateSatchelArmed, Damage::kuStateGhost,
                                Damage::kuStateInRange, Damage::kuStateRadioCalled, Damage::kuStateSatchelDefused})
        EXPECT_FALSE(Damage::IsWeakSpotDestroyedState(uState)) << std::hex << uState;
    for (unsigned int uState : {Damage::kuStateDestroyed, 0u, 0x1234u})
        EXPECT_TRUE(Damage::IsWeakSpotDestroyedState(uState)) << std::hex << uState;
}

// Damage short of the rest damages a spot, the rest or more destroys it;
// no weak-spot hit ever costs the body health.
TEST_F(ZT_VehicleCrewAndDamageTest, WeakSpotHealthAndStates)
{
    struct Case
    {
        // Each case starts from a fresh spot with 50 health. The rest is not held at zero: 50 - 70
        // leaves -20. The destroyed cases expect state 0 because the fixture's spot blueprint
        // names no state for it, and 0 counts as destroyed.
        float fAmount;
        float fHealthAfter;
        unsigned int uState;
    } const kaxCases[] = {
        {10.0f, 40.0f, Damage::kuStateDamaged}, {49.9f, 0.1f, Damage::kuStateDamaged}, {50.0f, 0.0f, 0u}, {70.0f, -20.0f, 0u}};
    unsigned int const uWheel = Damage::kauWheels[0];
    for (Case const& c : kaxCases)
    {
        SpotVehicle xVehicle({uWheel});
        SetUpVehicle(xVehicle);
        EXPECT_FLOAT_EQ(50.0f, Damage::GetWeakSpotHealth(xVehicle, uWheel));
        EXPECT_EQ(Damage::kuStateAttached, Damage::GetWeakSpotContainerState(xVehicle, uWheel));
        EXPECT_TRUE(xVehicle.TakeDamageExtended(Hit(uWheel, c.fAmount), false, true));
        // Compared with a tolerance, as 50 - 49.9 is not exactly 0.1 in float.
        EXPECT_NEAR(c.fHealthAfter, Damage::GetWeakSpotHealth(xVehicle, uWheel), 1e-4f) << c.fAmount;
        EXPECT_EQ(c.uState, Damage::GetWeakSpotContainerState(xVehicle, uWheel)) << c.fAmount;
        EXPECT_FLOAT_EQ(500.0f, xVehicle.GetHealth());
        EXPECT_FALSE(xVehicle.IsDestructionPending()); // wheels are not fatal
    }
}

// Bullets hit a spot only when it takes bullets: anywhere without a hit
// zone, strictly inside its radius with one, never from a friendly shooter
// when it takes hostile ones only; other damage hits when explosive; no
// damage, an unlisted spot or one without a blueprint is never hit.
TEST_F(ZT_VehicleCrewAndDamageTest, WeakSpotHitTests)
{
    constexpr unsigned int kuZone = 0xAA10u;
    constexpr unsigned int kuSpot = 0xC000u;   // each case's own spot and blueprint
    constexpr unsigned int kuBare = 0x0BADu;   // listed, without a blueprint
    constexpr unsigned int kuUnlisted = 0x5EEDu;
    // Shares allegiance 2 with each vehicle below, which makes it the friendly shooter. Source
    // 4000 is no actor and so is not friendly.
    ZT_ServerEntity_Actor& rxFriend = Actor(9994, 100.0f);
    rxFriend.SetAllegiance(2);
    // The zone sits at the origin with a radius of 1 and hits are placed on the x axis, so fAt is
    // the distance itself: 0.5 hits, while 1.0 lies on the edge and misses. Without a zone even
    // 9.0 hits.
    m_xRecorder.m_axMarkers = {{kuZone, Tolva_Vector_3(0.0f, 0.0f, 0.0f)}};
    struct Case
    {
        bool bBulletsHit, bHostileOnly, bZone;
        unsigned int uSpot, uSource;
        float fAmount, fAt;
        bool bBullet, bExplosive, bHit;
    } const kaxCases[] = {
        {false, false, false, kuSpot, 4000, 10.0f, 0.0f, true, false, false},
        {true, false, false, kuSpot, 4000, 10.0f, 9.0f, true, false, true},
        {true, false, true, kuSpot, 4000, 10.0f, 0.5f, true, false, true},
        {true, false, true, kuSpot, 4000, 10.0f, 1.0f, true, false, false},
        {true, true, false, kuSpot, 9994, 10.0f, 0.0f, true, false, false},
        {true, true, false, kuSpot, 4000, 10.0f, 0.0f, true, false, true},
        {false, false, false, kuSpot, 4000, 10.0f, 0.0f, false, true, true},
        {true, false, false, kuSpot, 4000, 10.0f, 0.0f, false, false, false},
        {true, false, false, kuSpot, 4000, 0.0f, 0.0f, true, true, false},
        {true, false, false, kuBare, 4000, 10.0f, 0.0f, true, true, false},
        {true, false, false, kuUnlisted, 4000, 10.0f, 0.0f, true, true, false},
    };
    Tolva_Blueprint& rxVehicleBP = *Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
    unsigned int uCase = 0;
    for (Case const& c : kaxCases)
    {
        // The vehicle blueprint is shared and keeps what is added to it, so each case gets its own
        // pair: case 3 uses spot 0xC003 with blueprint 0xD003. Settings from an earlier case then
        // cannot decide a later one. The bare and unlisted hashes are used as they are.
        unsigned int const uSpot = c.uSpot == kuSpot ? kuSpot + uCase : c.uSpot;
        Tolva_Blueprint& rxSpot = Add(Vehicle::kuBlueprintTypeHash, 0xD000u + uCase);
        Set(rxVehicleBP, kuSpot + uCase, 0xD000u + uCase);
        Set(rxSpot, Damage::kuParamBulletsHit, c.bBulletsHit);
        Set(rxSpot, Damage::kuParamHostileOnly, c.bHostileOnly);
        // A marker of 0 means the spot has no hit zone; the radius set on the next line then plays
        // no part.
        Set(rxSpot, Damage::kuParamHitZoneMarker, c.bZone ? kuZone : 0u);
        Set(rxSpot, Damage::kuParamHitZoneRadius, 1.0f);
        // Lists the case's own spot and the bare one. The unlisted hash is left out on purpose, so
        // it is refused for being absent from this list.
        SpotVehicle xVehicle({kuSpot + uCase, kuBare}, kuTruckGuid + 10 + uCase);
        SetUpVehicle(xVehicle);
        xVehicle.SetAllegiance(2);
        ZT_EntityDamage_RequestVictim xRequest = Hit(uSpot, c.fAmount);
        xRequest.m_uSourceGuid = c.uSource;
        xRequest.m_xPosition = Tolva_Vector_3(c.fAt, 0.0f, 0.0f);
        EXPECT_EQ(c.bHit, Damage::IsWeakSpotHit(xVehicle, xRequest, c.bBullet, c.bExplosive)) << "case " << uCase;
        ++uCase;
    }
}

// Six destroyed wheels (the default limit) incapacitate; five do not.
TEST_F(ZT_VehicleCrewAndDamageTest, SixDeadWheelsIncapacitate)
{
    for (unsigned int uDead : {5u, 6u})
    {
        SpotVehicle xVehicle(std::vector<unsigned int>(std::begin(Damage::kauWheels), std::end(Damage::kauWheels)));
        SetUpVehicle(xVehicle);
        // Puts all but the last wheel into the destroyed state by hand, 4 or 5 of them, and leaves
        // the last to a real hit of 50 on 50 health. The limit is thus reached through the damage
        // path, where it has to be noticed.
        for (unsigned int u = 0; u + 1 < uDead; ++u)
            xVehicle.SetWeakSpotState(u, Damage::kuStateDestroyed);
        xVehicle.TakeDamageExtended(Hit(Damage::kauWheels[uDead - 1], 50.0f), false, true);
        EXPECT_EQ(uDead, Damage::GetNumDestroyedWheels(xVehicle));
        EXPECT_EQ(uDead == 6, xVehicle.GetSaved().bIncapacitated);
    }
}

// A fatal body hit wrecks at once (the wreck's state now, the 7.5 s clean-up
// phase); a fatal weak-spot hit waits 0.25 to 1 s in destruction pending,
// then the wreck takes over with the state of the hit marker nearest the
// hit and runs the clean-up phase (20 s), after which the vehicle stops.
TEST_F(ZT_VehicleCrewAndDamageTest, BodyKillIsAtOnceSpotKillWaits)
{
    Tolva_Blueprint& rxWreckStates = *Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
    Set(rxWreckStates, Tolva_ConcatenateHashID(Damage::kuWreckStatePrefix, ".01"), 0xB0D1u);
    {
        // This vehicle lives in its own block because the second one below uses the same default
        // guid and must not exist alongside it.
        SpotVehicle xVehicle({Damage::kauWheels[0]});
        SetUpVehicle(xVehicle);
        // 500 is the full health from the blueprint, so an amount equal to what is left already
        // wrecks.
        EXPECT_TRUE(xVehicle.TakeDamageExtended(Hit(0, 500.0f), false, true));
        EXPECT_TRUE(xVehicle.IsDestroyedVehicle());
        EXPECT_EQ(kuWreckGuid, xVehicle.GetSaved().uDestroyedContainerGuid);
        // The wreck is created with state 0 and gets its real one, 0xB0D1, through a separate
        // state change, so the two are checked in different lists.
        EXPECT_EQ((std::vector<unsigned int>{kuWreckBP, 0u}), m_xRecorder.m_auWreck);
        EXPECT_EQ(std::vector<unsigned int>{0xB0D1u}, m_xRecorder.m_auWreckStates);
        EXPECT_TRUE(xVehicle.GetSaved().bCleanUpPending);
        EXPECT_FLOAT_EQ(7.5f, xVehicle.GetSaved().fDestructionTimer);
        EXPECT_EQ(nullptr, xVehicle.GetPhysicsObject());
    }
    // The second vehicle's wreck is checked against the whole list, so the first one's entry has
    // to go.
    m_xRecorder.m_auWreckStates.clear();
    Set(*m_pxSpot, Damage::kuParamFatal, true);
    unsigned int const uKey1 = Tolva_GetHashID("HitMarkerPoint1");
    unsigned int const uKey2 = Tolva_GetHashID("HitMarkerPoint2");
    // Each hit marker takes two entries: its key gives the marker's hash, and the same key joined
    // with "DestroyedState" gives the state to use when that marker is nearest.
    Set(*m_pxSpot, uKey1, 0xAA01u);
    Set(*m_pxSpot, uKey2, 0xAA02u);
    Set(*m_pxSpot, Tolva_ConcatenateHashID(uKey1, "DestroyedState"), 0xC001u);
    Set(*m_pxSpot, Tolva_ConcatenateHashID(uKey2, "DestroyedState"), 0xC002u);
    m_xRecorder.m_axMarkers = {{0xAA01u, Tolva_Vector_3(5.0f, 0.0f, 0.0f)}, {0xAA02u, Tolva_Vector_3(1.0f, 0.0f, 0.0f)}};
    SpotVehicle xVehicle({Damage::kauWheels[0]});
    SetUpVehicle(xVehicle);
    ZT_EntityDamage_RequestVictim xHit = Hit(Damage::kauWheels[0], 60.0f);
    // At x = 0.5 the hit is 4.5 from the first marker and 0.5 from the second, so the second one's
    // state, 0xC002, is expected.
    xHit.m_xPosition = Tolva_Vector_3(0.5f, 0.0f, 0.0f);
    EXPECT_TRUE(xVehicle.TakeDamageExtended(xHit, false, true));
    // The spot changes state at the moment of the hit; it is the vehicle that waits.
    EXPECT_EQ(0xC002u, Damage::GetWeakSpotContainerState(xVehicle, Damage::kauWheels[0]));
    EXPECT_FALSE(xVehicle.IsDestroyedVehicle());
    EXPECT_TRUE(xVehicle.IsDestructionPending());
    float const fDelay = xVehicle.GetSaved().fDestructionTimer;
    EXPECT_GE(fDelay, 0.25f);
    EXPECT_LE(fDelay, 1.0f);
    // The kill goes through the pending flag and not through health, so code that judges a vehicle
    // by its health alone would take this one for undamaged.
    EXPECT_FLOAT_EQ(500.0f, xVehicle.GetHealth());
    // Below the shortest possible wait of 0.25, so the vehicle must still stand whatever delay was
    // drawn.
    Tolva_TimersTestAccess::SetGameTime(0.2f);
    xVehicle.Update();
    EXPECT_FALSE(xVehicle.IsDestroyedVehicle());
    // By this update even the longest wait of 1 s has run out, which keeps the result independent
    // of the random delay.
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    xVehicle.Update();
    EXPECT_TRUE(xVehicle.IsDestroyedVehicle());
    EXPECT_EQ(1, m_xRecorder.m_iWreckMoves);
    EXPECT_EQ(std::vector<unsigned int>{0xB0D1u}, m_xRecorder.m_auWreckStates);
    // The wait and the clean-up share this one timer: after a spot kill it is loaded again with 20
    // when the wreck takes over.
    EXPECT_FLOAT_EQ(20.0f, xVehicle.GetSaved().fDestructionTimer);
    // Runs past the 20 s clean-up in one step. The vehicle then leaves the update list, so nothing
    // that depends on its Update happens afterwards.
    Tolva_TimersTestAccess::SetGameTime(20.5f);
    xVehicle.Update();
    EXPECT_FALSE(xVehicle.GetSaved().bCleanUpPending);
    EXPECT_FALSE(xVehicle.IsOnUpdateableList());
}

// The satchel charge: "Ghost" makes its trigger at the marker, the defused
// state takes it away, a destroyed state is the instigator's attack (a
// player's opens its score node) and wrecks the vehicle at once.
TEST_F(ZT_VehicleCrewAndDamageTest, SatchelChargeStates)
{
    struct Players : ZT_StatTracker_Neighbours
    {
        AttackerFacts GetAttacker(unsigned int uGuid) const override
        {
            // Guid 4000, the source used as instigator below, is the one attacker with a player
            // behind it; others get 999. That is what lets the score node open.
            AttackerFacts xFacts;
            xFacts.m_uPlayerInfo = uGuid == 4000 ? 60u : 999u;
            return xFacts;
        }
    } xPlayers;
    // Points at a local, so it is taken out again on the last line. The checks between are
    // EXPECTs, which do not return early; an ASSERT here could skip that removal.
    ZT_StatTracker_Neighbours::Set(&xPlayers);
    // The trigger is made at this marker, so it has to be listed before the charge goes to its
    // ghost state.
    m_xRecorder.m_axMarkers = {{Damage::kuSatchelMarker, Tolva_Vector_3(0.0f, 1.0f, 0.0f)}};
    SpotVehicle xVehicle({Damage::kuSatchel});
    SetUpVehicle(xVehicle);
    Damage::ChangeSatchelChargeContainerToNewState(xVehicle, Damage::kuStateGhost, 4000);
    EXPECT_EQ(7002u, xVehicle.GetSaved().uSatchelTriggerGuid);
    EXPECT_EQ(Damage::kuStateGhost, Damage::GetWeakSpotContainerState(xVehicle, Damage::kuSatchel));
    Damage::ChangeSatchelChargeContainerToNewState(xVehicle, Damage::kuStateSatchelDefused, 4000);
    EXPECT_EQ(Vehicle::kuNoGuid, xVehicle.GetSaved().uSatchelTriggerGuid);
    EXPECT_EQ(std::vector<unsigned int>{7002u}, m_xRecorder.m_auDestroyed);
    EXPECT_FALSE(xVehicle.IsDestroyedVehicle());
    // Checked before the destroying change, so the single node counted afterwards must come from
    // that change and not from arming or defusing.
    EXPECT_EQ(0u, ZT_StatTracker::GetNumScoreNodes());
    Damage::ChangeSatchelChargeContainerToNewState(xVehicle, Damage::kuStateDestroyed, 4000);
    EXPECT_TRUE(xVehicle.IsDestroyedVehicle());
    EXPECT_EQ(1u, ZT_StatTracker::GetNumScoreNodes());
    ZT_StatTracker_Neighbours::Set(nullptr);
}

// Amounts that would heal a spot or poison the health are refused whole.
TEST_F(ZT_VehicleCrewAndDamageTest, NonFiniteOrNegativeDamageIsRefused)
{
    unsigned int const uWheel = Damage::kauWheels[0];
    SpotVehicle xVehicle({uWheel});
    SetUpVehicle(xVehicle);
    // A negative amount would raise 50 health to 55; NaN would make each later comparison with the
    // health false; infinity would leave no finite health to count from. Each is tried on a wheel
    // and on the body, as the two take different routes.
    for (float fAmount : {-5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        for (unsigned int uSpot : {uWheel, 0u})
        {
            EXPECT_FALSE(xVehicle.TakeDamageExtended(Hit(uSpot, fAmount), false, true));
            EXPECT_FLOAT_EQ(50.0f, Damage::GetWeakSpotHealth(xVehicle, uWheel));
            EXPECT_FLOAT_EQ(500.0f, xVehicle.GetHealth());
            // Refused means no trace at all: a vehicle that ignored the amount but still marked
            // itself as damaged would fail here.
            EXPECT_FALSE(xVehicle.GetSaved().bDamaged);
        }
    EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("refused"));
}

// Front cone kills, the side band hurts by nothing, behind is no hit; a
// reversing vehicle never kills from the front.
TEST_F(ZT_VehicleCrewAndDamageTest, RunOverSectors)
{
    struct Case
    {
        float fDot;
        bool bReversing;
        // Sector 1 kills, 2 is the side band and 0 is no hit. The limits are 0.8 and -0.8. Driving
        // forward, 0.8 itself still kills and -0.8 still belongs to the side. In reverse the front
        // acts as the rear: 1.0 is no hit and 0.8 falls into the side band.
        int iSector;
    } const kaxCases[] = {{1.0f, false, 1}, {0.8f, false, 1}, {0.8f, true, 2}, {1.0f, true, 0}, {0.0f, false, 2},
                          {-0.8f, false, 2}, {-0.9f, false, 0}};
    for (Case const& c : kaxCases)
        EXPECT_EQ(c.iSector, Damage::ClassifyRunOver(c.fDot, 0.8f, -0.8f, c.bReversing)) << c.fDot << " " << c.bReversing;
}

// -- Crew alerts ---------------------------------------------------------------------

// The crew hears the death a shooter caused (a scream, a silent sound for a
// silent shot), each seated passenger once; nothing once the driver is dead
// or when the source is no actor. The driver's viewport lost tells the crew
// before the driver counts as dead.
TEST_F(ZT_VehicleCrewAndDamageTest, CrewHearsADeath)
{
    constexpr unsigned int kuShooter = 9995;
    // Created first so that it holds index 0 of the actor list; the resize at the end of each case
    // depends on that.
    Actor(kuShooter, 100.0f);
    struct Case
    {
        float fDriverHealth;
        unsigned int uSource;
        bool bSilent;
        unsigned int uHeard, uType;
    } const kaxCases[] = {
        {100.0f, kuShooter, false, 2, Crew::kuSoundScream},
        {100.0f, kuShooter, true, 2, Crew::kuSoundSilent},
        {0.0f, kuShooter, false, 0, 0},
        {100.0f, 4000, false, 0, 0},
    };
    for (Case const& c : kaxCases)
    {
        m_xRecorder.m_axHeard.clear();
        ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
        SetUpVehicle(xTruck);
        Actor(9991, c.fDriverHealth);
        Actor(9992, 100.0f);
        xTruck.SetPassengerGuid(0, 9991);
        xTruck.SetPassengerGuid(2, 9992);
        ZT_EntityDamage_RequestVictim xRequest = Hit(0, 10.0f);
        xRequest.m_uSourceGuid = c.uSource;
        xRequest.m_bSilent = c.bSilent;
        // Called without an Update before it, so the seats are filled but nobody has been linked:
        // the alert works from the guids in the seats.
        Crew::AlertPassengersToDeath(xTruck, xRequest);
        ASSERT_EQ(c.uHeard, m_xRecorder.m_axHeard.size()) << c.fDriverHealth << " " << c.uSource;
        for (auto const& rxHeard : m_xRecorder.m_axHeard)
            EXPECT_EQ(c.uType, rxHeard.second);
        // Keeps the shooter at index 0 and drops the case's driver and soldier, so their guids are
        // free for the next case.
        m_axActors.resize(1);
    }

    Set(*m_pxSpot, Damage::kuParamFatal, false);
    Tolva_Blueprint& rxVehicleBP = *Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
    // The fixture gives blueprints to the wheels alone; without this entry the driver's viewport
    // could not be hit.
    Set(rxVehicleBP, Damage::kuViewportDriver, kuSpotBP);
    m_xRecorder.m_axHeard.clear();
    SpotVehicle xVehicle({Damage::kuViewportDriver});
    SetUpVehicle(xVehicle);
    Actor(9991, 100.0f);
    xVehicle.SetPassengerGuid(0, 9991);
    ZT_EntityDamage_RequestVictim xShot = Hit(Damage::kuViewportDriver, 60.0f);
    xShot.m_uSourceGuid = kuShooter;
    xVehicle.TakeDamageExtended(xShot, false, true);
    EXPECT_TRUE(xVehicle.GetSaved().bDriverKilled);
    // The driver is the one passenger aboard, and a dead driver silences the alert. Had he been
    // marked dead first, this count would be 0.
    EXPECT_EQ(1u, m_xRecorder.m_axHeard.size());
}

// A hit passenger marks the vehicle (its brain's suspicion starts over) and
// asks the crew to stop and dismount; every living passenger can be alerted.
TEST_F(ZT_VehicleCrewAndDamageTest, PassengerCasualtyAndAlertAll)
{
    ZT_ServerVehicle_Truck xTruck(kuTruckGuid);
    SetUpVehicle(xTruck);
    Actor(9991, 100.0f);
    xTruck.SetPassengerGuid(0, 9991);
    xTruck.SetPassengerGuid(1, 9992); // no such actor
    // The actor side knows the vehicle just by guid, so this checks the lookup as well as the
    // vehicle's reaction to it.
    ZT_Actor_Neighbours xActorNeighbours;
    xActorNeighbours.ReportPassengerCasualty(kuTruckGuid + 50); // no such vehicle: nothing
    EXPECT_EQ(0, m_xRecorder.m_iSuspicionResets);
    xActorNeighbours.ReportPassengerCasualty(kuTruckGuid);
    EXPECT_TRUE(xTruck.GetSaved().bPassengerKilled);
    EXPECT_EQ(1, m_xRecorder.m_iSuspicionResets);
    // One request, and not a forced one: the recorder stores the force flag itself, so both the
    // number and the value are checked.
    EXPECT_EQ(std::vector<bool>{false}, m_xRecorder.m_abDismountRequests);
    Crew::AlertAllPassengers(xTruck);
    // Slot 1 holds a guid with no actor behind it; it is passed over and does not end the round.
    EXPECT_EQ(std::vector<unsigned int>{9991u}, m_xRecorder.m_auAlerted);
}

// A destroyed weak spot takes the kind's viewport step: the armoured car's
// machine-gunner viewport puts that gunner out.
TEST_F(ZT_VehicleCrewAndDamageTest, DestroyedViewportTakesTheKindsStep)
{
    using Car = ZT_ServerVehicle_ArmouredCar;
    Set(*m_pxSpot, Damage::kuParamFatal, false);
    Tolva_Blueprint& rxVehicleBP = *Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
    Set(rxVehicleBP, Car::kuWeakSpotMGViewport, kuSpotBP);
    Set(rxVehicleBP, Vehicle::kuParamVehicleType, 11);
    Car xCar(kuTruckGuid);
    SetUpVehicle(xCar);
    // Without this the final check could pass on a car that had no gunner to lose.
    ASSERT_TRUE(xCar.HasMGGunner());
    EXPECT_TRUE(xCar.IsMGGunnerActive());
    // 40 of 50 leaves 10, so the viewport is damaged but stands. The second 40 takes it to -30 and
    // destroys it, which is when the gunner goes.
    xCar.TakeDamageExtended(Hit(Car::kuWeakSpotMGViewport, 40.0f), false, true);
    EXPECT_TRUE(xCar.IsMGGunnerActive()) << "the viewport still stands";
    xCar.TakeDamageExtended(Hit(Car::kuWeakSpotMGViewport, 40.0f), false, true);
    EXPECT_FALSE(xCar.IsMGGunnerActive());
    EXPECT_FALSE(xCar.IsDestroyedVehicle());
}

// A driver's death stops the vehicle's backfire and the vehicle: a truck
// asks its passengers to stop and dismount, a tank is sent the stop; a
// wreck, or one being wrecked, is left as it is; an unknown vehicle is
// nothing.
TEST_F(ZT_VehicleCrewAndDamageTest, DriverDeathStopsItsVehicle)
{
    ZT_ServerActor_DeathNeighbours& rxDeath = ZT_ServerActor_DeathNeighbours::Get();
    ZT_ServerEntity_Actor& rxDriver = Actor(9991, 0.0f);
    // No vehicle has this guid, so the call must do nothing and not fail; there is no state to
    // check afterwards.
    rxDeath.OnDriverDeath(rxDriver, kuTruckGuid + 50);
    struct Case
    {
        bool bTank;
        bool bDestroyed;
        bool bPending;
        // The expected stops and dismount requests. A truck has one of both, because its request
        // also leads to the stop; a tank has the stop alone. A wreck, or a vehicle with its
        // destruction pending, has neither.
        int iStops;
        size_t uRequests;
    } const axCases[] = {{false, false, false, 1, 1}, {true, false, false, 1, 0}, {false, true, false, 0, 0}, {true, false, true, 0, 0}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << (c.bTank ? "tank" : "truck") << " destroyed " << c.bDestroyed << " pending " << c.bPending);
        m_xRecorder.m_iStops = 0;
        m_xRecorder.m_abDismountRequests.clear();
        m_xRecorder.m_auDestroyed.clear();
        std::unique_ptr<Vehicle> pxVehicle;
        if (c.bTank)
            pxVehicle = std::make_unique<ZT_ServerVehicle_Tank>(kuTruckGuid);
        else
            pxVehicle = std::make_unique<ZT_ServerVehicle_Truck>(kuTruckGuid);
        SetUpVehicle(*pxVehicle);
        // A reference into the live vehicle, so the checks after the call read what the call
        // changed.
        Vehicle::Saved& rxSaved = pxVehicle->GetSavedForChange();
        rxSaved.bBackfiring = true;
        // The backfire's container has to be destroyed in all four cases, wrecks included: the
        // early exit for a wreck must come after the backfire is stopped, not before.
        rxSaved.uBackfireContainerGuid = 7100;
        rxSaved.bDestroyed = c.bDestroyed;
        rxSaved.bDestructionPending = c.bPending;
        rxDeath.OnDriverDeath(rxDriver, kuTruckGuid);
        EXPECT_FALSE(rxSaved.bBackfiring);
        EXPECT_EQ(std::vector<unsigned int>{7100u}, m_xRecorder.m_auDestroyed);
        EXPECT_EQ(c.iStops, m_xRecorder.m_iStops);
        EXPECT_EQ(c.uRequests, m_xRecorder.m_abDismountRequests.size());
        EXPECT_EQ(c.uRequests == 1, rxSaved.bStopAndDismountRequested);
    }
}

// What the crew and damage sides answer for the AI: passengers aboard (the
// AI snapshot's occupied, observer and has-passengers flags: a truck is
// occupied by a living driver, another kind by any living passenger) and
// the weak spots' destroyed states by index.
TEST_F(ZT_VehicleCrewAndDamageTest, PassengersAboardAndWeakSpotStatesReachTheAI)
{
    using Data = ZT_ProxyEntityData;
    Actor(9991, 100.0f);
    Actor(9992, 0.0f);
    // A living actor, a dead one and another living one. They are shared among the vehicles by
    // guid alone, since no Update links them here.
    Actor(9993, 100.0f);
    ZT_ServerVehicle_Truck xEmpty(kuTruckGuid);
    ZT_ServerVehicle_Truck xDriven(kuTruckGuid + 1);
    ZT_ServerVehicle_Truck xDeadDriver(kuTruckGuid + 2);
    ZT_ServerVehicle_Tank xTank(kuTruckGuid + 3);
    xDriven.SetPassengerGuid(0, 9991);
    xDeadDriver.SetPassengerGuid(0, 9992);
    // The dead driver has a living passenger behind him, the case that tells the truck's rule from
    // the others: someone is aboard, yet the truck is not occupied. The tank has nobody in slot 0
    // and still counts as occupied through slot 1.
    xDeadDriver.SetPassengerGuid(2, 9993);
    xTank.SetPassengerGuid(1, 9993);
    // Set before the table is built and searched, so that each vehicle is an active entity by
    // then.
    for (Vehicle* pxVehicle : std::initializer_list<Vehicle*>{&xEmpty, &xDriven, &xDeadDriver, &xTank})
        pxVehicle->SetEntityActive(true);
    auto const pxTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    pxTable->PreConstruct();
    pxTable->Construct();
    // Takes the recorder out so that the answers come from the default implementation. It is put
    // back at the end, and TearDown clears it again in case an ASSERT leaves early.
    ZT_Vehicle_Neighbours::Install(nullptr);
    ZT_Vehicle_Neighbours const& rxDefault = ZT_Vehicle_Neighbours::Get();
    struct Case
    {
        Vehicle const* pxVehicle;
        bool bAboard;
        bool bOccupied;
        bool bObserver;
    } const axCases[] = {
        {&xEmpty, false, false, false}, {&xDriven, true, true, true}, {&xDeadDriver, true, false, false}, {&xTank, true, true, false}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.pxVehicle->GetGuid());
        EXPECT_EQ(c.bAboard, rxDefault.HasAnyPassengers(*c.pxVehicle));
        ZT_ProxyEntityData const* const pxRecord = pxTable->FindVehicle(c.pxVehicle->GetGuid());
        ASSERT_NE(nullptr, pxRecord);
        EXPECT_EQ(c.bAboard, (pxRecord->m_uFlags & Data::kuFlagHasPassengers) != 0);
        EXPECT_EQ(c.bOccupied, (pxRecord->m_uFlags & Data::kuFlagOccupied) != 0);
        EXPECT_EQ(c.bObserver, (pxRecord->m_uFlags & Data::kuFlagObserver) != 0);
    }
    SpotVehicle xSpots({Damage::kauWheels[0], Damage::kauWheels[1]}, kuTruckGuid + 4);
    // Spot 1 gets a state that is not one of those a spot survives in, while spot 0 keeps the one
    // it began with. The query takes the index, not the hash.
    xSpots.SetWeakSpotState(1, 0x766B9619u);
    EXPECT_FALSE(rxDefault.IsWeakSpotDestroyed(xSpots, 0)) << "still attached";
    EXPECT_TRUE(rxDefault.IsWeakSpotDestroyed(xSpots, 1));
    ZT_Vehicle_Neighbours::Install(&m_xRecorder);
}

// -- Blasts on weak spots ---------------------------------------------------------------

// The whole vehicle comes first; a weak spot counts when its radial marker
// is found, it is not destroyed and its segment lies within the radius; the
// area damage's default answers the same for the vehicle's guid.
TEST_F(ZT_VehicleCrewAndDamageTest, BlastReachesWeakSpots)
{
    constexpr unsigned int kuNear = 0xE001u, kuFar = 0xE002u, kuBroken = 0xE003u, kuUnmarked = 0xE004u;
    Tolva_Blueprint& rxVehicleBP = *Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP);
    // Raised before each use, so the near, far and broken spots get 0xF001, 0xF002 and 0xF003 in
    // that order. The unmarked spot takes no number and has no radial marker.
    unsigned int uMarker = 0xF000u;
    for (unsigned int uSpot : {kuNear, kuFar, kuBroken, kuUnmarked})
    {
        Tolva_Blueprint& rxSpot = Add(Vehicle::kuBlueprintTypeHash, uSpot + 0x100u);
        Set(rxVehicleBP, uSpot, uSpot + 0x100u);
        if (uSpot != kuUnmarked)
            Set(rxSpot, Damage::kuParamRadialMarker, ++uMarker);
    }
    m_xRecorder.m_axMarkers = {{0xF001u, Tolva_Vector_3(2.0f, 0.0f, 0.0f)},
                               {0xF002u, Tolva_Vector_3(30.0f, 0.0f, 0.0f)},
                               {0xF003u, Tolva_Vector_3(2.0f, 0.0f, 0.0f)}};
    SpotVehicle xVehicle({kuNear, kuFar, kuBroken, kuUnmarked});
    SetUpVehicle(xVehicle);
    ASSERT_NE(nullptr, xVehicle.GetPhysicsObject());
    ASSERT_NE(nullptr, xVehicle.GetPhysicsObject()->GetCollisionObject());
    // Index 2 is the broken spot. It shares its position with the near one, so its state is the
    // only reason for leaving it out.
    xVehicle.SetWeakSpotState(2, Damage::kuStateDestroyed);
    // The near marker is 1 away and counts within the radius of 4; the far one, 28 away along x,
    // does not.
    Tolva_Vector_3 const xCentre(2.0f, 0.0f, 1.0f);
    unsigned int auHashes[8];
    float afDistances[8];
    unsigned int const uCount = Damage::GetRadialDamageWeakspots(xVehicle, xCentre, 4.0f, auHashes, afDistances, 8);
    ASSERT_EQ(2u, uCount);
    EXPECT_EQ(0u, auHashes[0]);
    // The whole vehicle is reported under hash 0 although its distance of 5 is larger than the
    // radius of 4, so callers cannot assume that each distance returned lies within the radius.
    EXPECT_NEAR(5.0f, afDistances[0], 1e-4f);
    EXPECT_EQ(kuNear, auHashes[1]);
    EXPECT_NEAR(1.0f, afDistances[1], 1e-4f);
    // Room for one element keeps the first, the whole vehicle, and drops the weak spot.
    EXPECT_EQ(1u, Damage::GetRadialDamageWeakspots(xVehicle, xCentre, 4.0f, auHashes, afDistances, 1));

    ZT_EntityDamage_AreaNeighbours xArea;
    EXPECT_EQ(ZT_DAMAGE_TARGET_VEHICLE, xArea.GetTargetKind(xVehicle.GetGuid()));
    ZT_EntityDamage_RadialElement axElements[ZT_EntityDamage_AreaNeighbours::kuMaxElements];
    // A smaller radius of 2 still takes in the near spot at distance 1, so the count is the same
    // as before.
    ASSERT_EQ(2u, xArea.GetRadialDamageWeakspots(xVehicle.GetGuid(), xCentre, 2.0f, axElements, ZT_EntityDamage_AreaNeighbours::kuMaxElements));
    // The element carries the spot's hash as an int, the same form the attachment of a damage
    // request takes, so it can be passed on to a hit.
    EXPECT_EQ(static_cast<int>(kuNear), axElements[1].iIndex);
    EXPECT_EQ(0u, xArea.GetRadialDamageWeakspots(4321, xCentre, 2.0f, axElements, ZT_EntityDamage_AreaNeighbours::kuMaxElements));

    // The blast's whole-vehicle element (0) is a body hit: enough of it wrecks.
    ZT_EntityDamage_RequestVictim xBlast = Hit(0, 500.0f);
    // Hit(0) has set -1 here. The blast names the body as 0, the hash of its first element, so
    // both values have to lead to the body and neither to a weak spot.
    xBlast.m_iAttachment = 0;
    EXPECT_TRUE(xVehicle.TakeDamageExtended(xBlast, false, true));
    EXPECT_TRUE(xVehicle.IsDestroyedVehicle());
}

// -- Radio and the clean-up ---------------------------------------------------------------

// Inside a tower the radio is in range (else the blueprint's state); the
// call waits until another weak spot is destroyed, goes to the tower as
// 0x8121 then 0x8061 and happens once.
TEST_F(ZT_VehicleCrewAndDamageTest, RadioCallsReinforcementsThroughTheTower)
{
    // Stands for the state the blueprint gives a radio without a tower. It is a state a spot
    // survives in, so the radio does not count as a destroyed spot itself.
    constexpr unsigned int kuOutOfRange = Damage::kuStateDamaged;
    constexpr unsigned int kuTower = 8100;
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP), Damage::kuParamRadioOutOfRange, kuOutOfRange);
    // The radio is index 0 and the wheel index 1; the wheel is the other spot whose loss allows
    // the call.
    SpotVehicle xVehicle({Damage::kuRadio, Damage::kauWheels[0]});
    SetUpVehicle(xVehicle);
    Damage::UpdateNearestRelayTowerAndRadioContainerState(xVehicle);
    Damage::RequestReinforcements(xVehicle); // no tower: no call
    EXPECT_TRUE(m_xRecorder.m_axTold.empty());
    // A call that found no tower must not be used up: the flag stays clear, so the real call later
    // on can still go out.
    EXPECT_FALSE(xVehicle.GetSaved().bRadioFlag);
    EXPECT_EQ(kuOutOfRange, Damage::GetWeakSpotContainerState(xVehicle, Damage::kuRadio));
    EXPECT_FALSE(Damage::ShouldRequestReinforcements(xVehicle));
    m_xRecorder.m_uTower = kuTower;
    Damage::UpdateNearestRelayTowerAndRadioContainerState(xVehicle);
    EXPECT_EQ(Damage::kuStateInRange, Damage::GetWeakSpotContainerState(xVehicle, Damage::kuRadio));
    // In range is not enough: no other spot has been destroyed yet.
    EXPECT_FALSE(Damage::ShouldRequestReinforcements(xVehicle));
    xVehicle.SetWeakSpotState(1, Damage::kuStateDestroyed);
    ASSERT_TRUE(Damage::ShouldRequestReinforcements(xVehicle));
    Damage::RequestReinforcements(xVehicle);
    Damage::RequestReinforcements(xVehicle); // once only
    using Told = std::pair<unsigned int, unsigned int>;
    // Both messages in order and nothing more; a second call that went through would have made
    // four entries.
    EXPECT_EQ((std::vector<Told>{{kuTower, 0x8121u}, {kuTower, 0x8061u}}), m_xRecorder.m_axTold);
    EXPECT_EQ(Damage::kuStateRadioCalled, Damage::GetWeakSpotContainerState(xVehicle, Damage::kuRadio));
    EXPECT_FALSE(Damage::ShouldRequestReinforcements(xVehicle));
    // The tower is taken away again. For a radio that has not called, this would bring back the
    // out-of-range state.
    m_xRecorder.m_uTower = 999;
    Damage::UpdateNearestRelayTowerAndRadioContainerState(xVehicle); // called: the radio keeps its state
    EXPECT_EQ(Damage::kuStateRadioCalled, Damage::GetWeakSpotContainerState(xVehicle, Damage::kuRadio));
}

// On destruction a spawn point's vehicle leaves its list, a survival
// vehicle of type 3 counts two more enemies, and a second fatal hit tells
// the first wreck to finish; the clean-up phase lets the brain's node go
// and wakes the pickups within 4 m.
TEST_F(ZT_VehicleCrewAndDamageTest, DestructionTellsTheGameAndCleansUp)
{
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(Vehicle::kuBlueprintTypeHash, kuVehicleBP), Vehicle::kuParamVehicleType, 3);
    Set(*m_pxSpot, Damage::kuParamFatal, true);
    m_xRecorder.m_bSurvival = true;
    SpotVehicle xVehicle({Damage::kauWheels[0], Damage::kauWheels[1]});
    SetUpVehicle(xVehicle);
    // The list is static and keyed by the vehicle's guid. The vehicle is entered by hand here, in
    // place of a spawn point having made it.
    Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Add(xVehicle.GetGuid(), {8200u, 999u});
    xVehicle.TakeDamageExtended(Hit(Damage::kauWheels[0], 60.0f), false, true);
    EXPECT_TRUE(xVehicle.IsDestructionPending());
    // Already gone while the destruction is pending: the list and the enemy count change at the
    // fatal hit, not when the wreck takes over.
    EXPECT_FALSE(Tolva_ServerNode_SpawnPoint::s_xSpawnedEntityList.Contains(xVehicle.GetGuid()));
    EXPECT_EQ(2, m_xRecorder.m_iEnemies);
    EXPECT_TRUE(m_xRecorder.m_auFinished.empty());
    // A second fatal hit during the wait. The wreck made for the first hit is told to finish,
    // while the enemy count must not go up again.
    xVehicle.TakeDamageExtended(Hit(Damage::kauWheels[1], 60.0f), false, true);
    EXPECT_EQ(std::vector<unsigned int>{kuWreckGuid}, m_xRecorder.m_auFinished);
    EXPECT_EQ(2, m_xRecorder.m_iEnemies); // counted on the first destruction only
    // Longer than the longest wait of 1 s, so the wreck has taken over whatever delay was drawn.
    Tolva_TimersTestAccess::SetGameTime(1.5f);
    xVehicle.Update();
    EXPECT_TRUE(xVehicle.IsDestroyedVehicle());
    // Taking over does not release the node; that is left to the end of the clean-up phase below.
    EXPECT_EQ(0, m_xRecorder.m_iNodeReleases);
    ZT_ServerEntity_Pickup xNear(9301u), xFar(9302u);
    for (ZT_ServerEntity_Pickup* pxPickup : {&xNear, &xFar})
    {
        pxPickup->SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        ASSERT_NE(nullptr, pxPickup->GetPhysicsObject());
        // An ignored physics object is what a sleeping pickup looks like here, so waking it shows
        // as the flag being cleared.
        pxPickup->GetPhysicsObject()->SetIgnore(true);
    }
    // Placed from the vehicle's own position, at 3.9 and at exactly 4.0. The second must stay
    // asleep, so the reach of 4 does not include its edge.
    xNear.SetPosition(xVehicle.GetPosition() + Tolva_Vector_3(3.9f, 0.0f, 0.0f));
    xFar.SetPosition(xVehicle.GetPosition() + Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    // Goes past the 20 s clean-up, at whose end the node is released and the pickups are woken.
    Tolva_TimersTestAccess::SetGameTime(20.5f);
    xVehicle.Update();
    EXPECT_EQ(1, m_xRecorder.m_iNodeReleases);
    EXPECT_FALSE(xNear.GetPhysicsObject()->IsIgnore());
    EXPECT_TRUE(xFar.GetPhysicsObject()->IsIgnore());
}
} // namespace ZT_VehicleCrewAndDamage_Test
