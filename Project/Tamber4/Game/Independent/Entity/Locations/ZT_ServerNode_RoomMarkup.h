#pragma once
// ZT_ServerNode_RoomMarkup (class 0x802D) and ZT_ServerNode_PortalNode
// (class 0x8024): the rooms of an interior for the AI and the openings
// between a room and the space outside it. Both are server-only oriented
// nodes placed in level data.
//
// A room is a shape (its volume group); every room sits in one bounding-
// volume tree, rebuilt after each load, so that GetRoomThatContainsPosition
// finds the room holding a point (the smallest total volume wins where
// rooms overlap; 999 when none holds it).
//
// A portal names its room (uParentRoomGuid). After a load it measures the
// opening it stands in with six 25 m environment rays (up, down, along its
// first axis A both ways and its third axis C both ways), faces along the
// narrower pair's other axis away from its room and keeps the opening as a
// world box 0.2 m deep along the facing. A portal whose room is missing
// keeps its loaded orientation and empty bounds; one standing exactly at
// its room's position has no direction away from it and keeps its loaded
// orientation too (the box is still measured).
//
// Records: room u32 3, the oriented node's record, u32 count and that many
// u32 guids, the volume group's record (versions 1-3: v1 no guids, v2 no
// volume group); portal u32 5, u32 parent room guid, bool flag, the
// oriented node's record (v4 no flag, v2-v3 eight bools skipped, v1 neither).
// Unknown versions and records cut short are refused with a console line.
//
//   unsigned int uRoom = ZT_ServerNode_RoomMarkup::GetRoomThatContainsPosition(xAt);
//
// Threads: main thread.
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"

class ZT_ServerNode_RoomMarkup : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 0x802D;
    static constexpr unsigned int kuRecordVersion = 3;
    static constexpr unsigned int kuNoRoom = 999;

    ZT_ServerNode_RoomMarkup(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_RoomMarkup() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // The node's post-load step, then the room tree over every room.
    void PostLoadInitialise() override;

    Tolva_VolumeGroup& GetVolumeGroup() { return m_xVolumeGroup; }
    Tolva_VolumeGroup const& GetVolumeGroup() const { return m_xVolumeGroup; }
    std::vector<unsigned int> const& GetRoomGuids() const { return m_xRoomGuids; }
    void SetRoomGuids(std::vector<unsigned int> xGuids) { m_xRoomGuids = std::move(xGuids); }

    // The guid of the smallest room (sum of its volumes' box sizes) whose
    // volume group holds the position; 999 when none. Ties keep the room the
    // tree reaches first.
    static unsigned int GetRoomThatContainsPosition(Tolva_Vector_3 const& rxPosition);
    static ZT_ServerNode_RoomMarkup* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // Rebuilds the room tree over the live rooms (guid order).
    static void RebuildRoomTree();

private:
    static Tolva_EntityHashTable<ZT_ServerNode_RoomMarkup> s_xList;
    static Tolva_DynamicBVH<ZT_ServerNode_RoomMarkup> s_xRoomMarkupBVH;

    Tolva_VolumeGroup m_xVolumeGroup;
    std::vector<unsigned int> m_xRoomGuids;
};

class ZT_ServerNode_PortalNode : public Tolva_ServerNode_OrientedNode
{
public:
    static constexpr unsigned short kusClassID = 0x8024;
    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr float kfRayLength = 25.0f;
    static constexpr float kfHalfDepth = 0.1f;

    ZT_ServerNode_PortalNode(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerNode_PortalNode() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // The node's post-load step, then AutoComputePortalSize.
    void PostLoadInitialise() override;
    void AutoComputePortalSize();

    ZT_ServerNode_RoomMarkup* GetParentRoom() const { return ZT_ServerNode_RoomMarkup::Find(m_uParentRoomGuid); }
    unsigned int GetParentRoomGuid() const { return m_uParentRoomGuid; }
    void SetParentRoomGuid(unsigned int uGuid) { m_uParentRoomGuid = uGuid; }
    bool GetPortalFlag() const { return m_bPortalFlag; }
    void SetPortalFlag(bool bFlag) { m_bPortalFlag = bFlag; }
    // Min x, max x, min y, max y, min z, max z (all 0 until measured).
    float const* GetPortalBounds() const { return m_afPortalBounds; }
    Tolva_Quat const& GetPortalOrientation() const { return m_xPortalOrientation; }

    static ZT_ServerNode_PortalNode* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }

private:
    static Tolva_EntityHashTable<ZT_ServerNode_PortalNode> s_xList;

    float m_afPortalBounds[6] = {};
    Tolva_Quat m_xPortalOrientation;
    unsigned int m_uParentRoomGuid = ZT_ServerNode_RoomMarkup::kuNoRoom;
    bool m_bPortalFlag = false;
};
