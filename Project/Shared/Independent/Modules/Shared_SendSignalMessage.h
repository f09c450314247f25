#pragma once
// Shared_SendSignalMessage: the designer's "send a named signal" static
// message, identifier 0xC007. Its payload is the signal's name hash; the
// module host sends that signal when the message reaches the server
// (Shared_Modules::MessageHandler).
//
// Stored form: a u32 version, then for versions 0 and 1 the signal name (a
// chunk-stream string; the null-string marker is an empty name). At most the
// first 255 characters of the name are hashed. A newer version reads nothing
// further and leaves the hash at 0.
//
// Threads: those of the static-message registry's readers.
#include <cstdint>

class Tolva_Chunk_Stream;

struct Shared_SendSignalMessage
{
    static constexpr int kiMessageID = 0xC007;
    static constexpr uint32_t kuVersion = 1;
    static constexpr unsigned int kuMaxNameLength = 255;

    uint32_t m_uSignalHash;   // default 0

    static void Initialise(Shared_SendSignalMessage& rxRecord) { rxRecord.m_uSignalHash = 0; }
    // False when the record is cut short (the hash is then left as it was).
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Shared_SendSignalMessage& rxRecord);
    // The newest form (version 1).
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szSignalName);
};
static_assert(sizeof(Shared_SendSignalMessage) == 4, "the payload is the signal hash alone");
