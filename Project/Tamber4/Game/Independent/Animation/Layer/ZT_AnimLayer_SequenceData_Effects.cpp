// The game's sequence data records: what they set on the actor as the
// sequence starts, where they aim the interpolators and what they undo at
// the finish. Every effect finds the owner's client actor first and does
// nothing without one.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"

#include <cmath>

namespace ZT_AnimLayer_SequenceData_Effects_Local
{
namespace
{
// Keys ReadOffsets looks up in the context move's blueprint. Each one is read with 0 as its
// default, so a move that leaves one out is not shifted along that axis.
constexpr unsigned int kuForwardOffset = 0x175B182Au;
constexpr unsigned int kuSideOffset = 0xE0AE400Fu;
constexpr unsigned int kuBackOffset = 0xE33B7BC6u;
constexpr unsigned int kuHeightOffset = 0xE7C735C8u;
// The engine's up is -y: turns go about it.
constexpr Tolva_Vector_3 kxTurnAxis{0.0f, -1.0f, 0.0f};
// Both aim helpers OR these into the flags an interpolation already has, so flags set earlier by
// the caller survive.
constexpr uint16_t kuRunningFlags = Tolva_MoveData_Interpolation::kuFlagStarted | Tolva_MoveData_Interpolation::kuFlagEnabled |
                                    Tolva_MoveData_Interpolation::kuFlagDurationBased;

ZT_AnimLayer_SequenceNeighbours& Rec() { return ZT_AnimLayer_SequenceNeighbours::Get(); }

// A positive duration from the caller wins; anything else falls back to what the manager has left.
// So 0.25 gives 0.25, while 0 or -1 gives the remaining duration.
float Seconds(Tolva_Animation_Layer_SequenceManager const& rxManager, float fDuration)
{
    return fDuration > 0.0f ? fDuration : rxManager.GetRemainingInterpolationDuration();
}

// The target and the manager's remaining duration; the start is where the
// manager's interpolation begins.
void AimPosition(Tolva_Animation_Layer_SequenceManager const& rxManager, Tolva_MoveData_PositionInterpolation& rxPosition,
                 Tolva_Vector_3 const& rxTarget, float fDuration)
{
    rxPosition.SetFlags(static_cast<uint16_t>(rxPosition.GetFlags() | kuRunningFlags));
    // Start and current are set together, so any progress the interpolation had made is replaced
    // by the manager's initial position. A caller that wants another start has to set it after
    // this helper returns, as MovementTransition does.
    rxPosition.SetStartAndCurrent(rxManager.GetInitialPosition());
    rxPosition.SetTarget(rxTarget);
    rxPosition.SetDuration(Seconds(rxManager, fDuration));
}

// A sliding turn takes the half-turn rule about the up axis.
void AimOrientation(Tolva_Animation_Layer_SequenceManager const& rxManager, Tolva_MoveData_OrientationInterpolation& rxOrientation,
                    Tolva_Quat const& rxTarget, bool bSliding, float fDuration)
{
    uint16_t uFlags = static_cast<uint16_t>(rxOrientation.GetFlags() | kuRunningFlags);
    // The rule is only ever added here. With bSliding false, a half-turn flag already on the
    // interpolation stays as it was.
    if (bSliding)
        uFlags = static_cast<uint16_t>(uFlags | Tolva_MoveData_OrientationInterpolation::kuFlagHalfTurnRule);
    rxOrientation.SetFlags(uFlags);
    rxOrientation.SetPreferredAxis(kxTurnAxis);
    rxOrientation.SetStartAndCurrent(rxManager.GetInitialOrientation());
    rxOrientation.SetTarget(rxTarget);
    rxOrientation.SetDuration(Seconds(rxManager, fDuration));
}

// Either pointer may be null, and that half is then skipped. The sequences can therefore pass on
// whatever they were given without checking it themselves.
void AimBoth(Tolva_Animation_Layer_SequenceManager const& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
             Tolva_MoveData_OrientationInterpolation* pxOrientation, Tolva_Vector_3 const& rxTarget, Tolva_Quat const& rxFacing, bool bSliding,
             float fDuration)
{
    if (pxPosition)
        AimPosition(rxManager, *pxPosition, rxTarget, fDuration);
    if (pxOrientation)
        AimOrientation(rxManager, *pxOrientation, rxFacing, bSliding, fDuration);
}

// Drops the vertical part and scales the rest to unit length: (3, 7, 4) has a ground length of 5
// and becomes (0.6, 0, 0.8). An exact zero vector means there is no usable ground direction.
Tolva_Vector_3 Flattened(Tolva_Vector_3 const& rxDirection)
{
    float const fLength = std::sqrt(rxDirection.x * rxDirection.x + rxDirection.z * rxDirection.z);
    // Written as a negated test so that a NaN length also takes this branch, and a near-vertical
    // direction is not divided by a tiny length.
    if (!(fLength > 1e-6f))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return Tolva_Vector_3(rxDirection.x / fLength, 0.0f, rxDirection.z / fLength);
}

// A matrix that cannot be converted gives a default-constructed quaternion, so callers get no sign
// of the failure.
Tolva_Quat QuatOf(Tolva_Matrix_3x3 const& rxMatrix)
{
    Tolva_Quat xOut;
    return ZT_AnimLayer_SequenceData::QuatFromMatrix(rxMatrix, xOut) ? xOut : Tolva_Quat();
}
} // namespace
} // namespace ZT_AnimLayer_SequenceData_Effects_Local

using namespace ZT_AnimLayer_SequenceData_Effects_Local;

Tolva_Quat ZT_AnimLayer_SequenceData::FacingOf(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Vector_3 const xFlat = Flattened(rxDirection);
    // Comparing exactly with zero is enough, because Flattened returns either literal zeros or a
    // vector of unit length. A vertical or empty direction ends up with the default quaternion.
    if (xFlat.x == 0.0f && xFlat.z == 0.0f)
        return Tolva_Quat();
    Tolva_Matrix_3x3 xMatrix;
    Tolva_Maths::OrientationFromDirection(xMatrix, xFlat);
    return QuatOf(xMatrix);
}

// ---------------------------------------------------------------------------
// ContextSequence (with Drop, Ladder, AimingMove and ObjectInteract).

bool ZT_AnimLayer_SequenceData_ContextSequence::ReadOffsets(float& rfForward, float& rfSide, float& rfBack, float& rfHeight) const
{
    // When the blueprint is not found the four outputs are left untouched, so callers set them to
    // zero first and must check the result before relying on them.
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_AnimLayer_SequenceData::ContextMovesType(), m_uContextMoveBlueprint);
    if (!pxBlueprint)
        return false;
    rfForward = pxBlueprint->GetParameterAsFloat(kuForwardOffset, 0.0f);
    rfSide = pxBlueprint->GetParameterAsFloat(kuSideOffset, 0.0f);
    rfBack = pxBlueprint->GetParameterAsFloat(kuBackOffset, 0.0f);
    rfHeight = pxBlueprint->GetParameterAsFloat(kuHeightOffset, 0.0f);
    return true;
}

// Shifts a point along the recorded direction, across it and vertically. With direction (0, 0, 1),
// point (10, 0, 5), forward 1, side 0.5, back 3 and height 2, the across vector is (1, 0, 0) and
// the target is (10.5, -2, 3).
Tolva_Vector_3 ZT_AnimLayer_SequenceData_ContextSequence::TargetFrom(Tolva_Vector_3 const& rxP, float fForward, float fSide, float fBack,
                                                                     float fHeight) const
{
    // For a vertical direction this is zero and so is the across vector below, which leaves the
    // height as the only offset that still counts.
    Tolva_Vector_3 const xD = Flattened(m_xDirection);
    // d turned by +90 degrees of yaw.
    Tolva_Vector_3 const xS(xD.z, 0.0f, -xD.x);
    // Forward and back lie on one axis, so only their difference matters: equal values cancel out.
    Tolva_Vector_3 xTarget = rxP + xS * fSide - xD * (fBack - fForward);
    // Subtracting raises the target, since up is -y.
    xTarget.y -= fHeight;
    return xTarget;
}

// Returns false only when the context move's blueprint cannot be found, and the interpolators are
// then left as they were.
bool ZT_AnimLayer_SequenceData_ContextSequence::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                       Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                       Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    // With nothing to aim the call succeeds before the lookup, so a missing blueprint is not
    // reported in that case.
    if (!pxPosition && !pxOrientation)
        return true;
    float fForward = 0.0f, fSide = 0.0f, fBack = 0.0f, fHeight = 0.0f;
    if (!ReadOffsets(fForward, fSide, fBack, fHeight))
        return false;
    // Once the sequence is handed over, the offsets are applied to the manager's current position
    // instead of the recorded one. The direction still comes from the record in both cases.
    bool const bFollowsOwner = rxManager.HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_HANDED_OVER);
    Tolva_Vector_3 const xP = bFollowsOwner ? rxManager.GetCurrentPosition() : m_xPosition;
    // The actor is turned to face against the recorded direction: (0, 0, 1) gives a facing along
    // (0, 0, -1). The offsets above use the direction unreversed, so the two signs must not be
    // merged.
    AimBoth(rxManager, pxPosition, pxOrientation, TargetFrom(xP, fForward, fSide, fBack, fHeight),
            ZT_AnimLayer_SequenceData::FacingOf(m_xDirection * -1.0f), false, fDuration);
    return true;
}

void ZT_AnimLayer_SequenceData_ContextSequence_Drop::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    // The records that test bEarly write their properties only on the call where it is false; the
    // early call changes nothing.
    if (!bEarly && Rec().HasClientActor(uOwnerGuid))
        Rec().SetDropFlag(uOwnerGuid, m_bDrop);
}

void ZT_AnimLayer_SequenceData_ContextSequence_Ladder::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    Rec().SetLadderFlag(uOwnerGuid, m_bLadder);
    Rec().SetLadderType(uOwnerGuid, m_iLadderType);
    Rec().SetLadderValue(uOwnerGuid, m_iLadderValue);
}

void ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    Rec().SetAimMoveKind(uOwnerGuid, m_uMoveType);
    // The aiming state is fixed at 2 here, unlike Emerge, which passes on the one from its record.
    Rec().TakeAim(uOwnerGuid, 2);
    Rec().SetSideStep(uOwnerGuid, m_uSideStepType, m_fSide);
}

void ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::Finish(unsigned int uOwnerGuid)
{
    if (!Rec().HasClientActor(uOwnerGuid))
        return;
    // Undoes what the move left on the actor: the side step set at the start goes back to type 0
    // with no side value. The property cache is refreshed last, after these changes have been
    // made.
    Rec().ClearServerAimMove(uOwnerGuid);
    Rec().ClearBrainAimMoveMark(uOwnerGuid);
    Rec().SetSideStep(uOwnerGuid, 0, 0.0f);
    Rec().RefreshPropertyCache(uOwnerGuid);
}

// Leaving the animation state drops only the brain's mark. The side step and the server's aim move
// stay in place until Finish.
void ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::OnExitAnimState(unsigned int uOwnerGuid)
{
    if (Rec().HasClientActor(uOwnerGuid))
        Rec().ClearBrainAimMoveMark(uOwnerGuid);
}

// Aims the position only; the orientation interpolation is ignored. Each early exit returns true
// and leaves the position interpolation as it was, so a caller cannot tell from the result whether
// anything was aimed.
bool ZT_AnimLayer_SequenceData_ContextSequence_AimingMove::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                                  Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                                  Tolva_MoveData_OrientationInterpolation*, float fDuration)
{
    if (!pxPosition || m_uSideStepType == 0)
        return true;
    Tolva_Vector_3 xActor;
    Tolva_Quat xActorFacing;
    // The pose is that of the actor named in the record, not of the manager's owner. The call
    // hands back a facing too, but only the position is used below.
    if (!Rec().GetActorPose(m_uActorGuid, xActor, xActorFacing))
        return true;
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_AnimLayer_SequenceData::ContextMovesType(), kuSideStepBlueprint);
    // This applies to side step types that use no blueprint distance as well: without the
    // blueprint they are not aimed at their recorded target either.
    if (!pxBlueprint)
        return true;
    // Types other than 1 and 3 keep this recorded position; those two replace it with one measured
    // from the actor.
    Tolva_Vector_3 xTarget = m_xTargetPosition;
    if (m_uSideStepType == 1 || m_uSideStepType == 3)
    {
        // Only the sign of the side value matters, not its size, and exactly 0 counts as right.
        bool const bLeft = m_fSide < 0.0f;
        unsigned int const uLeft = m_uSideStepType == 1 ? kuSidestepDistanceLeft : kuSidestep3DistanceLeft;
        unsigned int const uRight = m_uSideStepType == 1 ? kuSidestepDistanceRight : kuSidestep3DistanceRight;
        // Left and right have separate distances with their own defaults, and types 1 and 3 read
        // different pairs, so changing one leaves the other three alone.
        float const fDistance = bLeft ? pxBlueprint->GetParameterAsFloat(uLeft, kfDefaultLeft) : pxBlueprint->GetParameterAsFloat(uRight, kfDefaultRight);
        // With the actor at x = 4, a side step vector of (1, 0, 0) and a distance of 1.5, left
        // gives x = 2.5 and right gives x = 5.5.
        xTarget = bLeft ? xActor - m_xSideStep * fDistance : xActor + m_xSideStep * fDistance;
    }
    AimPosition(rxManager, *pxPosition, xTarget, fDuration);
    return true;
}

void ZT_AnimLayer_SequenceData_ObjectInteract::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    // Both start at the values the test below takes as no interaction, so they still read that way
    // if the call does not fill them in.
    unsigned int uPartner = ZT_AnimLayer_SequenceData::kuNoGuid;
    int iValue = 0;
    Rec().GetInteraction(uOwnerGuid, uPartner, iValue);
    // A kind 2 record is skipped when the actor has neither a partner nor a value. If either is
    // set, the record is written like any other kind.
    if (m_iInteractionKind == 2 && uPartner == ZT_AnimLayer_SequenceData::kuNoGuid && iValue == 0)
        return;
    Rec().SetInteraction(uOwnerGuid, m_iInteractionKind, m_uObjectGuid);
}

bool ZT_AnimLayer_SequenceData_ObjectInteract::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                      Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                      Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    if (!pxPosition && !pxOrientation)
        return true;
    float fForward = 0.0f, fSide = 0.0f, fBack = 0.0f, fHeight = 0.0f;
    // A context move of 0 means no offsets, and the target is then the recorded position itself. A
    // move that is named but cannot be found fails the call.
    if (m_uContextMoveBlueprint != 0 && !ReadOffsets(fForward, fSide, fBack, fHeight))
        return false;
    // Unlike the plain context sequence, this stays on the recorded position even after a
    // hand-over, and it turns with the half-turn rule.
    AimBoth(rxManager, pxPosition, pxOrientation, TargetFrom(m_xPosition, fForward, fSide, fBack, fHeight),
            ZT_AnimLayer_SequenceData::FacingOf(m_xDirection * -1.0f), true, fDuration);
    return true;
}

// ---------------------------------------------------------------------------
// Emerge, Melee, CarryBody.

void ZT_AnimLayer_SequenceData_Emerge::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (!bEarly && Rec().HasClientActor(uOwnerGuid))
        Rec().TakeAim(uOwnerGuid, m_iAimingState);
}

bool ZT_AnimLayer_SequenceData_Emerge::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                              Tolva_MoveData_PositionInterpolation* pxPosition,
                                                              Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    // The recorded position is used without offsets, and the actor faces along the recorded
    // direction, not against it as in the context sequences.
    AimBoth(rxManager, pxPosition, pxOrientation, m_xPosition, ZT_AnimLayer_SequenceData::FacingOf(m_xDirection), false, fDuration);
    return true;
}

void ZT_AnimLayer_SequenceData_Melee::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (!bEarly && Rec().HasClientActor(uOwnerGuid))
        Rec().SetMelee(uOwnerGuid, m_iMeleeVariant, m_iMeleeType, m_bMeleeFlag);
}

bool ZT_AnimLayer_SequenceData_Melee::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                             Tolva_MoveData_PositionInterpolation* pxPosition,
                                                             Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    // Aims as Emerge does, except that the turn takes the half-turn rule.
    AimBoth(rxManager, pxPosition, pxOrientation, m_xPosition, ZT_AnimLayer_SequenceData::FacingOf(m_xDirection), true, fDuration);
    return true;
}

void ZT_AnimLayer_SequenceData_CarryBody::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    // Bools one to three are bits 29-31 of the flag word, four is bit 12.
    unsigned int uWord = Rec().GetFlagWord(uOwnerGuid);
    // Entry u belongs to m_abFlags[u], so the order here must match the record's. The unsigned
    // literals matter for bit 31, which a signed 1 could not be shifted into portably.
    unsigned int const auBits[4] = {1u << 29, 1u << 30, 1u << 31, 1u << 12};
    // Each flag either sets or clears its bit, and the other bits of the word are kept. Flags
    // true, false, false, true set bits 29 and 12 and clear bits 30 and 31.
    for (unsigned int u = 0; u < 4; ++u)
        uWord = m_abFlags[u] ? (uWord | auBits[u]) : (uWord & ~auBits[u]);
    Rec().SetFlagWord(uOwnerGuid, uWord);
    uint32_t uCarry = 0;
    // Flags four to seven are packed one to a byte, lowest byte first: true, false, true, false
    // gives 0x00010001.
    for (unsigned int u = 0; u < 4; ++u)
        uCarry |= static_cast<uint32_t>(m_abFlags[4 + u] ? 1u : 0u) << (8 * u);
    Rec().SetCarryWord(uOwnerGuid, uCarry);
    Rec().SetCarriedBodyPair(uOwnerGuid, m_iCarryValue, m_uBodyGuid);
}

bool ZT_AnimLayer_SequenceData_CarryBody::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                 Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                 Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    // Both interpolations are needed here. Given only one, the call aims neither and still returns
    // true.
    if (pxPosition && pxOrientation)
        AimBoth(rxManager, pxPosition, pxOrientation, m_xPosition, ZT_AnimLayer_SequenceData::FacingOf(m_xDirection), true, fDuration);
    return true;
}

// ---------------------------------------------------------------------------
// Obstacle traversals.

void ZT_AnimLayer_SequenceData_ObstacleTraversal::ApplyTraversalProperties(unsigned int uOwnerGuid) const
{
    // Shared by the start of a traversal and by its continuation, so a property added here is
    // applied in both cases.
    Rec().SetObstacleTraversalState(uOwnerGuid, m_uTraversalState);
    // An attractor ID of 0 means none and is stored as index -1, without asking the attractor
    // system.
    Rec().SetTraversalAttractor(uOwnerGuid, m_uAttractorID != 0 ? Tolva_Attractor_System::GetIndexFromID(m_uAttractorID) : -1);
    // Comes after the state and attractor have been written, because it is given only the owner's
    // guid and gets nothing from this record directly.
    Rec().UpdateTraversalAdjacencies(uOwnerGuid);
    // Only the unchanged marker leaves the speed alone. A speed of 0 is a real value here and is
    // written at once, unlike in MovementTransition.
    if (m_uMovementSpeed != ZT_AnimLayer_SequenceData::kuSpeedUnchanged)
        Rec().SetMovementSpeed(uOwnerGuid, m_uMovementSpeed);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (!bEarly && Rec().HasClientActor(uOwnerGuid))
        ApplyTraversalProperties(uOwnerGuid);
}

// Picks a base pose, then shifts it by an offset that depends on the traversal state. A pending
// target comes first, then the owner's current pose after a hand-over, and the recorded position
// and direction otherwise.
bool ZT_AnimLayer_SequenceData_ObstacleTraversal::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                         Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                         Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    if (!pxPosition && !pxOrientation)
        return true;
    unsigned int const uOwner = rxManager.GetOwnerGuid();
    bool const bFollowsOwner = rxManager.HasStateFlag(Tolva_Animation_Layer_SequenceManager::STATE_HANDED_OVER);
    // Gives null for a manager that is not the game's own type, and the pending target is then
    // passed over.
    ZT_Animation_Layer_SequenceManager* const pxGame = dynamic_cast<ZT_Animation_Layer_SequenceManager*>(&rxManager);
    Tolva_Vector_3 xTarget = m_xPosition;
    Tolva_Quat xFacing = ZT_AnimLayer_SequenceData::FacingOf(m_xDirection);
    if (pxGame && pxGame->HasPendingInterpolationTarget())
    {
        Tolva_Matrix_3x3 xMatrix;
        // Takes the pose OnTraversalContinuation stored, replacing both the recorded position and
        // the recorded facing.
        pxGame->ConsumePendingInterpolationTarget(xTarget, xMatrix);
        xFacing = QuatOf(xMatrix);
    }
    else if (bFollowsOwner)
    {
        xTarget = rxManager.GetCurrentPosition();
        xFacing = rxManager.GetCurrentOrientation();
    }
    // Without a client actor the offset is still worked out, from the recorded state, speed 0 and
    // ladder index 0.
    bool const bActor = Rec().HasClientActor(uOwner);
    unsigned int uState = m_uTraversalState;
    unsigned int uSpeed = bActor ? Rec().GetMovementSpeed(uOwner) : 0u;
    int const iLadder = bActor ? Rec().GetLadderIndex(uOwner) : 0;
    // Tested apart from the pose choice above, so a handed-over sequence with a pending target
    // still uses the actor's live state and a speed of 2.
    if (bFollowsOwner)
    {
        uState = bActor ? Rec().GetTraversalState(uOwner) : uState;
        uSpeed = 2;
    }
    Tolva_Vector_3 xOffset(0.0f, 0.0f, 0.0f);
    bool bOffset = false;
    using OFFSET = ZT_AnimLayer_SequenceNeighbours;
    // The state picks the offset group and what selects the entry within it: a fixed 0 for ledges,
    // the speed for vaults and mantles, the ladder index for ladders. States not listed get no
    // offset.
    switch (uState)
    {
    case 1: case 2: case 4: case 6: case 18: case 19:
        bOffset = Rec().GetTraversalOffset(OFFSET::TRAVERSAL_OFFSET_LEDGE, 0, xOffset);
        break;
    case 7: case 21:
        bOffset = Rec().GetTraversalOffset(OFFSET::TRAVERSAL_OFFSET_VAULT, static_cast<int>(uSpeed), xOffset);
        break;
    case 9:
        bOffset = Rec().GetTraversalOffset(OFFSET::TRAVERSAL_OFFSET_MANTLE, static_cast<int>(uSpeed), xOffset);
        break;
    case 13: case 14: case 15: case 16: case 17:
        bOffset = Rec().GetTraversalOffset(OFFSET::TRAVERSAL_OFFSET_LADDER, iLadder, xOffset);
        break;
    case 22: case 23:
        // These states use the vault entry for speed 2, whatever speed the actor has.
        bOffset = Rec().GetTraversalOffset(OFFSET::TRAVERSAL_OFFSET_VAULT, 2, xOffset);
        break;
    default:
        break;
    }
    // The offset is relative to the facing, so it is rotated before being added. With the actor
    // turned half round, an offset of (0, 0, 1) moves a target at (5, 0, 5) to (5, 0, 4).
    if (bOffset)
        xTarget = xTarget + xFacing.Rotate(xOffset);
    AimBoth(rxManager, pxPosition, pxOrientation, xTarget, xFacing, true, fDuration);
    return true;
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal::OnTraversalContinuation(unsigned int uOwnerGuid, ZT_Animation_Layer_SequenceManager* pxManager) const
{
    if (!pxManager || !Rec().HasClientActor(uOwnerGuid))
        return;
    // The actor gets the next traversal's properties now, while its pose is left with the manager
    // as a pending target, which SetInterpolationParams prefers over the other poses.
    ApplyTraversalProperties(uOwnerGuid);
    Tolva_Matrix_3x3 xOrientation;
    ZT_AnimLayer_SequenceData::FacingOf(m_xDirection).ToMatrix(xOrientation);
    pxManager->SetPendingInterpolationTarget(m_xPosition, xOrientation);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    ApplyTraversalProperties(uOwnerGuid);
    Rec().SetLadderWords(uOwnerGuid, m_auLadderWords[0], m_auLadderWords[1]);
    Rec().SetLadderType(uOwnerGuid, m_iLadderType);
    // Getting on at the bottom rung climbs up; getting on higher climbs
    // down, and the flag is cleared, or a climb down would count its rungs
    // upward and never reach the bottom.
    Rec().SetLadderFlag(uOwnerGuid, m_auLadderWords[1] == 0);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder::OnTraversalContinuation(unsigned int uOwnerGuid,
                                                                                 ZT_Animation_Layer_SequenceManager* pxManager) const
{
    // The base call below makes the same checks but returns nothing. Without them here, the ladder
    // values would be written even when the base had done nothing.
    if (!pxManager || !Rec().HasClientActor(uOwnerGuid))
        return;
    ZT_AnimLayer_SequenceData_ObstacleTraversal::OnTraversalContinuation(uOwnerGuid, pxManager);
    // The ladder flag is not written on a continuation, so this call does not change the climbing
    // direction chosen at the start.
    Rec().SetLadderWords(uOwnerGuid, m_auLadderWords[0], m_auLadderWords[1]);
    Rec().SetLadderType(uOwnerGuid, m_iLadderType);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    ApplyTraversalProperties(uOwnerGuid);
    Rec().SetMelee(uOwnerGuid, m_iMeleeVariant, m_iMeleeType, m_bMeleeFlag);
}

void ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee::OnTraversalContinuation(unsigned int uOwnerGuid,
                                                                                ZT_Animation_Layer_SequenceManager* pxManager) const
{
    if (!pxManager || !Rec().HasClientActor(uOwnerGuid))
        return;
    ZT_AnimLayer_SequenceData_ObstacleTraversal::OnTraversalContinuation(uOwnerGuid, pxManager);
    Rec().SetMelee(uOwnerGuid, m_iMeleeVariant, m_iMeleeType, m_bMeleeFlag);
    // The partner is stored on the manager, which only the continuation receives;
    // SetEarlyProperties has no manager to give it to.
    pxManager->SetPartnerGuid(m_uPartnerGuid);
}

// ---------------------------------------------------------------------------
// Records on the engine base.

void ZT_AnimLayer_SequenceData_MovementTransition::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    // A speed of 0 is held back until Finish, so the actor is not stopped while the transition is
    // still starting. Speed 2 is written here, and the unchanged marker is written in neither
    // place.
    if (m_uMovementSpeed != 0 && m_uMovementSpeed != ZT_AnimLayer_SequenceData::kuSpeedUnchanged)
        Rec().SetMovementSpeed(uOwnerGuid, m_uMovementSpeed);
    Rec().SetTransition(uOwnerGuid, m_fTransitionValue, m_bTransitionFlag, m_bSecondTransitionFlag);
    if (Rec().IsServer())
        Rec().ClearStartTransitionMark(uOwnerGuid);
}

void ZT_AnimLayer_SequenceData_MovementTransition::Finish(unsigned int uOwnerGuid)
{
    if (!Rec().HasClientActor(uOwnerGuid))
        return;
    // The other half of the rule in SetEarlyProperties: a transition to a standstill sets its
    // speed only now, and on the server the server's speed is zeroed as well.
    if (m_uMovementSpeed == 0)
    {
        Rec().SetMovementSpeed(uOwnerGuid, 0);
        if (Rec().IsServer())
            Rec().SetServerSpeed(uOwnerGuid, 0);
    }
    // Cleared for any speed, and before the cache refresh, which therefore runs after both
    // changes.
    Rec().ClearTransitionFlag(uOwnerGuid);
    Rec().RefreshPropertyCache(uOwnerGuid);
}

bool ZT_AnimLayer_SequenceData_MovementTransition::SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager,
                                                                          Tolva_MoveData_PositionInterpolation* pxPosition,
                                                                          Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
{
    // Both start where the actor stands now.
    Tolva_Vector_3 xPosition = rxManager.GetInitialPosition();
    Tolva_Quat xOrientation = rxManager.GetInitialOrientation();
    // The result is not checked: the manager's initial pose, loaded above, serves as the start if
    // the call fills nothing in.
    Rec().GetActorPose(rxManager.GetOwnerGuid(), xPosition, xOrientation);
    if (pxPosition)
    {
        AimPosition(rxManager, *pxPosition, m_xFinalPosition, fDuration);
        // Must follow AimPosition, which sets the start to the manager's initial position and
        // would otherwise overwrite the actor's pose.
        pxPosition->SetStartAndCurrent(xPosition);
    }
    if (pxOrientation)
    {
        AimOrientation(rxManager, *pxOrientation, m_xFinalOrientation, true, fDuration);
        // Follows AimOrientation for the same reason as the position above.
        pxOrientation->SetStartAndCurrent(xOrientation);
    }
    return true;
}

void ZT_AnimLayer_SequenceData_AIBehaviourDressing::SetEarlyProperties(unsigned int uOwnerGuid, bool) const
{
    // Applied whatever the bool says.
    if (Rec().HasClientActor(uOwnerGuid))
        Rec().SetDressing(uOwnerGuid, m_iAnimation, m_fValue, m_iAnimation == kiFlaggedAnimation);
}

void ZT_AnimLayer_SequenceData_VehiclePassenger::SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const
{
    if (bEarly || !Rec().HasClientActor(uOwnerGuid))
        return;
    // The actor's present passenger word is read and the two fields are merged into it, so the new
    // word is built from the old one and not from the record alone.
    Rec().SetPassenger(uOwnerGuid, m_uVehicleGuid, MergePassengerWord(Rec().GetPassengerWord(uOwnerGuid), m_uFirstField, m_uSecondField));
}
