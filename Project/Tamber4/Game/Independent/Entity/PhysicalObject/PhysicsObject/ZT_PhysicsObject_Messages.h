#pragma once
// The physics props' client update, message 168 (68 bytes, 15 fields): the
// game physical object's update (ZT_Message_PhysicalObject_ClientUpdate),
// then four bytes: movement switch 1 (64), movement switch 2 (65), switch 3
// (66) and at rest (67: the body is static and the prop has no parent).
//
// Threads: Fill on the client-update workers (it only reads the prop).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"

class ZT_ServerEntity_PhysicsObject;

struct ZT_Message_PhysicsObject_ClientUpdate
{
    static constexpr unsigned short kusMsgID = 168;
    static constexpr unsigned int kuFieldCount = 15;
    static constexpr unsigned int kuBytes = 68;

    ZT_Message_PhysicalObject_ClientUpdate xPhysicalObject;
    unsigned char ucMoveSwitch1 = 0;
    unsigned char ucMoveSwitch2 = 0;
    unsigned char ucSwitch3 = 1;
    unsigned char ucAtRest = 0;

    void Fill(ZT_ServerEntity_PhysicsObject const& rxProp);
    // For message id 168 only: the replicated type (168, the class id
    // given, 15 fields, 68 bytes) with its fields; false otherwise.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_PhysicsObject_ClientUpdate) == ZT_Message_PhysicsObject_ClientUpdate::kuBytes);
static_assert(offsetof(ZT_Message_PhysicsObject_ClientUpdate, ucMoveSwitch1) == 64);
static_assert(offsetof(ZT_Message_PhysicsObject_ClientUpdate, ucAtRest) == 67);
