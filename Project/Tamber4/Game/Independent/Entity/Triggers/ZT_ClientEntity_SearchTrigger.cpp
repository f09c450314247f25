#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_SearchTrigger> ZT_ClientEntity_SearchTrigger::s_xList(64);

ZT_ClientEntity_SearchTrigger::ZT_ClientEntity_SearchTrigger(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_VolumeTrigger(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ClientEntity_SearchTrigger::~ZT_ClientEntity_SearchTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_SearchTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTrigger = new (std::nothrow) ZT_ClientEntity_SearchTrigger(pxMessage->uEntityGuid);
    if (pxTrigger)
        pxTrigger->HandleMessage(pxMessage);
    return pxTrigger;
}

bool ZT_ClientEntity_SearchTrigger::HandleMessage(Tolva_Message const* pxMessage)
{
    using Server = ZT_ServerEntity_SearchTrigger;
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Server::kusMsgStartSearch:
        if (!pxMessage->pData || pxMessage->uDataSize < Server::kuStartSearchBytes)
            Tolva_CommandConsole::Printf("Search trigger %u: start refused: %u bytes", GetGuid(), pxMessage->uDataSize);
        else if (IsEntityActive())
        {
            unsigned int uActor = kuNoGuid;
            std::memcpy(&uActor, pxMessage->pData, sizeof uActor);
            OnStartSearch(uActor, false);
        }
        return true;
    case Server::kusMsgCancelSearch:
        if (IsEntityActive())
            OnCancelSearch();
        return true;
    case Server::kusMsgInteraction:
        m_bTriggered = true;
        Idle();
        return true;
    case Server::kusMsgReset:
        OnUnTrigger();
        return true;
    default:
        return Tolva_ClientEntity_VolumeTrigger::HandleMessage(pxMessage);
    }
}

bool ZT_ClientEntity_SearchTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!Tolva_ClientEntity_VolumeTrigger::ReadFromClientCreateStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    float fDuration = 0.0f;
    bool abOptions[3] = {};
    if (!xIn.Read(fDuration) || !xIn.ReadBool(abOptions[0]) || !xIn.ReadBool(abOptions[1]) || !xIn.ReadBool(abOptions[2]))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: create data cut short", GetGuid());
        return false;
    }
    m_fSearchDuration = fDuration;
    for (unsigned int u = 0; u < 3; ++u)
        m_abOptions[u] = abOptions[u];
    return true;
}

void ZT_ClientEntity_SearchTrigger::Idle()
{
    m_bSearching = false;
    m_fElapsed = 0.0f;
    m_uSearcher = kuNoGuid;
}

void ZT_ClientEntity_SearchTrigger::OnStartSearch(unsigned int uActorGuid, bool bLocal)
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (m_bSearching)
    {
        // Another machine's search, as the server has it, wins.
        if (uActorGuid != m_uSearcher)
        {
            rxWorld.EndSearchIndicator();
            m_uSearcher = uActorGuid;
        }
        return;
    }
    if (!rxWorld.ClientActorExists(uActorGuid))
        return;
    m_bSearching = true;
    m_uSearcher = uActorGuid;
    if (bLocal)
    {
        SendStartSearchMessage();
        float const fNow = rxWorld.GetLocalTime();
        rxWorld.StartSearchIndicator(fNow, fNow + m_fSearchDuration);
    }
}

void ZT_ClientEntity_SearchTrigger::OnCancelSearch()
{
    if (!m_bSearching)
        return;
    m_bSearching = false;
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (m_uSearcher == rxWorld.GetLocalPlayerActor())
    {
        rxWorld.EndSearchIndicator();
        SendCancelSearchMessage();
    }
    Idle();
}

void ZT_ClientEntity_SearchTrigger::SendStartSearchMessage() const
{
    unsigned int const uActor = ZT_SearchTrigger_Neighbours::Get().GetLocalPlayerActor();
    ZT_SearchTrigger_Neighbours::Get().SendToServer(GetGuid(), ZT_ServerEntity_SearchTrigger::kusMsgStartSearch, &uActor, sizeof uActor);
}

void ZT_ClientEntity_SearchTrigger::SendCancelSearchMessage() const
{
    ZT_SearchTrigger_Neighbours::Get().SendToServer(GetGuid(), ZT_ServerEntity_SearchTrigger::kusMsgCancelSearch, nullptr, 0);
}

void ZT_ClientEntity_SearchTrigger::OnTrigger()
{
    if (m_bTriggered || !m_bSearching)
        return;
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    // The first interaction: the actor's guid and interaction 0.
    unsigned char aucPayload[ZT_ServerEntity_SearchTrigger::kuInteractionBytes] = {};
    unsigned int const uActor = rxWorld.GetLocalPlayerActor();
    std::memcpy(aucPayload, &uActor, sizeof uActor);
    rxWorld.SendToServer(GetGuid(), ZT_ServerEntity_SearchTrigger::kusMsgInteraction, aucPayload, sizeof aucPayload);
    m_bTriggered = true;
    if (m_uSearcher == uActor)
    {
        rxWorld.EndSearchIndicator();
        if (rxWorld.IsOverwatchMode())
            rxWorld.RaiseStatisticsEvent(kiStatisticsEventSearch, 1);
    }
    Idle();
}

void ZT_ClientEntity_SearchTrigger::OnUnTrigger()
{
    m_bTriggered = false;
    Tolva_ClientEntity_VolumeTrigger::OnUnTrigger();
    Idle();
}

bool ZT_ClientEntity_SearchTrigger::IsEligible(unsigned int uLocalActor) const
{
    if (m_bSearching && m_uSearcher != uLocalActor)
        return false;
    bool const bInverted = (GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagInverted) != 0;
    ZT_SearchTrigger_Neighbours const& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    return (bInverted || rxWorld.IsVolumeOccupiedForLocalPlayer(GetVolumeGroup())) && !m_bTriggered;
}

bool ZT_ClientEntity_SearchTrigger::IsBlocked() const
{
    if (!m_abOptions[0] && !m_abOptions[1] && !m_abOptions[2])
        return true;
    return !ZT_SearchTrigger_Neighbours::Get().PassesPlayerSlotRule(GetGuid());
}

void ZT_ClientEntity_SearchTrigger::ShowPrompt() const
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (!m_bSearching && !rxWorld.IsLocalActorIncapacitated() && rxWorld.HasFirstInteractionText(GetGuid()) &&
        rxWorld.CanRenderPrompt(kiSearchControl))
        rxWorld.QueueActionPrompt(GetGuid());
}

bool ZT_ClientEntity_SearchTrigger::ProcessInput(bool bPressed)
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    unsigned int const uLocalActor = rxWorld.GetLocalPlayerActor();
    if (!IsEligible(uLocalActor))
    {
        bool const bInverted = (GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagInverted) != 0;
        if (m_bSearching && !bInverted && m_uSearcher == uLocalActor && !rxWorld.IsVolumeOccupiedForLocalPlayer(GetVolumeGroup()))
            OnCancelSearch();
        return false;
    }
    if (uLocalActor == kuNoGuid || !rxWorld.PassesFacingTest(GetGuid()) || !rxWorld.HasLocalPlayerActorAndInfo())
        return false;
    if (IsBlocked())
    {
        OnCancelSearch();
        return true;
    }
    if (bPressed)
    {
        bool const bIncapacitated = rxWorld.IsLocalActorIncapacitated();
        if (!m_bSearching && !bIncapacitated && m_abOptions[1])
            OnStartSearch(uLocalActor, true);
        if (m_bSearching && bIncapacitated)
            OnCancelSearch();
        else if (m_bSearching)
        {
            m_fElapsed += rxWorld.GetGameTimeStep();
            if (m_fElapsed >= m_fSearchDuration)
                OnTrigger();
        }
    }
    else
        OnCancelSearch();
    ShowPrompt();
    return true;
}

bool ZT_ClientEntity_SearchTrigger::ProcessSearchInput(bool bPressed)
{
    bool bHandled = false;
    s_xList.ForEach([&](ZT_ClientEntity_SearchTrigger* pxTrigger) {
        if (!bHandled && pxTrigger->IsEntityActive())
            bHandled = pxTrigger->ProcessInput(bPressed);
    });
    return bHandled;
}
