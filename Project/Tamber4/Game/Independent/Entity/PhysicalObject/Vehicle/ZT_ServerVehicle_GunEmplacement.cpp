/*
 * Runs the server side of an emplaced gun. Each update turns the body a limited step towards the
 * saved turret aim, and the same aim and killed flag decide whether it reports itself as rotating.
 * Destroying the main gunner's weak spot sets that flag, which ends both the turning and the
 * report. The flag, the seat and the view slot go through the save record, whose reader fills
 * locals first and assigns the members once every read has succeeded.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_VehicleKind_RecordSeats.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Damage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>

namespace ZT_ServerVehicle_GunEmplacement_Local
{
namespace
{
// The direction's horizontal part, normalised; false when it has none.
bool Flat(Tolva_Vector_3 const& x, Tolva_Vector_3& rxOut)
{
    rxOut = Tolva_Vector_3(x.x, 0.0f, x.z);
    float const fLength = std::sqrt(rxOut.x * rxOut.x + rxOut.z * rxOut.z);
    // The negated comparison makes a NaN length fail as well as zero, and the finite check catches
    // components whose squares overflow. On failure rxOut holds the unnormalised vector, so
    // callers must drop it.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    rxOut = Tolva_Vector_3(rxOut.x / fLength, 0.0f, rxOut.z / fLength);
    return true;
}
} // namespace
} // namespace ZT_ServerVehicle_GunEmplacement_Local

bool ZT_ServerVehicle_GunEmplacement::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && (pxMessage->usMsgID == kusMsgIgnoredA || pxMessage->usMsgID == kusMsgIgnoredB))
        return true;
    return ZT_ServerEntity_Vehicle::HandleMessage(pxMessage);
}

void ZT_ServerVehicle_GunEmplacement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuGunEmplacementRecordVersion;
    ZT_ServerEntity_Vehicle::WriteToChunkStream(rxStream);
    // The literal 1 is the seat count the reader expects ahead of the guids. A change to these
    // fields or their order needs a new version number and a matching branch in
    // ReadFromChunkStream.
    rxStream << 1u << GetPassengerGuid(0) << m_bMainGunnerKilled << m_bViewSlotOpen;
}

bool ZT_ServerVehicle_GunEmplacement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (!ZT_VehicleKind_ReadRecordHead(*this, rxStream, 0u, kuGunEmplacementRecordVersion, "Gun emplacement", "emplacement", uVersion))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    bool bOk = xIn.Read(uCount);
    // The count comes from the record, so it is held against the bytes left, four per guid, before
    // the loop runs on it.
    if (bOk && !xIn.HasRoomFor(uCount, 4u))
    {
        Tolva_CommandConsole::Printf("Gun emplacement %u: seat count %u past the record's end; emplacement unchanged\n", GetGuid(), uCount);
        return false;
    }
    unsigned int uSeat = kuNoGuid;
    for (unsigned int u = 0; bOk && u < uCount; ++u)
    {
        unsigned int uGuid = kuNoGuid;
        bOk = xIn.Read(uGuid);
        if (u == 0)
            uSeat = uGuid;
    }
    bool bKilled = false;
    bool bViewSlot = true;
    // After the guids, version 1 has a bool, 12 bytes if it was true, 4 bytes, then the killed
    // flag; version 3 has the bool with its optional 12, the killed flag and 36 bytes; version 6
    // has the killed flag, the view slot and 12 bytes. Version 0 carries no killed flag, and below
    // version 5 the view slot stays open by default.
    if (bOk && uVersion <= 3)
    {
        bool bSkipped = false;
        bOk = xIn.ReadBool(bSkipped) && (!bSkipped || xIn.Skip(12)) && (uVersion >= 2 || xIn.Skip(4));
        if (bOk && uVersion == 1)
            bOk = xIn.ReadBool(bKilled);
    }
    if (bOk && uVersion >= 2)
        bOk = xIn.ReadBool(bKilled) && (uVersion < 3 || uVersion > 5 || xIn.Skip(36));
    if (bOk && uVersion >= 5)
        bOk = xIn.ReadBool(bViewSlot) && (uVersion != 6 || xIn.Skip(12));
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Gun emplacement %u: version %u record cut short; emplacement unchanged\n", GetGuid(), uVersion);
        return false;
    }
    SetPassengerGuid(0, uSeat);
    m_bMainGunnerKilled = bKilled;
    m_bViewSlotOpen = bViewSlot;
    return true;
}

void ZT_ServerVehicle_GunEmplacement::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_Vehicle::WriteToClientCreateStream(rxStream);
    rxStream << m_fTurretAnimEndTime << m_bTurretTurnsLeft;
}

void ZT_ServerVehicle_GunEmplacement::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_Vehicle::InitialiseFromBlueprint(rxBlueprint);
    m_fMaxTurnSpeed = rxBlueprint.GetParameterAsFloat(kuParamMaxTurnSpeed, kfDefaultMaxTurnSpeed);
}

void ZT_ServerVehicle_GunEmplacement::SetUpKindBodyAfterLoad()
{
    if (Tolva_Physics_Object* const pxBody = GetPhysicsObject())
    {
        pxBody->SetActorMoveAsVehicle(false);
        pxBody->SetAxisConstraint(Tolva_Physics_Object::AXIS_CONSTRAINT_UPRIGHT);
    }
}

Tolva_Vector_3 ZT_ServerVehicle_GunEmplacement::GetAimDirection(unsigned int uItemCategory) const
{
    // These two categories answer with the aim the body turns to. The vector stored by
    // SetAimDirection is returned only for categories not named here.
    if (uItemCategory == kuCategoryNone || uItemCategory == kuCategoryMainGun)
        return GetSaved().xTurretAimDirection;
    if (uItemCategory == kuCategorySecondaryGun)
        return m_xMGAim;
    return m_xMainGunAim;
}

void ZT_ServerVehicle_GunEmplacement::HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (uWeakSpot != kuWeakSpotMainGunner)
        return ZT_ServerEntity_Vehicle::HandleViewportDestroyed(uWeakSpot, rxRequest);
    m_bMainGunnerKilled = true;
    ZT_StatTracker::RecordVehiclePassengerNonActorKill(rxRequest, 1);
    ZT_Vehicle_Neighbours::Get().ChangeSatchelChargeContainerToNewState(*this, kuStateSatchelFired, kuNoGuid);
}

void ZT_ServerVehicle_GunEmplacement::Update()
{
    ZT_ServerEntity_Vehicle::Update();
    UpdateTurning();
}

void ZT_ServerVehicle_GunEmplacement::UpdateTurning()
{
    using ZT_ServerVehicle_GunEmplacement_Local::Flat;
    if (GetVehicleType() != kiTypeTurret || m_bMainGunnerKilled)
        return;
    Tolva_Vector_3 f;
    Tolva_Vector_3 a;
    // Without a horizontal aim (or forward) there is no way to turn.
    if (!Flat(GetOrientation().GetColumn(2), f) || !Flat(GetSaved().xTurretAimDirection, a))
        return;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp. acos has no sign, so the cross term supplies it: forward (0, 0, 1) and aim
    // (1, 0, 0) give 1.571 and a term of 1, a positive turn from +z towards +x.
    float fAngle = std::acos(std::clamp(f.x * a.x + f.z * a.z, -1.0f, 1.0f));
    if (f.z * a.x - f.x * a.z < 0.0f)
        fAngle = -fAngle;
    float const fStep = m_fMaxTurnSpeed * Tolva_Timers::GetGameTime();
    // Besides ending a frame with no elapsed time, this keeps the clamp below valid: a negative
    // step would put its lower bound above its upper one.
    if (!(fStep > 0.0f))
        return;
    // At 1 radian per second and a 0.05 second frame, 1.571 becomes 0.05 and the forward moves
    // from (0, 0, 1) to about (0.05, 0, 0.999). An angle smaller than the step is used whole, so
    // the body does not overshoot.
    fAngle = std::clamp(fAngle, -fStep, fStep);
    float const c = std::cos(fAngle);
    float const s = std::sin(fAngle);
    Tolva_Vector_3 const xTurned(f.x * c + f.z * s, 0.0f, f.z * c - f.x * s);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xTurned);
    SetOrientation(xOrientation);
}

bool ZT_ServerVehicle_GunEmplacement::IsTurretRotating() const
{
    using ZT_ServerVehicle_GunEmplacement_Local::Flat;
    if (GetVehicleType() != kiTypeTurret || m_bMainGunnerKilled)
        return false;
    Tolva_Vector_3 f;
    Tolva_Vector_3 a;
    if (!Flat(GetOrientation().GetColumn(2), f) || !Flat(GetSaved().xTurretAimDirection, a))
        return false;
    float const dx = f.x - a.x;
    float const dz = f.z - a.z;
    // Between unit vectors the limit of 0.001 is a gap of about 0.032 radians, near 1.8 degrees.
    // The last remainder of a turn is therefore not reported, although UpdateTurning still closes
    // it.
    return dx * dx + dz * dz >= kfRotatingDistanceSqd;
}

void ZT_ServerVehicle_GunEmplacement::GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts& rxKind) const
{
    rxKind.fTurretAnimTime = m_fTurretAnimEndTime;
    rxKind.uTurretAnimLeft = m_bTurretTurnsLeft ? 1u : 0u;
    rxKind.xMGAimDirection = m_xMGAim;
    rxKind.bKindFlag = IsTurretRotating();
}
