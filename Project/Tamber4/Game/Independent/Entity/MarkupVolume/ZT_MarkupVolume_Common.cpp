/*
 * Implements the shape, cover list and neighbour queries that the markup volumes build on. A shape
 * answers from its volume group and replaces that group only after a whole record has been read. A
 * cover list asks the installed neighbours for cover points and keeps those the shape contains.
 * The neighbours object is reached through one static pointer, so a replacement installed there
 * changes what later rebuilds and queries see.
 */
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_MarkupVolume_Common.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Tolva/Independent/AI/Tolva_AI_NavConnection_Index.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

namespace ZT_MarkupVolume_Common_Local
{
namespace
{
ZT_MarkupVolume_Neighbours s_xDefaultNeighbours;
// Starts at the default and is never null, so Get needs no test. Install does not take ownership:
// the installed object must stay alive until another, or null, is installed.
ZT_MarkupVolume_Neighbours* s_pxNeighbours = &s_xDefaultNeighbours;

// A plain gamescene node the designer flagged for the AI.
bool IsEntryPatrolNode(ZT_ServerNode_GS2Node const& rxNode)
{
    // The exact class match turns away nodes of derived classes, such as attractors, even when
    // they are usable by the AI.
    return rxNode.GetClassID() == ZT_ServerNode_GS2Node::kusClassID && rxNode.IsUsableByAI();
}

// The group's box, false without a group or volumes.
bool EncompassingBox(Tolva_VolumeGroup const* pxGroup, Tolva_Bounding_Box& rxBox)
{
    if (!pxGroup)
        return false;
    pxGroup->GetEncompassingAABB(rxBox);
    // A group can exist and hold no volumes. Its box is then empty, and its size and centre must
    // not be used, so both callers fall back to their own defaults.
    return !rxBox.IsEmpty();
}
} // namespace
} // namespace ZT_MarkupVolume_Common_Local

float ZT_MarkupVolume_Shape::GetRadius() const
{
    Tolva_Bounding_Box xBox;
    if (!ZT_MarkupVolume_Common_Local::EncompassingBox(m_pxGroup.get(), xBox))
        return 0.0f;
    // Half the diagonal reaches the corners from the centre: a box of 6 by 8 by 0 has a diagonal
    // of 10 and gives 5.
    return 0.5f * xBox.GetSize().Magnitude();
}

Tolva_Vector_3 ZT_MarkupVolume_Shape::GetCentre() const
{
    Tolva_Bounding_Box xBox;
    // The origin returned here looks the same as a real centre at the origin; a caller that must
    // tell them apart has to check the group itself.
    if (!ZT_MarkupVolume_Common_Local::EncompassingBox(m_pxGroup.get(), xBox))
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    return xBox.GetCentre();
}

void ZT_MarkupVolume_Shape::ReadBlueprintValues(Tolva_Blueprint const* pxBlueprint)
{
    // Without a blueprint the three values keep what they had. With one, all three are
    // overwritten, and a missing parameter resets its value to the default given here.
    if (!pxBlueprint)
        return;
    bBlueprintFlag = pxBlueprint->GetParameterAsBool(kuBlueprintFlagParam, false);
    bAffectsVisibility = pxBlueprint->GetParameterAsBool(kuAffectsVisibilityParam, false);
    fVisibilityCostScale = pxBlueprint->GetParameterAsFloat(kuVisibilityCostScaleParam, 1.0f);
}

// Reads into locals and touches the members only at the end, so a failure leaves the shape whole.
// The stream itself is not rewound: the bytes read before the failure stay consumed.
bool ZT_MarkupVolume_Shape::ReadRecord(Tolva_RecordReader& rxIn, bool bExtraWord)
{
    Tolva_Vector_3 xPosition;
    int32_t iDropped = 0;
    if (!rxIn.Read(xPosition) || (bExtraWord && !rxIn.Read(iDropped)))
        return false;
    // A NaN or infinite coordinate counts as a damaged record and is refused before the group is
    // read.
    if (!std::isfinite(xPosition.x) || !std::isfinite(xPosition.y) || !std::isfinite(xPosition.z))
        return false;
    auto pxGroup = std::make_unique<Tolva_VolumeGroup>();
    if (!pxGroup->ReadFromChunkStream(rxIn))
        return false;
    m_xPosition = xPosition;
    // The previous group is destroyed here, so a pointer taken earlier from GetVolumeGroup must
    // not be kept across a read.
    m_pxGroup = std::move(pxGroup);
    return true;
}

// Writes no extra word between position and group, so this output has to be read back with
// bExtraWord false.
void ZT_MarkupVolume_Shape::WriteRecord(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << m_xPosition.x << m_xPosition.y << m_xPosition.z;
    // A dropped group is written as an empty one. ReadRecord expects a group after the position,
    // and leaving it out would shift whatever follows in the stream.
    if (m_pxGroup)
        m_pxGroup->WriteToChunkStream(rxOut);
    else
        Tolva_VolumeGroup().WriteToChunkStream(rxOut);
}

void ZT_MarkupVolume_CoverList::Cleanup()
{
    // An empty table is left alone, which spares the lock and the wait for readers.
    if (m_xTable.GetCount() != 0)
        m_xTable.Clear();
    m_xGuids.clear();
    m_xGuids.shrink_to_fit();
}

// Adds to what the list already holds and removes nothing, so points that have left the shape stay
// until Cleanup. Run Cleanup first for a fresh list.
void ZT_MarkupVolume_CoverList::Rebuild(ZT_MarkupVolume_Shape const& rxShape)
{
    std::vector<ZT_MarkupVolume_Neighbours::Node> xNodes;
    ZT_MarkupVolume_Neighbours::Get().CollectNodes(ZT_MarkupVolume_Neighbours::NodeKind::CoverPoint, xNodes);
    for (ZT_MarkupVolume_Neighbours::Node const& rxNode : xNodes)
    {
        if (!rxShape.Contains(rxNode.xPosition))
            continue;
        // The cast relies on CollectNodes giving only cover points for this kind; an installed
        // replacement has to keep to that.
        auto* const pxCover = static_cast<Tolva_ServerNode_Coverpoint*>(rxNode.pxEntity);
        // The guid is stored only when the table accepted the point, which keeps the array and the
        // table in step.
        if (m_xTable.AddEntity(pxCover))
            m_xGuids.push_back(pxCover->GetGuid());
    }
}

ZT_ServerEntity_ShapeVolume::ZT_ServerEntity_ShapeVolume(unsigned short usClassID, unsigned int uGuid, bool bUpdates)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    if (!bUpdates)
        SetNeverUpdates(true);
}

void ZT_ServerEntity_CoverListVolume::PreDestructionShutdown()
{
    // Emptied before the base class shuts down. The destructor calls Cleanup again and then finds
    // an empty table.
    m_xCoverList.Cleanup();
    Tolva_Entity_Server::PreDestructionShutdown();
}

// Appends to rxOut without clearing it, so a caller that reuses a vector must empty it first.
// Positions are copied at this moment and do not follow a node that moves later.
void ZT_MarkupVolume_Neighbours::CollectNodes(NodeKind eKind, std::vector<Node>& rxOut)
{
    auto const fnAdd = [&rxOut](auto* pxNode) { rxOut.push_back({pxNode, pxNode->GetPosition()}); };
    switch (eKind)
    {
    case NodeKind::CoverPoint:
        Tolva_ServerNode_Coverpoint::GetValidCoverpointList().ForEach(fnAdd);
        break;
    case NodeKind::SniperPoint:
        ZT_ServerNode_SniperPoint::GetList().ForEach(fnAdd);
        break;
    case NodeKind::GamesceneNode:
        // The game list holds the attractors too; they have a table of their own.
        ZT_ServerNode_GS2Node::GetList().ForEach([&fnAdd](ZT_ServerNode_GS2Node* pxNode) {
            if (ZT_MarkupVolume_Common_Local::IsEntryPatrolNode(*pxNode))
                fnAdd(pxNode);
        });
        break;
    case NodeKind::GamesceneAttractor:
        ZT_ServerNode_GS2Attractor::GetList().ForEach([&fnAdd](ZT_ServerNode_GS2Attractor* pxNode) { fnAdd(static_cast<ZT_ServerNode_GS2Node*>(pxNode)); });
        break;
    case NodeKind::TacticalNode:
        ZT_ServerEntity_TacticalNode::GetList().ForEach([&fnAdd](ZT_ServerEntity_TacticalNode* pxNode) {
            if (pxNode->IsEntityActive())
                fnAdd(pxNode);
        });
        break;
    case NodeKind::Count:
        break;
    }
}

unsigned int ZT_MarkupVolume_Neighbours::GetCurrentReaction(unsigned int uActorGuid)
{
    Kovo_Project_Brain const* const pxBrain = ZT_AIReaction_FindBrain(uActorGuid);
    unsigned int const uCurrent = pxBrain ? pxBrain->GetReactionMap().GetCurrentReactionID() : 0u;
    // Without a brain uCurrent is 0, so the first branch is taken and pxBrain is not dereferenced
    // when null.
    return uCurrent == 0 ? 0u : pxBrain->GetReactionMap().FindReactionEventID(uCurrent);
}

void ZT_MarkupVolume_Neighbours::SetBrainDangerZone(unsigned int uActorGuid, unsigned int uZoneGuid)
{
    // An unknown guid or an actor without a brain makes this a silent no-op.
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (Kovo_Project_Brain* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr)
        pxBrain->SetDangerZoneGuid(uZoneGuid);
}

void ZT_MarkupVolume_Neighbours::CollectActors(std::vector<Actor>& rxOut)
{
    ZT_ServerEntity_Actor::GetList().ForEach([&rxOut](ZT_ServerEntity_Actor* pxActor) {
        rxOut.push_back({pxActor->GetGuid(), pxActor->GetPosition(), pxActor->IsPlayer(), pxActor->GetProjectBrain() != nullptr});
    });
}

bool ZT_MarkupVolume_Neighbours::MarkConnectionAsBlocked(uint16_t usWaypoint, uint16_t usConnection, bool bBlocked)
{
    Tolva_AI_NavConnection_Index xIndex;
    xIndex.m_usWaypoint = usWaypoint;
    xIndex.m_usConnection = usConnection;
    return Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIndex, bBlocked);
}

ZT_MarkupVolume_Neighbours& ZT_MarkupVolume_Neighbours::Get() { return *ZT_MarkupVolume_Common_Local::s_pxNeighbours; }

void ZT_MarkupVolume_Neighbours::Install(ZT_MarkupVolume_Neighbours* pxNeighbours)
{
    using namespace ZT_MarkupVolume_Common_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xDefaultNeighbours;
}
