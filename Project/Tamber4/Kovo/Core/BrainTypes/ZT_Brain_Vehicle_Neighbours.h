#pragma once
// ZT_Brain_Vehicle_Neighbours: what the vehicle brain and its knowledge ask
// of the vehicle and the systems around it, behind one installable object.
// By default the server vehicle under the brain owner's guid answers its
// facts (class, type index, passengers, destroyed and damage flags, driver,
// facing, markers), the proxy table its view cones and flags, the vision
// knowledge its shoot-at registrations, the server shoot-at markers the
// shoot-at entities, the dialogue manager the destroyed-vehicle barks and
// the game its mode, and the AI system's investigation manager hears of a
// de-escalation. The vehicle's suspicious condition is false (the vehicle
// keeps no such condition).
//
//   ZT_Brain_Vehicle_Neighbours::Install(&xRecorder);   // tests
//   ZT_Brain_Vehicle_Neighbours::Install(nullptr);      // back to the default
//
// Threads: the Get* reads from the brain's worker update (they only read);
// the rest on the main thread.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Brain;

class ZT_Brain_Vehicle_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuSearchMarker = 0x11147152u;

    virtual ~ZT_Brain_Vehicle_Neighbours() = default;
    static ZT_Brain_Vehicle_Neighbours& Get();
    static void Install(ZT_Brain_Vehicle_Neighbours* pxNeighbours);

    // The brain owner's vehicle; false (defaults kept) without one.
    struct Vehicle
    {
        unsigned short usClass = 0;
        int iType = -1;
        unsigned int uAllegiance = 0;
        bool bHasPassengers = false;
        bool bDestroyed = false;
        bool bSecondDamageFlag = false;
        bool bSuspicious = false;
        bool bDriverDead = false;
        Tolva_Vector_3 xPosition{};
        Tolva_Matrix_3x3 xOrientation{};
        Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};
    };
    virtual bool GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const;
    // What the vehicle's collision avoider reads each update: guid, place,
    // the collision box about the place, movement state, physics object's
    // groups and the handle its body ignores (in the rigid bodies'
    // numbering, as the broad phase names bodies; -1: none), velocity;
    // false without a vehicle.
    struct AvoiderFacts
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        Tolva_Bounding_Box xBox;
        int iMovementState = -1;
        bool bHasPhysics = false;
        unsigned int uGroups = 0;
        int iHandleToIgnore = -1;
        Tolva_Vector_3 xVelocity{0.0f, 0.0f, 0.0f};
    };
    virtual bool GetAvoiderFacts(Kovo_Brain const& rxBrain, AvoiderFacts& rxOut) const;
    virtual bool SupportsDualWeapon(Kovo_Brain const& rxBrain) const;
    virtual bool IsSurvival() const;

    // The vehicle's proxy record: whether it exists, its view-cone count and
    // its has-passengers and aware flags.
    struct Proxy
    {
        bool bExists = false;
        unsigned int uNumViewCones = 0;
        bool bHasPassengers = false;
        bool bAware = false;
    };
    virtual Proxy GetProxy(unsigned int uGuid) const;

    // A shoot-at entity (class 0x801C) of that guid; false when there is none
    // (by default the server shoot-at marker, ZT_ServerEntity_ShootAt: an
    // ignored marker is disabled, and so is one redirecting to no target).
    struct ShootAt
    {
        bool bDisabled = false;
        unsigned int uRedirect = kuNoGuid;   // 999: not redirecting
        Tolva_Vector_3 xPosition{};
    };
    virtual bool FindShootAtEntity(unsigned int uGuid, ShootAt& rxOut) const;

    // The vision knowledge's target registrations (counted).
    virtual void RegisterVisionTarget(unsigned int uGuid);
    virtual void UnregisterVisionTarget(unsigned int uGuid);

    // Whether a line from the vehicle's search marker along the unit
    // direction for fLength metres hits static scenery (false without the
    // marker).
    virtual bool HitsNearbyEnvironment(Kovo_Brain const& rxBrain, Tolva_Vector_3 const& rxDirection, float fLength) const;

    // The entity occupying the turret (999 none).
    virtual unsigned int GetTurretOccupant(unsigned int uTurretGuid) const;

    // The vehicle sends its static messages for the event.
    virtual void SendMessagesForEvent(Kovo_Brain& rxBrain, int iEvent);

    // De-escalation: the AI system's investigation manager hears that this
    // vehicle's investigation failed (the AI system keeps no table of
    // de-escalating brains to drop the owner from).
    virtual void OnVehicleDeescalated(unsigned int uOwnerGuid);

    // A bark of the category for the actor (the dialogue manager's).
    virtual void PlayBark(unsigned int uActorGuid, unsigned int uCategory);
    // Whether a line of sight from one point towards another over fLength
    // metres travels the whole way (everything blocks, the listener ignored).
    virtual bool IsLineClear(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                             unsigned int uIgnoreGuid) const;
};
