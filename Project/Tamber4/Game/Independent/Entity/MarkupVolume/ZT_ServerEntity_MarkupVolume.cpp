/*
 * Implements two kinds of AI area that gather cover points, and answers the navigation's and the
 * actors' questions about the first kind. Both load alike: version word, base record, shape, then
 * blueprint values, with the cover list built at post-load once those values are known. They
 * differ in how a position is resolved to a volume: markup volumes ask the navigation, which
 * replies with a guid to look up in the static table, while engagement volumes walk their own
 * class list. The neighbour functions at the end copy values out of a volume found by guid or
 * point, so their callers hold no pointer to it.
 */
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_MarkupVolume.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_MarkupVolume> ZT_ServerEntity_MarkupVolume::s_xList(16);
Tolva_EntityHashTable<ZT_ServerEntity_EngagementVolume> ZT_ServerEntity_EngagementVolume::s_xList(16);
ZT_Entity_LinkedList<ZT_ServerEntity_EngagementVolume> ZT_ServerEntity_EngagementVolume::s_xClassList;

namespace ZT_ServerEntity_MarkupVolume_Local
{
namespace
{
// Consumes only the version word, through a reader that lives no longer than this call, so the
// base class can go on reading the same stream right after it.
bool ReadVersion(Tolva_Chunk_Stream& rxStream, char const* szKind, unsigned int uGuid, unsigned int& ruVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (xIn.Read(ruVersion))
        return true;
    Tolva_CommandConsole::Printf("%s %u: record cut short before its version\n", szKind, uGuid);
    return false;
}

// Serves the markup volume only: an engagement record has its value between the position and the
// volume group, and that value must be kept, so that class parses its record itself.
bool ReadShape(Tolva_Chunk_Stream& rxStream, ZT_MarkupVolume_Shape& rxShape, bool bExtraWord, char const* szKind, unsigned int uGuid,
               unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (rxShape.ReadRecord(xIn, bExtraWord))
        return true;
    Tolva_CommandConsole::Printf("%s %u: version %u record cut short or its volumes damaged; shape unchanged\n", szKind, uGuid, uVersion);
    return false;
}
} // namespace
} // namespace ZT_ServerEntity_MarkupVolume_Local

// -- Markup volume ---------------------------------------------------------

ZT_ServerEntity_MarkupVolume::ZT_ServerEntity_MarkupVolume(unsigned int uGuid) : ZT_ServerEntity_CoverListVolume(kusClassID, uGuid, false)
{
    s_xList.AddEntity(this);
}

ZT_ServerEntity_MarkupVolume::~ZT_ServerEntity_MarkupVolume() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_MarkupVolume::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_MarkupVolume(uGuid); }

void ZT_ServerEntity_MarkupVolume::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    // Must come before the test below, because this call sets m_bNoCoverList.
    ReadFromBlueprint();
    // Runs whatever the flag says, so a volume that is not to have a cover list does not keep an
    // earlier one.
    CleanupCoverList();
    if (!m_bNoCoverList)
        RebuildCoverList();
}

void ZT_ServerEntity_MarkupVolume::ReadFromBlueprint()
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // Without a blueprint the flag is false and the null pointer goes on to ReadBlueprintValues,
    // which therefore has to accept null.
    m_bNoCoverList = pxBlueprint && pxBlueprint->GetParameterAsBool(kuNoCoverListParam, false);
    if (!m_bNoCoverList)
        m_xShape.ReadBlueprintValues(pxBlueprint);
}

bool ZT_ServerEntity_MarkupVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerEntity_MarkupVolume_Local;
    unsigned int uVersion = 0;
    if (!ReadVersion(rxStream, "Markup volume", GetGuid(), uVersion))
        return false;
    // An unknown version is success, not failure: for version 3 nothing after the version word is
    // read, and not even the base record is applied.
    if (uVersion != 1 && uVersion != 2)
        return true;
    // The || makes the order binding: the shape is read only after the base record has succeeded,
    // since it follows it in the stream. Only version 1 asks for the extra word to be skipped.
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream) || !ReadShape(rxStream, m_xShape, uVersion == 1, "Markup volume", GetGuid(), uVersion))
        return false;
    ReadFromBlueprint();
    return true;
}

void ZT_ServerEntity_MarkupVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xShape.WriteRecord(rxStream);
}

ZT_ServerEntity_MarkupVolume* ZT_ServerEntity_MarkupVolume::GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint, unsigned int uGuid)
{
    ZT_ServerEntity_MarkupVolume* const pxOwn = s_xList.FindEntity(uGuid, true);
    if (pxOwn && pxOwn->IsLiveAndHolds(xPoint))
        return pxOwn;
    // This class keeps no linked list to walk, so the search by position goes through the
    // navigation. The functor carries the point in and the found guid out, with kuNoVolume meaning
    // that nothing was met.
    ZT_Navigation_System::MarkupVolumePointFunctor xQuery;
    xQuery.xPosition = xPoint;
    ZT_Navigation_System::GetVisibilityCostForMarkupVolumes(xQuery);
    // The guid is looked up again instead of being trusted as a live volume; one that is not in
    // the table gives null.
    return xQuery.uGuid == ZT_Navigation_System::kuNoVolume ? nullptr : s_xList.FindEntity(xQuery.uGuid, true);
}

// -- Engagement volume -------------------------------------------------------

ZT_ServerEntity_EngagementVolume::ZT_ServerEntity_EngagementVolume(unsigned int uGuid)
    : ZT_ServerEntity_CoverListVolume(kusClassID, uGuid, false)
{
    s_xList.AddEntity(this);
    // The hash table serves lookup by guid, the class list the search by position; the node is
    // kept for unlinking in the destructor.
    m_pxClassNode = s_xClassList.Add(this);
}

ZT_ServerEntity_EngagementVolume::~ZT_ServerEntity_EngagementVolume()
{
    if (m_pxClassNode)
        s_xClassList.Remove(m_pxClassNode);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_EngagementVolume::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_EngagementVolume(uGuid);
}

void ZT_ServerEntity_EngagementVolume::PostLoadInitialise()
{
    Tolva_Entity_Server::PostLoadInitialise();
    ReadFromBlueprint();
    // There is no flag to test here: an engagement volume rebuilds its cover list at each
    // post-load.
    CleanupAndRebuildCoverList();
}

bool ZT_ServerEntity_EngagementVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ServerEntity_MarkupVolume_Local;
    unsigned int uVersion = 0;
    // Unlike the markup volume, the base record is read before the version is judged. A version 2
    // record thus still applies its base part, skips the shape and the value, reads the blueprint
    // and returns true.
    if (!ReadVersion(rxStream, "Engagement volume", GetGuid(), uVersion) || !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    if (uVersion <= kuRecordVersion)
    {
        Tolva_RecordReader xIn(rxStream);
        // Position, value and group are parsed into locals and stored only once all three have
        // been read, so a record that fails at the group does not leave a new position beside old
        // volumes.
        Tolva_Vector_3 xPosition;
        int32_t iValue = 0;
        if (!xIn.Read(xPosition) || !xIn.Read(iValue))
        {
            Tolva_CommandConsole::Printf("Engagement volume %u: version %u record cut short; shape unchanged\n", GetGuid(), uVersion);
            return false;
        }
        Tolva_VolumeGroup xGroup;
        if (!xGroup.ReadFromChunkStream(xIn))
        {
            Tolva_CommandConsole::Printf("Engagement volume %u: version %u volumes damaged; shape unchanged\n", GetGuid(), uVersion);
            return false;
        }
        m_xShape.SetPosition(xPosition);
        // A shape without a volume group still takes the position and the value; the volumes just
        // read are dropped.
        if (m_xShape.GetVolumeGroup())
            *m_xShape.GetVolumeGroup() = std::move(xGroup);
        m_iEngagementValue = iValue;
    }
    ReadFromBlueprint();
    return true;
}

void ZT_ServerEntity_EngagementVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    Tolva_Vector_3 const& rxPosition = m_xShape.GetPosition();
    // The cast fixes the value at 32 bits, the width the reader takes back into its int32_t.
    rxStream << rxPosition.x << rxPosition.y << rxPosition.z << static_cast<int32_t>(m_iEngagementValue);
    // The reader expects a group in each version 1 record, so a shape without one writes an empty
    // group to keep the layout the same.
    if (m_xShape.GetVolumeGroup())
        m_xShape.GetVolumeGroup()->WriteToChunkStream(rxStream);
    else
        Tolva_VolumeGroup().WriteToChunkStream(rxStream);
}

ZT_ServerEntity_EngagementVolume* ZT_ServerEntity_EngagementVolume::GetVolumeThatContainsPosition(Tolva_Vector_3 const& xPoint,
                                                                                                  unsigned int uGuid)
{
    // The named volume wins over earlier ones in the class list, which matters where volumes
    // overlap.
    ZT_ServerEntity_EngagementVolume* const pxOwn = s_xList.FindEntity(uGuid, true);
    if (pxOwn && pxOwn->IsLiveAndHolds(xPoint))
        return pxOwn;
    return s_xClassList.FindFirst([&xPoint](ZT_ServerEntity_EngagementVolume const& rxVolume) { return rxVolume.IsLiveAndHolds(xPoint); });
}

// -- The navigation's default answers ------------------------------------------

bool ZT_Navigation_Neighbours::GetMarkupVolume(unsigned int uGuid, MarkupVolume& rxVolume)
{
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(uGuid, true);
    // A volume without a group has no extent and is reported as absent; rxVolume is then left as
    // the caller passed it.
    if (!pxVolume || !pxVolume->GetShape().GetVolumeGroup())
        return false;
    rxVolume.bVisibilityCost = pxVolume->GetShape().bAffectsVisibility;
    rxVolume.fMultiplier = pxVolume->GetShape().fVisibilityCostScale;
    return true;
}

bool ZT_Navigation_Neighbours::MarkupVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition)
{
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(uGuid, true);
    // False means either an unknown guid or a point outside; the two cannot be told apart here,
    // unlike in GoalVolumeContains.
    return pxVolume && pxVolume->Contains(rxPosition);
}

bool ZT_Navigation_Neighbours::MarkupVolumeRayHit(unsigned int uGuid, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float& rfT)
{
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetList().FindEntity(uGuid, true);
    // An unknown guid and a shape without a group both end as a null group, and so as no hit. Only
    // the ray parameter is asked for, and rfT should be used only when the result is true.
    Tolva_VolumeGroup const* const pxGroup = pxVolume ? pxVolume->GetShape().GetVolumeGroup() : nullptr;
    return pxGroup && pxGroup->RayIntersects(rxStart, rxDir, &rfT, nullptr, nullptr, nullptr);
}

bool ZT_ServerActor_FrameNeighbours::FindMarkupVolume(Tolva_Vector_3 const& rxPoint, MarkupVolume& rxVolume)
{
    // The actor names no volume of its own, so the answer is left to the navigation's search at
    // the point.
    ZT_ServerEntity_MarkupVolume const* const pxVolume = ZT_ServerEntity_MarkupVolume::GetVolumeThatContainsPosition(rxPoint, TOLVA_GUID_NONE);
    if (!pxVolume)
        return false;
    rxVolume.uGuid = pxVolume->GetGuid();
    rxVolume.bFlagA = pxVolume->GetShape().bBlueprintFlag;
    // This flag and the scale below are the same two shape values that GetMarkupVolume gives the
    // navigation as bVisibilityCost and fMultiplier.
    rxVolume.bFlagB = pxVolume->GetShape().bAffectsVisibility;
    rxVolume.fVisibility = pxVolume->GetShape().fVisibilityCostScale;
    return true;
}
