// The statistics core's side of survival's wave challenges and of the
// shooting range: their set-up when the statistics start, the challenge's
// time and the moment it may end, its clearing, the range session's start
// and finish, and the results screen after its delay. Drawing, starting and
// deciding a challenge and a session's totals are the challenge hooks'.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ChallengeHooks.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstdint>

namespace ZT_StatTracker_Challenges_Local
{
namespace
{
typedef ZT_StatTracker_Neighbours N;
typedef ZT_StatTracker_ShootingRange Range;
constexpr unsigned int kuWaveChallengeParent = 0x84A38FFCu;
constexpr unsigned int kuRangeType = 0xFB8B33BAu;
constexpr unsigned int kuRangeBlueprint = 0xCE654F18u;
constexpr float kfMaxTimeRemaining = 60.0f;
constexpr unsigned int kuNoPlayer = 999;
constexpr unsigned int kuChallengeActivatedSound = 0;
constexpr unsigned char kucRangeStart = 0;
constexpr unsigned char kucRangeFinish = 1;
constexpr unsigned char kucRangeAbandon = 2;

ZT_StatTracker_ChallengeHooks g_xDefaultHooks;
ZT_StatTracker_ChallengeHooks* g_pxHooks = &g_xDefaultHooks;

void CreateChallengeOrder(ZT_StatTracker_State& rxState)
{
    if (!ZT_Settings::s_bIsServer || !ZT_GameMode::IsSurvival(ZT_Settings::GetGameMode()) || rxState.m_pxChallengeOrder)
        return;
    int iCount = 0;
    for (Shared_Blueprint_ChildIterator it(ZT_StatTracker::kuStatsType, kuWaveChallengeParent, false); it.GetBlueprint();
         it.Next())
        ++iCount;
    if (iCount > 0)
        rxState.m_pxChallengeOrder = std::make_unique<Tolva_PrimeSearch>(iCount);
}

void ReadRangeSettings(Range& rxRange)
{
    if (Tolva_Blueprint const* pxRange = Tolva_Blueprint_System::GetBlueprintByHashID(kuRangeType, kuRangeBlueprint))
    {
        rxRange.m_uTargetActiveState = pxRange->GetParameterAsHash(0xC26FB94Bu, 0u);
        rxRange.m_fTargetTime = pxRange->GetParameterAsFloat(0x79E2DED3u, 6.0f);
        rxRange.m_fScoreMultiplier = pxRange->GetParameterAsFloat(0x97E32DD3u, 100.0f);
        rxRange.m_fMinTimeBonus = pxRange->GetParameterAsFloat(0x5256DB60u, 1.0f);
        rxRange.m_fMaxTimeBonus = pxRange->GetParameterAsFloat(0x360FB08Eu, 2.0f);
    }
    rxRange.m_uRangeType = Range::kuNone;
    rxRange.m_aiCommandPosts[0] = rxRange.m_aiCommandPosts[1] = 0;
    rxRange.m_bEndScreenPending = false;
    rxRange.m_fEndScreenTimer = 0.0f;
    rxRange.m_fDifficultyMultiplier = 1.0f;
}

void SendChallengeMessage(unsigned short usID, unsigned int uDestination, unsigned int uSender)
{
    N::Get().SendToPlayer(usID, uDestination, uSender, nullptr, 0);
}

// A timed challenge that made progress runs out; progress reaching the
// target ends it; so does the wave's last enemy once no attack is pending.
bool MayEnd(ZT_StatTracker_WaveChallenge const& rxChallenge)
{
    if (rxChallenge.m_bHasTimer && rxChallenge.m_uProgress > 0 && rxChallenge.m_fParametric == 0.0f)
        return true;
    if (rxChallenge.m_uProgress == rxChallenge.m_uTarget)
        return true;
    return ZT_Settings::GetGameModeRules().GetEnemiesRemaining() <= 0 && ZT_StatTracker::GetNumScoreNodes() == 0;
}

void StartRangeSession(Range& rxRange, unsigned char ucType)
{
    if (ucType > Range::kuPractice)
    {
        Tolva_CommandConsole::Printf("Statistics: a shooting-range session of type %u: refused", ucType);
        return;
    }
    Shared_StatTracker::HandleEvent(133u, 1);
    rxRange.m_uRangeType = ucType;
    N& rxNeighbours = N::Get();
    rxNeighbours.StartShootingRangeHUD(ucType);
    rxNeighbours.RequestOnlineSinglePlayerStats();
}

// Practice scores nothing, and a finish without a session has nothing to
// score.
void FinishRangeSession(Range& rxRange)
{
    if (rxRange.m_uRangeType >= Range::kuPractice)
        return;
    int const iFinal = ZT_StatTracker_ChallengeHooks::Get().UpdateShootingRangeTotalStats();
    rxRange.m_bEndScreenPending = true;
    N::Get().ShowShootingRangeResult(Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_HEAD_SHOTS, 0),
                                     Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_ORGAN_SHOTS, 0),
                                     Shared_StatTracker::GetCurrentStatisticAsInt(uZT_STAT_SHOOTING_RANGE_CURRENT_ATTACKS_MISSED, 0),
                                     iFinal);
}

void EndRangeSession(Range& rxRange)
{
    N& rxNeighbours = N::Get();
    rxNeighbours.EmptyPlayerFeed();
    Shared_StatTracker::HandleEvent(134u, 1);
    rxNeighbours.EndShootingRangeHUD(rxRange.m_bEndScreenPending);
    rxRange.m_uRangeType = Range::kuNone;
}
} // namespace
} // namespace ZT_StatTracker_Challenges_Local

void ZT_StatTracker_ChallengeHooks::Set(ZT_StatTracker_ChallengeHooks* pxHooks)
{
    using namespace ZT_StatTracker_Challenges_Local;
    g_pxHooks = pxHooks ? pxHooks : &g_xDefaultHooks;
}
ZT_StatTracker_ChallengeHooks& ZT_StatTracker_ChallengeHooks::Get() { return *ZT_StatTracker_Challenges_Local::g_pxHooks; }
ZT_StatTracker_WaveChallenge& ZT_StatTracker_ChallengeHooks::GetWaveChallenge() { return ZT_StatTracker_GetState().m_xChallenge; }
ZT_StatTracker_ShootingRange& ZT_StatTracker_ChallengeHooks::GetShootingRange() { return ZT_StatTracker_GetState().m_xRange; }
Tolva_PrimeSearch* ZT_StatTracker_ChallengeHooks::GetChallengeOrder() { return ZT_StatTracker_GetState().m_pxChallengeOrder.get(); }

void ZT_StatTracker_InitialiseChallenges(ZT_StatTracker_State& rxState)
{
    using namespace ZT_StatTracker_Challenges_Local;
    rxState.m_xChallenge = ZT_StatTracker_WaveChallenge();
    CreateChallengeOrder(rxState);
    ReadRangeSettings(rxState.m_xRange);
}

void ZT_StatTracker_ShutdownChallenges(ZT_StatTracker_State& rxState)
{
    if (ZT_Settings::s_bIsServer && rxState.m_xChallenge.m_bInProgress)
        ZT_StatTracker::ServerClearWaveChallenge();
    rxState.m_pxChallengeOrder.reset();
}

void ZT_StatTracker::ServerClearWaveChallenge()
{
    using namespace ZT_StatTracker_Challenges_Local;
    ZT_StatTracker_GetState().m_xChallenge = ZT_StatTracker_WaveChallenge();
    SendChallengeMessage(kusClearWaveChallenge, TOLVA_MSGTARGET_REMOTE_CLIENTS, kuNoPlayer);
}

void ZT_StatTracker_UpdateWaveChallenge(ZT_StatTracker_State& rxState)
{
    using namespace ZT_StatTracker_Challenges_Local;
    ZT_StatTracker_WaveChallenge& rxChallenge = rxState.m_xChallenge;
    if (!rxChallenge.m_bInProgress)
        return;
    float& rfRemaining = rxChallenge.m_afTimer[0];
    float const fLimit = rxChallenge.m_afTimer[1];
    if (rxChallenge.m_bHasTimer && rxChallenge.m_uProgress > 0)
        rfRemaining = std::clamp(rfRemaining - Tolva_Timers::GetGameTime(), 0.0f, kfMaxTimeRemaining);
    if (rxChallenge.m_bCompleted)
        rxChallenge.m_fParametric = rxChallenge.m_bFailed ? 0.0f : 1.0f;
    else
        rxChallenge.m_fParametric = fLimit > 0.0f ? rfRemaining / fLimit : 0.0f;
    if (!ZT_Settings::s_bIsServer)
        return;
    if (rxChallenge.m_bReadyToEnd)
        SendChallengeMessage(ZT_StatTracker::kusEndWaveChallenge, TOLVA_MSGTARGET_SERVER, kuNoPlayer);
    if (!rxChallenge.m_bCompleted && !rxChallenge.m_bFailed && MayEnd(rxChallenge))
        rxChallenge.m_bReadyToEnd = true;
}

void ZT_StatTracker_UpdateRangeEndScreen(ZT_StatTracker_State& rxState)
{
    ZT_StatTracker_ShootingRange& rxRange = rxState.m_xRange;
    if (!rxRange.m_bEndScreenPending)
        return;
    rxRange.m_fEndScreenTimer -= Tolva_Timers::GetFrameTime();
    if (rxRange.m_fEndScreenTimer > 0.0f)
        return;
    rxRange.m_bEndScreenPending = false;
    ZT_StatTracker_Neighbours::Get().OpenShootingRangeResults();
}

void ZT_StatTracker_HandleChallengeMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_StatTracker_Challenges_Local;
    ZT_StatTracker_State& rxState = ZT_StatTracker_GetState();
    ZT_StatTracker_ChallengeHooks& rxHooks = ZT_StatTracker_ChallengeHooks::Get();
    bool const bServer = ZT_Settings::s_bIsServer;
    switch (rxMessage.usMsgID)
    {
    case ZT_StatTracker::kusBeginWaveChallenge:
    {
        uint32_t uChallenge = 0;
        if (!ZT_StatTracker_ReadPayload(rxMessage, &uChallenge, sizeof uChallenge))
            return;
        if (bServer)
            rxHooks.ServerBeginWaveChallenge(rxMessage);
        else
            rxHooks.ClientBeginWaveChallenge(rxMessage);
        if (unsigned int const uSound = rxState.m_auChallengeSounds[kuChallengeActivatedSound])
            N::Get().PlaySoundEvent(uSound);
        return;
    }
    case ZT_StatTracker::kusClearWaveChallenge:
        if (bServer)
            ZT_StatTracker::ServerClearWaveChallenge();
        else
            rxState.m_xChallenge = ZT_StatTracker_WaveChallenge();
        return;
    default:
        rxHooks.EndWaveChallenge(rxMessage);
        return;
    }
}

void ZT_StatTracker_HandleRangeSessionMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_StatTracker_Challenges_Local;
    unsigned char aucPayload[5] = {};
    if (!ZT_StatTracker_ReadPayload(rxMessage, aucPayload, sizeof aucPayload))
        return;
    Range& rxRange = ZT_StatTracker_GetState().m_xRange;
    switch (aucPayload[4])
    {
    case kucRangeStart:
        StartRangeSession(rxRange, aucPayload[0]);
        return;
    case kucRangeFinish:
        FinishRangeSession(rxRange);
        EndRangeSession(rxRange);
        return;
    case kucRangeAbandon:
        EndRangeSession(rxRange);
        return;
    default:
        return;
    }
}

void ZT_StatTracker::Platform_StatCallBack(unsigned int, Tolva_Value const&) {}
void ZT_StatTracker::Render() {}
void ZT_StatTracker::RenderDebugInfo() {}
