/*
 * Reads and writes the tree-node layer of a record: a version word, then the fields of
 * Kovo_BehaviourParams.
 */
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Kovo_BehaviourParams_BT_Base.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

bool Kovo_BehaviourParams_BT_Base::ReadVersion(Tolva_Chunk_Stream& rxStream, unsigned int uNewest,
                                               unsigned int& ruVersion, bool& rbRead)
{
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(ruVersion))
        return false;
    // A newer version is no failure: with newest 1 and a word of 2, the call returns true and
    // rbRead is false.
    rbRead = ruVersion <= uNewest;
    return true;
}

bool Kovo_BehaviourParams_BT_Base::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    bool bRead = false;
    if (!ReadVersion(rxStream, kuVersion, uVersion, bRead))
        return false;
    // A newer record counts as read, with the fields left alone.
    return !bRead || Kovo_BehaviourParams::ReadFromChunkStream(rxStream);
}

void Kovo_BehaviourParams_BT_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
}
