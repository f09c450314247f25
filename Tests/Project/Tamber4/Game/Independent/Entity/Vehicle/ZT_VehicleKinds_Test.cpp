// The nine vehicle kinds: the class registry's rows, both creations, seats,
// weak-spot lists and arrays, the answer tables, the per-class tables, the
// tracked sides, and the motorbike's damage gate and save record.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleMovement_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_TankMovement_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Truck_Neighbours.h"

#include <gtest/gtest.h>

#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <memory>
#include <vector>

namespace zt_vehiclekinds_test
{
using Vehicle = ZT_ServerEntity_Vehicle;

// Stands in for the vehicle code's neighbours while a test runs, so that damage and dismounts can
// be observed from outside the vehicle.
struct DamageRecorder : ZT_Vehicle_Neighbours
{
    int iDamageTaken = 0;
    unsigned int uDismountBits = 0;
    // The bits are noted and the call is then passed on, so the vehicle behaves as it would
    // without the recorder.
    void SetPassengersToDismount(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uBits) override
    {
        uDismountBits = uBits;
        ZT_Vehicle_Neighbours::SetPassengersToDismount(rxVehicle, uBits);
    }
    // Counts the call and goes no further. Returning true makes the damage look taken, so a false
    // result in the motorbike's test must come from the bike's own gate.
    bool TakeDamageExtended(ZT_ServerEntity_Vehicle&, ZT_EntityDamage_RequestVictim const&, bool) override
    {
        ++iDamageTaken;
        return true;
    }
};

// One server kind and the answers expected of it. The class id selects the row in failure output,
// and pfnCreate is the same kind of function pointer for each class, which lets one loop build
// them all.
struct KindRow
{
    unsigned short usClass;
    Tolva_Entity_Server* (*pfnCreate)(unsigned int);
    unsigned int uSeats;
    unsigned int uWeakSpots;
    unsigned int uFirstSpot;
    // True where the kind owns arrays for weak-spot states and health. The motorbike and the
    // Goliath list weak spots but have no arrays for them.
    bool bArrays;
    bool bHostile;
    bool bHorn;
    bool bMainGunner;
    unsigned int uWeapons;
};

class ZTVehicleKinds : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The base fixture is set up first. The recorder is a member of the fixture, so a fresh one
    // with zeroed counts is installed for each test.
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_CommandConsole_TestSupport::ClearStore();
        ZT_Vehicle_Neighbours::Install(&m_xRecorder);
        Tolva_Timers::SetGameTimeScale(1.0f);
        m_fServerTime = Tolva_Timers::GetServerAbsoluteTime();
        m_bTimeSynchronised = Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised();
    }
    void TearDown() override
    {
        // Client updates move the server clock: later tests start from ours.
        Tolva_Timers::SetGameTimeScale(1.0f);
        Tolva_Timers::UpdateServerAbsoluteTime(m_fServerTime, 0.0f, true);
        if (!m_bTimeSynchronised)
            Tolva_Timers::NeedToResyncServerAbsoluteTime();
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture goes away, or later calls would reach a dead object.
        ZT_Vehicle_Neighbours::Install(nullptr);
        LocalServerWithPhysics::TearDown();
    }
    DamageRecorder m_xRecorder;
    float m_fServerTime = 0.0f;
    bool m_bTimeSynchronised = false;
};

// Returns 0 when the class does not know the guid, otherwise the length of the whole list of that
// class. A result of 1 therefore means the entity is listed and is the only one of its class.
template <class K>
unsigned int ListedUnder(unsigned int uGuid)
{
    return K::Find(uGuid) ? static_cast<unsigned int>(K::GetList().GetCount()) : 0u;
}

TEST_F(ZTVehicleKinds, EveryServerKindAnswersByItsTable)
{
    // The columns follow KindRow. The first weak spot is given by hash, and it checks the order of
    // the list as well as its content.
    KindRow const axRows[] = {
        {0x8016, &ZT_ServerVehicle_Truck::Create, 8, 11, 0xE9D961A8u, true, false, true, false, 0},
        {0x8017, &ZT_ServerVehicle_Tank::Create, 1, 8, 0xF9C500C7u, true, true, false, true, 2},
        {0x801D, &ZT_ServerVehicle_PassengerCar::Create, 4, 5, 0xE9D961A8u, true, false, true, false, 0},
        {0x801E, &ZT_ServerVehicle_ArmouredCar::Create, 1, 11, 0xF9C500C7u, true, true, true, true, 2},
        {0x8028, &ZT_ServerVehicle_Motorbike::Create, 1, 2, 0x7ED4BBADu, false, false, true, false, 0},
        {0x802B, &ZT_ServerVehicle_HalfTrack::Create, 6, 9, 0xF9C500C7u, true, false, true, true, 1},
        {0x8037, &ZT_ServerVehicle_Goliath::Create, 0, 2, 0x4639548Fu, false, true, false, false, 0},
        // The anti-grav kind has a main gunner while seat 1 is taken (the loop below fills it).
        {0x8042, &ZT_ServerVehicle_AntiGrav::Create, 3, 14, 0xC4FF6AECu, true, true, true, true, 1},
        {0x8043, &ZT_ServerVehicle_GunEmplacement::Create, 1, 2, 0xFF0FF8FAu, true, true, false, true, 2},
    };
    unsigned int uGuid = 7100;
    for (KindRow const& r : axRows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << r.usClass);
        // The entity is destroyed at the end of each pass, so no vehicle from an earlier row is
        // left in the lists when the next is made.
        std::unique_ptr<Tolva_Entity_Server> pxEntity(r.pfnCreate(++uGuid));
        ASSERT_NE(nullptr, pxEntity);
        Vehicle* const pxVehicle = dynamic_cast<Vehicle*>(pxEntity.get());
        ASSERT_NE(nullptr, pxVehicle);
        EXPECT_EQ(r.usClass, pxVehicle->GetClassID());
        // The lookup goes through the base class, which must find the entity whatever its kind.
        EXPECT_EQ(pxVehicle, Vehicle::Find(uGuid));
        EXPECT_EQ(r.uSeats, pxVehicle->GetMaxNumPassengers());
        // Seats start empty; a seat past the count is never stored.
        for (unsigned int u = 0; u <= r.uSeats; ++u)
        {
            EXPECT_EQ(Vehicle::kuNoGuid, pxVehicle->GetPassengerGuid(u));
            pxVehicle->SetPassengerGuid(u, 500 + u);
        }
        for (unsigned int u = 0; u < r.uSeats; ++u)
            EXPECT_EQ(500 + u, pxVehicle->GetPassengerGuid(u));
        EXPECT_EQ(Vehicle::kuNoGuid, pxVehicle->GetPassengerGuid(r.uSeats));
        EXPECT_EQ(r.uWeakSpots, pxVehicle->GetNumWeakSpots());
        EXPECT_EQ(r.uFirstSpot, pxVehicle->GetWeakSpotHashID(0));
        // An index equal to the count is the first one out of range, and the answer is 0 rather
        // than a read past the list.
        EXPECT_EQ(0u, pxVehicle->GetWeakSpotHashID(pxVehicle->GetNumWeakSpots()));
        EXPECT_EQ(r.bArrays, pxVehicle->GetWeakSpotStates() != nullptr);
        EXPECT_EQ(r.bArrays, pxVehicle->GetWeakSpotHealth() != nullptr);
        // Level data's set-up keeps the arrays as the kind owns them.
        pxVehicle->PostLoadInitialise();
        EXPECT_EQ(r.bArrays, pxVehicle->GetWeakSpotStates() != nullptr);
        // This is called for kinds without arrays too, so the setter has to cope when there is
        // nowhere to store the health.
        pxVehicle->SetWeakSpotHealth(1, 3.0f);
        EXPECT_EQ(r.bHostile, pxVehicle->IsHostileToPlayer(false));
        EXPECT_EQ(r.bHorn, pxVehicle->HasHorn());
        // The seats were filled above, and the answer depends on that for the anti-grav kind, so
        // this check must come after the seat loops.
        EXPECT_EQ(r.bMainGunner, pxVehicle->HasMainGunner());
        EXPECT_EQ(r.usClass == 0x8016, pxVehicle->HasDismountableDriver());
        EXPECT_EQ(r.usClass == 0x801E, pxVehicle->VehicleHasCommander());
    }
    ZT_ServerVehicle_Tank xTank(7200);
    EXPECT_EQ(2u, xTank.GetNumWeapons());
    EXPECT_FLOAT_EQ(-2.5f, xTank.GetLOFOffset().y);
    EXPECT_TRUE(xTank.ShouldOpenMainGunnerViewSlotOnIncapacitated());
    ZT_ServerVehicle_Truck xTruck(7201);
    EXPECT_FLOAT_EQ(0.0f, xTruck.GetLOFOffset().y);
    // Each class lists only its own, under the same guid as any other half.
    EXPECT_EQ(&xTank, ZT_ServerVehicle_Tank::Find(7200));
    EXPECT_EQ(nullptr, ZT_ServerVehicle_Truck::Find(7200));
    // Only one truck is alive at this point, because those built in the loop are gone, so the list
    // length is 1.
    EXPECT_EQ(1u, ListedUnder<ZT_ServerVehicle_Truck>(7201));
}

// The crew slots as the crew, the damage side, the client update and the
// AI's neighbours reach them: through the base vehicle, each kind answering
// its own way.
TEST_F(ZTVehicleKinds, EveryServerKindAnswersItsCrewSlotsThroughTheBase)
{
    // The expected crew answers of one kind. The two counts are those of CountPassengers without
    // and with the living filter. bStopsFresh is the answer straight after creation, and
    // bStopsWhenTold the answer after the vehicle has been told to stop for threats.
    struct Row
    {
        unsigned short usClass;
        Tolva_Entity_Server* (*pfnCreate)(unsigned int);
        unsigned int uAll, uLiving;
        bool bMGGunner, bMGGunnerActive;
        bool bStopsFresh, bStopsWhenTold;
        unsigned int uDismountBits;
        bool bKillsDriver;
    };
    // Every seat holds a guid of no actor: the crew's count takes them all,
    // its living count none; the half-track's six aboard never stop for threats.
    Row const axRows[] = {
        {0x8016, &ZT_ServerVehicle_Truck::Create, 8, 0, false, false, false, false, 0x3FF, false},
        {0x8017, &ZT_ServerVehicle_Tank::Create, 3, 3, true, true, true, true, 0x3FF, false},
        {0x801D, &ZT_ServerVehicle_PassengerCar::Create, 4, 0, false, false, false, false, 0x3FF, false},
        {0x801E, &ZT_ServerVehicle_ArmouredCar::Create, 2, 2, false, true, false, true, 0x3FF, false},
        {0x8028, &ZT_ServerVehicle_Motorbike::Create, 1, 0, false, false, false, false, 0x3FF, false},
        {0x802B, &ZT_ServerVehicle_HalfTrack::Create, 6, 0, false, false, false, false, 0x3FE, true},
        {0x8037, &ZT_ServerVehicle_Goliath::Create, 0, 0, false, false, true, true, 0x3FF, false},
        {0x8042, &ZT_ServerVehicle_AntiGrav::Create, 3, 0, false, false, false, false, 0x3FF, false},
        {0x8043, &ZT_ServerVehicle_GunEmplacement::Create, 1, 1, true, true, false, false, 0x3FF, false},
    };
    unsigned int uGuid = 7300;
    for (Row const& r : axRows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << r.usClass);
        std::unique_ptr<Tolva_Entity_Server> pxEntity(r.pfnCreate(++uGuid));
        Vehicle* const pxVehicle = dynamic_cast<Vehicle*>(pxEntity.get());
        ASSERT_NE(nullptr, pxVehicle);
        // The seats are filled before the counts are read. No entity is created for guids 600 and
        // up.
        for (unsigned int u = 0; u < pxVehicle->GetMaxNumPassengers(); ++u)
            pxVehicle->SetPassengerGuid(u, 600 + u);
        EXPECT_EQ(r.uAll, pxVehicle->CountPassengers(false));
        EXPECT_EQ(r.uLiving, pxVehicle->CountPassengers(true));
        EXPECT_EQ(r.bMGGunner, pxVehicle->HasMGGunner());
        EXPECT_EQ(r.bMGGunnerActive, pxVehicle->IsMGGunnerActive());
        EXPECT_EQ(r.bStopsFresh, pxVehicle->GetStopForThreat());
        // Told no first, then yes. The tank and the Goliath start with yes, so the no proves that
        // the setter works, and the yes shows which kinds ignore it: the truck still answers no,
        // while the armoured car changes to yes.
        pxVehicle->SetStopForThreat(false);
        EXPECT_FALSE(pxVehicle->GetStopForThreat());
        pxVehicle->SetStopForThreat(true);
        EXPECT_EQ(r.bStopsWhenTold, pxVehicle->GetStopForThreat());
        // The client update's passenger count is the vehicle's own (with a brain).
        ZT_Message_Vehicle_Facts xFacts;
        pxVehicle->GatherClientUpdateFacts(xFacts);
        EXPECT_TRUE(xFacts.bHasBrain);
        EXPECT_EQ(r.uAll, xFacts.uPassengerCount);
        // The recorder is shared by all rows. Without this reset, the 0x3FF left by one row could
        // pass for the result of the next.
        m_xRecorder.uDismountBits = 0;
        pxVehicle->DismountAllPassengers();
        // 0x3FF has bits 0 to 9 set and so names each slot. The half-track's 0x3FE lacks bit 0,
        // which keeps its driver aboard.
        EXPECT_EQ(r.uDismountBits, m_xRecorder.uDismountBits);
        ZT_EntityDamage_RequestVictim xShot;
        xShot.m_uSourceGuid = 42;
        pxVehicle->KillDriver(xShot);
        // The request is the same for all kinds, but only the half-track records its driver as
        // killed.
        EXPECT_EQ(r.bKillsDriver, pxVehicle->GetSaved().bDriverKilled);
    }
}

// The behaviours' neighbours answer by default from the server vehicle
// whose brain runs them.
TEST_F(ZTVehicleKinds, BehaviourNeighboursAnswerFromTheVehicleTheirBrainDrives)
{
    // The neighbours are given nothing but a brain, and must find the vehicle through it. The test
    // sets values on one side and reads them on the other, in both directions.
    ZT_VehicleWeapons_Neighbours& rxWeapons = ZT_VehicleWeapons_Neighbours::Get();
    std::unique_ptr<Tolva_Entity_Server> pxTankEntity(ZT_ServerVehicle_Tank::Create(7401));
    ZT_ServerVehicle_Tank* const pxTank = dynamic_cast<ZT_ServerVehicle_Tank*>(pxTankEntity.get());
    ASSERT_NE(nullptr, pxTank);
    ASSERT_NE(nullptr, pxTank->GetBrain());
    Kovo_Brain& rxTankBrain = *pxTank->GetBrain();
    EXPECT_TRUE(rxWeapons.HasMainGunner(rxTankBrain));
    EXPECT_TRUE(rxWeapons.HasMGGunner(rxTankBrain));
    EXPECT_TRUE(rxWeapons.IsMGGunnerActive(rxTankBrain));
    EXPECT_FALSE(rxWeapons.IsMGGunnerDead(rxTankBrain)); // the half-track's alone
    EXPECT_TRUE(rxWeapons.IsIntact(rxTankBrain));
    // An emerging commander makes the tank's machine gunner inactive, although the tank still has
    // one. Having a gunner and having an active one are separate questions.
    pxTank->SetEmergeCommander(true);
    EXPECT_FALSE(rxWeapons.IsMGGunnerActive(rxTankBrain));
    rxWeapons.SetMGAimDirection(rxTankBrain, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    rxWeapons.SetTurretAimDirection(rxTankBrain, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(1.0f, pxTank->GetMGAimDirection().z);
    // The turret's aim is read from the saved record, so it belongs to the state that is kept with
    // the vehicle.
    EXPECT_FLOAT_EQ(1.0f, pxTank->GetSaved().xTurretAimDirection.x);
    EXPECT_EQ(ZT_ServerEntity_Vehicle::kusClassTank, ZT_VehicleMovement_Neighbours::Get().GetVehicleClass(rxTankBrain));
    // Its equipment holds no item yet: no weapon in any slot, and requests
    // (a burst cancel too) change nothing.
    rxWeapons.CancelBurst(rxTankBrain);
    // Slot 2 is past the tank's two weapons and slots 0 and 1 are empty. Asking any of them to
    // fire must be harmless and must not make a weapon appear.
    for (int iSlot : {0, 1, 2})
    {
        rxWeapons.RequestFire(rxTankBrain, iSlot);
        EXPECT_FALSE(rxWeapons.GetWeapon(rxTankBrain, iSlot).bExists);
    }

    // The tank movement reads the tank's settings and gives it animation and speed.
    ZT_TankMovement_Neighbours& rxTankMovement = ZT_TankMovement_Neighbours::Get();
    // The saved record is changed directly, without a setter or an update in between, so the facts
    // gathered below must be read from it at the time of the call.
    pxTank->GetSavedForChange().fMaxSpeed = 7.0f;
    pxTank->GetSavedForChange().bHeldByStopMessage = true;
    ZT_TankMovement_Neighbours::Vehicle xTankFacts;
    ASSERT_TRUE(rxTankMovement.GetVehicle(rxTankBrain, xTankFacts));
    EXPECT_FLOAT_EQ(7.0f, xTankFacts.fMaxSpeed);
    EXPECT_TRUE(xTankFacts.bHold);
    EXPECT_TRUE(xTankFacts.bTurnToThreat);
    // Compared with the vehicle's own getter and not with a number, so the check ties the two
    // together and holds if the delay is tuned.
    EXPECT_FLOAT_EQ(pxTank->GetThreatReactionDelay(), xTankFacts.fThreatStopTime);
    EXPECT_FALSE(xTankFacts.bDriverDead);
    // The same flag reaches two neighbours, the tank movement and the weapons. The facts are
    // fetched again because the earlier struct is a snapshot that does not follow the vehicle.
    pxTank->GetSavedForChange().bDriverKilled = true;
    ASSERT_TRUE(rxTankMovement.GetVehicle(rxTankBrain, xTankFacts));
    EXPECT_TRUE(xTankFacts.bDriverDead);
    EXPECT_TRUE(rxWeapons.IsDriverDead(rxTankBrain));
    // Its tunings are the vehicle blueprint's, the defaults without one.
    EXPECT_FLOAT_EQ(5.0f, rxTankMovement.GetSplineFollowDistance(rxTankBrain));
    // The blueprint is added under the vehicle type with the distance set to 8. It has no effect
    // until the tank is given the matching type and name hashes.
    tolva_testblueprints::Set(tolva_testblueprints::Add(Vehicle::kuBlueprintTypeHash, 0x7E41C1A0u),
                              ZT_TankMovement_Neighbours::kuParamSplineFollowDistance, 8.0f);
    pxTank->SetBlueprintHashes(Vehicle::kuBlueprintTypeHash, 0x7E41C1A0u);
    // The same call returned 5 a moment ago, so the distance is looked up when asked for and not
    // fixed when the tank is made.
    EXPECT_FLOAT_EQ(8.0f, rxTankMovement.GetSplineFollowDistance(rxTankBrain));
    // Now the other direction: what the movement decides is written to the vehicle, where its own
    // getters must show it.
    rxTankMovement.SetMovementAnimation(rxTankBrain, 4);
    rxTankMovement.SetSpeedValue(rxTankBrain, 3.5f);
    EXPECT_EQ(4, pxTank->GetMovementState());
    EXPECT_FLOAT_EQ(3.5f, pxTank->GetCurrentSpeed());

    // The truck movement on a half-track: its facts, and a dismount that keeps the driver.
    std::unique_ptr<Tolva_Entity_Server> pxHalfTrackEntity(ZT_ServerVehicle_HalfTrack::Create(7402));
    Vehicle* const pxHalfTrack = dynamic_cast<Vehicle*>(pxHalfTrackEntity.get());
    ASSERT_NE(nullptr, pxHalfTrack);
    ASSERT_NE(nullptr, pxHalfTrack->GetBrain());
    Kovo_Brain& rxHalfTrackBrain = *pxHalfTrack->GetBrain();
    EXPECT_TRUE(rxWeapons.IsMGGunnerDead(rxHalfTrackBrain)); // seat 1 holds no one
    // Nobody has been seated, so the half-track has no gunner and also reports its gunner as dead.
    // The tank, by contrast, has a gunner without any seat being filled.
    EXPECT_FALSE(rxWeapons.HasMGGunner(rxHalfTrackBrain));
    ZT_Truck_Neighbours& rxTruckMovement = ZT_Truck_Neighbours::Get();
    // Cleared so that the bits read below can only come from this dismount.
    m_xRecorder.uDismountBits = 0;
    rxTruckMovement.DismountAllPassengers(rxHalfTrackBrain);
    EXPECT_EQ(0x3FEu, m_xRecorder.uDismountBits);
    // This call leaves its mark on the vehicle, and bPassengersDelivered in the facts gathered
    // below must show it.
    rxTruckMovement.SetPassengersDelivered(rxHalfTrackBrain);
    pxHalfTrack->GetSavedForChange().fMaxSpeed = 6.0f;
    ZT_Truck_Neighbours::Vehicle xTruckFacts;
    rxTruckMovement.GetVehicle(rxHalfTrackBrain, xTruckFacts);
    EXPECT_EQ(ZT_ServerEntity_Vehicle::kusClassHalfTrack, xTruckFacts.uClass);
    EXPECT_FLOAT_EQ(6.0f, xTruckFacts.fMaxSpeed);
    // The test put no guid into seat 0, so an empty seat by itself does not make the half-track
    // driverless.
    EXPECT_TRUE(xTruckFacts.bHasDriver);
    EXPECT_TRUE(xTruckFacts.bCanDismountPassengers);
    EXPECT_TRUE(xTruckFacts.bPassengersDelivered);
    EXPECT_FALSE(xTruckFacts.bFacesThreats);
    EXPECT_FALSE(xTruckFacts.bCanFly);
    rxTruckMovement.SetSteeringAngle(rxHalfTrackBrain, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, pxHalfTrack->GetMovementAngle());

    // Blueprints live in a static system, so the one added above is dropped here, once the last
    // tuning has been read, and does not reach later tests.
    Tolva_Blueprint_System::Reset();

    // A truck shows the turn direction it is given.
    std::unique_ptr<Tolva_Entity_Server> pxTruckEntity(ZT_ServerVehicle_Truck::Create(7403));
    ZT_ServerVehicle_Truck* const pxTruck = dynamic_cast<ZT_ServerVehicle_Truck*>(pxTruckEntity.get());
    ASSERT_NE(nullptr, pxTruck);
    ASSERT_NE(nullptr, pxTruck->GetBrain());
    rxTruckMovement.SetTargetTurnDirection(*pxTruck->GetBrain(), Tolva_Vector_3(0.0f, 0.0f, -1.0f));
    EXPECT_FLOAT_EQ(-1.0f, pxTruck->GetTargetTurnDirection().z);

    // A brain that drives no vehicle gets the neutral answers.
    Kovo_Brain xLoose;
    EXPECT_FALSE(rxWeapons.HasMGGunner(xLoose));
    EXPECT_FALSE(rxWeapons.IsIntact(xLoose));
    EXPECT_EQ(0, ZT_VehicleMovement_Neighbours::Get().GetVehicleClass(xLoose));
    // The struct still holds the half-track's class and its top speed of 6. Reading 0 for both
    // proves that the call clears the facts instead of leaving old values in place.
    rxTruckMovement.GetVehicle(xLoose, xTruckFacts);
    EXPECT_EQ(0u, xTruckFacts.uClass);
    EXPECT_FLOAT_EQ(0.0f, xTruckFacts.fMaxSpeed);
}

TEST_F(ZTVehicleKinds, ClientKindsAnswerAndTrackedKindsTurnTheirTracks)
{
    // Each row owns its vehicle, so all nine client halves are alive together until the test ends.
    // The list checks after the loop rely on that.
    struct ClientRow
    {
        unsigned short usClass;
        std::unique_ptr<ZT_ClientEntity_Vehicle> pxVehicle;
        bool bHostile;
        bool bShake;
        float fGravity;
    };
    ClientRow axRows[] = {
        {0x8016, std::make_unique<ZT_ClientVehicle_Truck>(7301), false, true, 5.0f},
        {0x8017, std::make_unique<ZT_ClientVehicle_Tank>(7302), true, true, 5.0f},
        {0x801D, std::make_unique<ZT_ClientVehicle_PassengerCar>(7303), false, false, 5.0f},
        {0x801E, std::make_unique<ZT_ClientVehicle_ArmouredCar>(7304), true, false, 5.0f},
        {0x8028, std::make_unique<ZT_ClientVehicle_Motorbike>(7305), false, false, 5.0f},
        {0x802B, std::make_unique<ZT_ClientVehicle_HalfTrack>(7306), false, true, 5.0f},
        {0x8037, std::make_unique<ZT_ClientVehicle_Goliath>(7307), true, true, 5.0f},
        {0x8042, std::make_unique<ZT_ClientVehicle_AntiGrav>(7308), true, false, 0.0f},
        {0x8043, std::make_unique<ZT_ClientVehicle_GunEmplacement>(7309), true, false, 5.0f},
    };
    for (ClientRow const& r : axRows)
    {
        SCOPED_TRACE(testing::Message() << std::hex << r.usClass);
        EXPECT_EQ(r.usClass, r.pxVehicle->GetClassID());
        EXPECT_EQ(r.pxVehicle.get(), ZT_ClientEntity_Vehicle::Find(r.pxVehicle->GetGuid()));
        EXPECT_EQ(r.bHostile, r.pxVehicle->IsHostileToPlayer(false));
        EXPECT_EQ(r.bShake, r.pxVehicle->GetCanGenerateShake());
        // The gravity scale is 5 for eight of the kinds. The anti-grav kind has 0.
        EXPECT_FLOAT_EQ(r.fGravity, r.pxVehicle->GetGravityScale());
        // At rest both sides run at the received speed (none yet).
        EXPECT_FLOAT_EQ(r.pxVehicle->GetSpeed(), r.pxVehicle->GetLeftSideVelocity());
    }
    // Nine vehicles exist, but the Goliath's own list has one entry, and the tank's list does not
    // know the Goliath's guid. The lists by class stay separate even though the base finds them
    // all.
    EXPECT_EQ(1u, ListedUnder<ZT_ClientVehicle_Goliath>(7307));
    EXPECT_EQ(nullptr, ZT_ClientVehicle_Tank::Find(7307));
    // A vehicle that has received nothing answers with a huge time, not with 0.
    EXPECT_FLOAT_EQ(1e30f, ZT_ClientVehicle_Truck(7310).GetCurrentAIVisionTimer(3));
    // A message that is not the create message makes nothing.
    Tolva_Message xOther{};
    xOther.usMsgID = 168;
    EXPECT_EQ(nullptr, ZT_ClientVehicle_Tank::Create(&xOther));
    EXPECT_EQ(nullptr, ZT_ClientVehicle_Tank::Create(nullptr));
}

// Sends the same update to a tank and a truck, going through the movement states in order. States
// 1 to 3 are turns, and only the tank may react to them. The truck is the control that keeps the
// received speed on both sides.
TEST_F(ZTVehicleKinds, TrackedSidesFollowTheTurnOnlyWhileTurning)
{
    ZT_ClientVehicle_Tank xTank(7320);
    ZT_ClientVehicle_Truck xTruck(7321);
    struct Case
    {
        unsigned int uState;
        bool bTurning;
    } const axCases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uState);
        ZT_Message_Vehicle_ClientUpdate xUpdate;
        xUpdate.fSpeed = 6.0f;
        xUpdate.uMovementState = c.uState;
        // The casts give both pointers the base type, since a braced list in a range loop needs
        // elements of one type.
        for (ZT_ClientEntity_Vehicle* pxVehicle : {static_cast<ZT_ClientEntity_Vehicle*>(&xTank), static_cast<ZT_ClientEntity_Vehicle*>(&xTruck)})
            pxVehicle->ProcessClientUpdate(&xUpdate, -1.0f, true);
        float const fTurn = xTank.GetTurnRate() * 0.63661975f;
        // While turning, the sides run at equal and opposite speeds derived from the tank's turn
        // rate, and the received 6.0 plays no part. Otherwise both sides show the 6.0.
        EXPECT_FLOAT_EQ(c.bTurning ? fTurn : 6.0f, xTank.GetLeftSideVelocity());
        EXPECT_FLOAT_EQ(c.bTurning ? -fTurn : 6.0f, xTank.GetRightSideVelocity());
        EXPECT_FLOAT_EQ(6.0f, xTruck.GetLeftSideVelocity());
        EXPECT_FLOAT_EQ(6.0f, xTruck.GetRightSideVelocity());
    }
}

// The same shot is fired three times at one bike, and only what exists on the client side under
// its guid changes. Damage goes through on the third shot, when the client half is a motorbike.
TEST_F(ZTVehicleKinds, MotorbikeTakesDamageOnlyWhileItsClientHalfWouldTakeIt)
{
    ZT_ServerVehicle_Motorbike xBike(7400);
    ZT_EntityDamage_RequestVictim xShot;
    xShot.m_fDamage = 10.0f;
    xShot.m_uVictimGuid = 7400;
    // No client half exists yet, so the shot is refused before the neighbours are asked, and the
    // recorder's count stays at 0.
    EXPECT_FALSE(xBike.TakeDamageExtended(xShot, false, false));
    EXPECT_EQ(0, m_xRecorder.iDamageTaken);
    {
        // Another kind's client half under the same guid is not the bike's.
        ZT_ClientVehicle_PassengerCar xCar(7400);
        EXPECT_FALSE(xBike.TakeDamageExtended(xShot, false, false));
        EXPECT_EQ(0, m_xRecorder.iDamageTaken);
    }
    ZT_ClientVehicle_Motorbike xClient(7400);
    EXPECT_TRUE(xBike.TakeDamageExtended(xShot, false, false));
    EXPECT_EQ(1, m_xRecorder.iDamageTaken);
    // No weak-spot arrays come of the damage.
    EXPECT_EQ(nullptr, xBike.GetWeakSpotStates());
    EXPECT_EQ(nullptr, xBike.GetWeakSpotHealth());
}

// Builds a saved motorbike record by hand: the version, the base vehicle's part, then any words as
// the tail. This lets a test produce old, cut or unknown versions that the motorbike's own writer
// would not give.
std::vector<unsigned char> MotorbikeRecord(unsigned int uVersion, std::vector<unsigned int> const& auTail)
{
    ZT_ServerVehicle_Motorbike xSource(7500);
    Tolva_Chunk_Memory_Stream xBase(4096u);
    // The qualified name calls the base class's writer directly. A plain call would run the
    // motorbike's own, which adds its version and rider.
    xSource.ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut << uVersion;
    // The base part was written to a stream of its own because the version has to come before it.
    // Only the bytes up to the write position are copied.
    xOut.Write(xBase.GetPosition(), xBase.GetBuffer());
    for (unsigned int u : auTail)
        xOut << u;
    unsigned char const* puc = static_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
}

TEST_F(ZTVehicleKinds, MotorbikeRecordReadsItsThreeVersionsAndRefusesTheRest)
{
    // Version 1 has no rider, version 2 holds one guid, and version 3 holds a count followed by
    // that many guids. uRider is the guid expected in seat 0 after the read.
    struct Case
    {
        unsigned int uVersion;
        std::vector<unsigned int> auTail;
        bool bRead;
        unsigned int uRider;
    };
    Case const axCases[] = {
        {1, {}, true, Vehicle::kuNoGuid},
        {2, {41}, true, 41},
        {3, {2, 42, 43}, true, 42},
        {3, {0}, true, Vehicle::kuNoGuid},
        {3, {0x40000000u, 44}, false, 7},  // count past the bytes left
        {3, {2, 45}, false, 7},            // cut short
        {4, {1, 46}, false, 7},
        {0, {}, false, 7},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.uVersion << " tail " << c.auTail.size());
        std::vector<unsigned char> const aucBytes = MotorbikeRecord(c.uVersion, c.auTail);
        ZT_ServerVehicle_Motorbike xBike(7501);
        // A rider sits down before the read. If the record is refused, guid 7 must still be there.
        // If it is read without a rider, as in version 1 or with a count of 0, the seat must be
        // emptied.
        xBike.SetPassengerGuid(0, 7);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        EXPECT_EQ(c.bRead, xBike.ReadFromChunkStream(xIn));
        EXPECT_EQ(c.uRider, xBike.GetPassengerGuid(0));
    }
    // What the motorbike writes reads back whole.
    ZT_ServerVehicle_Motorbike xBike(7502);
    xBike.SetPassengerGuid(0, 77);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xBike.WriteToChunkStream(xOut);
    ZT_ServerVehicle_Motorbike xCopy(7503);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    EXPECT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(77u, xCopy.GetPassengerGuid(0));
    // The reader must stop exactly where the writer stopped. A field left unread would shift
    // whatever follows the motorbike in a larger stream.
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
}
} // namespace zt_vehiclekinds_test
