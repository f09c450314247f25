/*
 * Loads, saves and replicates objective markers on the server; on the client it rebuilds them from
 * the create message and works out each frame whether the local player stands in range. A server
 * marker is filled from a versioned record and sent by WriteToClientCreateStream, whose field
 * order ReadFromClientCreateStream has to match exactly. Both game-side readers parse into locals
 * and assign the members after the last read has succeeded, so a damaged record leaves the game's
 * fields unchanged. The client is not sent the guid of its objective or parent marker: it searches
 * the objective list and the marker list for its own guid.
 */
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_MainMap.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_ObjectiveTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_ObjectiveMarker> ZT_ServerEntity_ObjectiveMarker::s_xList(16);
Tolva_EntityHashTable<ZT_ClientEntity_ObjectiveMarker> ZT_ClientEntity_ObjectiveMarker::s_xList(16);

namespace ZT_ObjectiveMarker_Local
{
namespace
{
// The pointer starts at the default object and Install puts it back there for null, so Get can
// dereference it without a test. An installed object is not owned here and has to stay alive for
// as long as it is installed.
ZT_ObjectiveMarker_Neighbours s_xDefaultNeighbours;
ZT_ObjectiveMarker_Neighbours* s_pxNeighbours = &s_xDefaultNeighbours;

// The six flags in their stored order.
bool ReadFlags(Tolva_RecordReader& rxIn, ZT_ObjectiveMarker_Presentation& rxOut)
{
    // This is the order of the create stream, where the six flags stand together. The saved record
    // spreads them between other fields, so ReadGameFields cannot use this helper. Reading stops
    // at the first flag that fails, with the earlier ones already stored in rxOut.
    return rxIn.ReadBool(rxOut.bSoundMasker) && rxIn.ReadBool(rxOut.bSpareFlag) && rxIn.ReadBool(rxOut.bUseCustomTexture) &&
           rxIn.ReadBool(rxOut.bMysteryZone) && rxIn.ReadBool(rxOut.bHasParentMarker) && rxIn.ReadBool(rxOut.bIconVariant);
}

// A count of guids and the guids, checked against the bytes left.
bool ReadGuids(Tolva_RecordReader& rxIn, std::vector<uint32_t>& rxOut)
{
    // The count is tested before the vector is sized, so a damaged count cannot cause a huge
    // allocation: 1000 guids need 4000 bytes, and with 40 left the read fails here.
    uint32_t uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 4))
        return false;
    std::vector<uint32_t> xGuids(uCount);
    for (uint32_t& ruGuid : xGuids)
    {
        if (!rxIn.Read(ruGuid))
            return false;
    }
    // The guids are appended, not assigned, and only once all of them were read; a failure part
    // way leaves rxOut as it was.
    rxOut.insert(rxOut.end(), xGuids.begin(), xGuids.end());
    return true;
}

// Counterpart of ReadGuids. An empty list still writes its zero count, because the reader expects
// one.
void WriteGuids(Tolva_Chunk_Stream& rxStream, std::vector<uint32_t> const& rxGuids)
{
    rxStream << static_cast<uint32_t>(rxGuids.size());
    for (uint32_t const uGuid : rxGuids)
        rxStream << uGuid;
}

// A fresh volume group read from the stream, null when damaged.
std::unique_ptr<Tolva_VolumeGroup> ReadVolumeGroup(Tolva_RecordReader& rxIn)
{
    // The unique_ptr frees the half-read group on failure. Callers get the same null for a failed
    // allocation as for damaged data and treat both as a failed read.
    std::unique_ptr<Tolva_VolumeGroup> pxGroup(new (std::nothrow) Tolva_VolumeGroup);
    if (!pxGroup || !pxGroup->ReadFromChunkStream(rxIn))
        return nullptr;
    return pxGroup;
}
} // namespace
} // namespace ZT_ObjectiveMarker_Local

// ---------------------------------------------------------------------------
// Neighbours

void ZT_ObjectiveMarker_Neighbours::Install(ZT_ObjectiveMarker_Neighbours* pxNeighbours)
{
    ZT_ObjectiveMarker_Local::s_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_ObjectiveMarker_Local::s_xDefaultNeighbours;
}

ZT_ObjectiveMarker_Neighbours& ZT_ObjectiveMarker_Neighbours::Get() { return *ZT_ObjectiveMarker_Local::s_pxNeighbours; }

void ZT_ObjectiveMarker_Neighbours::HandleMarkerTextureReset(unsigned int uMarkerGuid) { ZT_Actor_MainMap::HandleMarkerTextureReset(uMarkerGuid); }

void ZT_ObjectiveMarker_Neighbours::SetNewObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid)
{
    // Without a live HUD handler or a tracker the notice is dropped, not kept for later.
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        if (ZT_Actor_ObjectiveTracker* const pxTracker = pxHandler->GetObjectiveTracker())
            pxTracker->SetNewObjectiveMarker(uObjectiveGuid, uMarkerGuid);
}

void ZT_ObjectiveMarker_Neighbours::HandleObjectiveMarkerDestruction(unsigned int uMarkerGuid)
{
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        if (ZT_Actor_ObjectiveTracker* const pxTracker = pxHandler->GetObjectiveTracker())
            pxTracker->HandleObjectiveMarkerDestruction(uMarkerGuid);
}

bool ZT_ObjectiveMarker_Neighbours::GetLocalPlayerActorPosition(Tolva_Vector_3& rxPosition) const
{
    // On false rxPosition is left untouched, so callers have to test the result before they use
    // the position.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    if (!pxPlayer || !pxPlayer->HasActorPosition())
        return false;
    rxPosition = pxPlayer->GetActorPosition();
    return true;
}

void ZT_ObjectiveMarker_Neighbours::TellFollowedEntity(unsigned int uFollowedGuid, unsigned int uMarkerGuid)
{
    if (ZT_ClientEntity_PhysicalObject* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uFollowedGuid))
        pxObject->SetObjectiveMarkerGuid(uMarkerGuid);
    else if (ZT_ClientEntity_Container* const pxContainer = ZT_ClientEntity_Container::Find(uFollowedGuid))
        pxContainer->SetObjectiveMarkerGuid(uMarkerGuid);
}

// ---------------------------------------------------------------------------
// Server half

ZT_ServerEntity_ObjectiveMarker::ZT_ServerEntity_ObjectiveMarker(unsigned int uGuid)
    : Tolva_ServerEntity_ObjectiveMarker(kusClassID, uGuid), m_pxRangeVolume(new Tolva_VolumeGroup)
{
    // A marker made without a record starts with this radius. The volume group is allocated above
    // even while it is unused, because GetRangeVolume and WriteToChunkStream dereference it
    // without a test.
    SetRange(kfDefaultRange);
    Tolva_Entity_ListMembership<ZT_ServerEntity_ObjectiveMarker>::JoinTable(s_xList, this, "game objective marker");
}

ZT_ServerEntity_ObjectiveMarker::~ZT_ServerEntity_ObjectiveMarker()
{
    Tolva_Entity_ListMembership<ZT_ServerEntity_ObjectiveMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity_Server* ZT_ServerEntity_ObjectiveMarker::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_ObjectiveMarker(uGuid); }

Tolva_Entity_Server* ZT_ServerEntity_ObjectiveMarker::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerEntity_ObjectiveMarker>(rxStream, uGuid);
}

bool ZT_ServerEntity_ObjectiveMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    // A null message goes to the engine's handler like any other id.
    if (!pxMessage || pxMessage->usMsgID != kusMsgTextureReset)
        return Tolva_ServerEntity_ObjectiveMarker::HandleMessage(pxMessage);
    // The server's own hash is cleared as well as forwarding the message: clients that exist now
    // learn of the reset from the message, while one that gets its create stream later reads the 0
    // from there.
    m_xPresentation.uCustomTextureHash = 0;
    Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
    return true;
}

bool ZT_ServerEntity_ObjectiveMarker::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The engine's part comes first in the stream and supplies the radius that is tested at the
    // end of this method.
    if (!Tolva_ServerEntity_ObjectiveMarker::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Objective marker %u: game record cut short before its version", GetGuid());
        return false;
    }
    // A record of version 12, say, counts as a success: the game's fields keep the values they
    // had, and the bytes after the version word are not read.
    if (uVersion > kuGameRecordVersion)
        return true;
    if (!ReadGameFields(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Objective marker %u (game version %u): record cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    // The test is for exactly 0, so a small stored radius survives. From version 7 on a stored 0
    // is kept as it is.
    if (uVersion <= 6 && GetRange() == 0.0f)
        SetRange(kfDefaultRange);
    return true;
}

// The tests follow the order of the fields in the stream, not the order in which versions added
// them, so the two flags of version 8 stand before the short text of version 4. A version 5
// record, for example, is read as the discarded integer, sound masker, spare flag, two text words,
// texture hash and skipped string, and nothing more. A new field needs a higher
// kuGameRecordVersion, its own test here and the same place in WriteToChunkStream.
bool ZT_ServerEntity_ObjectiveMarker::ReadGameFields(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    using namespace ZT_ObjectiveMarker_Local;
    ZT_ObjectiveMarker_Presentation xRead;
    int32_t iDiscarded = 0;
    // Versions 9 and up no longer hold this integer. Reading it there would shift every later
    // field by four bytes.
    if (uVersion >= 1 && uVersion <= 8 && !rxIn.Read(iDiscarded))
        return false;
    if ((uVersion >= 2 && !rxIn.ReadBool(xRead.bSoundMasker)) || (uVersion >= 3 && !rxIn.ReadBool(xRead.bSpareFlag)))
        return false;
    if (uVersion >= 8 && (!rxIn.ReadBool(xRead.bUseCustomTexture) || !rxIn.ReadBool(xRead.bMysteryZone)))
        return false;
    if (uVersion >= 4 && (!rxIn.Read(xRead.auShortText[0]) || !rxIn.Read(xRead.auShortText[1])))
        return false;
    if (uVersion >= 5 && (!rxIn.Read(xRead.uCustomTextureHash) || !rxIn.SkipString()))
        return false;
    bool bUseRangeVolume = false;
    std::unique_ptr<Tolva_VolumeGroup> pxRangeVolume;
    // The group is in the record whether or not the flag is set, so it has to be read even when
    // bUseRangeVolume is false.
    if (uVersion >= 6 && (!rxIn.ReadBool(bUseRangeVolume) || !(pxRangeVolume = ReadVolumeGroup(rxIn))))
        return false;
    std::vector<uint32_t> xChildren;
    if (uVersion >= 10 && (!rxIn.ReadBool(xRead.bHasParentMarker) || !ReadGuids(rxIn, xChildren)))
        return false;
    if (uVersion >= 11 && !rxIn.ReadBool(xRead.bIconVariant))
        return false;
    // All reads have succeeded by now. Fields the version lacks still hold the defaults of xRead,
    // so they overwrite what the marker had before.
    m_xPresentation = xRead;
    m_bUseRangeVolume = bUseRangeVolume;
    // Versions below 6 bring no group; an empty one takes its place to keep the pointer from ever
    // being null.
    m_pxRangeVolume = pxRangeVolume ? std::move(pxRangeVolume) : std::make_unique<Tolva_VolumeGroup>();
    m_xChildMarkerGuids = std::move(xChildren);
    return true;
}

// The current version is written whatever version was loaded, so saving upgrades an old record.
// The integer of versions 1 to 8 is left out accordingly.
void ZT_ServerEntity_ObjectiveMarker::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    ZT_ObjectiveMarker_Presentation const& p = m_xPresentation;
    Tolva_ServerEntity_ObjectiveMarker::WriteToChunkStream(rxStream);
    rxStream << kuGameRecordVersion << p.bSoundMasker << p.bSpareFlag << p.bUseCustomTexture << p.bMysteryZone << p.auShortText[0]
             << p.auShortText[1] << p.uCustomTextureHash;
    // The reader skips a string after the texture hash from version 5 on, so one has to be written
    // to keep the following fields aligned.
    rxStream.WriteString(Tolva_String());
    rxStream << m_bUseRangeVolume;
    m_pxRangeVolume->WriteToChunkStream(rxStream);
    rxStream << p.bHasParentMarker;
    ZT_ObjectiveMarker_Local::WriteGuids(rxStream, m_xChildMarkerGuids);
    rxStream << p.bIconVariant;
}

// There is no version word here, and the flags are grouped differently from the saved record. Any
// change to the fields or their order has to be made in ReadFromClientCreateStream at the same
// time.
void ZT_ServerEntity_ObjectiveMarker::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ObjectiveMarker_Presentation const& p = m_xPresentation;
    Tolva_ServerEntity_ObjectiveMarker::WriteToClientCreateStream(rxStream);
    rxStream << p.bSoundMasker << p.bSpareFlag << p.bUseCustomTexture << p.bMysteryZone << p.bHasParentMarker << p.bIconVariant
             << p.auShortText[0] << p.auShortText[1] << p.uCustomTextureHash;
    rxStream.WriteString(Tolva_String());
    rxStream << m_bUseRangeVolume;
    // Unlike in the saved record, an unused group is left out. The client then holds a null
    // pointer, which is how it knows to use the radius.
    if (m_bUseRangeVolume)
        m_pxRangeVolume->WriteToChunkStream(rxStream);
    ZT_ObjectiveMarker_Local::WriteGuids(rxStream, m_xChildMarkerGuids);
}

// ---------------------------------------------------------------------------
// Client half

ZT_ClientEntity_ObjectiveMarker::ZT_ClientEntity_ObjectiveMarker(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_ObjectiveMarker(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_ObjectiveMarker>::JoinTable(s_xList, this, "game client objective marker");
}

ZT_ClientEntity_ObjectiveMarker::~ZT_ClientEntity_ObjectiveMarker()
{
    // The tracker is told while this marker is still in the list, before LeaveTable takes it out.
    ZT_ObjectiveMarker_Neighbours::Get().HandleObjectiveMarkerDestruction(GetGuid());
    Tolva_Entity_ListMembership<ZT_ClientEntity_ObjectiveMarker>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_ObjectiveMarker::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    ZT_ClientEntity_ObjectiveMarker* const pxMarker = new (std::nothrow) ZT_ClientEntity_ObjectiveMarker(TOLVA_GUID_NONE);
    if (!pxMarker)
        return nullptr;
    // The marker is built with TOLVA_GUID_NONE, and OnCreate searches the objectives for its guid
    // and hands that guid to the tracker. The message therefore has to be handled before OnCreate
    // runs.
    pxMarker->SetInvisibleFlag(true);
    pxMarker->HandleMessage(pxMessage);
    pxMarker->OnCreate();
    return pxMarker;
}

bool ZT_ClientEntity_ObjectiveMarker::HasRange() const
{
    // A range volume replaces the radius completely: a group with no volumes means no range, even
    // when the radius is 10.
    return m_pxRangeVolume ? m_pxRangeVolume->GetNumVolumes() != 0 : GetRange() > 0.0f;
}

void ZT_ClientEntity_ObjectiveMarker::JoinUpdatesWhenInRange()
{
    // The test is whether the marker has a range at all; the player's position plays no part. The
    // list check prevents a second entry, since this runs after the create stream and again after
    // an attach message. Nothing here takes the marker off the list.
    if (HasRange() && !IsOnUpdateableList())
        AddToUpdateableList();
}

bool ZT_ClientEntity_ObjectiveMarker::IsPointInRange(Tolva_Vector_3 const& xPoint) const
{
    if (m_pxRangeVolume)
        return m_pxRangeVolume->Contains(xPoint);
    // Squared distances are compared, which avoids a square root. With radius 10 an offset of (6,
    // 8, 0) gives 100 <= 100 and is in range.
    Tolva_Vector_3 const xOffset = GetCurrentPosition() - xPoint;
    float const fRange = GetRange();
    return xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z <= fRange * fRange;
}

bool ZT_ClientEntity_ObjectiveMarker::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == ZT_ServerEntity_ObjectiveMarker::kusMsgTextureReset)
    {
        m_xPresentation.uCustomTextureHash = 0;
        ZT_ObjectiveMarker_Neighbours::Get().HandleMarkerTextureReset(GetGuid());
        return true;
    }
    // The engine's handler goes first, so the range test below sees the state the attachment
    // leaves behind.
    bool const bHandled = Tolva_ClientEntity_ObjectiveMarker::HandleMessage(pxMessage);
    if (bHandled && pxMessage && pxMessage->usMsgID == Tolva_ServerEntity_ObjectiveMarker::kusMsgAttachMarkerToEntity)
        JoinUpdatesWhenInRange();
    return bHandled;
}

bool ZT_ClientEntity_ObjectiveMarker::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    using namespace ZT_ObjectiveMarker_Local;
    if (!Tolva_ClientEntity_ObjectiveMarker::ReadFromClientCreateStream(rxStream, fTime))
        return false;
    Tolva_RecordReader xIn(rxStream);
    ZT_ObjectiveMarker_Presentation xRead;
    bool bUseRangeVolume = false;
    if (!ReadFlags(xIn, xRead) || !xIn.Read(xRead.auShortText[0]) || !xIn.Read(xRead.auShortText[1]) || !xIn.Read(xRead.uCustomTextureHash) ||
        !xIn.SkipString() || !xIn.ReadBool(bUseRangeVolume))
        return false;
    // The pointer stays null when the flag is off, and IsPointInRange and HasRange choose between
    // volume and radius by that null.
    std::unique_ptr<Tolva_VolumeGroup> pxRangeVolume;
    if (bUseRangeVolume && !(pxRangeVolume = ReadVolumeGroup(xIn)))
        return false;
    std::vector<uint32_t> xChildren;
    if (!ReadGuids(xIn, xChildren))
        return false;
    m_xPresentation = xRead;
    m_pxRangeVolume = std::move(pxRangeVolume);
    m_xChildMarkerGuids.insert(m_xChildMarkerGuids.end(), xChildren.begin(), xChildren.end());
    // This has to follow the assignment of the volume, because HasRange looks at it.
    JoinUpdatesWhenInRange();
    return true;
}

void ZT_ClientEntity_ObjectiveMarker::Update()
{
    Tolva_ClientEntity_ObjectiveMarker::Update();
    Tolva_Vector_3 xPlayer;
    // The flag is worked out anew each time, so it falls back to false when the local player has
    // no actor. The && also keeps xPlayer from being used before it was filled.
    m_bPlayerInRange = ZT_ObjectiveMarker_Neighbours::Get().GetLocalPlayerActorPosition(xPlayer) && IsPointInRange(xPlayer);
}

void ZT_ClientEntity_ObjectiveMarker::PostCreateInitialise()
{
    Tolva_ClientEntity_ObjectiveMarker::PostCreateInitialise();
    // An unattached marker has no entity to tell, so the lookups are skipped.
    if (GetAttachToGuid() != TOLVA_GUID_NONE)
        ZT_ObjectiveMarker_Neighbours::Get().TellFollowedEntity(GetAttachToGuid(), GetGuid());
}

void ZT_ClientEntity_ObjectiveMarker::OnCreate()
{
    Tolva_ClientEntity_ObjectiveMarker::OnCreate();
    // The objectives are searched at this moment only. If none lists the marker yet, the tracker
    // is given TOLVA_GUID_NONE.
    ZT_ObjectiveMarker_Neighbours::Get().SetNewObjectiveMarker(FindParentObjective(), GetGuid());
}

unsigned int ZT_ClientEntity_ObjectiveMarker::FindParentObjective() const
{
    // Walks each objective's marker guids and stops at the first match, so if two objectives list
    // this marker the table's order decides between them.
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Objective> xIt(ZT_ClientEntity_Objective::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Objective const* const pxObjective = xIt.GetCurrent();
        for (unsigned int u = 0; u < pxObjective->GetNumMarkers(); ++u)
        {
            if (pxObjective->GetMarker(u) == GetGuid())
                return pxObjective->GetGuid();
        }
    }
    return TOLVA_GUID_NONE;
}

unsigned int ZT_ClientEntity_ObjectiveMarker::CalculateOrGetParentMarker()
{
    // The flag spares markers without a parent the search through the whole list, which would
    // otherwise be repeated on each call because a failed search is not remembered.
    if (!m_xPresentation.bHasParentMarker)
        return TOLVA_GUID_NONE;
    // A found guid is returned without checking that the parent still exists, so callers have to
    // look the marker up before using it.
    if (m_uParentMarkerGuid != TOLVA_GUID_NONE)
        return m_uParentMarkerGuid;
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_ObjectiveMarker> xIt(s_xList, true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        std::vector<uint32_t> const& rxChildren = xIt.GetCurrent()->m_xChildMarkerGuids;
        if (std::find(rxChildren.begin(), rxChildren.end(), GetGuid()) != rxChildren.end())
        {
            m_uParentMarkerGuid = xIt.GetCurrent()->GetGuid();
            break;
        }
    }
    return m_uParentMarkerGuid;
}

// The brain's throw safety asks of every server marker, the engine's and the
// game's alike (both are in the engine's list): one that is on and not being
// destroyed, within the distance of the position (inclusive).
bool Kovo_Project_BrainNeighbours::IsObjectiveMarkerNear(Tolva_Vector_3 const& rxAt, float fDistanceSq) const
{
    bool bNear = false;
    // The callback cannot end the walk early, so once bNear is true the || skips the tests for the
    // remaining markers. The limit is a squared distance: for 5 units the caller passes 25.
    Tolva_ServerEntity_ObjectiveMarker::s_xList.ForEach([&](Tolva_ServerEntity_ObjectiveMarker* pxMarker) {
        bNear = bNear || (!pxMarker->IsDestroyed() && pxMarker->IsEntityActive() && (pxMarker->GetPosition() - rxAt).MagnitudeSqd() <= fDistanceSq);
    });
    return bNear;
}
