// The voting system's table of votes, calls, messages and lobby events.
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <cstring>
#include <cwchar>

// The lobby system's side of the link.
struct Tolva_MP_Voting_LobbyLink
{
    using L = Tolva_Lobby_System;
    // These functions match the pointers of Tolva_MP_Voting_Link, so the voting code works through
    // a table of calls that SetLink can replace as a whole.
    static Tolva_Lobby* GetLobby() { return L::GetLobby(); }
    static bool IsHost() { return L::IsHost(); }
    static bool IsDedicatedHost() { return L::s_bIsHostingDedicatedServer; }
    static bool SendToHost(unsigned short usID, unsigned short usLength, void const* pData)
    {
        // The null test comes first, so a machine without a client socket gets false instead of a
        // null dereference.
        return L::s_pxClientSocket && L::s_pxClientSocket->SendMessage(usID, usLength, pData);
    }
    static void SendToAll(unsigned short usID, unsigned short usLength, void const* pData)
    {
        // The host socket is touched only after IsHost answers true, so on a client this call ends
        // here without effect.
        if (L::IsHost())
            L::s_pxHostSocket->SendMessageToAll(usID, usLength, pData);
    }
    static void SendToConnection(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                 void const* pData)
    {
        if (L::IsHost())
            L::s_pxHostSocket->SendMessage(uConnection, usID, usLength, pData);
    }
    static void RemovePlayer(Tolva_Lobby_Player* pxPlayer, int iReason) { L::RemovePlayer(pxPlayer, iReason); }
    static void LeaveLobby(int iReason) { L::LeaveLobby(iReason); }

    // An entry added to Tolva_MP_Voting_Link needs its line here too, or the default link will not
    // point it at a function.
    static Tolva_MP_Voting_Link Make()
    {
        Tolva_MP_Voting_Link xLink;
        xLink.pfnGetLobby = &GetLobby;
        xLink.pfnIsHost = &IsHost;
        xLink.pfnIsDedicatedHost = &IsDedicatedHost;
        xLink.pfnSendToHost = &SendToHost;
        xLink.pfnSendToAll = &SendToAll;
        xLink.pfnSendToConnection = &SendToConnection;
        xLink.pfnRemovePlayer = &RemovePlayer;
        xLink.pfnLeaveLobby = &LeaveLobby;
        return xLink;
    }
};

namespace
{
// This helper and the two below read an empty link entry as no lobby, not the host and nothing to
// send, so a partly filled link can be used.
Tolva_Lobby* Tolva_MP_Voting_Lobby()
{
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    return rxLink.pfnGetLobby ? rxLink.pfnGetLobby() : nullptr;
}
bool Tolva_MP_Voting_IsHost()
{
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    return rxLink.pfnIsHost && rxLink.pfnIsHost();
}
void Tolva_MP_Voting_SendToAll(unsigned short usID, unsigned short usLength, void const* pData)
{
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    if (rxLink.pfnSendToAll)
        rxLink.pfnSendToAll(usID, usLength, pData);
}
} // namespace

void Tolva_MP_Voting_System::SetLink(Tolva_MP_Voting_Link const* pxLink)
{
    // The table is copied, so the caller's struct need not outlive the call; null brings the lobby
    // system's functions back.
    s_xLink = pxLink ? *pxLink : Tolva_MP_Voting_LobbyLink::Make();
}

void Tolva_MP_Voting_System::GetLocalCallerID(unsigned char (&aucOut)[16])
{
    // Zeroed first, because neither source below may have an ID. The lobby's record is preferred,
    // since the host checks a remote caller against its own lobby record.
    std::memset(aucOut, 0, sizeof aucOut);
    Tolva_Lobby* const pxLobby = Tolva_MP_Voting_Lobby();
    if (Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr)
    {
        std::memcpy(aucOut, pxLocal->GetData().aucPlayerID, sizeof aucOut);
        return;
    }
    if (Tolva_NetPlayerID const* const pxID = Tolva_NetworkUtilities::GetLocalPlayerID())
        std::memcpy(aucOut, pxID->aucBytes, sizeof aucOut);
}

// ---- life cycle -----------------------------------------------------------------------

void Tolva_MP_Voting_System::Initialise()
{
    // A link set earlier survives if it has pfnGetLobby; otherwise the default replaces the whole
    // table, other entries included.
    if (!s_xLink.pfnGetLobby)
        SetLink(nullptr);
    // A second call stops here, so the lobby callback is not registered twice.
    if (s_bInitialised)
        return;
    Tolva_Lobby_System::AddLobbyEventCallback(
        &Tolva_MP_Voting_System::Callback_LobbyEvent);
    s_bInitialised = true;
}

void Tolva_MP_Voting_System::Shutdown()
{
    // Votes are dropped even if Initialise never ran. The link and the revote timestamps stay as
    // they are.
    ClearAll();
    if (!s_bInitialised)
        return;
    Tolva_Lobby_System::RemoveLobbyEventCallback(
        &Tolva_MP_Voting_System::Callback_LobbyEvent);
    s_bInitialised = false;
}

void Tolva_MP_Voting_System::Reset()
{
    ClearAll();
}

void Tolva_MP_Voting_System::Test_Reset()
{
    Shutdown();
    // Reset and Shutdown keep the timestamps, so revote waits outlast them; this call ends those
    // waits too.
    s_axVoteCallTimestamps.clear();
    s_pfnVoteRejected = nullptr;
}

void Tolva_MP_Voting_System::ClearAll()
{
    s_apxActiveVotes.clear();
    // Dropping the flag here keeps a pending reset from wiping votes opened after this clear.
    s_bDeferredReset = false;
}

void Tolva_MP_Voting_System::Update()
{
    // The postponed reset runs before the loop, so votes of a terminating lobby get no further
    // update.
    if (s_bDeferredReset)
        ClearAll();
    for (size_t u = 0; u < s_apxActiveVotes.size();)
    {
        Tolva_MP_ActiveVote* const pxVote = s_apxActiveVotes[u].get();
        pxVote->Update();
        if (pxVote->GetStatus() == TOLVA_MP_VOTE_STATUS_EXPIRED)
        {
            // Erasing moves the next vote into slot u, so u must not advance. If slot 1 of three
            // expires, the former slot 2 is handled next as slot 1. The vote is destroyed here, so
            // pointers to it end with it.
            s_apxActiveVotes.erase(s_apxActiveVotes.begin() + static_cast<long>(u));
            continue;
        }
        ++u;
    }
}

// ---- table ----------------------------------------------------------------------------

Tolva_MP_ActiveVote* Tolva_MP_Voting_System::GetActiveVote(unsigned int uCategory)
{
    // InsertActiveVoteFromMessage refuses a second vote in a category, so the first match is
    // enough. The table keeps ownership; the returned pointer lasts only until the vote is erased.
    for (std::unique_ptr<Tolva_MP_ActiveVote> const& rpxVote : s_apxActiveVotes)
        if (rpxVote->GetDescriptor() && rpxVote->GetDescriptor()->GetCategory() == uCategory)
            return rpxVote.get();
    return nullptr;
}

void Tolva_MP_Voting_System::RemoveVote(unsigned int uCategory)
{
    for (size_t u = 0; u < s_apxActiveVotes.size(); ++u)
        if (s_apxActiveVotes[u]->GetDescriptor()->GetCategory() == uCategory)
        {
            s_apxActiveVotes.erase(s_apxActiveVotes.begin() + static_cast<long>(u));
            return;
        }
}

Tolva_MP_Voting_System::VoteCallTimeStamp const* Tolva_MP_Voting_System::FindStamp(unsigned int uCategory,
                                                                                    unsigned int uTypeHash)
{
    // CallVote builds its key the same way, and both must change together. The returned pointer
    // refers into the vector, so it must not be kept across a call that adds a stamp.
    unsigned int const uKey = uCategory ^ uTypeHash;
    for (VoteCallTimeStamp const& rxStamp : s_axVoteCallTimestamps)
        if (rxStamp.uKey == uKey)
            return &rxStamp;
    return nullptr;
}

void Tolva_MP_Voting_System::CastVote(unsigned int uCategory, unsigned int uAnswer)
{
    if (Tolva_MP_ActiveVote* const pxVote = GetActiveVote(uCategory))
        pxVote->CastVote(uAnswer);
}

void Tolva_MP_Voting_System::CastVoteString(unsigned int uCategory, wchar_t const* wszAnswer)
{
    // A text answer travels as its hash, so the message format is the same as for numbers.
    CastVote(uCategory, Tolva_GetHashID(wszAnswer));
}

void Tolva_MP_Voting_System::CancelVote(unsigned int uCategory)
{
    if (!HasActiveVote(uCategory))
        return;
    RemoveVote(uCategory);
    // A client removes just its own copy. The host also sends the category in message 23, on which
    // clients call RemoveVote.
    if (Tolva_MP_Voting_IsHost())
        Tolva_MP_Voting_SendToAll(23, 4, &uCategory);
}

void Tolva_MP_Voting_System::CancelAllVotes()
{
    // Unlike CancelVote this sends nothing, so votes on other machines are not touched.
    ClearAll();
}

void Tolva_MP_Voting_System::Refuse()
{
    if (s_pfnVoteRejected)
        s_pfnVoteRejected();
}

// ---- calls ----------------------------------------------------------------------------

void Tolva_MP_Voting_System::CallVote(Tolva_MP_VoteDescriptor* pxDescriptor)
{
    if (!pxDescriptor)
        return;
    pxDescriptor->AddReference();   // kept alive through the call, released at the end
    unsigned int const uCategory = pxDescriptor->GetCategory();
    unsigned int const uKey = uCategory ^ pxDescriptor->GetVoteTypeHash();
    unsigned int const uNowMs = Tolva_Timers::GetMilliSecondsSinceStart();
    VoteCallTimeStamp const* const pxStamp = FindStamp(uCategory, pxDescriptor->GetVoteTypeHash());
    // The time limit is exclusive: with uNextAllowedMs at 40000, a call at 39999 is refused and
    // one at 40000 goes on.
    if (HasActiveVote(uCategory) || (pxStamp && uNowMs < pxStamp->uNextAllowedMs))
    {
        Refuse();
        // This early exit has to give back the reference taken above, just as the normal path
        // does.
        pxDescriptor->RemoveReference();
        return;
    }
    if (!pxStamp)
        s_axVoteCallTimestamps.push_back(VoteCallTimeStamp{uKey, 0, 0});
    // push_back may move the storage, so the reference is taken after it. A non-null pxStamp means
    // nothing was added, so its index still holds.
    VoteCallTimeStamp& rxStamp = pxStamp ? s_axVoteCallTimestamps[static_cast<size_t>(pxStamp - s_axVoteCallTimestamps.data())]
                                         : s_axVoteCallTimestamps.back();
    rxStamp.uCallTimeMs = uNowMs;
    // Seconds become milliseconds: a call at 10000 with a revote time of 30 gives 40000. The stamp
    // is written before the host has decided, so a call that the host turns down starts the wait
    // as well.
    rxStamp.uNextAllowedMs = uNowMs + static_cast<unsigned int>(pxDescriptor->GetMinRevoteTime() * 1000.0f);

    Tolva_CallVote_Msg xMsg;
    xMsg.uClassHash = pxDescriptor->GetClassHash();
    GetLocalCallerID(xMsg.aucCallerID);
    pxDescriptor->WritePayload(xMsg.aucPayload, Tolva_MP_VoteDescriptor::kuPayloadBytes);
    unsigned char aucBytes[Tolva_CallVote_Msg::kuBytes] = {};
    xMsg.Write(aucBytes);
    // The payload is already in aucBytes and the receiver builds its own descriptor, so this one
    // may go before the message is sent.
    pxDescriptor->RemoveReference();
    // A dedicated host hands the call straight to its own handler with connection 0, a value that
    // CallerMatchesConnection accepts from such a host alone.
    if (s_xLink.pfnIsDedicatedHost && s_xLink.pfnIsDedicatedHost())
        ServerMessageHandler(17, Tolva_CallVote_Msg::kuBytes, aucBytes, 0);
    else if (s_xLink.pfnSendToHost)
        s_xLink.pfnSendToHost(17, Tolva_CallVote_Msg::kuBytes, aucBytes);
}

Tolva_MP_ActiveVote* Tolva_MP_Voting_System::InsertActiveVoteFromMessage(Tolva_CallVote_Msg const& rxMsg)
{
    Tolva_MP_VoteDescriptor* pxDescriptor = nullptr;
    // The class hash selects the descriptor type to build; if none can be created, the caller gets
    // null and no vote is added.
    if (!Tolva_MP_VoteDescriptor::GetClassFactory().Create(rxMsg.uClassHash, pxDescriptor, false) || !pxDescriptor)
        return nullptr;
    pxDescriptor->AddReference();
    pxDescriptor->ReadPayload(rxMsg.aucPayload, Tolva_MP_VoteDescriptor::kuPayloadBytes);
    Tolva_MP_ActiveVote* pxVote = nullptr;
    // IsAllowed is asked after ReadPayload, so it can judge the values that came with the message.
    if (pxDescriptor->IsAllowed() && !HasActiveVote(pxDescriptor->GetCategory()))
    {
        s_apxActiveVotes.push_back(std::make_unique<Tolva_MP_ActiveVote>(pxDescriptor));
        pxVote = s_apxActiveVotes.back().get();
    }
    // Runs on both outcomes. If no vote was made, this gives up the only reference taken here.
    pxDescriptor->RemoveReference();
    return pxVote;
}

bool Tolva_MP_Voting_System::CallerMatchesConnection(Tolva_CallVote_Msg const& rxMsg,
                                                     Tolva_ReliableConnectionID uConnection)
{
    if (uConnection == 0)
    {
        // Only a dedicated host hands itself its own calls.
        if (!s_xLink.pfnIsDedicatedHost || !s_xLink.pfnIsDedicatedHost())
            return false;
        unsigned char aucLocal[16];
        GetLocalCallerID(aucLocal);
        return std::memcmp(aucLocal, rxMsg.aucCallerID, 16) == 0;
    }
    Tolva_Lobby* const pxLobby = Tolva_MP_Voting_Lobby();
    // The claimed caller ID must equal that of the player on the sending connection, so nobody can
    // call a vote in another player's name. No lobby or no such player counts as a mismatch.
    Tolva_Lobby_Player const* const pxCaller = pxLobby ? pxLobby->FindPlayerByID(uConnection) : nullptr;
    return pxCaller && std::memcmp(pxCaller->GetData().aucPlayerID, rxMsg.aucCallerID, 16) == 0;
}

void Tolva_MP_Voting_System::HandleCall(unsigned char const* pucData, Tolva_ReliableConnectionID uConnection)
{
    Tolva_CallVote_Msg const xMsg = Tolva_CallVote_Msg::Read(pucData);
    // The caller is checked before anything is inserted, so a mismatched call leaves the table
    // unchanged.
    Tolva_MP_ActiveVote* const pxVote =
        CallerMatchesConnection(xMsg, uConnection) ? InsertActiveVoteFromMessage(xMsg) : nullptr;
    if (!pxVote)
    {
        // The refusal goes back the way the call came: directly for connection 0, otherwise as an
        // empty message 18 that makes the caller's handler run Refuse.
        if (uConnection == 0)
            Refuse();
        else if (s_xLink.pfnSendToConnection)
            s_xLink.pfnSendToConnection(uConnection, 18, 0, nullptr);
        return;
    }
    OpenVote(*pxVote, xMsg);
}

void Tolva_MP_Voting_System::OpenVote(Tolva_MP_ActiveVote& rxVote, Tolva_CallVote_Msg const& rxMsg)
{
    // Adding 1 shifts a draw of 0 to 254 to 1 to 255, which still fits the byte.
    rxVote.m_ucVoteID = static_cast<unsigned char>(Tolva_Random::s_xSharedGenerator.GetIntBelow(255) + 1);
    std::memcpy(rxVote.m_aucCallerID, rxMsg.aucCallerID, 16);
    Tolva_Lobby* const pxLobby = Tolva_MP_Voting_Lobby();
    if (Tolva_Lobby_Player const* const pxCaller = pxLobby ? pxLobby->FindPlayerByNetID(rxMsg.aucCallerID) : nullptr)
        std::wcsncpy(rxVote.m_awcCallerName, pxCaller->GetData().awcName, 63);
    // wcsncpy writes no terminator when the name has 63 characters or more, so the last element is
    // set by hand.
    rxVote.m_awcCallerName[63] = 0;
    Tolva_CallVote_Msg xOpen = rxMsg;
    xOpen.ucVoteID = rxVote.m_ucVoteID;
    // The payload is written anew from the host's descriptor, so clients get the values as the
    // host read them, not the caller's raw bytes.
    rxVote.m_pxDescriptor->WritePayload(xOpen.aucPayload, Tolva_MP_VoteDescriptor::kuPayloadBytes);
    unsigned char aucBytes[Tolva_CallVote_Msg::kuBytes] = {};
    xOpen.Write(aucBytes);
    // Sent before the status changes, so the opening message leaves ahead of anything the start of
    // the vote may send.
    Tolva_MP_Voting_SendToAll(19, Tolva_CallVote_Msg::kuBytes, aucBytes);
    rxVote.m_uPlayersAtStart = pxLobby ? pxLobby->GetNumPlayers() : 0;
    rxVote.SetStatus(TOLVA_MP_VOTE_STATUS_IN_PROGRESS);
}

void Tolva_MP_Voting_System::HandleVoteOpened(unsigned char const* pucData)
{
    Tolva_CallVote_Msg const xMsg = Tolva_CallVote_Msg::Read(pucData);
    // A client repeats the host's checks on class, permission and category; if one fails, the
    // message is dropped without a reply.
    Tolva_MP_ActiveVote* const pxVote = InsertActiveVoteFromMessage(xMsg);
    if (!pxVote)
        return;
    // The host's ID must be taken over, because answers and results are matched to a vote by this
    // byte.
    pxVote->m_ucVoteID = xMsg.ucVoteID;
    std::memcpy(pxVote->m_aucCallerID, xMsg.aucCallerID, 16);
    Tolva_Lobby* const pxLobby = Tolva_MP_Voting_Lobby();
    if (Tolva_Lobby_Player const* const pxCaller = pxLobby ? pxLobby->FindPlayerByNetID(xMsg.aucCallerID) : nullptr)
        std::wcsncpy(pxVote->m_awcCallerName, pxCaller->GetData().awcName, 63);
    pxVote->SetStatus(TOLVA_MP_VOTE_STATUS_IN_PROGRESS);
}

// ---- messages -------------------------------------------------------------------------

void Tolva_MP_Voting_System::ServerMessageHandler(unsigned short usID, unsigned short usLength, void const* pData,
                                                  Tolva_ReliableConnectionID uConnection)
{
    // Message numbers on both sides: 17 calls a vote, 18 refuses it, 19 opens it, 20 is an answer
    // to the host, 21 its relay to all, 22 the result and 23 a cancellation. Each length is
    // checked here, because the functions behind read fixed offsets.
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    switch (usID)
    {
    case 17:
        if (usLength == Tolva_CallVote_Msg::kuBytes && pucData && Tolva_MP_Voting_IsHost())
            HandleCall(pucData, uConnection);
        return;
    case 18:
        if (usLength == 0)
            Refuse();
        return;
    case 20:
        if (usLength == 5 && pucData)
            ForwardMessageToActiveVotes(usID, usLength, pData, uConnection);
        return;
    default:
        return;
    }
}

void Tolva_MP_Voting_System::ClientMessageHandler(unsigned short usID, unsigned short usLength, void const* pData,
                                                  Tolva_ReliableConnectionID uConnection)
{
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    switch (usID)
    {
    case 18:
        if (usLength == 0)
            Refuse();
        return;
    case 19:
        // The host inserted this vote in HandleCall, so its own copy of the broadcast is skipped.
        if (usLength == Tolva_CallVote_Msg::kuBytes && pucData && !Tolva_MP_Voting_IsHost())
            HandleVoteOpened(pucData);
        return;
    case 21:
        if (usLength == 9 && pucData)
            ForwardMessageToActiveVotes(usID, usLength, pData, uConnection);
        return;
    case 22:
        if (usLength == 5 && pucData && !Tolva_MP_Voting_IsHost())
            HandleResult(pucData);
        return;
    case 23:
        if (usLength == 4 && pucData)
        {
            unsigned int uCategory = 0;
            // Copied bytewise, since received data need not be aligned for an unsigned int.
            std::memcpy(&uCategory, pucData, 4);
            RemoveVote(uCategory);
        }
        return;
    default:
        return;
    }
}

void Tolva_MP_Voting_System::ForwardMessageToActiveVotes(unsigned short usID, unsigned short, void const* pData,
                                                         Tolva_ReliableConnectionID uConnection)
{
    // The length is not passed on: HandleAnswer relies on the callers having checked 5 bytes for
    // message 20 and 9 for message 21.
    HandleAnswer(usID, static_cast<unsigned char const*>(pData), uConnection);
}

void Tolva_MP_Voting_System::HandleAnswer(unsigned short usID, unsigned char const* pucData,
                                          Tolva_ReliableConnectionID uConnection)
{
    unsigned int uAnswer = 0;
    std::memcpy(&uAnswer, pucData, 4);
    unsigned char const ucVoteID = pucData[4];
    // For message 20 the voter is the connection it arrived on, so a client cannot answer for
    // someone else. Message 21 names the voter in its last four bytes.
    unsigned int uVoter = uConnection;
    if (usID == 21)
        std::memcpy(&uVoter, pucData + 5, 4);
    for (std::unique_ptr<Tolva_MP_ActiveVote> const& rpxVote : s_apxActiveVotes)
    {
        Tolva_MP_ActiveVote* const pxVote = rpxVote.get();
        // Answers count only while a vote is in progress, so late ones for a finished vote are
        // ignored.
        if (pxVote->m_ucVoteID != ucVoteID || pxVote->m_eStatus != TOLVA_MP_VOTE_STATUS_IN_PROGRESS)
            continue;
        // An answer that the records do not take is not relayed, and a relay is never relayed
        // again.
        if (!pxVote->m_xRecords.Set(uVoter, uAnswer) || usID != 20)
            continue;
        // On a little-endian machine, answer 7 to vote 42 from connection 3 is relayed as 07 00 00
        // 00 2A 03 00 00 00.
        unsigned char aucMsg[9] = {};
        std::memcpy(aucMsg, &uAnswer, 4);
        aucMsg[4] = ucVoteID;
        std::memcpy(aucMsg + 5, &uVoter, 4);
        Tolva_MP_Voting_SendToAll(21, 9, aucMsg);
    }
}

void Tolva_MP_Voting_System::HandleResult(unsigned char const* pucData)
{
    unsigned int uResult = 0;
    std::memcpy(&uResult, pucData, 4);
    for (std::unique_ptr<Tolva_MP_ActiveVote> const& rpxVote : s_apxActiveVotes)
        if (rpxVote->m_ucVoteID == pucData[4])
        {
            // The result is stored before the status changes, so whoever sees FINISHED can already
            // read it.
            rpxVote->m_uResult = uResult;
            rpxVote->SetStatus(TOLVA_MP_VOTE_STATUS_FINISHED);
        }
}

// ---- lobby events ---------------------------------------------------------------------

void Tolva_MP_Voting_System::OnPlayerLeaving(Tolva_Lobby_Player const* pxPlayer)
{
    if (!pxPlayer || !Tolva_MP_Voting_IsHost())
        return;
    for (std::unique_ptr<Tolva_MP_ActiveVote> const& rpxVote : s_apxActiveVotes)
    {
        // The count is unsigned, so the test keeps it from wrapping below zero.
        if (rpxVote->m_uPlayersAtStart > 0)
            --rpxVote->m_uPlayersAtStart;
        // Answers are recorded under the connection ID, so the same key removes what the leaving
        // player cast.
        rpxVote->m_xRecords.Remove(pxPlayer->GetConnectionID());
    }
}

void Tolva_MP_Voting_System::Callback_LobbyEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void*)
{
    if (eEvent == TOLVA_LOBBY_EVENT_PLAYER_REMOVING)
        OnPlayerLeaving(static_cast<Tolva_Lobby_Player const*>(pFirst));
    else if (eEvent == TOLVA_LOBBY_EVENT_STATE_CHANGED && Tolva_Lobby_System::GetState() == TOLVA_LOBBY_STATE_TERMINATING)
        s_bDeferredReset = true;
}
