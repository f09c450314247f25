// The statistics core's side of survival's wave challenges and of the
// shooting range: the challenge's time and the moment it may end, its clearing, the message
// intake's 0x803C-0x803E (drawn, begun and decided in
// ZT_StatTracker_Survival.cpp) and 0x807A (a session's start and finish,
// its totals in ZT_StatTracker_Range.cpp), and the results screen after its
// delay.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Survival.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>

namespace ZT_StatTracker_Challenges_Local
{
namespace
{
// Wave-challenge and shooting-range messages come in through two handlers, while two update
// functions do the timed work; all of them share the survival state. The challenge update counts
// time down on server and client alike, but only the server marks a challenge ready and addresses
// an end message to itself, which the challenge handler turns into the outcome. A scored range
// finish computes its totals, queues the results screen and then closes the session, and the
// end-screen update opens that screen once its delay has run out.
typedef ZT_StatTracker_Neighbours N;
// Caps the remaining time on updates that count down, so a larger starting value drops to 60 on
// the first counted update: 90 less a 0.5 step is stored as 60, not 89.5.
constexpr float kfMaxTimeRemaining = 60.0f;
constexpr unsigned int kuNoPlayer = 999;
constexpr unsigned int kuChallengeActivatedSound = 0;
constexpr unsigned int kuPractice = 3;
constexpr unsigned char kucRangeStart = 0;
constexpr unsigned char kucRangeFinish = 1;
constexpr unsigned char kucRangeAbandon = 2;

ZT_StatTracker_SurvivalState& Survival() { return ZT_StatTracker_GetSurvivalState(); }

// The null data and zero size mean these messages carry nothing but their ID, so a receiver must
// act on the ID alone.
void SendChallengeMessage(unsigned short usID, unsigned int uDestination, unsigned int uSender)
{
    N::Get().SendToPlayer(usID, uDestination, uSender, nullptr, 0);
}

// A timed challenge that made progress runs out; progress reaching the
// target ends it; so does the wave's last enemy once no attack is pending.
bool MayEnd(ZT_StatTracker_WaveChallenge const& rxChallenge)
{
    // The exact comparison with zero works because the countdown clamps to exactly 0: with 0.01
    // seconds left of 30 and a 0.03 step, the remainder becomes 0 and 0 / 30 is 0. A challenge
    // with no progress yet cannot end this way.
    if (rxChallenge.m_bHasTimer && rxChallenge.m_uProgress > 0 && rxChallenge.m_fParametric == 0.0f)
        return true;
    if (rxChallenge.m_uProgress == rxChallenge.m_uTarget)
        return true;
    return ZT_Settings::GetGameModeRules().GetEnemiesRemaining() <= 0 && ZT_StatTracker::GetNumScoreNodes() == 0;
}

void StartRangeSession(unsigned char ucType)
{
    // Types 0 to 3 pass, practice included. A refusal returns before anything is changed, so the
    // current range type stays as it was.
    if (ucType > kuPractice)
    {
        Tolva_CommandConsole::Printf("Statistics: a shooting-range session of type %u: refused", ucType);
        return;
    }
    Shared_StatTracker::HandleEvent(133u, 1);
    ZT_StatTracker::SetShootingRangeType(ucType);
    N& rxNeighbours = N::Get();
    rxNeighbours.StartShootingRangeHUD(ucType);
    rxNeighbours.RequestOnlineSinglePlayerStats();
}

// Practice scores nothing, and a finish without a session has nothing to
// score.
void FinishRangeSession()
{
    // Only types 0 to 2 are scored. The early return does not end the session: the message handler
    // still calls EndRangeSession afterwards.
    if (ZT_StatTracker::GetShootingRangeType() >= kuPractice)
        return;
    // The totals come first because they supply the final score shown below, and they may also set
    // the delay that the queued results screen waits for.
    int const iFinal = ZT_StatTracker::UpdateShootingRangeTotalStats();
    Survival().m_bSessionEndScreenQueued = true;
    N::Get().ShowShootingRangeResult(Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_HEAD_SHOTS, 0),
                                     Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_ORGAN_SHOTS, 0),
                                     Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_ATTACKS_MISSED, 0),
                                     iFinal);
}

void EndRangeSession()
{
    N& rxNeighbours = N::Get();
    rxNeighbours.EmptyPlayerFeed();
    Shared_StatTracker::HandleEvent(134u, 1);
    // The flag is true here right after a scored finish, since FinishRangeSession has just set it.
    // The range type is reset only afterwards, because scoring depends on it.
    rxNeighbours.EndShootingRangeHUD(Survival().m_bSessionEndScreenQueued);
    ZT_StatTracker::SetShootingRangeType(ZT_StatTracker::kuNoRangeSession);
}

void BeginWaveChallenge(Tolva_Message const& rxMessage)
{
    // A payload under 4 bytes is still handed to the begin functions; it only keeps the activation
    // sound from playing.
    bool const bWhole = rxMessage.pData && rxMessage.uDataSize >= 4;
    if (ZT_Settings::s_bIsServer)
        ZT_StatTracker::ServerBeginWaveChallenge(&rxMessage);
    else
        ZT_StatTracker::ClientBeginWaveChallenge(&rxMessage);
    if (!bWhole)
        return;
    // A sound identifier of 0 means that there is nothing to play.
    if (unsigned int const uSound = ZT_StatTracker_GetState().m_auChallengeSounds[kuChallengeActivatedSound])
        N::Get().PlaySoundEvent(uSound);
}
} // namespace
} // namespace ZT_StatTracker_Challenges_Local

void ZT_StatTracker_ShutdownChallenges()
{
    // Only a server with a running challenge has something to clear and announce; a client does
    // nothing here.
    if (ZT_Settings::s_bIsServer && ZT_StatTracker::IsWaveChallengeInProgress())
        ZT_StatTracker::ServerClearWaveChallenge();
}

void ZT_StatTracker::ServerClearWaveChallenge()
{
    using namespace ZT_StatTracker_Challenges_Local;
    // The server clears its own state, then tells the remote clients. The target matters: a server
    // answers this same message by calling this function, so a copy coming back to it would be
    // announced again.
    ClientClearWaveChallenge();
    SendChallengeMessage(kusClearWaveChallenge, TOLVA_MSGTARGET_REMOTE_CLIENTS, kuNoPlayer);
}

void ZT_StatTracker_UpdateWaveChallenge()
{
    using namespace ZT_StatTracker_Challenges_Local;
    ZT_StatTracker_WaveChallenge& rxChallenge = Survival().m_xChallenge;
    if (!rxChallenge.m_bInProgress)
        return;
    float& rfRemaining = rxChallenge.m_afTimer[0];
    float const fLimit = rxChallenge.m_afTimer[1];
    // The clock stands still until the first progress. From then on 30 seconds less a 0.5 step
    // gives 29.5, and an overshoot stops at 0.
    if (rxChallenge.m_bHasTimer && rxChallenge.m_uProgress > 0)
        rfRemaining = std::clamp(rfRemaining - Tolva_Timers::GetGameTime(), 0.0f, kfMaxTimeRemaining);
    // A decided challenge shows a full or an empty bar, whatever time is left. A running one shows
    // the fraction left, 15 of 30 seconds giving 0.5, and a limit of 0 gives 0 instead of a
    // division by zero.
    if (rxChallenge.m_bCompleted)
        rxChallenge.m_fParametric = rxChallenge.m_bFailed ? 0.0f : 1.0f;
    else
        rxChallenge.m_fParametric = fLimit > 0.0f ? rfRemaining / fLimit : 0.0f;
    if (!ZT_Settings::s_bIsServer)
        return;
    // This test comes before the one that sets the flag, so the end message goes out one update
    // after the challenge becomes ready. MayEnd in turn needs the fraction computed above in the
    // same update.
    if (rxChallenge.m_bReadyToEnd)
        SendChallengeMessage(ZT_StatTracker::kusEndWaveChallenge, TOLVA_MSGTARGET_SERVER, kuNoPlayer);
    if (!rxChallenge.m_bCompleted && !rxChallenge.m_bFailed && MayEnd(rxChallenge))
        rxChallenge.m_bReadyToEnd = true;
}

void ZT_StatTracker_UpdateRangeEndScreen()
{
    using namespace ZT_StatTracker_Challenges_Local;
    ZT_StatTracker_SurvivalState& rxState = Survival();
    if (!rxState.m_bSessionEndScreenQueued)
        return;
    // With a delay of 1.0 and frames of 0.25 the screen opens on the fourth update, when the timer
    // reaches 0. A delay of 0 opens it on the first.
    rxState.m_xRange.m_fEndScreenTimer -= Tolva_Timers::GetFrameTime();
    if (rxState.m_xRange.m_fEndScreenTimer > 0.0f)
        return;
    // Dropping the flag makes each queued result open the screen once.
    rxState.m_bSessionEndScreenQueued = false;
    N::Get().OpenShootingRangeResults();
}

void ZT_StatTracker_HandleChallengeMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_StatTracker_Challenges_Local;
    switch (rxMessage.usMsgID)
    {
    case ZT_StatTracker::kusBeginWaveChallenge:
        BeginWaveChallenge(rxMessage);
        return;
    case ZT_StatTracker::kusClearWaveChallenge:
        if (ZT_Settings::s_bIsServer)
            ZT_StatTracker::ServerClearWaveChallenge();
        else
            ZT_StatTracker::ClientClearWaveChallenge();
        return;
    // Any ID other than begin and clear is treated as the end of the challenge, so callers must
    // pass in challenge messages only.
    default:
        ZT_StatTracker::EndWaveChallenge(&rxMessage);
        return;
    }
}

void ZT_StatTracker_HandleRangeSessionMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_StatTracker_Challenges_Local;
    // Byte 4 selects the action and byte 0 holds the range type, which only a start uses: 2, 0, 0,
    // 0, 0 starts a pistol session. A payload that cannot be read is ignored.
    unsigned char aucPayload[5] = {};
    if (!ZT_StatTracker_ReadPayload(rxMessage, aucPayload, sizeof aucPayload))
        return;
    switch (aucPayload[4])
    {
    case kucRangeStart:
        StartRangeSession(aucPayload[0]);
        return;
    case kucRangeFinish:
        // Scoring must run before the session is closed, because closing resets the range type
        // that FinishRangeSession checks. Abandoning skips scoring and so queues no results
        // screen.
        FinishRangeSession();
        EndRangeSession();
        return;
    case kucRangeAbandon:
        EndRangeSession();
        return;
    default:
        return;
    }
}

void ZT_StatTracker::Platform_StatCallBack(unsigned int, Tolva_Value const&) {}
void ZT_StatTracker::Render() {}
void ZT_StatTracker::RenderDebugInfo() {}
