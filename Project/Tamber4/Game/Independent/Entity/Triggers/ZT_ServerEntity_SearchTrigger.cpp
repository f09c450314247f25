/*
 * Adds a timed search to the interaction trigger: an actor must start searching, and the
 * interaction is granted only after the search time has passed on the server's clock. HandleStart
 * and HandleCancel check the sender and lead to OnStartSearch and OnCancelSearch; a completion
 * passes MayComplete, then the base class's own checks, and ends in OnTrigger. These share
 * m_bSearching, m_uSearcher and m_fSearchStartTime, and one actor at a time can hold the search.
 * Update ends the search if that actor disappears.
 */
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

ZT_ServerEntity_SearchTrigger::ZT_ServerEntity_SearchTrigger(unsigned short usClassID, unsigned int uGuid)
    : ZT_ServerEntity_InteractionTrigger(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ServerEntity_SearchTrigger::~ZT_ServerEntity_SearchTrigger() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerEntity_SearchTrigger::Create(unsigned int uGuid)
{
    return new (std::nothrow) ZT_ServerEntity_SearchTrigger(kusClassID, uGuid);
}

bool ZT_ServerEntity_SearchTrigger::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == ZT_Interaction::kusClassID || ZT_ServerEntity_InteractionTrigger::IsBaseOrDerivativeOf(usClassID);
}

void ZT_ServerEntity_SearchTrigger::Update()
{
    // Without this, a searcher that has gone would keep m_bSearching set, and OnStartSearch would
    // turn away everyone else.
    if (m_bSearching && !ZT_SearchTrigger_Neighbours::Get().ServerActorExists(m_uSearcher))
        OnCancelSearch();
    ZT_ServerEntity_InteractionTrigger::Update();
}

void ZT_ServerEntity_SearchTrigger::SendToClients(unsigned short usMsgID, unsigned int const* puGuid) const
{
    // With a guid the message carries its 4 bytes; with null, as for a cancel, it has no payload.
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
    case ZT_Interaction::kusMsgFirst:
    case ZT_Interaction::kusMsgSecond:
        // A completion has to pass here before the base class sees it. A refused one is still
        // reported as handled, so it goes no further.
        if (MayComplete(*pxMessage))
            return ZT_ServerEntity_InteractionTrigger::HandleMessage(pxMessage);
        return true;
    default:
        return ZT_ServerEntity_InteractionTrigger::HandleMessage(pxMessage);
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
    // The actor guid comes from the payload, so it is accepted only from the machine that plays
    // that actor; otherwise one client could start a search for another's actor.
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
    // The payload isn't read: a cancel always concerns the current searcher, so the sender is
    // checked against m_uSearcher.
    if (!ZT_SearchTrigger_Neighbours::Get().IsFromActorsMachine(rxMessage, m_uSearcher))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: cancel refused: not from the searcher's machine", GetGuid());
        return;
    }
    OnCancelSearch();
}

bool ZT_ServerEntity_SearchTrigger::MayComplete(Tolva_Message const& rxMessage) const
{
    unsigned int uActor = kuNoGuid;
    unsigned char ucIndex = 0;
    if (!ZT_Interaction::ReadTriggered(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u, uActor, ucIndex))
    {
        Tolva_CommandConsole::Printf("Search trigger %u: interaction refused: %u bytes, %u wanted", GetGuid(), rxMessage.uDataSize,
                                     kuInteractionBytes);
        return false;
    }
    // A completion without a running search is dropped without a console line, for instance one
    // that arrives just after a cancel.
    if (!IsEntityActive() || !m_bSearching)
        return false;
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    char const* szRefusal = nullptr;
    if (uActor != m_uSearcher || !rxWorld.IsFromActorsMachine(rxMessage, uActor))
        szRefusal = "not the searcher";
    else if (rxWorld.GetServerTime() - m_fSearchStartTime < m_fSearchDuration)
        szRefusal = "the search time has not passed";
    if (!szRefusal)
        return true;
    Tolva_CommandConsole::Printf("Search trigger %u: completion by actor %u refused: %s", GetGuid(), uActor, szRefusal);
    return false;
}

void ZT_ServerEntity_SearchTrigger::OnStartSearch(unsigned int uActorGuid)
{
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    // A start during a search is ignored rather than taking it over, so the first actor keeps it
    // until it is completed, cancelled or reset.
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
    // Cleared last, because the lines above still need the guid. While the cancel messages go out,
    // GetProperty therefore still names the searcher but already answers that no search is
    // running.
    m_uSearcher = kuNoGuid;
}

void ZT_ServerEntity_SearchTrigger::OnTrigger()
{
    if ((GetFlags() & kuFlagTriggered) || !m_bSearching)
        return;
    // The base call comes first and may leave kuFlagTriggered clear: with two texts, the first
    // completion marks one interaction done, and a new search is needed for the second. The search
    // state is cleared either way, so each interaction takes its own search.
    ZT_ServerEntity_InteractionTrigger::OnTrigger();
    ZT_SearchTrigger_Neighbours& rxWorld = ZT_SearchTrigger_Neighbours::Get();
    if (rxWorld.ServerActorExists(m_uSearcher))
    {
        rxWorld.SetActorSearching(m_uSearcher, false);
        // The actor's search option is set or cleared to match the trigger's first option, so a
        // trigger without it removes the bit left by an earlier search.
        rxWorld.SetActorSearchOption(m_uSearcher, m_abOptions[0]);
    }
    m_bSearching = false;
    m_uSearcher = kuNoGuid;
}

void ZT_ServerEntity_SearchTrigger::OnUnTrigger()
{
    if (!(GetFlags() & kuFlagTriggered))
        return;
    ZT_ServerEntity_InteractionTrigger::OnUnTrigger();
    m_bSearching = false;
    m_uSearcher = kuNoGuid;
}

bool ZT_ServerEntity_SearchTrigger::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropSearcher)
    {
        // With no search running this gives kuNoGuid, so a reader should test for that value.
        rxOut = Tolva_Guid_Wrapper{m_uSearcher};
        return true;
    }
    if (uNameHash == kuPropNotSearching)
    {
        rxOut = !m_bSearching;
        return true;
    }
    return ZT_ServerEntity_InteractionTrigger::GetProperty(uNameHash, rxOut, xArgument);
}

void ZT_ServerEntity_SearchTrigger::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_InteractionTrigger::WriteToClientCreateStream(rxStream);
    // These values follow the whole interaction trigger part, and the client must read them in
    // this order.
    rxStream << m_fSearchDuration << m_abOptions[0] << m_abOptions[1] << m_abOptions[2];
}

bool ZT_ServerEntity_SearchTrigger::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || uVersion > kuRecordVersion)
        {
            // The reader is still good when the version was read but is too high, which tells an
            // unknown version from a cut record.
            Tolva_CommandConsole::Printf("Search trigger %u record: %s", GetGuid(), xIn.IsOk() ? "unknown version" : "cut short");
            return false;
        }
    }
    // The interaction trigger part is read first; a damaged record puts it back.
    Tolva_Chunk_Memory_Stream xBefore(512u);
    // The snapshot is a complete interaction trigger record with its own version in front, so the
    // ordinary reader can load it back. It has to be taken before the first read from rxStream
    // changes anything.
    ZT_ServerEntity_InteractionTrigger::WriteToChunkStream(xBefore);
    auto const Restore = [&] {
        Tolva_Chunk_Memory_Stream xRestore(static_cast<void const*>(xBefore.GetBuffer()), xBefore.GetPosition());
        ZT_ServerEntity_InteractionTrigger::ReadFromChunkStream(xRestore);
    };
    if (!ZT_ServerEntity_InteractionTrigger::ReadFromChunkStream(rxStream))
    {
        Restore();
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    float fDuration = 0.0f;
    bool abOptions[3] = {};
    xIn.Read(fDuration);
    // Version 0 has no options, version 1 has two and version 2 has three. A version 3 would give
    // four here and overrun abOptions, so raising kuRecordVersion means changing this line or the
    // array.
    unsigned int const uOptions = uVersion == 0 ? 0u : uVersion + 1u;
    for (unsigned int u = 0; u < uOptions; ++u)
        xIn.ReadBool(abOptions[u]);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Search trigger %u record (version %u): cut short", GetGuid(), uVersion);
        Restore();
        return false;
    }
    m_fSearchDuration = fDuration;
    // All three are stored, so options an older version lacks become false, unlike the interaction
    // trigger's missing fields, which keep their values.
    for (unsigned int u = 0; u < 3; ++u)
        m_abOptions[u] = abOptions[u];
    return true;
}

void ZT_ServerEntity_SearchTrigger::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // This version is separate from the one the interaction trigger writes next, so the two
    // layouts can change independently. The three options make this the version 2 layout that
    // ReadFromChunkStream expects.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_InteractionTrigger::WriteToChunkStream(rxStream);
    rxStream << m_fSearchDuration << m_abOptions[0] << m_abOptions[1] << m_abOptions[2];
}
