/*
 * Stages a two-actor gamescene in the sample level and proves that it survives a load. Write emits
 * the templates, the node trees and the nodes; BeforePatrol separately wraps an actor's patrol
 * loop so that its tree leads to its node. The parts refer to each other by value only: trees name
 * templates by hash, nodes name trees by hash, and the actors' trees name nodes by guid. Check
 * reloads the level, keeps the played nodes alive in s_axNodes and follows those references from
 * both ends.
 */
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_UseNodes.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/Gamescene/Kovo_BehaviourParams_GS2.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_AnimTemplates.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace Tamber4_GamesceneSamples
{
namespace
{
// The node entity's collision bit: the actor keeps colliding while it plays,
// so a passing character walks round it rather than through it.
constexpr unsigned int kuNodeOptions = Tolva_ServerNode_GS2Node::kuOptionCollisions;
// The gamescene node behaviour's exit when its template has played.
constexpr int kiExitWhenPlayed = 2;

// Trees, templates and the check all get the id here, so they agree by construction. uNode indexes
// the name table directly and must be below kuNodes.
unsigned int TemplateID(unsigned int uNode) { return Tolva_GetHashID(kaszTemplates[uNode]); }

void WriteTemplates(Tolva_Chunk_Stream& out)
{
    using Kovo_TestAnimTemplates::EntryRecord;
    unsigned int const uWalk = Tolva_GetHashID(Tamber4_CharacterSamples::kszWalkClip);
    unsigned int const uIdle = Tolva_GetHashID(Tamber4_CharacterSamples::kszIdleClip);
    // Entries name their clips by hash and play each once (no loop flag).
    EntryRecord xIdle;
    xIdle.uAnimHash = uIdle;
    EntryRecord xWalk;
    xWalk.uAnimHash = uWalk;
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_AnimTemplates::kuChunkID), Kovo_Chunk_AnimTemplates::kiMaxVersion, 0);
    // The count is kuNodes, but the templates after it are written out one by one, each behind its
    // type word. A larger kuNodes needs another block here, or the reader would expect templates
    // that are not there.
    out << kuNodes;
    out << static_cast<unsigned int>(Kovo_Gamescene_AnimTemplate::kuTypePlain);
    Kovo_TestAnimTemplates::WriteTemplate(out, TemplateID(0), {xIdle});
    out << static_cast<unsigned int>(Kovo_Gamescene_AnimTemplate::kuTypePlain);
    // The entries play in this order, walk then idle, which is where the 3 s in
    // kafTemplateSeconds[1] comes from.
    Kovo_TestAnimTemplates::WriteTemplate(out, TemplateID(1), {xWalk, xIdle});
    out.WriteChunk_End();
}

// The caller owns the returned tree until the tree system accepts it.
Kovo_BehaviourTree* MakeNodeTree(unsigned int uNode)
{
    auto* pxNode = new Kovo_BehaviourParams_GS2Node();
    pxNode->m_bStopAtNode = true;
    pxNode->m_uAnimTemplate = TemplateID(uNode);
    pxNode->m_iExitCondition = kiExitWhenPlayed;
    auto* pxTree = new Kovo_BehaviourTree(NodeTreeHash(uNode));
    pxTree->AdoptNodes(pxNode);
    return pxTree;
}

void WriteNodeTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(kuNodes);
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        Kovo_BehaviourTree* pxTree = MakeNodeTree(u);
        pxTree->WriteToChunkStream(out);
        // The tree is written first because a refused one is deleted here. An accepted one must
        // not be touched again, as the system then holds it.
        if (!Kovo_BehaviourTree_System::AddBT(pxTree))
            delete pxTree;
    }
    out.WriteChunk_End();
}

void WriteNodes(Tolva_Chunk_Stream& out)
{
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        // The default arguments apply: no condition on who may play the node, and not for the AI
        // only.
        Tamber4_GamesceneMarkupSamples::GameNode xNode(kuFirstNodeGuid + u);
        xNode.SetPosition(Tolva_Vector_3(kaafNodeAt[u][0], 0.0f, kaafNodeAt[u][1]));
        // A turn about the up axis takes the sine and cosine of half the angle. Node 0 has heading
        // 1.5707964, so fHalf is about 0.785 and the quaternion about (0, 0.707, 0, 0.707), which
        // turns +z to +x. Node 1 gets the negative sine and faces -x, back towards node 0.
        float const fHalf = 0.5f * kafNodeHeading[u];
        xNode.SetOrientation(Tolva_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf)));
        xNode.SetOptions(kuNodeOptions);
        xNode.SetTreeHash(NodeTreeHash(u));
        Tamber4_WorldSamples::WriteServerHalf(out, xNode);
    }
}

// The check's reading of the node records: each played node's record
// becomes a node (kept until the check ends), others are passed over.
std::vector<std::unique_ptr<Tolva_ServerNode_GS2Node>> s_axNodes;
// Answers false only when the entity record itself cannot be read. A played node with another
// version word, or one the engine's reader refuses, is dropped with true and shows up later as a
// shortfall in Check's counts.
bool ReadNodeRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // Only the played nodes: the game's markup has a node of its own.
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    // The low 16 bits of the second extra word hold the class, the first word the guid. The
    // markup's node 7110 has the right class but lies outside 7100 to 7101, so the guid range is
    // what keeps it out.
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) != Tolva_ServerNode_GS2Node::kusClassID || uGuid < kuFirstNodeGuid ||
        uGuid >= kuFirstNodeGuid + kuNodes)
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    // The game's record: its version word, then the engine node's record
    // (the game's fields after it are not read here).
    unsigned int uGameVersion = 0;
    // Reading the version also moves the stream on to the engine node's record; without it the
    // engine's reader would start one word too early.
    xRecord >> uGameVersion;
    auto pxNode = std::make_unique<Tolva_ServerNode_GS2Node>(Tolva_ServerNode_GS2Node::kusClassID, rxHeader.m_auExtraWords[0]);
    if (uGameVersion == Tamber4_GamesceneMarkupSamples::kuNodeRecordVersion && pxNode->ReadFromChunkStream(xRecord))
        s_axNodes.push_back(std::move(pxNode));
    return true;
}

// The guid a use-gamescene-node record names, searched for from a
// record down; 0 for none.
unsigned int FindUsedNode(Kovo_BehaviourParams const* pxRecord)
{
    // Searches depth first: siblings in the loop, children by recursion. For character 0 the
    // serial root does not match, nor does its first child, the walk; the walk's sibling is the
    // use-node action, which gives 7100. A null record skips the loop and answers 0.
    for (; pxRecord; pxRecord = pxRecord->GetNextSibling())
    {
        // A use record whose value does not hold a guid is not an answer: the search goes on
        // beneath it and then to its siblings.
        if (pxRecord->GetTypeID() == Kovo_BehaviourParams_BTA_UseGS2::kuTypeID)
            if (Tolva_GuidAndUserData const* pxGuid =
                    static_cast<Kovo_BehaviourParams_BTA_UseGS2 const*>(pxRecord)->m_xNode.GetValue().GetValuePointer<Tolva_GuidAndUserData>())
                return pxGuid->m_uGuid;
        if (unsigned int const uBelow = FindUsedNode(pxRecord->GetFirstChild()))
            return uBelow;
    }
    return 0;
}

// Whether node u was read back where it was written, with its tree, and
// its tree plays a template the template system holds.
bool NodeReadsBack(unsigned int uNode)
{
    // Finds the node through the engine's entity list, so the nodes in s_axNodes must still be
    // alive when this runs.
    Tolva_ServerNode_GS2Node const* pxNode = Tolva_ServerNode_GS2Node::s_xList.FindEntity(kuFirstNodeGuid + uNode, true);
    // The coordinates are compared exactly, without a tolerance, against the constants WriteNodes
    // used. Links must be absent, since an actor is meant to leave after its one node.
    if (!pxNode || pxNode->GetPosition().x != kaafNodeAt[uNode][0] || pxNode->GetPosition().z != kaafNodeAt[uNode][1] ||
        pxNode->GetNumLinks() != 0)
        return false;
    Kovo_BehaviourParams const* pxRoot = pxNode->GetBespokeBTParams();
    // This test is what permits the cast below; a missing tree or a root of another kind fails the
    // node.
    if (!pxRoot || !pxRoot->IsBaseOrDerivativeOf(Kovo_BehaviourParams_GS2Node::kuTypeID))
        return false;
    unsigned int const uTemplate = static_cast<Kovo_BehaviourParams_GS2Node const*>(pxRoot)->m_uAnimTemplate;
    return uTemplate == TemplateID(uNode) && Kovo_Gamescene_AnimTemplate_System::GetAnimTemplateByID(uTemplate);
}
} // namespace

// WriteNodes and MakeNodeTree both call this, which is how a node finds its tree. The fixed part
// has 22 characters, so even a ten-digit number fits the buffer with its terminator.
unsigned int NodeTreeHash(unsigned int uNode)
{
    char acName[40];
    std::snprintf(acName, sizeof(acName), "sample_gamescene_node_%u", uNode);
    return Tolva_GetHashID(acName);
}

// Character 4 gives node 1, character 3 gives kuNodes. That value is one past the tables, so
// compare against it before indexing with the result.
unsigned int NodeOfCharacter(unsigned int uCharacter)
{
    for (unsigned int u = 0; u < kuNodes; ++u)
        if (kauActors[u] == uCharacter)
            return u;
    return kuNodes;
}

// The result is the new root: pxPatrol itself for a character without a node, otherwise a new
// serial with pxPatrol linked beneath it. The caller must therefore go on with the returned
// record, not with the one it passed in.
Kovo_BehaviourParams* BeforePatrol(unsigned int uCharacter, Kovo_BehaviourParams* pxPatrol)
{
    unsigned int const uNode = NodeOfCharacter(uCharacter);
    if (uNode == kuNodes)
        return pxPatrol;
    auto* pxWalk = new Kovo_BehaviourParams_BTA_MoveTo();
    pxWalk->m_xDestination =
        Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(kaafNodeAt[uNode][0], 0.0f, kaafNodeAt[uNode][1])), Kovo_MetaValue::kuLiteral);
    // The brain's own actor plays the node: the patrol waits beneath it and
    // goes on once the actor has left the gamescene.
    auto* pxUse = new Kovo_BehaviourParams_BTA_UseGS2();
    pxUse->m_xNode = Kovo_MetaValue(Tolva_Any_Type(Tolva_GuidAndUserData{kuFirstNodeGuid + uNode, Tolva_ServerNode_GS2Node::kusClassID}),
                                    Kovo_MetaValue::kuLiteral);
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    // The link order is the playing order. The patrol loop has to come last because it never
    // finishes, so a step behind it would not be reached.
    pxSteps->LinkChild(pxWalk);
    pxSteps->LinkChild(pxUse);
    pxSteps->LinkChild(pxPatrol);
    return pxSteps;
}

// Each block refers by hash to the one before it, so whatever is named already stands earlier in
// the stream.
void Write(Tolva_Chunk_Stream& out)
{
    WriteTemplates(out);
    WriteNodeTrees(out);
    WriteNodes(out);
}

int Check()
{
    // Starts from an empty handler table, so handlers left from earlier work take no part in this
    // load.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The framework registers the template and tree chunks and starts the
    // template system.
    Kovo_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadNodeRecord);
    s_axNodes.clear();
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    unsigned int uNodesOk = 0, uActorsOk = 0;
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        uNodesOk += NodeReadsBack(u) ? 1 : 0;
        unsigned int const uCharacter = kauActors[u];
        char acName[32];
        std::snprintf(acName, sizeof(acName), "sample_patrol_%u", uCharacter);
        Kovo_BehaviourTree const* pxPatrol = Kovo_BehaviourTree_System::GetBT(Tolva_GetHashID(acName));
        // The null test comes first, so a missing patrol tree counts as a failed actor. For u = 1
        // the tree "sample_patrol_4" has to name guid 7101.
        uActorsOk += pxPatrol && FindUsedNode(pxPatrol->GetRootParams()) == kuFirstNodeGuid + u ? 1 : 0;
    }
    unsigned int const uTemplates = Kovo_Gamescene_AnimTemplate_System::GetNumAnimTemplates();
    // The counts must match exactly: a node record that appears twice makes s_axNodes too long,
    // and a further template in the level fails the check as well.
    bool const bOk = bLoaded && s_axNodes.size() == kuNodes && uNodesOk == kuNodes && uActorsOk == kuNodes && uTemplates == kuNodes;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u nodes, %u templates, %u actors)",
                                 bOk ? "has its gamescene" : "DOES NOT have its gamescene", uNodesOk, kuNodes, uTemplates, uActorsOk);
    // The nodes are destroyed while the framework is still running, the reverse of the order they
    // were made in.
    s_axNodes.clear();
    Kovo_System::Shutdown();
    // Takes ReadNodeRecord out again; left registered, it would go on adding nodes to s_axNodes
    // during later loads.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_GamesceneSamples
