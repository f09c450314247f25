/*
 * Sorts spawn points into vehicle and infantry lists by the volumes that hold them, then answers
 * which point or container a spawn may use. GatherSpawnPoints stores guids, and the point getters
 * walk them later, testing again what may have changed since. The lists are a snapshot: new
 * volumes or a new point show only after the next gather. The container choosers work on guid
 * lists from the caller, test them against the players' views and distances, and return 999 for no
 * container.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_GS2Node.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

Tolva_EntityHashTable<ZT_ServerEntity_SpawnPointContainer> ZT_ServerEntity_SpawnPointContainer::s_xList(8);

namespace ZT_ServerEntity_SpawnPointContainer_Local
{
namespace
{
// The spawn point's gamescene node when it names a live one (null otherwise).
Tolva_ServerNode_GS2Node* FindNodeOf(ZT_ServerNode_SpawnPoint const& rxPoint)
{
    // Null covers two cases, no node named (999) and a named node that is not found;
    // GetInfantrySpawnPoint has to tell them apart itself.
    unsigned int const uNode = ZT_Spawning_Neighbours::Get().GetSpawnPointGamesceneNode(rxPoint);
    return uNode == 999u ? nullptr : Tolva_ServerNode_GS2Node::s_xList.FindEntity(uNode, true);
}

// A null node is not a vehicle node, so points without a node are gathered as infantry points.
bool IsVehicleNode(Tolva_ServerNode_GS2Node const* pxNode)
{
    return pxNode && pxNode->GetBlueprintHash() == ZT_ServerEntity_SpawnPointContainer::kuVehicleNodeBlueprint;
}
} // namespace
} // namespace ZT_ServerEntity_SpawnPointContainer_Local

ZT_ServerEntity_SpawnPointContainer::ZT_ServerEntity_SpawnPointContainer(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
    SetNeverUpdateClient();
    // The list holds a plain pointer to this object, which is why the destructor has to erase it.
    s_xList.AddEntity(this);
}

ZT_ServerEntity_SpawnPointContainer::~ZT_ServerEntity_SpawnPointContainer() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_SpawnPointContainer::Create(unsigned int uGuid) { return new ZT_ServerEntity_SpawnPointContainer(uGuid); }

void ZT_ServerEntity_SpawnPointContainer::SetVolumes(std::unique_ptr<Tolva_VolumeGroup> pxVolumes)
{
    // Takes ownership. Null is accepted and leaves a container that holds no position.
    m_pxVolumes = std::move(pxVolumes);
    m_iNumVolumes = m_pxVolumes ? static_cast<int>(m_pxVolumes->GetNumVolumes()) : 0;
}

bool ZT_ServerEntity_SpawnPointContainer::Contains(Tolva_Vector_3 const& xPosition) const { return m_pxVolumes && m_pxVolumes->Contains(xPosition); }

// Half the diagonal of the box round all volumes: a box of 6 by 8 by 0 has a diagonal of 10 and
// gives 5. Without volumes, or with a box whose maximum x lies below its minimum, the result is 0.
float ZT_ServerEntity_SpawnPointContainer::GetVolumeRadius() const
{
    if (!m_pxVolumes || m_pxVolumes->GetNumVolumes() == 0)
        return 0.0f;
    Tolva_Bounding_Box xBox;
    m_pxVolumes->GetEncompassingAABB(xBox);
    if (xBox.maxX < xBox.minX)
        return 0.0f;
    Tolva_Vector_3 const xDiagonal(xBox.maxX - xBox.minX, xBox.maxY - xBox.minY, xBox.maxZ - xBox.minZ);
    return 0.5f * std::sqrt(xDiagonal.MagnitudeSqd());
}

void ZT_ServerEntity_SpawnPointContainer::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // Only spawn points already listed at this moment are found; one that registers later waits
    // for another gather.
    GatherSpawnPoints();
}

void ZT_ServerEntity_SpawnPointContainer::GatherSpawnPointsAfterCheckpointLoad()
{
    s_xList.ForEach([](ZT_ServerEntity_SpawnPointContainer* pxContainer) {
        if (!pxContainer->IsDestroyed())
            pxContainer->GatherSpawnPoints();
    });
}

void ZT_ServerEntity_SpawnPointContainer::GatherSpawnPoints()
{
    using namespace ZT_ServerEntity_SpawnPointContainer_Local;
    // Emptied first, so that gathering again does not list a point twice.
    m_xVehicleSpawnPoints.clear();
    m_xInfantrySpawnPoints.clear();
    // Inactive points are gathered too, since the getters check activity when asked.
    ZT_ServerNode_SpawnPoint::GetList().ForEach([this](ZT_ServerNode_SpawnPoint* pxPoint) {
        if (!Contains(pxPoint->GetPosition()))
            return;
        (IsVehicleNode(FindNodeOf(*pxPoint)) ? m_xVehicleSpawnPoints : m_xInfantrySpawnPoints).push_back(pxPoint->GetGuid());
    });
}

ZT_ServerNode_SpawnPoint* ZT_ServerEntity_SpawnPointContainer::FindActivePoint(unsigned int uGuid)
{
    // Looked up by guid on each call, so a point that has gone since the gather yields null
    // instead of a stale pointer.
    ZT_ServerNode_SpawnPoint* const pxPoint = ZT_ServerNode_SpawnPoint::GetList().FindEntity(uGuid, true);
    return pxPoint && pxPoint->IsEntityActive() ? pxPoint : nullptr;
}

ZT_ServerNode_SpawnPoint* ZT_ServerEntity_SpawnPointContainer::GetVehicleSpawnPoint(unsigned int uFirst, unsigned int uNearGuid,
                                                                                   unsigned int& ruNodeGuid) const
{
    using namespace ZT_ServerEntity_SpawnPointContainer_Local;
    // The walk does not wrap round: with five points and uFirst 3, only indices 3 and 4 are tried,
    // and a uFirst of 5 or more gives null.
    for (unsigned int u = uFirst; u < m_xVehicleSpawnPoints.size(); ++u)
    {
        ZT_ServerNode_SpawnPoint* const pxPoint = FindActivePoint(m_xVehicleSpawnPoints[u]);
        Tolva_ServerNode_GS2Node* const pxNode = pxPoint ? FindNodeOf(*pxPoint) : nullptr;
        if (!pxNode || !pxNode->IsEntityActive())
            continue;
        // ruNodeGuid is written only when uNearGuid names a physical object; otherwise the
        // caller's value stays, so it should be set before the call.
        if (ZT_ServerEntity_PhysicalObject const* const pxNear = ZT_ServerEntity_PhysicalObject::Find(uNearGuid))
            ruNodeGuid = ZT_Spawning_Neighbours::Get().GetNearestGS2NodeOnSplineNetwork(pxNode->GetGuid(), pxNear->GetPosition());
        return pxPoint;
    }
    return nullptr;
}

ZT_ServerNode_SpawnPoint* ZT_ServerEntity_SpawnPointContainer::GetInfantrySpawnPoint(unsigned int uFirst) const
{
    using namespace ZT_ServerEntity_SpawnPointContainer_Local;
    for (unsigned int u = uFirst; u < m_xInfantrySpawnPoints.size(); ++u)
    {
        ZT_ServerNode_SpawnPoint* const pxPoint = FindActivePoint(m_xInfantrySpawnPoints[u]);
        if (!pxPoint)
            continue;
        // A point that names no node is usable as it is. One that names a node needs it found,
        // active and not a vehicle node, so a point whose node has gone is passed over.
        bool const bHasNode = ZT_Spawning_Neighbours::Get().GetSpawnPointGamesceneNode(*pxPoint) != 999u;
        Tolva_ServerNode_GS2Node* const pxNode = FindNodeOf(*pxPoint);
        if (!bHasNode || (pxNode && pxNode->IsEntityActive() && !IsVehicleNode(pxNode)))
            return pxPoint;
    }
    return nullptr;
}

ZT_ServerEntity_SpawnPointContainer* ZT_ServerEntity_SpawnPointContainer::GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPosition,
                                                                                                       unsigned int uPreferredGuid)
{
    ZT_ServerEntity_SpawnPointContainer* const pxPreferred = s_xList.FindEntity(uPreferredGuid, true);
    if (pxPreferred && pxPreferred->IsEntityActive() && pxPreferred->Contains(xPosition))
        return pxPreferred;
    // ForEach runs through the whole list, so the pxFound test is what keeps the first match when
    // containers overlap.
    ZT_ServerEntity_SpawnPointContainer* pxFound = nullptr;
    s_xList.ForEach([&](ZT_ServerEntity_SpawnPointContainer* pxContainer) {
        if (!pxFound && !pxContainer->IsDestroyed() && pxContainer->IsEntityActive() && pxContainer->Contains(xPosition))
            pxFound = pxContainer;
    });
    return pxFound;
}

bool ZT_ServerEntity_SpawnPointContainer::CanPlayerSeeContainer(ZT_ServerEntity_SpawnPointContainer const& rxContainer, PlayerView const& rxPlayer,
                                                                float& rfDistance)
{
    Tolva_Vector_3 xToContainer = rxContainer.m_xPosition - rxPlayer.xPosition;
    Tolva_Vector_3 xLook = rxPlayer.xLookDirection;
    // Normalise also gives the length, and rfDistance is set before the early return because
    // IsClearOfPlayers uses it even when the answer is false.
    rfDistance = xToContainer.Normalise();
    if (xLook.Normalise() <= 0.0f || rfDistance <= 0.0f)
        return false;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN and
    // the comparison would read as not seen.
    float const fCos = std::clamp(xLook.x * xToContainer.x + xLook.y * xToContainer.y + xLook.z * xToContainer.z, -1.0f, 1.0f);
    // Purely an angle test towards the container's position: neither its volumes' extent nor
    // anything standing between counts.
    return std::acos(fCos) < kfSeeAngle;
}

bool ZT_ServerEntity_SpawnPointContainer::IsClearOfPlayers(std::vector<PlayerView> const& rxPlayers) const
{
    for (PlayerView const& rxPlayer : rxPlayers)
    {
        float fDistance = 0.0f;
        bool const bSeen = CanPlayerSeeContainer(*this, rxPlayer, fDistance);
        // Each rule counts only while its flag is set, and the distance limit is inclusive: with
        // m_fDistance 30, a player at exactly 30 blocks the container.
        if ((m_bNotInPlayerView && bSeen) || (m_bKeepDistance && fDistance <= m_fDistance))
            return false;
    }
    // Active command posts matter only under the keep-distance rule. With no players, this is the
    // only test left.
    return !m_bKeepDistance || !ZT_Spawning_Neighbours::Get().IsActiveCommandPostWithin(m_xPosition, m_fDistance);
}

unsigned int ZT_ServerEntity_SpawnPointContainer::ChooseRndContainerFromList(std::vector<unsigned int> const& rxGuids)
{
    // An empty list has nothing to draw from (and must not divide by its size).
    if (rxGuids.empty())
        return 999u;
    // The draw is over entries, so a guid listed twice can be drawn through either.
    return rxGuids[Tolva_Random::s_xSharedGenerator.GetIntBelow(static_cast<uint32_t>(rxGuids.size()))];
}

unsigned int ZT_ServerEntity_SpawnPointContainer::ChooseContainerOutOfPlayersWay(std::vector<unsigned int> const& rxGuids,
                                                                                 std::vector<unsigned int> const& rxFallbackGuids,
                                                                                 std::vector<PlayerView> const& rxPlayers)
{
    // An empty main list ends the choice here, even when the fallback list has entries.
    if (rxGuids.empty())
        return 999u;
    std::vector<unsigned int> xClear;
    // Guids that find no container are dropped along with those in the players' way.
    for (unsigned int const uGuid : rxGuids)
        if (ZT_ServerEntity_SpawnPointContainer const* const pxContainer = s_xList.FindEntity(uGuid, true);
            pxContainer && pxContainer->IsClearOfPlayers(rxPlayers))
            xClear.push_back(uGuid);
    if (!xClear.empty())
        return ChooseRndContainerFromList(xClear);
    // Nothing was clear, so the pick comes from the fallbacks, or from the full list without them,
    // and is not tested against the players.
    return ChooseRndContainerFromList(rxFallbackGuids.empty() ? rxGuids : rxFallbackGuids);
}

bool ZT_ServerEntity_SpawnPointContainer::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // A version below 1000 counts as success: nothing more is read and the container keeps its
    // values.
    if (uVersion < 1000)
        return true;
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xPosition;
    int iNumVolumes = 0;
    // Starts from the current values, so fields an older record lacks stay unchanged: version 1002
    // brings the view flag and distance but leaves m_bKeepDistance and m_bFallback alone.
    bool bNotInView = m_bNotInPlayerView, bKeep = m_bKeepDistance, bFallback = m_bFallback;
    float fDistance = m_fDistance;
    if (!xIn.Read(xPosition.x) || !xIn.Read(xPosition.y) || !xIn.Read(xPosition.z) || !xIn.Read(iNumVolumes) || iNumVolumes < 0)
    {
        Tolva_CommandConsole::Printf("Spawn-point container %u record: cut short or %d volumes; refused", GetGuid(), iNumVolumes);
        return false;
    }
    auto pxVolumes = std::make_unique<Tolva_VolumeGroup>();
    // A count of 0 has no volume record behind it, as the writer leaves it out too.
    if (iNumVolumes > 0 && !pxVolumes->ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Spawn-point container %u record: its volumes cannot be read; refused", GetGuid());
        return false;
    }
    // Each later version adds one field at the end, so these reads must keep the writer's order.
    // After a failed read, bOk stops the rest.
    bool bOk = uVersion < 1001 || xIn.ReadBool(bNotInView);
    bOk = bOk && (uVersion < 1002 || xIn.Read(fDistance));
    bOk = bOk && (uVersion < 1003 || xIn.ReadBool(bKeep));
    bOk = bOk && (uVersion < 1004 || xIn.ReadBool(bFallback));
    // One NaN or infinite component makes the squared length non-finite, so this single test
    // covers all three.
    if (!bOk || !std::isfinite(fDistance) || !std::isfinite(xPosition.MagnitudeSqd()))
    {
        Tolva_CommandConsole::Printf("Spawn-point container %u record %u: cut short or not finite; refused", GetGuid(), uVersion);
        return false;
    }
    // This class's own members change only from here on, so a record refused above leaves them as
    // they were.
    m_xPosition = xPosition;
    m_iNumVolumes = iNumVolumes;
    m_pxVolumes = std::move(pxVolumes);
    SetRules(bNotInView, bKeep, fDistance, bFallback);
    return true;
}

void ZT_ServerEntity_SpawnPointContainer::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    // Counted from the group itself, so the number written matches the volumes that follow.
    int const iNumVolumes = m_pxVolumes ? static_cast<int>(m_pxVolumes->GetNumVolumes()) : 0;
    rxStream << m_xPosition.x << m_xPosition.y << m_xPosition.z << iNumVolumes;
    if (iNumVolumes > 0)
        m_pxVolumes->WriteToChunkStream(rxStream);
    // The order follows the reader's version steps 1001 to 1004; a new field belongs after these,
    // with a higher kuRecordVersion and its own step in the reader.
    rxStream << m_bNotInPlayerView << m_fDistance << m_bKeepDistance << m_bFallback;
}
