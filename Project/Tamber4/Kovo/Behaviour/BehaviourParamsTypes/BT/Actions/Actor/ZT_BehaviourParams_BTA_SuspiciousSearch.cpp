/*
 * Reads past the retired fields of older record versions and stores none of them, while the writer
 * puts out just the newest layout, a version word and the base record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_SuspiciousSearch.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_SuspiciousSearch::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Suspicious search", uVersion, kuVersion);
    Tolva_RecordReader xIn(rxStream);
    Kovo_MetaValue xDropped;
    // Counts the four-byte words to pass over after the meta value: version 1 gives 2 + 1 + 1 = 4
    // words (16 bytes), versions 2 and 3 give 2, version 4 gives 1, versions 0 and 5 none.
    unsigned int uWords = uVersion == 1 ? 2u : 0u;
    uWords += uVersion >= 1 && uVersion <= 4 ? 1u : 0u;
    uWords += uVersion >= 1 && uVersion <= 3 ? 1u : 0u;
    if ((uVersion <= 2 && !xDropped.ReadFromRecord(xIn)) || (uWords != 0 && !xIn.Skip(uWords * 4u)))
    {
        Tolva_CommandConsole::Printf("Suspicious search record (version %u): cut short\n", uVersion);
        return false;
    }
    return true;
}

void ZT_BehaviourParams_BTA_SuspiciousSearch::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
