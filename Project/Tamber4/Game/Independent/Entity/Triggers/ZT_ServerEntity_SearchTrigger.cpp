#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ServerEntity_SearchTrigger> ZT_ServerEntity_SearchTrigger::s_xList(64);

ZT_ServerEntity_SearchTrigger::ZT_ServerEntity_SearchTrigger(unsigned int uGuid) : Tolva_ServerEntity_VolumeTrigger(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerEntity_SearchTrigger::~ZT_ServerEntity_SearchTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_SearchTrigger::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_SearchTrigger(uGuid); }

bool ZT_ServerEntity_SearchTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || Tolva_ServerEntity_VolumeTrigger::IsBaseOrDerivativeOf(usClassID);
}

void ZT_ServerEntity_SearchTrigger::Update()
{
    if (m_bSearching && !ZT_SearchTrigger_Neighbours::Get().ServerActorExists(m_uSearcher))
        OnCancelSearch();
    Tolva_ServerEntity_VolumeTrigger::Update();
}

void ZT_ServerEntity_SearchTrigger::SendToClients(unsigned short usMsgID, unsigned int const* puGuid) const
{
    unsigned int const uBytes = puGuid ? sizeof *puGuid : 0u;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uBytes, kusClassID, nullptr);
    if (!pxMessage)
        return;
    if (puGuid && pxMessage->pData)
        std::memcpy(pxMessage->pData, puGuid, uBytes);
    pxMessage->bGuaranteed = true;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

bool ZT_ServerEntity_SearchTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgStartSearch:
        HandleStart(*pxMessage);
        return true;
    case kusMsgCancelSearch:
        HandleCancel(*pxMessage);
        return true;
    case kusMsgInteraction:
        HandleCompletion(*pxMessage);
        return true;
    case kusMsgReset:
        HandleReset(*pxMessage);
        return true;
    default:
        return Tolva_ServerEntity_VolumeTrigger::HandleMessage(pxMessage);
    }
}

void ZT_ServerEntity_SearchTrigger::HandleStart(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData || rxMessage.uDataSize < kuStartSearchBytes)
    {
        Tolva_CommandConsole::Printf("Search trigger %u: start refused: %u bytes, %u wanted", GetGuid(), rxMessage.uDataSize, kuStartSearchBytes);
        return;
    }
    if (!IsEntityActive())
        return;
    unsigned int uActor = kuNoGuid;
    std::memcpy(&uActor, rxMessage.pData, sizeof uActor);
    if (!ZT_SearchTrigger_Neighbours::Get().IsFromActorsMachine(rxMessage, uActor))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: start for actor %u refused: not the sender's actor", GetGuid(), uActor);
        return;
    }
    OnStartSearch(uActor);
}

void ZT_ServerEntity_SearchTrigger::HandleCancel(Tolva_Message const& rxMessage)
{
    if (!IsEntityActive() || !m_bSearching)
        return;
    if (!ZT_SearchTrigger_Neighbours::Get().IsFromActorsMachine(rxMessage, m_uSearcher))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: cancel refused: not from the searcher's machine", GetGuid());
        return;
    }
    OnCancelSearch();
}

void ZT_ServerEntity_SearchTrigger::HandleCompletion(Tolva_Message const& rxMessage)
{
    if (!rxMessage.pData || rxMessage.uDataSize < kuInteractionBytes)
    {
        Tolva_CommandConsole::Printf("Search trigger %u: interaction refused: %u bytes, %u wanted", GetGuid(), rxMessage.uDataSize,
                                     kuInteractionBytes);
        return;
    }
    if (!IsEntityActive() || !m_bSearching)
        return;
    unsigned int uActor = kuNoGuid;
    std::memcpy(&uActor, rxMessage.pData, sizeof uActor);
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    char const* szRefusal = nullptr;
    if (uActor != m_uSearcher || !rxWorld.IsFromActorsMachine(rxMessage, uActor))
        szRefusal = "not the searcher";
    else if (rxWorld.GetServerTime() - m_fSearchStartTime < m_fSearchDuration)
        szRefusal = "the search time has not passed";
    if (szRefusal)
    {
        Tolva_CommandConsole::Printf("Search trigger %u: completion by actor %u refused: %s", GetGuid(), uActor, szRefusal);
        return;
    }
    OnTrigger();
}

void ZT_ServerEntity_SearchTrigger::HandleReset(Tolva_Message const& rxMessage)
{
    if (!IsTriggered())
        return;
    if (!ZT_SearchTrigger_Neighbours::Get().IsFromActorsMachine(rxMessage, m_uCompletedBy))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: reset refused: not from the searcher's machine", GetGuid());
        return;
    }
    OnUnTrigger();
}

void ZT_ServerEntity_SearchTrigger::OnStartSearch(unsigned int uActorGuid)
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (m_bSearching || !rxWorld.ServerActorExists(uActorGuid))
        return;
    m_bSearching = true;
    m_uSearcher = uActorGuid;
    m_fSearchStartTime = rxWorld.GetServerTime();
    rxWorld.SetActorSearching(uActorGuid, true);
    SendToClients(kusMsgStartSearch, &uActorGuid);
    SendMessagesForEvent(kiEventSearchStarted);
}

void ZT_ServerEntity_SearchTrigger::OnCancelSearch()
{
    if (!m_bSearching)
        return;
    m_bSearching = false;
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (rxWorld.ServerActorExists(m_uSearcher))
        rxWorld.SetActorSearching(m_uSearcher, false);
    SendToClients(kusMsgCancelSearch, nullptr);
    SendMessagesForEvent(kiEventSearchCancelled);
    m_uSearcher = kuNoGuid;
}

void ZT_ServerEntity_SearchTrigger::OnTrigger()
{
    if ((GetFlags() & kuFlagTriggered) || !m_bSearching)
        return;
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    Tolva_ServerEntity_VolumeTrigger::OnTrigger();
    rxWorld.PerformFirstInteraction(GetGuid(), m_uSearcher);
    SendToClients(kusMsgInteraction, nullptr);
    if (rxWorld.ServerActorExists(m_uSearcher))
    {
        rxWorld.SetActorSearching(m_uSearcher, false);
        rxWorld.SetActorSearchOption(m_uSearcher, m_abOptions[0]);
    }
    m_uCompletedBy = m_uSearcher;
    m_bSearching = false;
    m_uSearcher = kuNoGuid;
}

void ZT_ServerEntity_SearchTrigger::OnUnTrigger()
{
    if (!(GetFlags() & kuFlagTriggered))
        return;
    Tolva_ServerEntity_VolumeTrigger::OnUnTrigger();
    SendToClients(kusMsgReset, nullptr);
    m_bSearching = false;
    m_uSearcher = kuNoGuid;
    m_uCompletedBy = kuNoGuid;
}

bool ZT_ServerEntity_SearchTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropSearcher)
    {
        rxOut = Tolva_Guid_Wrapper{m_uSearcher};
        return true;
    }
    if (uNameHash == kuPropNotSearching)
    {
        rxOut = !m_bSearching;
        return true;
    }
    return Tolva_ServerEntity_VolumeTrigger::GetProperty(uNameHash, rxOut, xArgument);
}

void ZT_ServerEntity_SearchTrigger::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    Tolva_ServerEntity_Trigger::MakeCreateMessage(uMachine, bFlagged);
}

void ZT_ServerEntity_SearchTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    Tolva_ServerEntity_VolumeTrigger::WriteToClientCreateStream(rxStream);
    rxStream << m_fSearchDuration << m_abOptions[0] << m_abOptions[1] << m_abOptions[2];
}

bool ZT_ServerEntity_SearchTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            Tolva_CommandConsole::Printf("Search trigger %u record: %s", GetGuid(), xIn.IsOk() ? "unknown version" : "cut short");
            return false;
        }
    }
    // The volume trigger part is read first; a damaged search part puts it back.
    Tolva_Chunk_Memory_Stream xBefore(256u);
    Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(xBefore);
    if (!Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fDuration = 0.0f;
    bool abOptions[3] = {};
    xIn.Read(fDuration);
    unsigned int const uOptions = uVersion == 0 ? 0u : uVersion + 1u;
    for (unsigned int u = 0; u < uOptions; ++u)
        xIn.ReadBool(abOptions[u]);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Search trigger %u record (version %u): cut short", GetGuid(), uVersion);
        Tolva_Chunk_Memory_Stream xRestore(static_cast<void const*>(xBefore.GetBuffer()), xBefore.GetPosition());
        Tolva_ServerEntity_VolumeTrigger::ReadFromChunkStream(xRestore);
        return false;
    }
    m_fSearchDuration = fDuration;
    for (unsigned int u = 0; u < 3; ++u)
        m_abOptions[u] = abOptions[u];
    return true;
}

void ZT_ServerEntity_SearchTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
    rxStream << m_fSearchDuration << m_abOptions[0] << m_abOptions[1] << m_abOptions[2];
}
