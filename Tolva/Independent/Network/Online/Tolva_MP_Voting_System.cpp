/*
 * Holds the shared parts of a vote: the answers by connection, the reference-counted descriptor
 * base, the call message's byte layout and the active vote that ties them together. An active vote
 * keeps a reference on its descriptor and does its timing from the moment its status last changed.
 * CastVote queues the local answer, which goes to the host at a limited rate. Update drives the
 * rest: on the host it asks the descriptor whether the vote is over, has it count and act on the
 * result, and sends that result to all.
 */
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <algorithm>
#include <cstring>

// Answers and results cross the network as these hash values, so the header's literals must agree
// with the hash function.
static_assert(Tolva_GetHashID("yes") == kuTolva_MP_Vote_Yes);
static_assert(Tolva_GetHashID("no") == kuTolva_MP_Vote_No);

// ---- records --------------------------------------------------------------------------

bool Tolva_MP_VoteRecords::Set(unsigned int uConnectionID, unsigned int uVote)
{
    // A connection holds at most one record, so Size() counts voters and not answers sent. Because
    // this search comes before the capacity test, a voter already listed can still change an
    // answer when all 32 places are taken.
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axRecords[u].uConnectionID == uConnectionID)
        {
            m_axRecords[u].uVote = uVote;
            return true;
        }
    if (m_uCount >= kuCapacity)
        return false;
    m_axRecords[m_uCount++] = Tolva_MP_VoteRecord{uConnectionID, uVote};
    return true;
}

void Tolva_MP_VoteRecords::Remove(unsigned int uConnectionID)
{
    // Compacts in place and keeps the order. uOut never passes u, so no record is overwritten
    // before it has been read.
    unsigned int uOut = 0;
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axRecords[u].uConnectionID != uConnectionID)
            m_axRecords[uOut++] = m_axRecords[u];
    m_uCount = uOut;
}

// Includes a record of connection 0, which CountVotes skips, so this tally can be higher than the
// number that decides the vote.
unsigned int Tolva_MP_VoteRecords::Count(unsigned int uVote) const
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < m_uCount; ++u)
        uCount += m_axRecords[u].uVote == uVote ? 1u : 0u;
    return uCount;
}

// ---- descriptor -----------------------------------------------------------------------

Tolva_AbstractClassFactory<Tolva_MP_VoteDescriptor>& Tolva_MP_VoteDescriptor::GetClassFactory()
{
    // A function-local static is built on first use, so descriptors that register from other
    // source files during static initialisation find the factory ready whatever the order.
    static Tolva_AbstractClassFactory<Tolva_MP_VoteDescriptor> ls_xFactory;
    return ls_xFactory;
}

Tolva_MP_VoteDescriptor* Tolva_MP_VoteDescriptor::Duplicate() const
{
    Tolva_MP_VoteDescriptor* pxCopy = nullptr;
    if (!GetClassFactory().CreateFromPrototype(*this, pxCopy, false))
        return nullptr;
    return pxCopy;
}

void Tolva_MP_VoteDescriptor::RemoveReference()
{
    // At zero the object deletes itself, so the caller must not touch it afterwards. A descriptor
    // that never had a reference is left alone, as the count is tested before it is lowered.
    if (m_uReferences > 0 && --m_uReferences == 0)
        delete this;
}

unsigned int Tolva_MP_VoteDescriptor::GetVoteTypeHash() const
{
    return Tolva_GetHashID(GetVoteTypeString());
}

unsigned int Tolva_MP_VoteDescriptor::CountVotes(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords) const
{
    unsigned int uYes = 0;
    // Connection 0 gets no say in the result, though its record still counts towards Size(). Both
    // 4 and 5 players need 3 "yes" answers, since 5 / 2 rounds down to 2 and 4 / 2 must be
    // exceeded.
    for (unsigned int u = 0; u < rxRecords.Size(); ++u)
        if (rxRecords[u].uConnectionID != 0 && rxRecords[u].uVote == kuTolva_MP_Vote_Yes)
            ++uYes;
    return uYes > uPlayers / 2 ? kuTolva_MP_Vote_Yes : kuTolva_MP_Vote_No;
}

void Tolva_MP_VoteDescriptor::WritePayload(unsigned char* pucBuffer, unsigned int uSize) const
{
    if (pucBuffer)
        std::memset(pucBuffer, 0, uSize);
}

bool Tolva_MP_VoteDescriptor::IsVoteFinished(unsigned int uPlayers, Tolva_MP_VoteRecords const& rxRecords,
                                             float fElapsed) const
{
    // The time test is strict: at exactly GetVoteDuration() the vote is still open.
    return rxRecords.Size() == uPlayers || GetVoteDuration() < fElapsed;
}

// ---- the call message -----------------------------------------------------------------

void Tolva_CallVote_Msg::Write(unsigned char (&aucOut)[kuBytes]) const
{
    // Fields are copied one by one to fixed offsets (0, 16, 20, 36) because the struct in memory
    // may be padded beyond 37 bytes. Read must use the same offsets.
    std::memcpy(aucOut, aucPayload, 16);
    std::memcpy(aucOut + 16, &uClassHash, 4);
    std::memcpy(aucOut + 20, aucCallerID, 16);
    aucOut[36] = ucVoteID;
}

// Does not check a length, so the caller must pass at least 37 readable bytes.
Tolva_CallVote_Msg Tolva_CallVote_Msg::Read(unsigned char const* pucData)
{
    Tolva_CallVote_Msg xMsg;
    std::memcpy(xMsg.aucPayload, pucData, 16);
    std::memcpy(&xMsg.uClassHash, pucData + 16, 4);
    std::memcpy(xMsg.aucCallerID, pucData + 20, 16);
    xMsg.ucVoteID = pucData[36];
    return xMsg;
}

// ---- active vote ----------------------------------------------------------------------

Tolva_MP_ActiveVote::Tolva_MP_ActiveVote(Tolva_MP_VoteDescriptor* pxDescriptor)
    : m_fStatusTime(Tolva_Timers::GetLocalUnscaledTime()), m_pxDescriptor(pxDescriptor)
{
    if (m_pxDescriptor)
        m_pxDescriptor->AddReference();
    Tolva_MP_Voting_System::GetLocalCallerID(m_aucCallerID);
}

Tolva_MP_ActiveVote::Tolva_MP_ActiveVote(Tolva_MP_ActiveVote const& rxOther)
    : m_ucVoteID(rxOther.m_ucVoteID), m_eStatus(rxOther.m_eStatus), m_fStatusTime(rxOther.m_fStatusTime),
      m_pxDescriptor(rxOther.m_pxDescriptor), m_uResult(rxOther.m_uResult), m_xRecords(rxOther.m_xRecords),
      m_uPlayersAtStart(rxOther.m_uPlayersAtStart), m_bHasVoted(rxOther.m_bHasVoted),
      m_uClientVote(rxOther.m_uClientVote), m_fPendingVoteTime(rxOther.m_fPendingVoteTime),
      m_uPendingVote(rxOther.m_uPendingVote)
{
    std::memcpy(m_aucCallerID, rxOther.m_aucCallerID, sizeof m_aucCallerID);
    std::memcpy(m_awcCallerName, rxOther.m_awcCallerName, sizeof m_awcCallerName);
    // Both copies share one descriptor, and each destructor drops a reference. Without this one,
    // the first copy destroyed could delete the descriptor under the other.
    if (m_pxDescriptor)
        m_pxDescriptor->AddReference();
}

Tolva_MP_ActiveVote::~Tolva_MP_ActiveVote()
{
    if (m_pxDescriptor)
        m_pxDescriptor->RemoveReference();
}

// Restarts m_fStatusTime, which serves as the vote's start while it is in progress and as the time
// of the result once it is finished.
void Tolva_MP_ActiveVote::SetStatus(TOLVA_MP_VOTE_STATUS eStatus)
{
    m_eStatus = eStatus;
    m_fStatusTime = Tolva_Timers::GetLocalUnscaledTime();
}

void Tolva_MP_ActiveVote::CastVote(unsigned int uAnswer)
{
    // Answers given before the vote opens or after it ends are dropped. While it is open, a later
    // answer replaces an earlier one.
    if (m_eStatus != TOLVA_MP_VOTE_STATUS_IN_PROGRESS)
        return;
    m_bHasVoted = true;
    m_uClientVote = m_uPendingVote = uAnswer;
    CheckSendPendingVote();
}

void Tolva_MP_ActiveVote::CheckSendPendingVote()
{
    float const fNow = Tolva_Timers::GetLocalUnscaledTime();
    // Sends at most one answer a second. A "yes" at 10.0 s goes out at once; a "no" at 10.4 s
    // stays pending until Update calls here at 11.0 s or later. The initial time of -1000 lets the
    // first answer through without a wait.
    if (m_uPendingVote == kuTolva_MP_Vote_None || fNow - m_fPendingVoteTime < 1.0f)
        return;
    unsigned char aucMsg[5] = {};
    std::memcpy(aucMsg, &m_uPendingVote, 4);
    aucMsg[4] = m_ucVoteID;
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    if (rxLink.pfnSendToHost)
        rxLink.pfnSendToHost(20, 5, aucMsg);
    m_uPendingVote = kuTolva_MP_Vote_None;
    m_fPendingVoteTime = fNow;
}

bool Tolva_MP_ActiveVote::CallerIsLocalPlayer() const
{
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    Tolva_Lobby* const pxLobby = rxLink.pfnGetLobby ? rxLink.pfnGetLobby() : nullptr;
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    return pxLocal && std::memcmp(pxLocal->GetData().aucPlayerID, m_aucCallerID, 16) == 0;
}

float Tolva_MP_ActiveVote::GetTimeRemaining() const
{
    if (m_eStatus != TOLVA_MP_VOTE_STATUS_IN_PROGRESS || !m_pxDescriptor)
        return 0.0f;
    float const fLeft = m_pxDescriptor->GetVoteDuration() - (Tolva_Timers::GetLocalUnscaledTime() - m_fStatusTime);
    // Clamped because the vote can stay in progress past its duration on a machine that waits for
    // the host's result.
    return fLeft < 0.0f ? 0.0f : fLeft;
}

float Tolva_MP_ActiveVote::GetTimeRemainingNormalised() const
{
    if (m_eStatus != TOLVA_MP_VOTE_STATUS_IN_PROGRESS || !m_pxDescriptor)
        return 0.0f;
    float const fDuration = m_pxDescriptor->GetVoteDuration();
    // Runs from 1 down to 0: with 22 s in total and 5.5 s left it gives 0.25. A zero duration
    // gives 0 instead of a division by zero.
    return fDuration > 0.0f ? GetTimeRemaining() / fDuration : 0.0f;
}

void Tolva_MP_ActiveVote::Update()
{
    float const fNow = Tolva_Timers::GetLocalUnscaledTime();
    if (m_eStatus == TOLVA_MP_VOTE_STATUS_FINISHED)
    {
        // A finished vote keeps its result for 8 s before it expires.
        if (fNow - m_fStatusTime > 8.0f)
            SetStatus(TOLVA_MP_VOTE_STATUS_EXPIRED);
        return;
    }
    if (m_eStatus != TOLVA_MP_VOTE_STATUS_IN_PROGRESS)
        return;
    CheckSendPendingVote();
    Tolva_MP_Voting_Link const& rxLink = Tolva_MP_Voting_System::GetLink();
    // Other machines stop here, having only sent their own pending answer; the decision below
    // belongs to the host.
    if (!m_pxDescriptor || !rxLink.pfnIsHost || !rxLink.pfnIsHost())
        return;
    // Uses the player count stored in the vote, not the lobby's present one, so the majority
    // needed does not shift as people come and go.
    if (!m_pxDescriptor->IsVoteFinished(m_uPlayersAtStart, m_xRecords, fNow - m_fStatusTime))
        return;
    m_uResult = m_pxDescriptor->CountVotes(m_uPlayersAtStart, m_xRecords);
    m_pxDescriptor->OnVoteFinished(m_uResult);
    // Leaving the in-progress state keeps the next Update from counting and acting a second time.
    SetStatus(TOLVA_MP_VOTE_STATUS_FINISHED);
    unsigned char aucMsg[5] = {};
    std::memcpy(aucMsg, &m_uResult, 4);
    aucMsg[4] = m_ucVoteID;
    if (rxLink.pfnSendToAll)
        rxLink.pfnSendToAll(22, 5, aucMsg);
}
