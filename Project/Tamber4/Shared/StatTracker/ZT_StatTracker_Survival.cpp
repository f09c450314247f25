// Wave challenges: drawn on the server, announced to the clients, ended by
// their outcome. The survival wave bonuses are in ZT_StatTracker_SurvivalBonus.cpp.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstring>

namespace ZT_StatTracker_Survival_Local
{
namespace
{
ZT_StatTracker_SurvivalState g_xState;
ZT_StatTracker_SurvivalNeighbours g_xDefaultNeighbours;
// Never null, since Set puts the default back when given null; Get can dereference it unchecked.
ZT_StatTracker_SurvivalNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

constexpr unsigned int kuStats = ZT_StatTracker::kuStatsType;
constexpr unsigned int kuTimeLimit = 0x06940645u;
constexpr unsigned int kuDisabledChallenge = Tolva_GetHashID("DisabledChallenge");
constexpr unsigned int kuAllClients = 9;
constexpr unsigned int kuChallengeCompletedEvent = 53;
enum : unsigned int
{
    // Indices into m_auChallengeSounds of the shared state, so the values must follow that array's
    // order.
    kuSoundActivated = 0,
    kuSoundComplete = 1,
    kuSoundFail = 2,
};

ZT_StatTracker_WaveChallenge& Challenge() { return g_xState.m_xChallenge; }

Tolva_Blueprint const* StatsBlueprint(unsigned int uHash)
{
    // Hash 0 stands for no challenge and is answered without a lookup. That is how a first draw,
    // with no previous challenge, goes unrestricted.
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuStats, uHash) : nullptr;
}

void PlayChallengeSound(unsigned int uSound)
{
    // A sound whose hash is 0 is not configured and stays silent.
    if (unsigned int const uHash = ZT_StatTracker_GetState().m_auChallengeSounds[uSound])
        ZT_StatTracker_Neighbours::Get().PlaySoundEvent(uHash);
}

// The u32 a message starts with; false (with a console line) when cut short.
bool ReadWord(Tolva_Message const* pxMessage, unsigned int& ruOut)
{
    // On failure ruOut is left as it was. Assembling the value from bytes keeps the payload
    // independent of the machine's own byte order.
    unsigned char aucWord[4];
    if (!pxMessage || !ZT_StatTracker_ReadPayload(*pxMessage, aucWord, sizeof aucWord))
        return false;
    ruOut = static_cast<unsigned int>(Tolva_ByteOrder::LoadLittleEndian(aucWord, 4));
    return true;
}

// The challenge at an index of the order: the wave-challenge blueprints in
// the blueprint system's order.
Tolva_Blueprint const* ChallengeAt(int iIndex)
{
    // Walks from the start on each call, with the same iterator arguments as the count in
    // InitialiseWaveChallenges. The two must stay alike, or drawn indices would no longer cover
    // the same blueprints. A negative index or one past the end gives null.
    int i = 0;
    for (Shared_Blueprint_ChildIterator xIt(kuStats, ZT_StatTracker::kuWaveChallengeParent, false); xIt.GetBlueprint();
         xIt.Next(), ++i)
        if (i == iIndex)
            return xIt.GetBlueprint();
    return nullptr;
}

// The rule runs one way: the previous challenge's own list of DisabledChallenge parameters is
// searched, and what the candidate lists about the previous one is not considered.
bool IsDisabledAfter(Tolva_Blueprint const& xPrevious, unsigned int uCandidate)
{
    for (Shared_Blueprint_ParameterIterator xIt(1, &xPrevious, kuDisabledChallenge, false, false); !xIt.IsDone(0); xIt.Next(0))
        if (xPrevious.GetParameterAsHash(xIt.GetCurrentHash(0u, 0), 0u) == uCandidate)
            return true;
    return false;
}

// The next challenge the previous one allows; null when every draw of a
// full pass is refused.
Tolva_Blueprint const* DrawChallenge(unsigned int uPrevious)
{
    // Null on clients and outside survival, where InitialiseWaveChallenges creates no order, so no
    // challenge is drawn there.
    Tolva_PrimeSearch* const pxOrder = g_xState.m_pxChallengeOrder.get();
    if (!pxOrder || pxOrder->GetCount() <= 0)
        return nullptr;
    Tolva_Blueprint const* const pxPrevious = StatsBlueprint(uPrevious);
    // Counts refusals, and keeps counting across a regenerated order. With three blueprints the
    // third refusal ends the search, which stops the loop when the previous challenge rules out
    // every candidate.
    for (int iRejections = 0; iRejections < pxOrder->GetCount();)
    {
        int iIndex = pxOrder->GetNext();
        // A negative index means the order is used up; a new one is made and drawn from at once.
        // Should that draw be negative too, ChallengeAt gives null and the search ends.
        if (iIndex < 0)
        {
            pxOrder->Regenerate();
            iIndex = pxOrder->GetNext();
        }
        Tolva_Blueprint const* const pxCandidate = ChallengeAt(iIndex);
        if (!pxCandidate)
            return nullptr;
        // Without a known previous blueprint there is no list to consult, and the first candidate
        // is accepted.
        if (!pxPrevious || !IsDisabledAfter(*pxPrevious, pxCandidate->GetHashID()))
            return pxCandidate;
        ++iRejections;
    }
    return nullptr;
}

// The challenge's name, timer and target from its blueprint.
void ReadChallenge(Tolva_Blueprint const& xChallenge)
{
    ZT_StatTracker_WaveChallenge& rxChallenge = Challenge();
    rxChallenge.m_uName = xChallenge.GetParameterAsHash(Tolva_GetHashID("Name"), 0u);
    // The default of -1 makes a missing limit the same as no limit. A limit of 30 switches the
    // timer on with both remaining time and limit at 30.0; a missing or zero one switches it off
    // and leaves both at 0.
    int const iLimit = xChallenge.GetParameterAsInt(kuTimeLimit, -1);
    rxChallenge.m_bHasTimer = iLimit > 0;
    rxChallenge.m_afTimer[0] = rxChallenge.m_afTimer[1] = static_cast<float>(std::max(iLimit, 0));
    // A missing target reads as 0, which a progress of 0 already equals when EndWaveChallenge
    // decides the outcome.
    rxChallenge.m_uTarget = static_cast<unsigned int>(xChallenge.GetParameterAsInt(Tolva_GetHashID("Target"), 0));
}

// Resets the outcome and progress but not the name, timer or target. Those come from
// ReadChallenge, which both callers run afterwards.
void StartChallenge(unsigned int uChallenge)
{
    ZT_StatTracker_WaveChallenge& rxChallenge = Challenge();
    rxChallenge.m_bInProgress = true;
    rxChallenge.m_bCompleted = rxChallenge.m_bFailed = false;
    rxChallenge.m_uCurrent = uChallenge;
    rxChallenge.m_fParametric = 0.0f;
    rxChallenge.m_uProgress = 0;
    rxChallenge.m_bReadyToEnd = false;
}

} // namespace
} // namespace ZT_StatTracker_Survival_Local


ZT_StatTracker_SurvivalState& ZT_StatTracker_GetSurvivalState() { return ZT_StatTracker_Survival_Local::g_xState; }

// Assigns over the one state object, so references from ZT_StatTracker_GetSurvivalState stay
// valid, while the challenge order it held is freed. The installed neighbours are not changed.
void ZT_StatTracker_TestResetSurvival() { ZT_StatTracker_Survival_Local::g_xState = ZT_StatTracker_SurvivalState(); }

// The pointer is borrowed, not owned: the object must outlive its use here, until another Set
// replaces it.
void ZT_StatTracker_SurvivalNeighbours::Set(ZT_StatTracker_SurvivalNeighbours* pxNeighbours)
{
    using namespace ZT_StatTracker_Survival_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_StatTracker_SurvivalNeighbours& ZT_StatTracker_SurvivalNeighbours::Get() { return *ZT_StatTracker_Survival_Local::g_pxNeighbours; }

// -- Wave challenges ----------------------------------------------------------------

void ZT_StatTracker::InitialiseWaveChallenges()
{
    using namespace ZT_StatTracker_Survival_Local;
    // Comes before the early return so that clients and repeated calls also drop the old
    // challenge. An existing order is kept, and a second call does not restart the draw.
    g_xState.m_xChallenge = ZT_StatTracker_WaveChallenge();
    if (g_xState.m_pxChallengeOrder || !ZT_Settings::s_bIsServer || !ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()))
        return;
    int iCount = 0;
    for (Shared_Blueprint_ChildIterator xIt(kuStats, kuWaveChallengeParent, false); xIt.GetBlueprint(); xIt.Next())
        ++iCount;
    // With no wave-challenge blueprints the order stays null, and DrawChallenge treats that as
    // nothing to draw.
    if (iCount > 0)
        g_xState.m_pxChallengeOrder = std::make_unique<Tolva_PrimeSearch>(iCount);
}

void ZT_StatTracker::DestroyWaveChallenges()
{
    using namespace ZT_StatTracker_Survival_Local;
    // Dropping the order makes the next InitialiseWaveChallenges count the blueprints again
    // instead of keeping the old size.
    g_xState.m_pxChallengeOrder.reset();
    g_xState.m_xChallenge = ZT_StatTracker_WaveChallenge();
}

void ZT_StatTracker::ServerBeginWaveChallenge(Tolva_Message const* pxMessage)
{
    using namespace ZT_StatTracker_Survival_Local;
    // The message carries the hash of the previous challenge. If it cannot be read, or nothing can
    // be drawn, the function returns before the current challenge is touched and nothing is sent.
    unsigned int uPrevious = 0;
    if (!ReadWord(pxMessage, uPrevious))
        return;
    Tolva_Blueprint const* const pxChallenge = DrawChallenge(uPrevious);
    if (!pxChallenge)
        return;
    StartChallenge(pxChallenge->GetHashID());
    ReadChallenge(*pxChallenge);
    unsigned char aucPayload[4];
    // Just the hash is sent; ClientBeginWaveChallenge looks up name, timer and target in its own
    // blueprints, so both ends need the same data.
    Tolva_ByteOrder::StoreLittleEndian(aucPayload, pxChallenge->GetHashID(), 4);
    ZT_StatTracker_Neighbours::Get().SendToPlayer(kusBeginWaveChallenge, kuAllClients, 0u, aucPayload, 4);
}

void ZT_StatTracker::ClientBeginWaveChallenge(Tolva_Message const* pxMessage)
{
    using namespace ZT_StatTracker_Survival_Local;
    unsigned int uChallenge = 0;
    if (!ReadWord(pxMessage, uChallenge))
        return;
    // Runs before the lookup, so the challenge counts as in progress even when its blueprint is
    // unknown here.
    StartChallenge(uChallenge);
    if (Tolva_Blueprint const* const pxChallenge = StatsBlueprint(uChallenge))
        ReadChallenge(*pxChallenge);
}

// EndWaveChallenge leaves the in-progress flag, the outcome and the hash standing; this is what
// returns a client to the idle state.
void ZT_StatTracker::ClientClearWaveChallenge() { ZT_StatTracker_Survival_Local::g_xState.m_xChallenge = ZT_StatTracker_WaveChallenge(); }

void ZT_StatTracker::EndWaveChallenge(Tolva_Message const* pxMessage)
{
    using namespace ZT_StatTracker_Survival_Local;
    ZT_StatTracker_WaveChallenge& rxChallenge = Challenge();
    bool const bServer = ZT_Settings::s_bIsServer;
    // The server and a solo survival game must have been marked ready first. Other clients skip
    // this test and act on the outcome message when it arrives.
    if ((bServer || ZT_StatTracker_ConsoleNeighbours::Get().IsSoloSurvival()) && !rxChallenge.m_bReadyToEnd)
        return;
    // Clearing the mark makes a repeated call on the server or in solo survival return above, so
    // one challenge is not rewarded twice.
    rxChallenge.m_bReadyToEnd = false;
    if (bServer && !rxChallenge.m_bCompleted && !rxChallenge.m_bFailed)
    {
        // The test is for equality: 5 of 5 completes, 4 of 5 fails. The clients receive the result
        // as a single byte, 1 or 0, and do not compare progress themselves.
        rxChallenge.m_bCompleted = rxChallenge.m_uProgress == rxChallenge.m_uTarget;
        rxChallenge.m_bFailed = !rxChallenge.m_bCompleted;
        unsigned char const ucOutcome = rxChallenge.m_bCompleted ? 1 : 0;
        ZT_StatTracker_Neighbours::Get().SendToPlayer(kusEndWaveChallenge, kuAllClients, 0u, &ucOutcome, 1);
    }
    else
    {
        // Completion is the starting assumption for a call without an outcome byte; a byte in the
        // message overrides it and sets both flags.
        rxChallenge.m_bCompleted = true;
        // Any byte but 0 is a completion: an outcome never both completes
        // and fails the challenge.
        if (pxMessage && pxMessage->pData && pxMessage->uDataSize >= 1)
        {
            rxChallenge.m_bCompleted = *static_cast<unsigned char const*>(pxMessage->pData) != 0;
            rxChallenge.m_bFailed = !rxChallenge.m_bCompleted;
        }
    }
    if (rxChallenge.m_bFailed)
        PlayChallengeSound(kuSoundFail);
    // A failed challenge stops here, after its sound; everything below is the reward.
    if (!rxChallenge.m_bCompleted)
        return;
    Tolva_Blueprint const* const pxChallenge = StatsBlueprint(rxChallenge.m_uCurrent);
    // An unknown blueprint or a missing XP parameter awards 0, but the completion event and sound
    // still follow.
    AwardChallengeXP(pxChallenge ? pxChallenge->GetParameterAsInt(Tolva_GetHashID("XP"), 0) : 0);
    Shared_StatTracker::HandleEvent(kuChallengeCompletedEvent, 1);
    PlayChallengeSound(kuSoundComplete);
}

bool ZT_StatTracker::IsWaveChallengeInProgress() { return ZT_StatTracker_Survival_Local::Challenge().m_bInProgress; }
bool ZT_StatTracker::IsWaveChallengeCompleted() { return ZT_StatTracker_Survival_Local::Challenge().m_bCompleted; }
bool ZT_StatTracker::IsWaveChallengeFailed() { return ZT_StatTracker_Survival_Local::Challenge().m_bFailed; }
// Still gives the last challenge's hash after it has ended, until it is cleared or replaced; 0
// means none has begun since the last reset.
unsigned int ZT_StatTracker::GetWaveChallenge() { return ZT_StatTracker_Survival_Local::Challenge().m_uCurrent; }

