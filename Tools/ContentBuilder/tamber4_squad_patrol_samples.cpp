/*
 * Writes a four-man patrolling squad with its behaviour trees, gamescene nodes and goal volume,
 * and verifies the result in the finished level. Three small record classes reproduce the game's
 * node formats; the same classes serve for writing the trees and, once RegisterRecordReaders has
 * run, for reading them back. Node guids and places come from two helper functions that the writer
 * and the check share, so both agree on the layout. The check's chunk handler can't return
 * findings directly and leaves them in two file-wide variables, which Check resets before the load
 * and judges after it.
 */
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"

#include "Tools/ContentBuilder/tamber4_combat_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_SquadPatrolSamples
{
namespace
{
// The game's squad node that hands members their trees by AI type (record
// version 8: the Grunt tree, the reaction override, eight more types' trees,
// the target, all members, the default and VIP trees), every tree here the
// member tree, for all members. The content check reads it back in the same
// form.
class SetMemberTreeRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1047;
    static constexpr unsigned int kuVersion = 8;
    static constexpr unsigned int kuTrees = 11;
    // Puts the member tree's hash into all eleven slots as a literal value, so whichever slot a
    // soldier's AI type selects, it gets the same tree.
    SetMemberTreeRecord() : Kovo_BehaviourParams_BTA_Base(kuTypeID, kuTypeID)
    {
        for (Kovo_MetaValue& rxTree : m_axTrees)
            rxTree = Kovo_MetaValue(Tolva_Any_Type(Tolva_Hash_ID_Wrapper{Tolva_GetHashID(kszMemberTree), 0u}), Kovo_MetaValue::kuLiteral);
    }
    // The bools sit between the trees, so the slots can't be written in one loop. With kuTrees at
    // 11 the loop covers slots 1 to 8, and slots 9 and 10 follow the target and the all-members
    // flag. ReadFromChunkStream must keep exactly this order.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
        m_axTrees[0].WriteToChunkStream(rxStream);
        rxStream << m_bReactionOverride;
        for (unsigned int u = 1; u < kuTrees - 2; ++u)
            m_axTrees[u].WriteToChunkStream(rxStream);
        m_xTarget.WriteToChunkStream(rxStream);
        rxStream << m_bAllMembers;
        m_axTrees[kuTrees - 2].WriteToChunkStream(rxStream);
        m_axTrees[kuTrees - 1].WriteToChunkStream(rxStream);
    }
    // Accepts version 8 alone, because the layout read below is that version's. The chained
    // conditions stop at the first failed read, so no later field is taken from a stream that is
    // already out of step.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        if (StartActionRecord(rxStream, kuVersion, uVersion) != READ_ON || uVersion != kuVersion)
            return false;
        bool bRead = m_axTrees[0].ReadFromChunkStream(rxStream) && ReadBool(rxStream, m_bReactionOverride);
        for (unsigned int u = 1; bRead && u < kuTrees - 2; ++u)
            bRead = m_axTrees[u].ReadFromChunkStream(rxStream);
        return bRead && m_xTarget.ReadFromChunkStream(rxStream) && ReadBool(rxStream, m_bAllMembers) &&
               m_axTrees[kuTrees - 2].ReadFromChunkStream(rxStream) && m_axTrees[kuTrees - 1].ReadFromChunkStream(rxStream);
    }

private:
    // The reader is made for one bool and dropped again, since the tree values before and after it
    // are read from the stream itself.
    static bool ReadBool(Tolva_Chunk_Stream& rxStream, bool& rbValue)
    {
        Tolva_RecordReader xIn(rxStream);
        return xIn.ReadBool(rbValue);
    }
    // Slot 0 is the Grunt tree, 1 to 8 are the other types' trees, 9 is the default and 10 the VIP
    // tree.
    Kovo_MetaValue m_axTrees[kuTrees];
    // No target member: every member.
    Kovo_MetaValue m_xTarget;
    bool m_bReactionOverride = false;
    bool m_bAllMembers = true;
};

// The game's location patrol (record version 1: the action base alone).
class LocationPatrolRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1064;
    static constexpr unsigned int kuVersion = 1;
    LocationPatrolRecord() : Kovo_BehaviourParams_BTA_Base(kuTypeID, kuTypeID) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        WriteBaseRecord(rxStream);
    }
    // StartActionRecord takes in the version and the action base, which is the whole record here,
    // so nothing is left to read afterwards.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        return StartActionRecord(rxStream, kuVersion, uVersion) == READ_ON && uVersion == kuVersion;
    }
};

// The game's converse node (record type 1078, behaviour 1079, version 0:
// the framework's record alone).
class ConverseRecord final : public Kovo_BehaviourParams
{
public:
    static constexpr unsigned int kuTypeID = 1078;
    static constexpr unsigned int kuBehaviourID = 1079;
    static constexpr unsigned int kuVersion = 0;
    // Unlike the two action records, this one has a behaviour id that differs from its type id, so
    // both constants must be passed in this order.
    ConverseRecord() : Kovo_BehaviourParams(kuTypeID, kuBehaviourID) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuVersion;
        Kovo_BehaviourParams::WriteToChunkStream(rxStream);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uVersion = 0;
        Tolva_RecordReader xIn(rxStream);
        // The read's own result has to be tested first: the expected version is 0, the same as the
        // variable's starting value, so a failed read would otherwise look like a match.
        return xIn.Read(uVersion) && uVersion == kuVersion && Kovo_BehaviourParams::ReadFromChunkStream(rxStream);
    }
};

// Gives the record classes the plain function form that RegisterCreator takes. Both arguments are
// ignored because each class sets its own ids; the caller receives a new heap object.
template <class T>
Kovo_BehaviourParams* CreateRecord(unsigned int, unsigned int)
{
    return new T();
}

// Writes one chunk: the tree count, then the trees. kuTrees must equal the number of trees written
// below, now three, since the count goes out ahead of them. The goal tree refers to the member
// tree by the hash of kszMemberTree, so both must use that name.
void WriteTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xGoalTree(Tolva_GetHashID(kszGoalTree));
    xGoalTree.AdoptNodes(new SetMemberTreeRecord());
    xGoalTree.WriteToChunkStream(out);
    Kovo_BehaviourTree xMemberTree(Tolva_GetHashID(kszMemberTree));
    xMemberTree.AdoptNodes(new LocationPatrolRecord());
    xMemberTree.WriteToChunkStream(out);
    Kovo_BehaviourTree xConverseTree(Tolva_GetHashID(Tamber4_SoldierSamples::kszConverseTree));
    xConverseTree.AdoptNodes(new ConverseRecord());
    xConverseTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

// Node u: the first line's, where soldier u stands, then the second's.
unsigned int NodeGuid(unsigned int u) { return u < kuSoldiers ? kuFirstNodeGuid + u : kuFirstExtraNodeGuid + (u - kuSoldiers); }

// The first four nodes share the soldiers' places; the next four repeat the z values one column
// over. Node 5, for example, has guid 8881 and stands at x -17.5 + 1.5 = -16 and z 0, beside
// soldier 1.
Tolva_Vector_3 NodeAt(unsigned int u)
{
    return Tolva_Vector_3(kfSoldierX + (u < kuSoldiers ? 0.0f : kfNodeColumnGap), 0.0f, kafSoldierZ[u % kuSoldiers]);
}

// The volume's box is derived from the node layout and spans x -18.5 to -15 and z -3 to 5. It
// takes the first and last entries of kafSoldierZ as the limits, so that array must stay in
// ascending order for the box to enclose every node.
void WriteNodes(Tolva_Chunk_Stream& out)
{
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        Tamber4_GamesceneMarkupSamples::GameNode xNode(NodeGuid(u), true);
        xNode.SetPosition(NodeAt(u));
        xNode.SetTreeHash(Tamber4_GamesceneSamples::NodeTreeHash(0));
        Tamber4_WorldSamples::WriteServerHalf(out, xNode);
    }
    // On the floor (up is -y): from 3 m above it to 1 m below.
    Tolva_Bounding_Box const xBox(kfSoldierX - kfVolumeMargin, kfSoldierX + kfNodeColumnGap + kfVolumeMargin, -3.0f, 1.0f,
                                  kafSoldierZ[0] - kfVolumeMargin, kafSoldierZ[kuSoldiers - 1] + kfVolumeMargin);
    Tamber4_MarkupSamples::WriteGoalVolume(out, kuGoalVolumeGuid, xBox, true);
}
} // namespace

// The squad is described by its first soldier's guid and a count, so the soldiers' guids must be
// consecutive: 8781 to 8784. The first node follows at 8785, so a fifth soldier would collide with
// it unless the node guids move too.
void Write(Tolva_Chunk_Stream& out, unsigned short usAlertBlock)
{
    WriteTrees(out);
    WriteNodes(out);
    for (unsigned int u = 0; u < kuSoldiers; ++u)
        Tamber4_SoldierSamples::WriteSoldier(out, kuFirstSoldierGuid + u, kuSquadGuid, Tolva_Vector_3(kfSoldierX, 0.0f, kafSoldierZ[u]));
    Tolva_EventAndMessage xAlerted;
    xAlerted.usEventID = kusAlertEvent;
    xAlerted.xBlock.SetIndex(usAlertBlock);
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuFirstSoldierGuid, kuSoldiers, &xAlerted);
}

// The ids are the ones the constructors hand to their base class, so a node written with one of
// them is recreated as the class that knows its layout. Call this before loading trees that
// contain these records.
void RegisterRecordReaders()
{
    Kovo_BehaviourParams::RegisterCreator(SetMemberTreeRecord::kuTypeID, &CreateRecord<SetMemberTreeRecord>);
    Kovo_BehaviourParams::RegisterCreator(LocationPatrolRecord::kuTypeID, &CreateRecord<LocationPatrolRecord>);
    Kovo_BehaviourParams::RegisterCreator(ConverseRecord::kuTypeID, &CreateRecord<ConverseRecord>);
}

namespace
{
// What the check found: the nodes in the game's record, usable by the AI
// and kept for nobody, at their places; and the volume, on, round them all.
unsigned int s_uNodesRight = 0;
bool s_bVolumeRight = false;

// Reads the game's version word, lets the engine's node read its own part, then takes the game's
// tail: a condition count that must be 0, three words read on the way to the flag, and the usable
// flag. The position may differ by less than 1 mm, as the squared distance is held under 1e-6.
bool NodeRecordRight(unsigned int uNode, Tolva_Chunk_Memory_Stream& rxRecord)
{
    unsigned int uVersion = 0, uConditions = 0, auValues[3] = {};
    bool bUsable = false;
    Tolva_ServerNode_GS2Node xNode(Tolva_ServerNode_GS2Node::kusClassID, NodeGuid(uNode));
    rxRecord >> uVersion;
    if (uVersion != Tamber4_GamesceneMarkupSamples::kuNodeRecordVersion || !xNode.ReadFromChunkStream(rxRecord))
        return false;
    Tolva_RecordReader xIn(rxRecord);
    return xIn.Read(uConditions) && uConditions == 0 && xIn.Read(auValues) && xIn.ReadBool(bUsable) && bUsable &&
           (xNode.GetPosition() - NodeAt(uNode)).MagnitudeSqd() < 1e-6f;
}

// The node index of a guid; kuNodes when it is none of them.
unsigned int NodeIndex(unsigned int uGuid)
{
    // The guids form two separate runs, 8785 to 8788 and 8880 to 8883, so the index is searched
    // for and not computed by subtraction.
    for (unsigned int u = 0; u < kuNodes; ++u)
        if (NodeGuid(u) == uGuid)
            return u;
    return kuNodes;
}

bool ReadSquadPatrolRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    // The level may hold gamescene nodes of other samples with this same class, so the guid must
    // match as well before a node is judged.
    if (usClass == Tolva_ServerNode_GS2Node::kusClassID && NodeIndex(uGuid) < kuNodes)
        s_uNodesRight += NodeRecordRight(NodeIndex(uGuid), xRecord) ? 1 : 0;
    if (uGuid != kuGoalVolumeGuid)
        return true;
    Tolva_VolumeGroup xGroup;
    // If the volume can't be read or isn't active, the flag is false and the loop below never asks
    // the group whether it contains a node.
    s_bVolumeRight = Tamber4_MarkupSamples::ReadActiveGoalVolume(xRecord, uGuid, xGroup);
    for (unsigned int u = 0; u < kuNodes; ++u)
        s_bVolumeRight = s_bVolumeRight && xGroup.Contains(NodeAt(u));
    return true;
}
} // namespace

// Runs two independent checks and adds up their failures, so a broken squad doesn't hide a broken
// node. It also clears the registered chunk handlers, including those the caller had set.
int Check()
{
    int const iFailures = Tamber4_CombatSamples::CheckSquad("patrolling squad", kuSquadGuid, kuFirstSoldierGuid, kuSoldiers);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadSquadPatrolRecord);
    // The handler adds to the node count and sets the volume flag only when it meets the volume,
    // so stale results from an earlier call would otherwise survive.
    s_uNodesRight = 0;
    s_bVolumeRight = false;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The count must be exactly 8: with 7 good nodes the check fails, and so it does with 9 when
    // one of them appears twice.
    bool const bOk = bLoaded && s_uNodesRight == kuNodes && s_bVolumeRight;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u nodes kept for their soldiers, %s)",
                                 bOk ? "has the patrolling squad's nodes" : "DOES NOT have the patrolling squad's nodes", s_uNodesRight, kuNodes,
                                 s_bVolumeRight ? "the goal volume round them" : "NO goal volume round them");
    return iFailures + (bOk ? 0 : 1);
}
} // namespace Tamber4_SquadPatrolSamples
