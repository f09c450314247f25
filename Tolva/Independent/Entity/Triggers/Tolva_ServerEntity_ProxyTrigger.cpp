/*
 * Stands in for a list of other entities, kept as guids and looked up again whenever a
 * registration changes. HandleMessage is the way in: it edits the target list, switches the proxy
 * on or off, or passes the message on to the targets. The list edits and the load step go through
 * Register, so that in event-proxy mode the targets know this proxy's guid. Loading has two
 * stages: ReadFromChunkStream only stores guids, and PostLoadInitialise registers on the targets
 * afterwards.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"

#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>

namespace Tolva_ServerEntity_ProxyTrigger_Local
{
namespace
{
constexpr char kszName[] = "Proxy trigger";
} // namespace
} // namespace Tolva_ServerEntity_ProxyTrigger_Local

Tolva_ServerEntity_ProxyTrigger::Tolva_ServerEntity_ProxyTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    SetNeverUpdates(true);
}

Tolva_ServerEntity_ProxyTrigger::~Tolva_ServerEntity_ProxyTrigger() { m_xTargets.Clear(); }

Tolva_Entity_Server* Tolva_ServerEntity_ProxyTrigger::Create(unsigned int uGuid)
{
    // Yields null when memory runs out instead of throwing, so callers must test the result.
    return new (std::nothrow) Tolva_ServerEntity_ProxyTrigger(kusClassID, uGuid);
}

void Tolva_ServerEntity_ProxyTrigger::RegisterClass()
{
    // The cast picks the one-argument Create, since the name is overloaded.
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, static_cast<Tolva_Entity_Server* (*)(unsigned int)>(&Create), nullptr);
}

Tolva_Entity_Server* Tolva_ServerEntity_ProxyTrigger::Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_ProxyTrigger>(rxStream, kusClassID, uGuid);
}

void Tolva_ServerEntity_ProxyTrigger::Initialise()
{
    m_iClassFilter = 0;
    m_uMode = 0;
    SetNeverUpdateClient();
    SetNeverUpdates(true);
}

bool Tolva_ServerEntity_ProxyTrigger::IsTarget(unsigned int uGuid) const
{
    for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uGuid)
            return true;
    return false;
}

void Tolva_ServerEntity_ProxyTrigger::Register(unsigned int uGuid, bool bRegister) const
{
    Tolva_Entity_Server* const pxTarget = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    // A guid that finds no entity is skipped silently; the proxy keeps it in its list all the
    // same.
    if (!pxTarget)
        return;
    if (bRegister)
        pxTarget->AddProxyTriggerGuid(GetGuid());
    else
        pxTarget->RemoveProxyTriggerGuid(GetGuid());
}

void Tolva_ServerEntity_ProxyTrigger::PostLoadInitialise()
{
    // The base step runs first, then the registrations, because Register needs the target entities
    // to be findable by guid.
    Tolva_Entity_Server::PostLoadInitialise();
    if (!RegistersOnTargets())
        return;
    for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        Register(pxElt->m_xData, true);
}

void Tolva_ServerEntity_ProxyTrigger::AddTarget(unsigned int uGuid)
{
    // The duplicate test keeps an added target from receiving each forwarded message twice.
    if (uGuid == TOLVA_GUID_NONE || IsTarget(uGuid))
        return;
    if (uGuid == GetGuid())
    {
        Tolva_CommandConsole::Printf("Proxy trigger %u: cannot stand for itself; target refused", GetGuid());
        return;
    }
    Tolva_Entity_Server const* const pxTarget = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    // The target must exist when it is added. A filter of 0 accepts any class; a filter of 35
    // accepts only entities whose class ID is 35.
    if (!pxTarget || (m_iClassFilter != 0 && m_iClassFilter != pxTarget->GetClassID()))
        return;
    // If the list cannot grow, the method leaves before registering, so the target never points
    // back to a proxy that does not list it.
    if (!m_xTargets.PushBack(uGuid))
        return;
    if (RegistersOnTargets())
        Register(uGuid, true);
}

void Tolva_ServerEntity_ProxyTrigger::RemoveTarget(unsigned int uGuid)
{
    for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
    {
        if (pxElt->m_xData == uGuid)
        {
            m_xTargets.Remove(pxElt);
            // The walk has to stop here, as the removed element's next pointer can no longer be
            // relied on.
            break;
        }
    }
    if (RegistersOnTargets())
        Register(uGuid, false);
}

void Tolva_ServerEntity_ProxyTrigger::ReplaceTargets(unsigned int uGuid)
{
    // Unregistering comes before Clear, because the list is the only record of which targets hold
    // this proxy's guid. If AddTarget then refuses the new guid, for example TOLVA_GUID_NONE, the
    // list stays empty.
    if (RegistersOnTargets())
        for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            Register(pxElt->m_xData, false);
    m_xTargets.Clear();
    AddTarget(uGuid);
}

void Tolva_ServerEntity_ProxyTrigger::ForwardMessage(Tolva_Message const* pxMessage, unsigned int uGuid) const
{
    Tolva_Network::Forward(pxMessage, uGuid, GetGuid(), false, true);
}

bool Tolva_ServerEntity_ProxyTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using namespace Tolva_ServerEntity_ProxyTrigger_Local;
    if (!pxMessage)
        return false;
    if (Tolva_ActivatableRules::IsSwallowingMessages(*this) || m_bForwarding)
        return true;
    switch (pxMessage->usMsgID)
    {
    case kusMsgAddTarget:
    case kusMsgRemoveTarget:
    case kusMsgReplaceTargets:
    {
        Tolva_Message_ProxyTrigger_Target xPayload;
        // A payload that cannot be read still counts as handled, and the targets stay as they
        // were.
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, kszName))
            return true;
        if (pxMessage->usMsgID == kusMsgAddTarget)
            AddTarget(xPayload.m_uTargetGuid);
        else if (pxMessage->usMsgID == kusMsgRemoveTarget)
            RemoveTarget(xPayload.m_uTargetGuid);
        else
            ReplaceTargets(xPayload.m_uTargetGuid);
        return true;
    }
    // Handled ahead of the activity test in the default case, so an inactive proxy can still be
    // switched on. Target edits work while inactive for the same reason.
    case kusMsgActivate:
        SetEntityActive(true);
        return true;
    case kusMsgDeactivate:
        SetEntityActive(false);
        return true;
    default:
        if (!IsEntityActive())
            return true;
        // While this is set, add, remove and replace messages to this proxy are dropped too, so
        // none of them can change the list during the walk.
        m_bForwarding = true;
        for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
            ForwardMessage(pxMessage, pxElt->m_xData);
        m_bForwarding = false;
        return true;
    }
}

void Tolva_ServerEntity_ProxyTrigger::OnEntityActivateMessage()
{
    // Tests the mode bit alone, unlike RegistersOnTargets, so a proxy without event blocks also
    // skips the base handling.
    if ((m_uMode & kuModeEventProxy) == 0)
        Tolva_Entity_Server::OnEntityActivateMessage();
}

void Tolva_ServerEntity_ProxyTrigger::OnEntityDeactivateMessage()
{
    if ((m_uMode & kuModeEventProxy) == 0)
        Tolva_Entity_Server::OnEntityDeactivateMessage();
}

bool Tolva_ServerEntity_ProxyTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_ProxyTrigger_Local;
    int iVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszName))
            return false;
    }
    // Version 0 has no server record, so its fields follow the version directly.
    if (iVersion >= 1 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uMode = 0;
    int iFilter = 0;
    unsigned int uCount = 0;
    if (!xIn.Read(uMode) || !xIn.Read(iFilter))
        return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
    if (!Tolva_LevelLogicRecord::ReadCount(xIn, uCount, 4, kszName))
        return false;
    // Guids collect in a local list first, so a record cut short leaves the members m_xTargets,
    // m_uMode and m_iClassFilter unchanged.
    Tolva_LinkList<unsigned int> xTargets;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uGuid = 0;
        if (!xIn.Read(uGuid))
            return Tolva_LevelLogicRecord::CutShort(kszName, iVersion);
        if (uGuid == GetGuid())
        {
            Tolva_CommandConsole::Printf("Proxy trigger %u: its record lists itself; that target is dropped", GetGuid());
            // Only this entry is lost; the remaining guids still load.
            continue;
        }
        if (!xTargets.PushBack(uGuid))
        {
            Tolva_CommandConsole::Printf("Proxy trigger %u: no memory for %u targets", GetGuid(), uCount);
            return false;
        }
    }
    // In these versions the word is an activity switch, not mode bits. A version 1 record holding
    // 1 becomes an active proxy with mode 0. This follows the base read, so the word decides the
    // status.
    if (iVersion <= 1)
    {
        SetOwnStatusByte(uMode != 0 ? kStatusActive : 0);
        SetFlag(kFlagStatusInitialised, false);
        uMode = 0;
    }
    m_uMode = uMode;
    m_iClassFilter = iFilter;
    for (Tolva_ListElt<unsigned int>* pxElt = xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        m_xTargets.PushBack(pxElt->m_xData);
    return true;
}

void Tolva_ServerEntity_ProxyTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes first because the reader uses it to decide whether a server record follows
    // and what the mode word means. The order here must match ReadFromChunkStream.
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    rxStream << m_uMode << m_iClassFilter << m_xTargets.GetCount();
    for (Tolva_ListElt<unsigned int>* pxElt = m_xTargets.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        rxStream << pxElt->m_xData;
}
