/*
 * Implements a volume trigger that answers occupancy questions but never fires, together with its
 * bare client half. Each half adds itself to a file-wide table on construction and leaves it on
 * destruction, so the GetList tables follow the objects' lifetimes. Occupancy goes through the
 * base's FindOccupiers with this class's own mask, and the record puts a version word in front of
 * the base's.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

namespace ZT_VolumeTimelapse_Local
{
namespace
{
Tolva_EntityHashTable<ZT_ServerEntity_VolumeTimelapse> s_xServerTimelapses(16);
Tolva_EntityHashTable<ZT_ClientEntity_VolumeTimelapse> s_xClientTimelapses(16);
} // namespace
} // namespace ZT_VolumeTimelapse_Local

ZT_ServerEntity_VolumeTimelapse::ZT_ServerEntity_VolumeTimelapse(unsigned int uGuid) : ZT_ServerEntity_VolumeTrigger(uGuid, kusClassID)
{
    SetUnTriggerDelay(-1.0f);
    // Three flags are cleared and one is set again, so inverted and client-side end up off while
    // flags outside the three keep the value the base constructor gave them.
    SetFlags((GetFlags() & ~(kuFlagDeactivateAfterUnTrigger | kuFlagInverted | kuFlagClientSide)) | kuFlagDeactivateAfterUnTrigger);
    ZT_VolumeTimelapse_Local::s_xServerTimelapses.AddEntity(this);
}

ZT_ServerEntity_VolumeTimelapse::~ZT_ServerEntity_VolumeTimelapse()
{
    ZT_VolumeTimelapse_Local::s_xServerTimelapses.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_VolumeTimelapse::Create(unsigned int uGuid)
{
    // A failed allocation gives null here instead of throwing.
    return new (std::nothrow) ZT_ServerEntity_VolumeTimelapse(uGuid);
}

Tolva_EntityHashTable<ZT_ServerEntity_VolumeTimelapse> const& ZT_ServerEntity_VolumeTimelapse::GetList()
{
    return ZT_VolumeTimelapse_Local::s_xServerTimelapses;
}

bool ZT_ServerEntity_VolumeTimelapse::ShouldTrigger()
{
    // The test runs (the occupier stays current for the properties); the
    // answer is always no.
    static_cast<void>(ZT_ServerEntity_VolumeTrigger::ShouldTrigger());
    return false;
}

// The null count pointer asks for the first occupant only; 999 means that no player's actor is
// inside.
unsigned int ZT_ServerEntity_VolumeTimelapse::GetOccupierGuid() const { return FindOccupiers(m_uOwnMask, nullptr); }

int ZT_ServerEntity_VolumeTimelapse::GetNumOccupiers() const
{
    int iCount = 0;
    // The returned guid is dropped because only the count matters. With two player actors inside
    // this gives 2, while GetOccupierGuid names just the first.
    FindOccupiers(m_uOwnMask, &iCount);
    return iCount;
}

// The payload form is needed because the client's CreateFromCreateMessage turns away other message
// ids.
void ZT_ServerEntity_VolumeTimelapse::MakeCreateMessage(unsigned int uMachine, bool bFlagged) { SendCreateMessageWithPayload(uMachine, bFlagged); }

bool ZT_ServerEntity_VolumeTimelapse::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    // This version word belongs to the timelapse and comes before the base record, which has a
    // version of its own. On refusal the base reader is not called, so the trigger's settings stay
    // as they were.
    if (!xIn.Read(iVersion) || iVersion != kiRecordVersion)
    {
        Tolva_CommandConsole::Printf("Volume timelapse %u: record cut short or of an unknown version", GetGuid());
        return false;
    }
    return ZT_ServerEntity_VolumeTrigger::ReadFromChunkStream(rxStream);
}

void ZT_ServerEntity_VolumeTimelapse::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order must mirror ReadFromChunkStream. The reader tests for equality, so raising
    // kiRecordVersion also makes it refuse records saved earlier.
    rxStream << kiRecordVersion;
    ZT_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
}

ZT_ClientEntity_VolumeTimelapse::ZT_ClientEntity_VolumeTimelapse(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), ZT_ClientEntity_VolumeTrigger(usClassID, uGuid)
{
    ZT_VolumeTimelapse_Local::s_xClientTimelapses.AddEntity(this);
}

ZT_ClientEntity_VolumeTimelapse::~ZT_ClientEntity_VolumeTimelapse()
{
    ZT_VolumeTimelapse_Local::s_xClientTimelapses.InternalErase(GetGuid(), this);
}

Tolva_EntityHashTable<ZT_ClientEntity_VolumeTimelapse> const& ZT_ClientEntity_VolumeTimelapse::GetList()
{
    return ZT_VolumeTimelapse_Local::s_xClientTimelapses;
}

Tolva_Entity* ZT_ClientEntity_VolumeTimelapse::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTimelapse = new (std::nothrow) ZT_ClientEntity_VolumeTimelapse(ZT_ServerEntity_VolumeTimelapse::kusClassID, pxMessage->uEntityGuid);
    // The creating message is also handed to the new entity, so that it can take in the payload.
    if (pxTimelapse)
        pxTimelapse->HandleMessage(pxMessage);
    return pxTimelapse;
}
