#pragma once
// The waypoint links a server container's parts block, and the blocking of
// them. Meshes that ask for it and waypoint blockers stand in the way of
// the AI's waypoint graph while they are on.
//
// The list holds {part unique id, waypoint index, link index} in ascending
// order (all compared unsigned; equal entries may coexist). It comes from
// the level record, computed in advance, and grows at run time when a part
// is measured against the graph (CalculateLinkToBlock): a link the part
// already lists is not listed again, so a loaded part measured afresh keeps
// each link once.
//
// Blocks go through the navigation system's per-connection nesting count
// (a connection two parts block stays blocked until both release it), or,
// for parts that do not block every kind of user, through the project hook
// BlockLinkForInstanceProjectFlags. The blocked-link count follows the
// blocks applied and is not saved.
//
// Stored links are checked against the current graph: an entry whose
// waypoint is past the graph is skipped when blocking, and a link whose
// target is past it is never measured.
//
// Record (inside the server container entity's, little-endian): u32 1, u32
// count, count x {u32 unique id, u16 waypoint, u16 link}. A count that
// cannot fit in the bytes left is refused with a console line.
//
// Threads: main thread.
#include "Tolva/Independent/AI/Tolva_AI_NavConnection_Index.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_Container;
class Tolva_Physics_Object;
class Tolva_ServerContainerInstance;
class Tolva_VolumeGroup;

struct Tolva_WaypointBlockerLink
{
    uint32_t m_uUniqueID = 0;
    uint16_t m_usWaypoint = 0;
    uint16_t m_usLink = 0;

    Tolva_AI_NavConnection_Index GetConnectionIndex() const;
    friend bool operator<(Tolva_WaypointBlockerLink const& a, Tolva_WaypointBlockerLink const& b)
    {
        if (a.m_uUniqueID != b.m_uUniqueID)
            return a.m_uUniqueID < b.m_uUniqueID;
        if (a.m_usWaypoint != b.m_usWaypoint)
            return a.m_usWaypoint < b.m_usWaypoint;
        return a.m_usLink < b.m_usLink;
    }
    friend bool operator==(Tolva_WaypointBlockerLink const&, Tolva_WaypointBlockerLink const&) = default;
};

using Tolva_WaypointBlockerLinkList = std::vector<Tolva_WaypointBlockerLink>;

// Measures client parts against the waypoint graph: meshes by their rigid
// body, waypoint blockers by their world-space volume group. Only waypoints
// whose tree leaf overlaps the part's box grown by one and a half waypoint
// radii are tested.
class Tolva_Container_ClientFunctor_GetBlockedLinks : public Tolva_Container_ClientFunctor_NonConst
{
public:
    explicit Tolva_Container_ClientFunctor_GetBlockedLinks(Tolva_WaypointBlockerLinkList& rxOut) : m_rxOut(rxOut) {}

    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance& rxInstance) override;

    void ProcessMesh(Tolva_ClientContainerInstance& rxInstance);
    void ProcessWaypointBlocker(Tolva_ClientContainerInstance& rxInstance);
    void VisitNode(unsigned int uWaypoint);
    void VisitNode_Mesh(unsigned int uWaypoint);
    void VisitNode_WaypointBlocker(unsigned int uWaypoint);
    void AddLinkToBlock(unsigned int uUniqueID, unsigned int uWaypoint, unsigned int uLink);

private:
    Tolva_WaypointBlockerLinkList& m_rxOut;
    unsigned int m_uUniqueID = 0xFFFFFFFFu;
    Tolva_Physics_Object const* m_pxBody = nullptr;
    Tolva_VolumeGroup const* m_pxVolumes = nullptr;
    Tolva_Bounding_Box m_xVolumeBox;
};

// Brings each blocking part's links in line with the entity's activity:
// blocked while the entity is active and the part on, released otherwise.
class Tolva_Container_ServerFunctor_BlockLinkByActiveStatus : public Tolva_Container_ServerFunctor_NonConst
{
public:
    explicit Tolva_Container_ServerFunctor_BlockLinkByActiveStatus(bool bActive) : m_bActive(bActive) {}
    void Process(Tolva_ServerContainerInstance& rxInstance) override;

private:
    bool m_bActive;
};

class Tolva_ServerContainer_WaypointLinks
{
public:
    virtual ~Tolva_ServerContainer_WaypointLinks() = default;

    // Measures part uUniqueID of the client half with guid uGuid and adds
    // the links it blocks; false when the client half or the part is
    // missing or nothing blocks.
    bool CalculateLinkToBlock(unsigned int uGuid, unsigned int uUniqueID, Tolva_Container const& rxDefinition);
    // Applies or releases the blocks of every listed link of the part.
    void BlockLinkForInstance(unsigned int uUniqueID, Tolva_Container const& rxDefinition, bool bBlock);
    // Deactivating releases every block; activating restores the blocks of
    // the parts that are on.
    void UpdateWaypointLinkBlocksOnActiveChange(Tolva_ServerContainerInstance* pxRoot, bool bActive);
    // Links the definition does not block for all users (the project's).
    virtual void BlockLinkForInstanceProjectFlags(Tolva_AI_NavConnection_Index const&, unsigned int, Tolva_Container const&, bool) {}

    // Adds one link at its sorted place (an equal entry may be there).
    void AddLink(Tolva_WaypointBlockerLink const& rxLink);
    void ClearLinks() { m_xLinks.clear(); }
    Tolva_WaypointBlockerLinkList const& GetLinks() const { return m_xLinks; }
    int GetNumBlockedLinks() const { return m_iBlockedLinks; }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

private:
    Tolva_WaypointBlockerLinkList m_xLinks;
    int m_iBlockedLinks = 0;
};
