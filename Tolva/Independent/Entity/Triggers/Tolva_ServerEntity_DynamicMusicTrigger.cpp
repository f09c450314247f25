/*
 * Turns a trigger event into one network message about music, chosen by a hash and a kind that
 * come from the record or from SetMusic. Each instance puts itself in a shared static list while
 * it is constructed and takes itself out when destroyed, and the lookup by hash walks that list.
 * OnTrigger changes no member and does not call the base version, so repeated triggers send the
 * same request again.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_DynamicMusicTrigger> Tolva_ServerEntity_DynamicMusicTrigger::s_xList(16);

Tolva_ServerEntity_DynamicMusicTrigger::Tolva_ServerEntity_DynamicMusicTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid)
{
    // The entity is listed before its record is read, so it sits in the list with music hash 0
    // until ReadFromChunkStream or SetMusic gives it one.
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_DynamicMusicTrigger::Tolva_ServerEntity_DynamicMusicTrigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive)
{
    s_xList.AddEntity(this);
}

// Must undo the AddEntity of the constructors, or FindEntityByHash would follow a dangling
// pointer. The base part still exists while this body runs, so GetGuid can be used here.
Tolva_ServerEntity_DynamicMusicTrigger::~Tolva_ServerEntity_DynamicMusicTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_DynamicMusicTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_DynamicMusicTrigger(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_DynamicMusicTrigger::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_DynamicMusicTrigger>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_DynamicMusicTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_ServerEntity_DynamicMusicTrigger* Tolva_ServerEntity_DynamicMusicTrigger::FindEntityByHash(unsigned int uHash)
{
    // Music hashes need not be unique, so the walk stops at the first match. Asking for hash 0
    // finds an entity that has no music set.
    for (Tolva_EntityHashTable_ConstIt<Tolva_ServerEntity_DynamicMusicTrigger> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->m_uMusicHash == uHash)
            return xIt.GetCurrent();
    return nullptr;
}

bool Tolva_ServerEntity_DynamicMusicTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_Trigger::IsBaseOrDerivativeOf(usClassID);
}

void Tolva_ServerEntity_DynamicMusicTrigger::OnTrigger()
{
    if (m_uMusicHash == 0)
        return;
    if (m_iKind == KIND_MUSIC_TRIGGER)
    {
        // Hash, the stop-automation byte, three unused bytes.
        unsigned char aucPayload[8] = {};
        std::memcpy(aucPayload, &m_uMusicHash, sizeof m_uMusicHash);
        aucPayload[4] = 1;
        if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgMusicTrigger, sizeof aucPayload, 0, nullptr))
        {
            std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
            Send(pxMessage, TOLVA_MSGTARGET_ALL_CLIENTS);
        }
        return;
    }
    // The kind is stored unchecked by both the record reader and SetMusic; a value such as 2 gets
    // this far and sends nothing.
    if (m_iKind != KIND_AUTOMATION_PRESET)
        return;
    // The preset is needed here only for its networking model, as the message carries just the
    // hash. A hash without a preset sends nothing, whereas kind 0 sends its hash without any
    // lookup.
    Tolva_DMS_Automation_Preset const* const pxPreset = Tolva_DMS_Automation::FindAutomationPresetByHash(m_uMusicHash);
    if (!pxPreset)
        return;
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgBeginAutomation, sizeof m_uMusicHash, 0, nullptr))
    {
        std::memcpy(pxMessage->pData, &m_uMusicHash, sizeof m_uMusicHash);
        bool const bOnEveryClient = pxPreset->GetNetworkingModel() == Tolva_FlowGraph::NETWORKING_MODEL_LOCAL;
        Send(pxMessage, bOnEveryClient ? TOLVA_MSGTARGET_ALL_CLIENTS : TOLVA_MSGTARGET_SERVER);
    }
}

bool Tolva_ServerEntity_DynamicMusicTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    unsigned int uHash = 0;
    int iKind = KIND_MUSIC_TRIGGER;
    // The reads run in record order and stop at the first failure. For version 2 the last test is
    // skipped, so the kind stays KIND_MUSIC_TRIGGER. Reading into locals leaves both members as
    // they were when the record is cut short.
    if (!xIn.Read(iVersion) || !xIn.Read(uHash) || (iVersion >= 3 && !xIn.Read(iKind)))
    {
        Tolva_CommandConsole::Printf("Dynamic music trigger %u: record cut short", GetGuid());
        return false;
    }
    m_uMusicHash = uHash;
    m_iKind = iKind;
    return true;
}

void Tolva_ServerEntity_DynamicMusicTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << m_uMusicHash << m_iKind;
}
