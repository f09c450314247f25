/*
 * Runs decorators, tree nodes that wrap their first child and turn its outcome into their own. The
 * base DoUpdate drives the child, then the node's own Update, then hands a finished child to
 * OnChildFinished, and the derived classes add their behaviour around these steps and around
 * Activate and Deactivate. Finish takes true for failure. Loop and Timer also save their progress
 * as a marker, the base node's record and then their own fields, and must read them back in that
 * order.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
// The head of a decorator's runtime record. A record written before the
// runtime form holds the tree node's record alone (its first word, the
// node's, is below the first marker); a marker newer than this build reads
// is said on the console and the rest of the record left unread.
enum class RuntimeRecordHead
{
    OLDER,
    OWN,
    NEWER,
    CUT_SHORT,
};

// Tells which form of record comes next. Only the marker is consumed, and only when there is one,
// so the caller can go on with the tree node's record in either form.
RuntimeRecordHead ReadRuntimeRecordHead(Tolva_Chunk_Stream& rxStream, char const* szWhat, unsigned int uFirstMarker,
                                        unsigned int uMarkerRead)
{
    // The word is peeked because in an older record it belongs to the tree node, whose reader
    // still needs it. Were the first marker 100, a first word of 7 would stay in the stream.
    if (static_cast<unsigned int>(rxStream.PeekInt()) < uFirstMarker)
        return RuntimeRecordHead::OLDER;
    unsigned int uMarker = 0;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uMarker))
        return RuntimeRecordHead::CUT_SHORT;
    if (uMarker > uMarkerRead)
    {
        Tolva_CommandConsole::Printf("%s record: marker %u is not read (at most %u)\n", szWhat, uMarker, uMarkerRead);
        return RuntimeRecordHead::NEWER;
    }
    return RuntimeRecordHead::OWN;
}
} // namespace

// Reads everything up to the derived class's own fields. The caller reads those only when this
// returns true and rbOwnFields is set. A newer record also returns true, with rbOwnFields false,
// so it is passed over without counting as a failure.
bool Kovo_Behaviour_BTD_Base::ReadRuntimeRecordToOwnFields(Tolva_Chunk_Stream& rxStream, char const* szWhat, unsigned int uFirstMarker,
                                                           unsigned int uMarkerRead, bool& rbOwnFields)
{
    rbOwnFields = false;
    switch (ReadRuntimeRecordHead(rxStream, szWhat, uFirstMarker, uMarkerRead))
    {
    case RuntimeRecordHead::OLDER:
        return Kovo_Behaviour_BT_Base::ReadFromChunkStream(rxStream);
    case RuntimeRecordHead::NEWER:
        return true;
    case RuntimeRecordHead::CUT_SHORT:
        return false;
    case RuntimeRecordHead::OWN:
        break;
    }
    // Set before the base record is read, so it can be true beside a false result; callers have to
    // look at the result as well.
    rbOwnFields = true;
    return Kovo_Behaviour_BT_Base::ReadFromChunkStream(rxStream);
}

// Without a child the node may run, and the missing child then shows as a failure in the first
// DoUpdate.
Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTD_Base::CanRun()
{
    return GetFirstChild() ? GetFirstChild()->CanRun() : CANRUN_PASS;
}

void Kovo_Behaviour_BTD_Base::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    Kovo_Behaviour* pxChild = GetFirstChild();
    if (!pxChild)
    {
        Finish(true);
        return;
    }
    // A child that has already finished is not updated again, but its result is still handled
    // below.
    if (!pxChild->IsFinished())
        pxChild->DoUpdate(fTimeStep);
    Update(fTimeStep);
    // Update may have finished this node itself, and then the child's result must not finish it a
    // second time.
    if (pxChild->IsFinished() && !IsFinished())
        OnChildFinished(*pxChild, pxChild->HasFailed());
}

// By default the child's result becomes the decorator's own.
void Kovo_Behaviour_BTD_Base::OnChildFinished(Kovo_Behaviour&, bool bChildFailed)
{
    Finish(bChildFailed);
}

void Kovo_Behaviour_BTD_Loop::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTD_Base::HandleParams(pxParams);
    // The type test guards the cast below; a record of another type leaves the loop settings as
    // they were.
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTD_Loop::kuTypeID))
        return;
    Kovo_BehaviourParams_BTD_Loop const& rxRecord = *static_cast<Kovo_BehaviourParams_BTD_Loop const*>(pxParams);
    m_iLoopMode = rxRecord.m_iLoopMode;
    m_iStopOnChildResult = rxRecord.m_iStopOnChildResult;
    m_iLoopCount = rxRecord.m_iLoopCount;
    m_fDuration = rxRecord.m_fDuration;
}

bool Kovo_Behaviour_BTD_Loop::Activate()
{
    m_uIterations = 0;
    m_fElapsed = 0.0f;
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_Loop::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    m_fElapsed += fTimeStep;
    // The time is checked before the child runs. With a duration of 1 and steps of 0.25 the child
    // is updated three times, and the fourth step ends the loop as a success even if the child is
    // still running.
    if (m_iLoopMode == 1 && m_fElapsed >= m_fDuration)
    {
        Finish(false);
        return;
    }
    Kovo_Behaviour_BTD_Base::DoUpdate(fTimeStep);
}

void Kovo_Behaviour_BTD_Loop::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    ++m_uIterations;
    // 0 stops on the child's failure and 1 on its success, in both cases with the child's result.
    // This comes before the count, so a last iteration that meets it decides the outcome. Other
    // values never stop the loop here.
    if ((m_iStopOnChildResult == 0 && bChildFailed) || (m_iStopOnChildResult == 1 && !bChildFailed))
    {
        Finish(bChildFailed);
        return;
    }
    // A count of 3 finishes as a success when the child ends for the third time. A count of 0 or
    // less sets no limit.
    if (m_iLoopMode == 0 && m_iLoopCount > 0 && m_uIterations >= static_cast<unsigned int>(m_iLoopCount))
    {
        Finish(false);
        return;
    }
    // The child has to be deactivated before it can start afresh. Its first update comes with the
    // next DoUpdate, so the loop completes at most one iteration per update, even with a child
    // that ends at once.
    rxChild.DoDeactivate();
    if (!rxChild.DoActivate())
        Finish(true);
}

bool Kovo_Behaviour_BTD_Loop::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOwnFields = false;
    // A failed read returns false, and an older or newer record returns true here with the loop's
    // counters left alone.
    if (bool const bRead = ReadRuntimeRecordToOwnFields(rxStream, "Loop", kuFirstRecordMarker, kuRecordMarker, bOwnFields); !bRead || !bOwnFields)
        return bRead;
    Tolva_RecordReader xIn(rxStream);
    // The fields are read into locals and stored only once both have passed, so a short or refused
    // record does not leave the counters half changed.
    unsigned int uIterations = 0;
    float fElapsed = 0.0f;
    if (!xIn.Read(uIterations) || !xIn.Read(fElapsed))
        return false;
    if (!std::isfinite(fElapsed) || fElapsed < 0.0f || fElapsed > 1.0e6f)
    {
        Tolva_CommandConsole::Printf("Loop record: time run out of range; not read\n");
        return false;
    }
    m_uIterations = uIterations;
    m_fElapsed = fElapsed;
    return true;
}

// The order is fixed by ReadFromChunkStream: marker, tree node's record, then iterations and time.
void Kovo_Behaviour_BTD_Loop::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordMarker;
    Kovo_Behaviour_BTD_Base::WriteToChunkStream(rxStream);
    rxStream << m_uIterations << m_fElapsed;
}

// The speed is resolved anew on each call. It falls back to 0.5 without a speed record, when the
// value does not resolve, and when it is not held as a float.
float Kovo_Behaviour_BTD_Speed::GetSpeed() const
{
    Kovo_BehaviourParams const* pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTD_Speed::kuTypeID))
        return 0.5f;
    Tolva_Any_Type xValue;
    if (!static_cast<Kovo_BehaviourParams_BTD_Speed const*>(pxParams)->m_xSpeed.ResolveToValue(*this, xValue, Tolva_Any_Type()))
        return 0.5f;
    float const* pfSpeed = xValue.GetValuePointer<float>();
    return pfSpeed ? *pfSpeed : 0.5f;
}

Kovo_Behaviour::CanRunResult Kovo_Behaviour_BTD_TimerFilter::CanRun()
{
    // While the interval runs the child is not asked at all. A time equal to m_fNextAllowedTime is
    // already allowed.
    if (Tolva_Timers::GetLocalScaledTime() < m_fNextAllowedTime)
        return CANRUN_NO;
    return Kovo_Behaviour_BTD_Base::CanRun();
}

bool Kovo_Behaviour_BTD_TimerFilter::Activate()
{
    // Marks a child as under way, which Deactivate needs to tell an interruption from a run that
    // has ended. Without a child there is nothing to interrupt.
    m_bStarted = GetFirstChild() != nullptr;
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_TimerFilter::Restart()
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_TimerFilter>();
    // At time 40 with an interval of 5, CanRun refuses until 45. Without a record the interval is
    // 1.
    m_fNextAllowedTime = Tolva_Timers::GetLocalScaledTime() + (pxRecord ? pxRecord->m_fInterval : 1.0f);
}

void Kovo_Behaviour_BTD_TimerFilter::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_TimerFilter>();
    // Without a record the interval restarts after a success and not after a failure.
    bool const bOnSuccess = pxRecord ? pxRecord->m_bRestartOnSuccess : true;
    bool const bOnFailure = pxRecord ? pxRecord->m_bRestartOnFailure : false;
    if ((bChildFailed && bOnFailure) || (!bChildFailed && bOnSuccess))
        Restart();
    // Cleared before the base finishes the node, so a later Deactivate does not restart the
    // interval for a child that has already ended.
    m_bStarted = false;
    Kovo_Behaviour_BTD_Base::OnChildFinished(rxChild, bChildFailed);
}

void Kovo_Behaviour_BTD_TimerFilter::Deactivate()
{
    Kovo_BehaviourParams_BTD_TimerFilter const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_TimerFilter>();
    // Applies only to a child cut off before it finished.
    if (m_bStarted && pxRecord && pxRecord->m_bRestartOnDeactivate)
        Restart();
    m_bStarted = false;
    Kovo_Behaviour_BTD_Base::Deactivate();
}

bool Kovo_Behaviour_BTD_Timer::Activate()
{
    m_fElapsed = 0.0f;
    // The duration is settled once per activation, so a value that changes while the timer runs
    // has no effect until the next one. 5 stands when there is no record, no resolved value or no
    // float.
    m_fDuration = 5.0f;
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_Timer>())
    {
        Tolva_Any_Type xValue;
        if (pxRecord->m_xDuration.ResolveToValue(*this, xValue, Tolva_Any_Type()))
            if (float const* pfDuration = xValue.GetValuePointer<float>())
                m_fDuration = *pfDuration;
    }
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_Timer::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    m_fElapsed += fTimeStep;
    // Running out of time is a success even though the child has not finished. A child that ends
    // sooner gives the timer its own result through the base. A duration of 0 or less ends the
    // timer on its first update, before the child is updated.
    if (m_fElapsed >= m_fDuration)
    {
        Finish(false);
        return;
    }
    Kovo_Behaviour_BTD_Base::DoUpdate(fTimeStep);
}

bool Kovo_Behaviour_BTD_Timer::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bOwnFields = false;
    if (bool const bRead = ReadRuntimeRecordToOwnFields(rxStream, "Timer", kuFirstRecordMarker, kuRecordMarker, bOwnFields); !bRead || !bOwnFields)
        return bRead;
    Tolva_RecordReader xIn(rxStream);
    float fElapsed = 0.0f, fDuration = 0.0f;
    if (!xIn.Read(fElapsed) || !xIn.Read(fDuration))
        return false;
    // The duration is the content's (a "forever" timer may name a huge one);
    // the time run stays within reach of it.
    constexpr float kfReach = 1.0e6f;
    // A duration of 5 accepts a time run of up to 1000005, and a negative duration is treated as 0
    // for this bound. The finite tests are needed because NaN would slip through the comparisons.
    if (!std::isfinite(fElapsed) || !std::isfinite(fDuration) || fElapsed < 0.0f || fElapsed > std::max(fDuration, 0.0f) + kfReach)
    {
        Tolva_CommandConsole::Printf("Timer record: time run or duration out of range; not read\n");
        return false;
    }
    m_fElapsed = fElapsed;
    m_fDuration = fDuration;
    return true;
}

void Kovo_Behaviour_BTD_Timer::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordMarker;
    Kovo_Behaviour_BTD_Base::WriteToChunkStream(rxStream);
    // The duration is saved along with the time because it was resolved at activation, and a
    // restored timer does not resolve it again.
    rxStream << m_fElapsed << m_fDuration;
}

void Kovo_Behaviour_BTD_SendMessages::SendForEvent(unsigned int uEvent) const
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_SendMessages>();
    // uEvent indexes the record's message array, so it is bounded before use.
    if (!pxRecord || uEvent >= KOVO_BTD_EVENT_COUNT)
        return;
    unsigned int const uValue = pxRecord->m_axMessages[uEvent].m_uMessageValue;
    // A value of 0 means that no message is set for this event.
    if (uValue == 0u)
        return;
    // The payload is plain memory the game's hooks free with ::operator delete.
    void* pPayload = ::operator new(sizeof uValue, std::nothrow);
    // The allocation does not throw; if it fails the message is dropped and the node carries on.
    if (!pPayload)
        return;
    *static_cast<unsigned int*>(pPayload) = uValue;
    unsigned int const uOwner = GetBrain().GetOwnerGuid();
    // The owner is both sender and receiver. The payload is handed over with the message and must
    // not be touched or freed here afterwards.
    Kovo_Brain_StorageSystem::QueueMessage(kuMessageID, uOwner, uOwner, 0u, false, pPayload);
}

bool Kovo_Behaviour_BTD_SendMessages::Activate()
{
    // A failed activation sends nothing.
    if (!Kovo_Behaviour_BTD_Base::Activate())
        return false;
    SendForEvent(KOVO_BTD_EVENT_ACTIVATED);
    return true;
}

void Kovo_Behaviour_BTD_SendMessages::Deactivate()
{
    SendForEvent(KOVO_BTD_EVENT_DEACTIVATED);
    Kovo_Behaviour_BTD_Base::Deactivate();
}

void Kovo_Behaviour_BTD_SendMessages::OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed)
{
    // Queued before the base finishes the node, so the child's result comes ahead of the
    // deactivation message.
    SendForEvent(bChildFailed ? KOVO_BTD_EVENT_CHILD_FAILED : KOVO_BTD_EVENT_CHILD_SUCCEEDED);
    Kovo_Behaviour_BTD_Base::OnChildFinished(rxChild, bChildFailed);
}

namespace Kovo_Behaviour_BTD_Base_Local
{
namespace
{
Tolva_Blackboard_Var_Ref GetStopwatchRef(Kovo_BehaviourParams_BTD_Stopwatch const& rxRecord)
{
    Tolva_Blackboard_Var_Ref xRef;
    xRef.m_uBlackboardHash = rxRecord.m_uBlackboardHash;
    xRef.m_uVariableHash = rxRecord.m_uVariableHash;
    return xRef;
}
} // namespace
} // namespace Kovo_Behaviour_BTD_Base_Local

bool Kovo_Behaviour_BTD_Stopwatch::Activate()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_Stopwatch>();
    // Both hashes are needed to name the variable; without them the stopwatch refuses to activate.
    if (!pxRecord || pxRecord->m_uBlackboardHash == 0u || pxRecord->m_uVariableHash == 0u)
        return false;
    Tolva_Blackboard_Var_Ref const xRef = Kovo_Behaviour_BTD_Base_Local::GetStopwatchRef(*pxRecord);
    if (pxRecord->m_bResetOnActivate)
    {
        // A variable that cannot be written stops the activation here, before the base is
        // activated.
        if (!DoSetBlackboardVar(xRef, Tolva_Any_Type(0.0f)))
            return false;
    }
    else
    {
        Tolva_Any_Type xValue;
        // When the time carries on from an earlier run, the variable must already hold a float to
        // add to.
        if (!DoGetBlackboardVar(xRef, xValue) || !xValue.GetValuePointer<float>())
            return false;
    }
    return Kovo_Behaviour_BTD_Base::Activate();
}

void Kovo_Behaviour_BTD_Stopwatch::DoUpdate(float fTimeStep)
{
    if (!IsActive() || IsFinished())
        return;
    if (auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_Stopwatch>())
    {
        Tolva_Blackboard_Var_Ref const xRef = Kovo_Behaviour_BTD_Base_Local::GetStopwatchRef(*pxRecord);
        Tolva_Any_Type xValue;
        if (DoGetBlackboardVar(xRef, xValue))
            if (float const* pfTime = xValue.GetValuePointer<float>())
                DoSetBlackboardVar(xRef, Tolva_Any_Type(*pfTime + fTimeStep));
    }
    Kovo_Behaviour_BTD_Base::DoUpdate(fTimeStep);
}

void Kovo_Behaviour_BTD_Stopwatch::Deactivate()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_Stopwatch>();
    if (pxRecord && pxRecord->m_bResetOnDeactivate)
        DoSetBlackboardVar(Kovo_Behaviour_BTD_Base_Local::GetStopwatchRef(*pxRecord), Tolva_Any_Type(0.0f));
    Kovo_Behaviour_BTD_Base::Deactivate();
}

Kovo_Behaviour_BTD_Blackboard::Kovo_Behaviour_BTD_Blackboard(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain)
{
}

// Defined where Tolva_Blackboard's full type is included, because destroying m_xBlackboard
// destroys the board it owns.
Kovo_Behaviour_BTD_Blackboard::~Kovo_Behaviour_BTD_Blackboard() = default;

bool Kovo_Behaviour_BTD_Blackboard::Activate()
{
    // Each activation drops the previous board and copies the record's again, so values set in an
    // earlier run do not carry over and the record's own board serves only as the pattern. If
    // there is none, or the allocation fails, the node still activates without a board.
    m_xBlackboard.reset();
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTD_Blackboard>();
    if (pxRecord && pxRecord->GetBlackboard())
        m_xBlackboard.reset(new (std::nothrow) Tolva_Blackboard(*pxRecord->GetBlackboard()));
    return Kovo_Behaviour_BTD_Base::Activate();
}

// Answers only for this node's own board, and with null for another name or before a board exists.
// The pointer is good until the next activation replaces the board.
Tolva_Blackboard* Kovo_Behaviour_BTD_Blackboard::GetBlackboard(unsigned int uNameHash) const
{
    return m_xBlackboard && m_xBlackboard->GetHashID() == uNameHash ? m_xBlackboard.get() : nullptr;
}

bool Kovo_Behaviour_BTD_Blackboard::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const
{
    // Reading and writing both find the board by its hash first, so a reference to a different
    // board is passed on as null.
    return Kovo_BehaviourTree_System::GetBoardVar(GetBlackboard(rxRef.m_uBlackboardHash), rxRef.m_uVariableHash, rxValue);
}

bool Kovo_Behaviour_BTD_Blackboard::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    return Kovo_BehaviourTree_System::SetBoardVar(GetBlackboard(rxRef.m_uBlackboardHash), rxRef.m_uVariableHash, rxValue);
}
