// The move-tests handler's frame: the actor's facts, the attractor search
// and its ranking, the vault and ladder candidates, and the start of a
// slot's move. World heights are y down: a point above the actor has a
// smaller y.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_Actor_MoveTestsHandler_Frame_Local
{
namespace
{
// Splits each actor's move tests into a threaded share that finds candidates and a main share that
// starts them. UpdateThreaded snapshots the actor into FrameFacts, then fills one slot per
// activation from the best attractor or a turret, and stores a pending cover result. UpdateMain
// applies that cover result, takes a fresh snapshot and lets the controls request slots, which
// StartMove turns into a sequence record. The slots, the pending cover and the turret candidates
// are the hand-over between the shares, so the two must not overlap. Sequences, prompts, item
// facts and turrets are reached through a replaceable neighbours object.
typedef ZT_Actor_MoveTestsHandler Handler;

constexpr unsigned int kuContextAction = 37;
constexpr unsigned int kuMeleeAction = 95;
constexpr unsigned int kuBodyAction = 49;
constexpr unsigned int kuThrowAction = 90;
constexpr unsigned char kuCheckFlagsPerFrame = 0x7;   // bits 0 to 2: set again by each frame's tests
constexpr unsigned int kuPlayerTraversalSequence = Handler::kuPlayerTraversalLayer;
constexpr unsigned int kuAITraversalSequence = Handler::kuAITraversalLayer;
constexpr unsigned int kuTraversalRecordClass = 137;
constexpr unsigned int kuLadderRecordClass = 138;
constexpr unsigned int kuEmergeRecordClass = 135;
constexpr unsigned int kuInteractionRecordClass = 140;
constexpr unsigned int kuContextRecordClass = 128;
constexpr unsigned int kuInteractionSequence = 0x0D9946E4u;
constexpr unsigned int kuSnuffboxParameter = 0xFFD48B89u;

// Counts successful starts across all handlers. Relaxed order is enough because the count guards
// no other data.
std::atomic<unsigned int> s_uNumMovesStarted{0};
ZT_Actor_MoveTestsHandler_Neighbours s_xDefaultNeighbours;
// Null means the default object above is used. The pointer is not owned, so an installed object
// has to outlive its use.
ZT_Actor_MoveTestsHandler_Neighbours* s_pxNeighbours = nullptr;

Tolva_Vector_3 Horizontal(Tolva_Vector_3 xVector)
{
    // Flattens and normalises. A vector with almost no horizontal part is returned near zero
    // instead of being divided by its tiny length, so callers get a length of about 1 or about 0
    // and can test for the latter.
    xVector.y = 0.0f;
    if (xVector.MagnitudeSqd() > 1e-12f)
        xVector.Normalise();
    return xVector;
}

// A camera-relative input (x right, z forward) turned into the world by the
// horizontal camera forward.
Tolva_Vector_3 IntoCameraFrame(Tolva_Vector_3 const& rxInput, Tolva_Vector_3 const& rxCameraForward)
{
    // Right is the forward turned a quarter about the vertical. Forward (0, 0, 1) gives right (1,
    // 0, 0); forward (1, 0, 0) gives (0, 0, -1), so a stick pushed fully right then moves along
    // -z.
    Tolva_Vector_3 const xRight(rxCameraForward.z, 0.0f, -rxCameraForward.x);
    return Horizontal(xRight * rxInput.x + rxCameraForward * rxInput.z);
}

// States 10 and 11 are the two airborne ones; the same pair is also tested by number in
// ThreadedUpdate and ProcessAttractorResults.
bool IsAirborne(int eState) { return eState == 10 || eState == 11; }

// The point of the segment nearest to the ray from rxOrigin along the unit
// rxDirection.
Tolva_Vector_3 ClosestPointToRay(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd, Tolva_Vector_3 const& rxOrigin,
                                 Tolva_Vector_3 const& rxDirection)
{
    // Closest points of two lines, with s as the fraction along the segment. For a segment from
    // (-1, 0, 2) to (1, 0, 2) and a ray from the origin along z: a = 4, b = 0, c = 1, d = -2, e =
    // 2, so s = 2 / 4 = 0.5 and the point is (0, 0, 2).
    Tolva_Vector_3 const xAxis = rxEnd - rxStart;
    Tolva_Vector_3 const xW = rxStart - rxOrigin;
    float const a = xAxis.Dot(xAxis);
    float const b = xAxis.Dot(rxDirection);
    float const c = rxDirection.Dot(rxDirection);
    float const d = xAxis.Dot(xW);
    float const e = rxDirection.Dot(xW);
    // A segment with no length has one candidate, and the divisions by a below would fail on it.
    if (a <= 1e-12f)
        return rxStart;
    // The denominator reaches 0 when segment and ray are parallel; then the ray's origin is
    // projected onto the segment instead. Clamping keeps the result between the end points.
    float const fDenominator = a * c - b * b;
    float s = fDenominator > 1e-12f ? (b * e - c * d) / fDenominator : -d / a;
    s = std::clamp(s, 0.0f, 1.0f);
    // Behind the origin the ray's start is the nearest point of the ray.
    float const t = c > 1e-12f ? (b * s + e) / c : 0.0f;
    if (t < 0.0f)
        s = std::clamp(-d / a, 0.0f, 1.0f);
    return rxStart + xAxis * s;
}

bool IsLedgeKind(unsigned int uKind) { return ZT_Actor_Enums::IsEnvHookLedge(uKind); }

// Input and output of one far-side search. The fields up to fReach describe the near vault and the
// direction across it; the last two receive the match, and pxFarSide stays null when nothing
// qualifies.
struct VaultEndCallbackData
{
    Tolva_Attractor_Compiled const* pxVault = nullptr;
    Tolva_Vector_3 xPoint;
    Tolva_Vector_3 xDirection;
    float fReach = 0.0f;
    Tolva_Attractor_Compiled const* pxFarSide = nullptr;
    Tolva_Vector_3 xFarPoint;
};

void FindVaultEndAttractor(Tolva_Attractor_Compiled& rxAttractor, VaultEndCallbackData* pxData)
{
    unsigned int const uKind = rxAttractor.GetTypeHash();
    // The search can return the vault it started from, so that one is excluded by address.
    if (&rxAttractor == pxData->pxVault || !(uKind == ZT_AttractorKind::kuVault || IsLedgeKind(uKind)))
        return;
    // The far normal has to point against the crossing direction to within about 45 degrees
    // (cosine 0.707). A NaN product fails the comparison and is rejected too.
    if (!(rxAttractor.GetNormal().Dot(pxData->xDirection) < -0.707f))
        return;
    Tolva_Vector_3 const xPoint = ClosestPointToRay(rxAttractor.GetStart(), rxAttractor.GetEnd(), pxData->xPoint, pxData->xDirection);
    // Measures how far the candidate lies off the ray, with points behind the start measured from
    // the start itself. For a start at the origin and direction z, a point at (0.3, 0, 0.5) has
    // fAlong 0.5 and lies 0.3 off.
    float const fAlong = std::max((xPoint - pxData->xPoint).Dot(pxData->xDirection), 0.0f);
    Tolva_Vector_3 const xOnRay = pxData->xPoint + pxData->xDirection * fAlong;
    if ((xPoint - xOnRay).MagnitudeSqd() > pxData->fReach * pxData->fReach)
        return;
    pxData->pxFarSide = &rxAttractor;
    pxData->xFarPoint = xPoint;
}

void CheckAttractor(Tolva_Attractor_Compiled& rxAttractor, Handler::AttractorCallbackData* pxData)
{
    // Forwards each collected attractor to the handler carried in the user data, since the
    // attractor system calls a free function.
    pxData->pxHandler->CheckAttractorResult(rxAttractor, *pxData);
}
}  // namespace
}  // namespace ZT_Actor_MoveTestsHandler_Frame_Local

void ZT_Actor_MoveTestsHandler_Neighbours::Set(ZT_Actor_MoveTestsHandler_Neighbours* pxNeighbours)
{
    // Passing null goes back to the default neighbours.
    ZT_Actor_MoveTestsHandler_Frame_Local::s_pxNeighbours = pxNeighbours;
}

ZT_Actor_MoveTestsHandler_Neighbours& ZT_Actor_MoveTestsHandler_Neighbours::Get()
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

ZT_Actor_MoveTestsHandler::ZT_Actor_MoveTestsHandler(ZT_ClientEntity_Actor* pxOwner) : ZT_Actor_MoveTestsHandler()
{
    eKind = ZT_ClientActor_HandlerKind::MoveTests;
    m_pxOwner = pxOwner;
    // The base state is set up before the owner's values, which are filled in afterwards. With a
    // null owner the guid and the physics handle stay as initialised, and UpdateThreaded and
    // UpdateMain do nothing.
    Initialise(false);
    if (pxOwner)
    {
        uOwnerGuid = pxOwner->GetGuid();
        m_xFrame.iOwnHandle = Tolva_Physics_Object::GetInstanceHandleOf(pxOwner->GetPhysicsObjectHandle());
    }
}

unsigned int ZT_Actor_MoveTestsHandler::GetNumMovesStarted()
{
    return ZT_Actor_MoveTestsHandler_Frame_Local::s_uNumMovesStarted.load(std::memory_order_relaxed);
}

ZT_Actor_MoveTestsHandler::FrameFacts ZT_Actor_MoveTestsHandler::GatherFrameFacts(ZT_ClientEntity_Actor const& rxActor)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    // Takes a snapshot, so the tests that follow work on one consistent set of values even when
    // they change the actor. UpdateCoverEmerge relies on this: it still compares with the old
    // emerged flag after setting a new one.
    FrameFacts xFacts;
    ActorFrame& rxFrame = xFacts.xFrame;
    rxFrame.xPosition = rxActor.GetCurrentPosition();
    rxFrame.xOrientation = rxActor.GetCurrentOrientation();
    rxFrame.xActorForward = Horizontal(rxFrame.xOrientation.GetColumn(2));
    // The actor's own forward stands in when there is no camera direction or the camera looks
    // almost straight up or down. Horizontal returns a length of about 1 or 0, so 0.5 simply
    // separates a usable direction from none.
    rxFrame.xCameraForward = rxFrame.xActorForward;
    Tolva_Vector_3 xCamera;
    if (ZT_ClientActor_FrameNeighbours::Get().GetCameraDirection(rxActor, xCamera) && Horizontal(xCamera).MagnitudeSqd() > 0.5f)
        rxFrame.xCameraForward = Horizontal(xCamera);
    rxFrame.eStance = static_cast<int>(rxActor.GetStance());
    rxFrame.uMovementSpeed = rxActor.GetMovementSpeed();
    rxFrame.iOwnHandle = Tolva_Physics_Object::GetInstanceHandleOf(rxActor.GetPhysicsObjectHandle());
    rxFrame.bHasBody = rxFrame.iOwnHandle != -1;
    // Any stance other than crouching, prone included, uses the standing box.
    rxFrame.uBodyBoxHash = rxFrame.eStance == ZT_ACTORSTANCE_CROUCHING ? kuPlayerCrouchingBox : kuPlayerStandingBox;
    xFacts.eTraversalState = static_cast<int>(rxActor.GetTraversalState());
    xFacts.fHitPoints = rxActor.GetHealth();
    xFacts.bIncapacitated = rxActor.IsIncapacitated();
    xFacts.iTraversalAttractor = rxActor.GetTraversalAttractor();
    xFacts.xTargetMoveDirection = rxActor.GetTargetMoveDirection();
    xFacts.xActorMovement = rxActor.GetMovementDirection();
    xFacts.iLeftAdjacent = rxActor.GetLeftAdjacentTraversalAttractor();
    xFacts.iRightAdjacent = rxActor.GetRightAdjacentTraversalAttractor();
    xFacts.iLadderRung = rxActor.GetLadderRung();
    xFacts.iLadderRungCount = rxActor.GetLadderRungCount();
    xFacts.eLadderType = rxActor.GetLadderType();
    if (ZT_Actor_InputHandler const* const pxInput = rxActor.GetInputHandler())
    {
        xFacts.bHasInputHandler = true;
        xFacts.xRawMovement = pxInput->GetRawMovementInput();
        xFacts.bContextHeld = pxInput->GetControlMapValue(kuContextAction) > 0.0f;
        xFacts.bMeleePressed = pxInput->GetControlMapValue(kuMeleeAction) > 0.0f;
        xFacts.bBodyPressed = pxInput->GetControlMapValue(kuBodyAction) > 0.0f;
        xFacts.bThrowPressed = pxInput->GetControlMapValue(kuThrowAction) > 0.0f;
    }
    // Has to come after the camera forward is settled. Without an input handler the raw movement
    // keeps its default.
    rxFrame.xMovementDirection = IntoCameraFrame(xFacts.xRawMovement, rxFrame.xCameraForward);
    xFacts.bCoverFacts = true;
    xFacts.uCoverState = rxActor.GetCoverState();
    xFacts.bEmerged = rxActor.HasEmergedFromCover();
    xFacts.bEmerging = rxActor.IsEmergingFromCover();
    xFacts.bAtWindow = rxActor.GetCoverFlags().bAtWindow;
    xFacts.bEndOfCover = rxActor.GetCoverFlags().bEndOfCover;
    xFacts.bUsesTurret = rxActor.GetMountedTurret() != ZT_ClientEntity_Actor::kuNoGuid;
    xFacts.bOnTurret = xFacts.bUsesTurret;
    xFacts.bCarryingBody = rxActor.GetCarriedBodyGuid() != ZT_ClientEntity_Actor::kuNoGuid;
    xFacts.bEmergePossibleLeft = rxActor.IsEmergePossibleLeft();
    xFacts.bEmergePossibleRight = rxActor.IsEmergePossibleRight();
    // Asked again because the cover tests take the camera direction as it is, not flattened as
    // above.
    if (ZT_ClientActor_FrameNeighbours::Get().GetCameraDirection(rxActor, xCamera))
        xFacts.xCurrentCameraForward = xCamera;
    xFacts.bInteractionsBlocked = AreInteractionsBlocked(ZT_Actor_MoveTestsHandler_Neighbours::Get().GetInteractionBlockFacts(rxActor));
    return xFacts;
}

void ZT_Actor_MoveTestsHandler::UpdateThreaded()
{
    if (!m_pxOwner)
        return;
    // Actor data goes in before the tests, because the search and the probes read m_xFrame and not
    // the facts.
    FrameFacts const xFacts = GatherFrameFacts(*m_pxOwner);
    UpdateActorData(xFacts);
    ThreadedUpdate(xFacts);
}

void ZT_Actor_MoveTestsHandler::UpdateMain()
{
    if (!m_pxOwner)
        return;
    // The cover result is applied before the new snapshot is taken, so Update sees the cover
    // state, emerge sides and window flags it has just written. The flag makes each result apply
    // once.
    if (m_bCoverPending)
    {
        ApplyCoverResult(*m_pxOwner);
        m_bCoverPending = false;
    }
    Update(GatherFrameFacts(*m_pxOwner));
    GatherMeleeFacts(*m_pxOwner);
    // Gathered on the main share for the next ThreadedUpdate, which only reads the stored array.
    GatherTurretCandidates(*m_pxOwner);
}

void ZT_Actor_MoveTestsHandler::GatherTurretCandidates(ZT_ClientEntity_Actor const& rxOwner)
{
    ZT_Actor_MoveTestsHandler_Neighbours::Get().GetTurretCandidates(rxOwner, m_axTurretCandidates);
}

void ZT_Actor_MoveTestsHandler::UpdateActorData(FrameFacts const& rxFacts)
{
    m_xFrame = rxFacts.xFrame;
    m_bIncapacitated = rxFacts.bIncapacitated;
}

void ZT_Actor_MoveTestsHandler::RefreshActorData()
{
    // Renews the frame data alone; slots, the pending cover and check flags are untouched.
    if (m_pxOwner)
        UpdateActorData(GatherFrameFacts(*m_pxOwner));
}

void ZT_Actor_MoveTestsHandler::SetSlot(int eActivation, int eMove, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                        unsigned int uAttractorId)
{
    // Out-of-range activations are ignored, which protects the slot array.
    if (eActivation < 0 || eActivation >= ACTIVATION_COUNT)
        return;
    Slot& rxSlot = m_axSlots[eActivation];
    rxSlot.eMove = eMove;
    rxSlot.xPosition = rxPosition;
    rxSlot.xDirection = rxDirection;
    // Parameter and target are reset so that nothing from a slot's earlier move travels with the
    // new one.
    rxSlot.uParameter = 0;
    rxSlot.uTargetGuid = 999;
    rxSlot.uAttractorId = uAttractorId;
}

void ZT_Actor_MoveTestsHandler::ThreadedUpdate(FrameFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    // Without an input handler nothing is cleared either: the slots keep their contents, and
    // Update returns early for the same reason.
    if (!rxFacts.bHasInputHandler)
        return;
    // Context moves are always prompted, so the control need not be held.
    bool const bContextAllowed = rxFacts.bCurrentMoveAllowsContext && rxFacts.xFrame.eStance != ZT_ACTORSTANCE_PRONE &&
                                 !rxFacts.bItemThrownOrPlaced;
    // Every slot is emptied before the tests, so a candidate from the previous pass cannot start
    // when its attractor is no longer found. Clearing the move is enough, since RequestMoveStart
    // refuses MOVE_NONE.
    for (Slot& rxSlot : m_axSlots)
        rxSlot.eMove = MOVE_NONE;
    if (rxFacts.bCoverFacts)
    {
        // Only computed here. Writing to the actor is left to ApplyCoverResult on the main share.
        UpdateCoverState(MakeCoverFacts(rxFacts), m_xPendingCover);
        m_bCoverPending = true;
    }
    // Clears bits 0 to 2 and keeps the higher ones: flags of 0x0B become 0x08.
    m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags & ~kuCheckFlagsPerFrame);
    // In a traversal state without melee the check is marked as done in advance, which makes the
    // melee test below skip itself.
    if (!TraversalStateSupportsMelee(rxFacts.eTraversalState))
        m_uCheckFlags = static_cast<unsigned char>(m_uCheckFlags | kuCheckMeleeDone);
    m_usExtraFaceFlags = 0;
    m_pxCurrentAttractor = nullptr;
    if (bContextAllowed && !rxFacts.bOnTurret && !rxFacts.bItemAimed)
    {
        if (!IsMeleeCheckDone())
            CheckMelee(m_xMeleeAttacker, m_axMeleeVictims.data(), static_cast<int>(m_axMeleeVictims.size()));
        // The probe follows the stick when it is pushed, otherwise the actor's facing. In the air
        // the stick is ignored. The limit is a squared length, so 1e-6 means a push of 0.001.
        Tolva_Vector_3 xProbe = rxFacts.xFrame.xActorForward;
        if (rxFacts.eTraversalState != 10 && rxFacts.eTraversalState != 11 && rxFacts.xRawMovement.MagnitudeSqd() >= 1e-6f)
            xProbe = IntoCameraFrame(rxFacts.xRawMovement, rxFacts.xFrame.xCameraForward);
        // SearchAttractors reads the probe direction and orientation, so the direction is set
        // first.
        SetProbeDirection(xProbe);
        bool bAttractor = false;
        // No attractor search in traversal state 14, without hit points, or while a traversal
        // sequence is already queued.
        if (rxFacts.eTraversalState != 14 && rxFacts.fHitPoints > 0.0f && !rxFacts.bTraversalSequenceQueued)
            bAttractor = SearchAttractors(rxFacts);
        // Without an attractor to use, a turret the actor can walk up to
        // (of those the main share took).
        if (!bAttractor && !(m_uCheckFlags & kuCheckTurretDone))
            CheckTurret(m_axTurretCandidates.data(), static_cast<int>(m_axTurretCandidates.size()));
    }
    // Outside the context block on purpose of order: adjacent transitions are updated for any
    // moving actor, even when prone, on a turret or aiming.
    if (rxFacts.xFrame.uMovementSpeed != ZT_MOVEMENTSPEED_IDLE)
        UpdateAdjacentTransitions(rxFacts);
}

ZT_Actor_MoveTestsHandler::CoverFacts ZT_Actor_MoveTestsHandler::MakeCoverFacts(FrameFacts const& rxFacts)
{
    // Reduces the frame facts to what the cover tests need: either turret fact counts as using
    // one, and any traversal state other than 0 as traversing.
    CoverFacts xCover;
    xCover.uCoverState = rxFacts.uCoverState;
    xCover.bEmerged = rxFacts.bEmerged;
    xCover.bEmerging = rxFacts.bEmerging;
    xCover.bAtWindow = rxFacts.bAtWindow;
    xCover.bEndOfCover = rxFacts.bEndOfCover;
    xCover.bUsesTurret = rxFacts.bUsesTurret || rxFacts.bOnTurret;
    xCover.bCarryingBody = rxFacts.bCarryingBody;
    xCover.bTraversing = rxFacts.eTraversalState != 0;
    xCover.bItemAimed = rxFacts.bItemAimed;
    xCover.bEmergePossibleLeft = rxFacts.bEmergePossibleLeft;
    xCover.bEmergePossibleRight = rxFacts.bEmergePossibleRight;
    xCover.xCurrentCameraForward = rxFacts.xCurrentCameraForward;
    return xCover;
}

void ZT_Actor_MoveTestsHandler::ApplyCoverResult(ZT_ClientEntity_Actor& rxActor) const
{
    CoverResult const& rxResult = m_xPendingCover;
    // An unchanged result leaves every cover value on the actor as it was, including an aim limit
    // set earlier.
    if (rxResult.bUnchanged)
        return;
    typedef ZT_ClientEntity_Actor Actor;
    constexpr float kfWindowLimit = 0.0349f;
    // The cover's aim request is withdrawn first and only renewed further down when bAimLimited is
    // set; otherwise a limit from an earlier result would stay in force.
    rxActor.SetAimDirectionUsage(Actor::AIM_REQUESTER_COVER, Actor::AIM_USAGE_NONE);
    rxActor.SetCoverNormal(m_xCoverNormal);
    rxActor.SetCoverState(rxResult.uCoverState);
    rxActor.SetEmergePossible(rxResult.bEmergeLeft, rxResult.bEmergeRight);
    Actor::CoverFlags xFlags;
    xFlags.bAtWindow = rxResult.bAtWindow;
    xFlags.bWindowSpace = rxResult.bWindowSpace;
    xFlags.bEndOfCover = rxResult.bEndOfCover;
    rxActor.SetCoverFlags(xFlags);
    if (rxResult.bTellNotEmerged)
        rxActor.SetEmergedFromCover(false);
    if (rxResult.bAimLimited)
    {
        rxActor.SetAimDirectionUsage(Actor::AIM_REQUESTER_COVER, Actor::AIM_USAGE_CAMERA_LIMITED);
        rxActor.SetTargetAimDirection(Actor::AIM_REQUESTER_COVER, rxResult.xAimDirection);
        // The wide limit for all sides goes first and side 3 is narrowed after it; in the other
        // order the general call would overwrite the narrow value. Taken in radians like Pi,
        // 0.0349 is about 2 degrees.
        rxActor.SetAimDirectionLimitAngle(Actor::AIM_REQUESTER_COVER, Actor::AIM_LIMIT_ALL, Tolva_Maths::Pi);
        rxActor.SetAimDirectionLimitAngle(Actor::AIM_REQUESTER_COVER, 3, kfWindowLimit);
    }
}

bool ZT_Actor_MoveTestsHandler::SearchAttractors(FrameFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    Tuning const& rxTuning = s_xTuning;
    // The hooks' search box ahead of the actor along the probe direction.
    float const fHalfWidth = rxTuning.fObjectDetectionBoxesGap * 0.5f + rxTuning.fObjectDetectionBoxesWidth;
    // The box is in probe space with y down, so the minimum y is its top. With a climb height of
    // 2.5, a mantle height of 0.5 and an allowance of 0.1, y would run from -2.6 to -0.4, leaving
    // out hooks near the feet.
    Tolva_Vector_3 xMin(-fHalfWidth, -(rxTuning.fAllowanceFromMetric + rxTuning.fClimbHeight), 0.0f);
    Tolva_Vector_3 xMax(fHalfWidth, rxTuning.fAllowanceFromMetric - rxTuning.fMantleVaultHeight, rxTuning.fLookAheadDistance);
    // A box given by the tuning replaces the computed one completely.
    if (rxTuning.bHooksDetectBox)
    {
        xMin = rxTuning.xHooksDetectMin;
        xMax = rxTuning.xHooksDetectMax;
    }
    // The attractor system takes an axis-aligned region, so the turned box is enclosed by
    // expanding over its eight corners. The bits of i pick the limits: i = 5 is maximum x, minimum
    // y, maximum z. The region is larger than the box, and CheckAttractorResult does the exact
    // filtering.
    Tolva_Bounding_Box xRegion;
    bool bFirst = true;
    for (int i = 0; i < 8; ++i)
    {
        Tolva_Vector_3 const xCorner((i & 1) ? xMax.x : xMin.x, (i & 2) ? xMax.y : xMin.y, (i & 4) ? xMax.z : xMin.z);
        Tolva_Vector_3 const xWorld = m_xFrame.xPosition + m_xProbeOrientation * xCorner;
        if (bFirst)
            xRegion = Tolva_Bounding_Box(xWorld, xWorld);
        else
            xRegion.Expand(xWorld);
        bFirst = false;
    }
    AttractorCallbackData xData;
    xData.pxHandler = this;
    xData.pxFacts = &rxFacts;
    // In the air candidates are judged against the actor's facing, on the ground against the probe
    // direction.
    xData.xReference = IsAirborne(rxFacts.eTraversalState) ? m_xFrame.xActorForward : m_xProbeDirection;
    // The callback holds the address of the local xData, which stays valid because the search
    // result is read from it right after the collection.
    Tolva_Callback_UserData_1Arg<void, Tolva_Attractor_Compiled&, AttractorCallbackData*> const xCallback(&CheckAttractor, &xData);
    Tolva_Attractor_System::CollectAttractors(xRegion, xCallback, true);
    if (!xData.pxBest)
        return false;
    // True tells the caller that an attractor won, not that a slot was filled. A winner that
    // yields no move still keeps ThreadedUpdate from trying the turrets.
    ProcessAttractorResults(xData, rxFacts);
    return true;
}

void ZT_Actor_MoveTestsHandler::CheckAttractorResult(Tolva_Attractor_Compiled const& rxAttractor, AttractorCallbackData& rxData) const
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    Tuning const& rxTuning = s_xTuning;
    // Works as a chain of rejections: an attractor becomes the new best only after passing them
    // all. The cheap distance and angle tests come first and the sweep in IsEnvHookAccessible
    // last, so most of the geometry is settled before physics is asked. Only rxData is written.
    unsigned int const uKind = rxAttractor.GetTypeHash();
    if (uKind == ZT_AttractorKind::kuIgnored || !rxData.pxFacts)
        return;
    FrameFacts const& rxFacts = *rxData.pxFacts;
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    Tolva_Vector_3 const& rxReference = rxData.xReference;
    Tolva_Vector_3 const xPoint = ClosestPointToRay(rxAttractor.GetStart(), rxAttractor.GetEnd(), rxPosition, rxReference);
    Tolva_Vector_3 const xOffset = xPoint - rxPosition;
    // Distance is horizontal; height is judged separately by IsWithinClimbReach.
    float const fDistance = std::sqrt(xOffset.x * xOffset.x + xOffset.z * xOffset.z);
    if (fDistance > rxTuning.fMaxDistDetectionContextMoves || !IsWithinClimbReach(xOffset.y))
        return;
    Tolva_Vector_3 const xNormal = rxAttractor.GetNormal();
    Tolva_Vector_3 const xToPoint = Horizontal(xOffset);
    // Ledges and hang ledges skip the facing test because they are also used when moving away from
    // them, as in the drop and leap cases of ProcessLedge.
    if (uKind != ZT_AttractorKind::kuHangLedge && uKind != ZT_AttractorKind::kuLedge &&
        !(xToPoint.Dot(rxReference) > rxTuning.fCosineHookFacingAngle))
        return;
    bool const bAirborne = IsAirborne(rxFacts.eTraversalState);
    bool const bLadder = ZT_Actor_Enums::IsEnvHookLadder(uKind);
    // Competes with the current best before the kind-specific tests; the last argument is true in
    // the air or while the context control is held.
    if (rxData.pxBest &&
        !ReplacesBestAttractor(bLadder, fDistance, ZT_Actor_Enums::IsEnvHookLadder(rxData.pxBest->GetTypeHash()), rxData.fBestDistance,
                               bAirborne || rxFacts.bContextHeld))
        return;
    // Which side the actor is on: negative when the normal points towards the actor, positive when
    // the actor stands behind the hook. A hook straight ahead on z with normal (0, 0, -1) gives
    // -1.
    float const s = xToPoint.Dot(xNormal);
    Tolva_Vector_3 const xStart = rxAttractor.GetStart();
    Tolva_Vector_3 const xEnd = rxAttractor.GetEnd();
    if (uKind == ZT_AttractorKind::kuLeap)
    {
        // A leap needs both ends of its line near the actor's own height and a normal that does
        // not point back at the actor.
        if (std::fabs(xStart.y - rxPosition.y) > rxTuning.fAllowanceFromMetric || std::fabs(xEnd.y - rxPosition.y) > rxTuning.fAllowanceFromMetric ||
            s < 0.0f)
            return;
    }
    else if (bLadder)
    {
        // With y down, the larger y is the bottom of the ladder.
        float const fBottomY = std::max(xStart.y, xEnd.y);
        float const fTopY = std::min(xStart.y, xEnd.y);
        if (!bAirborne)
        {
            // On the ground the actor must stand level with the end it can enter: the bottom from
            // the front, the top from behind, within 0.2. For a top at y -3, an actor behind it at
            // y -2.9 passes.
            if (std::fabs(rxPosition.y - (s < 0.0f ? fBottomY : fTopY)) > 0.2f)
                return;
        }
        else if (ZT_Actor_Enums::GetLadderTypeFromEnvHook(uKind) == ZT_LADDER_TILTED || s >= 0.0f ||
                 rxPosition.y - fTopY < rxTuning.afLadderTopEnterDistances[0] || fBottomY - rxPosition.y < rxTuning.afLadderBottomDistances[0])
            return;
    }
    else
    {
        // Vaults can only be approached from the side their normal points to.
        if ((uKind == ZT_AttractorKind::kuVaultLedge || uKind == ZT_AttractorKind::kuVault) && s >= 0.0f)
            return;
        // Applies only when heading against the normal, and then demands a direct enough approach.
        // With a cosine of 0.5, a dot product of -0.3 is refused and -0.7 passes; positive values
        // are not tested here.
        if (rxReference.Dot(xNormal) < 0.0f && -rxReference.Dot(xNormal) < rxTuning.fCosineHookApproachingAngle)
            return;
        Tolva_Vector_3 const xAxis = xEnd - xStart;
        float const fLength = xAxis.Magnitude();
        // The actor's position projected along the hook, as a length from its start. On a hook of
        // length 2 with a tolerance of 0.1, values from -0.1 to 2.1 pass. A hook without length
        // uses 0, which avoids the division.
        float const fAlong = fLength > 1e-6f ? (rxPosition - xStart).Dot(xAxis) / fLength : 0.0f;
        if (fAlong < -rxTuning.fWithinHookExtentsTolerance || fAlong > fLength + rxTuning.fWithinHookExtentsTolerance)
            return;
    }
    if (!IsEnvHookAccessible(xNormal, xOffset))
        return;
    rxData.pxBest = &rxAttractor;
    rxData.xBestPoint = xPoint;
    rxData.fBestDistance = fDistance;
}

bool ZT_Actor_MoveTestsHandler::IsEnvHookAccessible(Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const& rxOffset) const
{
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    unsigned int const uBox = m_xFrame.eStance == ZT_ACTORSTANCE_CROUCHING ? kuPlayerCrouchingBox : kuPlayerStandingBox;
    // The reach is the front of the player's box, or 0.5 when the box cannot be found.
    float const fReach = Probes().GetBox(uBox, xBox) ? xBox.xMax.z : 0.5f;
    float const fLength = rxOffset.Magnitude();
    // When the normal points away from the actor the target is pulled back along it, otherwise
    // pushed out along it, so it lands on the actor's side either way. With normal (0, 0, -1), an
    // offset of (0, 0, 1) and reach 0.5, the target is (0, 0, 0.5).
    bool const bFacing = fLength > 1e-6f && rxNormal.Dot(rxOffset * (1.0f / fLength)) > s_xTuning.fCosineHookFacingAngle;
    Tolva_Vector_3 const xTarget = bFacing ? rxOffset - rxNormal * fReach : rxOffset + rxNormal * fReach;
    // The limit is squared, about 0.45 units. An offset of 0.9 in the example above leaves 0.4,
    // whose square 0.16 is accepted without a sweep; 0.5 gives 0.25 and is swept.
    if (xTarget.MagnitudeSqd() < 0.2f)
        return true;
    Tolva_Vector_3 xPoint = m_xFrame.xPosition + xTarget;
    // Raises the target by the allowance, since up is the smaller y.
    xPoint.y -= s_xTuning.fAllowanceFromMetric;
    float fDistanceSquared = 999.0f;
    // A blocked sweep is still good enough if it stopped within one unit of the target. The start
    // value and the failure value are both 999, so a missing body or box is refused.
    return CheckTargetPosition(xPoint, fDistanceSquared, false) || fDistanceSquared <= 1.0f;
}

bool ZT_Actor_MoveTestsHandler::CheckTargetPosition(Tolva_Vector_3 const& rxTarget, float& rfDistanceSquared, bool bUseStandingBox,
                                                    Tolva_Vector_3* pxReached) const
{
    // Written before any return, so a caller that reads the distance after a failure finds a value
    // too large to pass.
    rfDistanceSquared = 999.0f;
    ZT_Actor_MoveTestsHandler_Probes::Box xBox;
    unsigned int const uBox = (bUseStandingBox || m_xFrame.eStance != ZT_ACTORSTANCE_CROUCHING) ? kuAIStandingBox : kuAICrouchingBox;
    if (!m_xFrame.bHasBody || !Probes().GetBox(uBox, xBox))
        return false;
    // The sweep starts above or below the actor at the target's own height, so it runs purely
    // horizontally and does not test the climb to that height.
    Tolva_Vector_3 const xFrom(m_xFrame.xPosition.x, rxTarget.y, m_xFrame.xPosition.z);
    ZT_Actor_MoveTestsHandler_Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = static_cast<uint16_t>(kusBaseFlagsIgnore | m_usExtraFaceFlags);
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bExternal = true;
    ZT_Actor_MoveTestsHandler_Probes::Hit const xHit = Probes().Sweep(xBox, m_xFrame.xOrientation, xFrom, rxTarget - xFrom, xFilter);
    // The remaining gap between where the box stopped and the target, 0 or nearly so when the way
    // is clear.
    rfDistanceSquared = (xHit.xPoint - rxTarget).MagnitudeSqd();
    if (pxReached)
        *pxReached = xHit.xPoint;
    return !xHit.bHit;
}

void ZT_Actor_MoveTestsHandler::ProcessAttractorResults(AttractorCallbackData const& rxData, FrameFacts const& rxFacts)
{
    // Set even when no handler below fills a slot; ThreadedUpdate cleared it at the start of the
    // pass.
    m_pxCurrentAttractor = rxData.pxBest;
    if (!rxData.pxBest)
        return;
    unsigned int const uKind = rxData.pxBest->GetTypeHash();
    Tolva_Vector_3 const xNormal = rxData.pxBest->GetNormal();
    if (ZT_Actor_Enums::IsEnvHookLadder(uKind))
        ProcessLadder(rxData, rxFacts, xNormal);
    else if (uKind == ZT_AttractorKind::kuVault && rxFacts.eTraversalState != 10 && rxFacts.eTraversalState != 11)
        ProcessVault(rxData, rxFacts, xNormal);
    else if (ZT_Actor_MoveTestsHandler_Frame_Local::IsLedgeKind(uKind))
        ProcessLedge(rxData, rxFacts, xNormal);
}

void ZT_Actor_MoveTestsHandler::ProcessLedge(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    Tuning const& rxTuning = s_xTuning;
    Tolva_Vector_3 const& rxPoint = rxData.xBestPoint;
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    unsigned int const uID = rxData.pxBest->GetID();
    // The context slot gets the ledge's id even if no move is chosen below; its move stays as it
    // was.
    m_axSlots[ACTIVATION_CONTEXT].uAttractorId = uID;
    // c tells whether the actor heads into the ledge (negative) or off it (positive), s on which
    // side of the edge it stands, and h how far the ledge is above it. An actor at y 0 and a ledge
    // at y -2 give h = 2.
    float const c = m_xProbeDirection.Dot(rxNormal);
    Tolva_Vector_3 xBack = rxPosition - rxPoint;
    xBack.y = 0.0f;
    float const s = xBack.Dot(rxNormal);
    float const fHorizontal = xBack.Magnitude();
    float const h = rxPosition.y - rxPoint.y;
    // Heading into the ledge is a climb, and only from the front. Whatever comes of it, the cases
    // for leaving an edge below are not tried.
    if (c <= -rxTuning.fCosineLedgeHookFacingAngle)
    {
        if (s >= 0.0f)
            ProcessLedgeClimb(rxData, rxFacts, rxNormal, h);
        return;
    }
    // Leaving an edge needs traversal state 0 or 12, an edge close to the actor's own height, and,
    // from behind it, no more than one unit of distance.
    if ((rxFacts.eTraversalState != 0 && rxFacts.eTraversalState != 12) || std::fabs(h) > 2.0f * rxTuning.fAllowanceFromMetric ||
        (s < 0.0f && fHorizontal > 1.0f))
        return;
    // The leap starts a set distance before the edge, so the edge point is moved back against the
    // probe direction.
    if (rxData.pxBest->GetTypeHash() != ZT_AttractorKind::kuHangLedge && c >= rxTuning.fCosineLedgeHookFacingAngle)
        SetSlot(ACTIVATION_CONTEXT, MOVE_LEAP, rxPoint - m_xProbeDirection * rxTuning.fLeapStartDistanceFromEdge, m_xProbeDirection, uID);
    bool const bMoving = m_xFrame.uMovementSpeed != ZT_MOVEMENTSPEED_IDLE;
    // An actor behind the edge qualifies for hanging only while moving and within 0.2 of it.
    if (!(s >= 0.0f || (bMoving && fHorizontal <= 0.2f)))
        return;
    // Hanging from the edge, below it; the drop beyond it decides.
    Tolva_Vector_3 const xFacing = Horizontal(-rxNormal);
    // The frame faces back into the wall, so xLedgePositionOffset is applied relative to the
    // hanging actor and not to the world.
    Tolva_Matrix_3x3 xFrame;
    Tolva_Maths::OrientationFromDirection(xFrame, xFacing);
    Tolva_Vector_3 const xHang = rxPoint + xFrame * rxTuning.xLedgePositionOffset;
    // Measures straight down from one normal length beyond the edge, clear of the wall below it.
    float const fDrop = DistanceToObject(rxPoint + rxNormal, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxTuning.fMaxLedgeDropHeight, nullptr, true);
    bool const bWalking = m_xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE || m_xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_WALK;
    // The drop must exceed the smallest grab height, and an actor faster than a walk also needs
    // one above fMaxLedgeDropHeight. With limits of 1.5 and 4, a drop of 2 is taken at a walk but
    // not at a run.
    if (!(fDrop > rxTuning.fMinLedgeGrabHeight) || !(bWalking || fDrop > rxTuning.fMaxLedgeDropHeight))
        return;
    if (!IsVolumeFree(kuAICrouchingBox, xHang, xFrame, true))
        return;
    // Placed in the automatic slot, which Update requests without any control being held.
    SetSlot(ACTIVATION_AUTOMATIC, MOVE_TOP_TO_LEDGE, rxPoint, xFacing, uID);
}

void ZT_Actor_MoveTestsHandler::ProcessVault(AttractorCallbackData const& rxData, FrameFacts const&, Tolva_Vector_3 const& rxNormal)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    Tuning const& rxTuning = s_xTuning;
    Tolva_Vector_3 const& rxPoint = rxData.xBestPoint;
    VaultChoiceInput xInput;
    // Positive when the vault is above the actor, because y grows downwards.
    xInput.fHeight = m_xFrame.xPosition.y - rxPoint.y;
    xInput.uMovementSpeed = m_xFrame.uMovementSpeed;
    // Out of the vault band nothing else is asked.
    if (ChooseVaultMove(xInput) == MOVE_NONE)
        return;
    // The far side: an attractor facing back across the vault within the
    // thickness a vault may have.
    VaultEndCallbackData xEnd;
    xEnd.pxVault = rxData.pxBest;
    xEnd.xPoint = rxPoint;
    xEnd.xDirection = Horizontal(-rxNormal);
    xEnd.fReach = rxTuning.fMaxVaultThickness + rxTuning.fAllowanceFromMetric;
    Tolva_Callback_UserData_1Arg<void, Tolva_Attractor_Compiled&, VaultEndCallbackData*> const xCallback(&FindVaultEndAttractor, &xEnd);
    Tolva_Attractor_System::CollectAttractors(rxPoint, xEnd.xDirection, rxTuning.fMinVaultThickness - rxTuning.fAllowanceFromMetric,
                                              xEnd.fReach, xCallback);
    xInput.bHasFarSide = xEnd.pxFarSide != nullptr;
    if (xEnd.pxFarSide)
    {
        xInput.bFarSideIsLedge = IsLedgeKind(xEnd.pxFarSide->GetTypeHash());
        xInput.fFarSideDistanceSquared = (xEnd.xFarPoint - rxPoint).MagnitudeSqd();
        // Measured only with a far side, straight down from its nearest point.
        xInput.fDrop = DistanceToObject(xEnd.xFarPoint, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxTuning.fMaxLedgeDropHeight, nullptr, true);
    }
    // The body's box over the vault, reaching down the drop: a damage
    // volume there leaves only the vault onto a ledge.
    ZT_Actor_MoveTestsHandler_Probes::Box xBody;
    if (Probes().GetBox(m_xFrame.uBodyBoxHash, xBody))
    {
        // With y down, raising the maximum stretches the box downwards. A drop of 2.5 with a limit
        // of 4 adds 2.5; without a far side nothing is added. If the box cannot be found, no
        // damage volume is looked for.
        xBody.xMax.y += std::clamp(xInput.bHasFarSide ? xInput.fDrop : 0.0f, 0.0f, rxTuning.fMaxLedgeDropHeight);
        Tolva_Matrix_3x3 xAlong;
        Tolva_Maths::OrientationFromDirection(xAlong, xEnd.xDirection);
        xInput.bDamageVolume = Probes().BoxMeetsDamageVolume(xBody, xAlong, rxPoint);
    }
    ZT_ACTOR_MOVE const eMove = ChooseVaultMove(xInput);
    if (eMove == MOVE_NONE)
        return;
    // Dereferences the far side, so ChooseVaultMove may return this move only when bHasFarSide was
    // set. The slot then points at the far ledge and its id rather than at the vault.
    if (eMove == MOVE_VAULT_TO_LEDGE)
        SetSlot(ACTIVATION_CONTEXT, eMove, xEnd.xFarPoint, xEnd.xDirection, xEnd.pxFarSide->GetID());
    else
        SetSlot(ACTIVATION_CONTEXT, eMove, rxPoint, xEnd.xDirection, rxData.pxBest->GetID());
}

void ZT_Actor_MoveTestsHandler::ProcessLadder(AttractorCallbackData const& rxData, FrameFacts const& rxFacts, Tolva_Vector_3 const& rxNormal)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    Tuning const& rxTuning = s_xTuning;
    Tolva_Vector_3 const& rxPoint = rxData.xBestPoint;
    Tolva_Vector_3 const& rxPosition = m_xFrame.xPosition;
    // Nothing to do in traversal state 13, or when the nearest ladder point lies higher above the
    // actor than the allowance.
    if (rxFacts.eTraversalState == 13 || rxPosition.y - rxPoint.y > rxTuning.fAllowanceFromMetric)
        return;
    bool const bAirborne = IsAirborne(rxFacts.eTraversalState);
    // On the ground the stick has to be pushed by more than 0.1 (0.01 squared). In the air no push
    // is needed, but state 11 must first have waited out fMinTimeBeforeGrab while state 10 may
    // grab at once.
    if (!bAirborne && !(rxFacts.xRawMovement.MagnitudeSqd() > 0.01f))
        return;
    if (bAirborne && rxFacts.eTraversalState != 10 && !(rxFacts.fDelayedGrabTime > rxTuning.fMinTimeBeforeGrab))
        return;
    Tolva_Vector_3 const xOffset = rxPoint - rxPosition;
    // The ladder has to be within about 45 degrees of the probe direction and within one unit
    // horizontally.
    if (!(m_xProbeDirection.Dot(Horizontal(xOffset)) > 0.707f) || xOffset.x * xOffset.x + xOffset.z * xOffset.z > 1.0f)
        return;
    Tolva_Vector_3 xBottom = rxData.pxBest->GetStart();
    Tolva_Vector_3 xTop = rxData.pxBest->GetEnd();
    // Either end of the attractor may come first, so the ends are ordered by height: start y -3
    // and end y 0 are swapped to make y 0 the bottom.
    if (xBottom.y <= xTop.y)
        std::swap(xBottom, xTop);
    Tolva_Vector_3 xUp = xTop - xBottom;
    if (xUp.MagnitudeSqd() > 1e-12f)
        xUp.Normalise();
    int const eType = ZT_Actor_Enums::GetLadderTypeFromEnvHook(rxData.pxBest->GetTypeHash());
    // Entry points are moved inwards from both ends by distances that depend on the ladder type.
    Tolva_Vector_3 const xLow = xBottom + xUp * rxTuning.afLadderBottomDistances[eType];
    Tolva_Vector_3 const xHigh = xTop - xUp * rxTuning.afLadderTopEnterDistances[eType];
    Tolva_Vector_3 const xFacing = Horizontal(-rxNormal);
    if (bAirborne)
    {
        Tolva_Vector_3 xGrab = rxPoint;
        // A grab below the low entry point or above the high one is moved to that point; in
        // between, the nearest ladder point is used as it is.
        if (rxPoint.y > xLow.y)
            xGrab = xLow;
        else if (rxPoint.y < xHigh.y)
            xGrab = xHigh;
        SetSlot(ACTIVATION_CONTEXT, MOVE_LADDER_GRAB, xGrab, xFacing, rxData.pxBest->GetID());
        return;
    }
    // From the ground the nearer end wins, with a tie going to the bottom. For ends at y 0 and y
    // -3, a point at y -1 compares 1 with 4 and enters low.
    bool const bNearBottom = (rxPoint - xBottom).MagnitudeSqd() <= (rxPoint - xTop).MagnitudeSqd();
    SetSlot(ACTIVATION_AUTOMATIC, MOVE_LADDER_ON, bNearBottom ? xLow : xHigh, xFacing, rxData.pxBest->GetID());
}

void ZT_Actor_MoveTestsHandler::Update(FrameFacts const& rxFacts)
{
    // The order below is a priority list: cover, traversal, then melee, bodies, context and
    // automatic moves. Several steps end the frame by returning, so moving one changes which
    // control wins.
    if (!rxFacts.bHasInputHandler)
        return;
    m_bIncapacitated = rxFacts.bIncapacitated;
    if (UpdateCoverEmerge(rxFacts))
        return;
    // Blocked interactions still let the automatic moves start.
    bool const bBlocked = rxFacts.bInteractionsBlocked;
    // Requested here because the blocked path returns before reaching the automatic request at the
    // end.
    if (bBlocked)
        RequestMoveStart(ACTIVATION_AUTOMATIC);
    // A prone actor in a traversal rises to crouching, and the traversal
    // takes no controls this frame.
    if (rxFacts.xFrame.eStance == ZT_ACTORSTANCE_PRONE && rxFacts.eTraversalState != 0)
    {
        if (m_pxOwner)
            m_pxOwner->SetStance(ZT_ACTORSTANCE_CROUCHING, false);
        UpdateObstacleTraversalInteractions(true);
        return;
    }
    if (UpdateObstacleTraversalInteractions(bBlocked) || bBlocked)
        return;
    if (rxFacts.bMeleePressed)
        RequestMelee();
    // The body control picks a body up (a start ends the frame); the throw
    // control throws the one carried, once.
    if (rxFacts.bBodyPressed && RequestMoveStart(ACTIVATION_BODY))
        return;
    // The last started move blocks a second throw while the control stays down, until some other
    // move has started.
    if (rxFacts.bThrowPressed && rxFacts.bCarryingBody && m_eLastStartedMove != MOVE_THROW_BODY)
        RequestMoveStart(ACTIVATION_BODY_THROW);
    // In the air a context move starts by itself; on the ground the control must be held.
    if (ZT_Actor_MoveTestsHandler_Frame_Local::IsAirborne(rxFacts.eTraversalState) || rxFacts.bContextHeld)
        RequestMoveStart(ACTIVATION_CONTEXT);
    RequestMoveStart(ACTIVATION_AUTOMATIC);
    UpdatePromptsAndTutorials(rxFacts);
}

ZT_Actor_MoveTestsHandler_Neighbours::InteractionBlockFacts
ZT_Actor_MoveTestsHandler_Neighbours::GetInteractionBlockFacts(ZT_ClientEntity_Actor const& rxActor)
{
    InteractionBlockFacts xFacts;
    xFacts.bRadialMenuBlocksInput = ZT_Actor_HUDHandler::IsRadialMenuBlockingInput();
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    // With empty hands only the radial menu fact is filled in and the item facts keep their
    // defaults.
    if (!rxHands.HasCurrentItem())
        return xFacts;
    xFacts.bHasItem = true;
    // Counts as stowed only when the current item is also the on-hand type.
    xFacts.bOnHandItemStowed = rxHands.IsCurrentStowed() && rxHands.CurrentTypeID() == rxHands.OnHandTypeID();
    xFacts.uItemState = static_cast<unsigned int>(rxHands.CurrentState());
    return xFacts;
}

void ZT_Actor_MoveTestsHandler_Neighbours::ShowActionPrompt(ZT_ClientEntity_Actor& /*rxActor*/, int iPrompt)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(iPrompt, 0u, true);
}

ZT_Actor_MoveTestsHandler_Neighbours::EmergeItemFacts ZT_Actor_MoveTestsHandler_Neighbours::GetEmergeItemFacts(ZT_ClientEntity_Actor const& rxActor)
{
    EmergeItemFacts xFacts;
    // Filled in before the check for hands, so the bullet camera is known even without an item.
    xFacts.bAdversarialBulletCam = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()) && ZT_Game_Core::IsBulletCamActive();
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    if (!rxHands.Exists())
        return xFacts;
    xFacts.bAllowsEmerge = rxHands.CurrentAllowsEmerge();
    xFacts.iAimingState = static_cast<int>(rxHands.CurrentAimingState());
    xFacts.uItemState = static_cast<unsigned int>(rxHands.CurrentState());
    xFacts.uRequestedState = static_cast<unsigned int>(rxHands.RequestedState());
    xFacts.bReloading = rxHands.IsCurrentReloading(false);
    xFacts.bHeldForThrow = rxHands.IsCurrentHeldForThrow();
    return xFacts;
}

bool ZT_Actor_MoveTestsHandler::UpdateCoverEmerge(FrameFacts const& rxFacts)
{
    // Returns true only when a cover move really started, which ends Update for the frame.
    // Changing the emerged flag alone lets the other moves be tried.
    if (!rxFacts.bCoverFacts || !m_pxOwner)
        return false;
    ZT_Actor_MoveTestsHandler_Neighbours::EmergeItemFacts const xItem = ZT_Actor_MoveTestsHandler_Neighbours::Get().GetEmergeItemFacts(*m_pxOwner);
    bool const bMayEmerge = (rxFacts.bEmergePossibleLeft || rxFacts.bEmergePossibleRight) && xItem.bAllowsEmerge;
    // Goes on when a side is free and the item permits emerging, or when the actor stands idle at
    // a window.
    if (!bMayEmerge && !(rxFacts.bAtWindow && rxFacts.xFrame.uMovementSpeed == ZT_MOVEMENTSPEED_IDLE))
        return false;
    if (xItem.bAdversarialBulletCam)
    {
        // The actor is forced back into cover, and the move is played only if the snapshot says it
        // was out and not already in the middle of emerging.
        m_pxOwner->SetEmergedFromCover(false);
        return rxFacts.bEmerged && !rxFacts.bEmerging && RequestMoveStart(ACTIVATION_COVER);
    }
    // Whether the item calls for being out of cover: aiming state 2 or 3, item state 4 or 5, a
    // request for state 5 outside a reload, or a held throw at the end of the cover.
    bool const bEmerged = xItem.iAimingState == 2 || xItem.iAimingState == 3 || xItem.uItemState == 4 || xItem.uItemState == 5 ||
                          (xItem.uRequestedState == 5 && !xItem.bReloading) || (xItem.bHeldForThrow && rxFacts.bEndOfCover);
    // The cover move is shared by both directions, so it is requested only when the wanted state
    // differs from the present one.
    if (bEmerged == rxFacts.bEmerged)
        return false;
    m_pxOwner->SetEmergedFromCover(bEmerged);
    // During an emerge the flag still changes but no second move is started on top.
    return !rxFacts.bEmerging && RequestMoveStart(ACTIVATION_COVER);
}

bool ZT_Actor_MoveTestsHandler::RequestMoveStart(int eActivation)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    if (eActivation < 0 || eActivation >= ACTIVATION_COUNT)
        return false;
    Slot const& rxSlot = m_axSlots[eActivation];
    if (rxSlot.eMove == MOVE_NONE)
        return false;
    // Any filled slot other than the cover one takes the actor out of cover. This happens before
    // the incapacitation test and before the start is known to succeed.
    if (eActivation != ACTIVATION_COVER && m_pxOwner)
        m_pxOwner->SetCoverState(0);
    if (m_bIncapacitated)
        return false;
    if (!StartMove(rxSlot.eMove, m_pxOwner, rxSlot.xPosition, rxSlot.xDirection, rxSlot.uAttractorId))
        return false;
    // Recorded only for a successful start, as Update uses it to tell whether a body was just
    // thrown.
    m_eLastStartedMove = rxSlot.eMove;
    s_uNumMovesStarted.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool ZT_Actor_MoveTestsHandler::StartMove(int eMove, ZT_ClientEntity_Actor* pxActor, Tolva_Vector_3 const& rxPosition,
                                          Tolva_Vector_3 const& rxDirection, unsigned int uAttractorId)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    // The range test also guards the per-move tables, which are indexed with eMove below and in
    // StartInteractionOrContextMove.
    if (eMove <= MOVE_NONE || eMove >= MOVE_COUNT || !pxActor)
        return false;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    // The record starts with what every move shares; each case then adds its class and its own
    // data. Cases that break go on to the traversal sequence at the end, while those that return
    // start something else.
    ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord xRecord;
    xRecord.eMove = eMove;
    xRecord.xPosition = rxPosition;
    xRecord.xDirection = rxDirection;
    xRecord.eTraversalState = s_aeTraversalMovementInitialStates[eMove];
    xRecord.uAttractorId = uAttractorId;
    xRecord.uMovementSpeed = pxActor->GetMovementSpeed();
    switch (eMove)
    {
    case MOVE_VAULT: case MOVE_MANTLE_ON: case MOVE_CLIMB_UP: case MOVE_TOP_TO_LEDGE: case MOVE_VAULT_TO_LEDGE:
    case MOVE_LADDER_TO_LEDGE_LEFT: case MOVE_LADDER_TO_LEDGE_RIGHT: case MOVE_FALL: case MOVE_LEAP: case MOVE_VAULT_TO_FALL:
    case MOVE_VAULT_LONG: case MOVE_VAULT_TO_FALL_LONG:
        xRecord.uClass = kuTraversalRecordClass;
        break;
    // Leaving a ladder continues from the rung the actor is on, so the ladder data comes from the
    // actor and the slot's position is kept.
    case MOVE_LADDER_OFF:
        xRecord.uClass = kuLadderRecordClass;
        xRecord.iRungCount = pxActor->GetLadderRungCount();
        xRecord.iStartingRung = pxActor->GetLadderRung();
        xRecord.eLadderType = pxActor->GetLadderType();
        break;
    case MOVE_LADDER_ON: case MOVE_LADDER_GRAB: case MOVE_LEDGE_TO_LADDER:
    {
        xRecord.uClass = kuLadderRecordClass;
        // Getting on works out rung and entry point from the attractor, and the entry position
        // replaces the one in the slot.
        LadderEntryData const xEntry = LadderEntryOrDefault(uAttractorId, rxPosition);
        xRecord.iRungCount = xEntry.iRungCount;
        xRecord.iStartingRung = xEntry.iStartingRung;
        xRecord.xPosition = xEntry.xEntryPosition;
        xRecord.eLadderType = xEntry.eLadderType;
        break;
    }
    case MOVE_MOUNT:
        // The turret comes from the actor, so the position, direction and attractor of the slot
        // are not used.
        return ActorMoveRequest(MOVE_MOUNT, pxActor, pxActor->GetTurretToMount());
    case MOVE_COVER_EMERGE:
        // The emerge record with the item's aim, not queued.
        xRecord.uClass = kuEmergeRecordClass;
        xRecord.iAimingState = rxNeighbours.GetEmergeItemFacts(*pxActor).iAimingState;
        xRecord.bQueued = false;
        rxNeighbours.StartSequence(*pxActor, s_auMoveSequenceHashes[MOVE_COVER_EMERGE], xRecord);
        return true;
    case MOVE_GRAB_BODY: case MOVE_DROP_BODY: case MOVE_THROW_BODY:
        return StartBodyMove(eMove, *pxActor);
    default:
        return StartInteractionOrContextMove(xRecord, *pxActor);
    }
    unsigned int const uSequence = pxActor->IsAIActor() ? kuAITraversalSequence : kuPlayerTraversalSequence;
    // A traversal already playing takes the record as its continuation; only without one is the
    // sequence started afresh.
    if (rxNeighbours.IsSequenceRunning(*pxActor, uSequence))
        RequestObstacleTraversalContinuation(*pxActor, xRecord, true);
    else
        rxNeighbours.StartSequence(*pxActor, uSequence, xRecord);
    return true;
}

void ZT_Actor_MoveTestsHandler::EndInteraction(ZT_ClientEntity_Actor& rxActor, unsigned int uInteractState, bool bCancel)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    // Without a running interaction the interact state stays untouched, so calling this late or
    // twice does no harm to another state.
    if (!rxNeighbours.IsSequenceRunning(rxActor, kuInteractionSequence))
        return;
    rxActor.SetInteractState(uInteractState);
    if (bCancel)
        rxNeighbours.CancelSequence(rxActor);
}

bool ZT_Actor_MoveTestsHandler::StartInteractionOrContextMove(ZT_Actor_MoveTestsHandler_Neighbours::MoveRecord& rxRecord,
                                                              ZT_ClientEntity_Actor& rxActor)
{
    using namespace ZT_Actor_MoveTestsHandler_Frame_Local;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    // The object interactions: each its interact state and blueprint.
    struct Interaction
    {
        int eMove;
        unsigned int uState;
        unsigned int uBlueprint;
    };
    // One row per move, found by a linear search. Both crate moves use state 10 and differ only in
    // their blueprint.
    static constexpr Interaction kaxInteractions[] = {
        {MOVE_RESUSCITATE, 4, 0x35D2D7C2u}, {MOVE_SEARCH_CORPSE, 2, 0x3BF0E5F3u}, {MOVE_USE_CRATE, 10, 0x2C9D58CAu},
        {MOVE_DEFUSE_TRAP, 3, 0x8CB471EAu}, {MOVE_SEARCH_CRATE, 10, 0x1AB64E6Cu}, {MOVE_SET_BOOBY_TRAP, 11, 0x3A2A8A10u},
    };
    for (Interaction const& rxInteraction : kaxInteractions)
    {
        if (rxInteraction.eMove != rxRecord.eMove)
            continue;
        rxRecord.uClass = kuInteractionRecordClass;
        // An interaction is not a traversal, so the initial traversal state that StartMove filled
        // in is cleared; context moves do the same below.
        rxRecord.eTraversalState = 0;
        rxRecord.uInteractState = rxInteraction.uState;
        rxRecord.uInteractionBlueprint = rxInteraction.uBlueprint;
        rxNeighbours.StartSequence(rxActor, kuInteractionSequence, rxRecord);
        return true;
    }
    // Any other move plays its own sequence with a context record, unless
    // a traversal is playing (which the move then joins).
    unsigned int const uTraversal = rxActor.IsAIActor() ? kuAITraversalSequence : kuPlayerTraversalSequence;
    if (rxNeighbours.IsSequenceRunning(rxActor, uTraversal))
        return true;
    rxRecord.uClass = kuContextRecordClass;
    rxRecord.eTraversalState = 0;
    rxRecord.uParameterHash = rxRecord.eMove == MOVE_USE_SNUFFBOX ? kuSnuffboxParameter : 0;
    // A dismount is the one context move marked to interrupt.
    rxRecord.bInterrupt = rxRecord.eMove == MOVE_DISMOUNT;
    unsigned int const uSequence = s_auMoveSequenceHashes[rxRecord.eMove];
    // A move without a sequence of its own cannot start. The false result keeps RequestMoveStart
    // from counting it or recording it as the last move.
    if (uSequence == 0)
        return false;
    rxNeighbours.StartSequence(rxActor, uSequence, rxRecord);
    return true;
}
