#pragma once
// The traps' message payloads.
//
// ZT_Message_CreateTrap (68 bytes, what places a trap):
//   off  field                                     type
//     0  position                                  3 x f32
//    12  orientation quaternion x, y, z, w         4 x f32
//    28  item blueprint hash of the trap           u32
//    32  wire end position                         3 x f32
//    44  wire end orientation x, y, z, w           4 x f32
//    60  chained                                   u8 (then 3 bytes of padding)
//    64  chained partner trap guid (999 none)      u32
// Read refuses a payload of another length, a number that is not finite or
// a quaternion of no length (a console line); both quaternions come back
// normalised.
//
// ZT_Message_DefuseTrap (12 bytes): word 0 and word 1 guids, byte 8 a flag
// (what they mean depends on the message). Read refuses a short payload;
// ReadActor takes word 0 alone (4 bytes at least: the AI's removal sends
// only the soldier's guid).
//
// ZT_Message_TrapClientUpdate (engine client update 168, 22 fields, 96
// bytes): the engine physical object's update, then at 92 the launched flag
// and at 93 the chained flag (8 bits each, any change sent).
//
// Threads: values only; RegisterFields during start-up.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"

#include <cstddef>

class ZT_ServerEntity_Trap;

struct ZT_Message_CreateTrap
{
    static constexpr unsigned int kuBytes = 68;

    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    unsigned int uBlueprintHash = 0;
    Tolva_Vector_3 xWireEndPosition;
    Tolva_Quat xWireEndOrientation;
    bool bChained = false;
    unsigned int uChainedPartnerGuid = 999;

    // From a payload of kuBytes; false (a console line naming uSender) and
    // rxOut unchanged otherwise.
    static bool Read(unsigned char const* puc, unsigned int uSize, unsigned int uSender, ZT_Message_CreateTrap& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};

struct ZT_Message_DefuseTrap
{
    static constexpr unsigned int kuBytes = 12;

    unsigned int uWord0 = 999;
    unsigned int uWord1 = 999;
    bool bFlag = false;

    static bool Read(unsigned char const* puc, unsigned int uSize, unsigned int uTrap, ZT_Message_DefuseTrap& rxOut);
    static bool ReadActor(unsigned char const* puc, unsigned int uSize, unsigned int uTrap, ZT_Message_DefuseTrap& rxOut);
    void Write(unsigned char (&aucOut)[kuBytes]) const;
};

struct ZT_Message_TrapClientUpdate
{
    static constexpr unsigned int kuFieldCount = Tolva_Message_PhysicalObject_ClientUpdate::kuFieldCount + 2;

    Tolva_Message_PhysicalObject_ClientUpdate xPhysical;
    unsigned char ucLaunched = 0;
    unsigned char ucChained = 0;
    unsigned char aucPadding[2] = {};

    void FillMine(ZT_ServerEntity_Trap const* pxTrap);
    // For message 168 only: the replicated description of (168, class),
    // true; any other identifier registers nothing, false.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usSubID);
    static bool RegisterFields(Tolva_NetMsg* pxType);
};
static_assert(sizeof(ZT_Message_TrapClientUpdate) == 96);
static_assert(offsetof(ZT_Message_TrapClientUpdate, ucLaunched) == 92);
static_assert(offsetof(ZT_Message_TrapClientUpdate, ucChained) == 93);
