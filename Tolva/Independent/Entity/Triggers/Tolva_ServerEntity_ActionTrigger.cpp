/*
 * Triggers set off by a key rather than by a condition in the world. Every instance enters a
 * static table on construction and leaves it on destruction, and TriggerAction walks that table on
 * the server to mark matches pending. The mark is picked up later through ShouldTrigger, and
 * OnTrigger clears it and sends the events. A client holds no marks of its own making: its call
 * becomes a message whose handler runs the same function on the server.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_ActionTrigger> Tolva_ServerEntity_ActionTrigger::s_xList(16);

Tolva_ServerEntity_ActionTrigger::Tolva_ServerEntity_ActionTrigger(unsigned short usClassID, bool bActive)
    : Tolva_ServerEntity_Trigger(usClassID, bActive)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_ActionTrigger::Tolva_ServerEntity_ActionTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Trigger(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

// GetGuid still answers here because the base classes are destroyed after this body.
Tolva_ServerEntity_ActionTrigger::~Tolva_ServerEntity_ActionTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_ActionTrigger::Create(unsigned int uGuid)
{
    // Gives null when there is no memory, rather than throwing.
    return new (std::nothrow) Tolva_ServerEntity_ActionTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_ActionTrigger::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    RegisterMessageHandlers();
}

Tolva_Entity_Server* Tolva_ServerEntity_ActionTrigger::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_ActionTrigger>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_ActionTrigger::OnTrigger()
{
    // Cleared before the events go out. Otherwise a trigger that stays active would fire on every
    // update, and a new mark made while the blocks are being sent would be wiped.
    m_bPending = false;
    Tolva_ServerEntity_Trigger::OnTrigger();
    // Once off, the trigger ignores further keys until something activates it again, because
    // TriggerAction skips inactive ones.
    if (m_bDeactivateAfterFiring)
        SetEntityActive(false);
}

void Tolva_ServerEntity_ActionTrigger::TriggerAction(unsigned int uKey)
{
    if (Tolva_Network::IsServer())
    {
        for (Tolva_EntityHashTable_It<Tolva_ServerEntity_ActionTrigger> xIt(s_xList, false); xIt.GetCurrent(); xIt.Next())
        {
            Tolva_ServerEntity_ActionTrigger* const pxTrigger = xIt.GetCurrent();
            // Marks are not counted: the same key twice before the next update gives one firing.
            // If two triggers hold key 7 and one is inactive, only the active one is marked, and
            // the other does not get the key later.
            if (pxTrigger->IsEntityActive() && pxTrigger->m_uActionKey == uKey)
                pxTrigger->m_bPending = true;
        }
        return;
    }
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgTriggerAction, sizeof(uKey), 0, nullptr);
    // With no message to fill, the key is dropped and the caller is not told.
    if (!pxMessage)
        return;
    *static_cast<unsigned int*>(pxMessage->pData) = uKey;
    pxMessage->uTargetGuid = 0;
    pxMessage->uEntityGuid = TOLVA_GUID_NONE;
    Tolva_Network::Send(pxMessage, true, true);
}

bool Tolva_ServerEntity_ActionTrigger::HandleTriggerActionMessage(Tolva_Message const* pxMessage)
{
    if (Tolva_Network_MessageTable::HasPayload(pxMessage, 4))
        TriggerAction(Tolva_Network_MessageTable::Word(pxMessage, 0));
    return true;
}

void Tolva_ServerEntity_ActionTrigger::RegisterMessageHandlers()
{
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, kusMsgTriggerAction, &HandleTriggerActionMessage);
}

bool Tolva_ServerEntity_ActionTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // The reader lives only in this block, so it is gone before the base class reads on from
        // the same stream.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Action trigger record: cut short before its version");
            return false;
        }
    }
    if (uVersion != kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Action trigger %u: record version %u is not known; kept as constructed", GetGuid(), uVersion);
        return true;
    }
    if (!Tolva_ServerEntity_Trigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uKey = 0;
    bool bDeactivate = true;
    // Both values are read into locals, so a record cut short here changes neither the key nor the
    // flag.
    if (!xIn.Read(uKey) || !xIn.ReadBool(bDeactivate))
        return Tolva_LevelLogicRecord::CutShort("Action trigger", 0);
    m_uActionKey = uKey;
    m_bDeactivateAfterFiring = bDeactivate;
    return true;
}

void Tolva_ServerEntity_ActionTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must match ReadFromChunkStream: version, trigger record, key, then the flag.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
    rxStream << m_uActionKey << m_bDeactivateAfterFiring;
}
