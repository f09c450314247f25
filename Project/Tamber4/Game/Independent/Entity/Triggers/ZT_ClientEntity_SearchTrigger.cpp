/*
 * Turns the held search control into a timed search that ends in the first interaction of the
 * underlying interaction trigger. ProcessSearchInput offers the control's state to the active
 * triggers until one handles it, and that trigger's ProcessInput starts, advances or cancels the
 * search. When the time is up it marks the first interaction pending, and OnTrigger later
 * completes it. Searches on other machines arrive through HandleMessage and use the same start,
 * cancel and trigger methods. The searching flag, the searcher's guid and the elapsed time form
 * one state, which Idle clears as a whole.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_SearchTrigger.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_SearchTrigger_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_SearchTrigger.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_SearchTrigger> ZT_ClientEntity_SearchTrigger::s_xList(64);

// The base constructor has already entered this object in the interaction triggers' list, so a
// search trigger is found in both lists.
ZT_ClientEntity_SearchTrigger::ZT_ClientEntity_SearchTrigger(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), ZT_ClientEntity_InteractionTrigger(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ClientEntity_SearchTrigger::~ZT_ClientEntity_SearchTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity* ZT_ClientEntity_SearchTrigger::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    auto* const pxTrigger = new (std::nothrow) ZT_ClientEntity_SearchTrigger(kusClassID, pxMessage->uEntityGuid);
    if (pxTrigger)
        pxTrigger->HandleMessage(pxMessage);
    return pxTrigger;
}

// Without a local actor this gives 999, which is also the idle value of m_uSearcher. Comparing the
// two therefore means something only while m_bSearching is true, and the callers check that first.
unsigned int ZT_ClientEntity_SearchTrigger::LocalActorGuid() const
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_InteractionTrigger_Neighbours::Get().GetPlayerActor();
    return pxActor ? pxActor->GetGuid() : kuNoGuid;
}

// Start and cancel are consumed here even when refused or when the trigger is inactive. The
// interaction messages go on to the base class, which calls back into this class's OnTrigger.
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
            // Passing false keeps a search reported by the server from being sent back to it or
            // from starting the indicator here.
            OnStartSearch(uActor, false);
        }
        return true;
    case Server::kusMsgCancelSearch:
        if (IsEntityActive())
            OnCancelSearch();
        return true;
    default:
        return ZT_ClientEntity_InteractionTrigger::HandleMessage(pxMessage);
    }
}

// Reads this class's tail after the base class's data and stores it only when complete. Three
// options are sent but the array has four entries: GetSearchOption(1) to (3) read entries 0 to 2,
// while GetSearchOption(0) wraps to entry 3, which stays false.
bool ZT_ClientEntity_SearchTrigger::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    if (!ZT_ClientEntity_InteractionTrigger::ReadFromClientCreateStream(rxStream))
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

// Sends nothing and leaves the indicator alone. Callers that compare m_uSearcher with the local
// actor must do so before calling this.
void ZT_ClientEntity_SearchTrigger::Idle()
{
    m_bSearching = false;
    m_fElapsed = 0.0f;
    m_uSearcher = kuNoGuid;
}

// A start that names the current searcher changes nothing, so the server's echo of a local start
// does no harm. An actor that does not exist on this client starts no search.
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
        // At local time 12 with a duration of 3 the indicator runs from 12 to 15. Completion does
        // not depend on it: ProcessInput adds up game time steps.
        rxWorld.StartSearchIndicator(fNow, fNow + m_fSearchDuration);
    }
}

// Does nothing when idle, so ProcessInput can call it whenever the control is up, and a cancel
// that comes back from the server is not answered again. Only the searcher's own machine ends the
// indicator and tells the server.
void ZT_ClientEntity_SearchTrigger::OnCancelSearch()
{
    if (!m_bSearching)
        return;
    m_bSearching = false;
    if (m_uSearcher == LocalActorGuid())
    {
        ZT_SearchTrigger_Neighbours::Get().EndSearchIndicator();
        SendCancelSearchMessage();
    }
    Idle();
}

void ZT_ClientEntity_SearchTrigger::SendStartSearchMessage() const
{
    unsigned int const uActor = LocalActorGuid();
    ZT_SearchTrigger_Neighbours::Get().SendToServer(GetGuid(), ZT_ServerEntity_SearchTrigger::kusMsgStartSearch, &uActor, sizeof uActor);
}

void ZT_ClientEntity_SearchTrigger::SendCancelSearchMessage() const
{
    ZT_SearchTrigger_Neighbours::Get().SendToServer(GetGuid(), ZT_ServerEntity_SearchTrigger::kusMsgCancelSearch, nullptr, 0);
}

// Completes the search on the searcher's machine and on those that only follow it. The base call
// performs the pending first interaction; where none is pending it sends nothing.
void ZT_ClientEntity_SearchTrigger::OnTrigger()
{
    if (IsLatched() || !m_bSearching)
        return;
    ZT_ClientEntity_InteractionTrigger::OnTrigger();
    // Has to come before Idle, which erases the searcher's guid.
    if (m_uSearcher == LocalActorGuid())
    {
        ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
        rxWorld.EndSearchIndicator();
        if (rxWorld.IsOverwatchMode())
            rxWorld.RaiseStatisticsEvent(kiStatisticsEventSearch, 1);
    }
    Idle();
}

void ZT_ClientEntity_SearchTrigger::OnUnTrigger()
{
    ZT_ClientEntity_InteractionTrigger::OnUnTrigger();
    // Runs even if the base returned early because no interaction was done.
    Idle();
}

// A search by another actor shuts the local player out until it ends. An inverted trigger needs no
// one in the volume.
bool ZT_ClientEntity_SearchTrigger::IsEligible(unsigned int uLocalActor) const
{
    if (m_bSearching && m_uSearcher != uLocalActor)
        return false;
    return (IsInverted() || IsVolumeOccupied()) && !IsLatched();
}

// With all three options off the trigger is blocked in every mode. In the Overwatch mode a
// first-player-only trigger blocks slot 1 and admits slot 0; with both player options set, either
// slot is admitted.
bool ZT_ClientEntity_SearchTrigger::IsBlocked(unsigned int uSlot) const
{
    if (!m_abOptions[0] && !m_abOptions[1] && !m_abOptions[2])
        return true;
    // In the Overwatch mode a player-only trigger is for that player alone.
    if (!ZT_SearchTrigger_Neighbours::Get().IsOverwatchMode() || (!IsFirstPlayerOnly() && !IsSecondPlayerOnly()))
        return false;
    return !((uSlot == 0 && IsFirstPlayerOnly()) || (uSlot == 1 && IsSecondPlayerOnly()));
}

// Offers the first interaction's text alone and tests the search control, not the interaction's
// own control action. No prompt appears during a search or while the actor is incapacitated.
void ZT_ClientEntity_SearchTrigger::ShowPrompt(ZT_ClientEntity_Actor const& rxActor) const
{
    ZT_InteractionTrigger_Neighbours& rxPlayer = ZT_InteractionTrigger_Neighbours::Get();
    ZT_InteractionInfo const& rxFirst = GetInteractions()[0];
    if (!m_bSearching && !ZT_SearchTrigger_Neighbours::Get().IsIncapacitated(rxActor) &&
        rxPlayer.IsValidText(rxFirst.uTextPage, rxFirst.uTextString) && rxPlayer.CanRenderPrompt(kiSearchControl))
        rxPlayer.QueuePrompt(ZT_Interaction::kuPromptID, rxFirst.uTextPage, rxFirst.uTextString, true);
}

// Must also be called with the control up, since that is how a release cancels the search.
// Returning false lets the next trigger be asked.
bool ZT_ClientEntity_SearchTrigger::ProcessInput(bool bPressed)
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    ZT_InteractionTrigger_Neighbours& rxPlayer = ZT_InteractionTrigger_Neighbours::Get();
    ZT_ClientEntity_Actor* const pxActor = rxPlayer.GetPlayerActor();
    unsigned int const uLocalActor = pxActor ? pxActor->GetGuid() : kuNoGuid;
    if (!IsEligible(uLocalActor))
    {
        // The local searcher has left the volume, so the search is cancelled, yet the input stays
        // free for another trigger.
        if (m_bSearching && !IsInverted() && m_uSearcher == uLocalActor && !IsVolumeOccupied())
            OnCancelSearch();
        return false;
    }
    unsigned int uSlot = 0;
    if (!pxActor || !PassesFacing(*pxActor) || !rxPlayer.GetPlayerSlot(*pxActor, uSlot))
        return false;
    // A blocked trigger still uses up the input, so no other trigger is asked.
    if (IsBlocked(uSlot))
    {
        OnCancelSearch();
        return true;
    }
    if (bPressed)
    {
        bool const bIncapacitated = rxWorld.IsIncapacitated(*pxActor);
        // Starting needs the second option (index 1); a search already running does not check it
        // again.
        if (!m_bSearching && !bIncapacitated && m_abOptions[1])
            OnStartSearch(uLocalActor, true);
        if (m_bSearching && bIncapacitated)
            OnCancelSearch();
        else if (m_bSearching)
        {
            // The call that starts the search already counts: with a duration of 3 and steps of
            // 0.5, the sixth call reaches 3.0 and completes it.
            m_fElapsed += rxWorld.GetGameTimeStep();
            // The trigger's next update performs the first interaction.
            if (m_fElapsed >= m_fSearchDuration)
                SetTriggered(false);
        }
    }
    else
        OnCancelSearch();
    // After a release the search is already cancelled here, so the prompt returns in the same
    // call.
    ShowPrompt(*pxActor);
    return true;
}

bool ZT_ClientEntity_SearchTrigger::ProcessSearchInput(bool bPressed)
{
    bool bHandled = false;
    // ForEach visits the whole list, so bHandled makes the remaining triggers pass without being
    // asked.
    s_xList.ForEach([&](ZT_ClientEntity_SearchTrigger* pxTrigger) {
        if (!bHandled && pxTrigger->IsEntityActive())
            bHandled = pxTrigger->ProcessInput(bPressed);
    });
    return bHandled;
}
