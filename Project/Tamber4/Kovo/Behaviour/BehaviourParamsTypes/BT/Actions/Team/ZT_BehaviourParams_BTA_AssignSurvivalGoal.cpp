/*
 * Reads and writes the survival goal record, whose one own field exists from version 2 on. A newer
 * version is answered with true and a cut record with false.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_AssignSurvivalGoal.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_AssignSurvivalGoal::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Survival goal assignment record: version %u is not read (at most %u)\n", uVersion, kuVersion);
    if (eStart != READ_ON)
        return eStart == READ_SKIP;
    // Cleared before the version test, so reading a version 0 or 1 record into an object whose
    // flag was true still gives false.
    m_bFarSideCheck = false;
    if (uVersion < kuVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    return xIn.ReadBool(m_bFarSideCheck);
}

void ZT_BehaviourParams_BTA_AssignSurvivalGoal::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
    rxStream << m_bFarSideCheck;
}
