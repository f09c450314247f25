/*
 * Finds the navigation links that a container's parts stand across, keeps them in one sorted list,
 * and blocks or unblocks them as parts are switched and as the owner becomes active or inactive.
 * Measuring runs on the client parts, which hold the physics bodies and world-space volumes: the
 * functor takes a part, asks the waypoint tree for waypoints near it and casts rays along their
 * links. The results are merged into the entity's list, ordered by unique id so that one part's
 * links form a single run. Blocking walks that run and keeps a count of blocked links. The list
 * must be filled first, by measuring or from a stream; while it is empty, blocking does nothing.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainer_WaypointLinks.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Mesh.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <bit>

namespace Tolva_ServerContainer_WaypointLinks_Local
{
namespace
{
// One bit per container classification, as the traversal's kind mask expects; a new blocking kind
// needs its bit here and a case in Process.
constexpr unsigned int kuBlockingKinds = (1u << Tolva_ContainerClass::kuMesh) | (1u << Tolva_ContainerClass::kuWaypointBlocker);
// A mesh without physics never stands in the way.
constexpr unsigned int kuMeshNoPhysics = Tolva_Container_Mesh::kuFlagNoPhysics;
constexpr float kfQueryGrowth = 1.5f;
// Distances along the waypoint's normal at which a ray is started, tried in this order. Volumes
// are sampled higher up than bodies.
constexpr float kafBodySamples[] = {0.0f, 0.5f};
constexpr float kafVolumeSamples[] = {0.0f, 0.5f, 1.0f, 1.5f};
// Bytes of one stored link: 4 for the unique id, 2 for the waypoint and 2 for the link. It must
// match the fields read and written below.
constexpr unsigned int kuLinkRecordSize = 8;

// Either setting is enough here, whereas measuring a waypoint blocker asks for the first one
// alone.
bool DefinitionBlocksLinks(Tolva_Container const& rxDefinition)
{
    return rxDefinition.ShouldBlockWaypointLinks() || rxDefinition.ShouldBlockWaypointLinksAtRuntime();
}

// Pads the box on all six sides. With a largest waypoint radius of 2 the growth is 3, so a box 4
// wide becomes 10 wide.
Tolva_Bounding_Box Grown(Tolva_Bounding_Box xBox)
{
    float const fGrowth = kfQueryGrowth * Tolva_AI_Navigation_System::GetMaxWaypointRadius();
    xBox.minX -= fGrowth;
    xBox.minY -= fGrowth;
    xBox.minZ -= fGrowth;
    xBox.maxX += fGrowth;
    xBox.maxY += fGrowth;
    xBox.maxZ += fGrowth;
    return xBox;
}

// Tells which proxies need the exact shape test. A body with any other proxy still blocks links,
// but on its bounding box alone.
bool IsBlockingKind(Tolva_Physics_CollisionProxy eProxy)
{
    return eProxy == COLLISION_PROXY_COLLISION_MESH || eProxy == COLLISION_PROXY_COMPOUND_PROXY;
}

// Calls rxVisit(link index, start, unit direction, length) for each link of
// the waypoint whose target is in the graph and lies elsewhere: a link
// between two waypoints at one place has no direction to test.
template <class Visit>
void ForEachLink(Tolva_AI_NavVertex const& rxWaypoint, Visit&& rxVisit)
{
    Tolva_Vector_3 const xFrom = rxWaypoint.GetPosition();
    for (unsigned int uLink = 0; uLink < rxWaypoint.m_ucNumConnections; ++uLink)
    {
        Tolva_AI_NavVertex const* const pxTarget = Tolva_AI_Navigation_System::GetWaypoint(rxWaypoint.m_pxConnections[uLink].m_usTarget);
        if (!pxTarget)
            continue;
        // For waypoints at (0, 0, 0) and (3, 0, 4) the length is 5 and the direction (0.6, 0,
        // 0.8). As the direction has unit length, a ray's hit distance can be compared directly
        // with the link's length.
        Tolva_Vector_3 const xDelta = pxTarget->GetPosition() - xFrom;
        float const fLength = xDelta.Magnitude();
        if (fLength > 0.0f)
            rxVisit(uLink, xFrom, xDelta / fLength, fLength);
    }
}

// The entity's entries for one part start at the lower bound of (uid, 0, 0).
Tolva_WaypointBlockerLinkList::const_iterator FirstOf(Tolva_WaypointBlockerLinkList const& rxLinks, unsigned int uUniqueID)
{
    // Shortcut for the part that heads the list; the search would give the same entry.
    if (!rxLinks.empty() && rxLinks.front().m_uUniqueID == uUniqueID)
        return rxLinks.begin();
    // A part without entries yields the next higher id or the end: with ids 3, 3, 7, asking for 5
    // gives the entry of 7. Callers must therefore check both the end and the id before using the
    // result.
    return std::lower_bound(rxLinks.begin(), rxLinks.end(), Tolva_WaypointBlockerLink{uUniqueID, 0, 0});
}
} // namespace
} // namespace Tolva_ServerContainer_WaypointLinks_Local

namespace SCWL = Tolva_ServerContainer_WaypointLinks_Local;

// The second number is the link's index among the waypoint's own connections, as counted by
// ForEachLink, not an index over the whole graph.
Tolva_AI_NavConnection_Index Tolva_WaypointBlockerLink::GetConnectionIndex() const { return {m_usWaypoint, m_usLink}; }

void Tolva_Container_ClientFunctor_GetBlockedLinks::GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const
{
    rxFlags = Tolva_ContainerTraversalFlags();
    rxFlags.m_uKindMask = SCWL::kuBlockingKinds;
    rxFlags.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::Process(Tolva_ClientContainerInstance& rxInstance)
{
    // Both pointers are cleared for each part because VisitNode chooses its test by whichever is
    // set, the body first. A body left from an earlier mesh would be tested in place of a
    // blocker's volumes.
    m_uUniqueID = rxInstance.GetUniqueID();
    m_pxBody = nullptr;
    m_pxVolumes = nullptr;
    switch (rxInstance.GetClassification())
    {
    case Tolva_ContainerClass::kuMesh:
        ProcessMesh(rxInstance);
        break;
    case Tolva_ContainerClass::kuWaypointBlocker:
        ProcessWaypointBlocker(rxInstance);
        break;
    default:
        break;
    }
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::ProcessMesh(Tolva_ClientContainerInstance& rxInstance)
{
    auto const& rxDefinition = static_cast<Tolva_Container_Mesh const&>(rxInstance.GetDefinition());
    if (!SCWL::DefinitionBlocksLinks(rxDefinition) || (rxDefinition.m_uMeshFlags & SCWL::kuMeshNoPhysics) != 0)
        return;
    auto& rxMesh = static_cast<Tolva_ClientContainerInstance_Mesh&>(rxInstance);
    Tolva_Physics_Object const* const pxBody = rxMesh.GetBody();
    // A mesh is measured only while it has an animation, a body and a collision object; otherwise
    // it adds no links.
    if (!rxMesh.GetAnimation() || !pxBody || !pxBody->GetCollisionObject())
        return;
    // Set before the query, since VisitNode reads it for every waypoint the tree reports.
    m_pxBody = pxBody;
    Tolva_AI_Navigation_System::GetWaypointTree().TestAABB(SCWL::Grown(pxBody->GetBroadphaseAABB()),
                                                        [this](unsigned int uWaypoint) { VisitNode(uWaypoint); });
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::ProcessWaypointBlocker(Tolva_ClientContainerInstance& rxInstance)
{
    if (!rxInstance.GetDefinition().ShouldBlockWaypointLinks())
        return;
    Tolva_VolumeGroup const& rxVolumes = static_cast<Tolva_ClientContainerInstance_WaypointBlocker&>(rxInstance).GetWorldSpaceVolumeGroup();
    // This box serves twice: grown, it selects the waypoints, and ungrown, it is the cheap first
    // test for each ray.
    rxVolumes.GetEncompassingAABB(m_xVolumeBox);
    m_pxVolumes = &rxVolumes;
    Tolva_AI_Navigation_System::GetWaypointTree().TestAABB(SCWL::Grown(m_xVolumeBox), [this](unsigned int uWaypoint) { VisitNode(uWaypoint); });
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::VisitNode(unsigned int uWaypoint)
{
    if (m_pxBody)
        VisitNode_Mesh(uWaypoint);
    else if (m_pxVolumes)
        VisitNode_WaypointBlocker(uWaypoint);
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::VisitNode_Mesh(unsigned int uWaypoint)
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    Tolva_Collision_Object const* const pxShape = m_pxBody->GetCollisionObject();
    if (!pxWaypoint || !pxShape)
        return;
    Tolva_Vector_3 const xBodyPosition = m_pxBody->GetPosition();
    Tolva_Matrix_3x3 const xBodyOrientation = m_pxBody->GetOrientation();
    bool const bExact = SCWL::IsBlockingKind(m_pxBody->GetCollisionProxy());
    Tolva_Vector_3 const xNormal = pxWaypoint->GetNormal();
    SCWL::ForEachLink(*pxWaypoint, [&](unsigned int uLink, Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength) {
        // The ray is moved into the body's own space, where the shape's bounding box lies. The
        // transpose of a rotation is its inverse, so this undoes the body's orientation; a
        // direction needs no shift by the position.
        Tolva_Vector_3 const xLocalDirection = xBodyOrientation.TransformByTranspose(xDirection);
        for (float const fHeight : SCWL::kafBodySamples)
        {
            // Only the start is raised, so the ray stays parallel to the link. The body's position
            // is subtracted before rotating, the reverse of how a local point is placed in the
            // world.
            Tolva_Vector_3 const xLocalStart = xBodyOrientation.TransformByTranspose(xFrom + xNormal * fHeight - xBodyPosition);
            float fHit = 0.0f;
            // A hit beyond the link's length lies past the target waypoint and does not count: on
            // a link of length 5, a box first met at 6 leaves it open at this height.
            if (!Tolva_Maths::RayIntersectsBoundingBox(xLocalStart, xLocalDirection, pxShape->GetBoundingBox(), &fHit, nullptr, nullptr,
                                                       nullptr) ||
                fHit > fLength)
                continue;
            if (bExact)
            {
                Tolva_LOS_InputData xQuery;
                xQuery.Initialise(xLocalStart, xLocalDirection, 0, fLength);
                xQuery.uFlags = 4;
                Tolva_LOS_OutputData xResult;
                xResult.Reset(fLength);
                // The ray is already in the shape's space, so the shape is given a default
                // position and orientation instead of the body's. A miss moves on to the next
                // height.
                if (!pxShape->LOSTest(Tolva_Vector_3(), Tolva_Matrix_3x3(), xQuery, xResult))
                    continue;
            }
            AddLinkToBlock(m_uUniqueID, uWaypoint, uLink);
            // One blocked height is enough; going on could list the same link twice.
            break;
        }
    });
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::VisitNode_WaypointBlocker(unsigned int uWaypoint)
{
    Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(uWaypoint);
    if (!pxWaypoint)
        return;
    Tolva_Vector_3 const xNormal = pxWaypoint->GetNormal();
    SCWL::ForEachLink(*pxWaypoint, [&](unsigned int uLink, Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength) {
        for (float const fHeight : SCWL::kafVolumeSamples)
        {
            Tolva_Vector_3 const xStart = xFrom + xNormal * fHeight;
            float fHit = 0.0f;
            // Rejects rays that miss the enclosing box or reach it past the target, before the
            // volumes themselves are tested.
            if (!Tolva_Maths::RayIntersectsBoundingBox(xStart, xDirection, m_xVolumeBox, &fHit, nullptr, nullptr, nullptr) || fHit > fLength)
                continue;
            // The hit distance is overwritten with that of the volumes, which can be farther than
            // the box's, so it is compared with the link's length again.
            if (!m_pxVolumes->RayIntersects(xStart, xDirection, &fHit, nullptr, nullptr, nullptr) || fHit > fLength)
                continue;
            AddLinkToBlock(m_uUniqueID, uWaypoint, uLink);
            break;
        }
    });
}

void Tolva_Container_ClientFunctor_GetBlockedLinks::AddLinkToBlock(unsigned int uUniqueID, unsigned int uWaypoint, unsigned int uLink)
{
    // Grows the capacity to the next power of two: a full list of 4 reserves 8. Reserving just one
    // more each time could reallocate on every insertion.
    if (m_rxOut.size() == m_rxOut.capacity())
        m_rxOut.reserve(std::bit_ceil(m_rxOut.size() + 1));
    Tolva_WaypointBlockerLink const xLink{uUniqueID, static_cast<uint16_t>(uWaypoint), static_cast<uint16_t>(uLink)};
    // Inserting in order keeps the output sorted throughout, which lets CalculateLinkToBlock adopt
    // it whole.
    m_rxOut.insert(std::lower_bound(m_rxOut.begin(), m_rxOut.end(), xLink), xLink);
}

// Measures the client part that has the same entity guid and unique id. False means that there is
// no such client part or that no link was found; true does not mean the list grew, as every link
// may have been listed already.
bool Tolva_ServerContainer_WaypointLinks::CalculateLinkToBlock(unsigned int uGuid, unsigned int uUniqueID, Tolva_Container const&)
{
    Tolva_ClientEntity_Container* const pxClient = Tolva_ClientEntity_Container::s_xList.FindEntity(uGuid, true);
    Tolva_ClientContainerInstance* const pxPart = pxClient ? pxClient->FindFromUniqueID(uUniqueID) : nullptr;
    if (!pxPart)
        return false;
    Tolva_WaypointBlockerLinkList xFound;
    Tolva_Container_ClientFunctor_GetBlockedLinks xMeasure(xFound);
    pxPart->TraverseWith(xMeasure);
    if (xFound.empty())
        return false;
    if (m_xLinks.empty())
    {
        m_xLinks = std::move(xFound);
        return true;
    }
    // The start of the run is looked up again for each link, because AddLink inserts into the list
    // and may invalidate earlier iterators.
    for (Tolva_WaypointBlockerLink const& rxLink : xFound)
    {
        // The part's run may already list the link (from the level record
        // or an earlier measurement): keep it listed once.
        auto const xFirst = SCWL::FirstOf(m_xLinks, uUniqueID);
        bool bListed = false;
        for (auto xIt = xFirst; xIt != m_xLinks.end() && xIt->m_uUniqueID == uUniqueID; ++xIt)
        {
            if (xIt->m_usWaypoint == rxLink.m_usWaypoint && xIt->m_usLink == rxLink.m_usLink)
            {
                bListed = true;
                break;
            }
        }
        if (!bListed)
            AddLink(rxLink);
    }
    return !m_xLinks.empty();
}

// Keeps the list's order but does not look for duplicates; the caller has to do that first.
void Tolva_ServerContainer_WaypointLinks::AddLink(Tolva_WaypointBlockerLink const& rxLink)
{
    m_xLinks.insert(std::lower_bound(m_xLinks.begin(), m_xLinks.end(), rxLink), rxLink);
}

void Tolva_ServerContainer_WaypointLinks::BlockLinkForInstance(unsigned int uUniqueID, Tolva_Container const& rxDefinition, bool bBlock)
{
    if (!SCWL::DefinitionBlocksLinks(rxDefinition) || m_xLinks.empty())
        return;
    bool const bForAll = rxDefinition.ShouldBlockLinksForAll();
    int const iStep = bBlock ? 1 : -1;
    // Visits just this part's run. A link that two parts stand across has an entry under each of
    // their ids.
    for (auto xIt = SCWL::FirstOf(m_xLinks, uUniqueID); xIt != m_xLinks.end() && xIt->m_uUniqueID == uUniqueID; ++xIt)
    {
        // Links stored with the level may name waypoints of another graph.
        if (xIt->m_usWaypoint >= Tolva_AI_Navigation_System::GetNumWaypoints() || !Tolva_AI_Navigation_System::GetWaypointStorage())
            continue;
        if (bForAll)
        {
            // The count moves only when the navigation system returns true. If a part has 3 links
            // and 2 calls return true, blocking adds 2.
            if (Tolva_AI_Navigation_System::MarkConnectionAsBlocked(xIt->GetConnectionIndex(), bBlock))
                m_iBlockedLinks += iStep;
        }
        else
        {
            BlockLinkForInstanceProjectFlags(xIt->GetConnectionIndex(), uUniqueID, rxDefinition, bBlock);
            // On this path every call counts, whatever the link's state was, so block and unblock
            // calls for a part must alternate or the count drifts.
            m_iBlockedLinks += iStep;
        }
    }
}

void Tolva_Container_ServerFunctor_BlockLinkByActiveStatus::Process(Tolva_ServerContainerInstance& rxInstance)
{
    if (!SCWL::DefinitionBlocksLinks(rxInstance.GetDefinition()))
        return;
    // Links should be blocked only while the owner is active and the part is on. Comparing this
    // with the blocked flag passes on real changes only: a blocked part whose owner goes inactive
    // is unblocked once, and a second pass does nothing.
    bool const bWant = m_bActive && !rxInstance.IsOff();
    bool const bBlocked = (rxInstance.GetFlags() & Tolva_ServerContainerInstance::kuFlagLinksBlocked) != 0;
    if (bWant != bBlocked)
        rxInstance.BlockLink(bWant, false);
}

void Tolva_ServerContainer_WaypointLinks::UpdateWaypointLinkBlocksOnActiveChange(Tolva_ServerContainerInstance* pxRoot, bool bActive)
{
    // Going inactive with a count of zero needs no walk over the tree, as there is nothing to
    // unblock.
    if (m_xLinks.empty() || (!bActive && m_iBlockedLinks < 1) || !pxRoot)
        return;
    Tolva_Container_ServerFunctor_BlockLinkByActiveStatus xFunctor(bActive);
    Tolva_ContainerTraversalFlags xFlags;
    // Limits the walk to meshes and waypoint blockers. Kind is the only test requested; whether a
    // part is on is left to the functor.
    xFlags.m_uKindMask = SCWL::kuBlockingKinds;
    xFlags.m_uTests = Tolva_ContainerTraversalFlags::kuTestKinds;
    pxRoot->Traverse(xFunctor, xFlags);
}

bool Tolva_ServerContainer_WaypointLinks::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uEncoding = 0;
    unsigned int uCount = 0;
    if (rxStream.Read(4, &uEncoding) != 4 || rxStream.Read(4, &uCount) != 4)
    {
        Tolva_CommandConsole::Printf("Container waypoint links: the list header is cut short");
        return false;
    }
    if (uEncoding != 1)
    {
        Tolva_CommandConsole::Printf("Container waypoint links: list encoding %u cannot be read", uEncoding);
        return false;
    }
    unsigned int const uLeft = rxStream.GetBytesLeft();
    // Rejects an impossible count before any link is read: 20 bytes left hold 2 links, so a count
    // of 3 fails. Dividing the bytes, rather than multiplying the count by 8, cannot overflow.
    // When the stream cannot tell its remaining size, the checks on each read catch a short
    // record.
    if (uLeft != Tolva_Chunk_Stream::kuUnknownBytesLeft && uCount > uLeft / SCWL::kuLinkRecordSize)
    {
        Tolva_CommandConsole::Printf("Container waypoint links: %u links do not fit in the %u bytes left", uCount, uLeft);
        return false;
    }
    // Links are gathered in a local list, so a failure partway leaves the current list as it was.
    Tolva_WaypointBlockerLinkList xLinks;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_WaypointBlockerLink xLink;
        if (rxStream.Read(4, &xLink.m_uUniqueID) != 4 || rxStream.Read(2, &xLink.m_usWaypoint) != 2 || rxStream.Read(2, &xLink.m_usLink) != 2)
        {
            Tolva_CommandConsole::Printf("Container waypoint links: link %u of %u is cut short", u, uCount);
            return false;
        }
        xLinks.push_back(xLink);
    }
    // Blocking walks each part's run of the list, so the order is restored
    // whatever the record held.
    std::stable_sort(xLinks.begin(), xLinks.end());
    m_xLinks = std::move(xLinks);
    return true;
}

// Writes the layout ReadFromChunkStream expects: encoding, count, then the links in list order.
// Three links take 8 + 3 * 8 = 32 bytes, and an empty list still writes its 8-byte header.
void Tolva_ServerContainer_WaypointLinks::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int const uEncoding = 1;
    unsigned int const uCount = static_cast<unsigned int>(m_xLinks.size());
    rxStream.Write(4, &uEncoding);
    rxStream.Write(4, &uCount);
    for (Tolva_WaypointBlockerLink const& rxLink : m_xLinks)
    {
        rxStream.Write(4, &rxLink.m_uUniqueID);
        rxStream.Write(2, &rxLink.m_usWaypoint);
        rxStream.Write(2, &rxLink.m_usLink);
    }
}
