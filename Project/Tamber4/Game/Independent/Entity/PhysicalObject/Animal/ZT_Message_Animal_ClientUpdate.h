#pragma once
// The animal's client update (engine message 168, 12 fields, 68 bytes): the
// game physical object's update, then the brain's alert state.
//
//   off  field                                   type
//     0  the game physical object's update       (its 11 fields)
//    64  alert state                             32-bit integer sent in 3
//                                                bits, on any change
//
// Threads: filled on the client-update workers; RegisterFields on the main
// thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"

class ZT_ServerEntity_Animal;

struct ZT_Message_Animal_ClientUpdate
{
    static constexpr unsigned int kuFieldCount = ZT_Message_PhysicalObject_ClientUpdate::kuFieldCount + 1;
    static constexpr unsigned int kuAlertStateBits = 3;

    ZT_Message_PhysicalObject_ClientUpdate xPhysical;
    int iAlertState = 5;

    void Fill(ZT_ServerEntity_Animal const& rxAnimal);
    // For message 168 only: the replicated description of (168, class),
    // true; any other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_Animal_ClientUpdate) == 68);
static_assert(offsetof(ZT_Message_Animal_ClientUpdate, iAlertState) == 64);
