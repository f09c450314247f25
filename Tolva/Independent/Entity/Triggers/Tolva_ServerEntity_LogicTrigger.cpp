/*
 * Folds a list of input states into one boolean with a chosen operator and answers by sending one
 * of two message blocks. HandleMessage is the way in: input messages alter one stored state and
 * compare the combined result before and after, while the trigger message sends the block for the
 * present result. Nothing is cached, so EvaluateState walks the inputs on each call and
 * GetProperty reports the same value the messages act on. ReadFromChunkStream and
 * WriteToChunkStream must keep the same field order.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_LogicTrigger> Tolva_ServerEntity_LogicTrigger::s_xList(32);

namespace Tolva_ServerEntity_LogicTrigger_Local
{
namespace
{
constexpr char kszRecord[] = "Logic trigger";
} // namespace
} // namespace Tolva_ServerEntity_LogicTrigger_Local

Tolva_ServerEntity_LogicTrigger::Tolva_ServerEntity_LogicTrigger(unsigned short usClassID)
    : Tolva_ServerEntity_Activatable(usClassID, true)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_LogicTrigger::Tolva_ServerEntity_LogicTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

// Takes out what either constructor put into s_xList. It runs before the base destructors, so the
// guid is still there to look up.
Tolva_ServerEntity_LogicTrigger::~Tolva_ServerEntity_LogicTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_LogicTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_LogicTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_LogicTrigger::RegisterClass()
{
    // Create is overloaded; the cast picks the version that takes only a guid.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create), nullptr);
}

Tolva_Entity_Server* Tolva_ServerEntity_LogicTrigger::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_LogicTrigger>(rxStream, kusClassID, uGuid);
}

bool Tolva_ServerEntity_LogicTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID();
}

bool Tolva_ServerEntity_LogicTrigger::EvaluateState() const
{
    // Without this an empty AND would run through its loop and come out true. No inputs means off
    // under every operator.
    if (m_uInputCount == 0)
        return false;
    switch (m_uOperator)
    {
    case kuOperatorAnd:
        for (unsigned int u = 0; u < m_uInputCount; ++u)
            if ((m_pxInputs[u].uState & 1u) == 0)
                return false;
        return true;
    case kuOperatorOr:
        for (unsigned int u = 0; u < m_uInputCount; ++u)
            if ((m_pxInputs[u].uState & 1u) != 0)
                return true;
        return false;
    case kuOperatorXor:
    {
        // Folds whole state words and looks at bit 0 only at the end, so other bits in a state
        // have no effect. The result is odd parity: states 1, 1, 1 give true and 1, 1, 0 give
        // false.
        unsigned int uAll = 0;
        for (unsigned int u = 0; u < m_uInputCount; ++u)
            uAll ^= m_pxInputs[u].uState;
        return (uAll & 1u) != 0;
    }
    // ReadFromChunkStream stores the operator as it finds it, so an unknown value ends here: the
    // state is false and a trigger message sends the false block.
    default:
        return false;
    }
}

void Tolva_ServerEntity_LogicTrigger::SendBlockForState(bool bState) const
{
    (bState ? m_xTrueBlock : m_xFalseBlock).SendMessages(GetGuid(), 0.0f);
}

bool Tolva_ServerEntity_LogicTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgInputOn:
    case kusMsgInputOff:
    {
        Tolva_Message_Set_Input_State xPayload;
        // A payload that cannot be read still counts as handled, and no input changes.
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, "Logic trigger"))
            return true;
        for (unsigned int u = 0; u < m_uInputCount; ++u)
        {
            Tolva_LogicTriggerInput& rxInput = m_pxInputs[u];
            if (rxInput.uInputHash != xPayload.m_uInputHash)
                continue;
            // The combined state is taken on both sides of the bit change, since only a change of
            // the result is announced. With OR and states 1, 0, switching the second input on
            // leaves the result true and sends nothing; with XOR the result goes from true to
            // false and the false block is sent.
            bool const bBefore = EvaluateState();
            rxInput.uState = pxMessage->usMsgID == kusMsgInputOn ? (rxInput.uState | 1u) : (rxInput.uState & ~1u);
            bool const bAfter = EvaluateState();
            if (GetNotifyOnChange() && bBefore != bAfter && IsEntityActive())
                SendBlockForState(bAfter);
            // Stops at the first match, so a second input with the same hash keeps its state.
            return true;
        }
        return true;
    }
    case kusMsgTrigger:
        if (!Tolva_ActivatableRules::IsSwallowingMessages(*this) && IsEntityActive())
            SendBlockForState(EvaluateState());
        return true;
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

bool Tolva_ServerEntity_LogicTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (m_xPosition.GetProperty(uNameHash, rxOut))
        return true;
    if (uNameHash == kuPropState)
    {
        rxOut = EvaluateState();
        return true;
    }
    return Tolva_ServerEntity_Activatable::GetProperty(uNameHash, rxOut, xArgument);
}

void Tolva_ServerEntity_LogicTrigger::SetInputs(unsigned int uCount, Tolva_LogicTriggerInput const* pxInputs)
{
    Tolva_LevelLogicRecord::CopyList(m_pxInputs, m_uInputCount, uCount, pxInputs);
}

bool Tolva_ServerEntity_LogicTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_LogicTrigger_Local;
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    unsigned int uOperator = 0;
    unsigned int uCount = 0;
    if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszRecord))
        return false;
    if (!xIn.Read(uOperator))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    if (!Tolva_LevelLogicRecord::ReadCount(xIn, uCount, 8, kszRecord))
        return false;
    Tolva_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
    bool bHasPosition = false;
    // Older records lack these fields: the position then stays zero and marked as not set.
    if (iVersion >= 4 && (!xIn.Read(xPosition) || !xIn.ReadBool(bHasPosition)))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    Tolva_Entity_StaticMessageBlock xTrue;
    Tolva_Entity_StaticMessageBlock xFalse;
    if (!xTrue.ReadFromRecord(xIn, iVersion < 3) || !xFalse.ReadFromRecord(xIn, iVersion < 3))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    // A version 1 record has no such field and behaves as if notify on change were on.
    unsigned int uNotify = 1;
    if (iVersion >= 2 && !xIn.Read(uNotify))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    std::unique_ptr<Tolva_LogicTriggerInput[]> pxInputs(uCount ? new (std::nothrow) Tolva_LogicTriggerInput[uCount] : nullptr);
    if (uCount && !pxInputs)
    {
        Tolva_CommandConsole::Printf("%s record: no memory for %u inputs", kszRecord, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
        if (!xIn.Read(pxInputs[u].uInputHash) || !xIn.Read(pxInputs[u].uState))
            return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    if (!Tolva_LevelLogicRecord::SkipExtra(xIn, kszRecord))
        return false;
    // This class's fields change only from here on, after the last possible failure. The array and
    // its count must change together, because the loops over the inputs rely on the count.
    m_uOperator = uOperator;
    m_xPosition = Tolva_LevelLogicPosition(xPosition, bHasPosition);
    m_xTrueBlock = xTrue;
    m_xFalseBlock = xFalse;
    m_uNotifyOnChange = uNotify;
    m_pxInputs = std::move(pxInputs);
    m_uInputCount = uCount;
    // Messages drive all the work here, so there is nothing to do per update.
    SetNeverUpdates(true);
    return true;
}

void Tolva_ServerEntity_LogicTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << m_uOperator << m_uInputCount << GetPosition().x << GetPosition().y << GetPosition().z << HasPosition();
    m_xTrueBlock.WriteToChunkStream(rxStream);
    m_xFalseBlock.WriteToChunkStream(rxStream);
    rxStream << m_uNotifyOnChange;
    for (unsigned int u = 0; u < m_uInputCount; ++u)
        rxStream << m_pxInputs[u].uInputHash << m_pxInputs[u].uState;
    // Length of the extra part, none here; SkipExtra expects it at the end.
    rxStream << 0;
}
