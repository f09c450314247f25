/*
 * Keeps a client entity in the guid table from construction to destruction and turns create and
 * destroy messages into changes of its state. The constructor settles class and guid before
 * joining the table, and the destructor leaves both lists. The updateable list is separate:
 * entities enter and leave it on request and on activation changes. With an external network
 * active, the message, SetAsDestroyed and destructor paths all report the end of the entity
 * through RegisterDestruction, which records it once.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Links.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

Tolva_EntityHashTable<Tolva_Entity_Client> Tolva_Entity_Client::s_xList(1024);
Tolva_Classified_List<Tolva_Entity_Client> Tolva_Entity_Client::s_xUpdateableList(7);

namespace Tolva_Entity_Client_Local
{
namespace
{
constexpr unsigned short kusMsgCreateWithPayload = 169;
constexpr unsigned short kusMsgCreateFromChunkData = 170;
} // namespace
} // namespace Tolva_Entity_Client_Local

Tolva_Entity_Client::Tolva_Entity_Client(unsigned short usClassID, unsigned int uGuid) : Tolva_Entity(usClassID, uGuid)
{
    // As a virtual base, Tolva_Entity was built by the most-derived class.
    if (GetClassID() == 0)
        SetClassID(usClassID);
    // The table refuses the no-entity guid, so an entity made without one takes a client guid
    // before it joins.
    if (uGuid == TOLVA_GUID_NONE)
        uGuid = Tolva_Entity_Links::TakeClientGuid();
    // Must precede AddToList, because the table finds entities by guid.
    SetGuid(uGuid);
    AddToList();
    SetOwnStatusByte(kStatusActive);
    SetFlag(kFlagStatusInitialised, true);
    // The guid is live again, so a destruction recorded for an earlier holder is withdrawn.
    if (Tolva_Network::IsExternalNetworkActive())
        Tolva_Entity_Links::RemoveDestroyedEntity(GetGuid());
}

Tolva_Entity_Client::~Tolva_Entity_Client()
{
    RemoveFromList();
    RemoveFromUpdateableList();
    Tolva_NetMsg_System::EntityDestroyed(GetGuid());
    // Does nothing when a destroy message or SetAsDestroyed has already registered the
    // destruction.
    RegisterDestruction(Tolva_Timers::GetServerAbsoluteTime());
}

void Tolva_Entity_Client::AddToList() { Tolva_Entity_ListMembership<Tolva_Entity_Client>::JoinTable(s_xList, this, "client"); }

void Tolva_Entity_Client::RemoveFromList() { Tolva_Entity_ListMembership<Tolva_Entity_Client>::LeaveTable(s_xList, this); }

void Tolva_Entity_Client::AddToUpdateableList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Client>::Join(s_xUpdateableList, this, m_ucClientFlags, kClientFlagIsUpdateable);
}

void Tolva_Entity_Client::RemoveFromUpdateableList()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Client>::Leave(s_xUpdateableList, this, m_ucClientFlags, kClientFlagIsUpdateable);
}

void Tolva_Entity_Client::OnEntityActivate()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Client>::OnActivate(s_xUpdateableList, this, m_ucClientFlags, kClientFlagIsUpdateable,
                                                                 kClientFlagWasUpdateable);
}

void Tolva_Entity_Client::OnEntityDeactivate()
{
    Tolva_Entity_ListMembership<Tolva_Entity_Client>::OnDeactivate(s_xUpdateableList, this, m_ucClientFlags, kClientFlagIsUpdateable,
                                                                   kClientFlagWasUpdateable);
}

void Tolva_Entity_Client::RegisterDestruction(float fServerTime)
{
    // The first registered time wins: a destroy message stamped 12.0 followed by deletion at 12.5
    // keeps 12.0. Without an external network the flag stays clear, so a later call can still
    // register.
    if (!Tolva_Network::IsExternalNetworkActive() || (m_ucClientFlags & kClientFlagDestructionRegistered))
        return;
    m_ucClientFlags |= kClientFlagDestructionRegistered;
    Tolva_Entity_Links::AddDestroyedEntity(GetGuid(), fServerTime);
}

bool Tolva_Entity_Client::HasRecentlyBeenDestroyed(unsigned int uGuid, float& rfTime)
{
    return Tolva_Network::IsExternalNetworkActive() && Tolva_Entity_Links::HasRecentlyBeenDestroyed(uGuid, rfTime);
}

void Tolva_Entity_Client::SetAsDestroyed()
{
    // The flag keeps a second call from queueing the entity for destruction twice.
    if (!IsDestroyed())
    {
        SetFlag(kFlagDestroyed, true);
        Tolva_Entity_Links::AddToDestroyList(this);
    }
    RegisterDestruction(Tolva_Timers::GetServerAbsoluteTime());
}

bool Tolva_Entity_Client::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->usMsgID == kusMsgDestroy)
    {
        // Registered before the base class handles the message, so the message's own time is kept
        // rather than the local clock's.
        RegisterDestruction(pxMessage->fTime);
        return Tolva_Entity::HandleMessage(pxMessage);
    }
    if (pxMessage->usMsgID == Tolva_Entity_Client_Local::kusMsgCreateFromChunkData)
    {
        void const* pData = nullptr;
        unsigned int uSize = 0;
        // With no stored create data the message still counts as handled, and the entity stays as
        // it is.
        if (!Tolva_Entity_Links::GetClientCreateData(GetGuid(), pData, uSize))
            return true;
        // Message 170 is replaced by a 169 that carries the stored data as its payload; a size of
        // 0 gives a null payload.
        Tolva_Message* const pxCreate = Tolva_Network::CreateMessage(Tolva_Entity_Client_Local::kusMsgCreateWithPayload, uSize,
                                                                     pxMessage->usEntityClassification, uSize ? pData : nullptr);
        if (!pxCreate)
            return true;
        pxCreate->uTargetGuid = pxMessage->uTargetGuid;
        pxCreate->uEntityGuid = pxMessage->uEntityGuid;
        pxCreate->fTime = pxMessage->fTime;
        // Goes in again as 169, which passes the 170 branch and reaches the base class, so this
        // does not repeat.
        HandleMessage(pxCreate);
        // Only the message built here is released; the incoming one is left to the caller.
        Tolva_Network::DestroyMessage(pxCreate);
        return true;
    }
    return Tolva_Entity::HandleMessage(pxMessage);
}
