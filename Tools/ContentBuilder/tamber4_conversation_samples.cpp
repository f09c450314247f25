#include "Tools/ContentBuilder/tamber4_conversation_samples.h"

#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

namespace Tamber4_ConversationSamples
{
namespace
{
constexpr unsigned short kusTeamClass = 0x8025;
constexpr unsigned int kuAlliedHash = 0xABAAAD87u;
// The actor blueprint parameters the game reads a speaker's nationality and
// conversation role from.
constexpr unsigned int kuParamNationality = 0xD03B84F6u;
constexpr unsigned int kuParamConversationRole = 0x0526107Fu;
// The player's allegiance: the default one (no parameter).
constexpr unsigned int kuPlayerAllegiance = 0u;
// The goal record's version and its "none".
constexpr unsigned int kuGoalRecordVersion = 15;
constexpr unsigned int kuNone = 999;

// Lane l's near (end 0) or far (end 1) node.
unsigned int NodeGuid(unsigned int uLane, unsigned int uEnd) { return kuFirstNodeGuid + 2u * uLane + uEnd; }
// Lane l's spline from end uFrom to the other end.
unsigned int SplineGuid(unsigned int uLane, unsigned int uFrom) { return kuFirstSplineGuid + 2u * uLane + uFrom; }

Tolva_Vector_3 NodeAt(unsigned int uLane, unsigned int uEnd)
{
    return Tolva_Vector_3(kfLaneNearX + kfLaneLength * static_cast<float>(uEnd), 0.0f, kafLaneZ[uLane]);
}

// The lanes' splines' tree (one gamescene spline node, walking it) and their
// nodes' tree (one gamescene node that does not hold the soldier: it walks
// on at once, with no animation, having stopped there).
void WriteLaneTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xSplineTree(Tolva_GetHashID(kszLaneTree));
    xSplineTree.AdoptNodes(new Kovo_BehaviourParams_GS2Spline());
    xSplineTree.WriteToChunkStream(out);
    Kovo_BehaviourTree xNodeTree(Tolva_GetHashID(kszLaneNodeTree));
    auto* pxNode = new Kovo_BehaviourParams_GS2Node();
    pxNode->m_bStopAtNode = false;
    xNodeTree.AdoptNodes(pxNode);
    xNodeTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

void WriteLanes(Tolva_Chunk_Stream& out)
{
    for (unsigned int uLane = 0; uLane < 2; ++uLane)
        for (unsigned int uEnd = 0; uEnd < 2; ++uEnd)
        {
            Tamber4_GamesceneMarkupSamples::GameNode xNode(NodeGuid(uLane, uEnd), true);
            xNode.SetPosition(NodeAt(uLane, uEnd));
            xNode.SetTreeHash(Tolva_GetHashID(kszLaneNodeTree));
            unsigned int const uSpline = SplineGuid(uLane, uEnd);
            xNode.SetLinks(&uSpline, 1);
            Tamber4_WorldSamples::WriteServerHalf(out, xNode);
        }
    for (unsigned int uLane = 0; uLane < 2; ++uLane)
        for (unsigned int uFrom = 0; uFrom < 2; ++uFrom)
        {
            Tamber4_GamesceneMarkupSamples::GameSpline xSpline(SplineGuid(uLane, uFrom));
            Tolva_Vector_3 const axPoints[2] = {NodeAt(uLane, uFrom), NodeAt(uLane, 1u - uFrom)};
            xSpline.SetPosition(axPoints[0]);
            xSpline.SetStartNodeGuid(NodeGuid(uLane, uFrom));
            xSpline.SetEndNodeGuid(NodeGuid(uLane, 1u - uFrom));
            xSpline.SetTreeHash(Tolva_GetHashID(kszLaneTree));
            xSpline.GetSpline().SetPointPositions(2, axPoints);
            Tamber4_WorldSamples::WriteServerHalf(out, xSpline);
        }
    // On the floor (up is -y): from 3 m above it to 1 m below.
    Tolva_Bounding_Box const xBox(kfLaneNearX - kfVolumeMargin, kfLaneNearX + kfLaneLength + kfVolumeMargin, -3.0f, 1.0f,
                                  kafLaneZ[0] - kfVolumeMargin, kafLaneZ[1] + kfVolumeMargin);
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid, xBox, true);
}

// The game's team record around the engine's server record (the builder
// does not link the game): the allied side, no default tree, one goal of
// one state of no type over the lanes' volume, holding the speakers' squad.
class AlliedTeam final : public Tolva_Entity_Server
{
public:
    AlliedTeam() : Tolva_Entity_Server(kusTeamClass, kuTeamGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        constexpr unsigned int kuVersion = 5, kuDefaultTree = 0, kuTeamValue = 0, kuObsolete = 0, kuGoals = 1, kuStates = 1;
        constexpr int kiCustomEvents = 0, kiStateId = 1, kiPriority = 1;
        rxStream << kuVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << kuAlliedHash << kuDefaultTree << kuTeamValue;
        rxStream << kuGoals;
        rxStream << kuGoalRecordVersion << kiGoalId << 0xFF40C040u << kuTeamGuid << "Walk the lanes" << false << false << 0 << kuStates + 1
                 << kuNone << kuStates;
        rxStream << kiStateId << "State 1" << true << false << kiPriority << 0u << kuNone << kuNone << kuGoalVolumeGuid << kuNone << 0u;
        // Its one squad; its one state current.
        rxStream << 1u << kuSquadGuid << kiStateId;
        rxStream << kiCustomEvents << kuObsolete;
    }
    bool HasClientEntities() const override { return false; }
};
} // namespace

void AddSpeakerParameters(Tolva_Blueprint& rxBlueprint, unsigned int uSpeaker)
{
    Tolva_Value xNationality;
    xNationality.SetValue(kiNationality);
    rxBlueprint.AddParameter(kuParamNationality, xNationality);
    Tolva_Value xRole;
    xRole.SetValue(Tolva_GetHashID(kaszRoles[uSpeaker % kuSoldiers]));
    rxBlueprint.AddParameter(kuParamConversationRole, xRole);
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteLaneTrees(out);
    WriteLanes(out);
    unsigned int const uTree = Tolva_GetHashID(Tamber4_SquadPatrolSamples::kszMemberTree);
    // The guard on the first lane's near node, the sentry on the second
    // lane's far node: they set off towards each other.
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        Tamber4_SoldierSamples::WriteSoldier(out, kuFirstSoldierGuid + u, kuSquadGuid, NodeAt(u, u), Tolva_GetHashID(kaszSpeakerBlueprints[u]),
                                             uTree);
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuFirstSoldierGuid, kuSoldiers, nullptr, kuPlayerAllegiance);
    Tamber4_WorldSamples::WriteServerHalf(out, AlliedTeam());
}
} // namespace Tamber4_ConversationSamples
