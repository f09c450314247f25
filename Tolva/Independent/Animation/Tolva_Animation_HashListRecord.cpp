/*
 * Reads and writes a small record of version, word, count and hashes, the two functions matching
 * field for field so that a change of order in one must be made in the other.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_HashListRecord.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Tolva_ReadHashListRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int& ruNameHash,
                              Tolva_Collection_Vector<unsigned int>& rxHashes)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uReadVersion = 0, uCount = 0;
    // The version must match exactly, and a count of 3 needs 12 bytes left. A false return can
    // come after ruNameHash was set.
    if (!xIn.Read(uReadVersion) || uReadVersion != uVersion || !xIn.Read(ruNameHash) || !xIn.Read(uCount) ||
        !xIn.HasRoomFor(uCount, 4) || !rxHashes.Reserve(uCount))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uHash = 0;
        if (!xIn.Read(uHash))
            return false;
        rxHashes.PushBack(uHash);
    }
    return true;
}

void Tolva_WriteHashListRecord(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, unsigned int uNameHash,
                               Tolva_Collection_Vector<unsigned int> const& rxHashes)
{
    rxStream << uVersion << uNameHash << rxHashes.GetCount();
    for (unsigned int uHash : rxHashes)
        rxStream << uHash;
}
