/*
 * Extends the engine's client volume trigger with an occupier mask that selects how occupancy is
 * judged. The mask arrives at the end of the create data, and IsVolumeOccupied consults it to
 * choose between the engine's own test and a search for tripwire ends inside the volume. Live
 * instances are kept in one table, which the constructor and destructor maintain.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_VolumeTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

namespace ZT_ClientEntity_VolumeTrigger_Local
{
namespace
{
Tolva_EntityHashTable<ZT_ClientEntity_VolumeTrigger> s_xGameClientVolumeTriggers(128);
} // namespace
} // namespace ZT_ClientEntity_VolumeTrigger_Local

ZT_ClientEntity_VolumeTrigger::ZT_ClientEntity_VolumeTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_VolumeTrigger(usClassID, uGuid)
{
    ZT_ClientEntity_VolumeTrigger_Local::s_xGameClientVolumeTriggers.AddEntity(this);
}

ZT_ClientEntity_VolumeTrigger::~ZT_ClientEntity_VolumeTrigger()
{
    ZT_ClientEntity_VolumeTrigger_Local::s_xGameClientVolumeTriggers.InternalErase(GetGuid(), this);
}

Tolva_EntityHashTable<ZT_ClientEntity_VolumeTrigger> const& ZT_ClientEntity_VolumeTrigger::GetList()
{
    return ZT_ClientEntity_VolumeTrigger_Local::s_xGameClientVolumeTriggers;
}

Tolva_Entity* ZT_ClientEntity_VolumeTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTrigger = new (std::nothrow) ZT_ClientEntity_VolumeTrigger(ZT_ServerEntity_VolumeTrigger::kusClassID, pxMessage->uEntityGuid);
    if (pxTrigger)
        pxTrigger->HandleMessage(pxMessage);
    return pxTrigger;
}

// The engine's part comes first in the stream, then the mask. If the mask cannot be read, the
// member keeps its old value, which is 0 for a new trigger and selects the engine's occupancy
// test.
bool ZT_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uMask = 0;
    if (!xIn.Read(uMask))
    {
        Tolva_CommandConsole::Printf("Volume trigger %u: create data cut short before its occupier mask", GetGuid());
        return false;
    }
    m_uOccupierMask = uMask;
    return true;
}

// Follows the flag in the entity's flags and not the mask held here.
bool ZT_ClientEntity_VolumeTrigger::SendMessagesOnClient() const
{
    return (GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagClientSide) != 0;
}

// With the tripwire bit set the engine's test is not consulted at all, so only wire ends count.
bool ZT_ClientEntity_VolumeTrigger::IsVolumeOccupied() const
{
    if (!(m_uOccupierMask & ZT_ServerEntity_VolumeTrigger::kuBitTripwires))
        return Tolva_ClientEntity_VolumeTrigger::IsVolumeOccupied();
    return ZT_VolumeTrigger_Neighbours::Get().AnyTripwireEnd(
        [](void const* pxTrigger, Tolva_Vector_3 const& rxEnd) {
            // The context pointer was made from this exact class, so it must be cast back to the
            // same class; going from void to a base type instead would not adjust the address.
            return static_cast<ZT_ClientEntity_VolumeTrigger const*>(pxTrigger)->Contains(rxEnd);
        },
        this);
}
