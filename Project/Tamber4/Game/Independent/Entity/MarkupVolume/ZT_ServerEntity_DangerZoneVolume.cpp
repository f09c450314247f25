/*
 * Empties an area of AI actors and then blocks its navigation connections. Activation checks the
 * area once and picks the state; Update repeats the check while actors remain, and blocks the
 * links on the update after the area is found clear. Each check tells actors in the shape, or in a
 * grown copy of it, to leave by noting the zone in their brain and sending a reaction message.
 * Deactivation and destruction lift the block. The state, the connections and the blocked flag are
 * saved, so a loaded zone carries on where it was.
 */
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_DangerZoneVolume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_DangerZoneVolume> ZT_ServerEntity_DangerZoneVolume::s_xList(16);

ZT_ServerEntity_DangerZoneVolume::ZT_ServerEntity_DangerZoneVolume(unsigned int uGuid)
    : ZT_ServerEntity_ShapeVolume(kusClassID, uGuid, true)
{
    s_xList.AddEntity(this);
}

ZT_ServerEntity_DangerZoneVolume::~ZT_ServerEntity_DangerZoneVolume()
{
    // Lifts the block while the connection list still exists; otherwise the connections would stay
    // blocked with no zone left to free them. Does nothing when they are not blocked.
    BlockLinks(false, false);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_DangerZoneVolume::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_DangerZoneVolume(uGuid);
}

// The outer volume is a separate copy with each volume grown by kfMargin. Later changes to the
// shape do not reach it until this runs again.
void ZT_ServerEntity_DangerZoneVolume::RebuildOuterVolume()
{
    m_xOuterVolume.Clear();
    m_xOuterVolume.Copy(m_xShape.GetVolumeGroup());
    for (unsigned int u = 0; u < m_xOuterVolume.GetNumVolumes(); ++u)
        if (Tolva_Volume* const pxVolume = m_xOuterVolume.GetVolume(u))
            pxVolume->Grow(kfMargin);
}

void ZT_ServerEntity_DangerZoneVolume::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // A loaded flag says blocked before this zone has marked anything in the navigation graph.
    // Without force, BlockLinks would see the flag already equal and return early.
    if (m_bLinksBlocked)
        BlockLinks(true, true);
}

void ZT_ServerEntity_DangerZoneVolume::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    // Even an area that is clear already is not blocked here; the next Update does it.
    m_iState = ClearArea() ? kiStateBlockLinks : kiStateClearing;
}

void ZT_ServerEntity_DangerZoneVolume::OnEntityDeactivate()
{
    Tolva_Entity_Server::OnEntityDeactivate();
    BlockLinks(false, false);
    // Stops a clearing in progress, so Update no longer moves actors for an inactive zone.
    m_iState = kiStateIdle;
}

void ZT_ServerEntity_DangerZoneVolume::Update()
{
    if (m_iState == kiStateBlockLinks)
    {
        BlockLinks(true, false);
        // Idle does not mean unblocked: the links stay blocked, and actors who enter from now on
        // are not told to leave.
        m_iState = kiStateIdle;
    }
    else if (m_iState == kiStateClearing && ClearArea())
        m_iState = kiStateBlockLinks;
}

// Answers true when no actor with a brain, players aside, is inside the shape itself. Actors in
// the margin are told to move but do not count: with one brained actor inside and one in the
// margin, both are told, uInside is 1 and the answer is false.
bool ZT_ServerEntity_DangerZoneVolume::ClearArea()
{
    // The member vector is reused between checks, and CollectActors appends, so old entries must
    // go first.
    m_xActors.clear();
    ZT_MarkupVolume_Neighbours::Get().CollectActors(m_xActors);
    unsigned int uInside = 0;
    for (ZT_MarkupVolume_Neighbours::Actor const& rxActor : m_xActors)
    {
        if (rxActor.bPlayer)
            continue;
        // An actor without a brain (a body) cannot be told to leave, so it
        // never holds the zone in clearing.
        if (m_xShape.Contains(rxActor.xPosition))
            uInside += rxActor.bHasBrain ? 1u : 0u;
        else if (!m_xOuterVolume.Contains(rxActor.xPosition))
            continue;
        MoveOccupier(rxActor);
    }
    return uInside == 0;
}

void ZT_ServerEntity_DangerZoneVolume::MoveOccupier(ZT_MarkupVolume_Neighbours::Actor const& rxActor) const
{
    ZT_MarkupVolume_Neighbours& rxNeighbours = ZT_MarkupVolume_Neighbours::Get();
    // ClearArea may run on every update, so an actor already reacting to this order is left alone
    // and its reaction is not triggered again.
    if (!rxActor.bHasBrain || rxNeighbours.GetCurrentReaction(rxActor.uGuid) == kuClearAreaReaction)
        return;
    // Set before the message goes out, so the brain already knows which zone to leave when the
    // reaction starts.
    rxNeighbours.SetBrainDangerZone(rxActor.uGuid, GetGuid());
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgTriggerAIReaction, 8, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        // A message without its data block is never sent, so it has to be destroyed here.
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    // u32 reaction, u8 force (clear), padding.
    unsigned char* const pucData = static_cast<unsigned char*>(pxMessage->pData);
    // Zeroing all 8 bytes sets the force byte and the padding; the copy below then fills only the
    // first four.
    std::memset(pucData, 0, 8);
    std::memcpy(pucData, &kuClearAreaReaction, sizeof(kuClearAreaReaction));
    Send(pxMessage, rxActor.uGuid);
}

void ZT_ServerEntity_DangerZoneVolume::BlockLinks(bool bBlock, bool bForce)
{
    // Repeated calls with the same value cost nothing, which lets the destructor and deactivation
    // call this freely. Force skips the test for the reload case.
    if (bBlock == m_bLinksBlocked && !bForce)
        return;
    ZT_MarkupVolume_Neighbours& rxNeighbours = ZT_MarkupVolume_Neighbours::Get();
    for (Connection const& rxConnection : m_axBlockedConnections)
        rxNeighbours.MarkConnectionAsBlocked(rxConnection.usWaypoint, rxConnection.usConnection, bBlock);
    m_bLinksBlocked = bBlock;
}

namespace ZT_ServerEntity_DangerZoneVolume_Local
{
namespace
{
using Connection = ZT_ServerEntity_DangerZoneVolume::Connection;
// The record after the server record's place, whole or not at all.
bool ReadOwnRecord(Tolva_RecordReader& rxIn, ZT_MarkupVolume_Shape& rxShape, std::vector<Connection>& rxLinks, int32_t& riState,
                   bool& rbBlocked)
{
    ZT_MarkupVolume_Shape xShape;
    uint32_t uCount = 0;
    // The count comes from the record, so it is checked against the bytes left before the vector
    // is sized: 1000 links need 4000 bytes, and a damaged count fails here instead of causing a
    // huge allocation.
    if (!xShape.ReadRecord(rxIn, false) || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 2 * sizeof(uint16_t)))
        return false;
    std::vector<Connection> xLinks(uCount);
    for (Connection& rxLink : xLinks)
        if (!rxIn.Read(rxLink.usWaypoint) || !rxIn.Read(rxLink.usConnection))
            return false;
    int32_t iState = 0;
    bool bBlocked = false;
    // Only states 0 to 2 are accepted, which also lets the caller narrow the value to 16 bits
    // without loss.
    if (!rxIn.Read(iState) || !rxIn.ReadBool(bBlocked) || iState < 0 || iState > 2)
        return false;
    rxShape.SetPosition(xShape.GetPosition());
    // Moves the contents into the existing group, so pointers to that group stay valid. rxShape
    // must have one; the caller tests this first. The blueprint values of rxShape are not touched.
    rxShape.GetVolumeGroup()->operator=(std::move(*xShape.GetVolumeGroup()));
    rxLinks = std::move(xLinks);
    riState = iState;
    rbBlocked = bBlocked;
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_DangerZoneVolume_Local

bool ZT_ServerEntity_DangerZoneVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Danger zone %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Danger zone %u: version %u record passed over (%u is read)\n", GetGuid(), uVersion, kuRecordVersion);
        return true;
    }
    // A version 0 record has no server part: the zone's own data follows the version word
    // directly.
    if (uVersion == 1 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int32_t iState = 0;
    if (!m_xShape.GetVolumeGroup() ||
        !ZT_ServerEntity_DangerZoneVolume_Local::ReadOwnRecord(xIn, m_xShape, m_axBlockedConnections, iState, m_bLinksBlocked))
    {
        Tolva_CommandConsole::Printf("Danger zone %u: version %u record cut short, its link count past the bytes or its state "
                                     "not 0-2; zone unchanged\n",
                                     GetGuid(), uVersion);
        return false;
    }
    m_iState = static_cast<int16_t>(iState);
    // The outer volume is not in the record, so it is derived again from the shape just loaded.
    RebuildOuterVolume();
    return true;
}

void ZT_ServerEntity_DangerZoneVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xShape.WriteRecord(rxStream);
    // The count goes before the pairs because ReadOwnRecord sizes its list from it. Three links
    // give a count of 3 and then six 16-bit values. State and flag must stay last, in this order.
    rxStream << static_cast<uint32_t>(m_axBlockedConnections.size());
    for (Connection const& rxLink : m_axBlockedConnections)
        rxStream << rxLink.usWaypoint << rxLink.usConnection;
    rxStream << static_cast<int32_t>(m_iState) << static_cast<unsigned char>(m_bLinksBlocked ? 1 : 0);
}
