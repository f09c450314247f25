/*
 * Keeps the anchor's side of a two-way link with its actors and saves it with the area that
 * Contains tests. AddActor and ClearActor change the guid list alone, while activation,
 * deactivation and ActorFinishedWithAnchor also tell the actor. Actors are held by guid and looked
 * up at each use, so one that no longer exists is skipped. Loading only fills the list; the actors
 * hear of it when OnEntityActivate runs. Each anchor is in s_xList from constructor to destructor,
 * which is where Find looks.
 */
#include "Project/Tamber4/Game/Independent/Entity/AnchorPoint/ZT_ServerEntity_AnchorPoint.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>

Tolva_EntityHashTable<ZT_ServerEntity_AnchorPoint> ZT_ServerEntity_AnchorPoint::s_xList(8);

ZT_ServerEntity_AnchorPoint::ZT_ServerEntity_AnchorPoint(unsigned int uGuid)
    : Tolva_ServerEntity_Node(kusClassID, uGuid), m_pxVolumeGroup(std::make_unique<Tolva_VolumeGroup>())
{
    SetNeverUpdateClient();
    SetNeverUpdates(false);
    s_xList.AddEntity(this);
}

ZT_ServerEntity_AnchorPoint::~ZT_ServerEntity_AnchorPoint() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_AnchorPoint::Create(unsigned int uGuid) { return new ZT_ServerEntity_AnchorPoint(uGuid); }

bool ZT_ServerEntity_AnchorPoint::Contains(Tolva_Vector_3 const& rxPosition) const
{
    // The flag alone picks the shape: with a volume in use the radius is ignored.
    if (m_bUseVolume)
        return m_pxVolumeGroup->Contains(rxPosition);
    // Compares squares to avoid a root. The edge is outside: with radius 10, an offset of (6, 8,
    // 0) gives 100 < 100, which is false. A radius of 0 contains nothing.
    return (rxPosition - GetPosition()).MagnitudeSqd() < m_fRadius * m_fRadius;
}

bool ZT_ServerEntity_AnchorPoint::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropAnchorFlag)
    {
        rxOut = m_bAnchorFlag;
        return true;
    }
    return Tolva_ServerEntity_Node::GetProperty(uNameHash, rxOut, xArgument);
}

void ZT_ServerEntity_AnchorPoint::OnEntityActivate()
{
    // Every guid here is already in the list, so an AddActor call for it during this loop would
    // not grow the vector being walked.
    for (unsigned int const uGuid : m_xActorGuids)
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
            pxActor->AddAnchorPoint(GetGuid());
}

void ZT_ServerEntity_AnchorPoint::OnEntityDeactivate()
{
    for (unsigned int const uGuid : m_xActorGuids)
        if (ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid))
            pxActor->RemoveAnchorPoint(GetGuid());
    Tolva_ServerEntity_Node::OnEntityDeactivate();
}

void ZT_ServerEntity_AnchorPoint::AddActor(unsigned int uActorGuid)
{
    if (std::find(m_xActorGuids.begin(), m_xActorGuids.end(), uActorGuid) == m_xActorGuids.end())
        m_xActorGuids.push_back(uActorGuid);
}

void ZT_ServerEntity_AnchorPoint::ClearActor(unsigned int uActorGuid)
{
    auto const it = std::find(m_xActorGuids.begin(), m_xActorGuids.end(), uActorGuid);
    if (it != m_xActorGuids.end())
        m_xActorGuids.erase(it);
}

void ZT_ServerEntity_AnchorPoint::ActorFinishedWithAnchor(unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    // Without a live actor the list stays as it is; ClearActor removes a guid without needing the
    // actor.
    if (!pxActor)
        return;
    pxActor->RemoveAnchorPoint(GetGuid());
    std::erase(m_xActorGuids, uActorGuid);
}

unsigned int ZT_ServerEntity_AnchorPoint::GetCurrentWaypointID() const
{
    // Preset to the no-waypoint value, which is returned unless the search writes another. The
    // result is a widened 16-bit number, so compare it with kusNoWaypoint, not with -1.
    uint16_t usWaypoint = Tolva_Navigation::kusNoWaypoint;
    Tolva_Navigation::TestParams const xDefault;
    Tolva_AI_Navigation_System::UpdateNearestWaypointID(GetPosition(), usWaypoint, xDefault);
    return usWaypoint;
}

bool ZT_ServerEntity_AnchorPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader's scope ends before the node reads from the same stream; a second reader
        // takes the rest.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Anchor point %u record: cut short before its version", GetGuid());
            return false;
        }
    }
    if (uVersion < kuRecordVersion)
        return true;
    if (!Tolva_ServerEntity_Node::ReadFromChunkStream(rxStream))
        return false;
    if (uVersion != kuRecordVersion)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int iActors = 0;
    // Checked before the vector is sized: a count of -1 would turn into 4294967295 when cast. Each
    // guid takes 4 bytes, so 3 actors need 12 bytes left.
    if (!xIn.Read(iActors) || iActors < 0 || !xIn.HasRoomFor(static_cast<unsigned int>(iActors), 4))
    {
        Tolva_CommandConsole::Printf("Anchor point %u record: %d actors do not fit the record", GetGuid(), iActors);
        return false;
    }
    // Everything is read into locals first, so a failure part way leaves this class's members
    // unchanged.
    std::vector<unsigned int> xGuids(static_cast<unsigned int>(iActors));
    Tolva_VolumeGroup xGroup;
    int iVolumeCount = 0;
    bool bUseVolume = false, bAnchorFlag = true;
    float fRadius = kfDefaultRadius;
    // The reads run left to right and stop at the first failure; their order must match
    // WriteToChunkStream.
    if ((iActors != 0 && !xIn.ReadBytes(xGuids.data(), static_cast<unsigned int>(iActors) * 4u)) || !xGroup.ReadFromChunkStream(xIn) ||
        !xIn.Read(iVolumeCount) || !xIn.ReadBool(bUseVolume) || !xIn.Read(fRadius) || !xIn.ReadBool(bAnchorFlag))
    {
        Tolva_CommandConsole::Printf("Anchor point %u record: cut short after its node", GetGuid());
        return false;
    }
    // Loaded guids go after those already held; the other members are replaced.
    m_xActorGuids.insert(m_xActorGuids.end(), xGuids.begin(), xGuids.end());
    *m_pxVolumeGroup = std::move(xGroup);
    m_iVolumeCount = iVolumeCount;
    m_bUseVolume = bUseVolume;
    m_fRadius = fRadius;
    m_bAnchorFlag = bAnchorFlag;
    return true;
}

void ZT_ServerEntity_AnchorPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because the reader decides from it whether to read the node and the
    // rest.
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_Node::WriteToChunkStream(rxStream);
    rxStream << static_cast<int>(m_xActorGuids.size());
    for (unsigned int const uGuid : m_xActorGuids)
        rxStream << uGuid;
    m_pxVolumeGroup->WriteToChunkStream(rxStream);
    rxStream << m_iVolumeCount << m_bUseVolume << m_fRadius << m_bAnchorFlag;
}
