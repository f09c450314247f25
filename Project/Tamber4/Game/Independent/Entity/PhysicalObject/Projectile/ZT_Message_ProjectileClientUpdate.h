#pragma once
// The client updates of projectiles (engine message 168): the engine
// physical object's 92-byte update followed by the projectile's fields, each
// registered so that any change is sent.
//
// ZT_Message_ProjectileClientUpdate (27 fields, 148 bytes):
//   off  field                                   type
//     0  the engine physical object's update     (its 20 fields)
//    92  blueprint type hash                     unsigned 32
//    96  owner guid                              unsigned 32
//   100  damage multiplier                       float
//   104  visual start position                   vector
//   116  visual start orientation                quaternion
//   132  launch velocity                         vector
//   144  flags                                   3 bits of 32: kuFlag*
//
// ZT_Message_GenericProjectileClientUpdate (29 fields, 156 bytes):
//   148  attached guid                           guid
//   152  strike flags                            2 bits of 32
//
// Threads: main thread.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"

#include <cstddef>

struct ZT_Message_ProjectileClientUpdate
{
    static constexpr unsigned int kuFieldCount = Tolva_Message_PhysicalObject_ClientUpdate::kuFieldCount + 7;
    static constexpr unsigned int kuFlagPhysical = 1u << 0; // bit 0 of the engine object's flags
    static constexpr unsigned int kuFlagLaunched = 1u << 1;
    static constexpr unsigned int kuFlagExplosive = 1u << 2; // the generic kind only

    Tolva_Message_PhysicalObject_ClientUpdate xPhysical;
    unsigned int uBlueprintTypeHash = 0;
    unsigned int uOwnerGuid = 999;
    float fDamageMultiplier = 1.0f;
    Tolva_Vector_3 xVisualStartPosition;
    Tolva_Quat xVisualStartOrientation;
    Tolva_Vector_3 xLaunchVelocity;
    unsigned int uFlags = 0;

    // The projectile's fields after the engine's (false: refused).
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_ProjectileClientUpdate) == 148);
static_assert(offsetof(ZT_Message_ProjectileClientUpdate, uBlueprintTypeHash) == 92);
static_assert(offsetof(ZT_Message_ProjectileClientUpdate, xVisualStartOrientation) == 116);
static_assert(offsetof(ZT_Message_ProjectileClientUpdate, uFlags) == 144);

struct ZT_Message_GenericProjectileClientUpdate
{
    static constexpr unsigned int kuFieldCount = ZT_Message_ProjectileClientUpdate::kuFieldCount + 2;
    static constexpr unsigned int kuStrikeCalled = 1u << 0;
    static constexpr unsigned int kuStrikeBeingCreated = 1u << 1;

    ZT_Message_ProjectileClientUpdate xProjectile;
    unsigned int uAttachedGuid = 999;
    unsigned int uStrikeFlags = 0;

    // For message 168 only: the replicated description of (168, class),
    // true; any other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_GenericProjectileClientUpdate) == 156);
static_assert(offsetof(ZT_Message_GenericProjectileClientUpdate, uAttachedGuid) == 148);
static_assert(offsetof(ZT_Message_GenericProjectileClientUpdate, uStrikeFlags) == 152);
