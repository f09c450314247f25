// The move-tests handler's interaction tests: reviving an ally, the bodies
// the player may pick up (with the reach sweeps towards them), ammunition
// crates and snuff boxes, whether an AI actor has room to go down, the AI's
// body requests, the legs' dangling probe and the rescue offsets. Heights
// are y down: raising a point subtracts from its y.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Probes.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Members.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// Checks read the per-actor state in m_xFrame and the static tuning, and answer through return
// values and out parameters. CheckBody also keeps state: it fills the ACTIVATION_BODY slot and
// records the nearest accessible body's guid and distance. GetBodyOfInterest reads that guid back,
// so StartBodyMove depends on CheckBody having run before it unless a body is already carried.
// Requests end either in a network message (body control) or in a sequence record started or
// queued on an animation layer. The Neighbours methods at the end of the file connect the client
// actor to these handler methods.
typedef ZT_Actor_MoveTestsHandler Handler;
typedef ZT_Actor_MoveTestsHandler_Probes Probes;

// One static tuning block serves every handler, so changing a value here changes the tests for all
// actors at once.
Handler::InteractionTuning Handler::s_xInteractionTuning;

namespace ZT_Actor_MoveTestsHandler_Interactions_Local
{
namespace
{
// Marks the absence of an actor or body wherever a guid is compared here: no searcher, no carried
// body, or a sweep hit that belongs to no entity.
constexpr unsigned int kuNoGuid = 999;
constexpr uint16_t kusLineOfSightIgnoreFaces = 0x8008;
constexpr uint16_t kusUnlevelFaceFlag = 0x2000;
constexpr float kfBodyReach = 2.0f;
// How far above the actor's own height a body's ground point may lie before CheckBody pulls it
// down.
constexpr float kfBodyDropAllowance = 0.1f;
constexpr float kfBodyProbeReach = 10.0f;
constexpr float kfObstacleHalfSize = 0.1f;
// Matches the 0.85 half-width of the triangle region in CanAIGoIncapacitated, so the two rays aim
// at the edges of the same patch of ground. Change them together.
constexpr float kfGroundOffset = 0.85f;
constexpr float kfGroundRayLength = 5.0f;
constexpr float kfLegsSideOffset = 0.3f;

Tolva_Vector_3 Flat(Tolva_Vector_3 const& v) { return Tolva_Vector_3(v.x, 0.0f, v.z); }

// Ignores height and stays squared, so limits compared with it must be squared too. Points
// differing by (3, 7, 4) give 9 + 16 = 25, a flat distance of 5.
float FlatDistanceSquared(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return Flat(a - b).MagnitudeSqd(); }

// Everything an environment line of sight meets: the world only.
Probes::Filter EnvironmentRay(int iIgnoreHandle)
{
    Probes::Filter xFilter;
    xFilter.bStatic = false;
    xFilter.bEnvironment = true;
    xFilter.iIgnoreHandle = iIgnoreHandle;
    return xFilter;
}

bool RayHitsWorld(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDisplacement, int iIgnoreHandle)
{
    Tolva_Matrix_3x3 xIdentity;
    return Probes::Get().Sweep(Probes::Box(), xIdentity, rxFrom, rxDisplacement, EnvironmentRay(iIgnoreHandle)).bHit;
}

// Builds the ladder record, then picks one of two routes. With no traversal running, the record
// itself is queued as a start request; with one running, it is flattened into a stream and queued
// as data for that sequence. An actor that can't be found takes the first route on the AI layer,
// which only a ladder-on reaches, because MakeAILadderRecord refuses a ladder-off without an
// actor.
bool RequestAILadderMove(int eMove, unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                         unsigned int uAttractorId)
{
    ZT_ClientEntity_Actor* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder* const pxData =
        Handler::MakeAILadderRecord(eMove, pxActor, rxPosition, rxDirection, uAttractorId);
    if (!pxData)
        return false;
    unsigned int const uSequence = pxActor && !pxActor->IsAIActor() ? Handler::kuPlayerTraversalLayer : Handler::kuAITraversalLayer;
    if (!pxActor || !ZT_Actor_MoveTestsHandler_Neighbours::Get().IsSequenceRunning(*pxActor, uSequence))
        return Kovo_Brain_StorageSystem::QueueMessage(Handler::kuMsgAISequenceRequest, uActorGuid, uActorGuid, uSequence, false, pxData);
    // The running traversal takes the record as a continuation: its stream
    // form, the way the other machines receive it.
    auto* const pxStream = new (std::nothrow) Tolva_Chunk_Memory_Stream(Handler::kuSequenceStreamSize);
    if (pxStream && pxStream->GetBuffer())
        Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxData, *pxStream);
    // Once written to the stream the record has no further use on this route, so it is freed here,
    // before the checks that may return early.
    delete pxData;
    // A position still at 0 means nothing was written. Queueing such a stream would hand the
    // running sequence an empty record, so the request fails instead.
    if (!pxStream || !pxStream->GetBuffer() || pxStream->GetPosition() == 0)
    {
        delete pxStream;
        return false;
    }
    return Kovo_Brain_StorageSystem::QueueMessage(Handler::kuMsgAISequenceData, uActorGuid, uActorGuid, uSequence, false, pxStream);
}

// Vault, mantle and climb: the obstacle traversal on the actor's traversal
// layer, the AI's unless the actor is a player's.
bool RequestAIObstacleMove(int eMove, unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    auto* const pxData = new (std::nothrow) ZT_AnimLayer_SequenceData_ObstacleTraversal();
    if (!pxData)
        return false;
    pxData->m_xPosition = rxPosition;
    pxData->m_xDirection = rxDirection;
    pxData->m_uTraversalState = static_cast<uint8_t>(Handler::s_aeTraversalMovementInitialStates[eMove]);
    unsigned int const uLayer = pxActor && !pxActor->IsAIActor() ? Handler::kuPlayerTraversalLayer : Handler::kuAITraversalLayer;
    return Kovo_Brain_StorageSystem::QueueMessage(Handler::kuMsgAISequenceRequest, uActorGuid, uActorGuid, uLayer, false, pxData);
}

// A drop down a height: short below the AI's climb height less two
// allowances; the server actor's class value picks the pair of sequences.
bool RequestAIDrop(unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, float fHeight)
{
    unsigned int const uLayer = Handler::s_auMoveSequenceHashes[Handler::MOVE_DROP_DOWN];
    ZT_ServerEntity_Actor const* const pxServer = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // A hash of 0 means the drop has no sequence to start. The server actor is needed because its
    // class value takes part in choosing the blueprint below.
    if (!pxServer || uLayer == 0)
        return false;
    // With a climb height of 2.0 and an allowance of 0.1, say, the limit is 1.8: a drop of 1.7 is
    // short and one of exactly 1.8 is not.
    float const fShortBelow = Handler::GetInteractionTuning().fAIClimbHeight - 2.0f * Handler::GetTuning().fAllowanceFromMetric;
    auto* const pxData = new (std::nothrow) ZT_AnimLayer_SequenceData_ContextSequence_Drop();
    if (!pxData)
        return false;
    pxData->m_xPosition = rxPosition;
    pxData->m_xDirection = rxDirection;
    pxData->m_uContextMoveBlueprint = ZT_Move_DropDown::GetMoveParamHash(pxServer->GetActorClassValue() >= 2, fHeight < fShortBelow);
    return Kovo_Brain_StorageSystem::QueueMessage(Handler::kuMsgAISequenceRequest, uActorGuid, uActorGuid, uLayer, false, pxData);
}
}  // namespace
}  // namespace ZT_Actor_MoveTestsHandler_Interactions_Local

// Runs the cheap tests first, namely height, flat distance and facing, and leaves the sweep for
// targets that pass them all. Height and flat distance have separate limits, so a target just
// above or below the actor isn't accepted merely for being close on the ground plane.
bool Handler::CheckResuscitation(Tolva_Vector_3 const& rxTarget, unsigned int uTargetGuid, bool bAlreadyResuscitating) const
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    InteractionTuning const& t = s_xInteractionTuning;
    Tolva_Vector_3 const& A = m_xFrame.xPosition;
    if (std::fabs(rxTarget.y - A.y) > t.fResuscitateDistanceVertical)
        return false;
    float const fFlatSquared = FlatDistanceSquared(rxTarget, A);
    if (fFlatSquared > t.fResuscitateDistanceHorizontal * t.fResuscitateDistanceHorizontal)
        return false;
    // Facing matters only when starting; an actor already reviving isn't cut off for turning.
    // Within 0.01 of the target the flat direction has no useful meaning and dividing by its
    // length could divide by zero, so the test is skipped there too.
    if (!bAlreadyResuscitating && fFlatSquared > 0.01f * 0.01f)
    {
        Tolva_Vector_3 const xTo = Flat(rxTarget - A) / std::sqrt(fFlatSquared);
        if (m_xFrame.xActorForward.Dot(xTo) < t.fResuscitateCosineOfThresholdAngle)
            return false;
    }
    // Both ends are raised by their own offsets, so that the line runs between the two bodies and
    // not along the floor.
    Tolva_Vector_3 const xFrom(A.x, A.y - t.fResuscitateLOSTestYOffset_Owner, A.z);
    Tolva_Vector_3 const xTo(rxTarget.x, rxTarget.y - t.fResuscitateLOSTestYOffset_Buddy, rxTarget.z);
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusLineOfSightIgnoreFaces;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.bStatic = xFilter.bExternal = xFilter.bActors = xFilter.bEnvironment = xFilter.bDynamic = true;
    Tolva_Matrix_3x3 xIdentity;
    Probes::Hit const xHit = Probes().Sweep(Probes::Box(), xIdentity, xFrom, xTo - xFrom, xFilter);
    if (!xHit.bHit)
        return true;
    // Something was hit, and the world blocks the line whatever guid it carries. Any other hit is
    // let through if it belongs to no entity or is the target itself, so a third actor in between
    // fails the test.
    return xHit.eKind != Probes::HIT_ENVIRONMENT && (xHit.uGuid == kuNoGuid || xHit.uGuid == uTargetGuid);
}

// Starts the move at the actor's current position. Returns false when a revive is already under
// way, which keeps a repeated request from restarting it.
bool Handler::ResuscitateAlly(bool bAlreadyResuscitating, Tolva_Vector_3 const* pxTarget)
{
    if (bAlreadyResuscitating)
        return false;
    Tolva_Vector_3 xDirection = m_xFrame.xActorForward;
    if (pxTarget)
    {
        Tolva_Vector_3 const xAway = m_xFrame.xPosition - *pxTarget;
        // With the target exactly at the actor's position there is no direction to normalise, so
        // the actor's forward set above stays in use.
        if (xAway.MagnitudeSqd() > 0.0f)
            xDirection = xAway / xAway.Magnitude();
    }
    return StartMove(MOVE_RESUSCITATE, m_pxOwner, m_xFrame.xPosition, xDirection, 0);
}

// -------------------------------------------------------------------------
// Bodies.

void Handler::ReadPickUpVariants(std::vector<PickUpVariant>& raxOut)
{
    raxOut.clear();
    Tolva_Blueprint const* const pxList = Tolva_Blueprint_System::GetBlueprintByHashID(kuPickUpVariantsType, kuPickUpVariantsBlueprint);
    if (!pxList)
        return;
    struct Walk : Tolva_BPP_Enumerator
    {
        std::vector<PickUpVariant>* paxOut = nullptr;
        void Enumerate(Tolva_Blueprint const&, Tolva_Parameter const& rxEntry) override
        {
            // Parameters with another name or a value that isn't a hash are skipped, so other
            // settings can sit in the same blueprint.
            if (rxEntry.m_uNameHash != kuPickUpVariantParam || rxEntry.m_xValue.GetValueType() != Tolva_Value::VALUE_TYPE_HASH)
                return;
            PickUpVariant xVariant;
            xVariant.uBlueprintHash = rxEntry.m_xValue.GetHash();
            // The offset's x, y and z sit under three consecutive parameter hashes, each 0 if
            // absent. A variant whose own blueprint can't be found is still appended, keeping the
            // offset it was constructed with.
            if (Tolva_Blueprint const* const pxVariant = Tolva_Blueprint_System::GetBlueprintByHashID(0x43563E73u, xVariant.uBlueprintHash))
                xVariant.xOffset = Tolva_Vector_3(pxVariant->GetParameterAsFloat(kuOffsetParam, 0.0f),
                                                  pxVariant->GetParameterAsFloat(kuOffsetParam + 1, 0.0f),
                                                  pxVariant->GetParameterAsFloat(kuOffsetParam + 2, 0.0f));
            paxOut->push_back(xVariant);
        }
    } xWalk;
    xWalk.paxOut = &raxOut;
    pxList->EnumerateParameters(xWalk);
}

// Returns a horizontal unit vector along the body. A column 1 of (0.6, 0.8, 0) flattens to (0.6,
// 0, 0) and gives (1, 0, 0).
Tolva_Vector_3 Handler::GetBodyLyingDirection(Tolva_Matrix_3x3 const& rxOrientation)
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    Tolva_Vector_3 xDirection = Flat(rxOrientation.GetColumn(1));
    // When column 1 is nearly vertical its flat part is too short to trust (under 0.001 long), so
    // column 2 is used. If that is flat zero as well, the return falls back to +z, and callers get
    // a usable direction in every case.
    if (xDirection.MagnitudeSqd() < 1e-6f)
        xDirection = Flat(rxOrientation.GetColumn(2));
    float const fLength = xDirection.Magnitude();
    return fLength > 0.0f ? xDirection / fLength : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
}

bool Handler::CanReachPosition(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, Tolva_Vector_3 const& rxBoxMin,
                               Tolva_Vector_3 const& rxBoxMax, int iIgnoreHandle, float& rfDistanceSquared, Tolva_Vector_3* pxReached) const
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    // A path under 0.01 long counts as reached without a sweep. Both outputs are still filled, so
    // callers needn't treat this case apart.
    if ((rxTo - rxFrom).MagnitudeSqd() < 0.01f * 0.01f)
    {
        rfDistanceSquared = 0.0f;
        if (pxReached)
            *pxReached = rxTo;
        return true;
    }
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = kusBaseFlagsIgnore;
    xFilter.iIgnoreHandle = m_xFrame.iOwnHandle;
    xFilter.iSecondIgnoreHandle = iIgnoreHandle;
    xFilter.bStatic = xFilter.bActors = xFilter.bExternal = xFilter.bEnvironment = true;
    xFilter.bDynamic = false;
    Probes::Box const xBox{rxBoxMin, rxBoxMax};
    Probes::Hit const xHit = Probes().Sweep(xBox, m_xFrame.xOrientation, rxFrom, rxTo - rxFrom, xFilter);
    rfDistanceSquared = FlatDistanceSquared(rxTo, xHit.xPoint);
    if (pxReached)
        *pxReached = xHit.xPoint;
    return !xHit.bHit;
}

// True as soon as one of five points on the body can be reached, so a body partly behind an
// obstacle may still be picked up from its free end.
bool Handler::CheckObstaclesToBody(Tolva_Vector_3 const& rxBody, Tolva_Vector_3 const& rxLyingDirection, int iBodyHandle) const
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    float const fAllowance = s_xTuning.fAllowanceFromMetric;
    Tolva_Vector_3 const& A = m_xFrame.xPosition;
    // Takes the higher of the two heights and lifts it by two allowances, so the probe box clears
    // small unevenness. With the actor at y 5.0, the body at 5.2 and an allowance of 0.05, the
    // targets lie at 4.9.
    float const fHeight = std::min(A.y, rxBody.y) - 2.0f * fAllowance;
    Tolva_Vector_3 const xCentre(rxBody.x, fHeight, rxBody.z);
    Tolva_Vector_3 const xHalf(kfObstacleHalfSize, kfObstacleHalfSize, kfObstacleHalfSize);
    // The body itself, then 0.3 along it on either side, then 0.6.
    float const afSteps[3] = {0.0f, 0.3f, 0.6f};
    for (float const fStep : afSteps)
        for (float const fSide : {1.0f, -1.0f})
        {
            // At step 0 both sides give the same point, so the second sweep would only repeat the
            // first.
            if (fStep == 0.0f && fSide < 0.0f)
                continue;
            Tolva_Vector_3 const xTarget = xCentre + rxLyingDirection * (fStep * fSide);
            float fDistanceSquared = 0.0f;
            CanReachPosition(A, xTarget, xHalf * -1.0f, xHalf, iBodyHandle, fDistanceSquared, nullptr);
            // The sweep's own result is ignored and just the remaining distance counts: a path
            // blocked within the allowance of the point is good enough.
            if (fDistanceSquared <= fAllowance * fAllowance)
                return true;
        }
    return false;
}

// Tests one candidate and keeps it if it is nearer than the one already held, so it can be called
// for several bodies in turn. It works by rejecting unfit bodies, snapping the position to the
// ground, checking the way to the body, and then choosing the pick-up variant whose starting spot
// the actor can best reach.
void Handler::CheckBody(BodyCandidate* pxBody, BodyCheckFacts const& rxFacts)
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    // These cases end body handling altogether, so what was found earlier is cleared. The later
    // returns reject this one body only and leave an earlier, better candidate in place.
    if (!pxBody || pxBody->uGuid == kuNoGuid || rxFacts.bSkipBodyChecks || rxFacts.bInTraversal || rxFacts.bMelee || rxFacts.bFiring)
    {
        ClearAccessibleBody();
        return;
    }
    BodyCandidate& rxBody = *pxBody;
    if (!rxBody.bAIActor || rxBody.uSearcherGuid != kuNoGuid)
        return;
    // A thrown body is left alone until its ragdoll comes to rest. The flag is then cleared in the
    // caller's candidate, so later checks with the same candidate no longer wait on the ragdoll.
    if (rxBody.bThrown)
    {
        if (!rxBody.bRagdollSleeping)
            return;
        rxBody.bThrown = false;
    }
    if (!rxFacts.paxVariants || rxFacts.paxVariants->empty())
        return;
    int const eStance = m_xFrame.eStance;
    // A crouching or prone actor qualifies only if there is room to rise, as the stance checks
    // report. A stance other than these three rejects the body.
    bool const bCanStand = eStance == ZT_ACTORSTANCE_STANDING || (eStance == ZT_ACTORSTANCE_CROUCHING && CanDoCrouchToStand()) ||
                           (eStance == ZT_ACTORSTANCE_PRONE && CanDoProneToCrouchOrStand(true));
    if (!bCanStand)
        return;
    Tolva_Vector_3 const& A = m_xFrame.xPosition;
    Tolva_Vector_3 B = rxBody.xPosition;
    // Uses the body's raw position, before it is moved to the ground below.
    if ((B - A).MagnitudeSqd() > kfBodyReach * kfBodyReach)
        return;
    // Onto the ground below it, and no higher than just above the actor.
    float const fDrop = DistanceToObject(B, Tolva_Vector_3(0.0f, 1.0f, 0.0f), kfBodyProbeReach);
    // A distance of 999 or more means the probe found nothing below, and the body keeps its own
    // height.
    if (fDrop < 999.0f)
        B.y += fDrop;
    // With y down, a smaller y is higher. For an actor at y 5.0, a ground point at 4.6 is moved to
    // 4.9, while one at 5.3 stays as it is.
    if (B.y < A.y - kfBodyDropAllowance)
        B.y = A.y - kfBodyDropAllowance;
    Tolva_Vector_3 const xLying = GetBodyLyingDirection(rxBody.xOrientation);
    if (!CheckObstaclesToBody(B, xLying, rxBody.iPhysicsHandle))
        return;

    // The body frame: across (right), down, along its length.
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    // For a body lying along +z this gives +x, and along +x it gives -z. The order of the cross
    // product matters: swapped, it would mirror every variant's sideways offset.
    Tolva_Vector_3 const xAcross = xDown.Cross(xLying);
    float const fAllowance = s_xTuning.fAllowanceFromMetric;
    float const fFallback = s_xInteractionTuning.fPickUpBodyFallbackMaxDistance;
    PickUpVariant const* pxBest = nullptr;
    Tolva_Vector_3 xBest;
    float fBestSquared = 1e30f;
    PickUpVariant const* pxFallback = nullptr;
    Tolva_Vector_3 xFallback;
    Tolva_Vector_3 xFallbackOffset;
    // Starts at the largest near miss allowed and shrinks with each fallback found, so the variant
    // that gets closest to its spot wins.
    float fFallbackSquared = fFallback * fFallback;
    for (PickUpVariant const& rxVariant : *rxFacts.paxVariants)
    {
        // Turns the variant's offset from body axes into world axes. An offset of (0.5, 0, 1) on a
        // body lying along +x becomes (1, 0, -0.5).
        Tolva_Vector_3 const xOffset = xAcross * rxVariant.xOffset.x + xDown * rxVariant.xOffset.y + xLying * rxVariant.xOffset.z;
        Tolva_Vector_3 const C = B + xOffset;
        float const fSquared = (C - A).MagnitudeSqd();
        // Skips the costly sweep for a spot no nearer than the best one so far. With spots at 1.2,
        // 1.5 and 0.9, all free, the second is skipped and the third replaces the first.
        if (fSquared >= fBestSquared)
            continue;
        float fLeft = 999.0f;
        Tolva_Vector_3 xReached = C;
        // fLeft is a squared distance, hence the squared allowance. Stopping within the allowance
        // counts as reaching the spot.
        if (CheckTargetPosition(C, fLeft, true, &xReached) || fLeft <= fAllowance * fAllowance)
        {
            pxBest = &rxVariant;
            xBest = C;
            fBestSquared = fSquared;
        }
        else if (fLeft <= fFallbackSquared)
        {
            pxFallback = &rxVariant;
            // Keeps the point where the sweep stopped, lifted by one allowance, as the spot to use
            // in place of the variant's ideal one.
            xFallback = Tolva_Vector_3(xReached.x, xReached.y - fAllowance, xReached.z);
            xFallbackOffset = xOffset;
            fFallbackSquared = fLeft;
        }
    }
    Tolva_Vector_3 xStart = B;
    PickUpVariant const* pxChosen = pxBest;
    Tolva_Vector_3 xChosen = xBest;
    // A fallback is used only when no variant's spot could be reached, even if the fallback is
    // nearer to the actor.
    if (!pxBest && pxFallback)
    {
        pxChosen = pxFallback;
        xChosen = xFallback;
        // The slot stores the body-side origin, not the actor's spot, so the offset is taken off
        // again and origin plus offset lands on the reachable point. Along one axis, with the body
        // at 10, an offset of 1 and the sweep stopped at 10.8, the origin becomes 9.8.
        xStart = xFallback - xFallbackOffset;
    }
    if (!pxChosen)
        return;
    float const fDistance = (xChosen - A).Magnitude();
    // The nearest body wins whatever order the candidates come in, and on a tie the earlier one
    // stays. The stored distance has to be reset between rounds, or an old close body would shut
    // out the new ones.
    if (!(fDistance < m_fAccessibleBodyDistance))
        return;
    Slot& rxSlot = m_axSlots[ACTIVATION_BODY];
    rxSlot.eMove = MOVE_GRAB_BODY;
    rxSlot.xPosition = xStart;
    rxSlot.xDirection = xLying;
    rxSlot.uParameter = pxChosen->uBlueprintHash;
    rxSlot.uTargetGuid = rxBody.uGuid;
    rxSlot.uAttractorId = 0;
    // Guid and distance change together with the slot; GetBodyOfInterest and the next CheckBody
    // rely on them describing the same body.
    m_uAccessibleBodyGuid = rxBody.uGuid;
    m_fAccessibleBodyDistance = fDistance;
}

// -------------------------------------------------------------------------
// Crates and snuff boxes.

bool Handler::CheckCrateUse(CrateFacts const* pxCrate, Tolva_Vector_3& rxDirection, Tolva_Vector_3& rxPosition) const
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    if (!pxCrate)
        return false;
    CrateFacts const& c = *pxCrate;
    Tolva_Vector_3 const X = c.xOrientation.GetColumn(0);
    Tolva_Vector_3 const Z = c.xOrientation.GetColumn(2);
    Tolva_Vector_3 const xOffset = m_xFrame.xPosition - c.xPosition;
    float const f = xOffset.Dot(Z);
    float const s = xOffset.Dot(X);
    float fSide = 0.0f;
    // The actor must be beyond the crate's depth at the front or back, and between its ends. Seen
    // from the other side left and right change places, so the two extents swap as well. An actor
    // level with the crate's depth is on neither side and is refused.
    if (f < -c.fDepth && -c.fExtent1 < s && s < c.fExtent2)
        fSide = -1.0f;
    else if (f > c.fDepth && -c.fExtent2 < s && s < c.fExtent1)
        fSide = 1.0f;
    if (fSide == 0.0f)
        return false;
    // Lets the actor use the crate from where it stands, but no further along than the crate's
    // ends; std::clamp needs fHalfLength not to be negative. With a half length of 0.5, a
    // stand-off of 0.6 and an actor at 0.7 along X on the -Z side, the position is 0.5 along X and
    // 0.6 out along -Z.
    float const fLateral = std::clamp(Flat(xOffset).Dot(X), -c.fHalfLength, c.fHalfLength);
    Tolva_Vector_3 const xUsePoint = c.xPosition + Flat(X) * fLateral;
    Tolva_Vector_3 const F = Flat(Z);
    rxPosition = xUsePoint + F * (fSide * c.fStandOff);
    rxDirection = F * fSide;
    return true;
}

bool Handler::CheckSnuffBoxUse(SnuffBoxFacts const* pxBox, Tolva_Vector_3& rxDirection, Tolva_Vector_3& rxPosition) const
{
    if (!pxBox)
        return false;
    SnuffBoxFacts const& b = *pxBox;
    Tolva_Vector_3 const xOffset = m_xFrame.xPosition - b.xPosition;
    Tolva_Vector_3 const xLocal(xOffset.Dot(b.xOrientation.GetColumn(0)), xOffset.Dot(b.xOrientation.GetColumn(1)),
                                xOffset.Dot(b.xOrientation.GetColumn(2)));
    // The actor's position must lie inside the box's local bounds, grown by the use distance on
    // all three axes. With x bounds of -0.2 to 0.2 and a use distance of 1.0, local x may run from
    // -1.2 to 1.2.
    for (int i = 0; i < 3; ++i)
        if (xLocal[i] < b.xLocalMin[i] - b.fUseDistance || xLocal[i] > b.xLocalMax[i] + b.fUseDistance)
            return false;
    // Points along the box's X axis toward the side the actor is on; exactly 0 counts as the
    // positive side.
    rxDirection = b.xOrientation.GetColumn(0) * (xLocal.x < 0.0f ? -1.0f : 1.0f);
    rxPosition = b.xPosition;
    return true;
}

// -------------------------------------------------------------------------
// The AI's room to go down, its body requests and the legs.

bool Handler::CanAIGoIncapacitated(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxChest, Tolva_Vector_3 const& rxForward)
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    for (float const fSide : {-1.0f, 1.0f})
    {
        Tolva_Vector_3 const xGround = rxPosition + rxForward * (kfGroundOffset * fSide);
        Tolva_Vector_3 xDirection = xGround - rxChest;
        float const fLength = xDirection.Magnitude();
        if (!(fLength > 0.0f))
            return false;
        // The ray is stretched or cut to 5.0 whatever the distance to the ground point, so it goes
        // on past that point when the floor lies lower.
        xDirection = xDirection * (kfGroundRayLength / fLength);
        if (!RayHitsWorld(rxChest, xDirection, -1))
            return false;
    }
    std::vector<Probes::Triangle> axTriangles;
    Probes::Box const xRegion{Tolva_Vector_3(-0.85f, -0.425f, -0.85f), Tolva_Vector_3(0.85f, 0.425f, 0.85f)};
    Probes::Get().GatherTriangles(rxPosition, xRegion, 0.0f, axTriangles);
    // One flagged or steep triangle is enough to refuse. The normal's y is taken without its sign,
    // so the winding of a face doesn't matter.
    for (Probes::Triangle const& rxTriangle : axTriangles)
        if ((rxTriangle.usFaceFlags & kusUnlevelFaceFlag) || std::fabs(rxTriangle.xNormal.y) < kfIncapacitatedLevelNormal)
            return false;
    return true;
}

// Lays out the 12 bytes: one flag each for grab, throw and drop, an unused zero, the actor's guid
// at 4 and the body's at 8. A grab by actor 7 of body 12 gives 1, 0, 0, 0, then 7, then 12. The
// order is part of the message, so the receiver must read it the same way.
void Handler::PrepareBodyControl(int eMove, unsigned int uActorGuid, unsigned int uBodyGuid, unsigned char (&raucPayload)[12])
{
    std::memset(raucPayload, 0, sizeof(raucPayload));
    raucPayload[0] = eMove == MOVE_GRAB_BODY ? 1 : 0;
    raucPayload[1] = eMove == MOVE_THROW_BODY ? 1 : 0;
    raucPayload[2] = eMove == MOVE_DROP_BODY ? 1 : 0;
    std::memcpy(raucPayload + 4, &uActorGuid, 4);
    std::memcpy(raucPayload + 8, &uBodyGuid, 4);
}

// Returns nothing, so a message that couldn't be created is dropped and the caller isn't told.
void ZT_Actor_MoveTestsHandler_Neighbours::SendBodyControl(ZT_ClientEntity_Actor& rxActor, unsigned int uBodyGuid,
                                                           unsigned char const (&raucPayload)[12])
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Handler::kusMsgBodyControl, sizeof(raucPayload), 0, raucPayload);
    if (!pxMessage)
        return;
    pxMessage->bGuaranteed = true;
    pxMessage->uEntityGuid = rxActor.GetGuid();
    pxMessage->uTargetGuid = uBodyGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

// A carried body comes before an accessible one, so a drop or throw acts on what the actor holds
// even when another body lies within reach.
unsigned int ZT_Actor_MoveTestsHandler_Neighbours::GetBodyOfInterest(ZT_ClientEntity_Actor const& rxActor)
{
    if (rxActor.GetCarriedBodyGuid() != ZT_Actor_MoveTestsHandler_Interactions_Local::kuNoGuid)
        return rxActor.GetCarriedBodyGuid();
    auto const* const pxTests = dynamic_cast<Handler const*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    return pxTests ? pxTests->GetAccessibleBodyGuid() : ZT_Actor_MoveTestsHandler_Interactions_Local::kuNoGuid;
}

void ZT_Actor_MoveTestsHandler_Neighbours::LowerAim(ZT_ClientEntity_Actor& rxActor)
{
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    if (rxHands.Exists())
        rxHands.TakeAim(0);
}

// True means the request is dealt with, which includes a pick-up already running. AIMoveRequest
// answers false in that same case, so the two results can't be read alike.
bool Handler::StartBodyMove(int eMove, ZT_ClientEntity_Actor& rxActor)
{
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    if (rxNeighbours.IsSequenceRunning(rxActor, kuSequenceBodyPickUp))
        return true;   // the pick-up sequence already has the body
    unsigned int const uBody = rxNeighbours.GetBodyOfInterest(rxActor);
    if (uBody == ZT_Actor_MoveTestsHandler_Interactions_Local::kuNoGuid)
        return false;
    unsigned char aucPayload[12];
    PrepareBodyControl(eMove, rxActor.GetGuid(), uBody, aucPayload);
    rxNeighbours.SendBodyControl(rxActor, uBody, aucPayload);
    rxNeighbours.LowerAim(rxActor);
    return true;
}

bool Handler::ActorMoveRequest(int eMove, ZT_ClientEntity_Actor* pxActor, unsigned int uTargetGuid)
{
    // An actor already on a turret can't mount another one, and every move except the mount is
    // refused here.
    if (!pxActor || eMove != MOVE_MOUNT || pxActor->GetMountedTurret() != ZT_ClientEntity_Actor::kuNoGuid)
        return false;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    ZT_Actor_MoveTestsHandler_Neighbours::TurretMount xMount;
    if (uTargetGuid == ZT_ClientEntity_Actor::kuNoGuid || !rxNeighbours.GetTurretMount(uTargetGuid, xMount))
        return false;
    // The sequences read the record's move id as the move parameter hash.
    ZT_Msg_MoveStart xStart;
    // The record is a local with only some of its fields set below, so it is cleared first.
    xStart.Clear();
    xStart.m_xHeader.m_uMoveID = kuMountParameter;
    xStart.m_xPosition = xMount.xPosition;
    xStart.m_xDirection = xMount.xFacing;
    xStart.m_uOtherGuid = uTargetGuid;
    rxNeighbours.StartMoveStartSequence(*pxActor, s_auMoveSequenceHashes[MOVE_MOUNT], xStart, true);
    return true;
}

bool Handler::AIMoveRequest(int eMove, ZT_ClientEntity_Actor* pxActor, unsigned int uTargetGuid, Tolva_Vector_3 const*, bool)
{
    if (!pxActor || !pxActor->IsAIActor())
        return false;
    ZT_Actor_MoveTestsHandler_Neighbours& rxNeighbours = ZT_Actor_MoveTestsHandler_Neighbours::Get();
    switch (eMove)
    {
    case MOVE_GRAB_BODY: case MOVE_DROP_BODY: case MOVE_THROW_BODY:
    {
        if (rxNeighbours.IsSequenceRunning(*pxActor, kuSequenceBodyPickUp))
            return false;
        // A grab names its body through the target guid; a drop or throw acts on the body being
        // carried and ignores the target.
        unsigned int const uBody = eMove == MOVE_GRAB_BODY ? uTargetGuid : pxActor->GetCarriedBodyGuid();
        unsigned char aucPayload[12];
        PrepareBodyControl(eMove, pxActor->GetGuid(), uBody, aucPayload);
        rxNeighbours.SendBodyControl(*pxActor, uBody, aucPayload);
        return true;
    }
    case MOVE_RESUSCITATE:
    {
        // A revive from where the actor stands, facing as it faces; not
        // with a body on the shoulder.
        if (pxActor->GetCarriedBodyGuid() != ZT_Actor_MoveTestsHandler_Interactions_Local::kuNoGuid)
            return false;
        Tolva_Vector_3 xFacing = pxActor->GetCurrentOrientation().GetColumn(2);
        float const fLength = xFacing.Magnitude();
        // Falls back to +z when the orientation column is too short to normalise, so the record
        // gets a real direction.
        xFacing = fLength > 1e-6f ? xFacing * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        ZT_AnimLayer_SequenceData_ObjectInteract xData;
        xData.m_xPosition = pxActor->GetCurrentPosition();
        xData.m_xDirection = xFacing;
        xData.m_uContextMoveBlueprint = kuSequenceAIResuscitate;
        ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(pxActor->GetGuid(), kuLayerAIResuscitate, true, &xData, false,
                                                                     ZT_Actor_MoveTestsHandler_Interactions_Local::kuNoGuid);
        return true;
    }
    case MOVE_MOUNT:
        return ActorMoveRequest(MOVE_MOUNT, pxActor, uTargetGuid);
    default:
        // The dismount's sequence is none, so nothing is sent.
        return false;
    }
}

// Each case uses only part of the arguments: the height matters for drops alone and the attractor
// for ladders alone. False means that nothing was queued.
bool Handler::AIContextMoveRequest(int eMove, unsigned int uActorGuid, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                   Tolva_Vector_3 const&, unsigned int uAttractorId, float fHeight)
{
    switch (eMove)
    {
    case MOVE_LEAP:
    {
        // A zero hash means there is no leap sequence, and returning before the allocation leaves
        // nothing to free.
        if (s_auMoveSequenceHashes[MOVE_LEAP] == 0)
            return false;
        ZT_AnimLayer_SequenceData_ContextSequence* const pxData = new (std::nothrow) ZT_AnimLayer_SequenceData_ContextSequence();
        if (!pxData)
            return false;
        pxData->m_xPosition = rxPosition;
        pxData->m_xDirection = rxDirection;
        pxData->m_uContextMoveBlueprint = kuLeapSequenceValue;
        return Kovo_Brain_StorageSystem::QueueMessage(kuMsgAISequenceRequest, uActorGuid, uActorGuid, s_auMoveSequenceHashes[MOVE_LEAP], false,
                                                      pxData);
    }
    case MOVE_VAULT: case MOVE_MANTLE_ON: case MOVE_CLIMB_UP:
        return ZT_Actor_MoveTestsHandler_Interactions_Local::RequestAIObstacleMove(eMove, uActorGuid, rxPosition, rxDirection);
    case MOVE_DROP_DOWN:
        return ZT_Actor_MoveTestsHandler_Interactions_Local::RequestAIDrop(uActorGuid, rxPosition, rxDirection, fHeight);
    case MOVE_LADDER_ON: case MOVE_LADDER_OFF:
        return ZT_Actor_MoveTestsHandler_Interactions_Local::RequestAILadderMove(eMove, uActorGuid, rxPosition, rxDirection, uAttractorId);
    default:
        return false;
    }
}

// Returns a new record that the caller has to pass on or delete, or null for other moves, for a
// ladder-off without an actor, or when allocation fails.
ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder* Handler::MakeAILadderRecord(int eMove, ZT_ClientEntity_Actor const* pxActor,
                                                                                 Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                                                 unsigned int uAttractorId)
{
    if ((eMove != MOVE_LADDER_ON && eMove != MOVE_LADDER_OFF) || (eMove == MOVE_LADDER_OFF && !pxActor))
        return nullptr;
    auto* const pxData = new (std::nothrow) ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder();
    if (!pxData)
        return nullptr;
    pxData->m_xDirection = rxDirection;
    pxData->m_uTraversalState = static_cast<uint8_t>(s_aeTraversalMovementInitialStates[eMove]);
    pxData->m_uAttractorID = uAttractorId;
    LadderEntryData xLadder;
    if (eMove == MOVE_LADDER_OFF)
    {
        // From the rung the actor is on, out at the end it climbs toward.
        xLadder.iRungCount = pxActor->GetLadderRungCount();
        xLadder.iStartingRung = pxActor->GetLadderRung();
        xLadder.eLadderType = pxActor->GetLadderType();
        xLadder.xEntryPosition = rxPosition;
        int const iIndex = Tolva_Attractor_System::GetIndexFromID(uAttractorId);
        // An attractor id that is no longer known gives a negative index, and null is then passed
        // on so that no lookup is made with it.
        LadderExitPoint(iIndex >= 0 ? Tolva_Attractor_System::GetAttractor(iIndex) : nullptr, xLadder.eLadderType,
                        pxActor->IsLadderDirectionUp(), xLadder.xEntryPosition);
    }
    else
        xLadder = LadderEntryOrDefault(uAttractorId, rxPosition);
    // The position comes from the ladder data and not straight from the caller, so it is set only
    // after both branches have filled that data.
    pxData->m_xPosition = xLadder.xEntryPosition;
    pxData->m_auLadderWords[0] = static_cast<unsigned int>(xLadder.iRungCount);
    pxData->m_auLadderWords[1] = static_cast<unsigned int>(xLadder.iStartingRung);
    pxData->m_iLadderType = xLadder.eLadderType;
    return pxData;
}

// Casts three rays toward the wall, from the middle and 0.3 to either side, and calls the legs
// dangling when at least two meet nothing. A wall under just one ray still leaves them dangling;
// with two rays blocked iClear is 1 and they aren't.
bool Handler::AreLegsDangling(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, int iIgnoreHandle)
{
    using namespace ZT_Actor_MoveTestsHandler_Interactions_Local;
    InteractionTuning const& t = s_xInteractionTuning;
    Tolva_Vector_3 const xStart = rxPosition + rxOrientation.GetColumn(1) * t.fDanglingTestHeightOffset;
    Tolva_Vector_3 const xRay = rxOrientation.GetColumn(2) * t.fDistanceToWallForLegsUp;
    Tolva_Vector_3 const xSide = rxOrientation.GetColumn(0) * kfLegsSideOffset;
    int iClear = 0;
    for (float const fSide : {0.0f, -1.0f, 1.0f})
        if (!RayHitsWorld(xStart + xSide * fSide, xRay, iIgnoreHandle))
            ++iClear;
    return iClear >= 2;
}

void Handler::UpdateLegsDangling(ZT_ClientEntity_Actor& rxActor)
{
    rxActor.SetLegsDangling(AreLegsDangling(rxActor.GetCurrentPosition(), rxActor.GetCurrentOrientation(), -1));
}

void ZT_ClientActor_TraversalNeighbours::UpdateLegsDangling(ZT_ClientEntity_Actor& rxActor) { Handler::UpdateLegsDangling(rxActor); }

// If the actor to revive can't be found, null is passed and ResuscitateAlly keeps the actor's own
// forward as the direction.
void ZT_ClientActor_MessageNeighbours::StartResuscitateAllyMove(ZT_ClientEntity_Actor& rxActor)
{
    auto* const pxTests = dynamic_cast<Handler*>(rxActor.GetHandler(ZT_ClientActor_HandlerKind::MoveTests));
    if (!pxTests)
        return;
    ZT_ClientEntity_Actor const* const pxTarget = ZT_ClientEntity_Actor::FindActor(rxActor.GetReviveTargetGuid());
    pxTests->ResuscitateAlly((rxActor.GetStateFlags() & ZT_ClientEntity_Actor::kuStateResuscitatingAlly) != 0,
                             pxTarget ? &pxTarget->GetCurrentPosition() : nullptr);
}

// The actor holds an attractor index while the request wants an id, so it is translated here, with
// 0 for no attractor. MakeAILadderRecord later turns the id back into an index.
void ZT_ClientActor_TraversalNeighbours::RequestAIContextMove(ZT_ClientEntity_Actor& rxActor, int iMove, Tolva_Vector_3 const& rxPosition,
                                                              Tolva_Vector_3 const& rxForward)
{
    Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(rxActor.GetTraversalAttractor());
    Handler::AIContextMoveRequest(iMove, rxActor.GetGuid(), rxPosition, rxForward, Tolva_Vector_3(), pxAttractor ? pxAttractor->GetID() : 0u,
                                  0.0f);
}
