#pragma once
// Tolva_Network: engine messages and their routing. Owns the pool of 1500
// message records and the one 1024-byte scratch payload, and is the only way
// messages are made, sent, forwarded and freed. The server and client
// halves of one process talk directly: Send hands a message to the server
// handler, a server entity, the client handler or a client entity at once.
// Only while the external network is active are copies packed into the
// per-machine batch buffers (Tolva_Network_MessageBuffer_Manager) for the
// transport, and received messages come back through AddMessageToQueue and
// are delivered by the next Update.
//
// Routing codes of uTargetGuid are TOLVA_MSGTARGET_... (Tolva_Message.h); any
// other value is the guid of a server entity. A message dispatched locally
// to the client by codes 7, 8, 10 and 11 is consumed there, whatever the
// destroy flag said.
//
// Threads: main thread only. AddMessageToQueue is bracketed by the queue
// lock for a transport that receives on another thread.
//
//   Tolva_Network::Initialise(false, true, &ServerHandler, &ClientHandler, 1, 1, 1, nullptr);
//   Tolva_Message* pxMessage = Tolva_Network::CreateMessage(205, 16, 0, nullptr);
//   if (pxMessage) { pxMessage->uTargetGuid = TOLVA_MSGTARGET_ALL_CLIENTS; ...; Tolva_Network::Send(pxMessage, true, true); }
class Tolva_Message;
class Tolva_MessageHeader;
class Tolva_Mempool;
class Tolva_Network_GuidRecycler;
class Tolva_Network_MessageBuffer_Manager;
class Tolva_NetMsg;

// Why a player left, carried by message 176.
enum TOLVA_NETWORK_DISCONNECT_REASON : unsigned int
{
    TOLVA_NETWORK_DISCONNECT_MACHINE_LEFT = 1,
    TOLVA_NETWORK_DISCONNECT_REMOVED_FROM_CONSOLE = 3,
};

class Tolva_Network
{
public:
    typedef bool (*MessageHandler)(Tolva_Message const*);

    // Engine message identifiers handled or sent here.
    static constexpr unsigned short kusMsgQueueMixerPreset = 90;
    static constexpr unsigned short kusMsgUnqueueMixerPreset = 91;
    static constexpr unsigned short kusMsgBatch = 171;
    static constexpr unsigned short kusMsgUpdatePackage = 172;
    static constexpr unsigned short kusMsgClientGuids = 174;
    static constexpr unsigned short kusMsgPlayerLeft = 176;
    static constexpr unsigned short kusMsgPlaySoundEvent = 205;

    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMessagePoolSize = 1500;
    static constexpr unsigned int kuScratchPayloadBytes = 1024;
    static constexpr unsigned int kuPlayersPerMachine = 4;
    // Batches inside batches are opened to this depth; deeper ones are dropped.
    static constexpr unsigned int kuMaxBatchDepth = 4;
    static constexpr float kfClientUpdateInterval = 0.09f;

    // Life cycle. Initialise discards any previous state without freeing it.
    static void Initialise(bool bUseExternalNetwork, bool bServer, MessageHandler pfnServerHandler,
                           MessageHandler pfnClientHandler, unsigned int uNumLocalPlayers, unsigned int uMaxPlayers,
                           unsigned int uMaxMachines, char const* szHostAddress);
    static void Shutdown();

    // Messages. CreateMessage: both guids 999, stamped with the server time;
    // with pData the payload is borrowed (not copied, not freed); without it
    // a size gets the scratch payload (zeroed) when free and small enough,
    // else a heap payload (not cleared). Null without a pool, with the pool
    // exhausted or without memory.
    static Tolva_Message* CreateMessage(unsigned short usMsgID, unsigned int uDataSize, unsigned short usEntityClassification,
                                        void const* pData);
    static Tolva_Message* DuplicateMessage(Tolva_Message const* pxMessage, bool bShareData);
    static void DestroyMessage(Tolva_Message* pxMessage);
    static void Send(Tolva_Message* pxMessage, bool bDestroyAfterSend, bool bStampTime);
    // A copy of the message to that target; entity guid 999 keeps the
    // message's own; bGuaranteed false keeps its flag.
    static void Forward(Tolva_Message const* pxMessage, unsigned int uTargetGuid, unsigned int uEntityGuid, bool bGuaranteed,
                        bool bStampTime);
    static void SendToSpecificMachine(Tolva_Message* pxMessage, unsigned int uPlayerGuid, bool bDestroyAfterSend);

    // Received messages: queued until the next Update delivers them. The
    // queue holds at most the pool's messages; a message that finds no room
    // is destroyed and counted in GetReceivedMessagesDropped. Batches (171)
    // are opened into their messages.
    static void AddMessageToQueue(Tolva_Message* pxMessage);
    // pData: the payload bytes, of which uAvailable may be read; a header
    // claiming more is refused. sFromMachine: the machine slot it arrived
    // from (Tolva_Message::sFromMachine; 0 this machine), which the messages
    // a batch holds inherit.
    static void AddMessageToQueue(Tolva_MessageHeader const* pxHeader, void const* pData, unsigned int uAvailable,
                                  bool bGuaranteed, short sFromMachine = 0);
    static unsigned int GetReceivedMessagesDropped() { return s_uReceivedMessagesDropped; }
    static unsigned int GetQueuedMessageCount() { return s_uQueueCount; }

    // Frame steps.
    static void Update();
    static void EndOfFrameUpdate();
    static void StartGame();
    static void ForceClientUpdateAtEndOfFrame();
    // The time since the client updates were last sent, which decides the
    // frames they go out on: a checkpoint carries it, so a restored game
    // sends on the saved game's frames. The set refuses (false, nothing
    // changed) a time that is negative, not finite or kfMaxTimeSinceClientUpdates or more.
    static constexpr float kfMaxTimeSinceClientUpdates = 10.0f;
    static float GetTimeSinceLastClientUpdates() { return s_fTimeSinceLastClientUpdates; }
    static bool SetTimeSinceLastClientUpdates(float fSeconds);
    static void SetReadyForMessages(bool bReady) { s_bReadyForMessages = bReady; }
    static bool IsWaitingForClientGuid();
    static void FlushBufferedMessages();
    // The buffered messages handed to the link and put on the wire now, not
    // at the next client-update frame: for a message sent as the level's
    // play ends, after which no frame sends any more.
    static void SendBufferedMessagesNow();
    static void StartServer();
    static void StopServer();
    static void StartClient(char const* szHostAddress);
    static void StopClient();
    static float GetLatency();
    static unsigned int GetMSecsSinceLastMessageReceived();

    // Routing to other machines (external network only).
    static void BufferMessageToServer(Tolva_Message const* pxMessage);
    static void BufferMessageToSingleClient(Tolva_Message const* pxMessage, int iMachine);
    static void BufferMessageToAllRemoteClients(Tolva_Message const* pxMessage);
    static void AddToClientUpdatePackage(Tolva_Message const* pxMessage);

    // The engine's handlers of routing codes 0 and 1; what they do not serve
    // goes to the game's handler.
    static bool ServerMessageHandler(Tolva_Message const* pxMessage);
    static bool ClientMessageHandler(Tolva_Message const* pxMessage);

    // Machines and players: machine 0 is this process; every machine hosts
    // up to four players.
    static int AddMachineToGame(unsigned int uCapacity);
    static void AddPlayerToMachine(unsigned int uGuid, unsigned int uMachine);
    static int GetMachineForPlayer(unsigned int uGuid, bool bIncludeBots);
    static bool ShouldMessageBeSentToClient(Tolva_Message const* pxMessage, unsigned int uPlayerGuid);
    static unsigned int GetNumPlayersOnMachine(int iMachine);
    static unsigned int GetPlayerOnMachine(int iMachine, unsigned int uIndex);
    static unsigned int GetNumberOfMachines() { return s_uNumberOfMachines; }
    static unsigned int GetMachineLimit() { return s_uMaxMachines; }
    // Server only (false elsewhere): drops the machine's players, recycles
    // their guids, tells the server handler with one 176 (reason 1) each and
    // frees the machine's index.
    static bool RemoveMachineFromGame(int iMachine);
    // A player of another machine: 176 to its client, then to the server
    // handler, and its machine closed after 5 seconds. False for a player of
    // machine 0 or on no machine (bots go to the game).
    static bool RemovePlayer(unsigned int uGuid, unsigned int eReason);
    // bForNewClient 0: the next guid of this machine's players; otherwise
    // (server only, 999 on a client) a recycled guid once guids above 1031
    // are reached and one is ready, else the next fresh one.
    static unsigned int GetNewClientGuid(unsigned int bForNewClient);
    static unsigned int GetClientID() { return s_uInitialClientGuid; }
    // A client: whether its host has told it its players' guids (174).
    static bool HasReceivedValidClientGuids() { return s_bReceivedValidClientGuids; }
    static unsigned int GetLastClientID() { return s_bDedicatedServer ? kuNoGuid : s_uInitialClientGuid; }
    static bool IsDedicatedServer() { return s_bDedicatedServer; }
    static void ResetPlayerStatus() { s_uNextClientGuid = s_uInitialClientGuid; }
    static Tolva_Network_GuidRecycler* GetGuidRecycler() { return s_pxGuidRecycler; }
    static unsigned int GetNumberOfPlayers() { return s_uNumberOfPlayers; }
    // The index-th guid of the player list; 999 out of range or not a server.
    static unsigned int GetPlayerGuid(unsigned int uIndex);
    static bool IsPlayerConnected(unsigned int uGuid, bool bIncludeBots) { return GetMachineForPlayer(uGuid, bIncludeBots) >= 0; }
    // Stores at most 15 characters and passes the name to the platform.
    static void SetServerName(wchar_t const* wszName);
    static wchar_t const* GetServerName() { return s_awcHostName; }
    // The number as text for diagnostics. GetGuidDesc alternates between two
    // buffers, so two results can be used in one print.
    static char const* GetMsgIDDesc(unsigned int uMsgID);
    static char const* GetGuidDesc(unsigned int uGuid);
    static char const* GetEntityClassificationDesc(unsigned short usClassification);
    // Players of other machines that must not get update packages (172) yet.
    static void AddClientToIgnoreNetMsgUpdatesList(unsigned int uGuid);
    static void RemoveClientFromIgnoreNetMsgUpdatesList(unsigned int uGuid);
    static void RemoveClientFromInitialisationLists(unsigned int uGuid);

    // Joining clients: each gets the create messages of existing entities,
    // at most kuMaxClientsReceivingCreateMessages at a time, in stages
    // (inactive dynamic lights, attractor states, entities one by one while
    // its outgoing buffer has room); s_pfnClientCreateMessagesSentFn is told
    // when a client has everything.
    static constexpr unsigned int kuMaxClientsReceivingCreateMessages = 4;
    static void RegisterClientForCreateMessages(unsigned int uGuid);
    static void UpdateClientCreateMessageList();
    static void SendAllClientCreateMessages(unsigned int uGuid);
    static unsigned int GetNumClientsAwaitingCreateMessages();
    static unsigned int GetNumClientsReceivingCreateMessages();
    static inline void (*s_pfnClientCreateMessagesSentFn)(unsigned int uGuid) = nullptr;

    // Statistics (all 0 without a message pool): current and peak byte rates.
    static void GetNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn);
    static void GetPeakNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn);
    static unsigned int GetPeakNumberOfPlayers() { return s_uPeakNumberOfPlayers; }
    // Registers "Network.Stats.ShowSummmaryInConsole".
    static void AddConsoleCmdsAndVars();
    static bool ConsoleCmd_NetStats(bool bHelp);
    // Console handlers registered under no name here: the players of every
    // machine (dedicated server) or the game's list, and removing a player
    // by id ("#" first: ids only) or name.
    static bool ConsoleCmd_ListPlayers(bool bHelp);
    static bool ConsoleCmd_RemovePlayer(wchar_t const* wszInput, bool bNoInput, bool bHelp);
    // The player an id or name names; 999 (with a console line) when none
    // or when an id and a name name different players.
    static unsigned int Console_GetGUIDFromInput(wchar_t const* wszInput);

    // Game queries (999, null and false without a message pool).
    static unsigned int GetPlayerGUID(wchar_t const* wszName, bool bFlag);
    static wchar_t const* GetPlayerName(unsigned int uGuid);
    // Always true for update packages (172).
    static bool IsMessageDataInNetworkByteOrder(unsigned short usMsgID, unsigned short usEntityClassification);
    // Only on a server with the external network; else 0.
    static float GetLatencyForPlayer(unsigned int uGuid);
    // The text of a disconnect reason: none here (the online layer's).
    static wchar_t const* GetStringFromNDR(unsigned int) { return nullptr; }

    // Platform operations (the transport).
    static void PlatformInitialiseExternalNetwork();
    static void PlatformShutdownExternalNetwork();
    static void PlatformUpdate();
    static void PlatformStartServer();
    static void PlatformStopServer();
    static void PlatformStartClient(char const* szHostAddress);
    static void PlatformStopClient();
    static void Platform_SendMessageToServer(Tolva_Message const* pxMessage);
    static void Platform_SendMessageToClientMachine(Tolva_Message const* pxMessage, int iMachine);
    static float Platform_GetLatency();
    static void Platform_EndOfFrame();
    static void Platform_SendMessageToAllClients(Tolva_Message const* pxMessage);
    // 0 for this machine or a player on no machine, else the transport's latency.
    static float Platform_GetLatencyForPlayer(unsigned int uGuid);
    static void Platform_ResetNetworkBandwidthStats();
    static void Platform_StartGame();
    static void Platform_LockMessageQueue() {}
    static void Platform_UnlockMessageQueue() {}
    static bool Platform_ServerMessageHandler(Tolva_Message const*) { return false; }
    static bool Platform_ClientMessageHandler(Tolva_Message const*) { return false; }
    static void Platform_RemoveMachineFromGame(int iMachine, float fDelay);
    static bool Platform_GetOutgoingBufferState(int iMachine);
    static void Platform_SetServerName(wchar_t const* wszName);
    static float Platform_GetPacketLossPercent();
    static void Platform_GetNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn);
    static void Platform_GetPeakNetworkBandwidthUsage(unsigned int& ruOut, unsigned int& ruIn);
    // Bots belong to the game (neutral: none).
    static bool Project_IsBotConnected(unsigned int) { return false; }
    static bool Project_RemoveBot(unsigned int) { return false; }

    // Game hooks (neutral: true and true): whether the client side takes a
    // message at all, and whether a message may go to a client's player.
    static bool Project_ShouldMessageBeHandledOnClient(Tolva_Message const* pxMessage);
    static bool Project_ShouldMessageBeSentToClient(Tolva_Message const* pxMessage, unsigned int uPlayerGuid);
    // The game's players by name (neutral: none) and its console lists
    // (neutral: nothing listed, false).
    static unsigned int Project_GetPlayerGUID(wchar_t const* wszName, bool bFlag);
    static wchar_t const* Project_GetPlayerName(unsigned int uGuid);
    static bool Project_ListClientPlayersInConsole();
    static bool Project_ListBotsInConsole();
    static bool Project_IsMessageDataInNetworkByteOrder(unsigned short usMsgID, unsigned short usEntityClassification);
    // The game's replicated record type of a pair it knows (neutral: none).
    static Tolva_NetMsg* Project_RegisterNetMsg(unsigned short usMsgID, unsigned short usEntityClassification);
    // Asks the game to register the replicated type of a pair; null without
    // a message pool or when the game has none.
    static Tolva_NetMsg* RegisterNetMsg(unsigned short usMsgID, unsigned short usEntityClassification);

    static bool HasMessagePool() { return s_pxMessagePool != nullptr; }
    // Counts the message pools freed: a message made before the count last
    // changed went with its pool and must not be destroyed again.
    static unsigned int GetMessagePoolGeneration() { return s_uMessagePoolGeneration; }
    // Messages made and not yet destroyed.
    static unsigned int GetNumLiveMessages();
    static bool IsExternalNetworkActive() { return s_bExternalNetworkActive; }
    static bool IsServer() { return s_bServer; }

    // The game's handlers (given to Initialise); a process has a client
    // exactly when the client handler is set. Setting one alone is for
    // tools and tests that route messages without a full Initialise.
    static MessageHandler GetProjectServerMessageHandler() { return s_pfnProject_ServerMessageHandler; }
    static MessageHandler GetProjectClientMessageHandler() { return s_pfnProject_ClientMessageHandler; }
    static void SetProjectServerMessageHandler(MessageHandler pfnHandler) { s_pfnProject_ServerMessageHandler = pfnHandler; }
    static void SetProjectClientMessageHandler(MessageHandler pfnHandler) { s_pfnProject_ClientMessageHandler = pfnHandler; }

    // State flags.
    static bool IsPlayingOnInternet() { return s_bIsPlayingOnInternet; }
    static bool IsMigrating() { return s_bMigrating; }
    static bool IsReadyForMessages() { return s_bReadyForMessages; }
    static bool IsSendThisFrame() { return s_bSendThisFrame; }
    static unsigned int GetNextGuidForNewClients() { return s_uNextGuidForNewClients; }
    static unsigned int GetMaxNumberOfPlayers() { return s_uMaxNumberOfPlayers; }
    // The next client update (code 2) is kept as its entity's replication
    // baseline instead of being delivered; cleared when that happens.
    static bool IsNextClientUpdateMessageForNetMsgReference() { return s_bNextClientUpdateMessageIsForNetMsgReference; }
    static void SetNextClientUpdateMessageIsForNetMsgReference(bool bValue) { s_bNextClientUpdateMessageIsForNetMsgReference = bValue; }

    // The client's link to its host, as the transport reports it: waiting
    // for the host's answer, connected, and the last disconnect reason.
    static bool IsConnectionOkay() { return s_bConnectionOkay; }
    static unsigned int GetReasonForDisconnection() { return s_eReasonForDisconnection; }
    static void SetWaitingForConnection(bool bWaiting) { s_bWaitingForConnection = bWaiting; }
    static void SetConnectionOkay(bool bOkay) { s_bConnectionOkay = bOkay; }
    static void SetReasonForDisconnection(unsigned int eReason) { s_eReasonForDisconnection = eReason; }

    // Back to the state of a fresh process: shuts down what Initialise made
    // and puts every flag, counter and hook back (tests).
    static void Test_Reset();

private:
    friend struct Tolva_NetworkTestAccess;

    static inline MessageHandler s_pfnProject_ServerMessageHandler = nullptr;
    static inline MessageHandler s_pfnProject_ClientMessageHandler = nullptr;

    static inline bool s_bExternalNetworkActive = false;
    static inline bool s_bServer = false;
    static inline bool s_bDedicatedServer = false;
    static inline bool s_bIsPlayingOnInternet = false;
    static inline bool s_bWaitingForConnection = false;
    static inline bool s_bConnectionOkay = false;
    static inline bool s_bReadyForMessages = false;
    static inline bool s_bReceivedValidClientGuids = false;
    static inline bool s_bMigrating = false;
    static inline bool s_bSendThisFrame = false;
    static inline bool s_bNextClientUpdateMessageIsForNetMsgReference = false;
    static inline float s_fTimeSinceLastClientUpdates = 0.0f;
    static inline unsigned int s_uTimeOfLastMessageReceived = 0;
    static inline unsigned int s_eReasonForDisconnection = 0;
    static inline unsigned int s_uSendToSpecificMachineGuid = kuNoGuid;
    static inline unsigned int s_uInitialClientGuid = kuNoGuid;
    static inline unsigned int s_uNextClientGuid = kuNoGuid;
    static inline unsigned int s_uNextGuidForNewClients = kuNoGuid;
    static inline unsigned int s_uNumberOfPlayers = 0;
    static inline unsigned int s_uMaxNumberOfPlayers = 0;
    static inline unsigned int s_uPeakNumberOfPlayers = 0;

    struct ClientMachineStatus
    {
        bool bInUse;
        unsigned int uCapacity;
        unsigned int uNumPlayers;
        unsigned int auPlayers[kuPlayersPerMachine];
    };

    static void Dispatch(Tolva_Message* pxMessage, bool& rbConsumed);
    static void DispatchLocallyToClient(Tolva_Message* pxMessage, bool& rbConsumed);
    static void DeliverToPlayerEntities(Tolva_Message* pxMessage, unsigned int uSkipGuid);
    static void AddMessageToQueueAtDepth(Tolva_Message* pxMessage, unsigned int uDepth);
    // The oldest queued message, taken off the queue (which is not empty).
    static Tolva_Message* PopQueuedMessage();
    static void OpenBatch(Tolva_Message* pxBatch, unsigned int uDepth);
    // A message made from a received header and its uSize payload bytes,
    // queued at uDepth; counted as dropped when the pool has no room.
    static void QueueMessageCopy(Tolva_MessageHeader const& xHeader, void const* pData, unsigned int uSize, bool bGuaranteed,
                                 short sFromMachine, unsigned int uDepth);
    // A replicated payload of a batch: rebuilt into a message of its type's
    // record size and queued, or dropped with a console line.
    static void OpenReplicated(Tolva_MessageHeader const& xHeader, unsigned char const* pucPacked, unsigned int uPackedSize,
                               bool bGuaranteed, short sFromMachine, unsigned int uDepth);
    static bool MachineHostsPlayer(unsigned int uMachine, unsigned int uGuid);
    static bool IsGuidHeldByPlayer(unsigned int uGuid);
    static void SendCreateMessagesToWaitingLocalClients();
    static void RemoveFromPlayerList(unsigned int uGuid);
    static void SendPlayerLeft(unsigned int uGuid, unsigned int eReason, unsigned int uTarget, unsigned int uEntityGuid,
                               bool bGuaranteed);
    static void ReportMissingPlayerMachine(unsigned int uGuid);

    static inline Tolva_Mempool* s_pxMessagePool = nullptr;
    static inline unsigned int s_uMessagePoolGeneration = 0;
    static inline Tolva_Network_MessageBuffer_Manager* s_pxMsgBuffManager = nullptr;
    static inline ClientMachineStatus* s_pxClientMachineStatus = nullptr;
    static inline unsigned int* s_puPlayerInfo = nullptr;
    static inline unsigned int s_uMaxMachines = 0;
    static inline unsigned int s_uNumberOfMachines = 0;
    static inline Tolva_Message** s_ppxQueue = nullptr;   // ring of kuMessagePoolSize
    static inline unsigned int s_uQueueHead = 0;
    static inline unsigned int s_uQueueCount = 0;
    static inline unsigned int s_uReceivedMessagesDropped = 0;
    static inline bool s_bMissingMachineReported = false;
    static inline unsigned int s_uMissingMachineReportTime = 0;
    static inline Tolva_Network_GuidRecycler* s_pxGuidRecycler = nullptr;
    static inline unsigned int* s_puClientsIgnoringNetMsgUpdates = nullptr;   // room for the player limit
    static inline unsigned int s_uNumClientsIgnoringNetMsgUpdates = 0;
    static inline wchar_t s_awcHostName[16] = L"host";
};
