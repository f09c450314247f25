/*
 * Holds the reader and writer shared by the goal-assignment records, which differ only in their
 * type numbers. The base declares no kuTypeID, so the console line asks GetTypeID for the number;
 * StartAnswer gives the result when the start is not READ_ON.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Team/ZT_BehaviourParams_BTA_GoalAssignment.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool ZT_BehaviourParams_BTA_GoalAssignmentBase::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Goal assignment record %u: version %u is not read (at most %u)", GetTypeID(), uVersion,
                                     kuVersion);
    return eStart == READ_ON || StartAnswer(eStart);
}

void ZT_BehaviourParams_BTA_GoalAssignmentBase::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}
