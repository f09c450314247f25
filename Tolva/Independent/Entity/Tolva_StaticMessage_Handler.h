#pragma once
// Tolva_StaticMessage_Handler: the level's table of static message blocks and
// the queue of messages waiting out their delays.
//
// Blocks: entities and other owners name a block by its index in the table
// (Tolva_Entity_StaticMessageBlock); the level's static messages chunk fills
// it, its k-th block at index k.
//
// Queue: kuMaxDelayed entries. Pending messages fill entries 0 to
// GetNumPending() - 1 without gaps; messages that fell due in the current
// Update and are not sent yet sit in the top entries, from the last one
// downwards (GetNumDispatch()). A full queue makes room by sending the entry
// due first at once, never by dropping a message.
//
// Threads: main thread (frame steps and message delivery); the archive
// loading thread fills the block table while a level loads.
#include "Tolva/Independent/Entity/Tolva_DelayedStaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <vector>

class Tolva_StaticMessage_Handler
{
public:
    static constexpr unsigned short kusNoBlock = 0xFFFF;
    static constexpr int kiMaxDelayed = 100;

    // No blocks, nothing queued.
    void Initialise();
    // uCount empty blocks in place of the current table.
    void SetupStorageSpace(unsigned int uCount);
    // The block, or null for kusNoBlock or an index past the table.
    Tolva_StaticMessageBlock* GetMessageBlock(unsigned short usIndex);
    unsigned int GetNumBlocks() const { return static_cast<unsigned int>(m_xBlocks.size()); }

    // Turns the message into an engine message to its target, sent at once
    // with the guid as its source; lost when the network has no message.
    static void SendMessage(Tolva_StaticMessage const& rxMessage, unsigned int uSenderGuid);
    // Queues a copy due in its delay plus fExtraDelay seconds (uIndex: its
    // position in its block).
    void QueueMessage(Tolva_StaticMessage const& rxMessage, unsigned int uSenderGuid, unsigned int uIndex, float fExtraDelay);
    // Counts the queue down by the frame's scaled game time and sends what
    // fell due, most overdue first.
    void Update();
    // Frees every queued message.
    void ResetDelayedMessages();
    // Frees the queue and the blocks.
    void Shutdown();
    void Reset() { Shutdown(); }

    // Order of due messages: remaining time ascending (a NaN time first, as
    // due), then index ascending; -1, 0 or 1.
    static int DelayedMessageSort(Tolva_DelayedStaticMessage const& rxA, Tolva_DelayedStaticMessage const& rxB);

    int GetNumPending() const { return m_iNumPending; }
    int GetNumDispatch() const { return m_iNumDispatch; }
    // Entry iIndex (below kiMaxDelayed).
    Tolva_DelayedStaticMessage const& GetEntry(int iIndex) const { return m_axEntries[iIndex]; }
    // Replaces the queue by the entries read from a save: all pending, in
    // order, their indices their positions. False (queue unchanged) for more
    // than kiMaxDelayed.
    bool RestoreDelayedMessages(std::vector<Tolva_DelayedStaticMessage>& rxEntries);

private:
    std::vector<Tolva_StaticMessageBlock> m_xBlocks;
    int m_iNumPending = 0;
    int m_iNumDispatch = 0;
    Tolva_DelayedStaticMessage m_axEntries[kiMaxDelayed];
};
