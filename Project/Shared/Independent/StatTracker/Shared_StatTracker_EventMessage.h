#pragma once
// Shared_StatTracker_EventMessage: the designer's "statistics event" static
// message, identifier 0xC002 (the game also uses it for its own 0x8049).
// Its payload is {u32 event, i32 value}; the statistics store raises the
// event at once, with an empty bag, when the message reaches the server
// (Shared_StatTracker::MessageHandler).
//
// Stored form: u32 version (0), u32 event, i32 value. Another version, or a
// record cut short, fails the read and leaves the payload as it was.
//
// Threads: those of the static-message registry's readers.
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_StaticMessageNodeTable;

struct Shared_StatTracker_EventMessage
{
    static constexpr int kiMessageID = 0xC002;
    static constexpr uint32_t kuVersion = 0;

    uint32_t m_uEvent; // default 0
    int32_t m_iValue;  // default 1

    static void Initialise(Shared_StatTracker_EventMessage& rxRecord)
    {
        rxRecord.m_uEvent = 0;
        rxRecord.m_iValue = 1;
    }
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Shared_StatTracker_EventMessage& rxRecord);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, uint32_t uEvent, int32_t iValue);
    // Inserts the descriptor under iMessageID (an existing entry is kept).
    static void Register(Tolva_StaticMessageNodeTable& rxTable, int iMessageID = kiMessageID);
};
static_assert(sizeof(Shared_StatTracker_EventMessage) == 8, "the payload is {event, value}");
