/*
 * Writes a reinforcement request for the sample level: a one-node behaviour tree and a timeline
 * trigger that sends a message. Write() puts both into the archive, while MakeMessageBlock() fills
 * the block that the trigger refers to by index. The caller has to store that block in the level
 * under the index it passes as usBlock.
 */
#include "Tools/ContentBuilder/tamber4_spawn_request_samples.h"

#include "Tools/ContentBuilder/tamber4_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

namespace Tamber4_SpawnRequestSamples
{
namespace
{
// The game's reinforcement action record (version 1, the action base
// record; the builder does not link the game).
class SinglePlayerSpawnRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1065;
    static constexpr unsigned int kuVersion = 1;
    SinglePlayerSpawnRecord() : Kovo_BehaviourParams_BTA_Base(kuTypeID, kuTypeID) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << 1;
    Kovo_BehaviourTree xTree(kuSinglePlayerTree);
    // The tree adopts the heap-made node, so it is not deleted here.
    xTree.AdoptNodes(new SinglePlayerSpawnRecord());
    xTree.WriteToChunkStream(out);
    // Ends the tree's chunk first, so that the timeline entity does not land inside it.
    out.WriteChunk_End();

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("Sample.ReinforcementCall");
    xEntry.fTime = kfRequestTime;
    // The entry carries only the block's index, so a wrong index would send another block's
    // messages.
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xCall;
    xCall.m_usMessageID = kusMsgRequestReinforcements;
    // The target is found by guid, so this has to be the guid the manager entity is written with.
    xCall.m_uTargetGuid = Tamber4_SpawnSamples::kuManagerGuid;
    rxBlock.AddMessage(xCall);
}
} // namespace Tamber4_SpawnRequestSamples
