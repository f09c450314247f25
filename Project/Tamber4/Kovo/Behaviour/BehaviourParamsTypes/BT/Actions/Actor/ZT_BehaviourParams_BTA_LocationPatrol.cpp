/*
 * Loads and saves the location patrol record, a version word and the action base record, with a
 * separate console line for each way a read can stop.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_LocationPatrol.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_LocationPatrol::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Location patrol record: cut short before its version");
            return false;
        }
    }
    if (uVersion != kuVersion)
    {
        Tolva_CommandConsole::Printf("Location patrol record: version %u is not read (only %u)", uVersion, kuVersion);
        // True although nothing was loaded: an unknown version is tolerated, and the stream is
        // left just after the version word. The two cut-short cases return false.
        return true;
    }
    if (ReadBaseRecord(rxStream))
        return true;
    Tolva_CommandConsole::Printf("Location patrol record: cut short in its base record");
    return false;
}

void ZT_BehaviourParams_BTA_LocationPatrol::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
