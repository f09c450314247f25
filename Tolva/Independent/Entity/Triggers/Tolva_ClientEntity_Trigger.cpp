/*
 * Client-side triggers that hold (event, block) pairs and send the blocks matching an event. The
 * pairs arrive by one of two routes, the create data or the level data, and each route replaces
 * them only once its reading has succeeded. From then on the activation, trigger and destruction
 * hooks all pass through SendMessages, which does nothing unless the subclass lets this machine
 * send.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_ClientEntity_Trigger::Tolva_ClientEntity_Trigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_Activatable(usClassID, uGuid)
{
    AddToUpdateableList();
}

Tolva_ClientEntity_Trigger::~Tolva_ClientEntity_Trigger() { RemoveFromUpdateableList(); }

// Nothing remembers an earlier firing: while ShouldTrigger stays true, OnTrigger runs again on
// every update, so a subclass that wants one firing must make its own condition false.
void Tolva_ClientEntity_Trigger::Update() { Tolva_ActivatableRules::UpdateTrigger(*this); }

bool Tolva_ClientEntity_Trigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iCount = 0;
    if (!xIn.Read(iCount))
    {
        Tolva_CommandConsole::Printf("Client trigger %u: create data cut short before its count", GetGuid());
        return false;
    }
    // The sign is tested before the cast, since -1 would become 4294967295. The room test runs
    // before the allocation, so a damaged count cannot ask for a huge array; a count of 1000 needs
    // at least 4000 bytes left.
    if (iCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 4))
    {
        Tolva_CommandConsole::Printf("Client trigger %u: %d event pairs cannot fit in the create data; refused", GetGuid(), iCount);
        return false;
    }
    // Only the count drops to 0 and an earlier array stays held, so read GetEvents no further than
    // GetEventCount.
    if (iCount == 0)
    {
        m_iEventCount = 0;
        return true;
    }
    std::unique_ptr<Tolva_EventAndMessage[]> pxEvents(new (std::nothrow) Tolva_EventAndMessage[static_cast<unsigned int>(iCount)]);
    if (!pxEvents)
    {
        Tolva_CommandConsole::Printf("Client trigger %u: no memory for %d event pairs", GetGuid(), iCount);
        return false;
    }
    // Pairs are filled into a local array; a failure halfway frees it and leaves the member pairs
    // and their count as they were.
    for (int i = 0; i < iCount; ++i)
    {
        Tolva_EventAndMessage& rxEntry = pxEvents[static_cast<unsigned int>(i)];
        if (!xIn.Read(rxEntry.usEventID) || !rxEntry.xBlock.ReadFromRecord(xIn, false))
        {
            Tolva_CommandConsole::Printf("Client trigger %u: create data cut short in pair %d of %d", GetGuid(), i, iCount);
            return false;
        }
    }
    m_pxEvents = std::move(pxEvents);
    m_iEventCount = iCount;
    return true;
}

void Tolva_ClientEntity_Trigger::SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock)
{
    rxBlock.SendMessagesForTriggeringEntity(GetGuid(), GetTriggeringEntity());
}

bool Tolva_ClientEntity_Trigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_Server::SkippedServerData xSkipped;
    xSkipped.bReadEvents = true;
    Status ucStatus = GetStatus();
    // Both records must parse before any member changes, and the trigger version is read second
    // because it follows the activatable record in the stream.
    if (!Tolva_ServerEntity_Activatable::ParseChunkStream(rxStream, ucStatus, nullptr, &xSkipped) ||
        !Tolva_ServerEntity_Trigger::ReadTriggerVersion(rxStream))
        return false;
    SetOwnStatusByte(ucStatus);
    SetFlag(kFlagStatusInitialised, false);
    // Server records before version 3 carry no block indices: no pairs kept.
    m_iEventCount = xSkipped.pxEvents ? xSkipped.iEventCount : 0;
    // The move comes after the count is taken, because it empties the pointer that the count
    // depends on.
    m_pxEvents = std::move(xSkipped.pxEvents);
    return true;
}

void Tolva_ClientEntity_Trigger::OnActivation()
{
    SendMessages(0);
    Reset();
}

void Tolva_ClientEntity_Trigger::OnDeactivation() { SendMessages(1); }

void Tolva_ClientEntity_Trigger::OnTrigger() { SendMessages(Tolva_ServerEntity_Trigger::kiEventTriggered); }

void Tolva_ClientEntity_Trigger::OnUnTrigger() { SendMessages(Tolva_ServerEntity_Trigger::kiEventUnTriggered); }

void Tolva_ClientEntity_Trigger::OnDestruction()
{
    // The blocks go out before the base marks the entity destroyed, after which HandleMessage
    // swallows whatever reaches it.
    SendMessages(Tolva_ServerEntity_Trigger::kiEventDestroyed);
    Tolva_ClientEntity_Activatable::OnDestruction();
}

void Tolva_ClientEntity_Trigger::SendMessages(int iEvent)
{
    if (!SendMessagesOnClient())
        return;
    // Several pairs may share an event. With pairs (2, A), (1, B), (2, C), event 2 sends A and
    // then C.
    for (int i = 0; i < m_iEventCount; ++i)
    {
        Tolva_EventAndMessage& rxEntry = m_pxEvents[static_cast<unsigned int>(i)];
        if (rxEntry.usEventID == iEvent)
            SendMessageBlock(rxEntry.xBlock);
    }
}
