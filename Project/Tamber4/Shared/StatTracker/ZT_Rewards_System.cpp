#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void ZT_Rewards_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) { rxStream << 0u; }

bool ZT_Rewards_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uIgnored = 0;
    return xIn.Read(uIgnored);
}
