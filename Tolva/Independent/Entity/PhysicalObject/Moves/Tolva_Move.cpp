/*
 * Runs one move of an object: up to three optional parts (animation, position, orientation) that
 * start when their conditions allow, advance each frame and then give way to a following move.
 * Start takes the owner's pose into the movement system, Update starts and steps the parts and
 * picks the successor, and Finish or Abort announce the end and detach the parts. The parts don't
 * talk to each other directly: they meet in the system's current pose and its animation pose
 * pairs, so the animation is stepped first, then orientation, then position. The rest links moves
 * to their possible successors, builds the network messages and saves or restores a move as a
 * versioned record.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move.h"

#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <vector>

namespace Tolva_Move_Local
{
namespace
{
// Leads the written record. ReadFromChunkStream refuses any other value, so a change of layout
// needs a new number here and a matching reader.
constexpr unsigned int kuRecordVersion = 1;

// A stream that can't tell its remaining length passes the check, so true means "not known to be
// too short". With 7 bytes left a request for 8 fails; with 8 it passes.
bool HasBytes(Tolva_Chunk_Stream const& rxStream, unsigned int uBytes)
{
    unsigned int const uLeft = rxStream.GetBytesLeft();
    return uLeft == Tolva_Chunk_Stream::kuUnknownBytesLeft || uLeft >= uBytes;
}

// While the system is paused the step is 0, so Update still runs its checks but passes no time to
// the parts. Otherwise a frame of 0.02 at a time scale of 0.5 gives 0.01.
float FrameGameStep()
{
    return Tolva_Timers::IsSystemPaused() ? 0.0f : Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
}
} // namespace
} // namespace Tolva_Move_Local

// The move registers itself, which is what lets the ID lookups below find it. AddMove gets the
// pointer while a derived class is still unconstructed, so at that moment it sees a plain
// Tolva_Move.
Tolva_Move::Tolva_Move(Tolva_Movement_System& rxSystem, unsigned int uMoveID) : m_rxSystem(rxSystem), m_uMoveID(uMoveID)
{
    rxSystem.AddMove(this);
}

// Parts made by ReadFromChunkStream go with their m_pxCreated owners. Parts handed in through the
// Initialise methods are plain pointers and are not deleted here.
Tolva_Move::~Tolva_Move() = default;

// ---------------------------------------------------------------- next moves

void Tolva_Move::AddNextMove(Tolva_Move* pxMove)
{
    // Null is ignored, and so is an ID already listed: the first move entered under an ID stays.
    if (pxMove && !m_xNextMoves.Find(pxMove->GetMoveID()))
        m_xNextMoves.Insert(pxMove->GetMoveID(), pxMove);
}

void Tolva_Move::AddNextMove(unsigned int uMoveID)
{
    // An ID for which the system returns null is dropped by the check in the other overload.
    AddNextMove(m_rxSystem.GetMove(uMoveID));
}

void Tolva_Move::SetNextMoves(unsigned int uCount, Tolva_Move* const* apxMoves)
{
    // Fills an empty list and never extends or replaces one. To set other moves, call
    // ResetNextMoves first.
    if (!uCount || !apxMoves || m_xNextMoves.GetNumEntries())
        return;
    // A move is accepted if the system has this very object under its ID. One that belongs to
    // another system, or that shares its ID with a different registered move, is skipped.
    for (unsigned int u = 0; u < uCount; ++u)
        if (apxMoves[u] && m_rxSystem.GetMove(apxMoves[u]->GetMoveID()) == apxMoves[u])
            AddNextMove(apxMoves[u]);
}

void Tolva_Move::SetNextMovesByHash(unsigned int uCount, unsigned int const* auMoveIDs)
{
    // Same rule as SetNextMoves: a list that already has entries is left alone. The IDs are
    // resolved at once, so the moves they name must be registered before this call.
    if (!uCount || !auMoveIDs || m_xNextMoves.GetNumEntries())
        return;
    for (unsigned int u = 0; u < uCount; ++u)
        AddNextMove(auMoveIDs[u]);
}

void Tolva_Move::ResetNextMoves()
{
    // The reset runs under the table's exclusive access. Afterwards the list counts as empty, so
    // the SetNextMoves methods work again.
    m_xNextMoves.AcquireExclusive();
    m_xNextMoves.Internal_Reset();
    m_xNextMoves.ReleaseExclusive();
}

bool Tolva_Move::IsNextMove(unsigned int uMoveID) const
{
    return m_xNextMoves.Find(uMoveID) != nullptr;
}

Tolva_Move* Tolva_Move::GetNextMove() const
{
    // The first startable move in the table's iteration order wins. When several could start at
    // once, the order in which they were added is no guide to which one is taken.
    for (Tolva_HashTable_ConstIt<Tolva_Move, Tolva_HashTable_DefaultAllocator> it(m_xNextMoves); it.IsValid(); it.Next())
        if (it.GetCurrent()->ShouldStart())
            return it.GetCurrent();
    return nullptr;
}

Tolva_Move* Tolva_Move::GetInterruptingInitialMove() const
{
    return ShouldCheckInitialMovesForInterrupt() ? m_rxSystem.FindStartableInitialMove() : nullptr;
}

// ---------------------------------------------------------------- parts

void Tolva_Move::InitialiseAnimation(Tolva_MoveData_Animation* pxData)
{
    // Just the pointer is kept, so the caller's part must outlive its use here. Null drops the
    // current part without resetting it.
    m_pxAnimData = pxData;
    if (pxData)
        pxData->SetMove(this);
}

void Tolva_Move::InitialiseAnimation(Tolva_MoveData_Animation* pxData, Tolva_Vector_3& rxAxis)
{
    // The axis is cleared before the early return, so a missing clip, a clip without a movement
    // track and a failed search all give the zero vector.
    InitialiseAnimation(pxData);
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Hierarchy_Anim const* const pxClip = pxData ? pxData->GetHierarchyAnim() : nullptr;
    if (!pxClip || !pxClip->HasMovementTrack())
        return;
    // Captures nothing and gets the clip through the context pointer, so it can be passed as a
    // plain sampler. The rotation starts as identity, in x, y, z, w order.
    auto const Sample = [](void const* pContext, float fTime, Tolva_Quat& rxRotation) -> bool {
        float afRotation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!static_cast<Tolva_Hierarchy_Anim const*>(pContext)->GetMovementOffset(nullptr, fTime, nullptr, afRotation, false))
            return false;
        rxRotation = Tolva_Quat(afRotation[0], afRotation[1], afRotation[2], afRotation[3]);
        return true;
    };
    FindRotationAxis(Sample, pxClip, rxAxis);
}

// Finds the axis the sampled rotation turns about, relative to its value at time 0. It tries up to
// eight times, starting at 1 and moving by steps of 0.5, 0.25 and so on, until the angle is one
// that gives a clear axis. If the angle at 1 is 3.14 or more, the next try is at 0.5; an angle of
// 1.6 there is accepted. Returns false with a zero axis when a sample fails or no try fits.
bool Tolva_Move::FindRotationAxis(RotationSampler pfnSample, void const* pContext, Tolva_Vector_3& rxAxis)
{
    rxAxis = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Tolva_Quat xAtStart;
    if (!pfnSample || !pfnSample(pContext, 0.0f, xAtStart))
        return false;
    float fTime = 1.0f;
    float fStep = 0.5f;
    for (unsigned int u = 0; u < 8; ++u, fStep *= 0.5f)
    {
        Tolva_Quat xAt;
        if (!pfnSample(pContext, fTime, xAt))
            return false;
        Tolva_Vector_3 xAxis;
        float fAngle = (xAtStart.GetInverse() * xAt).ToRotation(xAxis);
        // A negative turn equals a positive one about the opposite axis: -0.5 about (0, 1, 0)
        // becomes 0.5 about (0, -1, 0). The limits below can then test the size of the angle
        // alone.
        if (fAngle < 0.0f)
        {
            fAngle = -fAngle;
            xAxis = xAxis * -1.0f;
        }
        // Close to no turn the axis is undefined, and close to a half turn its sign is ambiguous,
        // so neither sample can be used.
        if (fAngle <= 0.001f)
            fTime += fStep;
        else if (fAngle >= 3.14f)
            fTime -= fStep;
        else
        {
            rxAxis = xAxis;
            return true;
        }
    }
    return false;
}

void Tolva_Move::InitialisePositionInterpolation(Tolva_MoveData_PositionInterpolation* pxData)
{
    // Attaching a part also puts the position under its control; DetachParts undoes both. Passing
    // null clears the pointer but leaves the control value as it was.
    m_pxPositionData = pxData;
    if (pxData)
    {
        pxData->SetMove(this);
        SetPositionControl(kuPositionControlled);
    }
}

void Tolva_Move::InitialiseOrientationInterpolation(Tolva_MoveData_OrientationInterpolation* pxData)
{
    // Works as for the position part: attaching takes orientation control, null leaves the control
    // value unchanged.
    m_pxOrientationData = pxData;
    if (pxData)
    {
        pxData->SetMove(this);
        SetOrientationControl(kuOrientationControlled);
    }
}

Tolva_MoveData_Animation* Tolva_Move::CreateAnimData()
{
    // The caller owns the new part. ReadFromChunkStream uses this when a record holds an animation
    // and the move has none attached, and keeps the result in m_pxCreatedAnimData.
    return new Tolva_MoveData_Animation(0, 0, Tolva_MoveData_Animation::kuDefaultPriority, 0);
}

Tolva_MoveData_PositionInterpolation* Tolva_Move::CreatePositionInterpolator()
{
    return new Tolva_MoveData_PositionInterpolation();
}

Tolva_MoveData_OrientationInterpolation* Tolva_Move::CreateOrientationInterpolator()
{
    return new Tolva_MoveData_OrientationInterpolation();
}

bool Tolva_Move::IsPlayingAnimation() const
{
    return m_pxAnimData && m_pxAnimData->IsRunning();
}

float Tolva_Move::GetAnimationParametricTimer() const
{
    // 0 also stands for "no animation", so the value alone doesn't tell that case from a clip at
    // its start.
    return m_pxAnimData ? m_pxAnimData->GetParametricTimer() : 0.0f;
}

uint64_t Tolva_Move::GetAnimFlagsForLastFrame() const
{
    // No flags are reported both without an animation part and while the part has no controller.
    Tolva_AnimationController_Animation const* const pxController = m_pxAnimData ? m_pxAnimData->GetAnimationController() : nullptr;
    return pxController ? pxController->GetFlagsForLastFrame() : 0u;
}

Tolva_Animation_Layer_Handler* Tolva_Move::GetActiveLayerHandler() const
{
    // Gives null for a missing owner, a missing handler and an inactive handler alike, so callers
    // need a single test.
    Tolva_ClientEntity_PhysicalObject* const pxOwner = m_rxSystem.GetOwner();
    Tolva_Animation_Layer_Handler* const pxHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    return pxHandler && pxHandler->IsActive() ? pxHandler : nullptr;
}

// Finds the start data of a move: in the message itself, or in the owner's layer handler when the
// header carries the layer flag. The result is empty when the header can't be read, there is no
// handler, its sequence differs or its block is empty. It holds a pointer rather than a copy, so
// it must not be used longer than the buffer behind it.
Tolva_Move::StartData Tolva_Move::GetMoveStartMessageData(Tolva_Message const* pxMessage, unsigned int uSequenceHash) const
{
    StartData xData;
    Tolva_Msg_Move xHeader;
    if (!pxMessage || !Tolva_Msg_Move::Read(pxMessage->pData, pxMessage->uDataSize, xHeader))
        return xData;
    // Here the data is the whole message, header included, so a reader has to skip the header
    // itself.
    if (!xHeader.HasAnimationLayerFlag())
    {
        xData.m_pData = pxMessage->pData;
        xData.m_uSize = pxMessage->uDataSize;
        return xData;
    }
    // The layer keeps one block, for its current sequence: a block left from
    // another sequence is not this start's.
    Tolva_ClientEntity_PhysicalObject* const pxOwner = m_rxSystem.GetOwner();
    Tolva_Animation_Layer_Handler const* const pxHandler = pxOwner ? pxOwner->GetLayerHandler() : nullptr;
    if (!pxHandler || pxHandler->GetSequenceHash() != uSequenceHash)
        return xData;
    std::vector<uint8_t> const& rauBlock = pxHandler->GetFullBodyData().GetSequenceData();
    if (!rauBlock.empty())
    {
        xData.m_pData = rauBlock.data();
        xData.m_uSize = static_cast<unsigned int>(rauBlock.size());
    }
    return xData;
}

void Tolva_Move::SetParentSystemLSMOFinalPosition(Tolva_Vector_3 const& xPosition)
{
    // This pose is the goal that the local space modes steer to and that FinishAnimation ends on.
    // StartAnimation overwrites it with the clip's end, so a custom goal has to be set after the
    // animation has started.
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xPosition = xPosition;
}

void Tolva_Move::SetParentSystemLSMOFinalOrientation(Tolva_Quat const& xOrientation)
{
    // Changes just the orientation half; the order with StartAnimation matters here too.
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xOrientation = xOrientation;
}

bool Tolva_Move::HasFinished() const
{
    // The flag keeps the answer true even if new parts are attached after Finish, until Start
    // clears it.
    if (m_uFlags & kuFlagFinished)
        return true;
    // A move without parts has nothing left to do.
    Tolva_MoveData const* const apxParts[3] = {m_pxAnimData, m_pxPositionData, m_pxOrientationData};
    for (Tolva_MoveData const* pxPart : apxParts)
        if (pxPart && !pxPart->IsFinished())
            return false;
    return true;
}

bool Tolva_Move::CanBeAborted(Tolva_Message const*) const
{
    return true;
}

bool Tolva_Move::CanBeStarted(Tolva_Message const*) const
{
    return true;
}

// Lets one part wait for another. A part the move doesn't have counts as finished, so an animation
// that waits for the position starts at once when there is no position part. An unknown condition
// is never met.
bool Tolva_Move::IsStartConditionMet(Tolva_MoveData const& rxData) const
{
    switch (rxData.GetStartCondition())
    {
    case Tolva_MoveData::START_AT_ONCE:
        return true;
    case Tolva_MoveData::START_AFTER_ORIENTATION:
        return !m_pxOrientationData || m_pxOrientationData->IsFinished();
    case Tolva_MoveData::START_AFTER_POSITION:
        return !m_pxPositionData || m_pxPositionData->IsFinished();
    case Tolva_MoveData::START_AFTER_ANIMATION:
        return !m_pxAnimData || m_pxAnimData->IsFinished();
    default:
        return false;
    }
}

// ---------------------------------------------------------------- life cycle

bool Tolva_Move::Start(Tolva_Message const*)
{
    // Cleared so that a move that has finished before can run again.
    m_uFlags &= static_cast<uint16_t>(~kuFlagFinished);
    m_rxSystem.ResetAnimationPosePairs();
    // Read before the caller makes this move the current one; afterwards the predecessor could no
    // longer be found here.
    m_pxPreviousMove = m_rxSystem.GetCurrentMove();
    // Each half of the pose is decided on its own. If the previous move still holds an
    // interpolation part for it, the system's current value is kept and this move carries on from
    // there; otherwise the value is taken from the owner.
    bool const bSamplePosition = !m_pxPreviousMove || !m_pxPreviousMove->GetPositionInterpolation();
    bool const bSampleOrientation = !m_pxPreviousMove || !m_pxPreviousMove->GetOrientationInterpolation();
    if (bSampleOrientation)
    {
        Tolva_Quat const xOrientation = m_rxSystem.SampleOwnerOrientation();
        m_rxSystem.SetCurrentMoveOrientation(xOrientation);
        m_rxSystem.SetInitialMoveOrientation(xOrientation);
    }
    if (bSamplePosition)
    {
        Tolva_Vector_3 const xPosition = m_rxSystem.SampleOwnerPosition();
        Tolva_Vector_3 const xVelocity = m_rxSystem.SampleOwnerVelocity();
        // The old position must be saved before the next call overwrites it.
        m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_PREVIOUS).m_xPosition = m_rxSystem.GetCurrentMovePosition();
        m_rxSystem.SetCurrentMovePosition(xPosition);
        m_rxSystem.SetCurrentMoveVelocity(xVelocity);
        m_rxSystem.SetInitialMovePose(xPosition, xVelocity);
    }
    m_uStartFrame = Tolva_Timers::GetFrameNumber();
    return true;
}

// Returns the move that is to run from here on: this one, a successor that has just been started,
// or null when nothing follows.
Tolva_Move* Tolva_Move::Update()
{
    // Parts are started before the step, so a part whose wait ended in the last frame gets its
    // first step in this one.
    CheckStatesToStart();
    UpdateStates(Tolva_Move_Local::FrameGameStep());
    // Taken once and kept, because Finish below sets the flag and detaches the parts, after which
    // HasFinished would be true in every case.
    bool const bFinished = HasFinished();
    // An interrupting initial move takes precedence: the next moves are asked when there is none.
    Tolva_Move* pxCandidate = GetInterruptingInitialMove();
    bool const bChainable = (m_uFlags & kuFlagChainable) != 0;
    // A running move that is neither chainable nor interrupted simply goes on. A chainable one
    // looks for a successor in each frame, even before its parts are done.
    if (!(bChainable || bFinished || pxCandidate))
        return this;
    if (!pxCandidate)
        pxCandidate = GetNextMove();
    // Done before the candidate is tested, so a move that ends without a successor still announces
    // its end. The flag test prevents a second announcement.
    if (bFinished && !(m_uFlags & kuFlagFinished))
        Finish();
    // Without a successor, a chainable move that is still running stays current, and a finished
    // one leaves the system without a move.
    if (!pxCandidate)
        return bChainable && !bFinished ? this : nullptr;
    // A move cut short by an interrupt or a chained move also ends through Finish, not Abort. It
    // has to happen before the successor's Start, which resets the pose pairs and looks at the
    // previous move's parts.
    if (!bFinished)
        Finish();
    // This move has ended by now, so a successor that refuses to start leaves no move at all. The
    // start is announced after it has succeeded.
    if (!pxCandidate->Start(nullptr))
        return nullptr;
    pxCandidate->SendStartMsg();
    return pxCandidate;
}

void Tolva_Move::CheckStatesToStart()
{
    // Comes first because a clip that fails to start aborts the move and detaches all parts; the
    // null tests below then skip the other two.
    StartAnimation();
    // Orientation and position start from the system's current values, which Start has sampled or
    // kept, not from the owner directly.
    if (m_pxOrientationData && m_pxOrientationData->HasNotStarted() && IsStartConditionMet(*m_pxOrientationData))
        m_pxOrientationData->Start(m_rxSystem.GetCurrentMoveOrientationQuat(), *this);
    if (m_pxPositionData && m_pxPositionData->HasNotStarted() && IsStartConditionMet(*m_pxPositionData))
        m_pxPositionData->Start(m_rxSystem.GetCurrentMovePosition(), -1.0f);
}

bool Tolva_Move::StartAnimation()
{
    // A part whose condition isn't met stays unstarted and is tried again at the next Update. The
    // same holds when the owner has no animation yet.
    if (!m_pxAnimData || !m_pxAnimData->HasNotStarted() || !IsStartConditionMet(*m_pxAnimData))
        return false;
    Tolva_ClientEntity_PhysicalObject* const pxOwner = m_rxSystem.GetOwner();
    Tolva_Animation* const pxAnimation = pxOwner ? pxOwner->GetAnimation() : nullptr;
    if (!pxAnimation)
        return false;
    // Under an active layer handler the clip goes into the layer's group.
    Tolva_Animation_Layer_Handler const* const pxHandler = KeepsOwnAnimationGroup() ? nullptr : GetActiveLayerHandler();
    // The group has to be set before the clip starts for the start to use it.
    if (pxHandler)
        m_pxAnimData->SetGroupHash(pxHandler->GetLayerGroupID());
    // A clip that can't start ends the whole move. Abort detaches the parts, so m_pxAnimData is
    // null from here on.
    if (!m_pxAnimData->Start(pxAnimation))
    {
        Abort();
        return false;
    }
    Tolva_Movement_System::Pose xStart;
    Tolva_Movement_System::Pose xEnd;
    // The offsets at parametric times 0 and 1 are the clip's first and last pose. If one can't be
    // calculated, the pose is put back to its default, so no half-written value is used.
    if (!m_pxAnimData->CalculateMovementOffset(0.0f, xStart.m_xPosition, xStart.m_xOrientation))
        xStart = Tolva_Movement_System::Pose{};
    if (!m_pxAnimData->CalculateMovementOffset(1.0f, xEnd.m_xPosition, xEnd.m_xOrientation))
        xEnd = Tolva_Movement_System::Pose{};
    // Previous and current pose both begin at the clip's start, so the difference between them is
    // zero until the first update.
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_START) = xStart;
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_PREVIOUS_FRAME) = xStart;
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME) = xStart;
    m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL) = xEnd;
    return true;
}

bool Tolva_Move::UpdateAnimation(float fTimeStep)
{
    // The result says whether the animation goes on; on false UpdateStates finishes it. A part
    // still waiting to start answers true, so it isn't ended early.
    if (!m_pxAnimData)
        return false;
    if (m_pxAnimData->HasNotStarted())
        return true;
    if (m_pxAnimData->IsFinished())
        return false;
    if (!m_pxAnimData->Update(fTimeStep))
        return false;
    bool const bLocalPosition = m_pxPositionData && m_pxPositionData->GetLocalSpaceMode() != 0;
    bool const bLocalOrientation = m_pxOrientationData && m_pxOrientationData->GetLocalSpaceMode() != 0;
    if (bLocalPosition || bLocalOrientation)
    {
        // Calculated after the part's update, so it belongs to the new timer value.
        Tolva_Movement_System::Pose xNow;
        if (!m_pxAnimData->CalculateMovementOffset(m_pxAnimData->GetParametricTimer(), xNow.m_xPosition, xNow.m_xOrientation))
            xNow = Tolva_Movement_System::Pose{};
        Tolva_Movement_System::Pose& rxPrevious = m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_PREVIOUS_FRAME);
        Tolva_Movement_System::Pose& rxThis = m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME);
        // The current pose moves to the previous one before it is replaced; the other order would
        // lose a frame of movement. Position and orientation shift separately, each if its own
        // part works in local space.
        if (bLocalPosition)
        {
            rxPrevious.m_xPosition = rxThis.m_xPosition;
            rxThis.m_xPosition = xNow.m_xPosition;
        }
        if (bLocalOrientation)
        {
            rxPrevious.m_xOrientation = rxThis.m_xOrientation;
            rxThis.m_xOrientation = xNow.m_xOrientation;
        }
    }
    return true;
}

void Tolva_Move::FinishAnimation()
{
    if (!m_pxAnimData)
        return;
    // The last update may stop short of the clip's end, so the pose is moved to the final one. If
    // the last pose was taken at 0.95, that becomes the previous pose and the pose for 1.0 the
    // current one, and the local space parts can cover the remainder.
    m_pxAnimData->Finish();
    Tolva_Movement_System::Pose& rxPrevious = m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_PREVIOUS_FRAME);
    Tolva_Movement_System::Pose& rxThis = m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME);
    Tolva_Movement_System::Pose const& rxFinal = m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL);
    if (m_pxPositionData && m_pxPositionData->GetLocalSpaceMode() != 0)
    {
        rxPrevious.m_xPosition = rxThis.m_xPosition;
        rxThis.m_xPosition = rxFinal.m_xPosition;
    }
    if (m_pxOrientationData && m_pxOrientationData->GetLocalSpaceMode() != 0)
    {
        rxPrevious.m_xOrientation = rxThis.m_xOrientation;
        rxThis.m_xOrientation = rxFinal.m_xOrientation;
    }
}

void Tolva_Move::FinishOrientationInterpolation()
{
    // A part that is still waiting or has already finished is left alone.
    if (m_pxOrientationData && m_pxOrientationData->IsRunning())
        m_pxOrientationData->Finish();
}

void Tolva_Move::FinishPositionInterpolation()
{
    // Also reached for moves without a position part, where it does nothing.
    if (m_pxPositionData && m_pxPositionData->IsRunning())
        m_pxPositionData->Finish();
}

// Advances the parts by one time step in a fixed order: the animation's new pose feeds the local
// space modes of the other two, and the position calculation uses the orientation set just before
// it.
void Tolva_Move::UpdateStates(float fTimeStep)
{
    if (m_pxAnimData && m_pxAnimData->IsRunning() && !UpdateAnimation(fTimeStep))
        FinishAnimation();

    // Orientation.
    if (m_pxOrientationData)
    {
        if (m_pxOrientationData->HasStarted())
        {
            Tolva_Quat xOrientation = m_rxSystem.GetCurrentMoveOrientationQuat();
            bool const bGoing = CalculateOrientation(fTimeStep, xOrientation);
            // Stored before the part is finished, so the last value it produced still reaches the
            // system.
            m_rxSystem.SetCurrentMoveOrientation(xOrientation);
            if (!bGoing)
                FinishOrientationInterpolation();
        }
    }
    else if (m_pxAnimData && m_pxAnimData->HasStarted())
    {
        // Without an orientation part the clip's own turning drives the orientation.
        Tolva_Vector_3 xAxis(0.0f, 0.0f, 0.0f);
        float fSpeed = 0.0f;
        if (m_pxAnimData->CalculateAngularVelocity(m_pxAnimData->GetParametricTimer(), xAxis, fSpeed))
            m_rxSystem.UpdateMoveOrientationFromAngularVelocity(fTimeStep, xAxis, fSpeed);
    }

    // Position.
    if (m_pxPositionData && m_pxPositionData->HasNotStarted())
        return;
    bool bGoing = false;
    // One quantity is calculated and the system derives the other. Here the part gives a position
    // and the velocity follows; in the other branch, which also serves moves without a position
    // part, a velocity moves the position.
    if (m_pxPositionData && GetPositionControl() != kuPositionFromVelocity)
    {
        Tolva_Vector_3 xPosition = m_rxSystem.GetCurrentMovePosition();
        bGoing = CalculatePosition(fTimeStep, xPosition);
        m_rxSystem.UpdateMoveVelocityFromPosition(fTimeStep, xPosition, true);
    }
    else
    {
        Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
        bGoing = CalculateVelocity(fTimeStep, xVelocity);
        m_rxSystem.UpdateMovePositionFromVelocity(fTimeStep, xVelocity, true);
    }
    if (!bGoing)
        FinishPositionInterpolation();
}

bool Tolva_Move::CalculateOrientation(float fTimeStep, Tolva_Quat& rxOut)
{
    Tolva_MoveData_OrientationInterpolation* const pxData = m_pxOrientationData;
    if (!pxData)
        return false;
    bool bGoing = false;
    // In local space mode the part is given the animation's current and final orientation, so it
    // can fit the clip's turning to its target. Without an animation it falls back to the plain
    // update.
    if (pxData->GetLocalSpaceMode() != 0 && m_pxAnimData)
        bGoing = pxData->Update(fTimeStep, m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME).m_xOrientation,
                                m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xOrientation);
    else
        bGoing = pxData->Update(fTimeStep);
    rxOut = pxData->GetOutput();
    return bGoing;
}

bool Tolva_Move::CalculatePosition(float fTimeStep, Tolva_Vector_3& rxOut)
{
    Tolva_MoveData_PositionInterpolation* const pxData = m_pxPositionData;
    if (!pxData)
        return false;
    bool bGoing = false;
    if (pxData->GetLocalSpaceMode() != 0 && m_pxAnimData)
    {
        // The two rotations passed along with the animation's positions. Without an orientation
        // part both are the current orientation.
        Tolva_Quat xFirst = m_rxSystem.GetCurrentMoveOrientationQuat();
        Tolva_Quat xSecond = xFirst;
        if (m_pxOrientationData)
        {
            // In mode 2 the orientation part supplies its auxiliary pair; in the other modes its
            // current and target orientation are used.
            bool const bAuxiliary = m_pxOrientationData->GetLocalSpaceMode() == 2;
            xFirst = bAuxiliary ? m_pxOrientationData->GetFirstAuxiliary() : m_pxOrientationData->GetCurrent();
            xSecond = bAuxiliary ? m_pxOrientationData->GetSecondAuxiliary() : m_pxOrientationData->GetTarget();
        }
        bGoing = pxData->Update(fTimeStep, m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_THIS_FRAME).m_xPosition,
                                m_rxSystem.GetPosePair(Tolva_Movement_System::POSE_ANIM_FINAL).m_xPosition, xFirst, xSecond);
    }
    else
        bGoing = pxData->Update(fTimeStep);
    rxOut = pxData->GetOutput();
    return bGoing;
}

// Chooses the velocity for this step: the animation's root velocity, or an even speed from start
// to target. The result tells whether a position part is still going, not whether a velocity was
// found.
bool Tolva_Move::CalculateVelocity(float fTimeStep, Tolva_Vector_3& rxOut)
{
    rxOut = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // The animation's root velocity, taken out of the clip's own offset
    // rotation and into world space by the owner's orientation.
    auto AnimationVelocity = [this](Tolva_Vector_3& rxVelocity) -> bool
    {
        if (!m_pxAnimData)
            return false;
        float const fTimer = m_pxAnimData->GetParametricTimer();
        if (!m_pxAnimData->CalculateVelocity(fTimer, rxVelocity))
            return false;
        Tolva_Vector_3 xOffset(0.0f, 0.0f, 0.0f);
        Tolva_Quat xOffsetOrientation(0.0f, 0.0f, 0.0f, 1.0f);
        if (m_pxAnimData->CalculateMovementOffset(fTimer, xOffset, xOffsetOrientation))
            rxVelocity = xOffsetOrientation.GetConjugate().Rotate(rxVelocity);
        Tolva_ClientEntity_PhysicalObject* const pxOwner = m_rxSystem.GetOwner();
        if (pxOwner)
            rxVelocity = pxOwner->GetCurrentOrientation() * rxVelocity;
        return true;
    };
    // The clip alone moves the object. False is returned even when there is a velocity, as there
    // is no part to keep running.
    if (!m_pxPositionData)
    {
        Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
        if (AnimationVelocity(xVelocity))
            rxOut = xVelocity;
        return false;
    }
    if (m_pxAnimData && m_pxPositionData->GetLocalSpaceMode() != 0)
        return false;
    // If the animation can't supply a velocity, the code falls through to the even speed below.
    if (m_pxAnimData && m_pxPositionData->UsesVelocitySource())
    {
        Tolva_Vector_3 xVelocity(0.0f, 0.0f, 0.0f);
        if (AnimationVelocity(xVelocity))
        {
            rxOut = xVelocity;
            return m_pxPositionData->UpdateUsingVelocity(fTimeStep, xVelocity);
        }
    }
    Tolva_MoveData_PositionInterpolation const& rxData = *m_pxPositionData;
    // The distance spread evenly over the duration: 6 units over a duration of 2 gives 3. A
    // duration of 0.0001 or less leaves the velocity at zero and avoids dividing by almost
    // nothing.
    if (rxData.GetDuration() > 0.0001f && !rxData.IsFinished())
        rxOut = (rxData.GetTarget() - rxData.GetStart()) * (1.0f / rxData.GetDuration());
    return m_pxPositionData->UpdateUsingVelocity(fTimeStep, rxOut);
}

void Tolva_Move::DetachParts()
{
    // Each part is reset before its pointer is dropped, but not deleted: its owner still holds it.
    // The control values go back to 0 with the parts, so the move needs the Initialise methods
    // again before its parts can run.
    if (m_pxAnimData)
    {
        m_pxAnimData->Reset();
        m_pxAnimData = nullptr;
    }
    if (m_pxPositionData)
    {
        m_pxPositionData->Reset();
        m_pxPositionData = nullptr;
        SetPositionControl(0);
    }
    if (m_pxOrientationData)
    {
        m_pxOrientationData->Reset();
        m_pxOrientationData = nullptr;
        SetOrientationControl(0);
    }
}

void Tolva_Move::Reset()
{
    DetachParts();
}

void Tolva_Move::Abort()
{
    // Sent just where the local player controls the owner, and not for moves flagged to stay
    // silent.
    if (!(m_uFlags & kuFlagNoAbortMsg) && m_rxSystem.IsControlledByLocalPlayer(m_rxSystem.GetOwnerGuid()))
        SendMoveMessage(Tolva_Msg_Move::kusMsgAbort);
    // Must come before Reset, which clears m_pxAnimData.
    if (m_pxAnimData)
        m_pxAnimData->StopLoopedAnims();
    Reset();
}

void Tolva_Move::Finish()
{
    // Marks a regular end, which Abort doesn't do. Update tests this flag so that it won't finish
    // the move twice.
    m_uFlags |= kuFlagFinished;
    if (!(m_uFlags & kuFlagNoFinishedMsg) && m_rxSystem.IsControlledByLocalPlayer(m_rxSystem.GetOwnerGuid()))
        SendMoveMessage(Tolva_Msg_Move::kusMsgFinished);
    if (m_pxAnimData)
        m_pxAnimData->StopLoopedAnims();
    Reset();
}

// ---------------------------------------------------------------- messages

void Tolva_Move::SendMoveMessage(unsigned short usMsgID) const
{
    // Abort and finish messages have the same content, the bare header with the move's ID; the
    // message ID tells them apart. If no message can be created, nothing is sent.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, Tolva_Msg_Move::kuHeaderBytes, 0, nullptr);
    if (!pxMessage)
        return;
    Tolva_Msg_Move xPayload;
    xPayload.m_uMoveID = m_uMoveID;
    xPayload.SetIgnoredByOwner(true);
    xPayload.Write(pxMessage->pData);
    pxMessage->uTargetGuid = m_rxSystem.GetOwnerGuid();
    pxMessage->uEntityGuid = m_rxSystem.GetOwnerGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void Tolva_Move::SendStartMsg()
{
    if (m_uFlags & kuFlagNoStartMsg)
        return;
    // An active layer handler announces the moves it plays itself; the
    // template move is not one of them and announces itself still.
    if (GetActiveLayerHandler() && m_uMoveID != Tolva_Move_AnimTemplateAnim::kuID)
        return;
    // Creating and filling are separate steps, so the size chosen in CreateStartMsg must hold what
    // WriteToStartMsg writes.
    Tolva_Message* const pxMessage = CreateStartMsg();
    if (!pxMessage)
        return;
    WriteToStartMsg(*pxMessage);
    pxMessage->uTargetGuid = m_rxSystem.GetOwnerGuid();
    pxMessage->uEntityGuid = m_rxSystem.GetOwnerGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

Tolva_Message* Tolva_Move::CreateStartMsg()
{
    return Tolva_Network::CreateMessage(Tolva_Msg_Move::kusMsgStart, Tolva_Msg_Move::kuHeaderBytes, 0, nullptr);
}

void Tolva_Move::WriteToStartMsg(Tolva_Message& rxMessage)
{
    // A buffer smaller than the header is left untouched, so the write can't run past its end.
    if (!rxMessage.pData || rxMessage.uDataSize < Tolva_Msg_Move::kuHeaderBytes)
        return;
    Tolva_Msg_Move xPayload;
    xPayload.m_uMoveID = m_uMoveID;
    xPayload.SetIgnoredByOwner(true);
    xPayload.Write(rxMessage.pData);
}

// ---------------------------------------------------------------- records

void Tolva_Move::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Record layout: version, number of next moves, their IDs, the previous move's ID, then for
    // animation, position and orientation a presence byte followed by the part's own record, and
    // last the flags. ReadFromChunkStream must follow the same order.
    unsigned int const uVersion = Tolva_Move_Local::kuRecordVersion;
    rxStream.Write(4, &uVersion);
    std::vector<unsigned int> auNext;
    for (Tolva_HashTable_ConstIt<Tolva_Move, Tolva_HashTable_DefaultAllocator> it(m_xNextMoves); it.IsValid(); it.Next())
        auNext.push_back(it.GetKey());
    // Sorted so that the same set of next moves gives the same bytes, whatever the table's
    // iteration order.
    std::sort(auNext.begin(), auNext.end());
    unsigned int const uCount = static_cast<unsigned int>(auNext.size());
    rxStream.Write(4, &uCount);
    for (unsigned int const uID : auNext)
        rxStream.Write(4, &uID);
    // 0 stands for "no previous move", and the reader turns it back into null.
    unsigned int const uPrevious = m_pxPreviousMove ? m_pxPreviousMove->GetMoveID() : 0u;
    rxStream.Write(4, &uPrevious);
    rxStream << (m_pxAnimData != nullptr);
    if (m_pxAnimData)
        m_pxAnimData->WriteToChunkStream(rxStream);
    rxStream << (m_pxPositionData != nullptr);
    if (m_pxPositionData)
        m_pxPositionData->WriteToChunkStream(rxStream);
    rxStream << (m_pxOrientationData != nullptr);
    if (m_pxOrientationData)
        m_pxOrientationData->WriteToChunkStream(rxStream);
    unsigned int const uFlags = m_uFlags;
    rxStream.Write(4, &uFlags);
}

bool Tolva_Move::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Tolva_Move_Local::HasBytes;
    // Covers the version and the count, 4 bytes each. A false further down leaves the move with
    // whatever was read up to that point.
    if (!HasBytes(rxStream, 8))
    {
        Tolva_CommandConsole::Printf("Movement: move 0x%08X record cut short", m_uMoveID);
        return false;
    }
    unsigned int uVersion = 0;
    rxStream.Read(4, &uVersion);
    if (uVersion != Tolva_Move_Local::kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Movement: move 0x%08X record version %u not read", m_uMoveID, uVersion);
        return false;
    }
    unsigned int uCount = 0;
    rxStream.Read(4, &uCount);
    // Identifiers, then at least the previous move, three presence bytes
    // and the flags.
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // The tail needs at least 4 + 3 + 4 = 11 bytes. With 19 left, (19 - 11) / 4 allows 2 IDs, and
    // a count of 3 is refused. Testing for 11 first keeps the subtraction from wrapping, and
    // dividing avoids the overflow that multiplying a huge count by 4 could cause.
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && (uLeft < 11u || (uLeft - 11u) / 4u < uCount))
    {
        Tolva_CommandConsole::Printf("Movement: move 0x%08X record lists %u next moves, more than its bytes hold", m_uMoveID, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        rxStream.Read(4, &uID);
        // IDs the system can't resolve are dropped, so the other moves have to be registered
        // before the record is read. The entries add to those already in the list.
        AddNextMove(uID);
    }
    unsigned int uPrevious = 0;
    rxStream.Read(4, &uPrevious);
    m_pxPreviousMove = uPrevious ? m_rxSystem.GetMove(uPrevious) : nullptr;
    unsigned char ucPresent = 0;
    rxStream.Read(1, &ucPresent);
    if (ucPresent)
    {
        // A part that is already attached is filled in place. Otherwise a new one is made, owned
        // by the m_pxCreated member and attached through the usual method, so that it knows its
        // move.
        if (!m_pxAnimData)
        {
            m_pxCreatedAnimData.reset(CreateAnimData());
            InitialiseAnimation(m_pxCreatedAnimData.get());
        }
        if (!m_pxAnimData || !m_pxAnimData->ReadFromChunkStream(rxStream))
            return false;
    }
    // Checked again because the animation's record has taken an amount of bytes that the earlier
    // minimum didn't include.
    if (!HasBytes(rxStream, 1))
        return false;
    rxStream.Read(1, &ucPresent);
    if (ucPresent)
    {
        if (!m_pxPositionData)
        {
            m_pxCreatedPositionData.reset(CreatePositionInterpolator());
            InitialisePositionInterpolation(m_pxCreatedPositionData.get());
        }
        if (!m_pxPositionData || !m_pxPositionData->ReadFromChunkStream(rxStream))
            return false;
    }
    if (!HasBytes(rxStream, 1))
        return false;
    rxStream.Read(1, &ucPresent);
    if (ucPresent)
    {
        if (!m_pxOrientationData)
        {
            m_pxCreatedOrientationData.reset(CreateOrientationInterpolator());
            InitialiseOrientationInterpolation(m_pxCreatedOrientationData.get());
        }
        if (!m_pxOrientationData || !m_pxOrientationData->ReadFromChunkStream(rxStream))
            return false;
    }
    if (!HasBytes(rxStream, 4))
    {
        Tolva_CommandConsole::Printf("Movement: move 0x%08X record cut short", m_uMoveID);
        return false;
    }
    unsigned int uFlags = 0;
    rxStream.Read(4, &uFlags);
    // Written as 32 bits but kept in 16. The stored flags replace the present ones as a whole, the
    // finished mark included.
    m_uFlags = static_cast<uint16_t>(uFlags);
    return true;
}
