/*
 * Writes the Axis team, the trees its goals run and a timeline that changes goal states during
 * play. The timeline holds block indices, not messages: MakeMessageBlock fills the blocks
 * separately, and the two meet through usBlock. Block uIndex therefore has to sit at usBlock +
 * uIndex in the level, or the timeline would send something else.
 */
#include "Tools/ContentBuilder/tamber4_team_samples.h"

#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cstring>

namespace Tamber4_TeamSamples
{
namespace
{
// The game's team record around the engine's server record (the builder
// does not link the game).
class SampleTeam final : public Tolva_Entity_Server
{
public:
    explicit SampleTeam(unsigned int uGuid) : Tolva_Entity_Server(kusTeamClass, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // Named constants give the zeros below their type as well as a meaning: each goes to the
        // stream as a four-byte value, and a change of type could shift what follows it in the
        // record.
        constexpr unsigned int kuVersion = 5, kuDefaultTree = 0, kuTeamValue = 0, kuObsolete = 0;
        constexpr int kiCustomEvents = 0;
        rxStream << kuVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << kuAxisHash << kuDefaultTree << kuTeamValue;
        // The goals sit between the team value and the custom event count, and are written for
        // this team's own guid.
        Tamber4_AIOrganisationSamples::WriteGoals(rxStream, GetGuid());
        rxStream << kiCustomEvents << kuObsolete;
    }
    bool HasClientEntities() const override { return false; }
};

// The squad node each goal tree runs: location defence, or search.
constexpr unsigned int kuDefendNode = 1004, kuSearchNode = 1008;
struct GoalTree
{
    char const* szTypeName;
    unsigned int uNode;
};
// The array's size comes from kuGoalTrees, which is also the count written to the chunk. A row too
// many does not compile; a row too few would be filled with zeros, and its null name would reach
// Tolva_GetHashID. "Search" and "Investigate" are separate trees that run the same squad node.
constexpr GoalTree kaxGoalTrees[Tamber4_AIOrganisationSamples::kuGoalTrees] = {
    {"Defend Location", kuDefendNode}, {"Search", kuSearchNode}, {"Investigate", kuSearchNode}};

void WriteGoalTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(Tamber4_AIOrganisationSamples::kuGoalTrees);
    for (GoalTree const& rxTree : kaxGoalTrees)
    {
        Kovo_BehaviourTree xTree(Tolva_GetHashID(rxTree.szTypeName));
        xTree.AdoptNodes(new Kovo_BehaviourParams(rxTree.uNode));
        xTree.WriteToChunkStream(out);
    }
    out.WriteChunk_End();
}
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    WriteGoalTrees(out);
    Tamber4_WorldSamples::WriteServerHalf(out, SampleTeam(kuTeamGuid));
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock axEntries[kuBlocks];
    axEntries[0].uNameHash = Tolva_GetHashID("Sample.TeamGoalState");
    axEntries[0].fTime = kfStateTime;
    axEntries[0].xBlock.SetIndex(usBlock);
    axEntries[1].uNameHash = Tolva_GetHashID("Sample.PatrolGoalState");
    axEntries[1].fTime = kfPatrolStateTime;
    // The sum is an int, hence the cast back to the index's type. With usBlock 10, the team goal's
    // change is block 10, this one is 11, and the patrolling squad's alert is 12.
    axEntries[1].xBlock.SetIndex(static_cast<unsigned short>(usBlock + 1));
    xTimeline.SetEntries(kuBlocks, axEntries);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock)
{
    // The stored form: version 1, the goal, the state.
    Tolva_Chunk_Memory_Stream xRecord(12u);
    namespace P = Tamber4_SquadPatrolSamples;
    // Index 0 writes 1, 2, 2: version, goal, state. The other indices address the patrol goal,
    // where 2 selects its search state and anything else its patrol state.
    if (uIndex == 0)
        xRecord << 1u << kiGoalId << kiStateId;
    else
        xRecord << 1u << P::kiGoalId << (uIndex == kuPatrolAlertBlock ? P::kiSearchStateId : P::kiPatrolStateId);
    Tolva_StaticMessage xMessage;
    xMessage.m_usMessageID = kusMsgSetGoalState;
    xMessage.m_uTargetGuid = kuTeamGuid;
    // The stream's position after the three writes is the record's length, 12 bytes, so the
    // message gets just the bytes that were written.
    xMessage.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xMessage.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xMessage);
}
} // namespace Tamber4_TeamSamples
