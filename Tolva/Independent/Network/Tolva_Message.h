#pragma once
// Tolva_Message: one engine message, a pooled record made only by
// Tolva_Network::CreateMessage and freed by Tolva_Network::DestroyMessage
// (or by Send with its destroy flag).
//   uTargetGuid: 0 to 11 a routing code (TOLVA_MSGTARGET_...), otherwise the
//                guid of a server entity; 999 unset.
//   uEntityGuid: the entity or player the message concerns; 999 unset.
//   usMsgID: engine identifiers 0 to 234, the game's from 0x8000.
//   usEntityClassification: 0 none, engine classes below 0x8000, the game's from 0x8000.
//   pData / uDataSize: the payload (null when the size is 0). bOwnsData: the
//                payload was allocated for this message and goes with it;
//                otherwise it is the caller's, who keeps it alive.
//   bGuaranteed: sent over the transport's sequenced, acknowledged path.
//   fTime: server absolute time in seconds when made or last stamped.
//   sFromMachine: the machine slot the message arrived from, as this machine
//                numbers them (a client numbers the server 0); kiThisMachine
//                for a message made here, kiUnknownMachine for one from a
//                connection holding no slot. Never sent: the receiver sets it.
//
// Threads: one message belongs to one thread at a time.
class Tolva_Message
{
public:
    unsigned int uTargetGuid = 999;
    unsigned int uEntityGuid = 999;
    unsigned short usMsgID = 0;
    unsigned short usEntityClassification = 0;
    unsigned int uDataSize = 0;
    void* pData = nullptr;
    bool bGuaranteed : 1 = false;
    bool bOwnsData : 1 = false;
    short sFromMachine = kiThisMachine;
    float fTime = 0.0f;

    static constexpr short kiThisMachine = 0;
    static constexpr short kiUnknownMachine = -1;
};

// Routing codes of uTargetGuid.
enum TOLVA_MSGTARGET : unsigned int
{
    TOLVA_MSGTARGET_SERVER = 0,
    TOLVA_MSGTARGET_CLIENT = 1,
    TOLVA_MSGTARGET_CLIENT_ENTITY = 2,
    TOLVA_MSGTARGET_PLAYER = 3,
    TOLVA_MSGTARGET_PLAYER_ENTITY = 4,
    TOLVA_MSGTARGET_ALL_PLAYERS = 5,
    TOLVA_MSGTARGET_OTHER_PLAYERS = 6,
    TOLVA_MSGTARGET_SERVER_AND_CLIENTS = 7,
    TOLVA_MSGTARGET_ALL_CLIENTS = 8,
    TOLVA_MSGTARGET_REMOTE_CLIENTS = 9,
    TOLVA_MSGTARGET_OTHER_CLIENTS = 10,
    TOLVA_MSGTARGET_PLAYER_CLIENT = 11,
};
