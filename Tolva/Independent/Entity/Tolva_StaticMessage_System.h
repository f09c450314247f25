#pragma once
// Tolva_StaticMessage_System: designer-placed static messages. It owns the
// handler that holds the level's message blocks (s_xHandler) and the registry
// of message types: one node per type (Tolva_StaticMessageNode), which sizes,
// initialises and reads the type's payload.
//
// Sending: a block's messages pass the send test (ShouldSendMessage: a draw
// of the shared generator against the probability, then the filter) and go
// out at once or through the handler's delayed queue, which Update counts
// down once per frame.
//
//   Tolva_StaticMessage_System::RegisterMessageNode(new Tolva_StaticMessageDesc_NoData(2));
//   Tolva_StaticMessageNode const* pxNode = Tolva_StaticMessage_System::GetMessageNode(2);
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// archive loading thread reads the registry and fills the handler while a
// level loads.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_Handler.h"

class Tolva_StaticMessage;
class Tolva_StaticMessageNode;

// The registry's table: message identifier to its node, 128 chained buckets
// (an identifier's bucket is its absolute value masked by 127). The table
// owns its nodes and destroys those still held when it goes.
class Tolva_StaticMessageNodeTable : public Tolva_Collection_HashTable<int, Tolva_StaticMessageNode*>
{
public:
    static constexpr unsigned kuNumBuckets = 128;
    Tolva_StaticMessageNodeTable() : Tolva_Collection_HashTable(kuNumBuckets) {}
    ~Tolva_StaticMessageNodeTable() { DestroyNodes(); }
    // Destroys every node and empties the table (its buckets stay).
    void DestroyNodes();
};

class Tolva_StaticMessage_System
{
public:
    typedef bool (*MessageFilterCallback)(Tolva_StaticMessage const* pxMessage);

    // Empties the block table and registers the engine's message types.
    static void Initialise();
    // Frees the blocks and the pending delayed messages.
    static void Reset();
    // Reset, then destroys every registry node.
    static void Shutdown();
    // Frees every delayed static message waiting to be sent.
    static void ResetDelayedMessages();
    // Once per frame, before the entities update: the delayed queue.
    static void Update();

    // True when the message is to be sent: probability 1.0 always (no draw),
    // otherwise a draw of the shared generator not above the probability;
    // then an installed filter must agree.
    static bool ShouldSendMessage(Tolva_StaticMessage const& rxMessage);
    // Null removes the filter.
    static void SetMessageFilterCallback(MessageFilterCallback pfnCallback);
    // The game's base mission hash, for the one level whose scripted pair
    // needs a late message; null: no mission.
    static inline unsigned int (*s_pfnGetBaseMissionHash)() = nullptr;

    // The engine's message types, then the game's hook
    // (Project_RegisterStaticMessages); nothing when the registry already
    // holds types.
    static void RegisterStaticMessages();
    // The game's message types: it may replace an engine type by
    // unregistering it first, and adds its own types from 0x8001 upwards.
    static void Project_RegisterStaticMessages();
    // Takes ownership of the node. A type that is already registered keeps
    // its node: the new one is destroyed and false is answered.
    static bool RegisterMessageNode(Tolva_StaticMessageNode* pxNode);
    // Destroys the type's node; false when none is registered.
    static bool UnregisterMessageNode(int iMessageID);
    // The type's node, or null (also when the table has no buckets).
    static Tolva_StaticMessageNode const* GetMessageNode(int iMessageID);
    static unsigned int GetNumMessageNodes();

    // Sends the messages of that block with the guid as their source and the
    // extra delay in seconds; nothing when the index names no block.
    static void SendMessageBlock(unsigned short usBlockIndex, unsigned int uSourceGuid, float fExtraDelay);

    // Reset, no filter, no mission hash.
    static void Test_Reset();

    static Tolva_StaticMessage_Handler s_xHandler;
    static Tolva_StaticMessageNodeTable s_xStaticMessageNodes;
};
