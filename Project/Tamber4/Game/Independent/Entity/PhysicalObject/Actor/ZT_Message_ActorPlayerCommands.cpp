/*
 * Turns a player-command message into packed bits or stream bytes and back, and checks what
 * arrives. Pack and Unpack mirror each other field by field, and nothing in the data marks where a
 * field starts, so a change of order or width in one must be made in the other; WriteDataToStream
 * and ReadDataFromStream are tied in the same way. Both readers fill a local message, put it
 * through IsValid and only then assign it over the object. The writers do not call IsValid, so an
 * out-of-range value is refused at the receiving end.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_ActorPlayerCommands.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cmath>
#include <cstring>

namespace ZT_Message_ActorPlayerCommands_Local
{
namespace
{
    // Measured on the squared length, so the length itself may be off by about half of this.
    constexpr float kfRenormaliseTolerance = 0.00001f;

    unsigned int FloatBits(float f)
    {
        // Copying the bytes keeps the exact pattern (1.0f gives 0x3F800000) without the undefined
        // behaviour of reading a float through an integer pointer.
        unsigned int u = 0;
        std::memcpy(&u, &f, 4);
        return u;
    }
    float BitsFloat(unsigned int u)
    {
        float f = 0.0f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // A vector as three IEEE-754 patterns of 32 bits (what a 32-bit ranged
    // float is), written here so each is one inline packer field.
    void PackRaw(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& v)
    {
        rxPacker.Pack(FloatBits(v.x), 32);
        rxPacker.Pack(FloatBits(v.y), 32);
        rxPacker.Pack(FloatBits(v.z), 32);
    }
    void UnpackRaw(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& v)
    {
        // Any 32-bit pattern is accepted here, NaN and infinity included; IsValid turns those away
        // once the whole message is read.
        v.x = BitsFloat(rxUnpacker.Unpack(32));
        v.y = BitsFloat(rxUnpacker.Unpack(32));
        v.z = BitsFloat(rxUnpacker.Unpack(32));
    }
    bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // The unit-vector form: a presence bit, then 17 bits; renormalised on
    // arrival when its squared length is off 1 by the tolerance or more.
    Tolva_Vector_3 UnpackFacing(Tolva_BitUnpacker& rxUnpacker)
    {
        // With the bit clear no direction bits follow, so reading them anyway would shift every
        // later field.
        if (!rxUnpacker.Unpack(1))
            return Tolva_Vector_3();
        Tolva_Vector_3 xFacing;
        rxUnpacker.UnpackUnitVector3(xFacing, ZT_Compression::kuUnitVectorBits);
        return ZT_Message_ActorPlayerCommands::RenormaliseFacing(xFacing);
    }
}
}

Tolva_Vector_3 ZT_Message_ActorPlayerCommands::RenormaliseFacing(Tolva_Vector_3 const& rxFacing)
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    float const fSquare = rxFacing.x * rxFacing.x + rxFacing.y * rxFacing.y + rxFacing.z * rxFacing.z;
    // The negated test catches a zero length, which would divide by zero, and also NaN; both go
    // back unchanged. Example: (0.6, 0, 0.6) has square 0.72, so it is divided by about 0.8485 and
    // becomes about (0.707, 0, 0.707).
    if (!(fSquare > 0.0f) || std::fabs(fSquare - 1.0f) < kfRenormaliseTolerance)
        return rxFacing;
    return rxFacing / std::sqrt(fSquare);
}

void ZT_Message_ActorPlayerCommands::Pack(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    PackRaw(rxPacker, m_xAimDirection);
    PackRaw(rxPacker, m_xCameraDirection);
    ZT_Compression::PackBool(rxPacker, m_bCameraFlag);
    PackRaw(rxPacker, m_xMovement);
    ZT_Compression::PackPositionVector(rxPacker, m_xPosition);
    // A default vector has no direction to encode, so it is sent as the single clear bit that
    // UnpackFacing looks for.
    bool const bFacing = m_xFacingDirection != Tolva_Vector_3();
    rxPacker.Pack(bFacing ? 1u : 0u, 1);
    if (bFacing)
        rxPacker.PackUnitVector3(m_xFacingDirection, ZT_Compression::kuUnitVectorBits);
    ZT_Compression::PackQuat(rxPacker, m_xOrientation);
    // The small fields go in two runs, each one packer field (the first
    // field in its highest bits, the same bits as field by field): speed 2,
    // cover 3, traversal 5; then stance 3, aim-move type 3, the four flags
    // and the variation byte.
    rxPacker.Pack((m_uMovementSpeed & 3u) << 8 | (m_uCoverState & 7u) << 5 | (m_uTraversalState & 31u), 10);
    ZT_Compression::PackHashID(rxPacker, m_uAttractorTypeHash);
    // Shifted up by 8 in the next field, these land on 0x800, 0x400, 0x200 and 0x100, the masks
    // Unpack tests.
    unsigned int const uFlags = (m_bFalling ? 8u : 0u) | (m_bCommandsStateBit2 ? 4u : 0u) | (m_bCommandsStateBit3 ? 2u : 0u) |
                                (m_bPositionSetDirectly ? 1u : 0u);
    // The masks stop a too-large value spilling into its neighbour; it is cut to its low bits
    // instead. Example: stance 2, aim-move type 1, falling only, variation 5 gives 65536 + 4096 +
    // 2048 + 5 = 0x11805.
    rxPacker.Pack((m_uStance & 7u) << 15 | (m_uAimMoveType & 7u) << 12 | uFlags << 8 | m_ucVariation, 18);
    ZT_Compression::PackEquipmentSyncData(rxPacker, m_xSyncData);
}

bool ZT_Message_ActorPlayerCommands::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    // Work on a copy, so that a refusal at any point leaves this message as it was.
    ZT_Message_ActorPlayerCommands xRead = *this;
    UnpackRaw(rxUnpacker, xRead.m_xAimDirection);
    UnpackRaw(rxUnpacker, xRead.m_xCameraDirection);
    xRead.m_bCameraFlag = ZT_Compression::UnpackBool(rxUnpacker);
    UnpackRaw(rxUnpacker, xRead.m_xMovement);
    // A failed read is only noted here; reading goes on, and the results are judged together at
    // the end.
    bool const bPosition = ZT_Compression::UnpackPositionVector(rxUnpacker, xRead.m_xPosition);
    xRead.m_xFacingDirection = UnpackFacing(rxUnpacker);
    bool const bQuat = ZT_Compression::UnpackQuat(rxUnpacker, xRead.m_xOrientation);
    // Example: 677 splits into speed 677 >> 8 = 2, cover 21 & 7 = 5 and traversal 677 & 31 = 5.
    // Speed needs no mask, being the top two of the ten bits.
    unsigned int const uStates = rxUnpacker.Unpack(10);
    xRead.m_uMovementSpeed = uStates >> 8;
    xRead.m_uCoverState = uStates >> 5 & 7u;
    xRead.m_uTraversalState = uStates & 31u;
    xRead.m_uAttractorTypeHash = ZT_Compression::UnpackHashID(rxUnpacker);
    unsigned int const uRun = rxUnpacker.Unpack(18);
    xRead.m_uStance = uRun >> 15;
    xRead.m_uAimMoveType = uRun >> 12 & 7u;
    xRead.m_bFalling = (uRun & 0x800u) != 0;
    xRead.m_bCommandsStateBit2 = (uRun & 0x400u) != 0;
    xRead.m_bCommandsStateBit3 = (uRun & 0x200u) != 0;
    xRead.m_bPositionSetDirectly = (uRun & 0x100u) != 0;
    // The cast keeps the low eight bits and drops the flags above them.
    xRead.m_ucVariation = static_cast<unsigned char>(uRun);
    bool const bSync = ZT_Compression::UnpackEquipmentSyncData(rxUnpacker, xRead.m_xSyncData);
    // IsValid is needed even when all bits arrived: three bits can carry cover states 6 and 7, and
    // five bits traversal states 24 to 31.
    if (!bPosition || !bQuat || !bSync || rxUnpacker.HasOverrun() || !xRead.IsValid())
        return false;
    *this = xRead;
    return true;
}

void ZT_Message_ActorPlayerCommands::WriteDataToStream(Tolva_Chunk_Stream& rxStream) const
{
    // Values go out whole, with no masks, so unlike Pack this form does not cut an oversized
    // state.
    rxStream << m_xAimDirection << m_xCameraDirection << m_bCameraFlag << m_xMovement << m_xPosition
             << m_xFacingDirection << m_xOrientation;
    rxStream << m_uMovementSpeed << m_uCoverState << m_uTraversalState << m_uAttractorTypeHash << m_uStance
             << m_uAimMoveType;
    rxStream << m_bFalling << m_bCommandsStateBit2 << m_bCommandsStateBit3 << m_bPositionSetDirectly << m_ucVariation;
    rxStream << m_xSyncData.m_uOnHandHash << m_xSyncData.m_uOnHandState << m_xSyncData.m_uOffHandHash
             << m_xSyncData.m_uOffHandState;
}

bool ZT_Message_ActorPlayerCommands::ReadDataFromStream(Tolva_Chunk_Stream& rxStream)
{
    // One length test covers all the extractions below: 76 bytes of vectors and quaternion, 1
    // flag, 24 of words, 5 of flags and variation, 16 of sync data, 122 in all. A short stream is
    // refused before anything is extracted.
    if (rxStream.GetBytesLeft() < kuStreamBytes)
        return false;
    ZT_Message_ActorPlayerCommands xRead;
    rxStream >> xRead.m_xAimDirection >> xRead.m_xCameraDirection >> xRead.m_bCameraFlag >> xRead.m_xMovement >>
        xRead.m_xPosition >> xRead.m_xFacingDirection >> xRead.m_xOrientation;
    rxStream >> xRead.m_uMovementSpeed >> xRead.m_uCoverState >> xRead.m_uTraversalState >> xRead.m_uAttractorTypeHash >>
        xRead.m_uStance >> xRead.m_uAimMoveType;
    rxStream >> xRead.m_bFalling >> xRead.m_bCommandsStateBit2 >> xRead.m_bCommandsStateBit3 >>
        xRead.m_bPositionSetDirectly >> xRead.m_ucVariation;
    rxStream >> xRead.m_xSyncData.m_uOnHandHash >> xRead.m_xSyncData.m_uOnHandState >> xRead.m_xSyncData.m_uOffHandHash >>
        xRead.m_xSyncData.m_uOffHandState;
    // By now the fields have been extracted, so a refusal here leaves the message alone but not
    // the stream's position.
    if (!xRead.IsValid())
        return false;
    *this = xRead;
    return true;
}

bool ZT_Message_ActorPlayerCommands::IsValid() const
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    // Finiteness is all that is asked of the vectors and quaternion; their lengths are not tested.
    bool const bVectors = IsFinite(m_xAimDirection) && IsFinite(m_xCameraDirection) && IsFinite(m_xMovement) &&
                          IsFinite(m_xPosition) && IsFinite(m_xFacingDirection) && std::isfinite(m_xOrientation.x) &&
                          std::isfinite(m_xOrientation.y) && std::isfinite(m_xOrientation.z) && std::isfinite(m_xOrientation.w);
    // The states are unsigned, so an upper bound is enough. Aim-move type, attractor hash,
    // variation and sync data are not range-checked here.
    return bVectors && m_uMovementSpeed <= ZT_MOVEMENTSPEED_SPRINT && m_uCoverState <= COVER_STATE_HIGH_FACING_RIGHT &&
           m_uTraversalState < OBSTACLETRAVERSAL_COUNT && m_uStance <= ZT_ACTORSTANCE_INCAPACITATED;
}
