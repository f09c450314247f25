/*
 * Splits a chunk held in memory into its header and a stream over the payload, then returns what
 * the given reader answers.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_WholeInMemory.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool Tolva_Chunk_ProcessWholeInMemory(char const* pcChunk, unsigned int uSize, char const* szID,
                                      bool (*pfnProcess)(Tolva_Chunk_Header const&, Tolva_Chunk_Stream&))
{
    constexpr unsigned int kuHeaderSize = Tolva_Chunk_Header::kuBaseSize;
    Tolva_Chunk_Header xHeader;
    if (!pcChunk || uSize < kuHeaderSize)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": shorter than its header; skipped", szID);
        return false;
    }
    std::memcpy(xHeader.GetBuffer(), pcChunk, kuHeaderSize);
    // The header's size word counts the header too. With uSize 100, a size word of 60 leaves a
    // payload of 44 bytes; one of 8 or 200 is disregarded and leaves 84.
    unsigned int const uEnd = xHeader.m_uSize >= kuHeaderSize && xHeader.m_uSize < uSize ? xHeader.m_uSize : uSize;
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pcChunk + kuHeaderSize), uEnd - kuHeaderSize);
    return pfnProcess(xHeader, xStream);
}
