#pragma once
// Tolva_DelayedStaticMessage: one entry of the delayed static-message queue
// (Tolva_StaticMessage_Handler): an owned copy of the message, its position in
// the block it came from (breaks ties between messages due together), the
// seconds of scaled game time until it is due, and the guid that sent it.
//
// Save record: u16 identifier, u16 payload length L, u32 target guid, f32
// delay, f32 probability, u32 extra word, L payload bytes, f32 remaining
// time, u32 sender guid. The index is not stored. A payload is either none
// or at least as long as its type's record.
//
// Threads: main thread only.
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"

#include <memory>

class Tolva_Chunk_Stream;

class Tolva_DelayedStaticMessage
{
public:
    // A deep copy of the message in place of the held one.
    void SetMessage(Tolva_StaticMessage const& rxMessage);
    // No message.
    void DeallocateMessage() { m_pxMessage.reset(); }
    // Hands the held message over, leaving none.
    std::unique_ptr<Tolva_StaticMessage> TakeMessage() { return std::move(m_pxMessage); }
    Tolva_StaticMessage const* GetMessage() const { return m_pxMessage.get(); }

    // False (entry unchanged) when the record is cut short or its payload
    // is shorter than the record its registered type fixes (a console line).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Nothing for an entry without a message.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uIndex = 0;
    float m_fRemainingTime = 0.0f;
    unsigned int m_uSenderGuid = 0;

private:
    std::unique_ptr<Tolva_StaticMessage> m_pxMessage;
};
