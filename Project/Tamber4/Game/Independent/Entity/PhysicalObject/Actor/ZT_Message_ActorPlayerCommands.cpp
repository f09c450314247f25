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
    constexpr float kfRenormaliseTolerance = 0.00001f;
    const Tolva_Vector_3 kxUnitMin(-1.0f, -1.0f, -1.0f);
    const Tolva_Vector_3 kxUnitMax(1.0f, 1.0f, 1.0f);

    unsigned int FloatBits(float f)
    {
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
    bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    // The unit-vector form: a presence bit, then 17 bits; renormalised on
    // arrival when its squared length is off 1 by the tolerance or more.
    Tolva_Vector_3 UnpackFacing(Tolva_BitUnpacker& rxUnpacker)
    {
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
    if (!(fSquare > 0.0f) || std::fabs(fSquare - 1.0f) < kfRenormaliseTolerance)
        return rxFacing;
    return rxFacing / std::sqrt(fSquare);
}

void ZT_Message_ActorPlayerCommands::Pack(Tolva_BitPacker& rxPacker) const
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    rxPacker.PackVector3(m_xAimDirection, kxUnitMin, kxUnitMax, 32, 32, 32);
    rxPacker.PackVector3(m_xCameraDirection, kxUnitMin, kxUnitMax, 32, 32, 32);
    ZT_Compression::PackBool(rxPacker, m_bCameraFlag);
    rxPacker.Pack(FloatBits(m_xMovement.x), 32);
    rxPacker.Pack(FloatBits(m_xMovement.y), 32);
    rxPacker.Pack(FloatBits(m_xMovement.z), 32);
    ZT_Compression::PackPositionVector(rxPacker, m_xPosition);
    bool const bFacing = m_xFacingDirection != Tolva_Vector_3();
    rxPacker.Pack(bFacing ? 1u : 0u, 1);
    if (bFacing)
        rxPacker.PackUnitVector3(m_xFacingDirection, ZT_Compression::kuUnitVectorBits);
    ZT_Compression::PackQuat(rxPacker, m_xOrientation);
    rxPacker.Pack(m_uMovementSpeed, 2);
    rxPacker.Pack(m_uCoverState, 3);
    rxPacker.Pack(m_uTraversalState, 5);
    ZT_Compression::PackHashID(rxPacker, m_uAttractorTypeHash);
    rxPacker.Pack(m_uStance, 3);
    rxPacker.Pack(m_uAimMoveType, 3);
    rxPacker.Pack(m_bFalling ? 1u : 0u, 1);
    rxPacker.Pack(m_bCommandsStateBit2 ? 1u : 0u, 1);
    rxPacker.Pack(m_bCommandsStateBit3 ? 1u : 0u, 1);
    rxPacker.Pack(m_bPositionSetDirectly ? 1u : 0u, 1);
    rxPacker.Pack(m_ucVariation, 8);
    ZT_Compression::PackEquipmentSyncData(rxPacker, m_xSyncData);
}

bool ZT_Message_ActorPlayerCommands::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    ZT_Message_ActorPlayerCommands xRead = *this;
    rxUnpacker.UnpackVector3(xRead.m_xAimDirection, kxUnitMin, kxUnitMax, 32, 32, 32);
    rxUnpacker.UnpackVector3(xRead.m_xCameraDirection, kxUnitMin, kxUnitMax, 32, 32, 32);
    xRead.m_bCameraFlag = ZT_Compression::UnpackBool(rxUnpacker);
    xRead.m_xMovement.x = BitsFloat(rxUnpacker.Unpack(32));
    xRead.m_xMovement.y = BitsFloat(rxUnpacker.Unpack(32));
    xRead.m_xMovement.z = BitsFloat(rxUnpacker.Unpack(32));
    bool const bPosition = ZT_Compression::UnpackPositionVector(rxUnpacker, xRead.m_xPosition);
    xRead.m_xFacingDirection = UnpackFacing(rxUnpacker);
    bool const bQuat = ZT_Compression::UnpackQuat(rxUnpacker, xRead.m_xOrientation);
    xRead.m_uMovementSpeed = rxUnpacker.Unpack(2);
    xRead.m_uCoverState = rxUnpacker.Unpack(3);
    xRead.m_uTraversalState = rxUnpacker.Unpack(5);
    xRead.m_uAttractorTypeHash = ZT_Compression::UnpackHashID(rxUnpacker);
    xRead.m_uStance = rxUnpacker.Unpack(3);
    xRead.m_uAimMoveType = rxUnpacker.Unpack(3);
    xRead.m_bFalling = rxUnpacker.Unpack(1) != 0;
    xRead.m_bCommandsStateBit2 = rxUnpacker.Unpack(1) != 0;
    xRead.m_bCommandsStateBit3 = rxUnpacker.Unpack(1) != 0;
    xRead.m_bPositionSetDirectly = rxUnpacker.Unpack(1) != 0;
    xRead.m_ucVariation = static_cast<unsigned char>(rxUnpacker.Unpack(8));
    bool const bSync = ZT_Compression::UnpackEquipmentSyncData(rxUnpacker, xRead.m_xSyncData);
    if (!bPosition || !bQuat || !bSync || rxUnpacker.HasOverrun() || !xRead.IsValid())
        return false;
    *this = xRead;
    return true;
}

void ZT_Message_ActorPlayerCommands::WriteDataToStream(Tolva_Chunk_Stream& rxStream) const
{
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
    if (!xRead.IsValid())
        return false;
    *this = xRead;
    return true;
}

bool ZT_Message_ActorPlayerCommands::IsValid() const
{
    using namespace ZT_Message_ActorPlayerCommands_Local;
    bool const bVectors = IsFinite(m_xAimDirection) && IsFinite(m_xCameraDirection) && IsFinite(m_xMovement) &&
                          IsFinite(m_xPosition) && IsFinite(m_xFacingDirection) && std::isfinite(m_xOrientation.x) &&
                          std::isfinite(m_xOrientation.y) && std::isfinite(m_xOrientation.z) && std::isfinite(m_xOrientation.w);
    return bVectors && m_uMovementSpeed <= ZT_MOVEMENTSPEED_SPRINT && m_uCoverState <= COVER_STATE_HIGH_FACING_RIGHT &&
           m_uTraversalState < OBSTACLETRAVERSAL_COUNT && m_uStance <= ZT_ACTORSTANCE_INCAPACITATED;
}
