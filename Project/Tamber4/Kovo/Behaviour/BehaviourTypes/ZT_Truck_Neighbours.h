#pragma once
// ZT_Truck_Neighbours: what the truck movement (ZT_Behaviour_Truck_Movement)
// reads of and asks of its vehicle and the vehicle's brain, behind one
// installable object. By default the vehicle is the brain's owner: its
// position and orientation are the brain's, the rest the server vehicle's
// under that guid (without one: nothing more, no maximum speed, so it never
// drives), and what the truck tells the vehicle (animation, steering angle,
// turn direction, speed, off-the-ground state, passengers' alerts,
// dismounts and delivery, the static body, the clients' start and stop
// messages) goes to it; blueprint floats are the vehicle blueprint's. The
// vehicle brain (ZT_Brain_Vehicle) answers its values, go-to, start and
// occupied guids, halted flag and threat (another brain: the blueprint
// defaults, 999, no threat); the velocity, orientation and teleport go to
// the brain. The off-the-ground probe is the environment's line-of-sight
// test.
//
//   ZT_Truck_Neighbours::Vehicle xVehicle;
//   ZT_Truck_Neighbours::Get().GetVehicle(rxBrain, xVehicle);
//   ...
//   ZT_Truck_Neighbours::Install(&xFake);    // a test's recording world
//   ZT_Truck_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread (the truck runs in its brain's per-frame update).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Brain;

class ZT_Truck_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuClassTank = 0x8017;
    static constexpr unsigned int kuClassTruck = 0x8016;
    static constexpr unsigned int kuClassThreatFacing = 0x802B;
    static constexpr int kiPhysicsStatic = 0;
    static constexpr int kiPhysicsDynamic = 1;

    // The vehicle's facts, read at each step that needs them.
    struct Vehicle
    {
        unsigned int uGuid = kuNoGuid;
        unsigned int uClass = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;      // column 0 right, 1 down, 2 forward
        Tolva_Vector_3 xVelocity;
        float fMaxSpeed = 0.0f;             // the current maximum speed
        float fBlueprintMaxSpeed = 0.0f;
        float fDecelerationMultiplier = 1.0f;
        float fGravityScale = 0.0f;
        Tolva_Vector_3 xSurfaceNormal{0.0f, -1.0f, 0.0f};  // up (y points down)
        bool bDestroyed = false;            // set as destroyed
        bool bDisabled = false;
        bool bIncapacitated = false;
        bool bSpawned = false;              // a spawn manager spawned it
        bool bPassengersDelivered = false;
        bool bHasDriver = false;
        bool bDriverKilled = false;
        bool bDriverDead = false;
        bool bHasPhysics = false;
        int iPhysicsType = kiPhysicsDynamic;
        bool bCanFly = false;
        bool bIdleBehaviour = false;        // running its idle behaviour
        bool bCanDismountPassengers = false;
        bool bFacesThreats = false;         // the threat-facing query
        bool bHasBlueprint = false;
    };
    // The vehicle brain's values read from the vehicle's blueprint.
    struct BrainValues
    {
        float fFollowDistance = 5.0f;       // 0x8EFEE446
        float fChooseAheadDistance = 10.0f; // 0x3EE24899
        bool bBanking = false;              // 0x90C2E35A
        float fBankingFactor = 1.0f;        // 0x547C4E20
        float fMaxBankAngle = 0.785398163f; // 0x8AEFB79B (45 degrees), radians
        float fBankingRate = 1.0f;          // 0x580151F2
        float fSteeringRate = 1.0f;         // 0xF18A5100
    };

    virtual ~ZT_Truck_Neighbours() = default;

    // ---- Facts ----
    virtual void GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const;
    virtual void GetBrainValues(Kovo_Brain const& rxBrain, BrainValues& rxOut) const;
    // A float parameter of the vehicle's blueprint, or the default.
    virtual float GetBlueprintFloat(Kovo_Brain const& rxBrain, unsigned int uParam, float fDefault) const;
    // The vehicle brain's best threat (999 none) and where it is.
    virtual bool HasVisionKnowledgeOfThreat(Kovo_Brain const& rxBrain) const;
    virtual unsigned int GetBestThreat(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxPosition) const;
    // Nothing below the vehicle within h + 0.1 of 0.1 below it.
    virtual bool IsOffTheGround(Kovo_Brain const& rxBrain, Vehicle const& rxVehicle, float fHeight) const;

    // ---- The vehicle brain's guids and flags ----
    virtual unsigned int GetGoToNode(Kovo_Brain const& rxBrain) const;
    virtual void SetGoToNode(Kovo_Brain& rxBrain, unsigned int uGuid);
    virtual unsigned int GetStartNode(Kovo_Brain const& rxBrain) const;
    virtual void SetStartNode(Kovo_Brain& rxBrain, unsigned int uGuid);
    virtual unsigned int GetOccupiedGuid(Kovo_Brain const& rxBrain) const;
    virtual void SetOccupiedGuid(Kovo_Brain& rxBrain, unsigned int uGuid);
    virtual void SetHalted(Kovo_Brain& rxBrain, bool bHalted);
    virtual void SetAngularVelocity(Kovo_Brain& /*rxBrain*/, float /*fRate*/) {}

    // ---- What the vehicle is told ----
    virtual void TeleportTo(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation);
    virtual void SetMovementAnimation(Kovo_Brain& rxBrain, int iAnimation);
    virtual void SetSteeringAngle(Kovo_Brain& rxBrain, float fAngle);
    virtual void SetTargetTurnDirection(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void SetIsOffTheGround(Kovo_Brain& rxBrain, bool bOff);
    // The speed and last-position values, at the end of each update.
    // (The vehicle keeps no last position: only the speed is kept.)
    virtual void SetMotionValues(Kovo_Brain& rxBrain, float fSpeed, Tolva_Vector_3 const& rxLastPosition);
    virtual void AlertAllPassengers(Kovo_Brain& rxBrain);
    virtual void DismountAllPassengers(Kovo_Brain& rxBrain);
    virtual void SetPassengersDelivered(Kovo_Brain& rxBrain);
    virtual void ChangePhysicsObjectTypeToStatic(Kovo_Brain& rxBrain);
    // 0x80D4 (start) or 0x80D5 (stop) to the vehicle's clients.
    virtual void SendClientAnimation(Kovo_Brain& rxBrain, unsigned short usMsgID);

    // Null restores the default.
    static void Install(ZT_Truck_Neighbours* pxNeighbours);
    static ZT_Truck_Neighbours& Get() { return *s_pxInstalled; }

private:
    static ZT_Truck_Neighbours* s_pxInstalled;
};
