/*
 * Asks the movement to stop on activation and again on each threaded update until StopMovement
 * returns true, which finishes the node as a success. No progress is kept here, so the saved state
 * is the version and the base record.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_StopMovement.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_StanceAndTag_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_StopMovement) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_StopMovement::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    // A false result leaves the node unfinished, and ThreadedUpdate repeats the request.
    if (ZT_StanceAndTag_Neighbours::Get().StopMovement(GetBrain()))
        Finish(false);
    return bActive;
}

void ZT_Behaviour_BTA_StopMovement::ThreadedUpdate(float)
{
    // The finished test comes first, so a node that ended in Activate sends no further request.
    if (!IsFinished() && ZT_StanceAndTag_Neighbours::Get().StopMovement(GetBrain()))
        Finish(false);
}

bool ZT_Behaviour_BTA_StopMovement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Saved stop movement", bKnown))
        return false;
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}

void ZT_Behaviour_BTA_StopMovement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const { WriteActionRecord(rxStream, kuVersion); }
