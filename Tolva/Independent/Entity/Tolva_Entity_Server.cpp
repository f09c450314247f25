/*
 * Runs the server side of an entity: it registers under its guid at construction, passes authored
 * events along a chain of proxy entities, sends create, activate and destroy messages to the
 * client halves, and reads and writes its part of a chunk record. Creation data is built in one
 * shared stream and reduced to a message without payload when it equals what the level already
 * supplies. Loading parses the whole record into a temporary before touching the entity, and
 * PostLoadInitialise then applies the stored active state. Two flag bits carry the client-update
 * setting over a deactivation so that activation can restore it.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Expression.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <vector>

// Deactivation leaves an entity in this table, so a lookup by guid can return an inactive one; a
// caller that cares must test for it, as SendMessagesForEvent does.
Tolva_EntityHashTable<Tolva_Entity_Server> Tolva_Entity_Server::s_xList(1024);
// Membership is paired with kServerFlagIsUpdateable in the entity's own flags. Join and leave
// through AddToUpdateableList and RemoveFromUpdateableList so that list and flag stay in step.
Tolva_Classified_List<Tolva_Entity_Server> Tolva_Entity_Server::s_xUpdateableList(8);

namespace Tolva_Entity_Server_Local
{
namespace
{
// Property of an entity that yields the blackboard its expressions read.
constexpr unsigned int kuPropBlackboard = 0x4D04EFF1u;

// Create messages are written here; a 169 copies its payload out before the
// next create message may rewrite or grow the buffer.
Tolva_Chunk_Memory_Stream& GetClientCreateStream()
{
    // Built on the first call and shared by all server entities from then on, so its contents hold
    // only until the next create message is written.
    static Tolva_Chunk_Memory_Stream s_xClientCreateStream(Tolva_Entity_Server::kuClientCreateStreamSize);
    return s_xClientCreateStream;
}

// What one record of any version holds. Reading never goes past the record:
// the event count is checked against the bytes left before anything is
// allocated.
struct ServerRecord
{
    unsigned int uVersion = 0;
    // False for versions below 2, of which only the version word is read; ReadFromChunkStream then
    // leaves the entity as it was and still reports success.
    bool bHasFields = false;
    unsigned int uBlueprintHash = 0;
    unsigned int uBlueprintTypeHash = 0;
    bool bHasStatus = false; // version 3 and up
    Tolva_Entity::Status ucStatus = 1;
    // Version 2 has no such byte, so this stays 1 there. A load ignores that default and keeps the
    // entity's present value, while a skip reports the 1.
    Tolva_Entity::Status ucTemplateInstanceStatus = 1;
    bool bActiveOnly = false; // version 2: only the active word
    // Stored from version 6 on; older records leave the default.
    bool bFreezable = true;
    // Filled in whether or not the events are kept, so it can be above zero while xEvents is
    // empty.
    int iEventCount = 0;
    std::vector<Tolva_EventAndMessage> xEvents;
};

// Shared by loading and skipping. The events are parsed even when bKeepEvents is false, so a skip
// moves through the same bytes and refuses the same damaged records as a load. On false, rxOut may
// be partly filled and must not be used.
bool ReadServerRecord(Tolva_Chunk_Stream& rxStream, ServerRecord& rxOut, bool bKeepEvents)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(rxOut.uVersion))
    {
        Tolva_CommandConsole::Printf("Server entity record: cut short before its version");
        return false;
    }
    unsigned int const uVersion = rxOut.uVersion;
    if (uVersion < 2)
        return true;
    rxOut.bHasFields = true;
    if (!xIn.Read(rxOut.uBlueprintHash) || !xIn.Read(rxOut.uBlueprintTypeHash))
    {
        Tolva_CommandConsole::Printf("Server entity record (version %u): cut short in its blueprint", uVersion);
        return false;
    }
    if (uVersion == 2)
    {
        int iActive = 0;
        if (!xIn.Read(iActive))
        {
            Tolva_CommandConsole::Printf("Server entity record (version 2): cut short in its status");
            return false;
        }
        rxOut.bActiveOnly = true;
        // The active word is a full int here and any nonzero value counts as active: 256 gives 1,
        // where a cast to a byte would give 0.
        rxOut.ucStatus = iActive != 0 ? 1 : 0;
    }
    else
    {
        unsigned char ucStatus = 0, ucTemplate = 0;
        if (!xIn.Read(ucStatus) || !xIn.Read(ucTemplate))
        {
            Tolva_CommandConsole::Printf("Server entity record (version %u): cut short in its status", uVersion);
            return false;
        }
        // Versions 3 and 4 stored the two as bools; later ones store the status bytes.
        bool const bBools = uVersion <= 4;
        rxOut.bHasStatus = true;
        // A stored 4 becomes 1 in a version 4 record but stays 4 in a version 5 one, where the
        // byte is a set of status bits.
        rxOut.ucStatus = bBools ? (ucStatus != 0 ? 1 : 0) : ucStatus;
        rxOut.ucTemplateInstanceStatus = bBools ? (ucTemplate != 0 ? 1 : 0) : ucTemplate;
        // Versions 3 and 4 hold two more bools, read only to step over them; left unread, their
        // bytes would be taken for the event count. Version 5 holds no flag here, and version 6
        // and up hold the single freezable flag.
        if (uVersion <= 4)
        {
            bool bDiscard = false;
            if (!xIn.ReadBool(bDiscard) || !xIn.ReadBool(bDiscard))
            {
                Tolva_CommandConsole::Printf("Server entity record (version %u): cut short in its flags", uVersion);
                return false;
            }
        }
        else if (uVersion >= 6 && !xIn.ReadBool(rxOut.bFreezable))
        {
            Tolva_CommandConsole::Printf("Server entity record (version %u): cut short in its flags", uVersion);
            return false;
        }
    }
    if (!xIn.Read(rxOut.iEventCount))
    {
        Tolva_CommandConsole::Printf("Server entity record (version %u): cut short before its event count", uVersion);
        return false;
    }
    // The sign is tested before the cast, since -1 would turn into 4294967295. Counting 4 bytes an
    // event, 10 events need 40 bytes left in the record, so a damaged count of a million in a
    // short record is refused before the resize below.
    if (rxOut.iEventCount < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(rxOut.iEventCount), 4))
    {
        Tolva_CommandConsole::Printf("Server entity record (version %u): %d events cannot fit in the record", uVersion,
                                     rxOut.iEventCount);
        return false;
    }
    // Version 2 and 3 stored a second word per entry that is no block index.
    bool const bDropBlocks = uVersion <= 3;
    if (bKeepEvents)
        rxOut.xEvents.resize(static_cast<unsigned int>(rxOut.iEventCount));
    for (int i = 0; i < rxOut.iEventCount; ++i)
    {
        Tolva_EventAndMessage xEntry;
        if (!xIn.Read(xEntry.usEventID) || !xEntry.xBlock.ReadFromRecord(xIn, bDropBlocks))
        {
            Tolva_CommandConsole::Printf("Server entity record (version %u): cut short in event %d of %d", uVersion, i,
                                         rxOut.iEventCount);
            return false;
        }
        if (bKeepEvents)
            rxOut.xEvents[static_cast<unsigned int>(i)] = xEntry;
    }
    return true;
}
} // namespace
} // namespace Tolva_Entity_Server_Local

Tolva_Entity_Server::Tolva_Entity_Server(unsigned short usClassID, unsigned int uGuid) : Tolva_Entity(usClassID, uGuid)
{
    // The guid has to be settled before the joins that follow, because the table and the
    // client-update lists find an entity by it.
    if (uGuid == TOLVA_GUID_NONE)
        SetGuid(Tolva_Entity_Links::TakeRunTimeGuid());
    AddToList();
    Tolva_Entity_Links::PeriodicAdd(this);
    AddToUpdateableList();
}

Tolva_Entity_Server::~Tolva_Entity_Server()
{
    // This and the removals below need the guid and the server flags, which are still intact here
    // because the base destructor has not run yet.
    Tolva_NetMsg_System::EntityDestroyed(GetGuid());
    // An every-frame entity that went off and came on again holds a periodic
    // entry too: leave both lists, or the constant list keeps a dead pointer.
    Tolva_Entity_Links::PeriodicRemove(this);
    Tolva_Entity_Links::ConstantErase(this);
    RemoveFromUpdateableList();
    RemoveFromList();
    Tolva_Entity_Links::PeriodicWorkerRemove(this);
    // The base destructor leaves the destroy list.
}

void Tolva_Entity_Server::AddToList() { Tolva_Entity_ListMembership<Tolva_Entity_Server>::JoinTable(s_xList, this, "server"); }

void Tolva_Entity_Server::RemoveFromList() { Tolva_Entity_ListMembership<Tolva_Entity_Server>::LeaveTable(s_xList, this); }

void Tolva_Entity_Server::AddToUpdateableList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Server>::Join(s_xUpdateableList, this, m_ucServerFlags, kServerFlagIsUpdateable);
}

void Tolva_Entity_Server::RemoveFromUpdateableList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Server>::Leave(s_xUpdateableList, this, m_ucServerFlags, kServerFlagIsUpdateable);
}

void Tolva_Entity_Server::SetNeverUpdates(bool bNever)
{
    if (bNever)
        RemoveFromUpdateableList();
    else
        AddToUpdateableList();
}

// Below zero means there is no periodic entry; zero is the always-update mode, which
// OnEntityDeactivate relies on when it saves the setting.
int Tolva_Entity_Server::GetClientUpdateMode() const { return Tolva_Entity_Links::PeriodicMode(GetGuid()); }

void Tolva_Entity_Server::SetAlwaysUpdateClient(bool bAlways) { Tolva_Entity_Links::PeriodicSetAlways(this, bAlways); }

void Tolva_Entity_Server::SetNeverUpdateClient() { Tolva_Entity_Links::PeriodicRemove(this); }

void Tolva_Entity_Server::RequestClientUpdate() { Tolva_Entity_Links::PeriodicUpdateNeeded(this); }

bool Tolva_Entity_Server::IsInClientUpdateLists() const
{
    return Tolva_Entity_Links::ConstantHolds(GetGuid()) || Tolva_Entity_Links::PeriodicMode(GetGuid()) >= 0;
}

// Switching off does not bring back the earlier periodic mode: an entity that was periodic without
// the always setting, then switched to every frame and back, comes out as always updating.
void Tolva_Entity_Server::SetUpdateClientEveryFrame(bool bEveryFrame)
{
    if (bEveryFrame)
    {
        if (Tolva_Entity_Links::ConstantHolds(GetGuid()))
            return;
        // The periodic entry goes first, so that the entity is not served from both lists.
        Tolva_Entity_Links::PeriodicRemove(this);
        Tolva_Entity_Links::ConstantInsert(this);
        return;
    }
    if (Tolva_Entity_Links::PeriodicMode(GetGuid()) >= 0)
        return;
    Tolva_Entity_Links::ConstantErase(this);
    Tolva_Entity_Links::PeriodicSetAlways(this, true);
}

// Sends the entity's own blocks for the event, then those of its proxy, the proxy's proxy and so
// on. The walk ends at an entity without a proxy, at a proxy that is not found or not active, or
// at a loop. The starting entity's own active state is not tested, so it can still send its
// deactivation event.
void Tolva_Entity_Server::SendMessagesForEvent(int iEvent)
{
    // Proxy chains are authored acyclic, but a damaged level can close a
    // loop: a guid met twice ends the walk instead of sending for ever.
    // The list is only filled once there is a proxy to follow, so the usual
    // entity without one allocates nothing.
    std::vector<unsigned int> xVisited;
    Tolva_Entity_Server* pxEntity = this;
    for (;;)
    {
        unsigned int const uGuid = pxEntity->GetGuid();
        for (int i = 0; i < pxEntity->m_iEventCount; ++i)
        {
            Tolva_EventAndMessage& rxEntry = pxEntity->m_pxEvents[static_cast<unsigned int>(i)];
            // One event may have several entries; the loop does not stop at the first match, so
            // they go out in table order.
            if (rxEntry.usEventID == iEvent)
                SendMessageBlock(rxEntry.xBlock);
        }
        unsigned int const uProxy = pxEntity->m_uProxyTriggerGuid;
        if (uProxy == TOLVA_GUID_NONE)
            return;
        // The current guid is added before the proxy is looked for, so an entity that is its own
        // proxy is caught too. With A leading to B and B back to A, both send once: at B the list
        // holds A and B, the proxy A is found in it, and the walk stops.
        xVisited.push_back(uGuid);
        for (unsigned int uSeen : xVisited)
        {
            if (uSeen == uProxy)
            {
                Tolva_CommandConsole::Printf("Server entity %u: proxy trigger chain loops back to %u; stopped", GetGuid(), uProxy);
                return;
            }
        }
        pxEntity = s_xList.FindEntity(uProxy, true);
        if (!pxEntity || !pxEntity->IsEntityActive())
            return;
    }
}

void Tolva_Entity_Server::AddProxyTriggerGuid(unsigned int uGuid)
{
    // The first proxy wins. After adding 5 and then 7 the proxy is still 5; removing 7 changes
    // nothing, and only removing 5 makes room for another.
    if (uGuid != TOLVA_GUID_NONE && m_uProxyTriggerGuid == TOLVA_GUID_NONE)
        m_uProxyTriggerGuid = uGuid;
}

void Tolva_Entity_Server::RemoveProxyTriggerGuid(unsigned int uGuid)
{
    if (m_uProxyTriggerGuid == uGuid)
        m_uProxyTriggerGuid = TOLVA_GUID_NONE;
}

void Tolva_Entity_Server::SetEvents(unsigned int uCount, Tolva_EventAndMessage const* pxEntries)
{
    // The old table is freed here, before the copy, so pxEntries must not point into it. With a
    // count of 0 the table becomes null and pxEntries is never read.
    m_pxEvents.reset(uCount ? new Tolva_EventAndMessage[uCount] : nullptr);
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxEvents[u] = pxEntries[u];
    m_iEventCount = static_cast<int>(uCount);
}

void Tolva_Entity_Server::SetThisAndClientsAsDestroyed()
{
    SetAsDestroyed();
    // The entity is already marked as destroyed at this point; if no message can be made, only the
    // notice to the clients is lost.
    if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgDestroy, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

// Must run after ReadFromChunkStream, which only stores the status; the active bit takes effect
// through the SetEntityActive call made here.
void Tolva_Entity_Server::PostLoadInitialise() { SetEntityActive((GetStatus() & kStatusActive) != 0); }

bool Tolva_Entity_Server::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    // The message's uEntityGuid names the machine that asked, not an entity, and the answer goes
    // to that machine alone unless it is TOLVA_GUID_NONE. Classes without a create message leave
    // the request to the base class.
    case kusMsgRequestCreate:
        if (!GetHasCreateMessage())
            break;
        MakeCreateMessage(pxMessage->uEntityGuid, Tolva_Entity_Links::PeriodicMode(GetGuid()) < 0);
        return true;
    case kusMsgEvaluateExpression:
    {
        // An empty or unreadable expression still counts as handled, so the base class does not
        // see the message.
        if (!pxMessage->pData || pxMessage->uDataSize == 0)
            return true;
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->uDataSize);
        Tolva_Any_Expression xExpression;
        if (!xExpression.ReadFromChunkStream(xStream))
            return true;
        // Stays default-constructed when the entity has no blackboard property or it holds another
        // type; the expression is evaluated all the same.
        Tolva_Blackboard_Fetcher xFetcher;
        Tolva_Any_Type xBlackboard;
        if (GetProperty(Tolva_Entity_Server_Local::kuPropBlackboard, xBlackboard, Tolva_Any_Type()))
            if (Tolva_Blackboard_Fetcher const* pxFetcher = xBlackboard.GetValuePointer<Tolva_Blackboard_Fetcher>())
                xFetcher = *pxFetcher;
        Tolva_Any_Expression::Context const xContext(GetGuid(), xFetcher, GetBlueprintTypeHash(), GetBlueprintHash());
        Tolva_Any_Type xResult;
        xExpression.Evaluate(xResult, xContext);
        return true;
    }
    case kusMsgDestroy:
        SetThisAndClientsAsDestroyed();
        return true;
    default:
        break;
    }
    return Tolva_Entity::HandleMessage(pxMessage);
}

void Tolva_Entity_Server::OnEntityActivateMessage()
{
    // Sent before the client check, so that events work for entities that have no client half.
    SendMessagesForEvent(kiEventActivated);
    if (!HasClientEntities())
        return;
    // Mirrors OnEntityDeactivateMessage: a class with a create message has its client half
    // destroyed on deactivation and so needs a full create here, while the others only switch
    // theirs off and on.
    if (GetHasCreateMessage())
    {
        MakeCreateMessage(TOLVA_GUID_NONE, Tolva_Entity_Links::PeriodicMode(GetGuid()) < 0);
        return;
    }
    if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgActivate, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

void Tolva_Entity_Server::OnEntityDeactivateMessage()
{
    SendMessagesForEvent(kiEventDeactivated);
    if (!HasClientEntities())
        return;
    unsigned short const usID = GetHasCreateMessage() ? kusMsgDestroy : kusMsgDeactivate;
    if (Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usID, 0, 0, nullptr))
    {
        pxMessage->bGuaranteed = true;
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    }
}

void Tolva_Entity_Server::OnEntityDeactivate()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Server>::OnDeactivate(s_xUpdateableList, this, m_ucServerFlags, kServerFlagIsUpdateable,
                                                                   kServerFlagWasUpdateable);
    if (IsInClientUpdateLists())
    {
        m_ucServerFlags |= kServerFlagWasInClientUpdateList;
        // The mode has to be read before PeriodicRemove below; after it the entry is gone and the
        // always setting could not be told.
        if (GetClientUpdateMode() == 0)
            m_ucServerFlags |= kServerFlagWasAlwaysUpdate;
        else
            m_ucServerFlags &= static_cast<unsigned char>(~kServerFlagWasAlwaysUpdate);
        Tolva_Entity_Links::PeriodicRemove(this);
    }
    else
        m_ucServerFlags &= static_cast<unsigned char>(~kServerFlagWasInClientUpdateList);
}

void Tolva_Entity_Server::OnEntityActivate()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Server>::OnActivate(s_xUpdateableList, this, m_ucServerFlags, kServerFlagIsUpdateable,
                                                                 kServerFlagWasUpdateable);
    // An entity that had left the lists through SetNeverUpdateClient had this flag cleared on
    // deactivation, so activation does not put it back.
    if (m_ucServerFlags & kServerFlagWasInClientUpdateList)
        SetAlwaysUpdateClient((m_ucServerFlags & kServerFlagWasAlwaysUpdate) != 0);
}

bool Tolva_Entity_Server::GetHasCreateMessage() const { return Tolva_Entity_Links::ClassHasCreateMessage(GetClassID()); }

Tolva_Chunk_Memory_Stream& Tolva_Entity_Server::AcquireCreateStream() const
{
    Tolva_Chunk_Memory_Stream& rxStream = Tolva_Entity_Server_Local::GetClientCreateStream();
    // Rewinding makes the position after writing equal the payload length. If the last message
    // took 40 bytes and this one writes 12, the length is 12 and the 28 old bytes behind it are
    // not sent.
    rxStream.SetPosition(0);
    return rxStream;
}

void Tolva_Entity_Server::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    Tolva_Chunk_Memory_Stream& rxStream = AcquireCreateStream();
    WriteToClientCreateStream(rxStream);
    unsigned int const uLength = rxStream.GetPosition();
    // Fetched only after the write, which may have moved the buffer.
    unsigned char const* const pucBytes = rxStream.GetBuffer();
    void const* pStored = nullptr;
    unsigned int uStoredSize = 0;
    // Compares the fresh bytes with the creation data stored for this guid. Size and content must
    // both match; two empty payloads match without memcmp being given pointers that may be null.
    // When no stored data is found, the payload is sent.
    bool const bSameAsLevel = Tolva_Entity_Links::GetClientCreateData(GetGuid(), pStored, uStoredSize) &&
                              uStoredSize == uLength && (uLength == 0 || std::memcmp(pStored, pucBytes, uLength) == 0);
    // A 169 owns a copy of the stream's bytes: the next create message
    // rewrites (and may reallocate) the shared stream before this one is out.
    Tolva_Message* const pxMessage =
        bSameAsLevel ? Tolva_Network::CreateMessage(kusMsgCreateFromChunkData, 0, GetClassID(), nullptr)
                     : Tolva_Network::CreateMessage(kusMsgCreateWithPayload, uLength, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (!bSameAsLevel && uLength)
        std::memcpy(pxMessage->pData, pucBytes, uLength);
    SendCreateMessage(pxMessage, uMachine, bFlagged);
}

// Leaves out the comparison made by MakeCreateMessage, so the receiver gets the bytes even when
// they equal the level's data.
void Tolva_Entity_Server::SendCreateMessageWithPayload(unsigned int uMachine, bool bFlagged)
{
    Tolva_Chunk_Memory_Stream& rxStream = AcquireCreateStream();
    WriteToClientCreateStream(rxStream);
    unsigned int const uLength = rxStream.GetPosition();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgCreateWithPayload, uLength, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    if (uLength)
        std::memcpy(pxMessage->pData, rxStream.GetBuffer(), uLength);
    SendCreateMessage(pxMessage, uMachine, bFlagged);
}

void Tolva_Entity_Server::SendCreateMessage(Tolva_Message* pxMessage, unsigned int uMachine, bool bFlagged) const
{
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = GetGuid();
    // MakeCreateMessage's callers here pass true when the entity has no periodic entry, so the
    // create message of a periodically updated entity goes out without the guarantee.
    pxMessage->bGuaranteed = bFlagged;
    if (uMachine == TOLVA_GUID_NONE)
        Tolva_Network::Send(pxMessage, true, true);
    else
        Tolva_Network::SendToSpecificMachine(pxMessage, uMachine, true);
}

bool Tolva_Entity_Server::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Entity_Server_Local::ServerRecord xRecord;
    // A damaged record is refused here, before any member has changed, so a failed load leaves the
    // entity as it was.
    if (!Tolva_Entity_Server_Local::ReadServerRecord(rxStream, xRecord, true))
        return false;
    if (!xRecord.bHasFields)
        return true;
    SetBlueprint(xRecord.uBlueprintTypeHash, xRecord.uBlueprintHash);
    if (xRecord.bActiveOnly)
        SetStoredStatus(xRecord.ucStatus, GetTemplateInstanceStatus());
    else
        SetStoredStatus(xRecord.ucStatus, xRecord.ucTemplateInstanceStatus);
    // Version 5 stores no such flag and so sets the default, true; versions 2 to 4 leave the
    // entity's own setting alone.
    if (xRecord.uVersion >= 5)
        SetFreezable(xRecord.bFreezable);
    // Comes after SetBlueprint, so the blueprint hashes are already those of the record, and
    // before the events, so the record's table has the last word.
    if (Tolva_Entity_Links::IsLoadingSavedGameFromBuffer())
        InitFromBlueprint();
    // A count of 0 keeps the old table allocated behind the zero count.
    if (xRecord.iEventCount != 0)
        SetEvents(static_cast<unsigned int>(xRecord.iEventCount), xRecord.xEvents.data());
    else
        m_iEventCount = 0;
    return true;
}

void Tolva_Entity_Server::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order is the one ReadServerRecord expects from version 6 on. A change to the fields
    // needs a new version number and a matching branch there, or existing records will be misread.
    rxStream << kuRecordVersion << GetBlueprintHash() << GetBlueprintTypeHash() << GetStatus() << GetTemplateInstanceStatus()
             << IsFreezable() << m_iEventCount;
    for (int i = 0; i < m_iEventCount; ++i)
    {
        rxStream << m_pxEvents[static_cast<unsigned int>(i)].usEventID;
        m_pxEvents[static_cast<unsigned int>(i)].xBlock.WriteToChunkStream(rxStream);
    }
}

bool Tolva_Entity_Server::SkipDataInChunkStream(Tolva_Chunk_Stream& rxStream, SkippedServerData* pxOut)
{
    Tolva_Entity_Server_Local::ServerRecord xRecord;
    // Events are copied only on request; pxOut may be null when the caller just wants to get past
    // the record.
    bool const bKeepEvents = pxOut && pxOut->bReadEvents;
    if (!Tolva_Entity_Server_Local::ReadServerRecord(rxStream, xRecord, bKeepEvents))
        return false;
    if (!pxOut)
        return true;
    pxOut->uBlueprintHash = xRecord.uBlueprintHash;
    pxOut->uBlueprintTypeHash = xRecord.uBlueprintTypeHash;
    pxOut->ucStatus = xRecord.ucStatus;
    pxOut->ucTemplateInstanceStatus = xRecord.ucTemplateInstanceStatus;
    pxOut->bFreezable = xRecord.uVersion >= 6 ? xRecord.bFreezable : true;
    // The count is reported even when pxEvents stays null, as it does when events were not asked
    // for or the record is version 2, so test the pointer before indexing by it.
    pxOut->iEventCount = xRecord.iEventCount;
    pxOut->pxEvents.reset();
    if (bKeepEvents && xRecord.uVersion >= 3 && xRecord.iEventCount > 0)
    {
        pxOut->pxEvents.reset(new Tolva_EventAndMessage[xRecord.xEvents.size()]);
        for (size_t i = 0; i < xRecord.xEvents.size(); ++i)
            pxOut->pxEvents[i] = xRecord.xEvents[i];
    }
    return true;
}
