#pragma once
// Tolva_StaticMessageBlock: a list of designer-placed static messages, sent
// together when their owner's event fires, with a destination override (a
// message addressed to the override source goes to the override destination
// instead; 999 for both means none).
//
// Stored form: i32 block version, i32 message version, u32 flags (bit 0:
// every message carries extra bytes, skipped, and the block ends with 4
// extra bytes), u32 message count, the messages
// (Tolva_Chunk_StaticMessages::ReadSingleMessageFromChunkStream), from block
// version 2 the override source and destination guids, from block version 1
// with flags bit 0 the 4 extra bytes.
//
//   Tolva_StaticMessageBlock xBlock;
//   if (!xBlock.ReadFromChunkStream(rxStream)) ...damaged; the block is unchanged...
//
// Threads: main thread, or the thread that loads archives while a level loads.
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_StaticMessage_Handler;

class Tolva_StaticMessageBlock
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    // The stored form this engine writes.
    static constexpr int kiBlockVersion = 2;
    static constexpr unsigned int kuFlagExtraBytes = 1;

    // Reads the stored form. False (console line, block unchanged) when it is
    // damaged, cut short or names more messages than the bytes can hold.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Writes block version 2 and the current message version, flags 0.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int GetNumMessages() const { return static_cast<unsigned int>(m_xMessages.size()); }
    // The caller keeps uIndex below the message count.
    Tolva_StaticMessage* GetMessagePointer(unsigned int uIndex) { return &m_xMessages[uIndex]; }
    Tolva_StaticMessage const* GetMessagePointer(unsigned int uIndex) const { return &m_xMessages[uIndex]; }
    // Appends the message, taking over its payload.
    void AddMessage(Tolva_StaticMessage& rxMessage);
    void DeleteMessage(unsigned int uIndex);
    void DeleteAllMessages() { m_xMessages.clear(); }
    // uCount default messages in place of the current ones.
    void AllocateMessages(unsigned int uCount);

    void SetDestinationOverride(unsigned int uSourceGuid, unsigned int uDestinationGuid)
    {
        m_uOverrideSourceGuid = uSourceGuid;
        m_uOverrideDestinationGuid = uDestinationGuid;
    }
    void ClearDestinationOverride() { SetDestinationOverride(kuNoGuid, kuNoGuid); }
    // Sends every message that passes its send test, with the guid as its
    // source: at once when its delay plus fExtraDelay is not above 0, else
    // through the handler's queue (null: the system's). A message addressed
    // to the override source (as it stood when the send began) goes to the
    // override destination. Receivers run before an immediate send returns
    // and may send blocks themselves, this one too.
    void SendMessages(unsigned int uSenderGuid, float fExtraDelay, Tolva_StaticMessage_Handler* pxHandler) const;
    void SendMessages(unsigned int uSenderGuid, float fExtraDelay) const { SendMessages(uSenderGuid, fExtraDelay, nullptr); }

    unsigned int GetOverrideSourceGuid() const { return m_uOverrideSourceGuid; }
    unsigned int GetOverrideDestinationGuid() const { return m_uOverrideDestinationGuid; }

private:
    // Sending aims each message at its send target for the duration of the
    // send and may fix a message's delay, hence mutable.
    mutable std::vector<Tolva_StaticMessage> m_xMessages;
    unsigned int m_uOverrideSourceGuid = kuNoGuid;
    unsigned int m_uOverrideDestinationGuid = kuNoGuid;
};
