/*
 * Chooses a node for a behaviour tree in two forms, an action that chooses once when activated and
 * a condition that chooses when checked. Both take their settings from the params record, pass
 * them to Kovo_ChooseNode_Evaluate and write the chosen guid and class through the settings'
 * output. The shared functions hold what the two have in common: access to the tree system's
 * blackboards, the output write and the reading of older records. The condition also remembers its
 * last guid, so a check that comes too early for a new evaluation can repeat the earlier answer.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <atomic>
#include <memory>

// ---------------------------------------------------------------------------
// Shared.

Tolva_Blackboard* Kovo_Behaviour_ChooseNodeShared::GetBlackboard(unsigned int uNameHash)
{
    return Kovo_BehaviourTree_System::GetBlackboard(uNameHash);
}

bool Kovo_Behaviour_ChooseNodeShared::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue)
{
    return Kovo_BehaviourTree_System::GetBlackboardVar(rxRef, rxValue);
}

bool Kovo_Behaviour_ChooseNodeShared::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    return Kovo_BehaviourTree_System::SetBlackboardVar(rxRef, rxValue);
}

// Call this only for versions below kuRecordVersion and after the base record has been read. A
// version 1 tail with two items is the count 2, then a type word and item data twice, then 8
// closing bytes; other old versions have just the 8 bytes.
bool Kovo_Behaviour_ChooseNodeShared::ReadOldTail(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 1)
    {
        // The score items this version saved are read past and dropped.
        unsigned int uCount = 0;
        if (!xIn.Read(uCount))
            return false;
        // Tests the count against the room left, at 8 bytes an item, before the loop runs. A
        // damaged count in the billions is refused here instead of driving the loop.
        if (!xIn.HasRoomFor(uCount, 8))
        {
            Tolva_CommandConsole::Printf("Choose-node node record: %u score items do not fit the record", uCount);
            return false;
        }
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uType = 0;
            if (!xIn.Read(uType))
                return false;
            // The item exists only to parse its own data. The unique_ptr frees it at the end of
            // each pass and on the early returns.
            std::unique_ptr<Kovo_ChooseNode_ScoreItem> xItem(Kovo_ChooseNode_ScoreItem::Create(uType));
            // Without an item of that type there is no way to tell where its data ends, so the
            // rest of the record cannot be read.
            if (!xItem)
            {
                Tolva_CommandConsole::Printf("Choose-node node record: unknown score item type %u", uType);
                return false;
            }
            if (!xItem->ReadFromChunkStream(rxStream))
                return false;
            // The item read straight from rxStream, past this reader, which must catch up before
            // it takes the next type word or the closing bytes.
            xIn.Resynchronise();
        }
    }
    return xIn.Skip(8);
}

bool Kovo_Behaviour_ChooseNodeShared::WriteChoice(Kovo_Behaviour& rxBehaviour, Kovo_ChooseNode_Settings const& rxSettings,
                                                  Kovo_ChooseNode_Choice const& rxChoice)
{
    // Guid and class travel as one value, with the class widened to int as the user data. The
    // result is that of the write, so a refused output counts as a failed choice.
    Tolva_Any_Type const xValue(Tolva_GuidAndUserData{rxChoice.m_uGuid, static_cast<int>(rxChoice.m_usClass)});
    return rxSettings.m_xOutput.SetValue(rxBehaviour, xValue, Tolva_Any_Type());
}

// ---------------------------------------------------------------------------
// Action (109).

namespace
{
// Shared by all choose-node actions. Relaxed order is enough because it is only a tally and no
// other data is published through it.
std::atomic<unsigned int> s_uChooseNodeActionRuns{0};
} // namespace

unsigned int Kovo_Behaviour_BTA_ChooseNode::GetNumChoicesRun() { return s_uChooseNodeActionRuns.load(std::memory_order_relaxed); }

bool Kovo_Behaviour_BTA_ChooseNode::ChooseNode()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_ChooseNode>();
    if (!pxRecord)
        return false;
    // Counted before the evaluation, so choices that find nothing are included. A missing record
    // is not counted, and neither are the condition's evaluations.
    s_uChooseNodeActionRuns.fetch_add(1, std::memory_order_relaxed);
    Kovo_ChooseNode_Choice xChoice;
    if (!Kovo_ChooseNode_Evaluate(*this, pxRecord->m_xSettings, xChoice))
        return false;
    return Kovo_Behaviour_ChooseNodeShared::WriteChoice(*this, pxRecord->m_xSettings, xChoice);
}

bool Kovo_Behaviour_BTA_ChooseNode::Activate()
{
    if (!Kovo_Behaviour::Activate())
        return false;
    bool const bChosen = ChooseNode();
    // Finished in either case, because the choice is made once and never polled. Failed covers a
    // missing record, an evaluation without a result and an output that could not be written.
    SetFinished(true);
    SetFailed(!bChosen);
    return bChosen;
}

bool Kovo_Behaviour_BTA_ChooseNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, Kovo_Behaviour_ChooseNodeShared::kuRecordVersion, uVersion);
        eStart != READ_ON)
        return eStart == READ_SKIP;
    // The current version has no fields after the base; every older one still has a tail to read
    // past.
    return uVersion == Kovo_Behaviour_ChooseNodeShared::kuRecordVersion ||
           Kovo_Behaviour_ChooseNodeShared::ReadOldTail(rxStream, uVersion);
}

void Kovo_Behaviour_BTA_ChooseNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, Kovo_Behaviour_ChooseNodeShared::kuRecordVersion);
}

Tolva_Blackboard* Kovo_Behaviour_BTA_ChooseNode::GetBlackboard(unsigned int uNameHash) const
{
    return Kovo_Behaviour_ChooseNodeShared::GetBlackboard(uNameHash);
}

bool Kovo_Behaviour_BTA_ChooseNode::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const
{
    return Kovo_Behaviour_ChooseNodeShared::GetBlackboardVar(rxRef, rxValue);
}

bool Kovo_Behaviour_BTA_ChooseNode::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    return Kovo_Behaviour_ChooseNodeShared::SetBlackboardVar(rxRef, rxValue);
}

// ---------------------------------------------------------------------------
// Condition (919).

bool Kovo_Behaviour_BTC_CanChooseNode::ChooseNode(ConditionCheckContext uContext)
{
    // Reset before anything can fail, so the guid of an earlier choice does not survive a failed
    // one.
    m_uLastChosenGuid = 999;
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_CanChooseNode>();
    if (!pxRecord)
        return false;
    Kovo_ChooseNode_Choice xChoice;
    if (!Kovo_ChooseNode_Evaluate(*this, pxRecord->m_xSettings, xChoice))
        return false;
    // Stored before the context test, so a check that writes nothing still leaves its guid for
    // DoCheckCondition to write later.
    m_uLastChosenGuid = xChoice.m_uGuid;
    // Context 0 asks only whether a node can be chosen, so the output variable is left as it was.
    if (uContext == 0)
        return true;
    return Kovo_Behaviour_ChooseNodeShared::WriteChoice(*this, pxRecord->m_xSettings, xChoice);
}

// Either checks afresh and records the result, or answers from the last one. If guid 42 was stored
// by a context 0 check, an early check with another context writes 42 to the output without
// evaluating again.
bool Kovo_Behaviour_BTC_CanChooseNode::DoCheckCondition(ConditionCheckContext uContext)
{
    if (CanCheckCondition())
    {
        bool const bResult = CheckCondition(uContext);
        SetLastResult(bResult);
        OnConditionChecked();
        return bResult;
    }
    bool const bLast = GetLastResult();
    // Nothing needs writing when the caller wants no output or when the last answer was no; the
    // stored result is returned as it is.
    if (uContext == 0 || !bLast)
        return bLast;
    // Within the period the last choice is written again for a caller that
    // wants it.
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_CanChooseNode>();
    Kovo_ChooseNode_ScoreItem_ObjectType const* pxObjectType = pxRecord ? pxRecord->m_xSettings.GetObjectType() : nullptr;
    // Only the guid is remembered, so the class must come from the settings' object type. Without
    // one the choice cannot be rebuilt, and the answer is false even though the last result was
    // true. Passing this test also proves that pxRecord is not null.
    if (!pxObjectType)
        return false;
    Kovo_ChooseNode_Choice xChoice;
    xChoice.m_uGuid = m_uLastChosenGuid;
    xChoice.m_usClass = pxObjectType->GetObjectClassification();
    return Kovo_Behaviour_ChooseNodeShared::WriteChoice(*this, pxRecord->m_xSettings, xChoice);
}

bool Kovo_Behaviour_BTC_CanChooseNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // The same steps as StartActionRecord, written out because the base here is the condition
    // base. A newer record succeeds with nothing read after its version word.
    if (uVersion > Kovo_Behaviour_ChooseNodeShared::kuRecordVersion)
        return true;
    if (!Kovo_Behaviour_BTC_Base::ReadFromChunkStream(rxStream))
        return false;
    return uVersion == Kovo_Behaviour_ChooseNodeShared::kuRecordVersion ||
           Kovo_Behaviour_ChooseNodeShared::ReadOldTail(rxStream, uVersion);
}

void Kovo_Behaviour_BTC_CanChooseNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << Kovo_Behaviour_ChooseNodeShared::kuRecordVersion;
    // The base record must follow the version word directly, as the reader expects. The last
    // chosen guid is not saved.
    Kovo_Behaviour_BTC_Base::WriteToChunkStream(rxStream);
}

Tolva_Blackboard* Kovo_Behaviour_BTC_CanChooseNode::GetBlackboard(unsigned int uNameHash) const
{
    return Kovo_Behaviour_ChooseNodeShared::GetBlackboard(uNameHash);
}

bool Kovo_Behaviour_BTC_CanChooseNode::GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const
{
    return Kovo_Behaviour_ChooseNodeShared::GetBlackboardVar(rxRef, rxValue);
}

bool Kovo_Behaviour_BTC_CanChooseNode::SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue)
{
    return Kovo_Behaviour_ChooseNodeShared::SetBlackboardVar(rxRef, rxValue);
}
