#pragma once
// Tolva_Network: the network front. So far: making, sending and destroying
// messages, and the client handler of the engine's own messages (mixer
// presets 90 and 91, positioned sound events 205). Connections to other
// machines come with the transport, which is not built here yet: Send then
// reaches only this process's own client handler.
//
// Threads: main thread only (the engine's life cycle, frame steps and the
// flow graphs that send).
//
//   Tolva_Message* pxMessage = Tolva_Network::CreateMessage(205, 16, 0, nullptr);
//   if (pxMessage) { pxMessage->m_uClassification = 8; ...; Tolva_Network::Send(pxMessage, true, true); }
class Tolva_Message;

class Tolva_Network
{
public:
    // Message identifiers of the engine's own client messages.
    static constexpr unsigned short kusMsgQueueMixerPreset = 90;
    static constexpr unsigned short kusMsgUnqueueMixerPreset = 91;
    static constexpr unsigned short kusMsgPlaySoundEvent = 205;
    // Classification: every client machine and the local client.
    static constexpr unsigned int kuClassificationAllClients = 8;

    // A message with that identifier, payload size and third word; both
    // addressing words start at 999. With a size and no data the payload is
    // a zero-filled buffer of the message's own; with data it points at the
    // caller's bytes. Null when no memory is left.
    static Tolva_Message* CreateMessage(unsigned short usMessageID, unsigned int uPayloadSize,
                                        unsigned short usExtraWord, void const* pData);
    static void DestroyMessage(Tolva_Message* pxMessage);
    // Routes the message by its classification (8: every client machine,
    // then this process's client handler). bDestroy: the message is destroyed
    // afterwards; bStamp: it carries the server's absolute time.
    static void Send(Tolva_Message* pxMessage, bool bDestroy, bool bStamp);
    // The engine's client messages; false for a message it does not handle
    // or whose payload is too short for its identifier.
    static bool ClientMessageHandler(Tolva_Message const* pxMessage);

    // The game's handlers; a non-null client handler means this process runs
    // the presenting half of the entities and receives client messages.
    static bool (*s_pfnProject_ClientMessageHandler)(Tolva_Message const*);
    static bool (*s_pfnProject_ServerMessageHandler)(Tolva_Message const*);

    // Connection state read by the online link manager: whether the message
    // pool exists, whether a networked game is running, whether the
    // connection is good, and why it ended (16: the online link dropped).
    static bool HasMessagePool() { return s_bHasMessagePool; }
    static bool IsExternalNetworkActive() { return s_bExternalNetworkActive; }
    static inline bool s_bHasMessagePool = false;
    static inline bool s_bExternalNetworkActive = false;
    static inline bool s_bConnectionOkay = false;
    static inline unsigned int s_eReasonForDisconnection = 0;

    // Frame steps; empty until the transport is built.
    static void Update() {}
    static void EndOfFrameUpdate() {}
};
