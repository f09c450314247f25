/*
 * Decides when a stat trigger fires and carries its settings between the level record, the server
 * half and the client half. Both halves hold the same condition struct and answer ShouldTrigger
 * through its Test, which asks Shared_StatTracker for a value and latches a true result;
 * untriggering opens the latch again. The server half reads the condition from the chunk record
 * and sends it in the client create data. The client half is built from that create message and
 * then tests by itself in Update's course.
 */
#include "Project/Shared/Independent/StatTracker/Shared_ServerEntity_StatTrigger.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

// ---------------------------------------------------------------------------
// The condition

bool Shared_StatTrigger_Condition::Test()
{
    // Already fired: the value is not looked up again until OnUnTrigger opens the latch.
    if (m_bTriggered)
        return false;
    // Level 0 makes GetStatistic use the current level when the scope is the level scope. An
    // unknown statistic or scope gives null and so ends in the default result, whatever
    // m_uComparison holds.
    Tolva_Value const* const pxValue = Shared_StatTracker::GetStatistic(static_cast<int>(m_uScope), m_uStatistic, 0u);
    bool bResult = m_bDefaultResult;
    if (pxValue && pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT)
    {
        int const v = pxValue->GetInt();
        int const t = m_iThreshold;
        switch (m_uComparison)
        {
        case ESTATTRACKING_COMPARISON_EQUAL: bResult = v == t; break;
        case ESTATTRACKING_COMPARISON_NOT_EQUAL: bResult = v != t; break;
        case ESTATTRACKING_COMPARISON_LESS: bResult = v < t; break;
        case ESTATTRACKING_COMPARISON_GREATER: bResult = v > t; break;
        case ESTATTRACKING_COMPARISON_LESS_OR_EQUAL: bResult = v <= t; break;
        case ESTATTRACKING_COMPARISON_GREATER_OR_EQUAL: bResult = v >= t; break;
        // With threshold 5, both 15 and 0 pass, so a count that is still 0 fires at once; 7 leaves
        // 2 and fails. Threshold 0 is handled apart because the modulo would divide by zero.
        case ESTATTRACKING_COMPARISON_MULTIPLE_OF:
            // -1 first: the smallest int modulo -1 would overflow.
            bResult = t == 0 ? v == 0 : (t == -1 || v % t == 0);
            break;
        default:
            return false;
        }
    }
    // The latch is open when control gets here, so this can only close it; a false result leaves
    // the trigger ready for the next test.
    m_bTriggered = bResult;
    return bResult;
}

void Shared_StatTrigger_Condition::Write(Tolva_Chunk_Stream& rxStream) const
{
    // The order is the format: Read, and ReadFromChunkStream after its version word, take the
    // fields in this sequence. A field added here changes both the level record and the client
    // create data.
    rxStream << m_bTriggered << m_bNetworked << m_uStatistic << m_uScope << m_iThreshold << m_uComparison
             << m_bDefaultResult;
}

bool Shared_StatTrigger_Condition::Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Read into a local copy that replaces the condition after the last field has arrived, so old
    // and new settings are not mixed.
    Shared_StatTrigger_Condition xRead;
    if (!xIn.ReadBool(xRead.m_bTriggered) || !xIn.ReadBool(xRead.m_bNetworked) || !xIn.Read(xRead.m_uStatistic) ||
        !xIn.Read(xRead.m_uScope) || !xIn.Read(xRead.m_iThreshold) || !xIn.Read(xRead.m_uComparison) ||
        !xIn.ReadBool(xRead.m_bDefaultResult))
        return false;
    *this = xRead;
    return true;
}

// ---------------------------------------------------------------------------
// Server half

Tolva_EntityHashTable<Shared_ServerEntity_StatTrigger> Shared_ServerEntity_StatTrigger::s_xList(128);

Shared_ServerEntity_StatTrigger::Shared_ServerEntity_StatTrigger(unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Shared_ServerEntity_StatTrigger::~Shared_ServerEntity_StatTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Shared_ServerEntity_StatTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Shared_ServerEntity_StatTrigger(uGuid);
}

bool Shared_ServerEntity_StatTrigger::RegisterClass()
{
    if (!Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr))
        return false;
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Shared_ClientEntity_StatTrigger::CreateFromCreateMessage,
                                                           nullptr, false);
    return true;
}

bool Shared_ServerEntity_StatTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID() ||
           Tolva_ServerEntity_Trigger::IsBaseOrDerivativeOf(usClassID);
}

void Shared_ServerEntity_StatTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    if (m_xCondition.m_bNetworked)
        Tolva_ServerEntity_Trigger::MakeCreateMessage(uMachine, bFlagged);
}

void Shared_ServerEntity_StatTrigger::OnUnTrigger()
{
    // IsTriggered still answers true while the base untriggers; the latch opens afterwards, and
    // the next Test may fire again.
    Tolva_ServerEntity_Trigger::OnUnTrigger();
    m_xCondition.m_bTriggered = false;
}

bool Shared_ServerEntity_StatTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Stat trigger record: cut short before its version\n");
        return false;
    }
    // Not a failure: the condition stays as it is and the rest of the record is left unread.
    if (uVersion > kuRecordVersion)
        return true;
    // A version 0 record ends after the comparison, so the default result keeps the false of this
    // fresh struct.
    Shared_StatTrigger_Condition xRead;
    bool bRead = xIn.ReadBool(xRead.m_bTriggered) && xIn.ReadBool(xRead.m_bNetworked) && xIn.Read(xRead.m_uStatistic) &&
                 xIn.Read(xRead.m_uScope) && xIn.Read(xRead.m_iThreshold) && xIn.Read(xRead.m_uComparison);
    if (bRead && uVersion >= 1)
        bRead = xIn.ReadBool(xRead.m_bDefaultResult);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Stat trigger record (version %u): cut short\n", uVersion);
        return false;
    }
    // The saved latch comes along, so a trigger that had fired when it was written stays quiet
    // after loading until it is untriggered.
    m_xCondition = xRead;
    return true;
}

void Shared_ServerEntity_StatTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kuRecordVersion;
    m_xCondition.Write(rxStream);
}

void Shared_ServerEntity_StatTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToClientCreateStream(rxStream);
    m_xCondition.Write(rxStream);
}

// ---------------------------------------------------------------------------
// Client half

Shared_ClientEntity_StatTrigger::Shared_ClientEntity_StatTrigger(unsigned int uGuid)
    : Tolva_Entity(Shared_ServerEntity_StatTrigger::kusClassID, uGuid),
      Tolva_ClientEntity_Trigger(Shared_ServerEntity_StatTrigger::kusClassID, uGuid)
{
}

Tolva_Entity* Shared_ClientEntity_StatTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    Shared_ClientEntity_StatTrigger* const pxClient = new (std::nothrow) Shared_ClientEntity_StatTrigger(pxMessage->uEntityGuid);
    // The message that makes the entity also brings its settings. If they are damaged the entity
    // is still returned, with a condition that is not networked.
    if (pxClient)
        pxClient->HandleMessage(pxMessage);
    return pxClient;
}

bool Shared_ClientEntity_StatTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return Tolva_ClientEntity_Trigger::HandleMessage(pxMessage);
    // Without data the size is taken as 0, so the read fails and is reported.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    if (!ReadFromClientCreateStream(xIn))
        Tolva_CommandConsole::Printf("Stat trigger %u: create data of %u bytes is damaged; ignored\n", GetGuid(),
                                     pxMessage->uDataSize);
    return true;
}

bool Shared_ClientEntity_StatTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    return Tolva_ClientEntity_Trigger::ReadFromClientCreateStream(rxStream) && m_xCondition.Read(rxStream);
}

void Shared_ClientEntity_StatTrigger::Update()
{
    if (m_xCondition.m_bNetworked)
        Tolva_ClientEntity_Trigger::Update();
    if (m_xCondition.m_bTriggered && !IsEntityActive())
    {
        // Opened before the call, so the latch is already clear while the base's untrigger runs;
        // the server half opens it afterwards.
        m_xCondition.m_bTriggered = false;
        OnUnTrigger();
    }
}

void Shared_ClientEntity_StatTrigger::OnUnTrigger()
{
    Tolva_ClientEntity_Trigger::OnUnTrigger();
    m_xCondition.m_bTriggered = false;
}
