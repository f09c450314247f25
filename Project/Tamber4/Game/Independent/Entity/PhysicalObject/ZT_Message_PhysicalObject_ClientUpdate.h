#pragma once
// The game's physical-object client updates: plain records of 32-bit words
// that the derived kinds' own update messages embed, each registered field
// by field with the replicated-message type so that only changed fields
// travel. The offsets are the wire contract.
//
// ZT_Message_PhysicalObject_ClientUpdate (64 bytes; ammunition crates,
// animals, physics objects, pickups, search lights):
//   off  field                       type  bits          change test
//     0  flags (damage enabled,      16    3 of 32       any change
//        has a brain, brain on a gamescene)
//     4  orientation x, y, z, w      15    128           beyond 0.01
//    20  position                    12    96            beyond 0.01
//    32  health                      13    the engine record's accuracy (8 bits over 0-255, 1.0)
//    36  skin id                      5    32            any change
//    40  animation id                 5    32            any change
//    44  animation flags              4    32            any change
//    48  physical-object flags       14    17 of 32      any change
//    52  parent guid                 18    32            any change
//    56  parent marker hash           5    32            any change
//    60  blueprint hash               5    32            any change
//
// ZT_Message_ActorPhysicalObject_ClientUpdate (64 bytes; actors): flags
// (damage enabled, brain on a gamescene; 2 bits), orientation, position,
// health (9 bits over 0-511, 1.0), physical-object flags, parent guid and
// marker, blueprint hash, then the layer sequence's id (52), step + 1 (56,
// 10 bits, 0 = none) and time (60, 26 bits over 0-65535, 0.001).
//
// ZT_Message_VehiclePhysicalObject_ClientUpdate (52 bytes; vehicles): flags
// (damage enabled; 1 bit), orientation (beyond 0.00001), position (beyond
// 0.001), health (9 bits over 0-511), physical-object flags, parent guid
// and marker, blueprint hash.
//
// The client halves read them with ZT_ClientEntity_PhysicalObject::
// ProcessClientUpdate.
//
// Threads: Fill* on the client-update workers (they only read the object);
// RegisterFields on the main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstddef>

class Tolva_NetMsg;
class Tolva_ServerEntity_PhysicalObject;

struct ZT_Message_PhysicalObject_ClientUpdate
{
    static constexpr unsigned int kuFlagDamageEnabled = 1u << 0;
    static constexpr unsigned int kuFlagHasBrain = 1u << 1;
    static constexpr unsigned int kuFlagBrainOnGamescene = 1u << 2;
    static constexpr unsigned int kuFieldCount = 11;

    unsigned int uFlags = 0;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    unsigned int uSkinID = 0;
    unsigned int uAnimID = 0;
    int iAnimFlags = 0;
    unsigned int uPhysicalObjectFlags = 0;
    unsigned int uParentGuid = 999;
    unsigned int uParentMarkerHash = 0;
    unsigned int uBlueprintHash = 0;

    void FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject);
    // False when the type refused a field (its capacity or record size).
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_PhysicalObject_ClientUpdate) == 64);
static_assert(offsetof(ZT_Message_PhysicalObject_ClientUpdate, fHealth) == 32);
static_assert(offsetof(ZT_Message_PhysicalObject_ClientUpdate, uBlueprintHash) == 60);

struct ZT_Message_ActorPhysicalObject_ClientUpdate
{
    static constexpr unsigned int kuFlagDamageEnabled = 1u << 0;
    static constexpr unsigned int kuFlagBrainOnGamescene = 1u << 1;
    static constexpr unsigned int kuFieldCount = 11;
    static constexpr unsigned int kuNoStep = 0xFFFF;

    unsigned int uFlags = 0;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    unsigned int uPhysicalObjectFlags = 0;
    unsigned int uParentGuid = 999;
    unsigned int uParentMarkerHash = 0;
    unsigned int uBlueprintHash = 0;
    unsigned int uSequenceID = 0;
    unsigned int uSequenceStepPlusOne = 0;
    float fSequenceTime = 0.0f;

    void FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject);
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_ActorPhysicalObject_ClientUpdate) == 64);
static_assert(offsetof(ZT_Message_ActorPhysicalObject_ClientUpdate, uSequenceID) == 52);
static_assert(offsetof(ZT_Message_ActorPhysicalObject_ClientUpdate, fSequenceTime) == 60);

struct ZT_Message_VehiclePhysicalObject_ClientUpdate
{
    static constexpr unsigned int kuFlagDamageEnabled = 1u << 0;
    static constexpr unsigned int kuFieldCount = 8;

    unsigned int uFlags = 0;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xPosition;
    float fHealth = 0.0f;
    unsigned int uPhysicalObjectFlags = 0;
    unsigned int uParentGuid = 999;
    unsigned int uParentMarkerHash = 0;
    unsigned int uBlueprintHash = 0;

    void FillPhysicalObject(Tolva_ServerEntity_PhysicalObject const* pxObject);
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_VehiclePhysicalObject_ClientUpdate) == 52);
static_assert(offsetof(ZT_Message_VehiclePhysicalObject_ClientUpdate, uBlueprintHash) == 48);
