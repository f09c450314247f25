/*
 * Describes one replicated message type to the network layer: a plain struct holds the values, and
 * Get tells the message object where in that struct each field lies, how wide it is and which type
 * it has. Get looks the type up first and builds it on a miss, so its users need not agree on who
 * calls first. The struct and the registrations have to be changed together, as the widths are
 * written out by hand.
 */
#pragma once
// The replicated record type of the netmsg_record harness and its seeds: one
// field of every type, so that every field reader sees the fuzzed bits.
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cstddef>

namespace Tolva_FuzzNetMsgTypes
{
struct Record
{
    // Registered at the literal offsets 0, 1, 2, 4, 8 and 12, so this array has to stay first in
    // the struct. Bytes 6 and 7 belong to no field.
    unsigned char aucIntegers[16];   // 8-, 16- and 32-bit integers
    float fFloat;
    float afVector3[3];
    float afVector2[2];
    float afEuler[3];
    float afQuat[4];
    float afUpright[4];
    float afPosition[3];
    float fRanged;
    unsigned char ucIntBits;
    // Fills the gap between the single byte and the next float, which needs a multiple of four.
    unsigned char aucPad[3];
    float afCompressedQuat[4];
    unsigned int uBitField;
    unsigned int auString[6];
    unsigned int uGuid;
    unsigned int uContainer;
    float afOptionalPosition[3];
    float afOptionalQuat[4];
};

constexpr unsigned short kusMsgID = 0x8030;
// The delta_package harness's client holds a reference record for one guid
// and a replicated instance for another.
constexpr unsigned int kuDeltaReferenceGuid = 1001;
constexpr unsigned int kuDeltaSlaveGuid = 1002;

// Registers the type unless it is registered and answers it.
inline Tolva_NetMsg* Get()
{
    if (Tolva_NetMsg* pxType = Tolva_NetMsg::FindNetMsgObject(kusMsgID, 0))
        return pxType;
    // The id and the 0 have to match the lookup above, or a later call would miss this type and
    // build another.
    Tolva_NetMsg* pxType = new Tolva_NetMsg(kusMsgID, 0, 24, sizeof(Record));
    auto const Any = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT8, 0, 8, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT8, 1, 8, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT16, 2, 16, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT16, 4, 16, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_INT32, 8, 32, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, 12, 32, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_FLOAT, offsetof(Record, fFloat), 32, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR3, offsetof(Record, afVector3), 96, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_VECTOR2, offsetof(Record, afVector2), 64, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_EULER3, offsetof(Record, afEuler), 96, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_QUAT, offsetof(Record, afQuat), 128, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UPRIGHT_QUAT, offsetof(Record, afUpright), 128, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(Record, afPosition), 96, 1, Any, 0.0f);
    pxType->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, offsetof(Record, fRanged), 32, 9, -5.0f, 5.0f, 1, Any, 0.0f);
    pxType->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, offsetof(Record, ucIntBits), 8, 5, 1, Any);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_QUAT, offsetof(Record, afCompressedQuat), 128, 1, Any, 0.0f);
    // The widths add up to the 10 passed below and their number is the 3, so a change here needs
    // those arguments changed too.
    char const acWidths[] = { 2, 7, 1 };
    pxType->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, offsetof(Record, uBitField), 32, 10, 3, Any, acWidths);
    // The 6 counts the elements of auString, which take 24 bytes; it is not a size in bytes.
    pxType->RegisterUnicodeStringField(nullptr, TOLVA_NETMSG_FIELD_WIDE_STRING, offsetof(Record, auString), 6, Any);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(Record, uGuid), 32, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_CONTAINER_ID, offsetof(Record, uContainer), 32, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_OPTIONAL_POSITION, offsetof(Record, afOptionalPosition), 96, 1, Any, 0.0f);
    pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_OPTIONAL_QUAT, offsetof(Record, afOptionalQuat), 128, 1, Any, 0.0f);
    pxType->EndRegistration();
    return pxType;
}
} // namespace Tolva_FuzzNetMsgTypes
