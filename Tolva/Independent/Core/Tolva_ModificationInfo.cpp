#include "Tolva/Independent/Core/Tolva_ModificationInfo.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

void Tolva_ModificationInfo::WriteBlankDataToChunkStream(Tolva_Chunk_Stream& stream)
{
    stream << 0u;
}

bool Tolva_ModificationInfo::SkipInChunkStream(Tolva_Chunk_Stream& stream)
{
    unsigned int present = 0;
    if (stream.Read(4, &present) != 4)
        return false;
    if (present == 0)
        return true;
    // The strings are only stepped over: a short buffer is enough, the
    // stream consumes the rest of a longer string.
    char scratch[64];
    for (int i = 0; i < 2; ++i)
        if (stream.ReadString(scratch, sizeof scratch) == 0)
            return false;
    return stream.Skip(16) == 16;
}
