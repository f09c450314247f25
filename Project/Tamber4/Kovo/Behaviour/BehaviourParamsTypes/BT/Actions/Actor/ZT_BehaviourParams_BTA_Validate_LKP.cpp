/*
 * Loads and saves a record made up of the version and the base record alone, so a successful start
 * is already a complete read.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Validate_LKP.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_WeaponActions.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_Validate_LKP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        // The shared refusal prints for newer versions only, so a cut record gets its line here.
        // The call below then returns false for it.
        if (eStart == READ_CUT)
            Tolva_CommandConsole::Printf("Last-known-position validation record (version %u): cut short\n", uVersion);
        return ZT_WeaponActions_RefuseRecord(eStart == READ_SKIP, "Last-known-position validation", uVersion, kuVersion);
    }
    return true;
}

void ZT_BehaviourParams_BTA_Validate_LKP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
