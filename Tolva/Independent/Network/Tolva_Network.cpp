/*
 * Runs the game's message traffic: makes messages from a fixed pool, routes each by its target
 * code to a local handler, an entity or another machine's buffer, and queues what arrives from
 * outside. Initialise comes first; the pool is made last there, so a non-null pool is the sign
 * that the network is up. In a frame, Update delivers the received queue through Send, and
 * EndOfFrameUpdate gathers entity updates and flushes the buffers to the transport. A server also
 * keeps the tables of machines and players, with itself as machine 0, and feeds joining clients
 * their create messages as their outgoing buffers allow.
 */
#include "Tolva/Independent/Network/Tolva_Network.h"

#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_Mempool.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Collections/Tolva_LinkList.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network_CreateHold.h"
#include "Tolva/Independent/Network/Tolva_Network_GuidRecycler.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageBuffer_Manager.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <unordered_set>

namespace Tolva_Network_Local
{
namespace
{
// The one scratch payload and, while a message uses it, the same pointer.
unsigned char* g_pMessageDataBuffer = nullptr;
unsigned char* g_pMessageData = nullptr;

// The first guid a server gives to its own players: with two local players they get 1000 and 1001,
// and the first remote player gets 1002.
constexpr unsigned int kuFirstPlayerGuid = 1000;
// Equals five minutes, the time that ReportMissingPlayerMachine names in its printed text, so the
// two have to change together.
constexpr unsigned int kuMissingMachineReportInterval = 300000;   // ms
constexpr float kfForcedUpdateTime = 0.1f;

unsigned int Larger(unsigned int a, unsigned int b) { return a > b ? a : b; }

// A joining client being sent create messages: stage 0 dynamic lights,
// 1 attractors, 2 entities (from xEntities), 3 done.
struct CreatingClientData
{
    unsigned int uStage = 0;
    unsigned int uGuid = 0;
    Tolva_LinkList<unsigned int> xEntities;
    // The guids of xEntities, for the update hold's look-ups.
    std::unordered_set<unsigned int> xPending;
};
Tolva_LinkList<unsigned int> g_xClientsAwaitingCreateMessages;
// The list holds bare pointers. Each record is made in UpdateClientCreateMessageList and deleted
// in FinishCreatingClient, so an element must leave the list through that function or its record
// leaks.
Tolva_LinkList<CreatingClientData*> g_xClientsReceivingCreateMessages;

// Removes the first match only and returns at once, because the loop's step would otherwise read
// the next pointer of an element that has just left the list.
void RemoveGuid(Tolva_LinkList<unsigned int>& rxList, unsigned int uGuid)
{
    for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uGuid)
        {
            rxList.Remove(pxElt);
            return;
        }
}

// Ends a client's creation, whether it is complete or the client has left. The record pointer is
// read before the element is removed, and the callback runs after the removal, so a callback that
// looks at the list no longer finds this client. The record itself is deleted last because the
// callback still needs its guid.
void FinishCreatingClient(Tolva_ListElt<CreatingClientData*>* pxElt, bool bNotify)
{
    CreatingClientData* pxData = pxElt->m_xData;
    g_xClientsReceivingCreateMessages.Remove(pxElt);
    if (bNotify && Tolva_Network::s_pfnClientCreateMessagesSentFn)
        Tolva_Network::s_pfnClientCreateMessagesSentFn(pxData->uGuid);
    delete pxData;
}

// Used by Shutdown. No callback is made here, since these clients never got their full set of
// create messages and the session is ending.
void ClearJoiningClients()
{
    g_xClientsAwaitingCreateMessages.Clear();
    while (g_xClientsReceivingCreateMessages.GetHead())
        FinishCreatingClient(g_xClientsReceivingCreateMessages.GetHead(), false);
}

// Copies the header fields that CreateMessage does not set, and the origin.
void CopyHeaderFields(Tolva_Message* pxMessage, Tolva_MessageHeader const& xHeader, bool bGuaranteed, short sFromMachine)
{
    pxMessage->bGuaranteed = bGuaranteed;
    pxMessage->sFromMachine = sFromMachine;
    pxMessage->uTargetGuid = xHeader.uTargetGuid;
    pxMessage->uEntityGuid = xHeader.uEntityGuid;
    pxMessage->fTime = xHeader.fTime;
}
} // namespace
} // namespace Tolva_Network_Local

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_Network::Initialise(bool bUseExternalNetwork, bool bServer, MessageHandler pfnServerHandler,
                               MessageHandler pfnClientHandler, unsigned int uNumLocalPlayers, unsigned int uMaxPlayers,
                               unsigned int uMaxMachines, char const* szHostAddress)
{
    using namespace Tolva_Network_Local;
    // A second Initialise without Shutdown would lose what the first made.
    if (s_pxMessagePool)
        Shutdown();

    // An external network needs both the request and a connected link. Without the link the game
    // still starts, but as a single machine with no transport, and the calls that test
    // s_bExternalNetworkActive then do nothing.
    bool const bExternal = bUseExternalNetwork && Tolva_NetLinkManager::IsConnected(1);
    s_bSendThisFrame = false;
    s_fTimeSinceLastClientUpdates = 0.0f;
    s_bReadyForMessages = false;
    s_bReceivedValidClientGuids = false;
    s_uQueueHead = s_uQueueCount = 0;
    s_uReceivedMessagesDropped = 0;
    s_uNumberOfMachines = 0;
    s_eReasonForDisconnection = 0;
    s_bMigrating = false;
    s_uNumberOfPlayers = 0;
    s_uPeakNumberOfPlayers = 0;
    s_bMissingMachineReported = false;

    if (bServer && Tolva_Lobby_System::IsMigratingGame())
    {
        // Taking over a lobby whose host left: its guids go on.
        s_bMigrating = true;
        s_uInitialClientGuid = s_uNextClientGuid = Tolva_Lobby_System::GetLocalPlayerGuid();
        // New players are numbered above every guid the lobby knows, so a number still held by a
        // player who came along is not given twice. With 1007 as the highest guid, the next new
        // client gets 1008.
        s_uNextGuidForNewClients = Tolva_Lobby_System::FindHighestPlayerGuid() + 1;
    }
    else if (bServer)
    {
        s_uInitialClientGuid = s_uNextClientGuid = kuFirstPlayerGuid;
        // Room is left for at least one local guid even on a dedicated server, where 1000 stands
        // for the server itself. With no local players new clients start at 1001, and with three
        // they start at 1003.
        s_uNextGuidForNewClients = kuFirstPlayerGuid + Larger(uNumLocalPlayers, 1);
    }
    else
        s_uInitialClientGuid = s_uNextClientGuid = s_uNextGuidForNewClients = kuNoGuid;

    s_uSendToSpecificMachineGuid = kuNoGuid;
    s_bExternalNetworkActive = bExternal;
    s_bServer = bServer;
    s_bDedicatedServer = uNumLocalPlayers == 0;
    // Slot 0 is this process's own machine. A dedicated server has no player there, so it gets one
    // slot more: a limit of 8 gives 9 slots, 1 to 8 being remote. Without an external network
    // there is just slot 0.
    s_uMaxMachines = bExternal ? Larger(uMaxMachines, 1) + (s_bDedicatedServer ? 1 : 0) : 1;
    s_bIsPlayingOnInternet = bExternal && Tolva_Lobby_System::IsPlayingOnline();
    // The player list can hold the local players even when the caller's maximum is smaller: a
    // maximum of 1 with 2 local players gives 2.
    s_uMaxNumberOfPlayers = Larger(uMaxPlayers, uNumLocalPlayers);

    // The trailing parentheses zero the array, and the size of at least 1 keeps it from being
    // empty when no players are allowed. Allocation failures give null and are checked together
    // further down.
    s_puPlayerInfo = new (std::nothrow) unsigned int[Larger(s_uMaxNumberOfPlayers, 1)]();
    s_pxClientMachineStatus = new (std::nothrow) ClientMachineStatus[s_uMaxMachines]();
    s_ppxQueue = new (std::nothrow) Tolva_Message*[kuMessagePoolSize]();
    s_puClientsIgnoringNetMsgUpdates = new (std::nothrow) unsigned int[Larger(s_uMaxNumberOfPlayers, 1)]();
    s_uNumClientsIgnoringNetMsgUpdates = 0;
    if (bServer)
        s_pxGuidRecycler = new (std::nothrow) Tolva_Network_GuidRecycler();
    // The scratch payload comes from std::aligned_alloc, so it is released with std::free and not
    // with delete.
    g_pMessageDataBuffer = static_cast<unsigned char*>(std::aligned_alloc(16, kuScratchPayloadBytes));
    g_pMessageData = nullptr;
    // The pool is made only when every allocation tested here has succeeded. Other methods can
    // therefore test the pool alone and then use the queue and the tables.
    if (s_puPlayerInfo && s_pxClientMachineStatus && s_ppxQueue && s_puClientsIgnoringNetMsgUpdates && g_pMessageDataBuffer
        && (!bServer || s_pxGuidRecycler))
        s_pxMessagePool = new (std::nothrow)
            Tolva_Mempool(sizeof(Tolva_Message), kuMessagePoolSize, Tolva_Allocator::DefaultAllocator(), false);
    if (!s_pxMessagePool)
    {
        Tolva_CommandConsole::Printf("Network: out of memory for the message pool");
        Shutdown();
        return;
    }

    // The tables are empty, so this takes slot 0, which the rest of the code treats as the local
    // machine. It has to come before the players are added, as they need a slot with its capacity
    // set.
    AddMachineToGame(uNumLocalPlayers);
    if (bServer)
        for (unsigned int i = 0; i < uNumLocalPlayers; ++i)
            AddPlayerToMachine(s_uNextClientGuid + i, 0);

    s_pfnProject_ServerMessageHandler = pfnServerHandler;
    s_pfnProject_ClientMessageHandler = pfnClientHandler;
    if (bExternal)
    {
        Tolva_NetMsg_System::Initialise();
        // A server needs a buffer for each machine slot. A client talks to the server alone and
        // uses buffer 0, as BufferMessageToServer does.
        s_pxMsgBuffManager = new (std::nothrow) Tolva_Network_MessageBuffer_Manager(bServer ? s_uMaxMachines : 1);
        PlatformInitialiseExternalNetwork();
        if (bServer)
            PlatformStartServer();
        else
        {
            // Both flags are set before the client starts, as StartGame waits for the guids only
            // while a connection is pending or good. A server has no one to wait for and sets the
            // opposite values below.
            s_bWaitingForConnection = true;
            s_bConnectionOkay = false;
            PlatformStartClient(szHostAddress);
        }
    }
    if (bServer)
    {
        s_bWaitingForConnection = false;
        s_bConnectionOkay = true;
    }
}

// Takes down what Initialise made and copes with a part-built state, as Initialise calls it when
// memory runs out and Test_Reset may call it when nothing is up. Some results, such as the reason
// for disconnection and the connection flags, are left as they are and can still be read
// afterwards.
void Tolva_Network::Shutdown()
{
    using namespace Tolva_Network_Local;
    s_bReadyForMessages = false;
    s_bSendThisFrame = false;
    s_fTimeSinceLastClientUpdates = 0.0f;
    if (s_bExternalNetworkActive)
    {
        // Flushed while the buffers and the transport still exist; after the steps below there
        // would be nothing left to send the waiting messages with.
        FlushBufferedMessages();
        Tolva_NetMsg_System::Shutdown();
        if (s_bServer)
            PlatformStopServer();
        else
            PlatformStopClient();
        PlatformShutdownExternalNetwork();
    }
    // The queue is emptied before the pool goes, because DestroyMessage does nothing without a
    // pool and payloads of the queued messages that lie on the heap would be lost.
    if (s_pxMessagePool)
        while (s_uQueueCount)
            DestroyMessage(PopQueuedMessage());
    delete s_pxMsgBuffManager;
    s_pxMsgBuffManager = nullptr;
    if (s_pxMessagePool)
        ++s_uMessagePoolGeneration;
    delete s_pxMessagePool;
    s_pxMessagePool = nullptr;
    delete[] s_ppxQueue;
    s_ppxQueue = nullptr;
    delete[] s_puClientsIgnoringNetMsgUpdates;
    s_puClientsIgnoringNetMsgUpdates = nullptr;
    s_uNumClientsIgnoringNetMsgUpdates = 0;
    delete s_pxGuidRecycler;
    s_pxGuidRecycler = nullptr;
    ClearJoiningClients();
    s_uQueueHead = s_uQueueCount = 0;
    delete[] s_puPlayerInfo;
    s_puPlayerInfo = nullptr;
    delete[] s_pxClientMachineStatus;
    s_pxClientMachineStatus = nullptr;
    s_uNumberOfMachines = 0;
    s_uNumberOfPlayers = 0;
    // Freed only after the queued messages are destroyed, since one of them may have its payload
    // in this buffer and DestroyMessage compares against the buffer's address.
    std::free(g_pMessageDataBuffer);
    g_pMessageDataBuffer = g_pMessageData = nullptr;
    s_pfnProject_ServerMessageHandler = nullptr;
    s_pfnProject_ClientMessageHandler = nullptr;
    s_bExternalNetworkActive = false;
    s_bIsPlayingOnInternet = false;
    s_bMigrating = false;
}

// Shuts down first and then resets the values that Shutdown leaves standing, so that one test's
// flags, guids and counters do not reach the next.
void Tolva_Network::Test_Reset()
{
    Shutdown();
    s_pfnClientCreateMessagesSentFn = nullptr;
    s_bServer = false;
    s_bDedicatedServer = false;
    s_bWaitingForConnection = false;
    s_bConnectionOkay = false;
    s_bReceivedValidClientGuids = false;
    s_bNextClientUpdateMessageIsForNetMsgReference = false;
    s_uTimeOfLastMessageReceived = 0;
    s_eReasonForDisconnection = 0;
    s_uSendToSpecificMachineGuid = kuNoGuid;
    s_uInitialClientGuid = s_uNextClientGuid = s_uNextGuidForNewClients = kuNoGuid;
    s_uMaxNumberOfPlayers = 0;
    s_uPeakNumberOfPlayers = 0;
    s_uMaxMachines = 0;
    s_uReceivedMessagesDropped = 0;
    s_bMissingMachineReported = false;
    s_uMissingMachineReportTime = 0;
    std::wcscpy(s_awcHostName, L"host");
}

// ---------------------------------------------------------------------------
// Messages

Tolva_Message* Tolva_Network::CreateMessage(unsigned short usMsgID, unsigned int uDataSize, unsigned short usEntityClassification,
                                            void const* pData)
{
    using namespace Tolva_Network_Local;
    if (!s_pxMessagePool)
        return nullptr;
    void* pRecord = s_pxMessagePool->Allocate();
    if (!pRecord)
        return nullptr;
    Tolva_Message* pxMessage = new (pRecord) Tolva_Message();
    pxMessage->usMsgID = usMsgID;
    pxMessage->usEntityClassification = usEntityClassification;
    pxMessage->uDataSize = uDataSize;
    // A payload passed in is not copied. The message only points to it and does not own it, so the
    // caller must keep the bytes alive until the message is destroyed. The const_cast gives no
    // right to write to them.
    if (uDataSize && pData)
        pxMessage->pData = const_cast<void*>(pData);
    else if (uDataSize)
    {
        // One message at a time can use the scratch buffer, which saves a heap allocation. While
        // g_pMessageData is set, or when the payload is too large for the buffer, the payload
        // comes from malloc. Only the scratch path clears the bytes, so callers must fill the
        // payload or clear it themselves.
        if (uDataSize <= kuScratchPayloadBytes && !g_pMessageData)
        {
            g_pMessageData = g_pMessageDataBuffer;
            std::memset(g_pMessageData, 0, uDataSize);
            pxMessage->pData = g_pMessageData;
        }
        else
            pxMessage->pData = std::malloc(uDataSize);
        if (!pxMessage->pData)
        {
            // The record goes back to the pool by hand, as DestroyMessage is meant for a finished
            // message. The caller sees the same null as for an exhausted pool.
            pxMessage->~Tolva_Message();
            s_pxMessagePool->Deallocate(pRecord);
            return nullptr;
        }
        pxMessage->bOwnsData = true;
    }
    pxMessage->bGuaranteed = false;
    pxMessage->fTime = Tolva_Timers::GetServerAbsoluteTime();
    return pxMessage;
}

unsigned int Tolva_Network::GetNumLiveMessages()
{
    return s_pxMessagePool ? s_pxMessagePool->GetNumAllocated() : 0;
}

// With bShareData the copy points at the original's payload and must not outlive it. Otherwise it
// gets a payload of its own. CreateMessage stamps the current time, so the original's time is put
// back here along with the routing fields. Gives null when the pool or the heap is exhausted.
Tolva_Message* Tolva_Network::DuplicateMessage(Tolva_Message const* pxMessage, bool bShareData)
{
    if (!pxMessage)
        return nullptr;
    Tolva_Message* pxCopy = CreateMessage(pxMessage->usMsgID, pxMessage->uDataSize, pxMessage->usEntityClassification,
                                          bShareData ? pxMessage->pData : nullptr);
    if (!pxCopy)
        return nullptr;
    pxCopy->uTargetGuid = pxMessage->uTargetGuid;
    pxCopy->uEntityGuid = pxMessage->uEntityGuid;
    pxCopy->fTime = pxMessage->fTime;
    pxCopy->bGuaranteed = pxMessage->bGuaranteed;
    pxCopy->sFromMachine = pxMessage->sFromMachine;
    if (!bShareData && pxMessage->uDataSize && pxMessage->pData)
        std::memcpy(pxCopy->pData, pxMessage->pData, pxMessage->uDataSize);
    return pxCopy;
}

void Tolva_Network::DestroyMessage(Tolva_Message* pxMessage)
{
    using namespace Tolva_Network_Local;
    // The test for the pool comes before the first read of the message. If a handler shuts the
    // network down while its message is being delivered, the record went with the pool, and Send's
    // later call to this method must not touch it.
    if (!pxMessage || !s_pxMessagePool)
        return;
    if (pxMessage->bOwnsData)
    {
        // A scratch payload is only marked as free again, ready for the next CreateMessage. The
        // buffer itself lives until Shutdown, and passing it to free here would leave later
        // messages with a dead pointer.
        if (pxMessage->pData == g_pMessageDataBuffer && g_pMessageData)
            g_pMessageData = nullptr;
        else
            std::free(pxMessage->pData);
    }
    pxMessage->~Tolva_Message();
    s_pxMessagePool->Deallocate(pxMessage);
}

// Sends a copy, so the original keeps its own target and stays with the caller. The entity guid
// changes only when one is given, and bGuaranteed can turn the guarantee on but not off. Send
// destroys the copy. When no copy can be made, nothing is sent.
void Tolva_Network::Forward(Tolva_Message const* pxMessage, unsigned int uTargetGuid, unsigned int uEntityGuid,
                            bool bGuaranteed, bool bStampTime)
{
    Tolva_Message* pxCopy = DuplicateMessage(pxMessage, false);
    if (!pxCopy)
        return;
    pxCopy->uTargetGuid = uTargetGuid;
    if (uEntityGuid != kuNoGuid)
        pxCopy->uEntityGuid = uEntityGuid;
    if (bGuaranteed)
        pxCopy->bGuaranteed = true;
    Send(pxCopy, true, bStampTime);
}

// The common way out for a message. While s_uSendToSpecificMachineGuid is set, its target code is
// ignored and it goes to that one player's machine. Otherwise Dispatch routes it, and may rewrite
// the target code on the way, so a caller that keeps its message cannot rely on the old code
// afterwards.
void Tolva_Network::Send(Tolva_Message* pxMessage, bool bDestroyAfterSend, bool bStampTime)
{
    if (!pxMessage || !s_pxMessagePool)
        return;
    if (s_uSendToSpecificMachineGuid != kuNoGuid)
    {
        SendToSpecificMachine(pxMessage, s_uSendToSpecificMachineGuid, bDestroyAfterSend);
        return;
    }
    if (bStampTime)
        pxMessage->fTime = Tolva_Timers::GetServerAbsoluteTime();
    // Dispatch reports here when it has already destroyed the message. Without this flag the
    // record would go back to the pool twice.
    bool bConsumed = false;
    Dispatch(pxMessage, bConsumed);
    if (bDestroyAfterSend && !bConsumed)
        DestroyMessage(pxMessage);
}

// Routes by target code. The received queue passes through here as well, so a code rewritten on
// the sending side picks the case that runs on the receiving side. Remote copies are handed over
// before any local client dispatch, because DispatchLocallyToClient destroys the message.
void Tolva_Network::Dispatch(Tolva_Message* pxMessage, bool& rbConsumed)
{
    // A null client handler means that no client runs in this process, so the local half of the
    // client cases is left out.
    bool const bHasClient = s_pfnProject_ClientMessageHandler != nullptr;
    unsigned int const uEntityGuid = pxMessage->uEntityGuid;
    switch (pxMessage->uTargetGuid)
    {
    case TOLVA_MSGTARGET_SERVER:
        if (s_bServer)
            ServerMessageHandler(pxMessage);
        else
            BufferMessageToServer(pxMessage);
        break;
    case TOLVA_MSGTARGET_CLIENT:
        ClientMessageHandler(pxMessage);
        break;
    case TOLVA_MSGTARGET_CLIENT_ENTITY:
        // The flag works once: the next message for a client entity is stored as the reference of
        // the update system and is neither delivered nor sent. Clearing the flag returns the one
        // after it to the normal path.
        if (s_bExternalNetworkActive && s_bNextClientUpdateMessageIsForNetMsgReference)
        {
            Tolva_NetMsg_System::StoreReferenceUpdateMessage(pxMessage);
            s_bNextClientUpdateMessageIsForNetMsgReference = false;
            break;
        }
        if (bHasClient)
            Tolva_Entity_System::DeliverMessageToClientEntity(pxMessage);
        if (s_bServer && s_bExternalNetworkActive)
            AddToClientUpdatePackage(pxMessage);
        break;
    case TOLVA_MSGTARGET_PLAYER:
        if (s_bServer)
        {
            int const iMachine = GetMachineForPlayer(uEntityGuid, false);
            // A remote player's message is retargeted, so that the receiving machine lands in the
            // player entity case and hands it to its own entity. For machine 0 the guid itself
            // becomes the target and delivery happens now. With no machine for the guid the
            // message goes nowhere.
            if (iMachine > 0)
            {
                pxMessage->uTargetGuid = TOLVA_MSGTARGET_PLAYER_ENTITY;
                BufferMessageToSingleClient(pxMessage, iMachine);
            }
            else if (iMachine == 0)
            {
                pxMessage->uTargetGuid = uEntityGuid;
                Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
            }
        }
        else
            BufferMessageToServer(pxMessage);
        break;
    case TOLVA_MSGTARGET_PLAYER_ENTITY:
        pxMessage->uTargetGuid = uEntityGuid;
        Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
        break;
    case TOLVA_MSGTARGET_ALL_PLAYERS:
    case TOLVA_MSGTARGET_OTHER_PLAYERS:
        DeliverToPlayerEntities(pxMessage,
                                pxMessage->uTargetGuid == TOLVA_MSGTARGET_OTHER_PLAYERS ? uEntityGuid : kuNoGuid);
        if (s_bServer && s_bExternalNetworkActive)
            AddToClientUpdatePackage(pxMessage);
        break;
    case TOLVA_MSGTARGET_SERVER_AND_CLIENTS:
        // The server handler must see the message as a server message, so the code is set first.
        // The next case then changes it to the client code for the same record.
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
        ServerMessageHandler(pxMessage);
        [[fallthrough]];
    case TOLVA_MSGTARGET_ALL_CLIENTS:
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT;
        BufferMessageToAllRemoteClients(pxMessage);
        if (bHasClient)
            DispatchLocallyToClient(pxMessage, rbConsumed);
        break;
    case TOLVA_MSGTARGET_REMOTE_CLIENTS:
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT;
        BufferMessageToAllRemoteClients(pxMessage);
        break;
    case TOLVA_MSGTARGET_OTHER_CLIENTS:
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT;
        // Walks the remote machines and leaves out any that hosts the named player. If machine 2
        // hosts player 1001, a message naming 1001 goes to machines 1 and 3 and then to the local
        // client, which is tested separately as machine 0.
        if (s_pxMsgBuffManager && s_pxClientMachineStatus)
            for (unsigned int i = s_uMaxMachines; i-- > 1;)
                if (s_pxClientMachineStatus[i].bInUse && !MachineHostsPlayer(i, uEntityGuid))
                    BufferMessageToSingleClient(pxMessage, static_cast<int>(i));
        if (bHasClient && !MachineHostsPlayer(0, uEntityGuid))
            DispatchLocallyToClient(pxMessage, rbConsumed);
        break;
    case TOLVA_MSGTARGET_PLAYER_CLIENT:
    {
        pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT;
        int const iMachine = GetMachineForPlayer(uEntityGuid, false);
        if (iMachine > 0)
            BufferMessageToSingleClient(pxMessage, iMachine);
        else if (iMachine == 0)
            DispatchLocallyToClient(pxMessage, rbConsumed);
        else
            ReportMissingPlayerMachine(uEntityGuid);
        break;
    }
    // A code that matches no case is taken as the guid of an entity. The server delivers it
    // directly, and a client passes the message on to the server with the guid unchanged.
    default:
        if (s_bServer)
            Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
        else
            BufferMessageToServer(pxMessage);
        break;
    }
}

// Runs the message through the client case and destroys it, even if the sender asked to keep it.
// Nothing may read the message after this call, and rbConsumed tells Send so.
void Tolva_Network::DispatchLocallyToClient(Tolva_Message* pxMessage, bool& rbConsumed)
{
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT;
    bool bInner = false;
    Dispatch(pxMessage, bInner);
    DestroyMessage(pxMessage);
    rbConsumed = true;
}

void Tolva_Network::DeliverToPlayerEntities(Tolva_Message* pxMessage, unsigned int uSkipGuid)
{
    // Each player entity is the server entity of its player guid; the
    // routing code is put back for the copies that go to other machines.
    unsigned int const uTarget = pxMessage->uTargetGuid;
    // Both the list and the count are read anew in each round, because a delivery may run code
    // that removes players or shuts the network down.
    for (unsigned int i = 0; s_puPlayerInfo && i < s_uNumberOfPlayers; ++i)
    {
        if (s_puPlayerInfo[i] == uSkipGuid)
            continue;
        pxMessage->uTargetGuid = s_puPlayerInfo[i];
        Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
    }
    pxMessage->uTargetGuid = uTarget;
}

void Tolva_Network::ReportMissingPlayerMachine(unsigned int uGuid)
{
    unsigned int const uNow = Tolva_Timers::GetMilliSecondsSinceStart();
    // The unsigned difference stays right when the millisecond counter wraps: a report at
    // 4294967000 followed by a call at 704 gives 1000 ms. The separate flag lets the first report
    // through whatever the clock says.
    if (s_bMissingMachineReported && uNow - s_uMissingMachineReportTime < Tolva_Network_Local::kuMissingMachineReportInterval)
        return;
    s_bMissingMachineReported = true;
    s_uMissingMachineReportTime = uNow;
    Tolva_CommandConsole::Printf("client machine with Guid %d does not exist. Known machines (%d) have players:-",
                                 static_cast<int>(uGuid), static_cast<int>(s_uNumberOfMachines));
    // Prints one line for each machine that has players, naming only its first player.
    for (unsigned int i = s_uMaxMachines; s_pxClientMachineStatus && i-- > 0;)
        if (s_pxClientMachineStatus[i].bInUse && s_pxClientMachineStatus[i].uNumPlayers)
            Tolva_CommandConsole::Printf("%d: %d", static_cast<int>(i), static_cast<int>(s_pxClientMachineStatus[i].auPlayers[0]));
    Tolva_CommandConsole::Printf("This message will not be displayed again for at least 5 minutes");
}

// Stamps the time itself, so the stamp choice made in Send has no effect on this path. A remote
// machine gets the message through its buffer with the target code unchanged, while for machine 0
// it goes straight to the client entity. An unknown player's message is not delivered, but is
// still destroyed if asked.
void Tolva_Network::SendToSpecificMachine(Tolva_Message* pxMessage, unsigned int uPlayerGuid, bool bDestroyAfterSend)
{
    if (!pxMessage || !s_pxMessagePool)
        return;
    if (uPlayerGuid == kuNoGuid)
    {
        // This cannot go round in a circle: Send comes back here only when
        // s_uSendToSpecificMachineGuid holds a real guid.
        Send(pxMessage, true, true);
        return;
    }
    int const iMachine = GetMachineForPlayer(uPlayerGuid, false);
    if (iMachine >= 0)
    {
        pxMessage->fTime = Tolva_Timers::GetServerAbsoluteTime();
        if (iMachine > 0)
            BufferMessageToSingleClient(pxMessage, iMachine);
        else
            Tolva_Entity_System::DeliverMessageToClientEntity(pxMessage);
    }
    if (bDestroyAfterSend)
        DestroyMessage(pxMessage);
}

// ---------------------------------------------------------------------------
// Routing to other machines

void Tolva_Network::BufferMessageToServer(Tolva_Message const* pxMessage)
{
    if (s_pxMsgBuffManager && !s_bServer)
        s_pxMsgBuffManager->AddMessage(pxMessage, 0);
}

// Machine 0 is turned away, since the server's own machine is reached by direct calls and not
// through a buffer. A client is turned away too, as its one buffer leads to the server.
void Tolva_Network::BufferMessageToSingleClient(Tolva_Message const* pxMessage, int iMachine)
{
    if (s_pxMsgBuffManager && s_bServer && iMachine > 0)
        s_pxMsgBuffManager->AddMessage(pxMessage, iMachine);
}

void Tolva_Network::BufferMessageToAllRemoteClients(Tolva_Message const* pxMessage)
{
    if (!s_pxMsgBuffManager || !s_pxClientMachineStatus)
        return;
    for (unsigned int i = s_uMaxMachines; i-- > 1;)
        if (s_pxClientMachineStatus[i].bInUse)
            BufferMessageToSingleClient(pxMessage, static_cast<int>(i));
}

// An unguaranteed message is first offered to the update system, and a true result means that it
// was taken. Guaranteed messages, and those it refuses, go to each remote machine as messages of
// their own.
void Tolva_Network::AddToClientUpdatePackage(Tolva_Message const* pxMessage)
{
    if (!pxMessage->bGuaranteed && Tolva_NetMsg_System::AddTolvaMessage(pxMessage))
        return;
    BufferMessageToAllRemoteClients(pxMessage);
}

void Tolva_Network::FlushBufferedMessages()
{
    if (s_bExternalNetworkActive && s_pxMsgBuffManager)
        s_pxMsgBuffManager->FlushAll();
}

// Flushing moves messages from the buffers to the transport, and the transport's end-of-frame step
// follows at once. This is for callers that cannot wait for EndOfFrameUpdate.
void Tolva_Network::SendBufferedMessagesNow()
{
    if (!s_bExternalNetworkActive || !s_pxMsgBuffManager)
        return;
    FlushBufferedMessages();
    Platform_EndOfFrame();
}

// ---------------------------------------------------------------------------
// Receive queue

void Tolva_Network::AddMessageToQueue(Tolva_MessageHeader const* pxHeader, void const* pData, unsigned int uAvailable,
                                      bool bGuaranteed, short sFromMachine)
{
    if (!pxHeader || !s_pxMessagePool)
        return;
    unsigned int const uSize = pxHeader->GetDataSize();
    // The size in the header is a claim, so it is held against the bytes that really arrived
    // before anything is copied. A header that claims 40 bytes when 32 arrived is dropped and
    // counted.
    if (uSize > uAvailable || (uSize && !pData))
    {
        Tolva_CommandConsole::Printf("Network: message %u claims %u payload bytes, %u arrived; dropped",
                                     unsigned(pxHeader->usMsgID), uSize, uAvailable);
        ++s_uReceivedMessagesDropped;
        return;
    }
    // The lock covers both the creation of the message and its place in the ring, as Update holds
    // the same lock while it empties the ring. The payload is copied, so the caller's buffer is
    // free again on return.
    Platform_LockMessageQueue();
    QueueMessageCopy(*pxHeader, pData, uSize, bGuaranteed, sFromMachine, 0);
    Platform_UnlockMessageQueue();
}

void Tolva_Network::QueueMessageCopy(Tolva_MessageHeader const& xHeader, void const* pData, unsigned int uSize, bool bGuaranteed,
                                     short sFromMachine, unsigned int uDepth)
{
    Tolva_Message* pxMessage = CreateMessage(xHeader.usMsgID, uSize, xHeader.usEntityClassification, nullptr);
    if (!pxMessage)
    {
        ++s_uReceivedMessagesDropped;
        return;
    }
    Tolva_Network_Local::CopyHeaderFields(pxMessage, xHeader, bGuaranteed, sFromMachine);
    if (uSize)
        std::memcpy(pxMessage->pData, pData, uSize);
    AddMessageToQueueAtDepth(pxMessage, uDepth);
}

// Takes over the message: it is queued, opened as a batch or destroyed when the ring is full, and
// the caller must not use it again. This overload takes no lock itself.
void Tolva_Network::AddMessageToQueue(Tolva_Message* pxMessage)
{
    if (pxMessage && s_pxMessagePool)
        AddMessageToQueueAtDepth(pxMessage, 0);
}

void Tolva_Network::AddMessageToQueueAtDepth(Tolva_Message* pxMessage, unsigned int uDepth)
{
    // A batch is opened as it arrives and its inner messages are queued in its place, in their
    // order. They take part in the same Update as the messages around them.
    if (pxMessage->usMsgID == kusMsgBatch)
    {
        OpenBatch(pxMessage, uDepth);
        return;
    }
    // Every queued message holds a pool record, so the ring never fills
    // before the pool; the check keeps that true whatever the pool does.
    if (s_uQueueCount >= kuMessagePoolSize)
    {
        ++s_uReceivedMessagesDropped;
        DestroyMessage(pxMessage);
        return;
    }
    // The ring's next free slot lies behind the last waiting message. In a ring of 8 with head 6
    // and count 3, slots 6, 7 and 0 are taken and the new message goes to slot 1.
    s_ppxQueue[(s_uQueueHead + s_uQueueCount) % kuMessagePoolSize] = pxMessage;
    ++s_uQueueCount;
}

// The caller must know that the queue is not empty, as nothing is checked here. The popped message
// belongs to the caller, who has to send it with destruction or destroy it.
Tolva_Message* Tolva_Network::PopQueuedMessage()
{
    Tolva_Message* pxMessage = s_ppxQueue[s_uQueueHead];
    s_uQueueHead = (s_uQueueHead + 1) % kuMessagePoolSize;
    --s_uQueueCount;
    return pxMessage;
}

// Unpacks one packed payload from a batch into a message of its full size, which the header
// supplies. A failure costs only this one message: the packed size is known, so OpenBatch can step
// over it to the next.
void Tolva_Network::OpenReplicated(Tolva_MessageHeader const& xHeader, unsigned char const* pucPacked, unsigned int uPackedSize,
                                   bool bGuaranteed, short sFromMachine, unsigned int uDepth)
{
    unsigned int const uSize = xHeader.GetDataSize();
    if (!uSize)
    {
        Tolva_CommandConsole::Printf("Network: batch message %u has a replicated payload of unknown type; skipped",
                                     unsigned(xHeader.usMsgID));
        ++s_uReceivedMessagesDropped;
        return;
    }
    Tolva_Message* pxMessage = CreateMessage(xHeader.usMsgID, uSize, xHeader.usEntityClassification, nullptr);
    if (!pxMessage)
    {
        ++s_uReceivedMessagesDropped;
        return;
    }
    Tolva_Network_Local::CopyHeaderFields(pxMessage, xHeader, bGuaranteed, sFromMachine);
    // Cleared because CreateMessage leaves a heap payload as it comes. Bytes that the unpacking
    // does not write then read as zero instead of old memory.
    std::memset(pxMessage->pData, 0, uSize);
    if (!Tolva_NetMsg_System::UnpackMessageData(*pxMessage, uPackedSize, pucPacked))
    {
        Tolva_CommandConsole::Printf("Network: batch message %u has a damaged replicated payload; skipped", unsigned(xHeader.usMsgID));
        ++s_uReceivedMessagesDropped;
        DestroyMessage(pxMessage);
        return;
    }
    // The unpacked message may be a batch too, so it counts as one level deeper, the same as an
    // unpacked one queued by OpenBatch.
    AddMessageToQueueAtDepth(pxMessage, uDepth + 1);
}

// Splits a batch into its messages and destroys it at the end. The batch has to live through the
// whole loop, because the cursor points into its payload. The inner messages take their guarantee
// and their origin from the batch, not from their own headers.
void Tolva_Network::OpenBatch(Tolva_Message* pxBatch, unsigned int uDepth)
{
    // The outermost batch has depth 0 and each nested one adds 1. With a limit of 2, a batch and
    // one batch inside it are opened, and a third level is dropped. This bounds the recursion
    // whatever arrives.
    if (uDepth >= kuMaxBatchDepth)
    {
        Tolva_CommandConsole::Printf("Network: batch nested more than %u deep; dropped", kuMaxBatchDepth);
        ++s_uReceivedMessagesDropped;
        DestroyMessage(pxBatch);
        return;
    }
    unsigned char const* pucCursor = static_cast<unsigned char const*>(pxBatch->pData);
    unsigned int uRemaining = pucCursor ? pxBatch->uDataSize : 0;
    while (uRemaining)
    {
        Tolva_MessageHeader xHeader;
        unsigned int uPackedSize = 0;
        unsigned char const* pucPayload =
            Tolva_MessagePacking::UnpackBufferToMessageHeader(pucCursor, uRemaining, pxBatch->bGuaranteed, xHeader, uPackedSize);
        // Without a readable header there is no telling where the next message starts, so the rest
        // of the batch is given up. The messages queued before this point stay.
        if (!pucPayload)
        {
            Tolva_CommandConsole::Printf("Network: damaged message header in a batch; rest dropped");
            break;
        }
        unsigned int const uHeaderBytes = static_cast<unsigned int>(pucPayload - pucCursor);
        if (uPackedSize)
        {
            // Compared by subtraction, so a huge claimed size cannot wrap a sum and pass. This
            // relies on the header having been read within uRemaining.
            if (uPackedSize > uRemaining - uHeaderBytes)
            {
                Tolva_CommandConsole::Printf("Network: batch message %u runs past the batch; rest dropped",
                                             unsigned(xHeader.usMsgID));
                break;
            }
            OpenReplicated(xHeader, pucPayload, uPackedSize, pxBatch->bGuaranteed, pxBatch->sFromMachine, uDepth);
            // Steps over the packed size, not the unpacked one. With 100 bytes left, a 12-byte
            // header and 20 packed bytes, 68 remain, however large the message became.
            pucCursor += uHeaderBytes + uPackedSize;
            uRemaining -= uHeaderBytes + uPackedSize;
            continue;
        }
        unsigned int const uSize = xHeader.GetDataSize();
        if (uSize > uRemaining - uHeaderBytes)
        {
            Tolva_CommandConsole::Printf("Network: batch message %u claims %u bytes, %u remain; rest dropped",
                                         unsigned(xHeader.usMsgID), uSize, uRemaining - uHeaderBytes);
            break;
        }
        QueueMessageCopy(xHeader, pucPayload, uSize, pxBatch->bGuaranteed, pxBatch->sFromMachine, uDepth + 1);
        pucCursor += uHeaderBytes + uSize;
        uRemaining -= uHeaderBytes + uSize;
    }
    DestroyMessage(pxBatch);
}

// ---------------------------------------------------------------------------
// Frame steps

void Tolva_Network::Update()
{
    if (!s_pxMessagePool)
        return;
    s_fTimeSinceLastClientUpdates += Tolva_Timers::GetFrameTime();
    // Only marks the frame. The sending itself is done in EndOfFrameUpdate, after the game has had
    // its turn, and that is also where the time and the mark are reset.
    if (s_fTimeSinceLastClientUpdates >= kfClientUpdateInterval)
        s_bSendThisFrame = true;
    if (s_bExternalNetworkActive)
    {
        PlatformUpdate();
        Platform_LockMessageQueue();
    }
    // A client sets its server clock by the oldest usable stamp in the queue. Until the clock is
    // synchronised all messages count, afterwards only unguaranteed ones. With a guaranteed
    // message at 12.5 and unguaranteed ones at 12.7 and 12.9, that is 12.5 at first and 12.7
    // later.
    if (!s_bServer && s_uQueueCount)
    {
        float fSmallest = 1e30f;
        bool const bSynchronised = Tolva_Timers::HasServerAbsoluteTimeBeenSynchronised();
        for (unsigned int i = 0; i < s_uQueueCount; ++i)
        {
            Tolva_Message const* pxMessage = s_ppxQueue[(s_uQueueHead + i) % kuMessagePoolSize];
            if ((!pxMessage->bGuaranteed || !bSynchronised) && pxMessage->fTime < fSmallest)
                fSmallest = pxMessage->fTime;
        }
        // The start value is still there when no message counted, and then the clock is left
        // alone.
        if (fSmallest != 1e30f)
            Tolva_Timers::UpdateServerAbsoluteTime(fSmallest, Platform_GetLatency(), false);
    }
    // Messages queued while these are delivered wait for the next Update.
    unsigned int uToDeliver = s_uQueueCount;
    bool const bDelivered = uToDeliver != 0;
    // The pool is tested again before each message, because a handler may shut the network down.
    // The last argument keeps the sender's time, which a new stamp would overwrite. Send destroys
    // each message after its delivery.
    while (uToDeliver-- && s_pxMessagePool)
        Send(PopQueuedMessage(), true, false);
    if (s_bExternalNetworkActive)
        Platform_UnlockMessageQueue();
    if (s_bServer && s_bExternalNetworkActive && s_pxMessagePool)
        UpdateClientCreateMessageList();
    if (bDelivered)
        s_uTimeOfLastMessageReceived = Tolva_Timers::GetMilliSecondsSinceStart();
    s_uPeakNumberOfPlayers = Tolva_Network_Local::Larger(s_uPeakNumberOfPlayers, s_uNumberOfPlayers);
}

// On a marked frame the server opens an update, collects the entities' changes into it and sends
// it, and only then flushes the buffers, so that what the update put there leaves in the same
// frame. A client just flushes. The transport's own end-of-frame step runs in every frame with an
// external network.
void Tolva_Network::EndOfFrameUpdate()
{
    if (!s_pxMessagePool)
        return;
    if (s_bSendThisFrame)
    {
        s_fTimeSinceLastClientUpdates = 0.0f;
        if (s_bServer)
        {
            if (s_bExternalNetworkActive)
                Tolva_NetMsg_System::BeginUpdate();
            Tolva_Entity_System::GetClientUpdates(true);
            if (s_bExternalNetworkActive)
            {
                Tolva_NetMsg_System::SendUpdate();
                Tolva_CollisionFX_System::SendClientUpdateMessage();
            }
        }
        FlushBufferedMessages();
        s_bSendThisFrame = false;
    }
    else if (s_bServer)
    {
        if (s_bExternalNetworkActive)
            Tolva_NetMsg_System::BeginUpdate();
        // Between send frames the entities are still asked, with false, but no update is sent and
        // nothing is flushed. What they buffer waits for the next marked frame.
        Tolva_Entity_System::GetClientUpdates(false);
    }
    if (s_bExternalNetworkActive)
        Platform_EndOfFrame();
}

// Blocks a client until its guids have come, running Update and the timer itself meanwhile. From
// here on, local players who register are served at once. Without an external network those
// already waiting are served now, as Update moves the waiting list along only on an external
// server.
void Tolva_Network::StartGame()
{
    if (!s_pxMessagePool)
        return;
    ForceClientUpdateAtEndOfFrame();
    // A client waits for its guids (174); a lost connection (176) ends the wait.
    while (IsWaitingForClientGuid() && s_bExternalNetworkActive && (s_bWaitingForConnection || s_bConnectionOkay))
    {
        Update();
        Tolva_Timers::HandlePrimaryTimer();
    }
    s_bReadyForMessages = true;
    Platform_StartGame();
    if (!s_bExternalNetworkActive && s_bServer)
        SendCreateMessagesToWaitingLocalClients();
    if (s_bMigrating && s_bServer && s_pxGuidRecycler)
    {
        // Guids the old host handed out to players who did not come along
        // can be given again (the recycler keeps only those it may).
        for (unsigned int uGuid = Tolva_Network_Local::kuFirstPlayerGuid + 1; uGuid < s_uNextGuidForNewClients; ++uGuid)
            if (!IsGuidHeldByPlayer(uGuid) && !s_pxGuidRecycler->Put(uGuid, Tolva_Timers::GetMilliSecondsSinceStart()))
                break;
    }
    s_bMigrating = false;
}

void Tolva_Network::SendCreateMessagesToWaitingLocalClients()
{
    // In one process the waiting players of this machine get everything
    // now; players of other machines keep waiting. Looked up afresh each
    // time, as the callback may change the list.
    Tolva_LinkList<unsigned int>& rxWaiting = Tolva_Network_Local::g_xClientsAwaitingCreateMessages;
    for (;;)
    {
        Tolva_ListElt<unsigned int>* pxElt = rxWaiting.GetHead();
        while (pxElt && GetMachineForPlayer(pxElt->m_xData, false) != 0)
            pxElt = pxElt->m_pNext;
        if (!pxElt)
            return;
        unsigned int const uGuid = pxElt->m_xData;
        // Taken off the list before the messages go out, so each round shortens the list and the
        // guid is not found again.
        rxWaiting.Remove(pxElt);
        SendAllClientCreateMessages(uGuid);
        if (s_pfnClientCreateMessagesSentFn)
            s_pfnClientCreateMessagesSentFn(uGuid);
    }
}

bool Tolva_Network::IsGuidHeldByPlayer(unsigned int uGuid)
{
    for (unsigned int i = 0; s_puPlayerInfo && i < s_uNumberOfPlayers; ++i)
        if (s_puPlayerInfo[i] == uGuid)
            return true;
    return false;
}

// Sets the mark that EndOfFrameUpdate tests, so the next end of frame sends whatever time has
// passed since the last update.
void Tolva_Network::ForceClientUpdateAtEndOfFrame()
{
    s_fTimeSinceLastClientUpdates = Tolva_Network_Local::kfForcedUpdateTime;
    s_bSendThisFrame = true;
}

bool Tolva_Network::SetTimeSinceLastClientUpdates(float fSeconds)
{
    // Written as a negated range test so that a value that is not a number is refused too, since
    // every comparison with it is false.
    if (!(fSeconds >= 0.0f && fSeconds < kfMaxTimeSinceClientUpdates))
        return false;
    s_fTimeSinceLastClientUpdates = fSeconds;
    return true;
}

bool Tolva_Network::IsWaitingForClientGuid()
{
    return !s_bServer && !s_bReceivedValidClientGuids;
}

void Tolva_Network::StartServer()
{
    if (s_bExternalNetworkActive)
        PlatformStartServer();
}

void Tolva_Network::StopServer()
{
    if (s_bExternalNetworkActive)
        PlatformStopServer();
}

void Tolva_Network::StartClient(char const* szHostAddress)
{
    if (!s_bExternalNetworkActive)
        return;
    s_bWaitingForConnection = true;
    s_bConnectionOkay = false;
    PlatformStartClient(szHostAddress);
}

void Tolva_Network::StopClient()
{
    if (s_bExternalNetworkActive)
        PlatformStopClient();
}

float Tolva_Network::GetLatency()
{
    return s_pxMessagePool ? Platform_GetLatency() : 0.0f;
}

unsigned int Tolva_Network::GetMSecsSinceLastMessageReceived()
{
    return Tolva_Timers::GetMilliSecondsSinceStart() - s_uTimeOfLastMessageReceived;
}

// ---------------------------------------------------------------------------
// Machines and players

int Tolva_Network::AddMachineToGame(unsigned int uCapacity)
{
    if (!s_pxClientMachineStatus)
        return -1;
    // Takes the lowest free slot, so a slot left by a departed machine is used again. The record
    // is reset first, and the capacity is cut to the size of the record's player array. Gives -1
    // when all slots are in use.
    for (unsigned int i = 0; i < s_uMaxMachines; ++i)
    {
        ClientMachineStatus& rxMachine = s_pxClientMachineStatus[i];
        if (rxMachine.bInUse)
            continue;
        rxMachine = ClientMachineStatus();
        rxMachine.bInUse = true;
        rxMachine.uCapacity = uCapacity < kuPlayersPerMachine ? uCapacity : kuPlayersPerMachine;
        ++s_uNumberOfMachines;
        return static_cast<int>(i);
    }
    return -1;
}

// Only a server keeps these tables. A player is entered twice: in the record of the machine, which
// routing uses, and in the flat list of all players, which the deliveries to player entities walk.
void Tolva_Network::AddPlayerToMachine(unsigned int uGuid, unsigned int uMachine)
{
    if (!s_bServer || !s_pxClientMachineStatus || uMachine >= s_uMaxMachines || s_uNumberOfPlayers >= s_uMaxNumberOfPlayers)
        return;
    ClientMachineStatus& rxMachine = s_pxClientMachineStatus[uMachine];
    if (rxMachine.uNumPlayers < rxMachine.uCapacity)
        rxMachine.auPlayers[rxMachine.uNumPlayers++] = uGuid;
    else
        Tolva_CommandConsole::Printf(" ERROR: cannot add player %d to machine: too many players (%d) ", static_cast<int>(uGuid),
                                     static_cast<int>(rxMachine.uNumPlayers));
    if (uGuid != kuNoGuid)
        s_puPlayerInfo[s_uNumberOfPlayers++] = uGuid;
}

bool Tolva_Network::MachineHostsPlayer(unsigned int uMachine, unsigned int uGuid)
{
    if (!s_pxClientMachineStatus || uMachine >= s_uMaxMachines || !s_pxClientMachineStatus[uMachine].bInUse)
        return false;
    ClientMachineStatus const& rxMachine = s_pxClientMachineStatus[uMachine];
    for (unsigned int i = 0; i < rxMachine.uNumPlayers; ++i)
        if (rxMachine.auPlayers[i] == uGuid)
            return true;
    return false;
}

// Gives 0 for a player on this machine, a positive slot for a remote one and -1 for an unknown
// guid. A client has no table and gets -1 for any guid, so callers must handle -1 apart from 0.
int Tolva_Network::GetMachineForPlayer(unsigned int uGuid, bool)
{
    if (!s_pxMessagePool || !s_bServer)
        return -1;
    // A dedicated server has no player of its own, yet its initial guid has to lead to machine 0.
    // The tables hold no entry for it, so it is answered here.
    if (s_bDedicatedServer && uGuid == s_uInitialClientGuid)
        return 0;
    for (unsigned int i = s_uMaxMachines; i-- > 0;)
        if (MachineHostsPlayer(i, uGuid))
            return static_cast<int>(i);
    return -1;
}

unsigned int Tolva_Network::GetNumPlayersOnMachine(int iMachine)
{
    if (!s_pxClientMachineStatus || iMachine < 0 || static_cast<unsigned int>(iMachine) >= s_uMaxMachines
        || !s_pxClientMachineStatus[iMachine].bInUse)
        return 0;
    return s_pxClientMachineStatus[iMachine].uNumPlayers;
}

// The index test covers bad machines as well, because GetNumPlayersOnMachine gives 0 for them and
// no index is below 0.
unsigned int Tolva_Network::GetPlayerOnMachine(int iMachine, unsigned int uIndex)
{
    if (uIndex >= GetNumPlayersOnMachine(iMachine))
        return kuNoGuid;
    return s_pxClientMachineStatus[iMachine].auPlayers[uIndex];
}

void Tolva_Network::RemoveFromPlayerList(unsigned int uGuid)
{
    for (unsigned int i = 0; i < s_uNumberOfPlayers; ++i)
        if (s_puPlayerInfo[i] == uGuid)
        {
            // The last entry fills the gap, so the order changes: taking 1001 out of 1000, 1001,
            // 1002, 1003 leaves 1000, 1003, 1002. Indices into this list, as used by
            // GetPlayerGuid, do not hold across a departure.
            s_puPlayerInfo[i] = s_puPlayerInfo[--s_uNumberOfPlayers];
            return;
        }
}

// One 176 (player guid, reason) sent to the given target; destroyed after.
void Tolva_Network::SendPlayerLeft(unsigned int uGuid, unsigned int eReason, unsigned int uTarget, unsigned int uEntityGuid,
                                   bool bGuaranteed)
{
    Tolva_Message* pxMessage = CreateMessage(kusMsgPlayerLeft, 8, 0, nullptr);
    if (!pxMessage)
        return;
    unsigned int const auPayload[2] = {uGuid, eReason};
    std::memcpy(pxMessage->pData, auPayload, sizeof(auPayload));
    pxMessage->bGuaranteed = bGuaranteed;
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uEntityGuid;
    Send(pxMessage, true, true);
}

// Works in two passes. First all the machine's players leave the lists and their guids go to the
// recycler, then the handler is told of each one. The handler thus sees the reduced player list,
// while the machine's record still exists and still answers look-ups until it is cleared at the
// end.
bool Tolva_Network::RemoveMachineFromGame(int iMachine)
{
    if (!s_bServer || !s_pxClientMachineStatus || iMachine < 0 || static_cast<unsigned int>(iMachine) >= s_uMaxMachines
        || !s_pxClientMachineStatus[iMachine].bInUse)
        return false;
    ClientMachineStatus& rxMachine = s_pxClientMachineStatus[iMachine];
    for (unsigned int i = 0; i < rxMachine.uNumPlayers; ++i)
    {
        unsigned int const uGuid = rxMachine.auPlayers[i];
        RemoveFromPlayerList(uGuid);
        RemoveClientFromInitialisationLists(uGuid);
        if (s_pxGuidRecycler)
            s_pxGuidRecycler->Put(uGuid, Tolva_Timers::GetMilliSecondsSinceStart());
    }
    for (unsigned int i = 0; i < rxMachine.uNumPlayers; ++i)
        SendPlayerLeft(rxMachine.auPlayers[i], 1, 0, 0, false);
    rxMachine = ClientMachineStatus();
    --s_uNumberOfMachines;
    return true;
}

// Asks a remote player to leave. Players on machine 0 are refused, and a guid without a machine is
// tried as a bot. The machine's record is not cleared here.
bool Tolva_Network::RemovePlayer(unsigned int uGuid, unsigned int eReason)
{
    int const iMachine = GetMachineForPlayer(uGuid, false);
    if (iMachine == 0)
        return false;
    if (iMachine < 0)
        return Project_IsBotConnected(uGuid) ? Project_RemoveBot(uGuid) : false;
    // To the player's own client first (it records the reason and drops the
    // connection), then to this server's handler.
    SendPlayerLeft(uGuid, eReason, 11, uGuid, true);
    SendPlayerLeft(uGuid, eReason, 0, 0, true);
    // The connection closes 5 seconds later, which leaves time for the message above to reach the
    // client with its reason.
    Platform_RemoveMachineFromGame(iMachine, 5.0f);
    RemoveClientFromInitialisationLists(uGuid);
    return true;
}

// With 0 it hands out the local guids in turn, starting from the initial one. Otherwise it gives a
// remote player's guid, which only a server can do.
unsigned int Tolva_Network::GetNewClientGuid(unsigned int bForNewClient)
{
    if (!bForNewClient)
        return s_uNextClientGuid++;
    if (!s_bServer)
        return kuNoGuid;
    // Old guids are used again only once the counter has passed the highest one the recycler
    // keeps. If it has none to give at this time, the counter simply goes on.
    if (s_uNextGuidForNewClients > Tolva_Network_GuidRecycler::kuHighestRecycledGuid && s_pxGuidRecycler)
    {
        unsigned int const uRecycled = s_pxGuidRecycler->Get(Tolva_Timers::GetMilliSecondsSinceStart());
        if (uRecycled != kuNoGuid)
            return uRecycled;
    }
    return s_uNextGuidForNewClients++;
}

// A client on the list gets no update packages, see ShouldMessageBeSentToClient. Local players are
// not entered, nor is a guid twice, and the bound is the size that Initialise allocated.
void Tolva_Network::AddClientToIgnoreNetMsgUpdatesList(unsigned int uGuid)
{
    if (!s_puClientsIgnoringNetMsgUpdates || GetMachineForPlayer(uGuid, false) == 0)
        return;
    for (unsigned int i = 0; i < s_uNumClientsIgnoringNetMsgUpdates; ++i)
        if (s_puClientsIgnoringNetMsgUpdates[i] == uGuid)
            return;
    if (s_uNumClientsIgnoringNetMsgUpdates < Tolva_Network_Local::Larger(s_uMaxNumberOfPlayers, 1))
        s_puClientsIgnoringNetMsgUpdates[s_uNumClientsIgnoringNetMsgUpdates++] = uGuid;
}

void Tolva_Network::RemoveClientFromIgnoreNetMsgUpdatesList(unsigned int uGuid)
{
    for (unsigned int i = 0; i < s_uNumClientsIgnoringNetMsgUpdates; ++i)
        if (s_puClientsIgnoringNetMsgUpdates[i] == uGuid)
        {
            s_puClientsIgnoringNetMsgUpdates[i] = s_puClientsIgnoringNetMsgUpdates[--s_uNumClientsIgnoringNetMsgUpdates];
            return;
        }
}

// Clears a leaving player from everything that belongs to joining. A client in the middle of its
// create messages is reported as finished, so whoever waits for that callback still gets it.
void Tolva_Network::RemoveClientFromInitialisationLists(unsigned int uGuid)
{
    using namespace Tolva_Network_Local;
    RemoveGuid(g_xClientsAwaitingCreateMessages, uGuid);
    RemoveClientFromIgnoreNetMsgUpdatesList(uGuid);
    for (Tolva_ListElt<CreatingClientData*>* pxElt = g_xClientsReceivingCreateMessages.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData->uGuid == uGuid)
        {
            FinishCreatingClient(pxElt, true);
            return;
        }
}

// A player on this machine is served at once when the game is ready. Everyone else joins the
// waiting list, which UpdateClientCreateMessageList works off a few clients at a time.
void Tolva_Network::RegisterClientForCreateMessages(unsigned int uGuid)
{
    if (!s_bReadyForMessages || GetMachineForPlayer(uGuid, false) != 0)
    {
        Tolva_Network_Local::g_xClientsAwaitingCreateMessages.PushBack(uGuid);
        return;
    }
    SendAllClientCreateMessages(uGuid);
    if (s_pfnClientCreateMessagesSentFn)
        s_pfnClientCreateMessagesSentFn(uGuid);
}

void Tolva_Network::SendAllClientCreateMessages(unsigned int uGuid)
{
    Tolva_LinkList<unsigned int> xEntities;
    Tolva_Entity_System::BuildEntitiesToCreateList(xEntities);
    for (Tolva_ListElt<unsigned int>* pxElt = xEntities.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        Tolva_Entity_System::SendEntityToClient(pxElt->m_xData, uGuid);
}

unsigned int Tolva_Network::GetNumClientsAwaitingCreateMessages()
{
    return Tolva_Network_Local::g_xClientsAwaitingCreateMessages.GetCount();
}

unsigned int Tolva_Network::GetNumClientsReceivingCreateMessages()
{
    return Tolva_Network_Local::g_xClientsReceivingCreateMessages.GetCount();
}

bool Tolva_Network::Platform_GetOutgoingBufferState(int iMachine)
{
    return Tolva_NetTransport_System::HasRoomInOutgoingBuffer(iMachine);
}

// Moves waiting clients to the receiving list up to the limit, then lets each one send until its
// machine's buffer has no room. What is left goes on in a later frame, so a large world does not
// have to fit into one frame's traffic.
void Tolva_Network::UpdateClientCreateMessageList()
{
    using namespace Tolva_Network_Local;
    while (g_xClientsAwaitingCreateMessages.GetHead()
           && g_xClientsReceivingCreateMessages.GetCount() < kuMaxClientsReceivingCreateMessages)
    {
        Tolva_ListElt<unsigned int>* pxFirst = g_xClientsAwaitingCreateMessages.GetHead();
        CreatingClientData* pxData = new (std::nothrow) CreatingClientData();
        if (!pxData)
            break;
        pxData->uGuid = pxFirst->m_xData;
        // The list of entities is fixed at this moment. The same guids go into the set, which
        // makes the hold's look-up cheap while the list keeps the order of sending.
        Tolva_Entity_System::BuildEntitiesToCreateList(pxData->xEntities);
        for (Tolva_ListElt<unsigned int>* pxEntity = pxData->xEntities.GetHead(); pxEntity; pxEntity = pxEntity->m_pNext)
            pxData->xPending.insert(pxEntity->m_xData);
        if (!g_xClientsReceivingCreateMessages.PushFront(pxData))
        {
            delete pxData;
            break;
        }
        // The guid leaves the waiting list only after its record is in the other one. Had the push
        // failed, the client would simply keep waiting for a later frame.
        g_xClientsAwaitingCreateMessages.Remove(pxFirst);
    }

    Tolva_ListElt<CreatingClientData*>* pxElt = g_xClientsReceivingCreateMessages.GetHead();
    while (pxElt)
    {
        // Read before the work is done, as FinishCreatingClient removes the current element and
        // its next pointer must not be used afterwards.
        Tolva_ListElt<CreatingClientData*>* const pxNext = pxElt->m_pNext;
        CreatingClientData& rxData = *pxElt->m_xData;
        int const iMachine = GetMachineForPlayer(rxData.uGuid, false);
        while (rxData.uStage < 3 && Platform_GetOutgoingBufferState(iMachine))
        {
            if (rxData.uStage == 0)
                Tolva_Phonon_System::SendInactivePhononsMessage(rxData.uGuid);
            else if (rxData.uStage == 1)
                Tolva_Attractor_System::SendAttractorStateMessage(rxData.uGuid);
            else
            {
                // Room is asked for before each entity. With 500 entities and room for 120, 380
                // stay in the list, the break below skips the step to the next stage, and the next
                // call goes on with entity 121.
                while (rxData.xEntities.GetHead() && Platform_GetOutgoingBufferState(iMachine))
                {
                    Tolva_ListElt<unsigned int>* pxEntity = rxData.xEntities.GetHead();
                    unsigned int const uEntityGuid = pxEntity->m_xData;
                    rxData.xEntities.Remove(pxEntity);
                    // Taken out of the pending set before it is sent, so the update hold no longer
                    // applies to this entity when its create goes out.
                    rxData.xPending.erase(uEntityGuid);
                    Tolva_Entity_System::SendEntityToClient(uEntityGuid, rxData.uGuid);
                }
                if (rxData.xEntities.GetHead())
                    break;   // no room: this stage goes on next frame
            }
            ++rxData.uStage;
        }
        if (rxData.uStage >= 3)
            FinishCreatingClient(pxElt, true);
        pxElt = pxNext;
    }
}

// A client still on the waiting list has had no creates at all, so every entity counts as pending
// for it. Once it is receiving, only the entities not yet sent do. A guid in neither list has
// nothing pending.
bool Tolva_Network_CreateHold::IsEntityCreatePendingForPlayer(unsigned int uPlayerGuid, unsigned int uEntityGuid)
{
    using namespace Tolva_Network_Local;
    for (Tolva_ListElt<unsigned int>* pxElt = g_xClientsAwaitingCreateMessages.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uPlayerGuid)
            return true;
    for (Tolva_ListElt<CreatingClientData*>* pxElt = g_xClientsReceivingCreateMessages.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData->uGuid == uPlayerGuid)
            return pxElt->m_xData->xPending.contains(uEntityGuid);
    return false;
}

// Gives true only if the entity is pending for every player on the machine. With two players, one
// of whom has had the create, the result is false. The early test answers quickly when nobody is
// joining, and a machine without players gives false.
bool Tolva_Network_CreateHold::IsEntityCreatePendingOnMachine(int iMachine, unsigned int uEntityGuid)
{
    using namespace Tolva_Network_Local;
    if (iMachine <= 0 || (!g_xClientsAwaitingCreateMessages.GetHead() && !g_xClientsReceivingCreateMessages.GetHead()))
        return false;
    unsigned int const uPlayers = Tolva_Network::GetNumPlayersOnMachine(iMachine);
    for (unsigned int i = 0; i < uPlayers; ++i)
        if (!IsEntityCreatePendingForPlayer(Tolva_Network::GetPlayerOnMachine(iMachine, i), uEntityGuid))
            return false;
    return uPlayers != 0;
}

bool Tolva_Network::ShouldMessageBeSentToClient(Tolva_Message const* pxMessage, unsigned int uPlayerGuid)
{
    if (!pxMessage || uPlayerGuid == kuNoGuid)
        return false;
    // Clients on the ignore list miss the update packages only. Their other messages go on to the
    // tests below.
    if (pxMessage->usMsgID == kusMsgUpdatePackage)
        for (unsigned int i = 0; i < s_uNumClientsIgnoringNetMsgUpdates; ++i)
            if (s_puClientsIgnoringNetMsgUpdates[i] == uPlayerGuid)
                return false;
    // An entity's update that goes out as a message of its own waits for its
    // create, as its entries in update packages do (the joining clients'
    // lists are the main thread's).
    if (pxMessage->uTargetGuid == TOLVA_MSGTARGET_CLIENT_ENTITY && !pxMessage->bGuaranteed && Tolva_Core::Platform_IsMainThread() &&
        Tolva_Network_CreateHold::IsEntityCreatePendingForPlayer(uPlayerGuid, pxMessage->uEntityGuid))
        return false;
    return Project_ShouldMessageBeSentToClient(pxMessage, uPlayerGuid);
}

unsigned int Tolva_Network::GetPlayerGuid(unsigned int uIndex)
{
    return s_bServer && s_puPlayerInfo && uIndex < s_uNumberOfPlayers ? s_puPlayerInfo[uIndex] : kuNoGuid;
}

// Keeps at most 15 characters and then the terminator, so the longest name fills 16 places. A null
// name gives an empty one.
void Tolva_Network::SetServerName(wchar_t const* wszName)
{
    unsigned int uLength = 0;
    if (wszName)
        while (uLength < 15 && wszName[uLength])
        {
            s_awcHostName[uLength] = wszName[uLength];
            ++uLength;
        }
    s_awcHostName[uLength] = L'\0';
    Platform_SetServerName(s_awcHostName);
}

char const* Tolva_Network::GetMsgIDDesc(unsigned int uMsgID)
{
    // Room for the ten digits of 4294967295 and the terminator. The buffer is shared by all calls,
    // so the text holds only until the next one.
    static char s_acBuffer[11];
    std::snprintf(s_acBuffer, sizeof(s_acBuffer), "%u", uMsgID);
    return s_acBuffer;
}

// Two buffers take turns, so that two guids can be described in one print. A third call overwrites
// the text of the first.
char const* Tolva_Network::GetGuidDesc(unsigned int uGuid)
{
    static char s_aacBuffers[2][11];
    static unsigned int s_uNext = 0;
    char* const pcBuffer = s_aacBuffers[s_uNext];
    s_uNext ^= 1;
    std::snprintf(pcBuffer, sizeof(s_aacBuffers[0]), "%u", uGuid);
    return pcBuffer;
}

char const* Tolva_Network::GetEntityClassificationDesc(unsigned short usClassification)
{
    static char s_acBuffer[6];
    std::snprintf(s_acBuffer, sizeof(s_acBuffer), "%u", static_cast<unsigned int>(usClassification));
    return s_acBuffer;
}

void Tolva_Network::GetNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn)
{
    ruOut = ruIn = 0;
    if (s_pxMessagePool)
        Platform_GetNetworkBandwidthUsage(ruOut, ruIn);
}

void Tolva_Network::GetPeakNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn)
{
    ruOut = ruIn = 0;
    if (s_pxMessagePool)
        Platform_GetPeakNetworkBandwidthUsage(ruOut, ruIn);
}

void Tolva_Network::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Network.Stats.ShowSummmaryInConsole", &ConsoleCmd_NetStats);
}

bool Tolva_Network::ConsoleCmd_NetStats(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Writes a summary of current network statistics to the console");
        return true;
    }
    float const fLatency = GetLatency();
    float const fLoss = s_pxMessagePool ? Platform_GetPacketLossPercent() : 0.0f;
    unsigned int uOut = 0, uIn = 0, uPeakOut = 0, uPeakIn = 0;
    GetNetworkBandwidthUsage(uOut, uIn);
    GetPeakNetworkBandwidthUsage(uPeakOut, uPeakIn);
    Tolva_CommandConsole::Printf("-----------------------------------------------");
    Tolva_CommandConsole::Printf("- NETSTATS                                    -");
    Tolva_CommandConsole::Printf("-----------------------------------------------");
    Tolva_CommandConsole::Printf("- Players       : %u", s_uNumberOfPlayers);
    // The latency is kept in seconds and shown in milliseconds: 0.125 prints as 125. On a server
    // Platform_GetLatency gives 0.
    Tolva_CommandConsole::Printf("- Latency       : %d ms.", static_cast<int>(fLatency * 1000.0f));
    Tolva_CommandConsole::Printf("- Loss          : %.1f %%.", static_cast<double>(fLoss));
    Tolva_CommandConsole::Printf("- Sending       : %d (max %d) bytes/sec.", static_cast<int>(uOut), static_cast<int>(uPeakOut));
    Tolva_CommandConsole::Printf("- Receiving     : %d (max %d) bytes/sec.", static_cast<int>(uIn), static_cast<int>(uPeakIn));
    Tolva_CommandConsole::Printf("-");
    return true;
}

bool Tolva_Network::ConsoleCmd_ListPlayers(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Displays a list of connected players and their IDs.");
        return true;
    }
    bool bListed = false;
    if (s_bServer && s_bDedicatedServer)
    {
        for (unsigned int uMachine = s_uMaxMachines; s_pxClientMachineStatus && uMachine-- > 0;)
        {
            ClientMachineStatus const& rxMachine = s_pxClientMachineStatus[uMachine];
            for (unsigned int i = 0; rxMachine.bInUse && i < rxMachine.uNumPlayers; ++i)
            {
                wchar_t const* wszName = GetPlayerName(rxMachine.auPlayers[i]);
                Tolva_CommandConsole::Printf("  %6u %ls", rxMachine.auPlayers[i], wszName ? wszName : L"");
                bListed = true;
            }
        }
        // The bots are listed first in the expression on purpose: with the operands swapped, a
        // listed player would stop the call and the bots would be missing.
        bListed = Project_ListBotsInConsole() || bListed;
    }
    else
        bListed = Project_ListClientPlayersInConsole();
    if (!bListed)
        Tolva_CommandConsole::Printf("No players connected.");
    return true;
}

bool Tolva_Network::ConsoleCmd_RemovePlayer(wchar_t const* wszInput, bool bNoInput, bool bHelp)
{
    if (bHelp || bNoInput)
    {
        Tolva_CommandConsole::Printf("Removes the specified player from the game. You may use either the");
        Tolva_CommandConsole::Printf("player's name or their ID. IDs are listed by the ListPlayers command.");
        Tolva_CommandConsole::Printf("IDs are checked before names. Prefix the ID with a # symbol to skip");
        Tolva_CommandConsole::Printf("checking names.");
        return true;
    }
    if (!s_bServer)
    {
        Tolva_CommandConsole::Printf("Only the host can remove players.");
        return false;
    }
    unsigned int const uGuid = Console_GetGUIDFromInput(wszInput);
    if (uGuid == kuNoGuid)
        return false;
    // Checked here to give the user a reason, as RemovePlayer turns down the same players without
    // a word.
    if (GetMachineForPlayer(uGuid, false) == 0)
    {
        Tolva_CommandConsole::Printf("Can't kick players playing on server machine.");
        return false;
    }
    wchar_t const* wszName = GetPlayerName(uGuid);
    Tolva_CommandConsole::Printf("Removing %ls (#%u)...", wszName ? wszName : L"", uGuid);
    return RemovePlayer(uGuid, TOLVA_NETWORK_DISCONNECT_REMOVED_FROM_CONSOLE);
}

// Reads the input both as an id and as a name and accepts it when the two do not disagree. For
// #1003 only the id is tried. For 1003 a player with that id and another with that name make it
// ambiguous, so both ids are printed and no guid is returned.
unsigned int Tolva_Network::Console_GetGUIDFromInput(wchar_t const* wszInput)
{
    if (!wszInput)
        wszInput = L"";
    bool const bIdOnly = wszInput[0] == L'#';
    // An id: digits only, within 32 bits, naming a player the game knows.
    wchar_t const* pwc = wszInput + (bIdOnly ? 1 : 0);
    unsigned long long ullValue = 0;
    // Empty input, or a lone # sign, is not a number.
    bool bNumber = *pwc != 0;
    for (; *pwc && bNumber; ++pwc)
    {
        bNumber = *pwc >= L'0' && *pwc <= L'9';
        ullValue = ullValue * 10u + static_cast<unsigned int>(*pwc - L'0');
        // Tested after each digit, so the value is within 32 bits before the next multiplication
        // and the 64-bit sum cannot overflow. 4294967295 passes and 4294967296 ends the loop as
        // not a number.
        bNumber = bNumber && ullValue <= 0xFFFFFFFFull;
    }
    unsigned int const uById = bNumber && GetPlayerName(static_cast<unsigned int>(ullValue)) ? static_cast<unsigned int>(ullValue) : kuNoGuid;
    unsigned int const uByName = bIdOnly ? kuNoGuid : GetPlayerGUID(wszInput, true);
    if (uById == kuNoGuid && uByName == kuNoGuid)
    {
        Tolva_CommandConsole::Printf("Invalid player name/ID.");
        return kuNoGuid;
    }
    // At least one of the two is valid here. If only one is, or both name the same player, there
    // is nothing to resolve.
    if (uById == kuNoGuid || uByName == kuNoGuid || uById == uByName)
        return uById != kuNoGuid ? uById : uByName;
    Tolva_CommandConsole::Printf("There's both a name and an ID for '%ls'. Use either ", wszInput);
    Tolva_CommandConsole::Printf("'RemovePlayer #%i' or 'RemovePlayer #%i' to resolve.", static_cast<int>(uById), static_cast<int>(uByName));
    return kuNoGuid;
}

unsigned int Tolva_Network::GetPlayerGUID(wchar_t const* wszName, bool bFlag)
{
    return s_pxMessagePool && wszName ? Project_GetPlayerGUID(wszName, bFlag) : kuNoGuid;
}

wchar_t const* Tolva_Network::GetPlayerName(unsigned int uGuid)
{
    return s_pxMessagePool ? Project_GetPlayerName(uGuid) : nullptr;
}

bool Tolva_Network::IsMessageDataInNetworkByteOrder(unsigned short usMsgID, unsigned short usEntityClassification)
{
    if (usMsgID == kusMsgUpdatePackage)
        return true;
    return s_pxMessagePool && Project_IsMessageDataInNetworkByteOrder(usMsgID, usEntityClassification);
}

float Tolva_Network::GetLatencyForPlayer(unsigned int uGuid)
{
    return s_bServer && s_bExternalNetworkActive && s_pxMessagePool ? Platform_GetLatencyForPlayer(uGuid) : 0.0f;
}

Tolva_NetMsg* Tolva_Network::RegisterNetMsg(unsigned short usMsgID, unsigned short usEntityClassification)
{
    return s_pxMessagePool ? Project_RegisterNetMsg(usMsgID, usEntityClassification) : nullptr;
}

// ---------------------------------------------------------------------------
// Platform operations

void Tolva_Network::PlatformInitialiseExternalNetwork() { Tolva_NetTransport_System::InitialiseGameNetworking(); }
void Tolva_Network::PlatformShutdownExternalNetwork() { Tolva_NetTransport_System::ShutdownGameNetworking(); }
void Tolva_Network::PlatformUpdate() { Tolva_NetTransport_System::Update(); }
void Tolva_Network::PlatformStartServer() { Tolva_NetTransport_System::StartServerAndHostSession(s_bIsPlayingOnInternet); }
void Tolva_Network::PlatformStopServer() { Tolva_NetTransport_System::StopServer(); }
void Tolva_Network::Platform_StartGame() { Tolva_NetTransport_System::StartGame(); }
void Tolva_Network::PlatformStopClient() { Tolva_NetTransport_System::StopClient(); }
void Tolva_Network::Platform_EndOfFrame() { Tolva_NetTransport_System::EndOfFrame(); }

void Tolva_Network::Platform_SendMessageToServer(Tolva_Message const* pxMessage)
{
    Tolva_NetTransport_System::SendMessageToServer(pxMessage);
}

void Tolva_Network::Platform_SendMessageToClientMachine(Tolva_Message const* pxMessage, int iMachine)
{
    Tolva_NetTransport_System::SendMessageToClient(iMachine, pxMessage);
}

float Tolva_Network::Platform_GetLatency()
{
    // The transport counts in milliseconds and this class in seconds, so 50 becomes 0.05. A server
    // is its own host and has no latency to itself.
    return s_bServer ? 0.0f : Tolva_NetTransport_System::GetLatencyMilliseconds() / 1000.0f;
}

void Tolva_Network::PlatformStartClient(char const* szHostAddress)
{
    // A port in the address replaces the transport's server port.
    unsigned uAddress = 0;
    unsigned short usPort = 0;
    // When the string has no port or cannot be read, the transport keeps the server port it has.
    // The string is passed to StartClient either way.
    if (Tolva_NetworkUtilities::GetAddressFromString(szHostAddress, &uAddress, &usPort) && usPort != 0)
        Tolva_NetTransport_System::Engine().SetServerPort(usPort);
    Tolva_NetTransport_System::StartClient(szHostAddress);
}

void Tolva_Network::Platform_SendMessageToAllClients(Tolva_Message const* pxMessage)
{
    Tolva_NetTransport_System::SendMessageToAllClients(pxMessage);
}

float Tolva_Network::Platform_GetLatencyForPlayer(unsigned int uGuid)
{
    int const iMachine = GetMachineForPlayer(uGuid, true);
    // Only remote machines have a measured latency, so local and unknown players give 0.
    if (iMachine <= 0 || static_cast<unsigned int>(iMachine) >= s_uMaxMachines)
        return 0.0f;
    return Tolva_NetTransport_System::GetLatencyForMachine(iMachine);
}

void Tolva_Network::Platform_GetNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn)
{
    Tolva_NetTransport_System::GetNetworkBandwidthUsage(ruOut, ruIn);
}

void Tolva_Network::Platform_GetPeakNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn)
{
    Tolva_NetTransport_System::GetPeakNetworkBandwidthUsage(ruOut, ruIn);
}

float Tolva_Network::Platform_GetPacketLossPercent() { return Tolva_NetTransport_System::GetPacketLossPercent(); }
void Tolva_Network::Platform_ResetNetworkBandwidthStats() { Tolva_NetTransport_System::ResetNetworkBandwidthStats(); }
void Tolva_Network::Platform_SetServerName(wchar_t const* wszName) { Tolva_NetTransport_System::SetServerName(wszName); }

void Tolva_Network::Platform_RemoveMachineFromGame(int iMachine, float fDelay)
{
    Tolva_NetTransport_System::CloseConnection(iMachine, fDelay);
}
