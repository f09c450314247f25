/*
 * Pushes nearby things on a timer, in two ways: the radial part sends one message to the server
 * and leaves the choice of targets to its receiver, while the linear part finds bodies and
 * ragdolls itself and pushes each directly. The shared base decides at construction whether the
 * part starts disabled, registers the timers in Initialise, and turns each pulse expiry into one
 * call of the derived Pulse. The linear part also keeps a world-space copy of its volumes. Its
 * move handlers only mark that copy stale, and the next Pulse rebuilds it before any overlap test.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Forces.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <cstring>

namespace Tolva_ClientContainerInstance_Forces_Local
{
namespace
{
bool RunsServer()
{
    // Tested once, when Initialise registers the timers. Pulse does not ask again, so a part that
    // got no timers there stays silent.
    return Tolva_Network::GetProjectServerMessageHandler() != nullptr;
}
} // namespace
} // namespace Tolva_ClientContainerInstance_Forces_Local

// ---------------------------------------------------------------- shared

Tolva_ClientContainerInstance_Force::Tolva_ClientContainerInstance_Force(Tolva_Container const& rxDefinition,
                                                                         Tolva_ContainerInterface_ClientInstance* pxInterface,
                                                                         Tolva_Container_ForceTiming const& rxTiming, unsigned int uPulseTimer,
                                                                         unsigned int uEndTimer)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface), m_rxTiming(rxTiming), m_uPulseTimer(uPulseTimer), m_uEndTimer(uEndTimer)
{
    // Only the flag is set here, which is enough: Initialise then registers no timers. A part made
    // outside a create or activate pass starts enabled even with the transition-only bit.
    if ((Tolva_Container_System::IsDoingCreate() || Tolva_Container_System::IsDoingActivate()) &&
        (rxTiming.m_uFlags & Tolva_Container_ForceTiming::kuFlagTransitionOnly) != 0)
        SetFlag(kuFlagDisabled, true);
}

void Tolva_ClientContainerInstance_Force::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                     Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    // The initialised flag is read before EndInitialisation, so a part that is already initialised
    // does not get a second pair of timers and pulse twice as often.
    if (!IsDisabled() && !HasFlag(kuFlagInitialised) && Tolva_ClientContainerInstance_Forces_Local::RunsServer())
    {
        RegisterEvent_OnTimerExpired(m_rxTiming.m_fStartDelay, m_uPulseTimer);
        // Both times count from now, not from the first pulse. With a start delay of 2, an
        // interval of 2 and a duration of 5, pulses fall at 2, 4 and 6 and the end at 7.
        if (m_rxTiming.HasStop())
            RegisterEvent_OnTimerExpired(m_rxTiming.m_fStartDelay + m_rxTiming.m_fDuration, m_uEndTimer);
    }
    EndInitialisation();
}

void Tolva_ClientContainerInstance_Force::Disable()
{
    SetFlag(kuFlagDisabled, true);
    OnDisableInstance();
}

void Tolva_ClientContainerInstance_Force::OnTimerExpired(unsigned int uTimerID)
{
    // Timers are not cancelled when the part is disabled, so a pulse already queued at the end
    // time still arrives and is dropped here.
    if (IsDisabled())
        return;
    if (uTimerID == m_uEndTimer)
    {
        Disable();
        return;
    }
    if (uTimerID != m_uPulseTimer)
        return;
    // A single-shot part is disabled before its push, yet the push below still happens because the
    // disabled state is only tested on entry. A repeating part queues its next expiry first, so an
    // early return further down cannot break the chain.
    if (m_rxTiming.m_fRepeatInterval <= 0.0f)
        Disable();
    else
        RegisterEvent_OnTimerExpired(m_rxTiming.m_fRepeatInterval, m_uPulseTimer);
    // With neither target bit set the timers keep running, but nothing is pushed and the pulse
    // count stays put.
    if ((m_rxTiming.m_uFlags & (Tolva_Container_ForceTiming::kuFlagAffectOthers | Tolva_Container_ForceTiming::kuFlagAffectSelf)) == 0)
        return;
    ++m_uPulses;
    Pulse();
}

// Picks the one flag bit that governs this guid. A part that pushes others only gives false for
// its owner's guid and true for the rest, including guids that belong to no known entity.
bool Tolva_ClientContainerInstance_Force::MayPush(unsigned int uGuid) const
{
    unsigned int const uBit =
        uGuid == GetOwnerGuid() ? Tolva_Container_ForceTiming::kuFlagAffectSelf : Tolva_Container_ForceTiming::kuFlagAffectOthers;
    return (m_rxTiming.m_uFlags & uBit) != 0;
}

// ---------------------------------------------------------------- radial

Tolva_ClientContainerInstance_RadialForce::Tolva_ClientContainerInstance_RadialForce(Tolva_Container const& rxDefinition,
                                                                                     Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance_Force(rxDefinition, pxInterface, static_cast<Tolva_Container_RadialForce const&>(rxDefinition).m_xTiming,
                                          kuTimerApply, kuTimerDisable)
{
}

// Builds the payload in a local, copies it into the message buffer and sends it. The targets are
// described by two guids instead of being searched for here, so MayPush plays no part.
void Tolva_ClientContainerInstance_RadialForce::Pulse()
{
    using M = Tolva_Msg_ApplyForce_Radial_Extended;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(M::kusMsgID, sizeof(M), M::kusEntityClass, nullptr);
    // A message can come back without a data buffer. It is still ours at that point and has to be
    // destroyed, and this pulse is then lost; a repeating part tries again at its next expiry.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned int const uFlags = GetTiming().m_uFlags;
    M xPayload;
    xPayload.SetDefaults();
    xPayload.m_afCentre[0] = GetPosition().x;
    xPayload.m_afCentre[1] = GetPosition().y;
    xPayload.m_afCentre[2] = GetPosition().z;
    xPayload.m_uBlueprintHash = GetDefinition().GetBlueprintHash();
    // The two guids together encode the target bits. For owner 42: others only gives excluded 42
    // and only 999; self only gives excluded 999 and only 42; both bits give 999 twice, which
    // limits nothing.
    xPayload.m_uExcludedGuid = (uFlags & Tolva_Container_ForceTiming::kuFlagAffectSelf) ? M::kuAnyGuid : GetOwnerGuid();
    xPayload.m_uOnlyGuid = (uFlags & Tolva_Container_ForceTiming::kuFlagAffectOthers) ? M::kuAnyGuid : GetOwnerGuid();
    std::memcpy(pxMessage->pData, &xPayload, sizeof xPayload);
    // To the server's message table, where the entity system applies it.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = GetOwnerGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

// ---------------------------------------------------------------- linear

Tolva_ClientContainerInstance_LinearForce::Tolva_ClientContainerInstance_LinearForce(Tolva_Container const& rxDefinition,
                                                                                     Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance_Force(rxDefinition, pxInterface, static_cast<Tolva_Container_LinearForce const&>(rxDefinition).m_xTiming,
                                          kuTimerApply, kuTimerDisable)
{
}

// Has to run before the base class takes the new pose, because the comparison is against the pose
// the part still holds. It only ever raises the flag, so several moves between pulses cost one
// rebuild.
void Tolva_ClientContainerInstance_LinearForce::MarkDirtyIfMoved(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (HasPositionChanged(rxPosition, rxOrientation))
        m_bVolumesDirty = true;
}

void Tolva_ClientContainerInstance_LinearForce::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance_Force::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_LinearForce::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance_Force::TeleportTo(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_LinearForce::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                 bool bNotifyParent)
{
    MarkDirtyIfMoved(rxPosition, rxOrientation);
    Tolva_ClientContainerInstance_Force::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}

// Works on a copy, so the world volumes stay valid for the next body. The shift must come before
// the turn, since the turn is about the origin and the body has to sit there first.
bool Tolva_ClientContainerInstance_LinearForce::VolumesReachBody(Tolva_Physics_RigidBodyInstance const& rxBody) const
{
    Tolva_VolumeGroup xLocal;
    xLocal.Copy(&m_xWorldVolumes);
    xLocal.DisplaceVolumes(-Tolva_Vector_3(rxBody.GetPosition()));
    // The body's rows are its axes: taken as the rows of a column-vector
    // matrix they carry world directions into the body's frame.
    Tolva_AMatrix3x3 const& rxRows = rxBody.GetOrientation();
    // For a body at (10,0,0) whose rows are (0,0,1), (0,1,0) and (-1,0,0), a volume centred at
    // (12,0,0) shifts to (2,0,0) and turns to (0,0,-2). Half-extents of (1,1,3) then contain that
    // point, although the unturned one would lie outside.
    xLocal.RotateVolumesAbout(Tolva_Vector_3(), Tolva_Matrix_3x3::FromRows(Tolva_Vector_3(rxRows.row[0]), Tolva_Vector_3(rxRows.row[1]),
                                                                            Tolva_Vector_3(rxRows.row[2])));
    // The whole body box about its origin, whatever the signs of the
    // half-extent vector.
    Tolva_Vector_3 const xHalf = Tolva_Vector_3(rxBody.GetHalfExtents());
    Tolva_Vector_3 const xAbs(std::fabs(xHalf.x), std::fabs(xHalf.y), std::fabs(xHalf.z));
    return xLocal.Overlaps(Tolva_Bounding_Box(-xAbs, xAbs));
}

Tolva_Vector_3 Tolva_ClientContainerInstance_LinearForce::ImpulseSource(Tolva_Vector_3 const& rxDirection,
                                                                        Tolva_Physics_RigidBodyInstance const& rxBody) const
{
    Tolva_Vector_3 const xBody(rxBody.GetPosition());
    // The direction must have unit length for the distance to hold. With the part at the origin, a
    // body at (3,0,4) and direction (0,0,1), the distance is 5 and the source is (3,0,-1): seen
    // from there the body lies straight along the push, still 5 away.
    return xBody - rxDirection * (xBody - GetPosition()).Magnitude();
}

void Tolva_ClientContainerInstance_LinearForce::ApplyLinearImpulseToContainer(ApplyForceMsg_ImpulseData const& rxData,
                                                                              Tolva_Vector_3 const& rxDirection,
                                                                              Tolva_ServerEntity_Container* pxContainer,
                                                                              Tolva_Physics_RigidBodyInstance const& rxBody)
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    // The container is reached through an installed hook; without one the impulse is dropped.
    if (pxContainer && rxSeam.m_pfnContainerLinearImpulse)
        rxSeam.m_pfnContainerLinearImpulse(pxContainer, ImpulseSource(rxDirection, rxBody), rxData, rxBody.GetHandle());
}

void Tolva_ClientContainerInstance_LinearForce::ApplyLinearImpulseToObject(ApplyForceMsg_ImpulseData const& rxData,
                                                                           Tolva_Vector_3 const& rxDirection,
                                                                           Tolva_ServerEntity_PhysicalObject* pxObject,
                                                                           Tolva_Physics_RigidBodyInstance const& rxBody)
{
    if (pxObject)
        pxObject->OnApplyLinearImpulseFromMsg(ImpulseSource(rxDirection, rxBody), Tolva_Vector_3(), rxData, GetOwnerGuid());
}

// Gathers candidates with one coarse box, then narrows them by exact shape. Bodies go through
// their owning entity, ragdolls are pushed directly.
void Tolva_ClientContainerInstance_LinearForce::Pulse()
{
    Tolva_Container_LinearForce const& rxDefinition = GetLinearDefinition();
    ApplyForceMsg_ImpulseData xData;
    xData.FillFromBlueprint(rxDefinition.GetBlueprintHash());

    bool const bVolumes = rxDefinition.m_xVolumes.GetNumVolumes() != 0;
    if (bVolumes && m_bVolumesDirty)
    {
        // Rebuilt from the definition each time, so rounding errors do not pile up over many
        // moves. The volumes are turned about the part's own origin before being moved out to its
        // position; the other order would swing them around the world origin.
        m_xWorldVolumes.Clear();
        m_xWorldVolumes.Copy(&rxDefinition.m_xVolumes);
        m_xWorldVolumes.RotateVolumesAbout(Tolva_Vector_3(), GetOrientation());
        m_xWorldVolumes.DisplaceVolumes(GetPosition());
    }
    m_bVolumesDirty = false;

    // The part's axes are the columns of its orientation, unlike a body's, which are rows.
    Tolva_Vector_3 const xDirection = GetOrientation().GetColumn(2);
    Tolva_Bounding_Box xBox;
    float const fRadius = rxDefinition.m_fRadius;
    Tolva_Vector_3 const xReach(fRadius, fRadius, fRadius);
    Tolva_Bounding_Box const xCube(GetPosition() - xReach, GetPosition() + xReach);
    if (bVolumes)
        m_xWorldVolumes.GetEncompassingAABB(xBox);
    else
        xBox = xCube;

    Tolva_Physics_Broadphase_Query xBodies;
    xBodies.MakeQuery(xBox, false, true, true, true);
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = xBodies.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance const* const pxBody = pxEntry->GetBody();
        if (!pxBody)
            continue;
        unsigned int const uGuid = pxBody->GetAssociatedEntityGuid();
        if (!MayPush(uGuid))
            continue;
        // In radius mode only the body's centre counts, and a centre exactly at the radius is
        // included. With radius 5, a body at offset (4,4,4) is inside the query cube but 6.9 away,
        // so it is skipped.
        if (bVolumes ? !VolumesReachBody(*pxBody) : (Tolva_Vector_3(pxBody->GetPosition()) - GetPosition()).Magnitude() > fRadius)
            continue;
        // A container match wins over a physical object, and a guid that is neither gets nothing.
        // Without the find hook each guid falls through to the object list.
        if (Tolva_ServerEntity_Container* const pxContainer = rxSeam.m_pfnFindContainer ? rxSeam.m_pfnFindContainer(uGuid) : nullptr)
            ApplyLinearImpulseToContainer(xData, xDirection, pxContainer, *pxBody);
        else if (Tolva_ServerEntity_PhysicalObject* const pxObject = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uGuid, true))
            ApplyLinearImpulseToObject(xData, xDirection, pxObject, *pxBody);
    }

    Tolva_Ragdoll_Broadphase_Query xRagdolls;
    xRagdolls.MakeQuery(xBox);
    for (unsigned int u = 0; u < xRagdolls.GetCount(); ++u)
    {
        Tolva_Physics_Ragdoll* const pxRagdoll = xRagdolls.GetRagdoll(u);
        if (!pxRagdoll)
            continue;
        Tolva_Bounding_Box const& rxRagdollBox = pxRagdoll->GetBoundingBox();
        // Ragdolls are tested by bounding box, and in radius mode against the cube, not the
        // sphere, so one near a cube corner can be pushed from beyond the radius.
        if (bVolumes ? !m_xWorldVolumes.Overlaps(rxRagdollBox) : !xCube.Intersects(rxRagdollBox))
            continue;
        Tolva_Vector_3 xRendered;
        pxRagdoll->GetRenderingPosition(xRendered);
        // Strength comes from the distance to the rendered position, while the direction stays the
        // part's forward axis wherever the ragdoll lies.
        Tolva_Vector_3 const xImpulse = xDirection * xData.CalculateImpulsePower((xRendered - GetPosition()).Magnitude());
        pxRagdoll->ApplyImpulseToAll(Tolva_AVector3(xImpulse), false);
    }
}
