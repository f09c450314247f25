/*
 * Keeps the client's copy of each controlled zone and lets other code find a zone by its team or
 * its container. A create message makes the object and is then handed to that object's own
 * HandleMessage, which reads the params and the container guid from it. Later update messages
 * change the controlling team alone. Constructor and destructor keep the shared table in step with
 * the living objects, and both finders walk that table.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"

#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_ControlledZone> ZT_ClientEntity_ControlledZone::s_xList(8);

namespace ZT_ClientEntity_ControlledZone_Local
{
namespace
{
// Returns the first match in the table's own order, so when several zones fit, that order decides
// which one the caller gets. The test is a template parameter, which lets the finders pass lambdas
// that capture their argument.
template <class Wanted>
ZT_ClientEntity_ControlledZone* FindFirstControlledZone(Wanted const& rxWanted)
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_ControlledZone> xIt(ZT_ClientEntity_ControlledZone::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (rxWanted(*xIt.GetCurrent()))
            return xIt.GetCurrent();
    return nullptr;
}
} // namespace
} // namespace ZT_ClientEntity_ControlledZone_Local

// Tolva_Entity is a virtual base, so the most derived class must initialise it here itself; an
// initialiser for it in Tolva_Entity_Client is not used for this object.
ZT_ClientEntity_ControlledZone::ZT_ClientEntity_ControlledZone(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_ControlledZone>::JoinTable(s_xList, this, "client controlled zone");
}

ZT_ClientEntity_ControlledZone::~ZT_ClientEntity_ControlledZone()
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_ControlledZone>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_ControlledZone::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    // Without memory this gives null, which is passed on to the caller. HandleMessage's answer is
    // not looked at: a zone whose stream is damaged is still returned, holding its default params
    // and no container.
    ZT_ClientEntity_ControlledZone* const pxZone = new (std::nothrow) ZT_ClientEntity_ControlledZone(TOLVA_GUID_NONE);
    if (pxZone)
        pxZone->HandleMessage(pxMessage);
    return pxZone;
}

// The value is compared as it is, so ZT_Zone::kiNoTeam finds the first zone whose controlling team
// is set to that value.
ZT_ClientEntity_ControlledZone* ZT_ClientEntity_ControlledZone::FindZoneControlledByTeam(int iTeam)
{
    return ZT_ClientEntity_ControlledZone_Local::FindFirstControlledZone(
        [iTeam](ZT_ClientEntity_ControlledZone const& rxZone) { return rxZone.m_xParams.iControllingTeam == iTeam; });
}

// A zone that has not read its create stream still holds ZT_Zone::kuNone and matches that value.
ZT_ClientEntity_ControlledZone* ZT_ClientEntity_ControlledZone::FindZoneWithContainer(unsigned int uGuid)
{
    return ZT_ClientEntity_ControlledZone_Local::FindFirstControlledZone(
        [uGuid](ZT_ClientEntity_ControlledZone const& rxZone) { return rxZone.m_uContainerGuid == uGuid; });
}

bool ZT_ClientEntity_ControlledZone::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    // Both reads go into locals, params first and container guid second, as they lie in the
    // stream. The members are set only after both succeed, so a stream that ends after the params
    // cannot leave new params beside an old container.
    ZT_ControlledZone_Params xParams = m_xParams;
    if (!xParams.ReadFromChunkStream(rxStream))
        return false;
    unsigned int uContainer = ZT_Zone::kuNone;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.Read(uContainer))
        return false;
    m_xParams = xParams;
    m_uContainerGuid = uContainer;
    return true;
}

void ZT_ClientEntity_ControlledZone::UpdateNotifications()
{
    // The last notified team survives a spell without a holder. If team 1 is noted, the zone falls
    // to no team and team 1 takes it again, nothing changes; only team 0 taking it would be noted
    // as new.
    if (m_xParams.iControllingTeam != m_xParams.iLastNotifiedTeam && m_xParams.iControllingTeam != ZT_Zone::kiNoTeam)
        m_xParams.iLastNotifiedTeam = m_xParams.iControllingTeam;
}

bool ZT_ClientEntity_ControlledZone::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity_Server::kusMsgClientUpdate:
    {
        // Only the controlling team is written. iLastNotifiedTeam stays as it was, since
        // UpdateNotifications finds a change by comparing the two. A message that cannot be read
        // still counts as handled and does not reach the base class.
        ZT_Message_ControlledZone_ClientUpdate xUpdate;
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xUpdate, "Controlled zone (client)"))
            m_xParams.iControllingTeam = xUpdate.iControllingTeam;
        return true;
    }
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // A message without data becomes an empty stream whatever size it states, so the reader
        // never gets a null pointer with a length.
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        if (!ReadFromClientCreateStream(xStream))
            Tolva_CommandConsole::Printf("Controlled zone %u (client): create stream cut short or damaged; ignored\n", GetGuid());
        return true;
    }
    default:
        break;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}
