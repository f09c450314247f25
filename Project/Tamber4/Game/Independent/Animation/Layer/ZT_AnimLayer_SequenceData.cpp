// The game's sequence data records: stream forms and their checks.
// Early properties, interpolation targets and finishing are in
// ZT_AnimLayer_SequenceData_Effects.cpp.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_AnimLayer_SequenceData_Local
{
namespace
{
// NaN and both infinities count as not finite; the vector form passes when x, y and z each pass.
bool Finite(float f) { return std::isfinite(f); }
bool Finite(Tolva_Vector_3 const& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Reads one level's version byte; a version past the newest this code
// writes is refused with its line.
bool ReadVersion(Tolva_RecordReader& rxIn, unsigned int uType, uint8_t uNewest, uint8_t& ruVersion)
{
    // A stream that ends here fails without a console line; the message below is kept for a
    // version that is too new.
    if (!rxIn.Read(ruVersion))
        return false;
    // Every version from 0 up to the newest passes, so the caller must know the layout of each.
    // With a newest of 2, bytes 0, 1 and 2 are accepted and 3 is refused, since the length and
    // order of its fields cannot be known.
    if (ruVersion <= uNewest)
        return true;
    Tolva_CommandConsole::Printf("Layer sequence data: type %u has version %u (newest %u); refused", uType, static_cast<unsigned int>(ruVersion),
                                 static_cast<unsigned int>(uNewest));
    return false;
}

// The result is false in every case, which lets a caller print the reason and leave in one return
// statement, or put the call on the right of an "or" as SpeedByteOk does.
bool Refuse(unsigned int uType, char const* szWhat)
{
    Tolva_CommandConsole::Printf("Layer sequence data: type %u has %s; refused", uType, szWhat);
    return false;
}

// Sends three separate floats. The read side takes a vector in one call, so the order x, y, z here
// has to agree with that call.
void WriteVector(Tolva_Chunk_Stream& rxOut, Tolva_Vector_3 const& v) { rxOut << v.x << v.y << v.z; }

// The engine's position-and-direction part, then finite values only.
bool ReadPosAndDir(Tolva_AnimLayer_SequenceData_PosAndDir& rxData, Tolva_Chunk_Stream& rxStream)
{
    // The class name in front of the call switches off virtual dispatch. Without it the call would
    // reach the override of the derived record, which itself starts by calling this helper or a
    // parent that does, and the two would recurse without end.
    if (!rxData.Tolva_AnimLayer_SequenceData_PosAndDir::ReadFromMessageStream(rxStream))
        return false;
    if (!Finite(rxData.m_xPosition) || !Finite(rxData.m_xDirection))
        return Refuse(rxData.GetType(), "a position or direction that is not finite");
    return true;
}

bool SpeedByteOk(unsigned int uType, uint8_t uSpeed)
{
    // The message is printed just for a byte above 4, because the "or" stops at a true left side:
    // 4 passes silently, 5 prints and gives false.
    return uSpeed <= ZT_AnimLayer_SequenceData::kuSpeedUnchanged || Refuse(uType, "a movement speed past 4");
}
} // namespace
} // namespace ZT_AnimLayer_SequenceData_Local

using namespace ZT_AnimLayer_SequenceData_Local;

unsigned int ZT_AnimLayer_SequenceData::ContextMovesType() { return Tolva_GetHashID("ContextMoves"); }

bool ZT_AnimLayer_SequenceData::QuatFromMatrix(Tolva_Matrix_3x3 const& rxMatrix, Tolva_Quat& rxOut)
{
    // rxOut is written on the success path alone, so a caller that gets false still has its old
    // quaternion.
    if (!Tolva_IsFinite(rxMatrix))
        return false;
    // A flattened matrix (determinant about 0) has no rotation to take.
    float const* m = rxMatrix.m;
    // Expansion along the first row of the nine values. The identity gives 1 * (1 * 1 - 0) = 1; a
    // matrix scaled evenly by 0.005 gives about 1.25e-7 and falls under the limit below.
    float const fDeterminant = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    // Written as "not greater" instead of "less or equal" so that a NaN determinant, possible when
    // products of large finite entries overflow, is refused too.
    if (!(std::fabs(fDeterminant) > 1e-6f))
        return false;
    Tolva_Quat xQuat(rxMatrix);
    // The length is tested before it is used as a divisor; a zero or overflowing length would
    // otherwise put NaN, infinity or zeros in the result.
    float const fLength = std::sqrt(xQuat.x * xQuat.x + xQuat.y * xQuat.y + xQuat.z * xQuat.z + xQuat.w * xQuat.w);
    if (!Finite(fLength) || fLength < 1e-6f)
        return false;
    rxOut = Tolva_Quat(xQuat.x / fLength, xQuat.y / fLength, xQuat.z / fLength, xQuat.w / fLength);
    return true;
}

// ---------------------------------------------------------------------------
// ContextSequence and its kinds.

void ZT_AnimLayer_SequenceData_ContextSequence::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    // Each level writes its parent's part first and then its own version and fields. The read
    // functions walk the levels in the same order, so a field moved here must move there as well.
    Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(rxStream);
    rxStream << kuVersion << m_uContextMoveBlueprint;
}

bool ZT_AnimLayer_SequenceData_ContextSequence::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadPosAndDir(*this, rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    // The "and" chain fixes the order: version first, then the field. The field goes straight into
    // the member, so after a false return the record may be half filled and must be dropped.
    // GetType gives the code of the whole record, so a refusal at this level inside a drop record
    // reports 130, not 128.
    return ReadVersion(xIn, GetType(), kuVersion, uVersion) && xIn.Read(m_uContextMoveBlueprint);
}

void ZT_AnimLayer_SequenceData_ContextSequence_Drop::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ContextSequence::WriteToMessageStream(rxStream);
    // The literal 0 is the version of this level. The class has no kuVersion of its own, and that
    // name would find the parent's constant, which belongs to the parent's fields.
    rxStream << uint8_t(0) << m_bDrop;
}

bool ZT_AnimLayer_SequenceData_ContextSequence_Drop::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_AnimLayer_SequenceData_ContextSequence::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.ReadBool(m_bDrop);
}

void ZT_AnimLayer_SequenceData_ContextSequence_Ladder::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ContextSequence::WriteToMessageStream(rxStream);
    // Both integers go out at full width, unlike the kinds in the aiming move below, and are read
    // back straight into the int members.
    rxStream << uint8_t(0) << m_bLadder << m_iLadderType << m_iLadderValue;
}

bool ZT_AnimLayer_SequenceData_ContextSequence_Ladder::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_AnimLayer_SequenceData_ContextSequence::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.ReadBool(m_bLadder) && xIn.Read(m_iLadderType) && xIn.Read(m_iLadderValue);
}

void ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ContextSequence::WriteToMessageStream(rxStream);
    // The kind is kept in an unsigned int but travels as one byte. The constructor already masks
    // it to 8 bits; a larger value assigned directly to the member would be cut here, 300 becoming
    // 44. Dropping the cast would widen the field and shift whatever follows it in the stream.
    rxStream << uint8_t(0) << static_cast<uint8_t>(m_uMoveType) << m_uActorGuid;
    WriteVector(rxStream, m_xTargetPosition);
    WriteVector(rxStream, m_xSideStep);
    rxStream << static_cast<uint8_t>(m_uSideStepType) << m_fSide;
}

bool ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_AnimLayer_SequenceData_ContextSequence::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    // Byte-sized temporaries match the width that was written; reading into the unsigned int
    // members would ask the stream for more than one byte.
    uint8_t uKind = 0;
    uint8_t uSideStepType = 0;
    if (!ReadVersion(xIn, GetType(), 0, uVersion) || !xIn.Read(uKind) || !xIn.Read(m_uActorGuid) || !xIn.Read(m_xTargetPosition) ||
        !xIn.Read(m_xSideStep) || !xIn.Read(uSideStepType) || !xIn.Read(m_fSide))
        return false;
    m_uMoveType = uKind;
    m_uSideStepType = uSideStepType;
    // The vectors and the side value are already in the members at this point, so a refusal does
    // not undo them. The kind and side-step type bytes are taken without a range check.
    if (!Finite(m_xTargetPosition) || !Finite(m_xSideStep) || !Finite(m_fSide))
        return Refuse(GetType(), "a side step that is not finite");
    return true;
}

void ZT_AnimLayer_SequenceData_ObjectInteract::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ContextSequence::WriteToMessageStream(rxStream);
    // Two version bytes follow the engine's part in this record: the context sequence's, written
    // by the call above, and this one.
    rxStream << uint8_t(0) << m_iInteractionKind << m_uObjectGuid;
}

bool ZT_AnimLayer_SequenceData_ObjectInteract::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_AnimLayer_SequenceData_ContextSequence::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.Read(m_iInteractionKind) && xIn.Read(m_uObjectGuid);
}

// ---------------------------------------------------------------------------
// The other position-and-direction records.

void ZT_AnimLayer_SequenceData_Emerge::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(rxStream);
    rxStream << uint8_t(0) << m_iAimingState;
}

bool ZT_AnimLayer_SequenceData_Emerge::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    // Records that sit directly on the engine's position-and-direction class call the helper
    // themselves; the context sequence kinds get the same finite check through their parent's
    // read.
    if (!ReadPosAndDir(*this, rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.Read(m_iAimingState);
}

void ZT_AnimLayer_SequenceData_Melee::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(rxStream);
    // Type goes before variant here and in the read, while SetMeleeParams takes the variant first.
    // Both are ints, so a swap would compile unnoticed.
    rxStream << uint8_t(0) << m_iMeleeType << m_iMeleeVariant << m_bMeleeFlag;
}

bool ZT_AnimLayer_SequenceData_Melee::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadPosAndDir(*this, rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.Read(m_iMeleeType) && xIn.Read(m_iMeleeVariant) && xIn.ReadBool(m_bMeleeFlag);
}

void ZT_AnimLayer_SequenceData_CarryBody::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(rxStream);
    rxStream << kuVersion;
    // The newest form writes all eight flags, in array order. The older forms are the first three
    // or four of them, so the order of the array is part of the stream format.
    for (bool const b : m_abFlags)
        rxStream << b;
    rxStream << m_iCarryValue << m_uBodyGuid;
}

bool ZT_AnimLayer_SequenceData_CarryBody::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadPosAndDir(*this, rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    if (!ReadVersion(xIn, GetType(), kuVersion, uVersion))
        return false;
    // Version 0 has three bools, 1 a fourth, 2 the rest.
    unsigned int const uBools = uVersion == 0 ? 3u : (uVersion == 1 ? 4u : 8u);
    // Flags that an older version does not carry stay false: a version 1 record fills indices 0 to
    // 3 and leaves 4 to 7 clear.
    bool abFlags[8] = {};
    for (unsigned int u = 0; u < uBools; ++u)
        if (!xIn.ReadBool(abFlags[u]))
            return false;
    // These stand in for the two values that versions 0 and 1 lack, and equal the member defaults:
    // 2 and the no-guid value 999.
    int iCarryValue = 2;
    unsigned int uBodyGuid = ZT_AnimLayer_SequenceData::kuNoGuid;
    if (uVersion >= 2 && (!xIn.Read(iCarryValue) || !xIn.Read(uBodyGuid)))
        return false;
    // Copied after the last read has succeeded, so a record cut short leaves this level's members
    // as they were. Copying all eight also clears flags left from an earlier read into the same
    // object.
    for (unsigned int u = 0; u < 8; ++u)
        m_abFlags[u] = abFlags[u];
    m_iCarryValue = iCarryValue;
    m_uBodyGuid = uBodyGuid;
    return true;
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_PosAndDir::WriteToMessageStream(rxStream);
    // The speed byte comes last because version 1 added it; a version 0 record is the same without
    // that final byte.
    rxStream << kuVersion << m_uTraversalState << m_uAttractorID << m_uMovementSpeed;
}

bool ZT_AnimLayer_SequenceData_ObstacleTraversal::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ReadPosAndDir(*this, rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    if (!ReadVersion(xIn, GetType(), kuVersion, uVersion) || !xIn.Read(m_uTraversalState) || !xIn.Read(m_uAttractorID))
        return false;
    // A version 0 record has no speed byte and keeps this 4, which leaves the actor's speed alone
    // and also passes the check below.
    uint8_t uSpeed = ZT_AnimLayer_SequenceData::kuSpeedUnchanged;
    if (uVersion >= 1 && !xIn.Read(uSpeed))
        return false;
    if (!SpeedByteOk(GetType(), uSpeed))
        return false;
    m_uMovementSpeed = uSpeed;
    return true;
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ObstacleTraversal::WriteToMessageStream(rxStream);
    // The version has to be the literal 0: kuVersion here would name the traversal parent's
    // constant, 1, and the read below, which accepts nothing newer than 0, would refuse the
    // record.
    rxStream << uint8_t(0) << m_auLadderWords[0] << m_auLadderWords[1] << m_iLadderType;
}

bool ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_AnimLayer_SequenceData_ObstacleTraversal::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.Read(m_auLadderWords[0]) && xIn.Read(m_auLadderWords[1]) &&
           xIn.Read(m_iLadderType);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_AnimLayer_SequenceData_ObstacleTraversal::WriteToMessageStream(rxStream);
    rxStream << uint8_t(0) << m_iMeleeType << m_iMeleeVariant << m_bMeleeFlag << m_uPartnerGuid;
}

bool ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    // Levels are versioned apart from each other, so the traversal part may be version 0 or 1
    // while the melee part after it is version 0.
    if (!ZT_AnimLayer_SequenceData_ObstacleTraversal::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    return ReadVersion(xIn, GetType(), 0, uVersion) && xIn.Read(m_iMeleeType) && xIn.Read(m_iMeleeVariant) && xIn.ReadBool(m_bMeleeFlag) &&
           xIn.Read(m_uPartnerGuid);
}

// ---------------------------------------------------------------------------
// Records on the engine base.

void ZT_AnimLayer_SequenceData_MovementTransition::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_Base::WriteToMessageStream(rxStream);
    // Version 2 sends the orientation as four floats, x, y, z, w. The second flag is the last
    // field, so that a version 1 record simply ends before it.
    rxStream << kuVersion << m_xFinalOrientation.x << m_xFinalOrientation.y << m_xFinalOrientation.z << m_xFinalOrientation.w;
    WriteVector(rxStream, m_xFinalPosition);
    rxStream << m_fTransitionValue << m_uMovementSpeed << m_bTransitionFlag << m_bSecondTransitionFlag;
}

bool ZT_AnimLayer_SequenceData_MovementTransition::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_AnimLayer_SequenceData_Base::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    if (!ReadVersion(xIn, GetType(), kuVersion, uVersion))
        return false;
    Tolva_Quat xOrientation;
    if (uVersion == 0)
    {
        // A matrix, turned into its (normalised) quaternion.
        Tolva_Matrix_3x3 xMatrix;
        // Nine floats fill the matrix in the order of its array, the same indexing that
        // QuatFromMatrix uses for the determinant.
        for (float& f : xMatrix.m)
            if (!xIn.Read(f))
                return false;
        if (!ZT_AnimLayer_SequenceData::QuatFromMatrix(xMatrix, xOrientation))
            return Refuse(GetType(), "an orientation that is not a rotation");
    }
    else if (!xIn.Read(xOrientation.x) || !xIn.Read(xOrientation.y) || !xIn.Read(xOrientation.z) || !xIn.Read(xOrientation.w))
        return false;
    // The fields are gathered in locals and reach the members after the last check, so a failure
    // leaves this level's members untouched.
    Tolva_Vector_3 xPosition;
    float fValue = 0.0f;
    uint8_t uSpeed = 0;
    bool bFlag = false;
    bool bSecond = false;
    // The test on the version comes before the second flag's read; versions 0 and 1 do not consume
    // a byte for it and leave it false.
    if (!xIn.Read(xPosition) || !xIn.Read(fValue) || !xIn.Read(uSpeed) || !xIn.ReadBool(bFlag) || (uVersion >= 2 && !xIn.ReadBool(bSecond)))
        return false;
    // One length covers the whole quaternion: a NaN or infinite component makes it not finite, and
    // an all-zero one makes it too short to divide by. Streamed quaternions need not be unit
    // length: (0, 0, 0, 2) has length 2 and is stored as (0, 0, 0, 1).
    float const fLength = std::sqrt(xOrientation.x * xOrientation.x + xOrientation.y * xOrientation.y + xOrientation.z * xOrientation.z +
                                    xOrientation.w * xOrientation.w);
    if (!Finite(xPosition) || !Finite(fValue) || !Finite(fLength) || fLength < 1e-6f)
        return Refuse(GetType(), "a pose or value that is not finite");
    if (!SpeedByteOk(GetType(), uSpeed))
        return false;
    m_xFinalOrientation = Tolva_Quat(xOrientation.x / fLength, xOrientation.y / fLength, xOrientation.z / fLength, xOrientation.w / fLength);
    m_xFinalPosition = xPosition;
    m_fTransitionValue = fValue;
    m_uMovementSpeed = uSpeed;
    m_bTransitionFlag = bFlag;
    m_bSecondTransitionFlag = bSecond;
    return true;
}

void ZT_AnimLayer_SequenceData_AIBehaviourDressing::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_Base::WriteToMessageStream(rxStream);
    // The animation is an int in memory and a byte in the stream. The constructor masks it the
    // same way, so 271 is already 15 before it gets here.
    rxStream << kuVersion << static_cast<uint8_t>(m_iAnimation) << m_fValue;
}

bool ZT_AnimLayer_SequenceData_AIBehaviourDressing::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_AnimLayer_SequenceData_Base::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    uint8_t uAnimation = 0;
    float fValue = 0.0f;
    if (!ReadVersion(xIn, GetType(), kuVersion, uVersion) || !xIn.Read(uAnimation) || !xIn.Read(fValue))
        return false;
    // Version 0 carried a position and a matrix after them, no longer used.
    if (uVersion == 0 && !xIn.Skip(12u + 36u))
        return false;
    // Tested after the old trailing 48 bytes (three floats and nine) are passed over, so a version
    // 0 record cut short in them fails as a short read, without this message.
    if (!Finite(fValue))
        return Refuse(GetType(), "a dressing value that is not finite");
    m_iAnimation = uAnimation;
    m_fValue = fValue;
    return true;
}

void ZT_AnimLayer_SequenceData_VehiclePassenger::WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_AnimLayer_SequenceData_Base::WriteToMessageStream(rxStream);
    // The two small fields travel as whole bytes; cutting them to six bits happens later, in
    // MergePassengerWord, where the default 255 becomes 63.
    rxStream << kuVersion << m_uFirstField << m_uSecondField << m_uVehicleGuid;
}

bool ZT_AnimLayer_SequenceData_VehiclePassenger::ReadFromMessageStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_AnimLayer_SequenceData_Base::ReadFromMessageStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    uint8_t uVersion = 0;
    if (!ReadVersion(xIn, GetType(), kuVersion, uVersion) || !xIn.Read(m_uFirstField) || !xIn.Read(m_uSecondField))
        return false;
    // Version 0 ends after the two bytes and succeeds at once; the vehicle guid then keeps what
    // the object held, 999 in a new record.
    return uVersion < 1 || xIn.Read(m_uVehicleGuid);
}
