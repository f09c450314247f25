#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

void ZT_Rewards_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) { rxStream << 0u; }

bool ZT_Rewards_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uIgnored = 0;
    rxStream >> uIgnored;
    return rxStream.GetState() != Tolva_Chunk_Stream::STATE_ERROR;
}
