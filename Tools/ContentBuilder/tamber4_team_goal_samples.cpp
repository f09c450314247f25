/*
 * Writes one behaviour tree chunk for the team brain and its squads: first the team's tree, which
 * runs two goal-assignment nodes in parallel, then a tree with a single idle node for each name in
 * kaszIdleGoalTrees. Each tree is built, given its nodes and written in turn.
 */
#include "Tools/ContentBuilder/tamber4_team_goal_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace Tamber4_TeamGoalSamples
{
namespace
{
// The game's assign-goals record (the builder does not link the game): its
// version, then the action base record. The attack-player node carries the
// same record under its own behaviour type.
class AssignGoalsRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    // The first type, the record's, is fixed at 1037; the second is the node's own, 1037 or 1038,
    // which lets one class serve both children.
    explicit AssignGoalsRecord(unsigned int uBehaviourType) : Kovo_BehaviourParams_BTA_Base(kuAssignGoalsType, uBehaviourType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuAssignGoalsVersion;
        WriteBaseRecord(rxStream);
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count precedes the trees and must match them: one team tree plus two names gives 3. It
    // follows the array, so a new name needs no change here.
    out << 1 + static_cast<int>(sizeof(kaszIdleGoalTrees) / sizeof(kaszIdleGoalTrees[0]));
    Kovo_BehaviourTree xTree(kuTeamTreeHash);
    auto* pxBoth = new Kovo_BehaviourParams_BTM_Parallel();
    pxBoth->LinkChild(new AssignGoalsRecord(kuAssignGoalsType));
    pxBoth->LinkChild(new AssignGoalsRecord(kuAttackPlayerGoalsType));
    xTree.AdoptNodes(pxBoth);
    xTree.WriteToChunkStream(out);
    for (char const* szTypeName : kaszIdleGoalTrees)
    {
        Kovo_BehaviourTree xGoalTree(Tolva_GetHashID(szTypeName));
        xGoalTree.AdoptNodes(new Kovo_BehaviourParams_BTA_Idle());
        xGoalTree.WriteToChunkStream(out);
    }
    out.WriteChunk_End();
}
} // namespace Tamber4_TeamGoalSamples
