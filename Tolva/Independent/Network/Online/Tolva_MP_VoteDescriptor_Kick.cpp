/*
 * Runs a lobby vote on removing one player, who is identified by a hash of the lobby name instead
 * of a pointer or an index. The hash travels in the vote's payload, and the player is looked up
 * again in the local lobby whenever one is needed. The descriptor answers whether the vote may
 * start, when it is over and what won, and OnVoteFinished then removes the player or leaves the
 * lobby. Two console commands call such a vote and print its target.
 */
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"

#include <cstring>

// The header spells the category as a literal, so the build stops here if it ever differs from the
// hash of the name.
static_assert(Tolva_GetHashID("Lobby") == Tolva_MP_VoteDescriptor_Kick::kuCategory);

// Built during static initialisation, this ties kuClassHash to the class in the base's factory, so
// a call message carrying that hash can be turned back into a kick descriptor.
static Tolva_AbstractClassFactory_CreationFunctor<Tolva_MP_VoteDescriptor_Kick, Tolva_MP_VoteDescriptor>
    s_xTolva_MP_VoteDescriptor_KickFunctor(Tolva_MP_VoteDescriptor::GetClassFactory(),
                                           Tolva_MP_VoteDescriptor_Kick::kuClassHash);

namespace
{
Tolva_Lobby* Tolva_MP_VoteKick_Lobby()
{
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    return rxLink.pfnGetLobby ? rxLink.pfnGetLobby() : nullptr;
}
} // namespace

// Hashes the UTF-8 form of the name. The byte limit is capped at the 256-byte buffer and must be
// at least 1, because the terminator goes to index uBytes - 1.
unsigned int Tolva_MP_VoteDescriptor_Kick::HashPlayerName(wchar_t const* wszName, unsigned int uMaxBytes)
{
    char acName[256] = {};
    unsigned int const uBytes = uMaxBytes < sizeof acName ? uMaxBytes : static_cast<unsigned int>(sizeof acName);
    Tolva_StringUtil::UTF16ToUTF8(wszName, acName, uBytes);
    acName[uBytes - 1] = 0;
    return Tolva_GetHashID(acName);
}

// The target is left out of the electorate, so the majority is taken over uPlayers - 1. With 5
// players there are 4 voters and 3 "yes" answers are needed; with 4 players, 3 voters and 2
// answers. A tie fails.
unsigned int Tolva_MP_VoteDescriptor_Kick::CountVotes(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords) const
{
    unsigned int uYes = 0;
    for (unsigned int u = 0; u < rxRecords.Size(); ++u)
        if (rxRecords[u].uConnectionID != 0 && rxRecords[u].uVote == kuTolva_MP_Vote_Yes)
            ++uYes;
    unsigned int const uVoters = uPlayers < 1 ? uPlayers : uPlayers - 1;
    return uYes > uVoters / 2 ? kuTolva_MP_Vote_Yes : kuTolva_MP_Vote_No;
}

bool Tolva_MP_VoteDescriptor_Kick::IsAllowed() const
{
    // More than two players are required because with two there is one voter, and a single "yes"
    // (1 > 1 / 2 = 0) would decide the vote.
    Tolva_Lobby* const pxLobby = Tolva_MP_VoteKick_Lobby();
    // A call naming nobody in the lobby would run a vote that can only expire.
    return pxLobby && pxLobby->GetNumPlayers() > 2 && GetTargetLobbyPlayer();
}

// Fills the first 4 bytes in the machine's own byte order and leaves the rest of the buffer as the
// caller set it, unlike the base, which zeroes it all.
void Tolva_MP_VoteDescriptor_Kick::WritePayload(unsigned char* pucBuffer, unsigned int uSize) const
{
    if (!pucBuffer || uSize < 4)
        return;
    std::memcpy(pucBuffer, &m_uTarget, 4);
}

void Tolva_MP_VoteDescriptor_Kick::ReadPayload(unsigned char const* pucData, unsigned int uSize)
{
    if (pucData && uSize >= 4)
        std::memcpy(&m_uTarget, pucData, 4);
}

bool Tolva_MP_VoteDescriptor_Kick::TargetIsLocalPlayer() const
{
    Tolva_Lobby* const pxLobby = Tolva_MP_VoteKick_Lobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    return pxLocal && HashPlayerName(pxLocal->GetData().awcName, 33) == m_uTarget;
}

// Searches afresh on each call, so no player pointer is kept while people join and leave. Null
// means no lobby or no matching name; if two names match, the lower index wins.
Tolva_Lobby_Player* Tolva_MP_VoteDescriptor_Kick::GetTargetLobbyPlayer() const
{
    Tolva_Lobby* const pxLobby = Tolva_MP_VoteKick_Lobby();
    for (unsigned int u = 0; pxLobby && u < pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player* const pxPlayer = pxLobby->FindPlayerByIndex(u);
        if (HashPlayerName(pxPlayer->GetData().awcName, 256) == m_uTarget)
            return pxPlayer;
    }
    return nullptr;
}

bool Tolva_MP_VoteDescriptor_Kick::IsVoteFinished(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords,
                                                  float fElapsed) const
{
    // The target is not counted on to answer, so 5 players finish at 4 records. A target who has
    // left ends the vote at once instead of letting the clock run out.
    if (rxRecords.Size() + 1 == uPlayers || !GetTargetLobbyPlayer())
        return true;
    return Tolva_MP_VoteDescriptor::IsVoteFinished(uPlayers, rxRecords, fElapsed);
}

void Tolva_MP_VoteDescriptor_Kick::OnVoteFinished(unsigned int uResult)
{
    if (uResult != kuTolva_MP_Vote_Yes)
        return;
    // The vote also ends when the target has gone, and the "yes" answers may still have won by
    // then, so a null here is an ordinary outcome.
    Tolva_Lobby_Player* const pxTarget = GetTargetLobbyPlayer();
    if (!pxTarget)
        return;
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    if (pxTarget->IsLocal())
    {
        if (rxLink.pfnLeaveLobby)
            rxLink.pfnLeaveLobby(4);
    }
    else if (rxLink.pfnRemovePlayer)
        rxLink.pfnRemovePlayer(pxTarget, 4);
}

// ---- console ---------------------------------------------------------------------------

namespace
{
bool Tolva_MP_VoteKick_Call(int iIndex, bool, bool bHelp)
{
    if (bHelp)
        return true;
    Tolva_Lobby* const pxLobby = Tolva_MP_VoteKick_Lobby();
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    Tolva_Lobby_Player const* const pxPlayer =
        pxLobby && iIndex >= 0 ? pxLobby->FindPlayerByIndex(static_cast<unsigned int>(iIndex)) : nullptr;
    if (!pxPlayer)
        return true;
    Tolva_MP_VoteDescriptor_Kick* const pxKick =
        new Tolva_MP_VoteDescriptor_Kick(Tolva_MP_VoteDescriptor_Kick::HashPlayerName(pxPlayer->GetData().awcName, 256));
    // A new descriptor starts with no references. Holding one across CallVote keeps it alive
    // during the call, and dropping it afterwards destroys the descriptor unless someone else has
    // taken a reference.
    pxKick->AddReference();
    Tolva_MP_Voting_System::CallVote(pxKick);
    pxKick->RemoveReference();
    return true;
}

bool Tolva_MP_VoteKick_PrintTarget(bool bHelp)
{
    if (bHelp)
        return true;
    Tolva_MP_ActiveVote const* const pxVote = Tolva_MP_Voting_System::GetActiveVote(Tolva_MP_VoteDescriptor_Kick::kuCategory);
    Tolva_MP_VoteDescriptor const* const pxDescriptor = pxVote ? pxVote->GetDescriptor() : nullptr;
    Tolva_Lobby_Player const* pxTarget = nullptr;
    // The category can hold votes of other kinds, so the class hash has to match before the
    // static_cast is valid.
    if (pxDescriptor && pxDescriptor->GetClassHash() == Tolva_MP_VoteDescriptor_Kick::kuClassHash)
        pxTarget = static_cast<Tolva_MP_VoteDescriptor_Kick const*>(pxDescriptor)->GetTargetLobbyPlayer();
    if (pxTarget)
        Tolva_CommandConsole::Printf(L"%s", pxTarget->GetData().awcName);
    else
        Tolva_CommandConsole::Printf(L" ");
    return true;
}
} // namespace

void Tolva_MP_VoteDescriptor_Kick::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Network.Vote.Lobby.Kick", &Tolva_MP_VoteKick_Call);
    Tolva_CommandConsole::AddCmd(L"Network.Vote.Lobby.Kick.PrintTarget", &Tolva_MP_VoteKick_PrintTarget);
}
