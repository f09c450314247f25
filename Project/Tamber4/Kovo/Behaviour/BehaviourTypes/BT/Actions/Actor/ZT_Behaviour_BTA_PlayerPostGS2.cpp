/*
 * Sets one flag on the owning actor at activation and reads and writes the versioned records
 * around that. There is no update here, so Activate does all the node's work.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PlayerPostGS2.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_ExactVersion.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

static_assert(sizeof(ZT_Behaviour_BTA_PlayerPostGS2) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_BehaviourParams_BTA_PlayerPostGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Player post-GS2 record: version %u is not read\n", uVersion);
    // Only a cut stream fails; a skipped version prints its line and still returns true.
    return eStart != READ_CUT;
}

void ZT_BehaviourParams_BTA_PlayerPostGS2::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    WriteBaseRecord(rxStream);
}

bool ZT_Behaviour_BTA_PlayerPostGS2::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
    {
        // The node is finished before false is returned, and the actor's flag stays untouched.
        Finish(true);
        return false;
    }
    ZT_FrameworkForms_Neighbours::Get().SetActorFlags(GetBrain().GetOwnerGuid(), kuActorFlag);
    return true;
}

bool ZT_Behaviour_BTA_PlayerPostGS2::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    bool bKnown = false;
    if (!ZT_ReadExactVersion(rxStream, kuVersion, "Saved player post-GS2", bKnown))
        return false;
    // An unknown version counts as read and leaves the base's state as it was; only a known one
    // goes on to the base record.
    return !bKnown || Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream);
}
