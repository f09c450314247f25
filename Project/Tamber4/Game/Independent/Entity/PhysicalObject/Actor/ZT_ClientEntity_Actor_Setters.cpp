// The client actor's state setters: teleport with its clean-up, the
// camera direction's reset, cover state and normal, landing classes, the
// corpse-searched message a teleport sends when it ends a search, the
// movement speed and camera direction, the carried body's side and the
// dead-and-still tests.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>

// Moves an actor between states and keeps what depends on each state in step. The facing direction
// has two stores: m_xCameraDirection for each actor, and the m_pxPlayerDirection interpolator that
// non-local actors are read from, so the setters here write both. TeleportTo places the actor,
// then drops momentum, fall timers and any corpse search that belonged to the old place. The
// bullet camera's registration is built on it and has to save the aim and camera around the call.
// The dead-and-still tests at the end combine health, ragdoll, melee and full-body layer state
// into one answer.
void ZT_ClientEntity_Actor::ResetCameraDirection(Tolva_Vector_3 const& rxDirection, bool bSnap)
{
    // A NaN in any component leaves both stores as they were; once stored it would spread into
    // each direction computed from them.
    if (std::isnan(rxDirection.x) || std::isnan(rxDirection.y) || std::isnan(rxDirection.z))
        return;
    // Only a non-local actor with an interpolator has its direction read from there, so the local
    // player needs just the plain field.
    if (!IsLocalPlayer() && m_pxPlayerDirection)
    {
        m_pxPlayerDirection->SetValues(rxDirection, rxDirection);
        if (bSnap)
            m_pxPlayerDirection->SetTargetValue(rxDirection, 0.0f);
    }
    m_xCameraDirection = rxDirection;
}

void ZT_ClientEntity_Actor::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    // Read before the base class moves the actor; afterwards the distance moved could no longer be
    // worked out.
    Tolva_Vector_3 const xOld = GetCurrentPosition();
    ZT_ClientEntity_PhysicalObject::TeleportTo(xPosition, xOrientation);
    if (s_bResetInputOnTeleport && IsLocalPlayer() && GetInputHandler() && GetHealth() > 0.0f)
        ZT_ClientActor_Neighbours::Get().ResetInputHandler(*this);
    // Column 2 of the orientation serves as the forward axis. It is brought to unit length only
    // when its length is above zero, which avoids a division by zero.
    Tolva_Vector_3 xForward = xOrientation.GetColumn(2);
    float const fLength = std::sqrt(xForward.Dot(xForward));
    if (fLength > 0.0f)
        xForward = Tolva_Vector_3(xForward.x / fLength, xForward.y / fLength, xForward.z / fLength);
    // An AI actor's aim is turned to the new forward as well; other actors keep theirs. The camera
    // direction below is overwritten for both kinds.
    if (IsAIActor())
        m_xAimDirection = xForward;
    ResetCameraDirection(xForward, false);
    Tolva_Vector_3 const xMoved = xPosition - xOld;
    if (m_pxPhysicsObject)
        m_pxPhysicsObject->SetLinVelocity(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    // Squared lengths are compared, which spares a square root. A short hop keeps the smoothed
    // velocity, while a long jump would otherwise show up in it as a burst of speed.
    if (xMoved.Dot(xMoved) > kfSmoothingResetDistanceSquared)
        ResetSmoothedVelocity();
    // Height and time gathered while falling at the old place must not count towards a landing at
    // the new one.
    m_xDamageState.fFallHeight = 0.0f;
    m_xTraversal.fFallTimer = 0.0f;
    m_xTraversal.fGrabDelay = 0.0f;
    // A corpse search in progress ends: the corpse is told (not emptied) and
    // released.
    if (m_uCorpseSearchTarget != kuNoGuid)
        if (ZT_ClientEntity_Actor* const pxCorpse = FindActor(m_uCorpseSearchTarget))
        {
            // Sent while the search is still on record; the message carries this actor's search
            // progress and the corpse's reveal value.
            SendCorpseSearched(*pxCorpse, false);
            pxCorpse->SetSearcher(kuNoGuid);
        }
    // Cleared even when the corpse could not be found, so a stale guid does not survive the
    // teleport.
    m_uCorpseSearchTarget = kuNoGuid;
    ZT_ClientActor_FrameNeighbours::Get().UpdateMarkers(*this);
}

// Builds a 14-byte payload: guid at 0 to 3, emptied flag at 4, a zero byte at 5 and two floats at
// 6 to 13. Any change to a field must change kuBytes and the offsets together.
void ZT_ClientEntity_Actor::SendCorpseSearched(ZT_ClientEntity_Actor const& rxCorpse, bool bEmptied) const
{
    constexpr unsigned int kuBytes = 14;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgCorpseSearched, kuBytes, 0, nullptr);
    if (!pxMessage)
        return;
    // A message without a payload buffer is destroyed here because it will not reach Send.
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char* const puc = static_cast<unsigned char*>(pxMessage->pData);
    unsigned int const uGuid = GetGuid();
    float const afValues[2] = {m_fSearchProgress, rxCorpse.GetCorpseRevealValue()};
    std::memcpy(puc, &uGuid, 4);
    puc[4] = bEmptied ? 1 : 0;
    puc[5] = 0;
    // The floats start at offset 6, which is not a multiple of four, so they are copied bytewise
    // rather than written through a float pointer.
    std::memcpy(puc + 6, afValues, 8);
    pxMessage->uEntityGuid = uGuid;
    pxMessage->uTargetGuid = rxCorpse.GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

// Both emerge bits are cleared first and then set from the arguments, so a side that is no longer
// possible loses its bit while the other state flags stay untouched.
void ZT_ClientEntity_Actor::SetEmergePossible(bool bLeft, bool bRight)
{
    m_uStateFlags = (m_uStateFlags & ~(kuStateEmergeLeft | kuStateEmergeRight)) | (bLeft ? kuStateEmergeLeft : 0u) | (bRight ? kuStateEmergeRight : 0u);
}

void ZT_ClientEntity_Actor::SetEmergedFromCover(bool bEmerged)
{
    m_uStateFlags = bEmerged ? m_uStateFlags | kuStateEmerged : m_uStateFlags & ~kuStateEmerged;
}

bool ZT_ClientEntity_Actor::IsEmergingFromCover() const
{
    constexpr unsigned int kuContextCoverEmerge = 11;
    unsigned int uMove = 0;
    // When the actor has a current move, that move alone decides and the sequence below is not
    // consulted. The cast gives null for a move that is not a ZT_Move, and the answer is then
    // false.
    if (GetCurrentMoveID(uMove))
    {
        Tolva_Movement_System const* const pxSystem = GetMovementSystem();
        ZT_Move const* const pxMove = pxSystem ? dynamic_cast<ZT_Move const*>(pxSystem->GetCurrentMove()) : nullptr;
        return pxMove && pxMove->GetMoveKind() == kuContextCoverEmerge;
    }
    unsigned int uSequence = 0;
    bool bRunning = false;
    return ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(*this, uSequence, bRunning) && uSequence == kuSequenceCoverEmerge;
}

// Actions are triggered only for the local player and only on a real change. Going from one
// non-zero state to another, such as 1 to 2, triggers neither action but still stores the new
// state.
void ZT_ClientEntity_Actor::SetCoverState(unsigned int uState)
{
    constexpr unsigned int kuStateNoLeaveAction = 1u << 17;
    constexpr unsigned int kuStateCoverBits = (1u << 1) | (1u << 2);
    if (uState != m_uCoverState && IsLocalPlayer())
    {
        // With kuStateNoLeaveAction set, leaving cover triggers nothing and also keeps the two
        // cover bits.
        if (uState == 0 && !(m_uStateFlags & kuStateNoLeaveAction))
        {
            Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionLeftCover);
            m_uStateFlags &= ~kuStateCoverBits;
        }
        else if (m_uCoverState == 0 && uState != 0)
            Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionEnteredCover);
    }
    m_uCoverState = uState;
}

void ZT_ClientEntity_Actor::SetCoverNormal(Tolva_Vector_3 const& rxNormal)
{
    Tolva_Vector_3 const xChange = rxNormal - m_xCoverNormal;
    // Compares the squared change, so a shift shorter than about 0.001 is ignored and the stored
    // normal does not jitter.
    if (xChange.Dot(xChange) >= 1e-6f)
        m_xCoverNormal = rxNormal;
}

unsigned int ZT_ClientEntity_Actor::GetImpactClass(float fFallDistance)
{
    // Tries the highest class first, so the thresholds are expected to rise with the index. The
    // loop ends when uClass reaches 0, which keeps the unsigned counter from wrapping; entry 0 is
    // not read.
    for (unsigned int uClass = 3; uClass >= 1; --uClass)
        if (fFallDistance >= s_afImpactAnimHeightThresholds[uClass])
            return uClass;
    return 0;
}

void ZT_ClientEntity_Actor::SetMovementSpeed(unsigned int uSpeed)
{
    // The previous speed is frozen while the changed flag is set. Starting at 1 with the flag
    // clear, setting 2 and then 3 leaves the previous speed at 1, the value before the first
    // change.
    if (!(m_uRoleFlags & kuRoleSpeedChanged))
        m_uPreviousMovementSpeed = m_uMovementSpeed;
    if (uSpeed != m_uMovementSpeed)
        SetRoleFlag(kuRoleSpeedChanged, true);
    m_uMovementSpeed = uSpeed;
}

// Unlike ResetCameraDirection, a non-local actor turns towards the direction at a set angular
// speed instead of taking it at once. The unnamed float has no effect.
void ZT_ClientEntity_Actor::SetCameraDirection(Tolva_Vector_3 const& rxDirection, float)
{
    constexpr float kfPlayerDirectionTurnSpeed = 0.15f;
    if (std::isnan(rxDirection.x) || std::isnan(rxDirection.y) || std::isnan(rxDirection.z))
        return;
    Tolva_Vector_3 xDirection = rxDirection;
    float const fLengthSquared = xDirection.Dot(xDirection);
    // Rescales only when the squared length is off by more than 1e-5: (0, 0, 2) has 4 and becomes
    // (0, 0, 1). A zero vector passes through unscaled.
    if (std::fabs(fLengthSquared - 1.0f) > 1e-5f && fLengthSquared > 0.0f)
        xDirection = xDirection * (1.0f / std::sqrt(fLengthSquared));
    if (!IsLocalPlayer() && m_pxPlayerDirection)
        m_pxPlayerDirection->SetTargetWithAngularVelocity(xDirection, kfPlayerDirectionTurnSpeed);
    m_xCameraDirection = xDirection;
}

// For a non-local actor this is the interpolated direction, which can lag behind
// m_xCameraDirection, the value last asked for.
Tolva_Vector_3 ZT_ClientEntity_Actor::GetCameraDirection() const
{
    if (!IsLocalPlayer() && m_pxPlayerDirection)
        return m_pxPlayerDirection->GetCurrentValue();
    return m_xCameraDirection;
}

// May be asked of the carrier or of the carried body: with a carrier guid the carrier is looked
// up, otherwise this actor is taken as the carrier. False also covers a missing carrier, body or
// marker, so it does not prove which side the body is on.
bool ZT_ClientEntity_Actor::GetBodyDirection() const
{
    ZT_ClientEntity_Actor const* pxCarrier = this;
    if (m_uCarrierGuid != kuNoGuid)
        pxCarrier = FindActor(m_uCarrierGuid);
    ZT_ClientEntity_Actor const* const pxBody = pxCarrier ? FindActor(pxCarrier->GetCarriedBodyGuid()) : nullptr;
    Tolva_Vector_3 xMarker;
    Tolva_Matrix_3x3 xOrientation;
    if (!pxBody || !pxBody->GetWorldSpaceMarkerPoint(kuMarkerCarried, &xMarker, &xOrientation))
        return false;
    Tolva_Vector_3 const xCarrier = pxCarrier->GetCurrentPosition();
    // The sign of a two-dimensional cross product on the x and z axes; height plays no part. With
    // m[0] = 1 and m[6] = 0, a marker 0.5 further along z than the carrier gives -0.5, hence true.
    return xOrientation.m[6] * (xMarker.x - xCarrier.x) - xOrientation.m[0] * (xMarker.z - xCarrier.z) < 0.0f;
}

bool ZT_ClientEntity_Actor::IsDeadAndHasStoppedMoving() const
{
    if (GetHealth() > 0.0f)
        return false;
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    // A ragdoll, a melee victim or an actor without a flinch handler counts as stopped at once,
    // without looking at its animation. The cached flag comes first and spares the ragdoll query.
    if (m_bRagdollCache || rxNeighbours.IsRagdoll(*this) || m_uMeleeAttacker != kuNoGuid ||
        !ZT_ClientActor_DamageNeighbours::Get().HasFlinchHandler(*this))
        return true;
    bool bStopped = true;
    // No layer to ask means nothing left to wait for, so the body counts as stopped.
    if (!rxNeighbours.GetFullBodyLayerStopped(*this, bStopped))
        return true;
    return bStopped;
}

// Returns whether the layer was found; the answer itself goes into rbStopped, which is left
// unwritten on false. Callers must test the result first or give rbStopped a value beforehand.
bool ZT_ClientActor_Neighbours::GetFullBodyLayerStopped(ZT_ClientEntity_Actor const& rxActor, bool& rbStopped)
{
    constexpr unsigned int kuFullBodyLayer = 0x6018E200u;
    constexpr unsigned int kuMovingFlags = Tolva_Animation_Layer_Handler::FLAG_ACTIVE | Tolva_Animation_Layer_Handler::FLAG_TRIGGER_PENDING;
    Tolva_Animation_Layer_Handler const* const pxPrimary = rxActor.GetLayerHandler();
    Tolva_Animation_Layer_Handler const* const pxLayer = pxPrimary ? pxPrimary->GetFullBodyData().FindHandler(kuFullBodyLayer) : nullptr;
    if (!pxLayer)
        return false;
    // A layer animation plays while the layer is active with a clip of its own.
    if (pxLayer->IsActive() && pxLayer->GetBestAnimController())
    {
        float fRemaining = 1e30f;
        rbStopped = pxLayer->HasAnimFinishedPlaying(fRemaining);
        return true;
    }
    // Without a clip of its own, the layer counts as moving only when both flags are set: active
    // and with a trigger still pending. Either one alone means stopped.
    rbStopped = (pxLayer->GetFlags() & kuMovingFlags) != kuMovingFlags;
    return true;
}

// False for each actor in single player without co-op; otherwise it can be true only for a remote
// player.
bool ZT_ClientEntity_Actor::DoesntUpdateRemotePositionWhenDeadAndIsDead() const
{
    if (ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop())
        return false;
    return IsPlayer() && !IsLocalPlayer() && IsDeadAndHasStoppedMoving();
}

void ZT_ClientEntity_Actor::RegisterControlledByBulletCam(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFirst,
                                                          bool bKeepPlace, bool bThird, bool bKeepPose)
{
    ZT_ClientActor_Neighbours& rxNeighbours = ZT_ClientActor_Neighbours::Get();
    ZT_ClientEntity_PhysicalObject::RegisterControlledByBulletCam(rxPosition, rxOrientation, bFirst, bKeepPlace, bThird, bKeepPose);
    SetRoleFlag(kuRoleBulletCamAnimUpdates | kuRoleBulletCamBit16, false);
    if (!bKeepPlace)
    {
        // The offset must be taken before the TeleportTo below, which would bring the actor to
        // rxPosition and leave nothing to pass on to the vehicle.
        Tolva_Vector_3 const xOffset = rxPosition - GetCurrentPosition();
        rxNeighbours.TakeBulletCamControl(*this, bFirst, xOffset);
        // A riding actor takes its vehicle along by the same offset.
        if (ZT_ClientEntity_Vehicle* const pxVehicle = ZT_ClientEntity_Vehicle::Find(GetParentGuid()))
            pxVehicle->RegisterControlledByBulletCam(pxVehicle->GetCurrentPosition() + xOffset, pxVehicle->GetCurrentOrientation(), false,
                                                     false, true, false);
        SetRoleFlag(kuRoleBulletCamPlaced, true);
    }
    if (!bKeepPose)
    {
        // TeleportTo turns the camera, and an AI actor's aim, to the new orientation's forward.
        // Both are saved here and put back afterwards, so the camera's hold does not change where
        // the actor looks.
        Tolva_Vector_3 const xAim = GetAimDirection();
        Tolva_Vector_3 const xCamera = m_xCameraDirection;
        TeleportTo(rxPosition, rxOrientation);
        SetAimDirection(xAim, 0.0f);
        ResetCameraDirection(xCamera, false);
    }
    // Comes last so that the single animation update sees the final place and directions.
    rxNeighbours.UpdateAnimationOnceForBulletCam(*this);
}

void ZT_ClientEntity_Actor::UnregisterControlledByBulletCam()
{
    ZT_ClientEntity_PhysicalObject::UnregisterControlledByBulletCam();
    SetRoleFlag(kuRoleBulletCamAnimUpdates | kuRoleBulletCamBit16 | kuRoleBulletCamPlaced, false);
    if (ZT_ClientEntity_Vehicle* const pxVehicle = ZT_ClientEntity_Vehicle::Find(GetParentGuid()))
        pxVehicle->UnregisterControlledByBulletCam();
    ZT_ClientActor_Neighbours::Get().ReleaseBulletCamControl(*this);
}

bool ZT_ClientEntity_Actor::UnlinkFromParent(float fTime)
{
    // Kept from before the unlink, because afterwards GetParentGuid no longer names the vehicle
    // being left.
    unsigned int const uParent = GetParentGuid();
    if (!ZT_ClientEntity_PhysicalObject::UnlinkFromParent(fTime))
        return false;
    // A vehicle taken along by the bullet camera is let go here; UnregisterControlledByBulletCam
    // finds a vehicle through the current parent and would miss this one.
    if (GetParentGuid() != uParent && IsBulletCamControlled())
        if (ZT_ClientEntity_Vehicle* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uParent))
            pxVehicle->UnregisterControlledByBulletCam();
    return true;
}
