/*
 * Stores and restores the move message header as a chunk record, field by field in the same order
 * both ways.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Msg_Move.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

void Tolva_Msg_Move::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int const uZero = 0;
    rxStream.Write(4, &uZero);
    rxStream.Write(4, &m_uMoveID);
    rxStream.Write(2, &m_uFlags);
    rxStream.Write(2, &m_uSpare);
}

bool Tolva_Msg_Move::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // Tested before the first read, so a short record leaves the members unchanged.
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uLeft < kuChunkBytes)
        return false;
    unsigned int uZero = 0;
    // Read to step past the leading word; its value is not checked.
    rxStream.Read(4, &uZero);
    rxStream.Read(4, &m_uMoveID);
    rxStream.Read(2, &m_uFlags);
    rxStream.Read(2, &m_uSpare);
    return true;
}
