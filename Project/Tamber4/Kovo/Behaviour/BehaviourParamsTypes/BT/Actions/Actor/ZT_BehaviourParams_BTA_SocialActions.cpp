/*
 * Reads and writes two records without fields of their own, along two paths. The first checks for
 * one exact version and then reads the plain base record itself; the second leaves both version
 * word and action base record to the shared start helper and turns its result into a console line
 * and an answer.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SocialActions.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_Converse::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Converse record", bKnown))
        return false;
    // A version that is not read ends here as a success, before the base is touched; only a failed
    // base read reaches the console line.
    if (!bKnown || Kovo_BehaviourParams::ReadFromChunkStream(rxStream))
        return true;
    Tolva_CommandConsole::Printf("Converse record: cut short\n");
    return false;
}

void ZT_BehaviourParams_BTA_Converse::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Kovo_BehaviourParams::WriteToChunkStream(rxStream);
}

bool ZT_BehaviourParams_BTA_SearchDeadBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Search dead body record: version %u is not read\n", uVersion);
    else if (eStart == READ_CUT)
        Tolva_CommandConsole::Printf("Search dead body record: cut short\n");
    return eStart != READ_CUT;
}

void ZT_BehaviourParams_BTA_SearchDeadBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
