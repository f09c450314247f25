/*
 * Turns a Fields record into a bit-packed block and back, and carries the block through a stream
 * behind its byte count. The bits hold no tags, so each packing function has an unpacking twin
 * that must handle the same fields in the same order and widths; a change to one side alone shifts
 * everything after it. Identity must come before links, because the player bit it carries decides
 * whether a later float is present. Single reads are not checked: running out of bits is tested
 * after the head, before the animation data and after the tail.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>

namespace ZT_Actor_CreateStream_Local
{
namespace
{
using C = ZT_Compression;
using Fields = ZT_Actor_CreateStream::Fields;

// First-flag bits that travel singly after the control state and the two player flags. The array
// order is the stream order for both sides, and the set must match kuTravellingFlags: a bit added
// there alone would not be sent.
constexpr unsigned int kauFlagBits[4] = {1u << 11, 1u << 12, 1u << 16, 1u << 29};

// Copies the bit pattern rather than converting the value, so the float arrives exactly as it
// left; 1.0f travels as 0x3F800000.
void PackRawFloat(Tolva_BitPacker& rxPacker, float fValue)
{
    unsigned int u = 0;
    std::memcpy(&u, &fValue, 4);
    rxPacker.Pack(u, 32);
}
float UnpackRawFloat(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const u = rxUnpacker.Unpack(32);
    float f = 0.0f;
    std::memcpy(&f, &u, 4);
    return f;
}
// A failed read leaves nothing in the reader, so the whole body then fails.
int UnpackSigned(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits)
{
    int i = 0;
    C::UnpackIntBits(rxUnpacker, i, uBits);
    return i;
}
void PackFlag(Tolva_BitPacker& rxPacker, unsigned int uWord, unsigned int uBit) { C::PackBool(rxPacker, (uWord & uBit) != 0); }
// Sets the bit but never clears it, so the caller must give the word a fresh value before the
// first call.
void UnpackFlag(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruWord, unsigned int uBit)
{
    if (C::UnpackBool(rxUnpacker))
        ruWord |= uBit;
}
// A direction that arrived off unit length is made whole again; the zero
// vector stays zero.
Tolva_Vector_3 Renormalised(Tolva_Vector_3 const& xValue)
{
    float const fSquare = xValue.x * xValue.x + xValue.y * xValue.y + xValue.z * xValue.z;
    float const fOff = fSquare - 1.0f;
    // Near-unit vectors come back untouched, and the zero test keeps the division below from
    // dividing by zero. For (0, 0, 0.5) the square is 0.25 and the scale 2, which gives (0, 0, 1).
    if (fSquare <= 0.0f || (fOff < 0.00001f && fOff > -0.00001f))
        return xValue;
    float const fScale = 1.0f / __builtin_sqrtf(fSquare);
    return Tolva_Vector_3(xValue.x * fScale, xValue.y * fScale, xValue.z * fScale);
}
// Bounds the index into aafFlagStartPositions. Packer and unpacker both go through it, so a count
// of 5 is handled as 2 on either side.
unsigned int FlagTeams(Fields const& rxFields)
{
    return rxFields.uFlagTeams < ZT_Actor_CreateStream::kuMaxFlagTeams ? rxFields.uFlagTeams : ZT_Actor_CreateStream::kuMaxFlagTeams;
}
} // namespace
} // namespace ZT_Actor_CreateStream_Local

// -------------------------------------------------------------------------
// Packing.

void ZT_Actor_CreateStream::PackHead(Tolva_BitPacker& rxPacker, Fields const& rxFields)
{
    ZT_Compression::PackGuid(rxPacker, rxFields.uPlayerInfoGuid);
}

void ZT_Actor_CreateStream::PackBody(Tolva_BitPacker& rxPacker, Fields const& rxFields, Tolva_Animation_Layer_SaveData const& rxAnimSaveData)
{
    PackPlacement(rxPacker, rxFields);
    PackIdentity(rxPacker, rxFields);
    PackLinks(rxPacker, rxFields);
    rxAnimSaveData.Pack(rxPacker);
    PackTail(rxPacker, rxFields);
}

void ZT_Actor_CreateStream::PackPlacement(Tolva_BitPacker& rxPacker, Fields const& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    C::PackUnitVector(rxPacker, rxFields.xAimDirection);
    C::PackUnitVector(rxPacker, rxFields.xCameraDirection);
    C::PackUnitVector(rxPacker, rxFields.xMovementDirection);
    C::PackUIntBits(rxPacker, rxFields.auTemplateWords[0], 32);
    C::PackUIntBits(rxPacker, rxFields.auTemplateWords[1], 32);
    C::PackPositionVector(rxPacker, rxFields.xTemplatePosition);
    C::PackQuat(rxPacker, rxFields.xTemplateOrientation);
    // One bit per flag, lowest first: flags of 5 go out as 1, 0, 1. Bits above the third are
    // dropped.
    for (unsigned int uBit = 0; uBit < 3; ++uBit)
        PackFlag(rxPacker, rxFields.uTemplateFlags, 1u << uBit);
}

void ZT_Actor_CreateStream::PackIdentity(Tolva_BitPacker& rxPacker, Fields const& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    // The control state has four bits but takes eight in the stream, the upper four being zero.
    // First flags of 0x13 send 3 here, and the player bit (0x10) follows as its own bool.
    C::PackUIntBits(rxPacker, rxFields.uFirstFlags & 0x0Fu, 8);
    PackFlag(rxPacker, rxFields.uFirstFlags, kuPlayerFlag);
    PackFlag(rxPacker, rxFields.uFirstFlags, kuPlayerUnderAIFlag);
    C::PackBool(rxPacker, rxFields.bDeadBody);
    C::PackHashID(rxPacker, rxFields.uActorHash);
    for (unsigned int uBit : kauFlagBits)
        PackFlag(rxPacker, rxFields.uFirstFlags, uBit);
    C::PackGuid(rxPacker, rxFields.uBoobyTrapGuid);
    // Three bits hold 0 to 7, so a speed or stance value of 8 or more would need a wider field on
    // both sides.
    C::PackUIntBits(rxPacker, rxFields.uMovementSpeed, 3);
    C::PackUIntBits(rxPacker, rxFields.uStance, 3);
    C::PackIntBits(rxPacker, rxFields.iObstacleTraversalState, 6);
    C::PackHashID(rxPacker, rxFields.uAttractorTypeHash);
    for (unsigned int uHash : rxFields.auSkinHashes)
        C::PackHashID(rxPacker, uHash);
    PackRawFloat(rxPacker, rxFields.fHeartRate);
}

void ZT_Actor_CreateStream::PackLinks(Tolva_BitPacker& rxPacker, Fields const& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    C::PackGuid(rxPacker, rxFields.uTurretGuid);
    // Signed form, because -1 stands for none in both the vehicle type and the seat. One sign bit
    // and four of magnitude reach 15.
    C::PackIntBits(rxPacker, rxFields.iVehicleType, 5);
    C::PackIntBits(rxPacker, rxFields.iPassengerSeat, 5);
    C::PackGuid(rxPacker, rxFields.uVehicleGuid);
    for (unsigned int uHash : rxFields.auAppearanceHashes)
        C::PackHashID(rxPacker, uHash);
    C::PackHashID(rxPacker, rxFields.uSkinElementBlueprintHash);
    C::PackGuid(rxPacker, rxFields.uTrapTargetGuid);
    C::PackBool(rxPacker, rxFields.bCorpseBoolA);
    C::PackGuid(rxPacker, rxFields.uCarriedBodyGuid);
    C::PackGuid(rxPacker, rxFields.uCarrierGuid);
    C::PackHashID(rxPacker, rxFields.auEnemyTypeHashes[0]);
    C::PackHashID(rxPacker, rxFields.auEnemyTypeHashes[1]);
    // A player's stream is 32 bits shorter here. The test may rest only on what PackIdentity has
    // already sent, since the reader decides by the same bit.
    if (!rxFields.IsPlayer())
        PackRawFloat(rxPacker, rxFields.fAIFloatA);
    C::PackBool(rxPacker, rxFields.bCarryingFlag);
    // The team count itself is not sent, so the reader must already hold the same one. Two teams
    // add 2 x 3 x 32 = 192 bits; no teams add nothing.
    for (unsigned int uTeam = 0; uTeam < FlagTeams(rxFields); ++uTeam)
        for (float fValue : rxFields.aafFlagStartPositions[uTeam])
            PackRawFloat(rxPacker, fValue);
    // These go in hash form, where a zero word costs a single bit, so thirteen unused words take
    // 13 bits.
    for (unsigned int uWord : rxFields.auAppearanceWords)
        C::PackHashID(rxPacker, uWord);
}

void ZT_Actor_CreateStream::PackTail(Tolva_BitPacker& rxPacker, Fields const& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    // In the int16 form the value is sent plus one, so the default of -1 travels as 0.
    C::PackInt(rxPacker, rxFields.aiKeptIndices[0]);
    C::PackInt(rxPacker, rxFields.aiKeptIndices[1]);
    C::PackBool(rxPacker, rxFields.bBeingSeen);
    C::PackBool(rxPacker, rxFields.bInAirlock);
    C::PackBool(rxPacker, rxFields.bMirroredA);
    C::PackUIntBits(rxPacker, rxFields.uDesignerFlags, 5);
    PackRawFloat(rxPacker, rxFields.fCorpseSearchModifier);
    // One sign bit and three of magnitude: -3 goes out as sign 0 and magnitude 3, and 3 as sign 1
    // and magnitude 3.
    C::PackIntBits(rxPacker, rxFields.iBrainAlertState, 4);
    C::PackHashID(rxPacker, rxFields.uBrainStateHash);
    C::PackBool(rxPacker, rxFields.bMirroredG);
    for (bool bStatic : rxFields.abHUDStatics)
        C::PackBool(rxPacker, bStatic);
    C::PackBool(rxPacker, rxFields.bAIIncapacitated);
    C::PackGuid(rxPacker, rxFields.uRepairingVehicleGuid);
    for (bool bMirrored : rxFields.abMirroredCDEF)
        C::PackBool(rxPacker, bMirrored);
    C::PackInt(rxPacker, rxFields.iKeptIntD);
    C::PackGuid(rxPacker, rxFields.uKeptGuidE);
    C::PackBool(rxPacker, rxFields.bMirroredH);
    C::PackBool(rxPacker, rxFields.bKnockOutPending);
}

// -------------------------------------------------------------------------
// Unpacking: the same fields in the same order.

bool ZT_Actor_CreateStream::UnpackHead(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields)
{
    rxFields.uPlayerInfoGuid = ZT_Compression::UnpackGuid(rxUnpacker);
    // Lets the caller stop before it reads the physical object's data from the same unpacker. The
    // guid field has been overwritten by then, even on false.
    return !rxUnpacker.HasOverrun();
}

bool ZT_Actor_CreateStream::UnpackBody(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields, Tolva_Animation_Layer_SaveData& rxAnimSaveData)
{
    UnpackPlacement(rxUnpacker, rxFields);
    UnpackIdentity(rxUnpacker, rxFields);
    UnpackLinks(rxUnpacker, rxFields);
    // The overrun test comes first, so the animation data is not touched once the bits have run
    // out. If either test fails, the tail fields keep what they held before the call.
    if (rxUnpacker.HasOverrun() || !rxAnimSaveData.Unpack(rxUnpacker))
        return false;
    UnpackTail(rxUnpacker, rxFields);
    return !rxUnpacker.HasOverrun();
}

void ZT_Actor_CreateStream::UnpackPlacement(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    rxFields.xAimDirection = Renormalised(C::UnpackUnitVector(rxUnpacker));
    rxFields.xCameraDirection = Renormalised(C::UnpackUnitVector(rxUnpacker));
    rxFields.xMovementDirection = Renormalised(C::UnpackUnitVector(rxUnpacker));
    rxFields.auTemplateWords[0] = C::UnpackUIntBits(rxUnpacker, 32);
    rxFields.auTemplateWords[1] = C::UnpackUIntBits(rxUnpacker, 32);
    C::UnpackPositionVector(rxUnpacker, rxFields.xTemplatePosition);
    C::UnpackQuat(rxUnpacker, rxFields.xTemplateOrientation);
    // UnpackFlag can only add bits, so flags left from an earlier use of the record must go first.
    rxFields.uTemplateFlags = 0;
    for (unsigned int uBit = 0; uBit < 3; ++uBit)
        UnpackFlag(rxUnpacker, rxFields.uTemplateFlags, 1u << uBit);
}

void ZT_Actor_CreateStream::UnpackIdentity(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    // Assigning the whole word also clears old high bits, so this must come before the UnpackFlag
    // calls. The mask drops the four padding bits, which keeps them from being taken for flags
    // such as the player bit.
    rxFields.uFirstFlags = C::UnpackUIntBits(rxUnpacker, 8) & 0x0Fu;
    UnpackFlag(rxUnpacker, rxFields.uFirstFlags, kuPlayerFlag);
    UnpackFlag(rxUnpacker, rxFields.uFirstFlags, kuPlayerUnderAIFlag);
    rxFields.bDeadBody = C::UnpackBool(rxUnpacker);
    rxFields.uActorHash = C::UnpackHashID(rxUnpacker);
    for (unsigned int uBit : kauFlagBits)
        UnpackFlag(rxUnpacker, rxFields.uFirstFlags, uBit);
    rxFields.uBoobyTrapGuid = C::UnpackGuid(rxUnpacker);
    rxFields.uMovementSpeed = C::UnpackUIntBits(rxUnpacker, 3);
    rxFields.uStance = C::UnpackUIntBits(rxUnpacker, 3);
    rxFields.iObstacleTraversalState = UnpackSigned(rxUnpacker, 6);
    rxFields.uAttractorTypeHash = C::UnpackHashID(rxUnpacker);
    for (unsigned int& ruHash : rxFields.auSkinHashes)
        ruHash = C::UnpackHashID(rxUnpacker);
    rxFields.fHeartRate = UnpackRawFloat(rxUnpacker);
}

void ZT_Actor_CreateStream::UnpackLinks(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    rxFields.uTurretGuid = C::UnpackGuid(rxUnpacker);
    rxFields.iVehicleType = UnpackSigned(rxUnpacker, 5);
    rxFields.iPassengerSeat = UnpackSigned(rxUnpacker, 5);
    rxFields.uVehicleGuid = C::UnpackGuid(rxUnpacker);
    for (unsigned int& ruHash : rxFields.auAppearanceHashes)
        ruHash = C::UnpackHashID(rxUnpacker);
    rxFields.uSkinElementBlueprintHash = C::UnpackHashID(rxUnpacker);
    rxFields.uTrapTargetGuid = C::UnpackGuid(rxUnpacker);
    rxFields.bCorpseBoolA = C::UnpackBool(rxUnpacker);
    rxFields.uCarriedBodyGuid = C::UnpackGuid(rxUnpacker);
    rxFields.uCarrierGuid = C::UnpackGuid(rxUnpacker);
    rxFields.auEnemyTypeHashes[0] = C::UnpackHashID(rxUnpacker);
    rxFields.auEnemyTypeHashes[1] = C::UnpackHashID(rxUnpacker);
    // Keyed on the stream's own player bit, as the writer keys it.
    if (!rxFields.IsPlayer())
        rxFields.fAIFloatA = UnpackRawFloat(rxUnpacker);
    rxFields.bCarryingFlag = C::UnpackBool(rxUnpacker);
    // The count is an input here, not something read. With 0 set where the writer had 2, the 192
    // bits of positions would be read as appearance words and all later fields would shift.
    // Positions of teams beyond the count keep their old values.
    for (unsigned int uTeam = 0; uTeam < FlagTeams(rxFields); ++uTeam)
        for (float& rfValue : rxFields.aafFlagStartPositions[uTeam])
            rfValue = UnpackRawFloat(rxUnpacker);
    for (unsigned int& ruWord : rxFields.auAppearanceWords)
        ruWord = C::UnpackHashID(rxUnpacker);
}

void ZT_Actor_CreateStream::UnpackTail(Tolva_BitUnpacker& rxUnpacker, Fields& rxFields)
{
    using namespace ZT_Actor_CreateStream_Local;
    rxFields.aiKeptIndices[0] = C::UnpackInt(rxUnpacker);
    rxFields.aiKeptIndices[1] = C::UnpackInt(rxUnpacker);
    rxFields.bBeingSeen = C::UnpackBool(rxUnpacker);
    rxFields.bInAirlock = C::UnpackBool(rxUnpacker);
    rxFields.bMirroredA = C::UnpackBool(rxUnpacker);
    rxFields.uDesignerFlags = C::UnpackUIntBits(rxUnpacker, 5);
    rxFields.fCorpseSearchModifier = UnpackRawFloat(rxUnpacker);
    // Must use the signed reader with the packer's four bits; an unsigned read would take the sign
    // bit as part of the number.
    rxFields.iBrainAlertState = UnpackSigned(rxUnpacker, 4);
    rxFields.uBrainStateHash = C::UnpackHashID(rxUnpacker);
    rxFields.bMirroredG = C::UnpackBool(rxUnpacker);
    for (bool& rbStatic : rxFields.abHUDStatics)
        rbStatic = C::UnpackBool(rxUnpacker);
    rxFields.bAIIncapacitated = C::UnpackBool(rxUnpacker);
    rxFields.uRepairingVehicleGuid = C::UnpackGuid(rxUnpacker);
    for (bool& rbMirrored : rxFields.abMirroredCDEF)
        rbMirrored = C::UnpackBool(rxUnpacker);
    rxFields.iKeptIntD = C::UnpackInt(rxUnpacker);
    rxFields.uKeptGuidE = C::UnpackGuid(rxUnpacker);
    rxFields.bMirroredH = C::UnpackBool(rxUnpacker);
    rxFields.bKnockOutPending = C::UnpackBool(rxUnpacker);
}

// -------------------------------------------------------------------------
// The length-prefixed run.

void ZT_Actor_CreateStream::WriteRun(Tolva_Chunk_Memory_Stream& rxStream, Tolva_BitPacker const& rxPacker, unsigned int uGuid)
{
    unsigned int uBytes = 0;
    unsigned char const* const pucData = rxPacker.GetResult(uBytes);
    // The size test also covers a packer built with more room than kuPackerBytes, whose block
    // Run::Read would refuse. The message is printed before the count is zeroed so that it shows
    // the real size.
    if (rxPacker.HasOverflowed() || uBytes > kuPackerBytes)
    {
        Tolva_CommandConsole::Printf("Actor %u: create stream of %u bytes does not fit in %u, not sent\n", uGuid, uBytes, kuPackerBytes);
        uBytes = 0;
    }
    // The count must match the bytes that follow, so without data it has to be 0.
    if (!pucData)
        uBytes = 0;
    // Written even when it is 0, because Run::Read expects a count in every case.
    rxStream << uBytes;
    if (uBytes)
        rxStream.Write(uBytes, pucData);
}

bool ZT_Actor_CreateStream::Run::Read(Tolva_Chunk_Stream& rxStream, unsigned int uGuid)
{
    // Cleared first, so after a failed read the run counts as empty and bytes from an earlier read
    // are out of reach. The caller must therefore go by the return value to tell a failure from a
    // run that was sent empty.
    m_uBytes = 0;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uBytes = 0;
    if (!xIn.Read(uBytes))
    {
        Tolva_CommandConsole::Printf("Actor %u: create stream cut short\n", uGuid);
        return false;
    }
    // Both limits are checked before any byte is copied: the first protects the fixed array, the
    // second the end of the stream. A count of 1300 passes the first, 1301 does not.
    if (uBytes > kuPackerBytes || !xIn.HasRoomFor(uBytes, 1))
    {
        Tolva_CommandConsole::Printf("Actor %u: create stream claims %u bytes (at most %u, or what the message holds), not read\n", uGuid, uBytes,
                                     kuPackerBytes);
        return false;
    }
    // A count of 0 skips the copy and still succeeds, as that is how the writer says it has
    // nothing to send.
    if (uBytes && !xIn.ReadBytes(m_aucBytes, uBytes))
    {
        Tolva_CommandConsole::Printf("Actor %u: create stream cut short\n", uGuid);
        return false;
    }
    // Set only once all the bytes are in, so GetUnpacker never covers a half-copied block.
    m_uBytes = uBytes;
    return true;
}
