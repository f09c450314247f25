// The client actor's falls: the start of a fall, the landing with its fall
// damage, impact class and water check, and the safety test of a drop from
// the traversal attractor the actor hangs from or climbs; the damage a
// climber does to what it brushes against.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>

namespace ZT_ClientEntity_Actor_Falls_Local
{
namespace
{
// BeginFalling and BeginLanding pass these two values to SetObstacleTraversalState. A fall outside
// a context sequence goes through StartMove instead, with kiMoveFall as the move.
constexpr unsigned int kuStateFalling = 11;
constexpr unsigned int kuStateImpact = 12;
// The light code keeps its own copies of these two stance values, so a change here has to be made
// there too.
constexpr unsigned int kuStanceCrouching = 0;
constexpr unsigned int kuStanceProne = 1;
constexpr int kiMoveFall = 12;
// The drop probe starts this far behind the actor.
constexpr float kfDropProbeBehind = 0.75f;
} // namespace
} // namespace ZT_ClientEntity_Actor_Falls_Local

// These three only forward to the actor's own methods, so changes in behaviour belong there.
void ZT_ClientActor_Neighbours::BeginFalling(ZT_ClientEntity_Actor& rxActor, bool bDelayedGrab) { rxActor.BeginFalling(bDelayedGrab); }
void ZT_ClientActor_Neighbours::BeginLanding(ZT_ClientEntity_Actor& rxActor, float fFallHeight) { rxActor.BeginLanding(fFallHeight); }
void ZT_ClientActor_Neighbours::RunDropSafetyCheck(ZT_ClientEntity_Actor& rxActor) { rxActor.UpdateObstacleTraversalDropSafety(); }

void ZT_ClientEntity_Actor::BeginFalling(bool bDelayedGrab)
{
    using namespace ZT_ClientEntity_Actor_Falls_Local;
    // A fall that follows a drop keeps the drop's start height (once).
    if (m_uInteractionFlags & kuInteractKeepFallStart)
        m_uInteractionFlags &= ~kuInteractKeepFallStart;
    else
    {
        // The physics body's height is preferred; the actor's own position stands in when there is
        // no body. The fall height is cleared together with the start height so that both describe
        // the same fall.
        m_fFallStartHeight = m_pxPhysicsObject ? m_pxPhysicsObject->GetPosition().y : GetCurrentPosition().y;
        m_xDamageState.fFallHeight = 0.0f;
    }
    // The delay is written on each fall, so a fall without delayed grab also clears whatever an
    // earlier one left behind.
    m_xTraversal.fGrabDelay = bDelayedGrab ? ZT_Actor_MoveTestsHandler::GetTuning().fMinTimeBeforeGrab : 0.0f;
    // A context sequence in progress takes the falling state directly. Otherwise the fall starts
    // as a move, which needs the move-tests handler; with neither, no state changes here.
    if (ZT_ClientActor_FrameNeighbours::Get().IsContextSequenceInProgress(*this))
        SetObstacleTraversalState(kuStateFalling);
    else if (Handler(kHandlerMoveTests))
        ZT_ClientActor_TraversalNeighbours::Get().StartMove(*this, kiMoveFall, GetCurrentPosition(), GetCurrentOrientation().GetColumn(2));
    // Only the local player outside a gamescene lets go of a carried body, and a prone one is
    // brought up to a crouch.
    if (IsLocalPlayer() && !(m_uRoleFlags & kuRoleOnGamescene))
    {
        ForceDropBody(false);
        if (m_uStance == kuStanceProne)
            SetStance(kuStanceCrouching, false);
    }
}

void ZT_ClientEntity_Actor::BeginLanding(float fFallDistance)
{
    using namespace ZT_ClientEntity_Actor_Falls_Local;
    // A NaN or infinite distance counts as no fall. The value is stored first because
    // HandleFallDamage takes no argument, and the impact class below is worked out from the same
    // cleaned height.
    m_xDamageState.fFallHeight = std::isfinite(fFallDistance) ? fFallDistance : 0.0f;
    HandleFallDamage();
    SetObstacleTraversalState(kuStateImpact);
    SetLandingKind(GetImpactClass(m_xDamageState.fFallHeight));
    HandleWaterLanding();
}

// Finds the lowest fall class whose damage would use up the given health; damage equal to the
// health counts. If the classes dealt 10, 30 and 60, a health of 40 would give class 2 and a
// health of 30 class 1.
unsigned int ZT_ClientEntity_Actor::GetDropFallClass(float fHealth)
{
    unsigned int const uType = GetFallDamageBPIndex();
    // The last class is left out of the loop because it is the answer when no earlier class is
    // deadly, so the result is a valid class index even for very high health.
    for (unsigned int uClass = 0; uClass + 1 < kuNumFallClasses; ++uClass)
        if (GetFallDamage(uType, uClass) >= fHealth)
            return uClass;
    return kuNumFallClasses - 1;
}

// Decides whether letting go now would be survivable. A downward box sweep gives the first answer,
// a damage volume in the way overrules it, and a reachable attractor below can overrule both. The
// results are left in m_xTraversal for others to read.
void ZT_ClientEntity_Actor::UpdateObstacleTraversalDropSafety()
{
    using namespace ZT_ClientEntity_Actor_Falls_Local;
    // Both answers are reset before the first early return, so an actor without a valid attractor
    // reads as not safe to drop and no stale result survives.
    m_xTraversal.bDropSafe = false;
    m_xTraversal.bDropIntoDamageVolume = false;
    Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor);
    if (!pxAttractor)
        return;
    unsigned int const uType = GetFallDamageBPIndex();
    // The lethal height depends on the actor's present health: a wounded actor gets a lower fall
    // class and so the threshold of that class.
    float const fLethal = GetFallThreshold(uType, GetDropFallClass(GetHealth()));
    // The probe reaches one unit past the last class's threshold, so ground lying right at that
    // threshold is still found.
    float const fProbe = GetFallThreshold(uType, kuNumFallClasses - 1) + 1.0f;
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
    Tolva_Vector_3 const xForward = xOrientation.GetColumn(2);
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    if (m_pxPhysicsObject)
    {
        float fDistance = 0.0f;
        // No hit leaves the drop unsafe, since nothing was found to land on. The comparison is
        // strict: with a lethal height of 6, ground at 5.9 is safe and ground at 6 is not.
        if (rxNeighbours.SweepDropBox(*this, xPosition - xForward * kfDropProbeBehind, fProbe, fDistance))
            m_xTraversal.bDropSafe = fDistance < fLethal;
        // This test comes after the sweep because it has to overrule a short drop: a landing close
        // below is no help if the way leads through a damage volume.
        if (rxNeighbours.DropMeetsDamageVolume(*this, fProbe))
        {
            m_xTraversal.bDropSafe = false;
            m_xTraversal.bDropIntoDamageVolume = true;
        }
    }
    if (m_xTraversal.bDropSafe)
        return;
    // A ledge or ladder below, within reach of the fall, makes it safe.
    Tolva_Vector_3 const xOffset = ZT_Actor_MoveTestsHandler::GetTuning().xLedgePositionOffset;
    TraversalDropCallbackData xData;
    // The ledge offset is turned into the actor's orientation and taken off its position, giving
    // the point from which attractors are judged. The height limit below adds the offset's y back,
    // so the reach is still measured from the actor.
    xData.xQueryPoint = xPosition - xOrientation * xOffset;
    xData.xFacing = xForward;
    xData.uCurrentID = pxAttractor->GetID();
    xData.fHeightLimit = fLethal + xOffset.y;
    // Taking min and max keeps the box's corners in order even if the offset makes the height
    // limit negative. A query y of 10 with a limit of 6 gives 9.9 to 16.1 after the margin of 0.1,
    // in a column one unit wide and deep.
    float const fTop = std::min(xData.xQueryPoint.y, xData.xQueryPoint.y + xData.fHeightLimit);
    float const fBottom = std::max(xData.xQueryPoint.y, xData.xQueryPoint.y + xData.fHeightLimit);
    Tolva_Vector_3 const xLow(xData.xQueryPoint.x - 0.5f, fTop - 0.1f, xData.xQueryPoint.z - 0.5f);
    Tolva_Vector_3 const xHigh(xData.xQueryPoint.x + 0.5f, fBottom + 0.1f, xData.xQueryPoint.z + 0.5f);
    // The callback holds a pointer to a local, and bFound is read straight after the call. The
    // collection must therefore finish before CollectAttractors returns.
    Tolva_Callback_UserData_1Arg<void, Tolva_Attractor_Compiled&, TraversalDropCallbackData*> const xCallback(&TraversalDropCallback, &xData);
    Tolva_Attractor_System::CollectAttractors(Tolva_Bounding_Box(xLow, xHigh), xCallback, true);
    if (xData.bFound)
    {
        // A catch on the way down also clears the damage volume flag, as the actor would no longer
        // fall into it.
        m_xTraversal.bDropSafe = true;
        m_xTraversal.bDropIntoDamageVolume = false;
    }
}

// The actor is not needed here; the caller has already put its guid into the ray input.
bool ZT_ClientActor_DamageNeighbours::CastTraversalDamageRay(ZT_ClientEntity_Actor&, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput)
{
    return ZT_LOS::TestAgainstAlmostEverything(&rxInput, &rxOutput);
}

void ZT_ClientActor_DamageNeighbours::SendDamageRequest(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_Message_EntityDamage_RequestVictim::Send(rxRequest, rxActor.GetGuid(), rxRequest.m_uVictimGuid, 0.0f, true, rxRequest.m_uAttackID, true);
}

void ZT_ClientActor_DamageNeighbours::ApplyRadialDamage(ZT_ClientEntity_Actor& rxActor, ZT_EntityDamage_RequestRadial const& rxRequest)
{
    // The server applies the blast itself, on a copy because the request comes in const. A client
    // only sends the request on.
    if (ZT_Settings::s_bIsServer)
    {
        ZT_EntityDamage_RequestRadial xBlast = rxRequest;
        xBlast.Apply();
    }
    else
        ZT_Message_EntityDamage_RequestRadial::Send(rxRequest, rxActor.GetGuid(), 0.0f, 0);
}

// Does two things in turn: a short ray along the direction of travel damages the one entity it
// hits, and then, for actors not run by the AI, a blast around the body damages what is close by.
// The ray part runs even without a physics body.
void ZT_ClientEntity_Actor::ApplyTraversalDamage()
{
    constexpr float kfRayAbove = 1.1f;
    constexpr float kfRayBehind = 0.25f;
    constexpr float kfRayLength = 2.0f;
    constexpr unsigned int kuStateReversedExempt = 6;
    ZT_ClientActor_DamageNeighbours& rxNeighbours = ZT_ClientActor_DamageNeighbours::Get();
    Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor);
    Tolva_Vector_3 xDirection;
    if (IsAIActor())
        xDirection = GetCurrentOrientation().GetColumn(2);
    else if (pxAttractor)
    {
        // The span is divided by its length, so the direction has unit length; the hit position
        // further down relies on that. It points from end to start, except in the exempt state,
        // where it points from start to end.
        Tolva_Vector_3 const xSpan = pxAttractor->GetEnd() - pxAttractor->GetStart();
        float const fLength = xSpan.Magnitude();
        if (fLength > 0.0f)
            xDirection = xSpan * ((m_uTraversalState == kuStateReversedExempt ? 1.0f : -1.0f) / fLength);
    }
    Tolva_Vector_3 const xPosition = GetCurrentPosition();
    // The start is set back by 0.25 along the ray so that something already touching the actor is
    // not skipped. Of the ray's length of 2, 1.75 is left beyond the actor.
    Tolva_Vector_3 const xStart = xPosition - Tolva_Vector_3(0.0f, kfRayAbove, 0.0f) - xDirection * kfRayBehind;
    Tolva_LOS_InputData xInput;
    xInput.Initialise(xStart, xDirection, GetGuid(), kfRayLength, false, Tolva_LOS_InputData::kuDefaultExcludeMask);
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(kfRayLength);
    // A hit with guid 0 belongs to no entity, so there is no victim to send a request for.
    if (rxNeighbours.CastTraversalDamageRay(*this, xInput, xOutput) && xOutput.uHitGuid != 0)
    {
        ZT_EntityDamage_RequestVictim xHit;
        xHit.m_uDamageTypeHash = kuDamageTypeRock;
        xHit.m_uSourceGuid = GetGuid();
        xHit.m_bPlayerOwned = IsPlayer();
        xHit.m_uVictimGuid = xOutput.uHitGuid;
        xHit.m_iHitElement = xOutput.aiPartIndex[0];
        // The damage is whatever resistance the victim's hit part has against this damage type, so
        // it scales with the victim and not with the actor.
        xHit.m_fDamage = ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(xOutput.uHitGuid, kuDamageTypeRock, xOutput.aiPartIndex[0]);
        xHit.m_xPosition = xStart + xDirection * xOutput.fHitDistance;
        xHit.m_xDirection = xDirection;
        xHit.m_xNormal = xOutput.normal;
        rxNeighbours.SendDamageRequest(*this, xHit);
    }
    if (IsAIActor() || !m_pxPhysicsObject || !pxAttractor)
        return;
    // The body's height is its broad-phase box's; a body not yet placed in
    // the broad phase has the default collision box's 1.8.
    constexpr float kfDefaultBodyHeight = 1.8f;
    Tolva_Bounding_Box const& rxBox = m_pxPhysicsObject->GetBroadphaseAABB();
    float const fBoxHeight = rxBox.maxY - rxBox.minY;
    // Zero, negative, non-finite and huge heights all fall back to the default. A box 1.6 high
    // gives 0.8, an unplaced one 0.9.
    float const fHalfHeight = 0.5f * (std::isfinite(fBoxHeight) && fBoxHeight > 0.0f && fBoxHeight < 1e6f ? fBoxHeight : kfDefaultBodyHeight);
    Tolva_Vector_3 xNearest = xPosition;
    pxAttractor->GetRelativePosition(xPosition, 0.0f, nullptr, &xNearest, nullptr, nullptr, true);
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = kuDamageTypeRock;
    xBlast.m_uSourceGuid = GetGuid();
    xBlast.m_bPlayerOwned = IsPlayer();
    xBlast.m_uInstigatorGuid = kuNoGuid;
    // The centre lies half a body height from the nearest point on the attractor, and the radius
    // is that same half height. The sphere thus starts at the attractor and spans one body height:
    // with 0.9 it covers 1.8.
    xBlast.m_xCentre = xNearest - Tolva_Vector_3(0.0f, fHalfHeight, 0.0f);
    xBlast.m_fInnerRadius = fHalfHeight;
    xBlast.m_fOuterRadius = fHalfHeight;
    rxNeighbours.ApplyRadialDamage(*this, xBlast);
}
