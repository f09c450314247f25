/*
 * Tracks, for an area used by AI goals, which nodes stand inside its shape, and answers whether a
 * position lies in it. The record read fills the shape and its blueprint values; post-load then
 * fills one guid table per node kind from the neighbours' lists. Those tables are a snapshot, so a
 * node that moves afterwards is not noticed until RebuildTrackedNodeLists runs again. From
 * construction to destruction each volume sits in two static containers, a hash table for lookup
 * by guid and a class list for search by position.
 */
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_GoalVolume> ZT_ServerEntity_GoalVolume::s_xList(16);
ZT_Entity_LinkedList<ZT_ServerEntity_GoalVolume> ZT_ServerEntity_GoalVolume::s_xClassList;

ZT_ServerEntity_GoalVolume::ZT_ServerEntity_GoalVolume(unsigned short usClassID, unsigned int uGuid)
    : ZT_ServerEntity_ShapeVolume(usClassID, uGuid, false)
{
    s_xList.AddEntity(this);
    // The returned node is kept so that the destructor can unlink this volume directly; it tests
    // the node for null first.
    m_pxClassNode = s_xClassList.Add(this);
}

ZT_ServerEntity_GoalVolume::~ZT_ServerEntity_GoalVolume()
{
    // After a normal shutdown the tables are already empty and ClearTables passes over them; this
    // covers a volume destroyed without PreDestructionShutdown.
    ClearTables();
    if (m_pxClassNode)
        s_xClassList.Remove(m_pxClassNode);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_GoalVolume::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_GoalVolume(uGuid); }

void ZT_ServerEntity_GoalVolume::ClearTables()
{
    // Clear holds the lock word at -1 and waits out the workers' readers.
    for (Tolva_EntityHashTable<Tolva_Entity_Server>& rxTable : m_axTables)
        if (rxTable.GetCount() != 0)
            rxTable.Clear();
}

void ZT_ServerEntity_GoalVolume::PreDestructionShutdown()
{
    ClearTables();
    Tolva_Entity_Server::PreDestructionShutdown();
}

void ZT_ServerEntity_GoalVolume::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // A record with a version outside 1 to 4 returns before its own blueprint read, so for such a
    // volume the values come only from this call.
    ReadFromBlueprint();
    RebuildTrackedNodeLists();
}

void ZT_ServerEntity_GoalVolume::RebuildTrackedNodeLists()
{
    // Emptying first lets the rebuild run repeatedly without keeping nodes that have since left
    // the volume.
    ClearTables();
    std::vector<ZT_MarkupVolume_Neighbours::Node> xNodes;
    ZT_MarkupVolume_Neighbours& rxNeighbours = ZT_MarkupVolume_Neighbours::Get();
    for (unsigned int u = 0; u < kuNumTables; ++u)
    {
        xNodes.clear();
        // The loop index doubles as the NodeKind value, and GetTrackedNodes uses the same cast, so
        // the enum must stay contiguous from 0 up to Count.
        rxNeighbours.CollectNodes(static_cast<NodeKind>(u), xNodes);
        for (ZT_MarkupVolume_Neighbours::Node const& rxNode : xNodes)
            if (rxNode.pxEntity && Contains(rxNode.xPosition))
                m_axTables[u].AddEntity(rxNode.pxEntity);
    }
}

unsigned int ZT_ServerEntity_GoalVolume::GetNumEntryPatrolNodes() const
{
    // Activity is tested at the time of the call, not when the table was built, so the result can
    // change without a rebuild.
    unsigned int uActive = 0;
    GetTrackedNodes(NodeKind::GamesceneNode).ForEach([&uActive](Tolva_Entity_Server* pxNode) {
        if (pxNode->IsEntityActive())
            ++uActive;
    });
    return uActive;
}

unsigned int ZT_ServerEntity_GoalVolume::HasLOFOnTarget(Tolva_Vector_3 const& xPoint) const
{
    // Neither the tables nor the shape of this volume enter the count: two goal volumes give the
    // same answer for the same point.
    unsigned int uCount = 0;
    Tolva_EntityHashTable_ConstIt<Tolva_ServerNode_Coverpoint> xIt(Tolva_ServerNode_Coverpoint::GetValidCoverpointList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->ProvidesCoverFromAndCanSeePosition(xPoint))
            ++uCount;
    return uCount;
}

bool ZT_ServerEntity_GoalVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Goal volume %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    // An unknown version counts as success: with version 0 or 5 the rest of the record stays
    // unread and the shape keeps its present values.
    if (uVersion < 1 || uVersion > kuRecordVersion)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!m_xShape.ReadRecord(xIn, uVersion == 1))
    {
        Tolva_CommandConsole::Printf("Goal volume %u: version %u record cut short or its volumes damaged; shape unchanged\n", GetGuid(),
                                     uVersion);
        return false;
    }
    ReadFromBlueprint();
    return true;
}

void ZT_ServerEntity_GoalVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order of these three writes is the order ReadFromChunkStream consumes them, so a change
    // here needs a new version and a matching branch there.
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xShape.WriteRecord(rxStream);
}

ZT_ServerEntity_GoalVolume* ZT_ServerEntity_GoalVolume::GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid)
{
    // Where volumes overlap, trying the given guid first keeps a caller in its own volume instead
    // of whichever one comes first in the class list.
    ZT_ServerEntity_GoalVolume* const pxOwn = s_xList.FindEntity(uGuid, true);
    if (pxOwn && pxOwn->IsLiveAndHolds(xPoint))
        return pxOwn;
    return s_xClassList.FindFirst([&xPoint](ZT_ServerEntity_GoalVolume const& rxVolume) { return rxVolume.IsLiveAndHolds(xPoint); });
}

bool ZT_Navigation_Neighbours::GoalVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside)
{
    ZT_ServerEntity_GoalVolume const* const pxVolume = ZT_ServerEntity_GoalVolume::GetList().FindEntity(uGuid, true);
    // The return value says whether the volume exists, and rbInside says whether it holds the
    // point; rbInside is left untouched when the guid is unknown.
    if (!pxVolume)
        return false;
    rbInside = pxVolume->Contains(rxPosition);
    return true;
}
