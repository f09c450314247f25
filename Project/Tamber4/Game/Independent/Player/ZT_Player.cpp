/*
 * Runs one local player's lifetime, messages, frame update and camera queries. The constructor
 * lists the player and hooks the audio listener, and the destructor undoes both. Messages either
 * go to the puppet, change the player's own flags, or pass to a handler for their kind. Update
 * feeds UpdatePlayer two time steps, and nothing there advances until the player is active and the
 * game has a start time.
 */
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <cstring>

Tolva_EntityHashTable<ZT_Player> ZT_Player::s_xList;

// The base classes are built first, so GetGuid is already valid for the members initialised from
// it. The listener callback is static and shared, so a second player merely installs the same
// function again.
ZT_Player::ZT_Player(unsigned int uPlayerGuid)
    : Tolva_Entity(kusClassID, uPlayerGuid), Tolva_Entity_Player(kusClassID, uPlayerGuid, false), m_uPlayerGuid(GetGuid()),
      m_xSpawnHandler(GetGuid())
{
    m_xHUDManager.Initialise();
    s_xList.AddEntity(this);
    s_bIsUsingSpectatorCamera = false;
    Tolva_Audio_System::SetListenerUpdateCallback(&ZT_Player::ApplyListenerOverride);
}

ZT_Player::~ZT_Player()
{
    // Removal goes by guid, so without this identity test a player could unlist another one
    // registered under the same guid.
    if (s_xList.FindEntity(GetGuid(), false) == this)
        s_xList.RemoveEntity(GetGuid());
    m_xHUDManager.Shutdown();
    ResetCamera();
    // Tested after the removal above, so only the last player to go takes the shared callback
    // away.
    if (s_xList.GetCount() == 0)
        Tolva_Audio_System::SetListenerUpdateCallback(nullptr);
}

void ZT_Player::Reset()
{
    m_bActive = false;
    // Sets guid and pointer directly. SetPuppetGuid would return early if the guid were already
    // 999 and leave the old pointer in place.
    SetActor(kuNoGuid, nullptr);
    if (m_pxPhaseBulletCam)
        m_pxPhaseBulletCam->Shutdown(false);
    if (m_pxBulletCam)
        m_pxBulletCam->Shutdown(false);
    // Also clears the shared flag and the shot path's node count.
    SetBulletCamActive(false);
    m_xSpawnHandler.Reset();
    m_fBulletCamThreshold = 0.0f;
    m_fBulletCamThresholdTime = 0.0f;
    // Elapsed and duration both at 0 count as a finished ramp, so the score multiplier reads 1.
    m_fMultiplierStart = 1.0f;
    m_fMultiplierElapsed = 0.0f;
    m_fMultiplierDuration = 0.0f;
    m_uLastBulletCamOption = 0;
    m_fPauseTime = 0.0f;
    m_xThreatSummary.Reset();
    m_bBulletCamInUse = false;
    s_bIsUsingSpectatorCamera = false;
}

ZT_ClientEntity_Actor* ZT_Player::GetActor() const
{
    // The guid is looked up on each call, so an actor that appears after its guid was set is
    // found. The stored pointer serves only when that lookup fails.
    if (m_uActorGuid != kuNoGuid)
        if (ZT_ClientEntity_Actor* const pxPuppet = ZT_ClientEntity_Actor::FindActor(m_uActorGuid))
            return pxPuppet;
    return m_pxActor;
}

void ZT_Player::SetPuppetGuid(unsigned int uPuppetGuid)
{
    // Repeating the current guid changes nothing: the pointer from SetActor, the phase camera and
    // the active flag all stay as they are.
    if (uPuppetGuid == m_uActorGuid)
        return;
    m_pxActor = nullptr;
    m_uActorGuid = uPuppetGuid;
    if (m_pxPhaseBulletCam)
        m_pxPhaseBulletCam->Reset();
    m_bActive = uPuppetGuid != kuNoGuid;
}

bool ZT_Player::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    // These concern the body rather than the player, so the puppet answers them; without one the
    // message is reported as unhandled.
    case kusMsgForceState:
    case kusMsgResetHeartrate:
    case kusMsgOverwatchRoleSwap:
    {
        ZT_ClientEntity_Actor* const pxPuppet = ZT_ClientEntity_Actor::FindActor(m_uActorGuid);
        return pxPuppet ? pxPuppet->HandleMessage(pxMessage) : false;
    }
    case kusMsgPlayerInitialise:
        m_bActive = true;
        return true;
    case kusMsgSpectateOnJoin:
        m_bActive = true;
        m_bTargetUpdate = true;
        return true;
    // Claimed with no effect, which keeps it from the base handler. The similarly named 0x80E0
    // below is the one that is acted on.
    case kusMsgSynchronisedBulletCam:
        return true;
    case kusMsgChallengeDecision:
        return ZT_Challenge_Activation_Handler::HandleDecisionMessage(*pxMessage);
    case kusMsgWaveDescription:
    case kusMsgDisplayRoundStats:
        return HandleHUDMessage(*pxMessage);
    case kusMsgAddTutorialPrompt:
    case kusMsgRemoveTutorialPrompt:
        return HandleTutorialMessage(*pxMessage);
    case kusMsgStatisticsEvent:
    case kusMsgChallengeStatisticReset:
        return HandleStatisticsMessage(*pxMessage);
    case kusMsgRotateMap:
        ZT_Game::StartNextGame();
        return true;
    case kusMsgSynchroniseBulletCam:
        return HandleBulletCamSynchronisation(*pxMessage);
    case kusMsgRelayTowerActive:
    case kusMsgRelayTowerInactive:
        return HandleRelayTowerMessage(*pxMessage);
    case kusMsgTag:
        return HandleTagMessage(*pxMessage);
    default:
        return Tolva_Entity::HandleMessage(pxMessage);
    }
}

void ZT_Player::Update()
{
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    // The second step is scaled by the game time scale, so ramps slow with the game while spawn
    // and pause times follow the frame time.
    UpdatePlayer(fFrameTime, fFrameTime * Tolva_Timers::GetGameTimeScale());
}

void ZT_Player::UpdatePlayer(float fFrameTime, float fGameStep)
{
    if (!m_bActive || ZT_Game_Core::GetGameStartTime() == 0.0f)
        return;
    UpdateThreatSummary();
    if (m_fBulletCamThresholdTime > 0.0f)
    {
        // With 0.5 seconds left and steps of 0.3, the first leaves 0.2 and the second goes below
        // zero, which clears both the time and the threshold.
        m_fBulletCamThresholdTime -= fGameStep;
        if (m_fBulletCamThresholdTime <= 0.0f)
        {
            m_fBulletCamThresholdTime = 0.0f;
            m_fBulletCamThreshold = 0.0f;
        }
    }
    if (m_fMultiplierElapsed < m_fMultiplierDuration)
    {
        m_fMultiplierElapsed += fGameStep;
        // A ramp of zero duration is already finished, so this block is skipped until a new one is
        // set.
        if (m_fMultiplierElapsed >= m_fMultiplierDuration)
            SetBulletCamScoreMultiplierRamp(1.0f, 0.0f);
    }
    m_xSpawnHandler.Update(fFrameTime);
    // The spawn system is shared, so only the core's local player drives it, not every player that
    // updates.
    if (ZT_Game_Core::GetLocalPlayer() == this)
        ZT_SpawnSystem::Update();
    if (ZT_Game_Core::IsPaused())
        m_fPauseTime += fFrameTime;
    // The change stays raised until the read flag is set as well.
    if (s_bRankChanged && s_bLongShotRankRead)
        s_bRankChanged = false;
    // A hit raised during a frame stays visible for one full update.
    if (s_bSniperHitPlayer && s_bSniperHitPlayerLastFrame)
        s_bSniperHitPlayer = false;
    // A hit raised before update N is recorded here at N and dropped at N+1, which also records
    // false, so a later hit again gets its full update.
    s_bSniperHitPlayerLastFrame = s_bSniperHitPlayer;
}

void ZT_Player::UpdateThreatSummary()
{
    m_xThreatSummary.Update();
    AIThreat xThreat;
    xThreat.iGeneralState = m_xThreatSummary.GetCurrentState();
    xThreat.iAlertState = static_cast<int>(m_xThreatSummary.GetCurrentAlertState());
    xThreat.iNumAggressive = static_cast<int>(m_xThreatSummary.GetNumAggressiveEnemies());
    xThreat.iNumAlerted = static_cast<int>(m_xThreatSummary.GetNumAlertedEnemies());
    xThreat.iNumSuspicious = static_cast<int>(m_xThreatSummary.GetNumSuspiciousEnemies());
    xThreat.iNumInvestigating = static_cast<int>(m_xThreatSummary.GetNumInvestigatingEnemies());
    xThreat.iNumHiding = static_cast<int>(m_xThreatSummary.GetNumHidingEnemies());
    xThreat.iNumCanSee = static_cast<int>(m_xThreatSummary.GetNumCanSeeEnemies());
    // Replaces the whole set, so counts given through SetAIThreat last only until the next active
    // update.
    m_xAIThreat = xThreat;
}

float ZT_Player::GetCurrentBulletCamScoreMultiplier() const
{
    // Also guards the division below, since a zero duration always returns here.
    if (m_fMultiplierElapsed >= m_fMultiplierDuration)
        return 1.0f;
    float const fT = m_fMultiplierElapsed / m_fMultiplierDuration;
    // The square makes the fall slow at first: from 3 over 2 seconds, the value after 1 second is
    // 3 - 2 x 0.25 = 2.5.
    return m_fMultiplierStart + (1.0f - m_fMultiplierStart) * fT * fT;
}

void ZT_Player::SendPlayerConnectedMsg(bool bFlag) const
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPlayerConnected, 8, 0, nullptr);
    if (!pxMessage)
        return;
    // Zeroed first, so the three bytes after the flag go out as 0.
    unsigned char aucPayload[8] = {};
    unsigned int const uGuid = GetNetworkGuid();
    std::memcpy(aucPayload, &uGuid, sizeof uGuid);
    aucPayload[4] = bFlag ? 1 : 0;
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = uGuid;
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Player::IsPaused() const
{
    ZT_ClientEntity_PlayerInfo const* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(GetPlayerGuid(), true);
    return pxInfo && pxInfo->IsPaused();
}

void ZT_Player::SendPlayerPausedMessage(bool bPaused)
{
    bool const bRecordOnly = ZT_Settings::GetGameModeRules().IsAdversarialMP() || ZT_Settings::IsCampaignCOOPWithClient() ||
                             (!ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsPausableCOOP());
    if (bRecordOnly)
    {
        // Without a client info the pause is recorded nowhere, and still no message is sent.
        if (ZT_ClientEntity_PlayerInfo* const pxInfo = ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(GetPlayerGuid(), true))
            pxInfo->SetPaused(bPaused);
        return;
    }
    // The message id alone tells pause from unpause; there is no payload.
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(bPaused ? kusMsgPlayerPaused : kusMsgPlayerUnpaused, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    pxMessage->uEntityGuid = GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

bool ZT_Player::SetBulletCamera(ZT_Camera_Handler*, ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uNodeCount,
                                unsigned int uFirerGuid, unsigned int uShotTicket, unsigned int, unsigned int, float fScore,
                                bool bSynchronise, bool, unsigned int uItemHash, unsigned int)
{
    if (!m_pxBulletCam)
        return false;
    bool const bStarted =
        m_pxBulletCam->TryInitialise(pxNodes, uNodeCount, uFirerGuid, uShotTicket, uItemHash, bSynchronise, fScore);
    // A refused start leaves the active flag and node count as they were.
    if (bStarted)
    {
        SetBulletCamActive(true);
        m_uBulletCamShotPathNodes = m_pxBulletCam->GetPathNodeCount();
    }
    return bStarted;
}

bool ZT_Player::IsMeleeCamActive() const
{
    return m_bMeleeCamActive || (m_pxCameraHandler && m_pxCameraHandler->GetCurrentCameraType() == CAMERA_MELEE_KILL);
}

bool ZT_Player::IsCutawayCamActive() const
{
    // The special type is a static query not tied to this player, so the player's own handler must
    // first be on the melee kill camera. Forcing the cut-away flag does not make IsMeleeCamActive
    // true.
    return m_bCutawayCamActive ||
           (m_pxCameraHandler && m_pxCameraHandler->GetCurrentCameraType() == CAMERA_MELEE_KILL && ZT_Melee_Kill_Camera::IsSpecialType());
}
