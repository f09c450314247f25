#pragma once
// The search light's client update (engine message 168, 12 fields, 76
// bytes): the game physical object's update, then the point-at direction.
//
//   off  field                                   type
//     0  the game physical object's update       (its 11 fields)
//    64  point-at direction                      vector, sent when it moves
//                                                by more than 0.001 (squared)
//
// Threads: filled on the client-update workers; RegisterFields on the main
// thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_Message_PhysicalObject_ClientUpdate.h"

struct ZT_Message_SearchLight_ClientUpdate
{
    static constexpr unsigned int kuFieldCount = ZT_Message_PhysicalObject_ClientUpdate::kuFieldCount + 1;
    static constexpr float kfDirectionThresholdSq = 0.001f;

    ZT_Message_PhysicalObject_ClientUpdate xPhysical;
    Tolva_Vector_3 xDirection{0.0f, 0.0f, 1.0f};

    // For message 168 only: the replicated description of (168, class),
    // true; any other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_SearchLight_ClientUpdate) == 76);
static_assert(offsetof(ZT_Message_SearchLight_ClientUpdate, xDirection) == 64);
