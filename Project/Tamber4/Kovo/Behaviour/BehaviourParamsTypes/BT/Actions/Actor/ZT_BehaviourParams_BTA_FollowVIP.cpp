/*
 * Loads and saves the follow-VIP record: the shared start takes the version and base record, and
 * one flag follows from version 2 on.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_FollowVIP.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_FollowVIP::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
    {
        if (eStart == READ_SKIP)
            Tolva_CommandConsole::Printf("Follow VIP record of version %u: newer than %u, its fields are not read\n", uVersion, kuVersion);
        return StartAnswer(eStart);
    }
    // Versions 0 and 1 end with the base record, so the flag stays false. Reading on would take a
    // byte that belongs to whatever follows in the stream.
    if (uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBool(m_bStopOnThreat);
}

void ZT_BehaviourParams_BTA_FollowVIP::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bStopOnThreat;
}
