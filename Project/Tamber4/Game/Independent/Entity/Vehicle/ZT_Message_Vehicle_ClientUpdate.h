#pragma once
// The vehicles' client updates (engine message 168): one payload record per
// vehicle kind, each the common vehicle record followed by the kind's own
// fields, registered field by field with the replicated-message type so that
// only changed fields travel. The offsets are the wire contract.
//
// ZT_Message_Vehicle_ClientUpdate (116 bytes, 24 fields; also the Goliath's):
//   off  field                         encoding                         change test
//     0  physical-object part          ZT_Message_VehiclePhysicalObject_ClientUpdate (8 fields)
//    52  speed                         ranged 26 bits over [0, 65535]   any change (0.001)
//    56  movement state                integer 3 bits                   any change
//    60  track drive value             ranged 8 bits over [-1, 1]       any change (0.01)
//    64  spare word (always 0)         32-bit raw                       any change
//    68  passenger count               32-bit raw                       any change
//    72  flags                         bitfield, 12 flags (kuFlag*)     any change
//    76  acquiring timers, players 0-3 (timer: ranged 8 bits over [-1, 1], 0.01;
//        then its type: integer 3 bits; type 4 = none), 8 bytes each
//   108  alert state                   integer 3 bits                   any change
//   112  best threat                   guid                             any change
//
// Kind extensions (from byte 116; directions are compressed positions sent
// when they move beyond 0.0001; a sync word is an equipment set's on-hand
// half, its low word raw and its high word as a bitfield of 32 flags):
//   truck (148, 28)           angle 116, turn direction 120, brain velocity 132, dismounted bit 144
//   passenger car (144, 27),
//   motorbike (144, 27)       angle 116, turn direction 120, brain velocity 132
//   tank (168, 33)            turret anim time 116, turret anim left 120, MG aim 124,
//                             turret aim 136, kind bit 148, sync words 152 and 160
//   armoured car (192, 35)    angle 116, turn direction 120, brain velocity 132, turret anim
//                             time 144, left 148, turret aim 152, MG aim 164, sync 176 and 184
//   half-track (172, 32)      angle 116, turn direction 120, brain velocity 132, turret anim
//                             time 144, left 148, turret aim 152, sync 164
//   anti-grav (176, 33)       as the half-track, then off-the-ground bit 164, sync 168
//   gun emplacement (160, 31) turret anim time 116, left 120, MG aim 124, turret aim 136,
//                             rotating bit 148, sync 152
// The movement angle is ranged 10 bits over [-7, 7] (0.01), a turret
// animation time ranged 8 bits over [-1, 1] (0.01), the others raw words.
//
// Filling: the server vehicle gathers what it knows into a
// ZT_Message_Vehicle_Facts (and, for a kind, a ZT_Message_Vehicle_KindFacts)
// and the Fill functions put it on the record; reading: the client half
// takes the record through ProcessClientUpdate.
//
// Threads: Fill* on the client-update workers (they read only the facts and
// the object given); RegisterFields on the main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstddef>

class Tolva_NetMsg;
class Tolva_ServerEntity_PhysicalObject;

// What the server vehicle knows of one player for its acquiring timers.
struct ZT_Message_Vehicle_PlayerFacts
{
    unsigned int uPlayerGuid = 999;
    int iAwarenessIndex = 8;          // ZT_ServerEntity_Actor::GetPlayerIndexForAwareness; 8 none
    bool bCouldSee = false;           // the vehicle's sighting knowledge: CouldSeeTarget(0)
    bool bEntityData = false;         // the vehicle's AI entity data for the player exists
    unsigned int uEntityDataFlags = 0;
    bool bSightingRecord = false;     // the vehicle's sighting record of the player
    unsigned int uSightingState = 0;
    float fSightingTimer = 0.0f;
};

// What the server vehicle gathers for its common record (see FillVehicle).
struct ZT_Message_Vehicle_Facts
{
    static constexpr unsigned int kuMaxPlayers = 4;

    bool bHasBrain = false;
    float fSpeed = 0.0f;              // length of the brain's current movement velocity
    unsigned int uMovementState = 0;
    float fTrackDrive = 0.0f;
    unsigned int uSpareWord = 0;
    unsigned int uPassengerCount = 0; // CountPassengers(false)
    bool bAwarenessMeter = false;     // GetRenderHUDAwarenessMeter()
    bool bDriverKilled = false;
    bool bMoving = false;
    bool bDestroyed = false;
    bool bMainGunnerKilled = false;
    unsigned int uAlertState = 0;
    unsigned int uBestThreatGuid = 999;
    bool bTargetIsShootAtEntity = false;
    bool bHasKnowledge = false;       // the brain has its knowledge system
    unsigned int uNumPlayers = 0;     // player-info entities in list order (at most four)
    ZT_Message_Vehicle_PlayerFacts axPlayers[kuMaxPlayers];
};

// An equipment set's on-hand sync half (words 0 and 1 of its record).
struct ZT_Message_Vehicle_SyncWord
{
    unsigned int uLow = 0;
    unsigned int uHigh = 0;
};
static_assert(sizeof(ZT_Message_Vehicle_SyncWord) == 8);

// What a kind adds to the facts (each kind reads the fields it sends).
struct ZT_Message_Vehicle_KindFacts
{
    float fMovementAngle = 0.0f;                  // GetMovementAngle()
    Tolva_Vector_3 xTargetTurnDirection;          // GetTargetTurnDirection()
    Tolva_Vector_3 xBrainVelocity;                // the brain's current movement velocity
    float fTurretAnimTime = 0.0f;                 // last SetTimeToPlayTurretAnimUntil
    unsigned int uTurretAnimLeft = 0;             // last SetTurretAnimDirectionIsLeft
    Tolva_Vector_3 xMGAimDirection;               // GetMGAimDirection()
    Tolva_Vector_3 xTurretAimDirection;
    bool bKindFlag = false;                       // truck: dismounted; tank: its kind flag;
                                                  // anti-grav: off the ground; gun emplacement: rotating
    bool abHasSyncSet[2] = {false, false};        // the equipment set exists
    ZT_Message_Vehicle_SyncWord axSync[2];
};

struct ZT_Message_Vehicle_ClientUpdate
{
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuPayloadBytes = 116;
    static constexpr unsigned int kuFieldCount = 24;
    static constexpr unsigned int kuPlayerSlots = 4;
    static constexpr unsigned int kuNoTimerType = 4;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfNoTimer = 1e30f;

    // Flags word (offset 72).
    static constexpr unsigned int kuFlagKnowsAPlayer = 1u << 0;
    static constexpr unsigned int kuFlagCouldSeeShift = 1;   // bits 1-4: players 0-3
    static constexpr unsigned int kuFlagAwarenessMeter = 1u << 5;
    static constexpr unsigned int kuFlagDriverKilled = 1u << 6;
    static constexpr unsigned int kuFlagMoving = 1u << 7;
    static constexpr unsigned int kuFlagAcquired = 1u << 8;
    static constexpr unsigned int kuFlagEntityData10 = 1u << 9;
    static constexpr unsigned int kuFlagDestroyed = 1u << 10;
    static constexpr unsigned int kuFlagMainGunnerKilled = 1u << 11;
    static constexpr unsigned int kuFlagBits = 12;

    struct AcquiringTimer
    {
        float fTimer = 0.0f;
        unsigned int uType = kuNoTimerType;
    };

    ZT_Message_VehiclePhysicalObject_ClientUpdate xPhysicalObject;   //   0
    float fSpeed = 0.0f;                                              //  52
    unsigned int uMovementState = 0;                                  //  56
    float fTrackDrive = 0.0f;                                         //  60
    unsigned int uSpareWord = 0;                                      //  64
    unsigned int uPassengerCount = 0;                                 //  68
    unsigned int uFlags = 0;                                          //  72
    AcquiringTimer axAcquiringTimers[kuPlayerSlots];                  //  76
    unsigned int uAlertState = 0;                                     // 108
    unsigned int uBestThreatGuid = kuNoGuid;                          // 112

    // For message 168 only: the replicated type of (168, class), true; any
    // other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    // The common 24 fields on a type being registered; false when refused.
    static bool RegisterFields(Tolva_NetMsg* pxType);

    // The physical-object part, then (with a brain) the rest from the facts.
    void FillVehicle(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts);

    // The timer clamped to [0, 1] (NaN: 0) with its type in the guid's
    // player slot; guid 999 sets all four, a guid without a slot 0-3 nothing.
    void SetPlayerAcquiringTimer(float fTimer, unsigned int uPlayerGuid, unsigned int uType);
    // The slot's pair; (0, 4) for a guid outside slots 0 to 3.
    AcquiringTimer GetPlayerAcquiringTimer(unsigned int uPlayerGuid) const;
    bool CouldSeePlayer(unsigned int uSlot) const { return uSlot < kuPlayerSlots && (uFlags >> (kuFlagCouldSeeShift + uSlot)) & 1u; }
};
static_assert(sizeof(ZT_Message_Vehicle_ClientUpdate) == ZT_Message_Vehicle_ClientUpdate::kuPayloadBytes);
static_assert(offsetof(ZT_Message_Vehicle_ClientUpdate, fSpeed) == 52 && offsetof(ZT_Message_Vehicle_ClientUpdate, uFlags) == 72 &&
              offsetof(ZT_Message_Vehicle_ClientUpdate, axAcquiringTimers) == 76 &&
              offsetof(ZT_Message_Vehicle_ClientUpdate, uBestThreatGuid) == 112);

// The combatant vehicles' record: the common layout, nothing of its own.
struct ZT_Message_Vehicle_Combatant_ClientUpdate : ZT_Message_Vehicle_ClientUpdate
{
    void FillVehicleCombatant() {}
};
static_assert(sizeof(ZT_Message_Vehicle_Combatant_ClientUpdate) == 116);

// The steering extension of the truck, passenger car and motorbike (and the
// head of the armoured car's, half-track's and anti-grav's).
struct ZT_Message_Vehicle_Steering
{
    float fMovementAngle = 0.0f;
    Tolva_Vector_3 xTargetTurnDirection;
    Tolva_Vector_3 xBrainVelocity;
};
static_assert(sizeof(ZT_Message_Vehicle_Steering) == 28);

// A turret's animation pair.
struct ZT_Message_Vehicle_TurretAnim
{
    float fTime = 0.0f;
    unsigned int uLeft = 0;
};

#define ZT_VEHICLE_CLIENTUPDATE_KIND(Name, Bytes, Fields)                                                    \
    static constexpr unsigned int kuPayloadBytes = Bytes;                                                    \
    static constexpr unsigned int kuFieldCount = Fields;                                                     \
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);                            \
    void Fill##Name(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts, \
                    ZT_Message_Vehicle_KindFacts const& rxKind)

struct ZT_Message_Truck_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(Truck, 148, 28);
    ZT_Message_Vehicle_ClientUpdate xVehicle;   //   0
    ZT_Message_Vehicle_Steering xSteering;      // 116
    unsigned int uBits = 0;                     // 144: bit 0 DriverHasDismounted()
};

struct ZT_Message_PassengerCar_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(PassengerCar, 144, 27);
    ZT_Message_Vehicle_ClientUpdate xVehicle;
    ZT_Message_Vehicle_Steering xSteering;
};

struct ZT_Message_Motorbike_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(Motorbike, 144, 27);
    ZT_Message_Vehicle_ClientUpdate xVehicle;
    ZT_Message_Vehicle_Steering xSteering;
};

struct ZT_Message_Tank_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(Tank, 168, 33);
    ZT_Message_Vehicle_ClientUpdate xVehicle;     //   0
    ZT_Message_Vehicle_TurretAnim xTurretAnim;    // 116
    Tolva_Vector_3 xMGAimDirection;               // 124
    Tolva_Vector_3 xTurretAimDirection;           // 136
    unsigned int uBits = 0;                       // 148: bit 0 the tank kind's flag
    ZT_Message_Vehicle_SyncWord axSync[2];        // 152, 160
};

struct ZT_Message_ArmouredCar_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(ArmouredCar, 192, 35);
    ZT_Message_Vehicle_ClientUpdate xVehicle;     //   0
    ZT_Message_Vehicle_Steering xSteering;        // 116
    ZT_Message_Vehicle_TurretAnim xTurretAnim;    // 144
    Tolva_Vector_3 xTurretAimDirection;           // 152
    Tolva_Vector_3 xMGAimDirection;               // 164
    ZT_Message_Vehicle_SyncWord axSync[2];        // 176, 184
};

struct ZT_Message_HalfTrack_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(HalfTrack, 172, 32);
    ZT_Message_Vehicle_ClientUpdate xVehicle;     //   0
    ZT_Message_Vehicle_Steering xSteering;        // 116
    ZT_Message_Vehicle_TurretAnim xTurretAnim;    // 144
    Tolva_Vector_3 xTurretAimDirection;           // 152
    ZT_Message_Vehicle_SyncWord xSync;            // 164
};

struct ZT_Message_AntiGrav_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(AntiGravVehicle, 176, 33);
    ZT_Message_Vehicle_ClientUpdate xVehicle;     //   0
    ZT_Message_Vehicle_Steering xSteering;        // 116
    ZT_Message_Vehicle_TurretAnim xTurretAnim;    // 144
    Tolva_Vector_3 xTurretAimDirection;           // 152
    unsigned int uBits = 0;                       // 164: bit 0 GetIsOffTheGround()
    ZT_Message_Vehicle_SyncWord xSync;            // 168
};

struct ZT_Message_GunEmplacement_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(GunEmplacement, 160, 31);
    ZT_Message_Vehicle_ClientUpdate xVehicle;     //   0
    ZT_Message_Vehicle_TurretAnim xTurretAnim;    // 116
    Tolva_Vector_3 xMGAimDirection;               // 124
    Tolva_Vector_3 xTurretAimDirection;           // 136
    unsigned int uBits = 0;                       // 148: bit 0 IsTurretRotating()
    ZT_Message_Vehicle_SyncWord xSync;            // 152
};

struct ZT_Message_Goliath_ClientUpdate
{
    ZT_VEHICLE_CLIENTUPDATE_KIND(Goliath, 116, 24);
    ZT_Message_Vehicle_ClientUpdate xVehicle;
};
#undef ZT_VEHICLE_CLIENTUPDATE_KIND

static_assert(sizeof(ZT_Message_Truck_ClientUpdate) == ZT_Message_Truck_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_PassengerCar_ClientUpdate) == ZT_Message_PassengerCar_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_Motorbike_ClientUpdate) == ZT_Message_Motorbike_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_Tank_ClientUpdate) == ZT_Message_Tank_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_ArmouredCar_ClientUpdate) == ZT_Message_ArmouredCar_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_HalfTrack_ClientUpdate) == ZT_Message_HalfTrack_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_AntiGrav_ClientUpdate) == ZT_Message_AntiGrav_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_GunEmplacement_ClientUpdate) == ZT_Message_GunEmplacement_ClientUpdate::kuPayloadBytes);
static_assert(sizeof(ZT_Message_Goliath_ClientUpdate) == ZT_Message_Goliath_ClientUpdate::kuPayloadBytes);
static_assert(offsetof(ZT_Message_Truck_ClientUpdate, uBits) == 144 && offsetof(ZT_Message_Tank_ClientUpdate, uBits) == 148 &&
              offsetof(ZT_Message_Tank_ClientUpdate, axSync) == 152 && offsetof(ZT_Message_ArmouredCar_ClientUpdate, xMGAimDirection) == 164 &&
              offsetof(ZT_Message_ArmouredCar_ClientUpdate, axSync) == 176 && offsetof(ZT_Message_HalfTrack_ClientUpdate, xSync) == 164 &&
              offsetof(ZT_Message_AntiGrav_ClientUpdate, uBits) == 164 && offsetof(ZT_Message_AntiGrav_ClientUpdate, xSync) == 168 &&
              offsetof(ZT_Message_GunEmplacement_ClientUpdate, uBits) == 148 && offsetof(ZT_Message_GunEmplacement_ClientUpdate, xSync) == 152);
