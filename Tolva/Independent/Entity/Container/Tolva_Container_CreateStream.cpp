/*
 * Writes and reads the per-part records of a container's create stream. Each writer gives its
 * record's full size to BeginRecord and writes the fields only if that much fits, in the same
 * order as the matching reader takes them. A change to a record must therefore change its size,
 * its writer and its reader together.
 */
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"

namespace Tolva_Container_CreateStream_Local
{
namespace
{
// A record is written whole or not at all: a create stream that ran out of
// room must not carry half a record the reader would take for the next one.
bool BeginRecord(Tolva_Container_Create_Stream& rxStream, unsigned int uBytes)
{
    // uBytes must equal what the caller then writes, or the room test no longer holds for the
    // record.
    if (!rxStream.HasRoomToWrite(uBytes))
    {
        // The refusal stays set while later, smaller records can still go in: at position 16360,
        // 24 bytes are left, so a 32-byte record is refused but an 8-byte one fits.
        rxStream.Refuse();
        return false;
    }
    rxStream.CountRecord();
    return true;
}
} // namespace
} // namespace Tolva_Container_CreateStream_Local

namespace CSL = Tolva_Container_CreateStream_Local;

Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_PhysicsParam const& rxParam)
{
    // 4 for the id, 12 for the position and 16 for the orientation. The id is written first
    // although the struct holds it last, so the struct cannot be copied as one block.
    if (CSL::BeginRecord(rxStream, 32))
        rxStream << rxParam.uUniqueID << rxParam.xPosition << rxParam.xOrientation;
    return rxStream;
}

Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_FloatParam const& rxParam)
{
    if (CSL::BeginRecord(rxStream, 8))
        rxStream << rxParam.uUniqueID << rxParam.fValue;
    return rxStream;
}

Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_SharedMeshCachedData const& rxData)
{
    // 4 + 16 + 12 + 12 bytes.
    if (CSL::BeginRecord(rxStream, 44))
        rxStream << rxData.uUniqueID << rxData.xOrientation << rxData.xFirst << rxData.xSecond;
    return rxStream;
}

Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_OverrideState const& rxState)
{
    // 4 + 4 bytes, then eight hashes of 4.
    if (!CSL::BeginRecord(rxStream, 40))
        return rxStream;
    rxStream << rxState.uUniqueID << rxState.uOverrideFlags;
    for (unsigned int const uHash : rxState.auStateHashes)
        rxStream << uHash;
    return rxStream;
}

Tolva_Container_Create_Stream& operator<<(Tolva_Container_Create_Stream& rxStream, Tolva_Container_ForcedOffInstanceParam const& rxParam)
{
    if (CSL::BeginRecord(rxStream, 4))
        rxStream << rxParam.uUniqueID;
    return rxStream;
}

Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_PhysicsParam& rxParam)
{
    // The chain stops at the first failed Read and may leave the record partly filled, so callers
    // must check IsOk before using it.
    rxStream.Read(rxParam.uUniqueID) && rxStream.Read(rxParam.xPosition) && rxStream.Read(rxParam.xOrientation);
    return rxStream;
}

Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_FloatParam& rxParam)
{
    rxStream.Read(rxParam.uUniqueID) && rxStream.Read(rxParam.fValue);
    return rxStream;
}

Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_SharedMeshCachedData& rxData)
{
    rxStream.Read(rxData.uUniqueID) && rxStream.Read(rxData.xOrientation) && rxStream.Read(rxData.xFirst) && rxStream.Read(rxData.xSecond);
    return rxStream;
}

Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_OverrideState& rxState)
{
    // Read in one block: the struct is exactly 40 bytes and holds its fields in the order they
    // were written.
    rxStream.Read(rxState);
    return rxStream;
}

Tolva_Container_Create_Stream& operator>>(Tolva_Container_Create_Stream& rxStream, Tolva_Container_ForcedOffInstanceParam& rxParam)
{
    rxStream.Read(rxParam.uUniqueID);
    return rxStream;
}
