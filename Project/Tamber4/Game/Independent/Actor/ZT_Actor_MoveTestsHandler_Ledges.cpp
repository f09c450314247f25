// The move-tests handler's ledge climbs and the player's traversal state
// machine: the mantle and the climb up a ledge the actor faces, the exit
// and hang room tests, and the step of the traversal state each frame.
// World heights are y down: a point above the actor has a smaller y.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <cmath>

namespace ZT_Actor_MoveTestsHandler_Ledges_Local
{
// Ledge moves are decided in two ways here. The climb and adjacent-transition tests read the
// frame's facts, probe for room and put a candidate move into the context or automatic slot. For
// an actor already in a traversal state, UpdateObstacleTraversalInteractions gathers a
// TraversalFacts record, StepObstacleTraversal turns it into a TraversalStep, and the caller
// carries that out on the actor. The step functions change nothing but the falling backstop, so
// decisions and their effects stay apart.
constexpr float kfInAirGroundReach = 1.6f;
constexpr float kfHangProbeRaise = 1.1f;
constexpr int kiPromptClimb = 3;
constexpr int kiPromptDrop = 35;
constexpr unsigned int kuContextAction = 37;
constexpr unsigned int kuDropAction = 99;

// A vector with almost no horizontal part comes back near zero and not normalised, which avoids a
// division by zero; callers cannot count on unit length.
inline Tolva_Vector_3 Horizontal(Tolva_Vector_3 xVector)
{
    xVector.y = 0.0f;
    if (xVector.MagnitudeSqd() > 1e-12f)
        xVector.Normalise();
    return xVector;
}
}  // namespace ZT_Actor_MoveTestsHandler_Ledges_Local

// Offers a mantle or a climb in the context slot, or leaves the slot as it is. Height decides in
// bands: above the minimum up to the mantle limit it is a mantle, from there up to the climb limit
// a climb.
void ZT_Actor_MoveTestsHandler::ProcessLedgeClimb(AttractorCallbackData const& rxData, FrameFacts const& rxFacts,
                                                  Tolva_Vector_3 const& rxNormal, float fHeight)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    Tuning const& rxTuning = s_xTuning;
    Tolva_Attractor_Compiled const& rxLedge = *rxData.pxBest;
    Tolva_Vector_3 const& rxPoint = rxData.xBestPoint;
    bool const bAirborne = rxFacts.eTraversalState == 10 || rxFacts.eTraversalState == 11;
    // A ledge the actor has just let go of is not grabbed again in the air.
    if (bAirborne && rxFacts.iTraversalAttractor >= 0 &&
        rxFacts.iTraversalAttractor == Tolva_Attractor_System::GetIndexFromID(rxLedge.GetID()))
        return;
    if (!(fHeight > (bAirborne ? rxTuning.fInAirMantleMinHeight : rxTuning.fMantleMinHeight)))
        return;
    float const fClimbLimit = bAirborne ? rxTuning.fInAirClimbHeight : rxTuning.fClimbHeight + rxTuning.fAllowanceFromMetric;
    // A vault ledge never counts as having room on top, so it can get the climb here but not the
    // mantle. Other ledges are probed at the ledge point itself, hence the zero offset.
    bool bRoomOnTop = rxLedge.GetTypeHash() != ZT_AttractorKind::kuVaultLedge && CanExitTraversal(Tolva_Vector_3(), &rxPoint);
    // Falling, the climb goes on only in the direction the actor kept (the
    // same direction as its forward, within rounding).
    if (bRoomOnTop && rxFacts.eTraversalState == 11)
        bRoomOnTop = rxFacts.xTargetMoveDirection.Dot(m_xFrame.xActorForward) >= 1.0f - 1e-5f;
    float fMantleLimit = rxTuning.fMinClimbHeight;
    bool bGroundBlocks = false;
    if (bAirborne)
    {
        Tolva_Vector_3 const xHang = rxPoint - rxNormal * rxTuning.xLedgePositionOffset.z;
        bGroundBlocks = DistanceToObject(xHang, Tolva_Vector_3(0.0f, 1.0f, 0.0f), kfInAirGroundReach) < kfInAirGroundReach;
        // Without room the limit equals the minimum height already passed above, so the mantle
        // branch cannot be taken and only the climb is left. Ground within 1.6 below the hanging
        // place rules out both moves.
        fMantleLimit = bRoomOnTop ? rxTuning.fInAirLedgeHangMinSpace : rxTuning.fInAirMantleMinHeight;
        bRoomOnTop = bRoomOnTop && !bGroundBlocks;
    }
    Tolva_Vector_3 const xFacing = Horizontal(-rxNormal);
    if (fHeight <= fMantleLimit)
    {
        if (bRoomOnTop)
            SetSlot(ACTIVATION_CONTEXT, MOVE_MANTLE_ON, rxPoint, xFacing, rxLedge.GetID());
    }
    else if (fHeight <= fClimbLimit && !bGroundBlocks)
        SetSlot(ACTIVATION_CONTEXT, MOVE_CLIMB_UP, rxPoint, xFacing, rxLedge.GetID());
}

// Tells whether the crouching box fits at a place. rxOffset is in actor space and leads from that
// place to the position, so it is turned by the actor's facing and subtracted. A null pxPosition
// means the actor's own position, and a box that cannot be had counts as no room.
bool ZT_Actor_MoveTestsHandler::CanExitTraversal(Tolva_Vector_3 const& rxOffset, Tolva_Vector_3 const* pxPosition) const
{
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    if (!Probes().GetBox(kuAICrouchingBox, xBox))
        return false;
    // The value is a distance taken off each face, not a factor: 0.05 would make the box 0.1
    // smaller in every dimension.
    float const fShrink = s_xTuning.fExitTestBBScaleFactor;
    xBox.xMin = xBox.xMin + Tolva_Vector_3(fShrink, fShrink, fShrink);
    xBox.xMax = xBox.xMax - Tolva_Vector_3(fShrink, fShrink, fShrink);
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, m_xFrame.xActorForward);
    Tolva_Vector_3 const xAt = (pxPosition ? *pxPosition : m_xFrame.xPosition) - xOrientation * rxOffset;
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bStatic = false;
    xFilter.bActors = false;
    xFilter.iProxyKind = 2;
    return Probes().IsBoxFree(xBox, xOrientation, xAt, xFilter);
}

// Probes straight down from 1.1 above the actor. Only a result of 999 or more is taken as nothing
// met, so a nearer obstacle means no hang. A reach of 2.5 would look 1.4 below the actor's
// position.
bool ZT_Actor_MoveTestsHandler::CanHang() const
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    Tolva_Vector_3 xFrom = m_xFrame.xPosition;
    xFrom.y -= kfHangProbeRaise;
    return DistanceToObject(xFrom, Tolva_Vector_3(0.0f, 1.0f, 0.0f), s_xTuning.fLedgeHangMinSpace) >= 999.0f;
}

void ZT_Actor_MoveTestsHandler::UpdateAdjacentTransitions(FrameFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    Tuning const& rxTuning = s_xTuning;
    int const eState = rxFacts.eTraversalState;
    if (eState != 2 && eState != 14)
        return;
    Tolva_Vector_3 const xRight = Horizontal(m_xFrame.xOrientation.GetColumn(0));
    float const x = rxFacts.xActorMovement.Dot(xRight);
    if (eState == 14)
    {
        if (Tolva_Attractor_Compiled const* const pxLadder = Tolva_Attractor_System::GetAttractor(rxFacts.iTraversalAttractor))
            UpdateLadderTransitions(rxFacts, *pxLadder, x);
        return;
    }
    // Movement must lean at least 0.2 to a side before that neighbour is looked at: -0.5 picks the
    // left index, 0.1 picks -1 and ends the test.
    int const iSide = x <= -0.2f ? rxFacts.iLeftAdjacent : (x >= 0.2f ? rxFacts.iRightAdjacent : -1);
    Tolva_Attractor_Compiled const* const pxLadder = iSide >= 0 ? Tolva_Attractor_System::GetAttractor(iSide) : nullptr;
    if (!pxLadder || !ZT_Actor_Enums::IsEnvHookLadder(pxLadder->GetTypeHash()))
        return;
    // Adding to y starts the search below the ledge, and the ladder point nearest to there becomes
    // the target.
    Tolva_Vector_3 xBelow = m_xFrame.xPosition;
    xBelow.y += rxTuning.fLedgeToLadderTransitionVerticalDistance;
    Tolva_Vector_3 xNearest;
    Tolva_Vector_3 xOffset;
    pxLadder->GetRelativePosition(xBelow, 0.0f, nullptr, &xNearest, nullptr, &xOffset, true);
    if (std::fabs(xOffset.Dot(m_xFrame.xActorForward)) <= rxTuning.fLedgeToLadderTransitionHorizontalDistance)
        SetSlot(ACTIVATION_AUTOMATIC, MOVE_LEDGE_TO_LADDER, xNearest, Horizontal(-pxLadder->GetNormal()), pxLadder->GetID());
}

// Looks for a way off the ladder in a fixed order: top, bottom, then a ledge at the side. The
// first that fits returns at once, so a later one cannot overwrite it in the automatic slot.
void ZT_Actor_MoveTestsHandler::UpdateLadderTransitions(FrameFacts const& rxFacts, Tolva_Attractor_Compiled const& rxLadder, float fSideways)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    Tuning const& rxTuning = s_xTuning;
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    // The top end is the higher one (the second when level); the axis
    // points up the ladder.
    Tolva_Vector_3 xBottom = rxLadder.GetStart();
    Tolva_Vector_3 xTop = rxLadder.GetEnd();
    if (xBottom.y < xTop.y)
        std::swap(xBottom, xTop);
    Tolva_Vector_3 xUp = xTop - xBottom;
    if (xUp.MagnitudeSqd() > 1e-12f)
        xUp.Normalise();
    int const iType = rxFacts.eLadderType == ZT_LADDER_TILTED ? 1 : 0;
    // Both exits are measured inwards from the ends. With the bottom at y 0, the top at y -4 and
    // distances of 1, they lie at y -1 and y -3.
    Tolva_Vector_3 const xBottomExit = xBottom + xUp * rxTuning.afLadderBottomDistances[iType];
    Tolva_Vector_3 const xTopExit = xTop - xUp * rxTuning.afLadderTopExitDistances[iType];
    bool const bTilted = iType == ZT_LADDER_TILTED;
    float const fAllowance = rxTuning.fAllowanceFromMetric;
    // The height test is one-sided, so a position beyond the exit counts as well: with the top
    // exit at y -3 and an allowance of 0.1, y -2.95 gives 0.05 and passes, y -2 gives 1 and fails.
    // Where rungs decide, the last is the count less one.
    bool const bAtTop = bTilted ? rxFacts.iLadderRung + 1 == rxFacts.iLadderRungCount : rxPosition.y - xTopExit.y <= fAllowance;
    bool const bAtBottom = bTilted ? rxFacts.iLadderRung == 0 : xBottomExit.y - rxPosition.y <= fAllowance;
    float const u = rxFacts.xActorMovement.Dot(xUp);
    Tolva_Vector_3 const xFacing = Horizontal(-rxLadder.GetNormal());
    if (bAtTop && u >= 0.2f && CanExitTraversal(Tolva_Vector_3(), &xTop))
    {
        SetSlot(ACTIVATION_AUTOMATIC, MOVE_LADDER_OFF, xTopExit, xFacing, rxLadder.GetID());
        return;
    }
    if (bAtBottom && u <= -0.2f &&
        DistanceToObject(rxPosition, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 10.0f, nullptr, true) < rxTuning.afMaxStepDownDistances[iType])
    {
        SetSlot(ACTIVATION_AUTOMATIC, MOVE_LADDER_OFF, xBottomExit, xFacing, rxLadder.GetID());
        return;
    }
    // The sideways share needed here is far above the 0.2 asked for at the ends, so a mostly
    // vertical climb does not slip onto a ledge.
    bool const bLeft = fSideways <= -0.866f;
    int const iSide = bLeft ? rxFacts.iLeftAdjacent : (fSideways >= 0.866f ? rxFacts.iRightAdjacent : -1);
    Tolva_Attractor_Compiled const* const pxLedge = iSide >= 0 ? Tolva_Attractor_System::GetAttractor(iSide) : nullptr;
    if (!pxLedge || !ZT_Actor_Enums::IsEnvHookLedge(pxLedge->GetTypeHash()))
        return;
    Tolva_Vector_3 const xRight = Horizontal(m_xFrame.xOrientation.GetColumn(0));
    float const fReach = rxTuning.fLedgeToLadderTransitionHorizontalDistance;
    Tolva_Vector_3 xNearest;
    pxLedge->GetRelativePosition(rxPosition + xRight * (bLeft ? -fReach : fReach), 0.0f, nullptr, &xNearest, nullptr, nullptr, true);
    SetSlot(ACTIVATION_AUTOMATIC, bLeft ? MOVE_LADDER_TO_LEDGE_LEFT : MOVE_LADDER_TO_LEDGE_RIGHT, xNearest,
            Horizontal(-pxLedge->GetNormal()), rxLadder.GetID());
}

// Nothing changes until the entry is complete. It then goes to state 2, except that without room
// to hang state 6 turns to 8 and state 1 to 3, or to 5 on a vault ledge. The adjacency refresh is
// asked for in all these cases.
void ZT_Actor_MoveTestsHandler::StepTraversalEntry(TraversalFacts const& rxFacts, TraversalStep& rxStep)
{
    if (!rxFacts.bEntryComplete)
        return;
    rxStep.eState = 2;
    rxStep.bRefreshAdjacency = true;
    if (rxFacts.bCanHang)
        return;
    // No room to hang below the edge: the entry goes on past it.
    if (rxFacts.eState == 6)
        rxStep.eState = 8;
    else if (rxFacts.eState == 1)
        rxStep.eState = rxFacts.bAttractorIsVaultLedge ? 5 : 3;
}

// A lost or disabled ledge is handled before the block, so it leads to state 8 even while bBlocked
// holds everything else back. Climb and drop are then judged separately: bNoDrop rules out the
// drop without undoing a climb already chosen.
void ZT_Actor_MoveTestsHandler::StepTraversalHanging(TraversalFacts const& rxFacts, TraversalStep& rxStep)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    if (!rxFacts.bAttractorUsable)
    {
        rxStep.eState = 8;
        return;
    }
    if (rxFacts.bBlocked)
        return;
    if (rxFacts.bCanExit)
    {
        rxStep.iPrompt = kiPromptClimb;
        if (rxFacts.bContextPressed)
        {
            rxStep.eState = rxFacts.bAttractorIsVaultLedge ? 5 : 3;
            rxStep.bInputConsumed = true;
        }
    }
    else
        rxStep.bClearContextSlot = true;
    if (rxFacts.bNoDrop)
        return;
    rxStep.iPrompt = kiPromptDrop;
    // Both controls in one frame: the drop, set last, wins.
    if (rxFacts.bDropPressed)
    {
        rxStep.eState = 8;
        rxStep.bInputConsumed = true;
    }
}

// Decides one frame from the facts and returns what is to be done. The first switch picks the next
// state; the second, still on the old state, decides whether the frame ends.
ZT_Actor_MoveTestsHandler::TraversalStep ZT_Actor_MoveTestsHandler::StepObstacleTraversal(TraversalFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    TraversalStep xStep;
    int const eState = rxFacts.eState;
    xStep.eState = eState;
    // States other than 11 reset the backstop, so a new fall is not judged on what an earlier one
    // left.
    if (eState != 11)
        m_xFallingBackstop.Reset();
    switch (eState)
    {
    case 0: case 11: case 12:
        xStep.bFallingUpdate = true;
        if (eState == 12 && rxFacts.bLandingEnded)
            xStep.eState = 0;
        else if (eState == 11 && m_xFallingBackstop.Update(rxFacts.fNow, rxFacts.fBodyY))
            xStep.eState = 12;
        break;
    case 1: case 4: case 6: case 18: case 19:
        StepTraversalEntry(rxFacts, xStep);
        break;
    case 2:
        StepTraversalHanging(rxFacts, xStep);
        break;
    case 8: case 10: case 21: case 23:
        // A missing fall sequence counts the same as a finished one, so the actor does not wait
        // for a sequence that is not running. The state number is left alone here; only the order
        // to begin falling goes out.
        if (!rxFacts.bFallSequenceActive || rxFacts.bSequenceEnded)
        {
            xStep.bBeginFalling = true;
            xStep.bDelayedGrab = eState == 10;
        }
        break;
    case 13: case 16: case 17:
        if (!rxFacts.bLadderEntryRunning)
        {
            xStep.eState = 14;
            xStep.bRefreshAdjacency = true;
        }
        break;
    case 14:
        if (!rxFacts.bAttractorUsable)
            xStep.eState = 8;
        else if (!rxFacts.bBlocked && !rxFacts.bNoDrop)
        {
            if (rxFacts.bDropPressed)
            {
                xStep.eState = 8;
                xStep.bInputConsumed = true;
            }
            if (rxFacts.bDropPrompt)
                xStep.iPrompt = kiPromptDrop;
        }
        break;
    case 20:
        // After the melee the attractor's type tells whether the actor goes back to the ladder or
        // to the ledge.
        if (!rxFacts.bMeleeRunning)
            xStep.eState = rxFacts.bAttractorIsLadder ? 14 : 2;
        break;
    default:
        if (rxFacts.bSequenceEnded)
            xStep.eState = 0;
        break;
    }
    xStep.bChanged = xStep.eState != eState;
    // On a ladder a pressed drop ends the frame even when it was refused. States not listed end it
    // always: a melee finishing in state 20 still does so, though the new state is 2 or 14.
    switch (eState)
    {
    case 0: case 11: case 12:
        xStep.bEndFrame = xStep.bChanged;
        break;
    case 2:
        xStep.bEndFrame = xStep.bChanged || xStep.bInputConsumed;
        break;
    case 14:
        xStep.bEndFrame = xStep.bChanged || rxFacts.bDropPressed;
        break;
    default:
        xStep.bEndFrame = true;
        break;
    }
    return xStep;
}

bool ZT_Actor_MoveTestsHandler::UpdateObstacleTraversalInteractions(bool bBlocked)
{
    using namespace ZT_Actor_MoveTestsHandler_Ledges_Local;
    if (!m_pxOwner)
        return false;
    ZT_ClientEntity_Actor& rxActor = *m_pxOwner;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    ZT_Actor_MoveTestsHandler_Neighbours::TraversalSequenceFacts const xSequence = rxNeighbours.GetTraversalSequenceFacts(rxActor);
    TraversalFacts xFacts;
    xFacts.eState = static_cast<int>(rxActor.GetTraversalState());
    xFacts.bBlocked = bBlocked;
    int const iAttractor = rxActor.GetTraversalAttractor();
    if (Tolva_Attractor_Compiled const* const pxAttractor = iAttractor >= 0 ? Tolva_Attractor_System::GetAttractor(iAttractor) : nullptr)
    {
        xFacts.bAttractorUsable = pxAttractor->IsEnabled();
        xFacts.bAttractorIsLadder = ZT_Actor_Enums::IsEnvHookLadder(pxAttractor->GetTypeHash());
        xFacts.bAttractorIsVaultLedge = pxAttractor->GetTypeHash() == ZT_AttractorKind::kuVaultLedge;
    }
    xFacts.bEntryComplete = xSequence.bEntryComplete;
    xFacts.bLadderEntryRunning = xSequence.bLadderEntryRunning;
    xFacts.bLandingEnded = xSequence.bLandingEnded;
    xFacts.bFallSequenceActive = xSequence.bFallSequenceActive;
    xFacts.bSequenceEnded = xSequence.bSequenceEnded;
    xFacts.bMeleeRunning = xSequence.bMeleeRunning;
    xFacts.bNoDrop = xSequence.bNoDrop;
    xFacts.bDropPrompt = xSequence.bDropPrompt;
    // The two room probes run only where their answer is read: hanging room after a completed
    // entry, exit room in state 2.
    if (xFacts.bEntryComplete)
        xFacts.bCanHang = CanHang();
    // The actor hangs at this offset from the top, so taking it off tests the place above the
    // ledge.
    if (xFacts.eState == 2)
        xFacts.bCanExit = CanExitTraversal(s_xTuning.xLedgePositionOffset);
    if (ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler())
    {
        xFacts.bContextPressed = pxInput->GetControlMapValue(kuContextAction) > 0.0f;
        xFacts.bDropPressed = pxInput->GetControlMapValue(kuDropAction) > 0.0f;
    }
    xFacts.fNow = Tolva_Timers::GetLocalScaledTime();
    xFacts.fBodyY = rxActor.GetCurrentPosition().y;
    TraversalStep const xStep = StepObstacleTraversal(xFacts);
    if (xStep.bClearContextSlot)
        m_axSlots[ACTIVATION_CONTEXT].eMove = MOVE_NONE;
    if (xStep.iPrompt >= 0)
        rxNeighbours.ShowActionPrompt(rxActor, xStep.iPrompt);
    // The new state is set first, so the adjacency refresh and the start of the fall find the
    // actor already in it.
    if (xStep.bChanged)
        rxActor.SetObstacleTraversalState(static_cast<unsigned int>(xStep.eState));
    if (xStep.bRefreshAdjacency)
    {
        rxActor.UpdateObstacleTraversalAttractorAdjacencies();
        ZT_ClientActor_Neighbours::Get().RunDropSafetyCheck(rxActor);
    }
    if (xStep.bBeginFalling)
        ZT_ClientActor_Neighbours::Get().BeginFalling(rxActor, xStep.bDelayedGrab);
    return xStep.bEndFrame;
}

// False means the change of state needs no message and nothing was requested; true means the
// request was made, not that it was granted.
bool ZT_Actor_MoveTestsHandler::RequestObstacleTraversalContinuation(ZT_ClientEntity_Actor& rxActor,
                                                                     ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord const& rxRecord,
                                                                     bool bFlag)
{
    if (!TraversalStateChangeRequiresMessage(static_cast<int>(rxActor.GetTraversalState()), rxRecord.eTraversalState))
        return false;
    ZT_Actor_MoveTestsHandler_Neighbours::Get().RequestContinuation(rxActor, rxRecord, bFlag);
    return true;
}

// A missing handler, or one of another type, makes the cast give null, and the reset is skipped
// silently.
void ZT_ClientActor_TraversalNeighbours::ResetLastStartedMove(ZT_ClientEntity_Actor& rxActor)
{
    if (auto* const pxHandler = dynamic_cast<ZT_Actor_MoveTestsHandler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests)))
        pxHandler->ResetLastStartedMove();
}

void ZT_ClientActor_TraversalNeighbours::StartMove(ZT_ClientEntity_Actor& rxActor, int iMove, Tolva_Vector_3 const& rxPosition,
                                                   Tolva_Vector_3 const& rxForward)
{
    ZT_Actor_MoveTestsHandler::StartMove(iMove, &rxActor, rxPosition, rxForward, 0);
}
