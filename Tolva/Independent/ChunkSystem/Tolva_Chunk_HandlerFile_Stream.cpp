/*
 * Sets up a file stream that knows the end of the chunk its handler was called for.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"

Tolva_Chunk_HandlerFile_Stream::Tolva_Chunk_HandlerFile_Stream(Tolva_Chunk_Header const& rxHeader, int iFileHandle,
                                                               unsigned int uHeaderSize)
    : Tolva_Chunk_File_Stream(iFileHandle)
{
    if (!uHeaderSize)
        uHeaderSize = Tolva_ChunkLoading_System::GetHeaderSize(rxHeader.m_uID);
    if (!uHeaderSize)
        uHeaderSize = Tolva_Chunk_Header::kuBaseSize;
    unsigned int const uPayload = rxHeader.m_uSize > uHeaderSize ? rxHeader.m_uSize - uHeaderSize : 0;
    unsigned int const uStart = GetPosition();
    m_iState = STATE_HEADER_READ;
    m_uCurrentID = rxHeader.m_uID;
    // A 1000-byte chunk with a 20-byte header, entered at position 5020, ends at 6000; a sum past
    // 32 bits is held at the maximum.
    m_uChunkEnd = uPayload > 0xFFFFFFFFu - uStart ? 0xFFFFFFFFu : uStart + uPayload;
    ResetByteCounter();
}
