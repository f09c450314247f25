/*
 * Handles the tank's crew, aim, track hits and save record, with only the commander looked up as
 * an actor and the driver and main gunner known by killed flags. Messages and loading change
 * m_xTank, which the other methods consult. A destroyed track passes through the tank's own
 * response, which may send clients an animation, and then through the vehicle's. ReadTankFields
 * follows each older record layout on a copy, and ReadFromChunkStream stores that copy when the
 * whole read succeeds.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>

namespace ZT_ServerEntity_Tank_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

// The fields after the vehicle's record, by version (see the header); false
// when the record is cut short or its seat count passes its end.
bool ReadTankFields(Tolva_RecordReader& rxIn, unsigned int uVersion, ZT_ServerVehicle_Tank::TankSaved& rs)
{
    // Versions up to 5 have nothing to read here: the hatch is closed, and the other fields keep
    // the values the caller passed in.
    if (uVersion <= 5)
    {
        rs.bHatchOpen = false;
        return true;
    }
    if (!rxIn.ReadBool(rs.bStopForThreat) || !rxIn.ReadBool(rs.bFlagB))
        return false;
    // Versions 6 to 11 skip 39 bytes, 12 to 16 skip 27, and later ones go straight on to the
    // movement fields.
    if (uVersion <= 16 && !rxIn.Skip(uVersion <= 11 ? 27u + 12u : 27u))
        return false;
    if (!rxIn.Read(rs.xMoveVector) || !rxIn.Read(rs.auMoveGuids[0]) || !rxIn.Read(rs.auMoveGuids[1]) || !rxIn.Read(rs.fMoveValue) ||
        !rxIn.Read(rs.auMoveWords[0]) || !rxIn.Read(rs.auMoveWords[1]))
        return false;
    // The seats are read and dropped: the commander keeps the guid he has.
    if (uVersion <= 12 ? !rxIn.Skip(4) : !ZT_VehicleKind_ReadSeatGuids(rxIn, nullptr, 0))
        return false;
    // An optional block led by its own bool: true takes 13 bytes in all, false takes 1.
    if (uVersion >= 7 && uVersion <= 15)
    {
        bool bMore = false;
        if (!rxIn.ReadBool(bMore) || (bMore && !rxIn.Skip(12)))
            return false;
    }
    if (uVersion <= 7)
    {
        rs.bHatchOpen = false;
        return true;
    }
    if (uVersion <= 14)
    {
        // Read to move past it and then dropped: for versions 8 to 14 the hatch comes out closed
        // whatever the record says.
        bool bOldHatch = false;
        rs.bHatchOpen = false;
        if (!rxIn.ReadBool(bOldHatch) || !rxIn.ReadBool(rs.bFlagA))
            return false;
        // Version 8 ends after the two bools above, and version 9 after these 4 bytes. Version 10
        // adds two bools, 11 the same and 4 bytes more; 12 and 13 have the bools without either
        // skip, and 14 ends with bFlagC.
        if (uVersion >= 9 && uVersion <= 11 && !rxIn.Skip(4))
            return false;
        if (uVersion <= 9)
            return true;
        if (!rxIn.ReadBool(rs.bSearchingForThreat) || !rxIn.ReadBool(rs.bEmergeCommander))
            return false;
        if (uVersion == 11)
            return rxIn.Skip(4);
        if (uVersion != 14)
            return true;
        return rxIn.ReadBool(rs.bFlagC);
    }
    if (!rxIn.ReadBool(rs.bHatchOpen) || !rxIn.ReadBool(rs.bFlagA) || !rxIn.ReadBool(rs.bSearchingForThreat) ||
        !rxIn.ReadBool(rs.bEmergeCommander) || !rxIn.ReadBool(rs.bFlagC) || !rxIn.ReadBool(rs.bMainGunnerKilled))
        return false;
    // Versions 15 to 17 stop short of this field, and 18 short of the next; a missing field keeps
    // its present value.
    if (uVersion >= 18 && !rxIn.ReadBool(rs.bViewSlotOpen))
        return false;
    return uVersion < 19 || rxIn.ReadBool(rs.bTurnToThreat);
}
} // namespace
} // namespace ZT_ServerEntity_Tank_Local

bool ZT_ServerVehicle_Tank::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage)
        switch (pxMessage->usMsgID)
        {
        // None of these four messages reaches the vehicle's handler. The first two are answered
        // without effect; the other two set and clear one flag.
        case kusMsgConsumedA:
        case kusMsgConsumedB:
            return true;
        case kusMsgTurnToThreat:
        case kusMsgDontTurnToThreat:
            m_xTank.bTurnToThreat = pxMessage->usMsgID == kusMsgTurnToThreat;
            return true;
        default:
            break;
        }
    return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
}

void ZT_ServerVehicle_Tank::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_Vehicle::InitialiseFromBlueprint(rxBlueprint);
    m_fThreatReactionDelay = rxBlueprint.GetParameterAsFloat(kuParamThreatReactionDelay, 1.0f);
    // Kept as a cosine so that a hit direction can be compared by dot product alone; the fallback
    // of 70 degrees gives about 0.342.
    m_fSideHitCosine = std::cos(rxBlueprint.GetParameterAsFloat(kuParamSideHitAngle, 70.0f) * ZT_ServerEntity_Tank_Local::kfDegreesToRadians);
}

unsigned int ZT_ServerVehicle_Tank::CountPassengers(bool bLivingOnly) const
{
    if (!bLivingOnly)
        return 3;
    // One crew member has no killed flag and counts as living throughout, so the result runs from
    // 3 down to 1 and the unsigned subtraction cannot wrap.
    return 2u + (GetSaved().bDriverKilled ? 0u : 1u) - (m_xTank.bMainGunnerKilled ? 1u : 0u);
}

bool ZT_ServerVehicle_Tank::IsCommanderDead() const
{
    ZT_ServerEntity_Actor const* const pxCommander = m_uCommander == kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(m_uCommander);
    return !pxCommander || pxCommander->GetHealth() <= 0.0f;
}

Tolva_Vector_3 ZT_ServerVehicle_Tank::GetAimDirection(unsigned int uItemCategory) const
{
    // The main gun takes the turret direction held by the vehicle, not m_xMainGunAim, which serves
    // the categories left over at the end.
    if (uItemCategory == kuCategoryNone || uItemCategory == kuCategoryMainGun)
        return GetSaved().xTurretAimDirection;
    if (uItemCategory == kuCategorySecondaryGun)
        return GetMGAimDirection();
    return m_xMainGunAim;
}

void ZT_ServerVehicle_Tank::UpdateNumViewCones()
{
    if (!AreViewConesDirty())
        return;
    // Has to come before the vehicle's pass below, which then works without marker 1.
    if (m_xTank.bMainGunnerKilled)
        RemoveVisionMarker(1);
    ZT_ServerEntity_Vehicle::UpdateNumViewCones();
}

void ZT_ServerVehicle_Tank::HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // The result is ignored on purpose of order alone: the vehicle's response follows whether or
    // not an animation was sent.
    HandleSpecificAttachmentDestroyedResponse(uWeakSpot, rxRequest.m_xPosition);
    ZT_ServerEntity_Vehicle::HandleSpecificAttachmentDestroyedResponse(uWeakSpot, rxRequest);
}

bool ZT_ServerVehicle_Tank::HandleSpecificAttachmentDestroyedResponse(unsigned int uAttachment, Tolva_Vector_3 const& xHitPosition)
{
    if (uAttachment != kuLeftTrack && uAttachment != kuRightTrack)
        return false;
    Tolva_Vector_3 xToHit = xHitPosition - GetPosition();
    float const fLength = std::sqrt(xToHit.x * xToHit.x + xToHit.y * xToHit.y + xToHit.z * xToHit.z);
    // A hit exactly at the vehicle's position stays a zero vector instead of dividing by zero, and
    // fSide is then 0.
    if (fLength > 0.0f)
        xToHit = xToHit * (1.0f / fLength);
    Tolva_Vector_3 const xRight = GetOrientation().GetColumn(0);
    float const fSide = xToHit.x * xRight.x + xToHit.y * xRight.y + xToHit.z * xRight.z;
    unsigned int uParam = 0;
    // fSide is the cosine of the angle between the hit and the vehicle's right. A hit 2 to the
    // right and 1 ahead gives 0.894, which passes 0.342 and suits the right track. The same hit on
    // the left track picks nothing.
    if (fSide > m_fSideHitCosine && uAttachment == kuRightTrack)
        uParam = kuParamRightTrackAnim;
    else if (fSide < -m_fSideHitCosine && uAttachment == kuLeftTrack)
        uParam = kuParamLeftTrackAnim;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // Zero stands for no animation, whether the side did not match, there is no blueprint or the
    // parameter is unset; no message is made then.
    unsigned int const uAnim = uParam && pxBlueprint ? pxBlueprint->GetParameterAsHash(uParam, 0) : 0u;
    if (uAnim == 0)
        return false;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgTrackHitAnim, sizeof uAnim, GetClassID(), nullptr);
    if (!pxMessage)
        return false;
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof uAnim)
    {
        // A message that will not be sent has to be destroyed here; one handed to Send is not
        // touched again.
        Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    std::memcpy(pxMessage->pData, &uAnim, sizeof uAnim);
    pxMessage->uTargetGuid = kuClientsGuid;
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

void ZT_ServerVehicle_Tank::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.fTurretAnimTime = m_fTurretAnimEndTime;
    rxKind.uTurretAnimLeft = m_bTurretAnimLeft ? 1u : 0u;
    rxKind.xMGAimDirection = m_xMGAim;
    rxKind.bKindFlag = m_xTank.bFlagB;
}

void ZT_ServerVehicle_Tank::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    // bFlagB goes out here and in the regular update facts, so a client has it from creation on.
    rxStream << m_fTurretAnimEndTime << m_bTurretAnimLeft << m_xTank.bFlagB;
}

void ZT_ServerVehicle_Tank::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    TankSaved const& s = m_xTank;
    rxStream << kuTankRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    // The order must match the newest path through ReadTankFields. The literal 1u is the seat
    // count, written as an unsigned int ahead of the commander's guid.
    rxStream << s.bStopForThreat << s.bFlagB << s.xMoveVector << s.auMoveGuids[0] << s.auMoveGuids[1] << s.fMoveValue << s.auMoveWords[0]
             << s.auMoveWords[1] << 1u << m_uCommander << s.bHatchOpen << s.bFlagA << s.bSearchingForThreat << s.bEmergeCommander
             << s.bFlagC << s.bMainGunnerKilled << s.bViewSlotOpen << s.bTurnToThreat;
}

bool ZT_ServerVehicle_Tank::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Tank %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuTankRecordVersion)
    {
        Tolva_CommandConsole::Printf("Tank %u: record version %u unknown; tank unchanged\n", GetGuid(), uVersion);
        return false;
    }
    if (!ZT_ServerEntity_Vehicle::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // By now the vehicle's own part has been read, so a failure below leaves m_xTank as it was but
    // does not undo that part.
    TankSaved xRead = m_xTank;
    if (!ZT_ServerEntity_Tank_Local::ReadTankFields(xIn, uVersion, xRead))
    {
        Tolva_CommandConsole::Printf("Tank %u: version %u fields cut short or a count past the record's end; tank's own fields unchanged\n",
                                     GetGuid(), uVersion);
        return false;
    }
    m_xTank = xRead;
    return true;
}
