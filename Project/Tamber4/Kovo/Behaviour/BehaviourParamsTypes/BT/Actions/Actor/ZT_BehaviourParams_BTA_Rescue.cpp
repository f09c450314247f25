/*
 * Reads and writes an action record made of just a version word and the action base record, so the
 * shared start helper does all the reading and its result decides the answer.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Rescue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_Rescue::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Rescue record of version %u: newer than %u, not read\n", uVersion, kuVersion);
    // READ_ON is already success here, as no field follows the base record.
    return eStart == READ_ON || StartAnswer(eStart);
}

void ZT_BehaviourParams_BTA_Rescue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
