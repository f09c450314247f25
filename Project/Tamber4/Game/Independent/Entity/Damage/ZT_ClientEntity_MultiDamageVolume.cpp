/*
 * Keeps a volume group on the client, filled from the payload of a create message, and answers box
 * tests against it. Creation and later repeats of that message share one route: HandleMessage
 * wraps the payload in a memory stream and ReadFromClientCreateStream parses it. Construction
 * enters the entity in the static guid table, and destruction takes it out.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_MultiDamageVolume> ZT_ClientEntity_MultiDamageVolume::s_xList(64);

// The group is allocated here and later replaced only by another allocated one, so GetVolumeGroup
// can dereference it unchecked.
ZT_ClientEntity_MultiDamageVolume::ZT_ClientEntity_MultiDamageVolume(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid), m_pxVolumes(std::make_unique<Tolva_VolumeGroup>())
{
    s_xList.AddEntity(this);
}

ZT_ClientEntity_MultiDamageVolume::~ZT_ClientEntity_MultiDamageVolume() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_MultiDamageVolume::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxVolume = new (std::nothrow) ZT_ClientEntity_MultiDamageVolume(pxMessage->uEntityGuid);
    // The read result is not passed back: after refused data the entity is still returned, holding
    // its constructed group.
    if (pxVolume)
        pxVolume->HandleMessage(pxMessage);
    return pxVolume;
}

bool ZT_ClientEntity_MultiDamageVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == Tolva_Entity_Server::kusMsgCreateWithPayload)
    {
        // A null payload forces the size to 0, whatever uDataSize says.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        ReadFromClientCreateStream(xStream);
        return true;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

bool ZT_ClientEntity_MultiDamageVolume::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Parsing into a separate group means a read that fails halfway leaves m_pxVolumes untouched.
    auto pxRead = std::make_unique<Tolva_VolumeGroup>();
    if (!pxRead->ReadFromChunkStream(xIn))
    {
        Tolva_CommandConsole::Printf("Damage volume %u: damaged create data refused", GetGuid());
        return false;
    }
    m_pxVolumes = std::move(pxRead);
    return true;
}

bool ZT_ClientEntity_MultiDamageVolume::IntersectsOBB(Tolva_OBB const& xBox) const
{
    return IsEntityActive() && m_pxVolumes->GetNumVolumes() != 0 && m_pxVolumes->IntersectsOBB(xBox);
}
