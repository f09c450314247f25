/*
 * Answers which room holds a point and measures the opening around each portal. A room enters its
 * list when constructed but the shared tree only when RebuildRoomTree runs, so point queries miss
 * it until then. A portal looks its room up by guid in the room list, so the room must exist
 * before the portal's post-load step. Both readers gather their class's own fields in locals and
 * store them only once the whole record has been read, while the engine's node takes its part in
 * as it goes.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_RoomMarkup.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

Tolva_EntityHashTable<ZT_ServerNode_RoomMarkup> ZT_ServerNode_RoomMarkup::s_xList(16);
Tolva_DynamicBVH<ZT_ServerNode_RoomMarkup> ZT_ServerNode_RoomMarkup::s_xRoomMarkupBVH;
Tolva_EntityHashTable<ZT_ServerNode_PortalNode> ZT_ServerNode_PortalNode::s_xList(16);

namespace ZT_ServerNode_RoomMarkup_Local
{
namespace
{
constexpr unsigned int kuInitialRoomGuids = 32;

// Gives the tree one box around a room's whole volume group. It only narrows the search; Contains
// makes the exact test.
Tolva_Bounding_Box RoomBox(ZT_ServerNode_RoomMarkup const& rxRoom)
{
    Tolva_Bounding_Box xBox;
    rxRoom.GetVolumeGroup().GetEncompassingAABB(xBox);
    return xBox;
}

// The clear distance along a ray from the point: the environment's hit, or
// the whole length.
float Clearance(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection)
{
    float const fLength = ZT_ServerNode_PortalNode::kfRayLength;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, 0, fLength, false, 0);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // A distance at or past the full length counts as no hit, and a negative one is raised to 0,
    // so the result lies between 0 and 25.
    return xHit.fHitDistance < fLength ? std::max(0.0f, xHit.fHitDistance) : fLength;
}
} // namespace
} // namespace ZT_ServerNode_RoomMarkup_Local

// ---------------------------------------------------------------- rooms

ZT_ServerNode_RoomMarkup::ZT_ServerNode_RoomMarkup(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    m_xRoomGuids.reserve(ZT_ServerNode_RoomMarkup_Local::kuInitialRoomGuids);
    s_xList.AddEntity(this);
}

ZT_ServerNode_RoomMarkup::~ZT_ServerNode_RoomMarkup()
{
    // The tree keeps pointers: a room that goes leaves it at once.
    s_xRoomMarkupBVH.ClearLeaf(this);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerNode_RoomMarkup::Create(unsigned int uGuid) { return new ZT_ServerNode_RoomMarkup(kusClassID, uGuid); }

bool ZT_ServerNode_RoomMarkup::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    // The engine's class is asked as well, so a room also passes for whatever an oriented node
    // passes for.
    return usClassID == kusClassID || Tolva_ServerNode_OrientedNode::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerNode_RoomMarkup::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 4;
    {
        // This reader serves the version word alone. The engine's node then reads from rxStream
        // itself, and a new reader made after it goes on from there.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Room markup %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion < 1 || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Room markup %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    std::vector<unsigned int> xGuids;
    xGuids.reserve(ZT_ServerNode_RoomMarkup_Local::kuInitialRoomGuids);
    if (uVersion >= 2)
    {
        unsigned int uCount = 0;
        // The count is tested against the record at four bytes a guid before the loop starts, so a
        // damaged count is refused early where the size is known.
        if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
        {
            Tolva_CommandConsole::Printf("Room markup %u record: its guids do not fit the record; refused", GetGuid());
            return false;
        }
        // Outside a chunk the bytes left are not known: the array grows only
        // as guids arrive.
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uRoomGuid = 0;
            if (!xIn.Read(uRoomGuid))
            {
                Tolva_CommandConsole::Printf("Room markup %u record: cut short in its %u guids", GetGuid(), uCount);
                return false;
            }
            xGuids.push_back(uRoomGuid);
        }
    }
    // For versions 1 and 2 this group stays empty and still replaces the room's own at the end,
    // just as the empty guid list does for version 1. Reading such a record into a room therefore
    // clears what it held.
    Tolva_VolumeGroup xGroup;
    if (uVersion >= 3 && !xGroup.ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Room markup %u record: its volume group is damaged; refused", GetGuid());
        return false;
    }
    m_xRoomGuids.swap(xGuids);
    m_xVolumeGroup = std::move(xGroup);
    return true;
}

void ZT_ServerNode_RoomMarkup::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    rxStream << static_cast<unsigned int>(m_xRoomGuids.size());
    for (unsigned int const uGuid : m_xRoomGuids)
        rxStream << uGuid;
    m_xVolumeGroup.WriteToChunkStream(rxStream);
}

void ZT_ServerNode_RoomMarkup::PostLoadInitialise()
{
    Tolva_ServerNode_OrientedNode::PostLoadInitialise();
    // Every room rebuilds the tree for all of them as it finishes loading, so the last one leaves
    // it complete.
    RebuildRoomTree();
}

void ZT_ServerNode_RoomMarkup::RebuildRoomTree()
{
    // Rooms marked destroyed can still be listed, so they are filtered out before the tree is
    // replaced as a whole. Changing a room's volume group does not call this; the code that makes
    // the change has to, or queries go on with the old tree.
    std::vector<ZT_ServerNode_RoomMarkup*> apxRooms;
    apxRooms.reserve(s_xList.GetCount());
    s_xList.ForEach([&apxRooms](ZT_ServerNode_RoomMarkup* pxRoom) {
        if (pxRoom && !pxRoom->IsDestroyed())
            apxRooms.push_back(pxRoom);
    });
    s_xRoomMarkupBVH.Clear();
    s_xRoomMarkupBVH.Build(apxRooms, &ZT_ServerNode_RoomMarkup_Local::RoomBox);
}

unsigned int ZT_ServerNode_RoomMarkup::GetRoomThatContainsPosition(Tolva_Vector_3 const& rxPosition)
{
    unsigned int uBest = kuNoRoom;
    float fBestSize = 1e30f;
    // Equal corners make the box query a point query.
    Tolva_Bounding_Box const xPoint(rxPosition, rxPosition);
    s_xRoomMarkupBVH.QueryBox(xPoint, [&](ZT_ServerNode_RoomMarkup& rxRoom) {
        Tolva_VolumeGroup const& rxGroup = rxRoom.m_xVolumeGroup;
        // A room destroyed since the last rebuild may still be in the tree, and a group's box can
        // hold points that none of its volumes does.
        if (rxRoom.IsDestroyed() || !rxGroup.Contains(rxPosition))
            return;
        float fSize = 0.0f;
        // Each volume adds the size of its box, so overlapping volumes count twice. The sum stops
        // once it reaches the best so far, as the room has then already lost. A hall of 10 by 3 by
        // 10 scores 300 and a closet of 4 by 3 by 2 inside it scores 24: the closet wins in
        // whichever order they are visited.
        for (unsigned int u = 0; u < rxGroup.GetNumVolumes() && fSize < fBestSize; ++u)
            if (Tolva_Volume const* pxVolume = rxGroup.GetVolume(u))
            {
                Tolva_Bounding_Box xBox;
                pxVolume->GetAABB(xBox);
                Tolva_Vector_3 const xSize = xBox.GetSize();
                fSize += xSize.x * xSize.y * xSize.z;
            }
        if (fSize < fBestSize)
        {
            fBestSize = fSize;
            uBest = rxRoom.GetGuid();
        }
    });
    return uBest;
}

// ---------------------------------------------------------------- portals

ZT_ServerNode_PortalNode::ZT_ServerNode_PortalNode(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerNode_PortalNode::~ZT_ServerNode_PortalNode() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_PortalNode::Create(unsigned int uGuid) { return new ZT_ServerNode_PortalNode(kusClassID, uGuid); }

bool ZT_ServerNode_PortalNode::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerNode_OrientedNode::IsBaseOrDerivativeOf(usClassID);
}

bool ZT_ServerNode_PortalNode::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 6;
    // Starting from the current members lets a version that lacks a field keep the present value:
    // version 4 replaces the parent guid and leaves the flag alone.
    unsigned int uParent = m_uParentRoomGuid;
    bool bFlag = m_bPortalFlag;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Portal %u record: cut short before its version", GetGuid());
            return false;
        }
        if (uVersion < 1 || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Portal %u record: version %u not known; refused", GetGuid(), uVersion);
            return false;
        }
        bool bOk = true;
        if (uVersion >= 4)
            bOk = xIn.Read(uParent);
        if (bOk && uVersion == 5)
            bOk = xIn.ReadBool(bFlag);
        if (bOk && (uVersion == 2 || uVersion == 3))
            bOk = xIn.Skip(8);
        if (!bOk)
        {
            Tolva_CommandConsole::Printf("Portal %u record: cut short in its fields", GetGuid());
            return false;
        }
    }
    // The portal's own fields stand before the engine's record, the reverse of a room's layout.
    // They wait in the locals until the engine's part has succeeded.
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    m_uParentRoomGuid = uParent;
    m_bPortalFlag = bFlag;
    return true;
}

void ZT_ServerNode_PortalNode::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uParentRoomGuid << m_bPortalFlag;
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
}

void ZT_ServerNode_PortalNode::PostLoadInitialise()
{
    Tolva_ServerNode_OrientedNode::PostLoadInitialise();
    AutoComputePortalSize();
}

void ZT_ServerNode_PortalNode::AutoComputePortalSize()
{
    using ZT_ServerNode_RoomMarkup_Local::Clearance;
    ZT_ServerNode_RoomMarkup const* const pxRoom = GetParentRoom();
    if (!pxRoom)
        return;
    // The axes come from the orientation the node has now. As this method may turn the node
    // further down, a second call can measure along other axes than the first.
    Tolva_Vector_3 const xP = GetPosition();
    Tolva_Matrix_3x3 xMatrix;
    GetOrientation(xMatrix);
    float const* const m = xMatrix.m;
    Tolva_Vector_3 const xA(m[0], m[3], m[6]);
    Tolva_Vector_3 const xC(m[2], m[5], m[8]);
    // Y grows downward, so up is the negative direction.
    float const fUp = Clearance(xP, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    float const fDown = Clearance(xP, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    // The distances ending in 1 run against their axis and those ending in 2 run along it.
    float fA1 = Clearance(xP, xA * -1.0f), fA2 = Clearance(xP, xA);
    float fC2 = Clearance(xP, xC), fC1 = Clearance(xP, xC * -1.0f);
    Tolva_Vector_3 const xAway = xP - pxRoom->GetPosition();
    Tolva_Vector_3 xFacing;
    // The narrower pair spans the opening and the other axis leads through it. With 0.6 clear on
    // both sides along A and 25 both ways along C, 1.2 is less than 50, so the portal faces along
    // C and the C distances shrink to 0.1 each. A tie goes to the other branch and faces along A.
    if (fA1 + fA2 < fC1 + fC2)
    {
        // The axis is reversed when it points back toward the room; a dot product of exactly 0
        // also takes the reversed axis.
        xFacing = xC.Dot(xAway) > 0.0f ? xC : xC * -1.0f;
        fC1 = fC2 = kfHalfDepth;
    }
    else
    {
        xFacing = xA.Dot(xAway) > 0.0f ? xA : xA * -1.0f;
        fA1 = fA2 = kfHalfDepth;
    }
    // A room centred on the portal gives no direction away from it: the
    // facing would be arbitrary, so the placed orientation stands.
    Tolva_Quat xOrientation;
    GetOrientation(xOrientation);
    if (xAway.MagnitudeSqd() > 0.0f)
    {
        Tolva_Matrix_3x3 xFaced;
        Tolva_Maths::OrientationFromDirection(xFaced, xFacing);
        xOrientation = Tolva_Quat(xFaced);
        SetOrientation(xOrientation);
    }
    m_xPortalOrientation = xOrientation;
    // Offsets from the portal, low then high. With 2.0 clear above and 0.1 below at y 5.0, the y
    // offsets are -2.0 and 0.1, and the stored y bounds 3.0 and 5.1.
    float const afLow[3] = {std::min(-fA1, fA2), std::min(-fUp, fDown), std::min(-fC1, fC2)};
    float const afHigh[3] = {std::max(-fA1, fA2), std::max(-fUp, fDown), std::max(-fC1, fC2)};
    float const afAt[3] = {xP.x, xP.y, xP.z};
    for (int i = 0; i < 3; ++i)
    {
        m_afPortalBounds[2 * i] = afLow[i] + afAt[i];
        m_afPortalBounds[2 * i + 1] = afHigh[i] + afAt[i];
    }
}
