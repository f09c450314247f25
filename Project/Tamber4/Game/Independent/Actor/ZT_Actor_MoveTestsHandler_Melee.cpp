// The move-tests handler's melee search: from the origin the actor strikes
// from (its position, a corner beyond the end of cover, the top of a ladder
// or the ledge it hangs from) the first actor of the list that may be
// attacked, lies within reach and the facing cone, and has a clear way to
// it becomes the ACTIVATION_MELEE candidate. Heights are y down; with N the
// cover's normal (towards the actor) right is (-N.z, 0, N.x) and left
// (N.z, 0, -N.x).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

#include <cmath>
#include <utility>

// Finds whom the actor can strike and turns that into a request. GatherMeleeFacts, or
// SetMeleeFacts with ready-made records, fills the attacker and the victims. CheckMelee gets its
// origin from MeleeOrigin, filters the victims by state, reach, facing and a sweep, and has
// FillMeleeSlot write the move; RequestMelee later reads that slot and sends it.
// SetMeleeCoverFacts must come before the search, as the corner and over-cover cases are worked
// out from the cover normal, window distance and emerge position it stores.
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

Handler::MeleeTuning Handler::s_xMeleeTuning;

namespace ZT_Actor_MoveTestsHandler_Melee_Local
{
namespace
{
constexpr int kiTraversalHanging = 2;
constexpr int kiTraversalOnLadder = 14;
constexpr int kiRescueCarried = 7;
constexpr float kfDegreesToRadians = 3.14159265f / 180.0f;
constexpr uint16_t kusOpposingIgnoreFaces = 0x8008;
constexpr int kiMaxIgnoredHits = 4;
constexpr float kfLookThroughStep = 0.01f;
// The level action a melee request sets off.
constexpr unsigned int kuActionMeleeRequested = 0xE5DFAF49u;

// With n (0, 0, 1) right is (-1, 0, 0) and left (1, 0, 0). Neither is normalised, so n must be a
// horizontal unit vector for the distances multiplied on to come out true.
Tolva_Vector_3 RightOfWall(Tolva_Vector_3 const& n) { return Tolva_Vector_3(-n.z, 0.0f, n.x); }
Tolva_Vector_3 LeftOfWall(Tolva_Vector_3 const& n) { return Tolva_Vector_3(n.z, 0.0f, -n.x); }

// The orientation applied to an actor-space offset.
Tolva_Vector_3 Rotated(Tolva_Matrix_3x3 const& m, Tolva_Vector_3 const& v)
{
    return m.GetColumn(0) * v.x + m.GetColumn(1) * v.y + m.GetColumn(2) * v.z;
}

// The two 6-bit fields of the animation-state word: one must be all set.
bool AnimationStateAllowsMelee(uint16_t us) { return (us & 63u) == 63u || ((us >> 6) & 63u) == 63u; }

// True if nothing in the victim's state rules out a strike. Protection lasts for the delay plus 1:
// a stamp of 10 and a delay of 2 keep the victim out until server time passes 13. The id 999
// stands for no actor, so a victim already paired, targeting someone or waiting on a request is
// left out.
bool MayBeAttacked(Handler::MeleeAttacker const& a, Handler::MeleeVictim const& v)
{
    if (!v.bActive || !(a.fServerTime > v.fMeleeProtectionStamp + a.fMeleeProtectionDelay + 1.0f) || v.bNotAttackable)
        return false;
    if (v.uAllegiance == a.uAllegiance || !(v.fHealth > 0.0f) || v.bClimbing || v.bOnLadder || v.bMantling)
        return false;
    if (!AnimationStateAllowsMelee(v.usAnimationState) || v.bHanging || v.bFalling)
        return false;
    if (v.uMeleePartner != 999 || v.uPendingMeleeTarget != 999 || v.bMeleeRequestedOrRunning || v.fMeleeCooldown > 0.0f)
        return false;
    if (a.bPlayer && v.bPlayerMeleeImmune)
        return false;
    return !v.bCarryingWounded && !v.bPickedUpAsWounded;
}

// FillMeleeSlot allows only these moves on a non-lethal victim who is not incapacitated. The ledge
// and vault-ledge kills are not among them, so such a victim is refused there.
bool IsKnockOutMove(int eMove)
{
    return eMove == Handler::MOVE_MELEE_KILL_BACK || eMove == Handler::MOVE_MELEE_KILL_FRONT || eMove == Handler::MOVE_MELEE_KILL_CORNER_LEFT ||
           eMove == Handler::MOVE_MELEE_KILL_CORNER_RIGHT || eMove == Handler::MOVE_MELEE_KILL_COVER;
}
} // namespace
} // namespace ZT_Actor_MoveTestsHandler_Melee_Local

// An invalid emerge position is stored too, but its flag is cleared, so a flag from an earlier
// call cannot vouch for it.
void Handler::SetMeleeCoverFacts(Tolva_Vector_3 const& rxCoverNormal, float fMeleeWindowDistance, Tolva_Vector_3 const& rxEmergePosition,
                                 bool bEmergeValid)
{
    m_xCoverNormal = rxCoverNormal;
    m_fMeleeWindowDistance = fMeleeWindowDistance;
    m_xEmergePosition = rxEmergePosition;
    m_uCheckFlags = static_cast<unsigned char>(bEmergeValid ? (m_uCheckFlags | kuCheckEmergeValid) : (m_uCheckFlags & ~kuCheckEmergeValid));
}

bool Handler::IsSuitableOverCoverMeleeTarget(Tolva_Vector_3 const& rxTarget, int& reCoverState, bool bOpposingTest, unsigned int uAttackerGuid,
                                             unsigned int uIgnoreGuid, bool bWindowSpace) const
{
    return IsSuitableOverCoverMeleeTarget(m_xFrame.xPosition, rxTarget, bWindowSpace, m_fMeleeWindowDistance, m_xCoverNormal, reCoverState,
                                          bOpposingTest, uAttackerGuid, uIgnoreGuid);
}

// Two tests share this entry. The plain one asks whether the cover's far line lies between
// attacker and target; the opposing one looks from target to attacker and judges how the surface
// it meets is turned. reCoverState is written only for a sideways surface in the opposing test, so
// callers must give it a value first.
bool Handler::IsSuitableOverCoverMeleeTarget(Tolva_Vector_3 const& rxAttacker, Tolva_Vector_3 const& rxTarget, bool bWindowSpace,
                                             float fWindowDistance, Tolva_Vector_3 const& rxCoverNormal, int& reCoverState,
                                             bool bOpposingTest, unsigned int uAttackerGuid, unsigned int uIgnoreGuid)
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    if (!bWindowSpace)
        return false;
    MeleeTuning const& t = s_xMeleeTuning;
    if (bOpposingTest)
    {
        // From the target to the attacker, both raised; the ignored entity
        // is looked through by going on from where it was met.
        Tolva_Vector_3 xFrom(rxTarget.x, rxTarget.y - t.fCoverOpposingCoverLOSTestHeight, rxTarget.z);
        Tolva_Vector_3 const xTo(rxAttacker.x, rxAttacker.y - t.fCoverOpposingCoverLOSTestHeight, rxAttacker.z);
        Probes::Filter xFilter;
        xFilter.usFlagsToIgnore = kusOpposingIgnoreFaces;
        xFilter.bStatic = true;
        xFilter.bActors = true;
        xFilter.bEnvironment = true;
        Probes::Hit xHit;
        // One sweep and up to four more past the ignored entity. If the fifth still meets it, bHit
        // is left false and the line counts as open.
        for (int i = 0; i <= kiMaxIgnoredHits; ++i)
        {
            xHit = Probes::Get().Sweep(Probes::Box(), Tolva_Matrix_3x3(), xFrom, xTo - xFrom, xFilter);
            if (!xHit.bHit || uIgnoreGuid == 999 || xHit.eKind == Probes::HIT_ENVIRONMENT || xHit.uGuid != uIgnoreGuid)
                break;
            // Just inside the ignored body: a probe does not meet what it starts in.
            Tolva_Vector_3 const xRest = xTo - xHit.xPoint;
            float const fRest = xRest.Magnitude();
            if (!(fRest > kfLookThroughStep))
            {
                xHit.bHit = false;
                break;
            }
            xFrom = xHit.xPoint + xRest * (kfLookThroughStep / fRest);
            xHit.bHit = false;
        }
        bool const bMetWorld = xHit.bHit && xHit.eKind == Probes::HIT_ENVIRONMENT;
        bool const bMetOther = xHit.bHit && xHit.eKind != Probes::HIT_ENVIRONMENT && xHit.uGuid != uAttackerGuid;
        if (!bMetWorld && !bMetOther)
            return false;
        float const c = xHit.xNormal.Dot(rxCoverNormal);
        float const fFacing = std::cos(t.fCoverOpposingThresholdMinAngle * kfDegreesToRadians);
        float const fSide = std::cos(t.fCoverOpposingThresholdMaxAngle * kfDegreesToRadians);
        // With angles of 150 and 120 the bounds would be about -0.87 and -0.5. A normal straight
        // against the cover's gives -1 and returns true, one giving -0.7 only sets the cover
        // state, and one giving 0 does neither.
        if (c <= fFacing)
            return true;
        if (c < fSide)
        {
            // The numbers match those in MeleeOrigin: 2 is the left side and 1 the right. A
            // product of exactly zero leaves the state alone.
            float const fLeft = LeftOfWall(rxCoverNormal).Dot(xHit.xNormal);
            if (fLeft > 0.0f)
                reCoverState = 2;
            else if (fLeft < 0.0f)
                reCoverState = 1;
        }
        return false;
    }
    float const fWallOffset = s_xTuning.fMeleeCoverPosWallOffset;
    // A point on the far line, measured from the attacker through the wall. With the normal (0, 0,
    // 1), the attacker at z 0 and distances of 0.4 and 0.3 it lies at z -0.7: a target at z -1.2
    // is across it and passes, one at z -0.5 is not.
    Tolva_Vector_3 const xLine = rxAttacker - rxCoverNormal * (fWallOffset + fWindowDistance);
    if (!((rxTarget - rxAttacker).MagnitudeSqd() > fWallOffset * fWallOffset))
        return false;
    float const fAttackerSide = (rxAttacker - xLine).Dot(rxCoverNormal);
    float const fTargetSide = (rxTarget - xLine).Dot(rxCoverNormal);
    return (fAttackerSide > 0.0f && fTargetSide < 0.0f) || (fAttackerSide < 0.0f && fTargetSide > 0.0f);
}

// Finds the point that distances and directions are measured from. Cover is asked first and so
// wins over a traversal state. False, possible only on a ladder, ends the search, and O must then
// not be used.
bool Handler::MeleeOrigin(MeleeAttacker const& a, Tolva_Vector_3& O) const
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    MeleeTuning const& t = s_xMeleeTuning;
    Tuning const& rxBase = s_xTuning;
    Tolva_Vector_3 const& xPosition = m_xFrame.xPosition;
    Tolva_Vector_3 const& N = m_xCoverNormal;
    O = xPosition;
    if (a.uCoverState == 1 || a.uCoverState == 2)
        O = xPosition + (a.uCoverState == 1 ? RightOfWall(N) : LeftOfWall(N)) * t.fDistanceToMeleeEmergeSide;
    else if (a.iTraversalState == kiTraversalOnLadder)
    {
        if (!a.bHasLadder || a.bTiltedLadder)
            return false;
        // The end with the smaller y is the upper one.
        O = a.axLadderEnds[0].y < a.axLadderEnds[1].y ? a.axLadderEnds[0] : a.axLadderEnds[1];
        Tolva_Vector_3 const xOffset(rxBase.axLadderTargetOffsets[0].x, rxBase.afLadderTopExitDistances[0], rxBase.axLadderTargetOffsets[0].z);
        // Taking the exit offset off the actor's position must land within 0.5 of the ladder's top
        // (0.25 squared), or the actor is not at the exit and cannot strike. With the top at y -4
        // and an exit distance of 1, an upright actor at y -3 meets that height exactly.
        if ((xPosition - Rotated(m_xFrame.xOrientation, xOffset) - O).MagnitudeSqd() > 0.25f)
            return false;
    }
    else if (a.iTraversalState == kiTraversalHanging)
        O = xPosition - Rotated(m_xFrame.xOrientation, rxBase.xLedgePositionOffset);
    return true;
}

// Sweeps a small cube level from the origin in the victim's direction and judges what it meets. A
// hit does not always block: the victim itself, or something at the very end of the sweep, can
// still leave the way clear.
bool Handler::IsMeleeWayClear(MeleeVictim const& v, Tolva_Vector_3 const& O, Tolva_Vector_3 const& u, bool bOver) const
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    Tuning const& rxBase = s_xTuning;
    Tolva_Vector_3 const xDisplacement(u.x, 0.0f, u.z);
    if (!(xDisplacement.Magnitude() >= 0.001f))
        return true;
    float const h = 2.0f * rxBase.fAllowanceFromMetric;
    Probes::Box xBox;
    xBox.xMin = Tolva_Vector_3(-h, -h, -h);
    xBox.xMax = Tolva_Vector_3(h, h, h);
    float const fHigher = O.y < v.xPosition.y ? O.y : v.xPosition.y;
    // The cube reaches 2 allowances below its centre, and the centre is 3 above the higher of the
    // two positions, so its underside clears that height by 1. An allowance of 0.1 puts the centre
    // 0.3 up and the underside 0.1. Over cover it is lifted by the window height as well.
    Tolva_Vector_3 const xFrom(O.x, fHigher - 3.0f * rxBase.fAllowanceFromMetric - (bOver ? rxBase.fWindowMaxHeight : 0.0f), O.z);
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.iSecondIgnoreHandle = v.iControllingBody;
    xFilter.bStatic = true;
    xFilter.bActors = true;
    xFilter.bEnvironment = true;
    xFilter.bDynamic = false;
    xFilter.bStopAtFirst = false;
    Probes::Hit const xHit = Probes::Get().Sweep(xBox, Tolva_Matrix_3x3(), xFrom, xDisplacement, xFilter);
    if (!xHit.bHit)
        return true;
    bool const bRigidBody = xHit.eKind != Probes::HIT_ENVIRONMENT;
    bool const bOnVictim = bRigidBody && xHit.uGuid == v.uGuid;
    // With no controlling body to ignore, the sweep can meet the victim, and that is the one body
    // which leaves the way clear.
    if (v.iControllingBody < 0 && bRigidBody)
        return bOnVictim;
    if (v.iRescueState == kiRescueCarried)
        return !bOnVictim && !v.bWoundedParty;
    // What remains blocks unless it lies within 0.05 of the sweep's end; a body with face flags
    // set blocks even there.
    return (xHit.usFaceFlags == 0 || !bRigidBody) && (xHit.xPoint - (xFrom + xDisplacement)).MagnitudeSqd() <= 0.05f * 0.05f;
}

// The cases are asked in the order CheckMelee uses for its limits (corner, over cover, hanging).
// The two must stay in step, or a victim accepted under one limit would get another case's move.
// MOVE_NONE as the result makes CheckMelee go on to the next victim.
void Handler::FillMeleeSlot(MeleeAttacker const& a, MeleeVictim const& v, Tolva_Vector_3 const& O, Tolva_Vector_3 const& u, bool bCorner,
                            bool bOver, bool bHanging)
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    MeleeTuning const& t = s_xMeleeTuning;
    Tuning const& rxBase = s_xTuning;
    Tolva_Vector_3 const& xPosition = m_xFrame.xPosition;
    Tolva_Vector_3 const& N = m_xCoverNormal;
    Slot& rxSlot = m_axSlots[ACTIVATION_MELEE];
    if (bCorner)
    {
        rxSlot.eMove = a.uCoverState == 1 ? MOVE_MELEE_KILL_CORNER_RIGHT : MOVE_MELEE_KILL_CORNER_LEFT;
        rxSlot.xPosition = IsEmergePositionValid() ? m_xEmergePosition : m_axSlots[ACTIVATION_COVER].xPosition;
        rxSlot.xDirection = a.uCoverState == 1 ? RightOfWall(N) : LeftOfWall(N);
    }
    else if (bOver)
    {
        rxSlot.eMove = MOVE_MELEE_KILL_COVER;
        rxSlot.xPosition = xPosition + N * rxBase.fAllowanceForCover;
        rxSlot.xDirection = -u;
    }
    else if (!bHanging)
    {
        // The direction u points at the victim, so a forward against it means the victim faces the
        // actor: (0, 0, 1) and (0, 0, -1) give -1, the front. Zero, a victim met side-on, counts
        // as the back.
        rxSlot.eMove = u.Dot(v.xForward) < 0.0f ? MOVE_MELEE_KILL_FRONT : MOVE_MELEE_KILL_BACK;
        rxSlot.xPosition = v.xPosition;
        rxSlot.xDirection = -u;
    }
    else
    {
        // On a vault ledge the drop is measured from fMantleVaultHeight below the origin.
        float const fDrop = a.bVaultLedge ? O.y + rxBase.fMantleVaultHeight - v.xPosition.y : O.y - v.xPosition.y;
        rxSlot.eMove = std::fabs(fDrop) < t.fMeleeMaxHeightDifference ? (a.bVaultLedge ? MOVE_MELEE_KILL_VAULT_LEDGE : MOVE_MELEE_KILL_LEDGE)
                                                                      : MOVE_NONE;
        rxSlot.xPosition = xPosition;
        rxSlot.xDirection = m_xFrame.xActorForward;
    }
    rxSlot.uParameter = 0;
    rxSlot.uTargetGuid = v.uGuid;
    rxSlot.uAttractorId = 0;
    // A victim below the origin does not pull the strike down; the slot is held at the origin's
    // height.
    if (v.xPosition.y > O.y)
        rxSlot.xPosition.y = O.y;
    if (v.bNonLethalMelee && v.eStance != ZT_ACTORSTANCE_INCAPACITATED && !IsKnockOutMove(rxSlot.eMove))
        rxSlot.eMove = MOVE_NONE;
}

// The return value tells only that someone is near, not that a target was found; the candidate
// itself is in the slot. The early refusals leave kuCheckMeleeDone unset, while a search that ran
// sets it even with no result.
bool Handler::CheckMelee(MeleeAttacker const& a, MeleeVictim const* pxVictims, int iCount)
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    MeleeTuning const& t = s_xMeleeTuning;
    bool bProximity = false;
    if ((a.bAdversarialMP && !a.bAdversarialMeleeOn) || a.fMeleeCooldown > 0.0f)
        return false;

    // 1. The origin.
    bool const bCorner = a.uCoverState == 1 || a.uCoverState == 2;
    bool const bHanging = a.iTraversalState == kiTraversalHanging;
    Tolva_Vector_3 O;
    if (!MeleeOrigin(a, O))
        return false;

    for (int i = 0; i < iCount; ++i)
    {
        MeleeVictim const& v = pxVictims[i];
        // 2. Who may be attacked.
        if (v.uGuid == a.uGuid)
            continue;
        if (a.bTraversing && (v.eStance == ZT_ACTORSTANCE_INCAPACITATED || v.eStance == ZT_ACTORSTANCE_PRONE))
            continue;
        Tolva_Vector_3 const D = v.xPosition - O;
        float const fDistanceSquared = D.MagnitudeSqd();
        if (fDistanceSquared > 16.0f)
            continue;
        float const d = std::sqrt(fDistanceSquared);
        // On a ladder a near actor counts before it is asked whether it may be attacked; elsewhere
        // only attackable ones raise the flag.
        if (a.iTraversalState == kiTraversalOnLadder && d <= a.fMeleeProximityRadius)
            bProximity = true;
        // A distance of zero is refused here because D is divided by d below.
        if (!MayBeAttacked(a, v) || !(d > 0.0f))
            continue;

        // 3. Reach, height and facing.
        Tolva_Vector_3 const u = D / d;
        if (d <= a.fMeleeProximityRadius)
            bProximity = true;
        // A multiplier above 1 stretches the reach: at 1.25 a victim 2 away is judged as 1.6.
        float const fReach = bCorner ? d / t.fCornerCoverRangeMultiplier : d;
        int eUnusedCoverState = 0;
        bool const bOver = a.bWindowSpace && IsSuitableOverCoverMeleeTarget(v.xPosition, eUnusedCoverState, false, a.uGuid, 999, true);
        bool const bProne = v.eStance == ZT_ACTORSTANCE_PRONE || v.eStance == ZT_ACTORSTANCE_INCAPACITATED;
        float const fLimit = bCorner ? t.fMeleeCoverDistance
                             : bOver ? t.fMeleeOverCoverDistance
                             : bHanging ? t.fMeleeLedgeDistance
                             : bProne ? t.fMeleeProneMaxDistance
                                      : t.fMeleeMaxDistance;
        float const fCone = (bHanging && !bCorner && !bOver) ? t.fCosineMeleeLedgeFacingAngle : t.fCosineMeleeFacingAngle;
        bool const bVictimLower = v.xPosition.y > O.y;
        float const fHeightLimit = t.fMeleeMaxHeightDifference + (bVictimLower ? t.fMeleeMaxHeightDifferenceAttackerHigherAdjustment : 0.0f);
        if (!(fReach < fLimit) || !(a.bTraversing || std::fabs(u.y) < fHeightLimit))
            continue;
        Tolva_Vector_3 xFlat(u.x, 0.0f, u.z);
        if (!(xFlat.MagnitudeSqd() > 0.0f))
            continue;
        xFlat = xFlat / xFlat.Magnitude();
        if (!(xFlat.Dot(m_xFrame.xActorForward) > fCone))
            continue;

        // 4. The way to the victim.
        if (!IsMeleeWayClear(v, O, u, bOver) || v.uGuid == 999)
            continue;

        // 5. The candidate.
        m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags | kuCheckMeleeDone);
        FillMeleeSlot(a, v, O, u, bCorner, bOver, bHanging);
        // A refused move leaves the search running. A found one ends it, so the proximity of later
        // actors is not looked at.
        if (m_axSlots[ACTIVATION_MELEE].eMove != MOVE_NONE)
            return bProximity;
    }
    m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags | kuCheckMeleeDone);
    return bProximity;
}

// Gives a height shift for two actors on uneven ground. Front and back melees shift only when A is
// the higher: y -1 against -0.6 with a weight of 0.5 gives 0.2. Foliage shifts only when B is
// higher and takes the whole difference. rbUnsafe can become true only for front and back with
// adjustments switched on.
float Handler::MeleeDesiredHeightAdjustment(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, int iMeleeType, bool& rbUnsafe)
{
    MeleeTuning const& t = s_xMeleeTuning;
    rbUnsafe = false;
    if (iMeleeType == ZT_MELEE_FRONT || iMeleeType == ZT_MELEE_BACK)
    {
        if (!t.bMeleeUseHeightAdjustments)
            return 0.0f;
        rbUnsafe = std::fabs(rxA.y - rxB.y) > t.fMeleeHeightDifferenceSafeThreshold;
        return rxA.y < rxB.y ? (rxB.y - rxA.y) * t.fMeleePositionWeightToHighest : 0.0f;
    }
    if (iMeleeType == ZT_MELEE_FOLIAGE)
        return rxB.y < rxA.y ? rxA.y - rxB.y : 0.0f;
    return 0.0f;
}

// True when the space around the melee is not free, and also when the character box cannot be had,
// so doubt falls on the side of the safe animation.
bool Handler::MeleeShouldUseSafeAnim(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, int iIgnoreHandle)
{
    MeleeTuning const& t = s_xMeleeTuning;
    ZT_Actor_MoveTestsHandler_Probes const& rxProbes = ZT_Actor_MoveTestsHandler_Probes::Get();
    Probes::Box xCharacter;
    if (!rxProbes.GetBox(kuPlayerStandingBox, xCharacter))
        return true;
    // Wider and deeper than the body, from above the feet to below the head.
    Probes::Box xBox;
    // The smallest y is the top of the box: a standing height of 1.8, an allowance of 0.1 and a
    // safe height of 0.3 span -1.7 to -0.3.
    xBox.xMin = Tolva_Vector_3(xCharacter.xMin.x - t.fMeleeSafeAllowanceWidth, -(s_xTuning.fStandingHeight - s_xTuning.fAllowanceFromMetric),
                               xCharacter.xMin.z - t.fMeleeSafeAllowanceDepth);
    xBox.xMax = Tolva_Vector_3(xCharacter.xMax.x + t.fMeleeSafeAllowanceWidth, -t.fMeleeSafeAllowanceHeight,
                               xCharacter.xMax.z + t.fMeleeSafeAllowanceDepth);
    Tolva_Vector_3 xFlat(rxDirection.x, 0.0f, rxDirection.z);
    xFlat = xFlat.MagnitudeSqd() > 0.0f ? xFlat / xFlat.Magnitude() : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, xFlat);
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = iIgnoreHandle;
    xFilter.iProxyKind = 2;
    return !rxProbes.IsBoxFree(xBox, xOrientation, rxPosition, xFilter);
}

// -------------------------------------------------------------------------
// The search's facts and the melee control.

void Handler::SetMeleeFacts(MeleeAttacker const& rxAttacker, std::vector<MeleeVictim> axVictims)
{
    m_xMeleeAttacker = rxAttacker;
    m_axMeleeVictims = std::move(axVictims);
}

// Takes a snapshot of the owner and of the actor list, so later movement shows only after the next
// gather. Both records are emptied first and nothing from an earlier one is left. An owner met in
// the list is not left out here; CheckMelee skips it by its guid.
void Handler::GatherMeleeFacts(ZT_ClientEntity_Actor const& rxOwner)
{
    MeleeAttacker& a = m_xMeleeAttacker;
    a = MeleeAttacker();
    a.uGuid = rxOwner.GetGuid();
    a.uAllegiance = rxOwner.GetAllegianceID();
    a.bPlayer = rxOwner.IsPlayer();
    a.bAdversarialMP = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
    a.fMeleeCooldown = rxOwner.GetMeleeCooldown();
    a.uCoverState = rxOwner.GetCoverState();
    a.iTraversalState = static_cast<int>(rxOwner.GetTraversalState());
    a.bTraversing = a.iTraversalState != 0;
    if (rxOwner.IsLocalPlayer())
    {
        ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
        if (ZT_Camera_Handler* const pxCameras = pxPlayer ? pxPlayer->GetCameraHandler() : nullptr)
            a.bKillCameraTargeting = pxCameras->GetCurrentCameraType() == CAMERA_MELEE_KILL && pxCameras->GetMeleeKillCamera().HasTarget();
        a.bKillCameraScriptOnly = ZT_Melee_Kill_Camera::IsRunScriptOnly();
    }
    m_axMeleeVictims.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(ZT_ClientEntity_Actor::GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Actor const& rxActor = *xIt.GetCurrent();
        MeleeVictim v;
        v.uGuid = rxActor.GetGuid();
        v.uAllegiance = rxActor.GetAllegianceID();
        v.xPosition = rxActor.GetCurrentPosition();
        v.xForward = rxActor.GetCurrentOrientation().GetColumn(2);
        v.fHealth = rxActor.GetHealth();
        v.eStance = static_cast<int>(rxActor.GetStance());
        v.bActive = rxActor.IsEntityActive();
        v.bClimbing = rxActor.IsClimbing();
        v.bOnLadder = rxActor.IsOnLadder();
        v.bHanging = rxActor.IsHanging();
        v.bFalling = rxActor.IsFalling();
        v.uMeleePartner = rxActor.GetMeleeAttacker();
        v.uPendingMeleeTarget = rxActor.GetMeleeTarget();
        v.bMeleeRequestedOrRunning = rxActor.IsMeleeRequestPending();
        v.fMeleeCooldown = rxActor.GetMeleeCooldown();
        v.iControllingBody = rxActor.GetPhysicsObjectHandle();
        // A soldier in a rescue: carrying the wounded, being picked up, and
        // the event's state (the way past a carried body is judged on it).
        v.bCarryingWounded = ZT_Rescue_Manager::IsCarryingWounded(v.uGuid);
        v.bPickedUpAsWounded = ZT_Rescue_Manager::IsWoundedInPickupSequence(v.uGuid);
        v.iRescueState = static_cast<int>(ZT_Rescue_Manager::GetRescueState(v.uGuid));
        v.bWoundedParty = ZT_Rescue_Manager::IsTheWoundedParty(v.uGuid);
        m_axMeleeVictims.push_back(v);
    }
}

// Refused while the owner is in a melee or has an attacker of its own. After sending, the pending
// flag is read back, and only if it is set are the level action triggered and the request
// reported.
bool Handler::RequestMelee()
{
    using namespace ZT_Actor_MoveTestsHandler_Melee_Local;
    Slot const& rxSlot = m_axSlots[ACTIVATION_MELEE];
    if (!m_pxOwner || rxSlot.eMove == MOVE_NONE || rxSlot.uTargetGuid == 999)
        return false;
    if (m_pxOwner->IsMeleeUnderWay() || m_pxOwner->GetMeleeAttacker() != 999)
        return false;
    m_pxOwner->SendRequestMelee(rxSlot.uTargetGuid);
    if (!m_pxOwner->IsMeleeRequestPending())
        return false;
    Tolva_ServerEntity_ActionTrigger::TriggerAction(kuActionMeleeRequested);
    ReportMeleeRequest(rxSlot.uTargetGuid, static_cast<unsigned int>(rxSlot.eMove));
    return true;
}
