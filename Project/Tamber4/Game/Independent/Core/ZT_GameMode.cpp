/*
 * Sets up a mode's rules, then drives its waves, command posts, flags and rounds while it is
 * played. SetUp writes built-in values chosen by mode number, and ReadRules lays blueprint values
 * over them, so SetUp has to run first. OnPlayBegin clears the live state, after which
 * ServerUpdate counts the flag respawns down and watches for the end of a capture-box round.
 * Effects on the rest of the game go through the object Neighbours() returns, or as network
 * messages addressed to the server. Per-team arrays hold two entries, so team numbers are checked
 * before they are used as an index.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_GameMode_Local
{
namespace
{
// The flag base effect starts this far above the flag's start position.
constexpr float kfFlagEffectHeight = 0.05f;

// Stands in while no neighbours are installed, so callers get a reference and need no null test.
// Its answers are the base class defaults.
ZT_GameMode_Neighbours s_xNoNeighbours;

// Command posts live on the server; a client sends them nothing.
void SendToEveryCommandPost(ZT_GameMode_Neighbours& rxNeighbours, unsigned int uMessage)
{
    // The server test sits here so that the activate-all and disable-all calls share it.
    if (!rxNeighbours.IsServer())
        return;
    unsigned int const uPosts = rxNeighbours.GetNumCommandPosts();
    for (unsigned int u = 0; u < uPosts; ++u)
        rxNeighbours.SendCommandPostMessage(u, uMessage);
}

// May give null for a mode without a rules object; the three static count getters turn that into
// 0.
ZT_GameMode const* RulesOf(unsigned int uMode)
{
    return ZT_GameMode_System::GetGameMode(uMode);
}
} // namespace
} // namespace ZT_GameMode_Local

using namespace ZT_GameMode_Local;

ZT_GameMode_Neighbours& ZT_GameMode::Neighbours()
{
    return s_pxNeighbours ? *s_pxNeighbours : s_xNoNeighbours;
}

// Relies on the enum's order: 4 to 13 is one unbroken run, and 15 is named apart because 14, the
// shooting range, lies between.
bool ZT_GameMode::IsAdversarialMP(unsigned int uMode)
{
    return (uMode >= GAMEMODE_TEAM_DEATHMATCH && uMode <= GAMEMODE_LAST_MAN_STANDING) || uMode == GAMEMODE_RIFLE_VS_MG;
}

// Of the adversarial modes this leaves out 5 and 7, which is what makes IsFreeForAll true for
// those two.
bool ZT_GameMode::IsTeamBased(unsigned int uMode)
{
    return uMode == GAMEMODE_TEAM_DEATHMATCH || uMode == GAMEMODE_TEAM_DISTANCE_KING ||
           (uMode >= GAMEMODE_NO_CROSS && uMode <= GAMEMODE_LAST_MAN_STANDING) || uMode == GAMEMODE_RIFLE_VS_MG;
}

// Reads the mode's rules object, so a blueprint's NoOfTeams shows here, while IsTeamBased goes by
// the number alone and can't be changed by data.
unsigned int ZT_GameMode::GetNoOfTeams(unsigned int uMode)
{
    ZT_GameMode const* pxRules = RulesOf(uMode);
    return pxRules ? pxRules->m_uNoOfTeams : 0;
}

unsigned int ZT_GameMode::GetMinPlayers(unsigned int uMode)
{
    ZT_GameMode const* pxRules = RulesOf(uMode);
    return pxRules ? pxRules->m_uMinPlayers : 0;
}

unsigned int ZT_GameMode::GetMaxPlayers(unsigned int uMode)
{
    ZT_GameMode const* pxRules = RulesOf(uMode);
    return pxRules ? pxRules->m_uMaxPlayers : 0;
}

void ZT_GameMode::SetUp(GameMode eMode, char const* szName, unsigned int uBPHash)
{
    // Everything back to its constructed state first: a second set-up (after
    // a shutdown) must not keep a blueprint's rules.
    *this = ZT_GameMode();
    // The neighbours pointer is static, so the reset above leaves it installed.
    m_eMode = eMode;
    m_uBPHash = uBPHash;
    // At most 31 bytes are copied. The reset has zeroed the array, so the last byte stays a
    // terminator even when a longer name is cut. szName must not be null.
    std::strncpy(m_acName, szName, kuNameBytes - 1);
    // A starting value only: the blueprint's "Available" can turn it either way in ReadRules.
    m_bAvailable = eMode != GAMEMODE_UNSUPPORTED && eMode != GAMEMODE_BOMBING_RUN;

    bool const bAdversarial = IsAdversarialMP(eMode);
    // A free-for-all mode counts as one team, so with the built-in rules its players are all
    // looked up under team 0.
    m_uNoOfTeams = IsTeamBased(eMode) ? 2 : 1;
    switch (eMode)
    {
    // The minimum isn't set here, so the member default of 1 stands and survival can be played
    // alone.
    case GAMEMODE_SURVIVAL:
        m_uMaxPlayers = 4;
        m_bWavePlay = true;
        m_bCommandPosts = true;
        m_bSaveCheckpoints = false;
        break;
    case GAMEMODE_OVERWATCH:
        m_uMaxPlayers = 2;
        m_uMinPlayers = 2;
        break;
    case GAMEMODE_SHOOTING_RANGE:
        m_uMaxPlayers = 1;
        m_bChallenge = true;
        break;
    case GAMEMODE_CAMPAIGN:
        m_uMaxPlayers = 2;
        m_bSaveCheckpoints = true;
        m_bSkinSelection = true;
        break;
    // Modes 0 and 2 land here too, with a minimum of 1; what marks them as unplayable is
    // m_bAvailable, not the player counts.
    default:
        m_uMaxPlayers = 8;
        m_uMinPlayers = bAdversarial ? 2 : 1;
        break;
    }
    if (bAdversarial)
    {
        m_bFullscreenScoreboard = true;
        m_bSpectateOnJoin = true;
        m_bSpectatorCam = true;
        m_bShowPlayersKiller = true;
        m_bSkinSelection = true;
        m_bRadarPing = true;
        m_bMatchStartInfo = true;
        // Modes 6 and 7 score by distance (2), the other adversarial modes by kills (3). Modes
        // outside this block keep 0.
        m_uScoreMode = eMode == GAMEMODE_TEAM_DISTANCE_KING || eMode == GAMEMODE_DISTANCE_KING ? 2 : 3;
    }
    if (eMode == GAMEMODE_LAST_MAN_STANDING || eMode == GAMEMODE_ELIMINATION)
    {
        m_bRoundBased = true;
        m_bDefaultUseRounds = true;
    }
    m_bLMSEndsOnLastMan = eMode == GAMEMODE_LAST_MAN_STANDING;
}

// Each reader passes the member's present value as the default, so a parameter the blueprint lacks
// leaves the built-in rule as it was.
void ZT_GameMode::ReadRules(Tolva_Blueprint const& rxBlueprint)
{
    auto const Bool = [&rxBlueprint](char const* szName, bool& rbValue)
    { rbValue = rxBlueprint.GetParameterAsBool(Tolva_GetHashID(szName), rbValue); };
    auto const UInt = [&rxBlueprint](char const* szName, unsigned int uMaximum, unsigned int& ruValue)
    {
        // A negative or out-of-range count from data keeps the built-in value.
        int const iValue = rxBlueprint.GetParameterAsInt(Tolva_GetHashID(szName), static_cast<int>(ruValue));
        // The maximum itself is accepted: MaxPlayers 8 is taken, while 9 or -1 leaves the earlier
        // value. Values are refused, not clamped.
        if (iValue >= 0 && static_cast<unsigned int>(iValue) <= uMaximum)
            ruValue = static_cast<unsigned int>(iValue);
    };
    auto const Hash = [&rxBlueprint](char const* szName, unsigned int& ruValue)
    { ruValue = rxBlueprint.GetParameterAsHash(Tolva_GetHashID(szName), ruValue); };
    auto const Float = [&rxBlueprint](char const* szName, float& rfValue)
    { rfValue = rxBlueprint.GetParameterAsFloat(Tolva_GetHashID(szName), rfValue); };

    Bool("Available", m_bAvailable);
    // The limit matches the size of the per-team arrays, so data can't ask for a team they have no
    // room for.
    UInt("NoOfTeams", kuMaxTeams, m_uNoOfTeams);
    UInt("MinPlayers", 8, m_uMinPlayers);
    UInt("MaxPlayers", 8, m_uMaxPlayers);
    UInt("ScoreMode", 3, m_uScoreMode);
    // Read without the range check of UInt, so a negative kill score from data is kept.
    m_iKillScore = rxBlueprint.GetParameterAsInt(Tolva_GetHashID("KillScore"), m_iKillScore);
    UInt("LMSLives", 10, m_uLMSLives);
    UInt("DefaultScoreLimit", 1000000, m_uDefaultScoreLimit);
    Bool("DefaultUseRounds", m_bDefaultUseRounds);
    UInt("DefaultMaxNoOfLives", 10, m_uDefaultMaxNoOfLives);
    Bool("RoundBased", m_bRoundBased);
    Bool("RoundTimed", m_bRoundTimed);
    Bool("CommandPosts", m_bCommandPosts);
    Bool("RespawnQueue", m_bRespawnQueue);
    Bool("LMSEndsOnLastMan", m_bLMSEndsOnLastMan);
    Bool("TrackElimination", m_bTrackElimination);
    Bool("WavePlay", m_bWavePlay);
    Bool("FullscreenScoreboard", m_bFullscreenScoreboard);
    Bool("SpectateOnJoin", m_bSpectateOnJoin);
    Bool("SpectatorCam", m_bSpectatorCam);
    Bool("ShowPlayersKiller", m_bShowPlayersKiller);
    Bool("SaveCheckpoints", m_bSaveCheckpoints);
    Bool("ScopeAidTargetting", m_bScopeAidTargetting);
    Bool("RadarPing", m_bRadarPing);
    Bool("MatchStartInfo", m_bMatchStartInfo);
    Bool("SkinSelection", m_bSkinSelection);
    Bool("Challenge", m_bChallenge);
    Bool("CompetitiveCoop", m_bCompetitiveCoop);
    Bool("VehiclesAutoDestruct", m_bVehiclesAutoDestruct);
    Hash("StartMessagePage", m_uStartMessagePage);
    Hash("StartMessageText", m_uStartMessageText);
    Float("CaptureTime", m_fCaptureTime);
    Float("FlagRespawnTime", m_fFlagRespawnTime);
    ReadIntermissionTime(rxBlueprint);
    Hash("SoundCaptureStarted", m_auCaptureSounds[CAPTURE_SOUND_STARTED]);
    Hash("SoundCaptureRecovering", m_auCaptureSounds[CAPTURE_SOUND_RECOVERING]);
    Hash("SoundCaptured", m_auCaptureSounds[CAPTURE_SOUND_CAPTURED]);
    Hash("SoundNoCaptureInWave", m_auCaptureSounds[CAPTURE_SOUND_NONE_IN_WAVE]);
    Hash("SoundNoCaptureInStage", m_auCaptureSounds[CAPTURE_SOUND_NONE_IN_STAGE]);
    Hash("MusicWaveAutomation", m_auMusic[MUSIC_WAVE_AUTOMATION]);
    Hash("MusicWaveEnd", m_auMusic[MUSIC_WAVE_END]);
    Hash("MusicSurvivalNotice", m_auMusic[MUSIC_SURVIVAL_NOTICE]);
    Hash("MusicSurvivalFailed", m_auMusic[MUSIC_SURVIVAL_FAILED]);
    Hash("MusicSurvivalCompleted", m_auMusic[MUSIC_SURVIVAL_COMPLETED]);
    Hash("NameText", m_uNameText);
    Hash("ShortNameText", m_uShortNameText);
    Hash("DescriptionText", m_uDescriptionText);
    // Has to follow both reads, since either value may come from data. With MinPlayers 4 and
    // MaxPlayers 2 the minimum becomes 2; the maximum wins.
    if (m_uMinPlayers > m_uMaxPlayers)
        m_uMinPlayers = m_uMaxPlayers;
}

// Resets live state and leaves the blueprint rules and flag start positions alone. Effect handles
// are zeroed without stopping the effects, so StopAllFlagBasePFX must run before it, as
// OnPlayBegin does.
void ZT_GameMode::ClearPlayState()
{
    m_uCurrentWave = 0;
    m_iEnemiesRemaining = 0;
    m_uWaveEnemyTotal = 0;
    m_bWaveComplete = false;
    m_bWaveCompleteChanged = false;
    m_fWavePreparationTimer = 0.0f;
    m_fWaveEndedTimer = 0.0f;
    m_bWavePreparation = false;
    m_bWarmup = false;
    m_bWaveEnding = false;
    m_bRadarPingEnabled = false;
    m_uCurrentStage = 0;
    m_bStageComplete = false;
    m_bCommandPostChanged = false;
    m_bRoundOver = false;
    m_fRoundOverTimer = 0.0f;
    m_fRoundTimeRemaining = 0.0f;
    ClearRoundFacts();
    m_bHoldMatchEnd = false;
    for (unsigned int uTeam = 0; uTeam < kuMaxTeams; ++uTeam)
    {
        m_afFlagRespawnCountdown[uTeam] = 0.0f;
        m_auFlagBaseEffects[uTeam] = 0;
    }
}

// -- Last man standing --------------------------------------------------------

bool ZT_GameMode::IsLastManStanding(unsigned int uTeam, unsigned int uIndex) const
{
    bool bFound = false;
    int const iLast = GetTeamLastManStanding(uTeam, true, bFound);
    // bFound is tested first because iLast is -1 when there is no single survivor, and the cast
    // would turn that into a huge index.
    return bFound && static_cast<unsigned int>(iLast) == uIndex;
}

int ZT_GameMode::GetTeamLastManStanding(unsigned int uTeam, bool bOwnTeam, bool& rbFound) const
{
    rbFound = false;
    if (uTeam >= kuMaxTeams || uTeam >= m_uNoOfTeams)
        return kiNoPlayer;
    // With two teams, 1 - uTeam swaps 0 and 1. With one team there is no other side, so the
    // question falls back to the team itself.
    unsigned int const uAsked = bOwnTeam ? uTeam : (m_uNoOfTeams == 2 ? 1 - uTeam : uTeam);
    ZT_GameMode_Neighbours const& rxNeighbours = Neighbours();
    unsigned int const uPlayers = rxNeighbours.GetNumPlayersInTeam(uAsked);
    int iLast = kiNoPlayer;
    for (unsigned int u = 0; u < uPlayers; ++u)
    {
        if (!rxNeighbours.IsPlayerAlive(uAsked, u))
            continue;
        // A second living player settles the answer, so the scan stops with rbFound still false.
        if (iLast != kiNoPlayer)
            return kiNoPlayer; // more than one alive
        iLast = static_cast<int>(u);
    }
    rbFound = iLast != kiNoPlayer;
    return iLast;
}

unsigned int ZT_GameMode::GetLMSRemainingLives(unsigned int uTeam, unsigned int uIndexInTeam) const
{
    if (uTeam >= kuMaxTeams || uTeam >= m_uNoOfTeams)
        return 0;
    ZT_GameMode_Neighbours const& rxNeighbours = Neighbours();
    if (uIndexInTeam >= rxNeighbours.GetNumPlayersInTeam(uTeam))
        return 0;
    unsigned int const uLost = rxNeighbours.GetLivesLost(uTeam, uIndexInTeam);
    // Compared before subtracting because both are unsigned: 3 lives with 1 lost gives 2, while 3
    // with 5 lost would wrap round instead of giving 0.
    return uLost < m_uLMSLives ? m_uLMSLives - uLost : 0;
}

// -- Score -------------------------------------------------------------------------

int ZT_GameMode::GetScore(unsigned int uLobbyIndex, unsigned int* puGuid)
{
    ZT_GameMode_Neighbours const& rxNeighbours = Neighbours();
    // On this path, and when the statistic is returned below, puGuid isn't written, so a caller
    // should give it a value beforehand.
    if (rxNeighbours.IsSoloSurvival())
        return 0;
    int iScore = 0;
    unsigned int uGuid = Tolva_Network::kuNoGuid;
    if (rxNeighbours.GetLobbyPlayerScore(uLobbyIndex, iScore, uGuid))
    {
        if (puGuid)
            *puGuid = uGuid;
        return iScore;
    }
    return rxNeighbours.GetScoreStatistic();
}

// -- Waves -------------------------------------------------------------------------

void ZT_GameMode::SendWaveStarted()
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kuMsgWaveStarted, 0, 0, nullptr);
    // If no message could be created the announcement is dropped without a retry, and the caller
    // isn't told.
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_GameMode::SetWaveEnding(bool bEnding)
{
    // Acts only on the change from false to true, so repeated calls during one ending don't wipe
    // scores already gathered. Setting false re-arms it for the next wave.
    if (bEnding && !m_bWaveEnding)
        ZT_Multiplayer_WaveComplete::Clear();
    m_bWaveEnding = bEnding;
}

void ZT_GameMode::SendRoundEnd(unsigned char ucWinningTeam)
{
    // The payload is the message's own: a queued send must not borrow a
    // caller's byte.
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kuMsgRoundEnd, 1, 0, nullptr);
    // Must come before the payload write, which goes through the message's own one-byte buffer.
    if (!pxMessage)
        return;
    *static_cast<unsigned char*>(pxMessage->pData) = ucWinningTeam;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_GameMode::SendRoundStart()
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kuMsgRoundStart, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_SERVER;
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_GameMode::SetWaveComplete(bool bComplete)
{
    m_bWaveComplete = bComplete;
    // Raised even when the value is the same as before, so a reader sees that a set took place,
    // not that the value differs.
    m_bWaveCompleteChanged = true;
}

// -- Command posts -------------------------------------------------------------------

void ZT_GameMode::SetupCommandPostsForNextStage(unsigned int uStage)
{
    // Stored before the server test, so a client also records the stage although it sends no
    // messages.
    m_uCurrentStage = uStage;
    ZT_GameMode_Neighbours& rxNeighbours = Neighbours();
    if (!rxNeighbours.IsServer())
        return;
    unsigned int const uPosts = rxNeighbours.GetNumCommandPosts();
    for (unsigned int u = 0; u < uPosts; ++u)
    {
        // Post stage indices count from 0 and stages from 1: a post with index 1 belongs to stage
        // 2. Stage 0 therefore matches no index from 0 up, and those posts are deactivated.
        bool const bThisStage = rxNeighbours.GetCommandPostStageIndex(u) + 1 == uStage;
        // A post of this stage that is already active gets neither message, so its stage isn't
        // begun a second time.
        if (bThisStage && !rxNeighbours.IsCommandPostActive(u))
        {
            rxNeighbours.SendCommandPostMessage(u, kuMsgCommandPostActivate);
            rxNeighbours.SendCommandPostMessage(u, kuMsgCommandPostStageBegun);
        }
        else if (!bThisStage)
        {
            rxNeighbours.SendCommandPostMessage(u, kuMsgCommandPostDeactivate);
        }
    }
}

void ZT_GameMode::ActivateNextPickups()
{
    ZT_GameMode_Neighbours& rxNeighbours = Neighbours();
    if (!rxNeighbours.IsServer())
        return;
    unsigned int const uPosts = rxNeighbours.GetNumCommandPosts();
    for (unsigned int u = 0; u < uPosts; ++u)
        if (rxNeighbours.IsCommandPostActive(u))
            rxNeighbours.ActivatePickupsForNextWave(u);
}

// Ignores stages: every post gets the activate message, without the stage-begun message that
// SetupCommandPostsForNextStage adds.
void ZT_GameMode::ActivateCPPoints()
{
    SendToEveryCommandPost(Neighbours(), kuMsgCommandPostActivate);
}

void ZT_GameMode::DisableAllCommandPosts()
{
    SendToEveryCommandPost(Neighbours(), kuMsgCommandPostDeactivate);
}

void ZT_GameMode::ResetCommandPostsState()
{
    Neighbours().ResetClientCommandPostsState();
}

// -- Flags ---------------------------------------------------------------------------

bool ZT_GameMode::SetFlagStartPosition(unsigned int uTeam, float const (&afPosition)[3])
{
    if (uTeam >= kuMaxTeams)
        return false;
    for (unsigned int u = 0; u < 3; ++u)
        m_aafFlagStartPositions[uTeam][u] = afPosition[u];
    return true;
}

bool ZT_GameMode::GetFlagStartPosition(unsigned int uTeam, float (&afPosition)[3]) const
{
    // On refusal afPosition is left as the caller had it.
    if (uTeam >= kuMaxTeams)
        return false;
    for (unsigned int u = 0; u < 3; ++u)
        afPosition[u] = m_aafFlagStartPositions[uTeam][u];
    return true;
}

void ZT_GameMode::OnFlagPickedUp(unsigned int uTeam, unsigned int uEffectHash)
{
    if (uTeam >= kuMaxTeams || !uEffectHash)
        return;
    ZT_GameMode_Neighbours& rxNeighbours = Neighbours();
    // A stored handle may outlive its effect, so a non-zero handle alone doesn't block a new
    // start; the effect must still be running.
    if (m_auFlagBaseEffects[uTeam] && rxNeighbours.IsEffectRunning(m_auFlagBaseEffects[uTeam]))
        return;
    float const afAt[3] = {m_aafFlagStartPositions[uTeam][0], m_aafFlagStartPositions[uTeam][1] + kfFlagEffectHeight,
                           m_aafFlagStartPositions[uTeam][2]};
    // A failed start stores 0, which lets the next pick-up try again.
    m_auFlagBaseEffects[uTeam] = rxNeighbours.StartEffect(uEffectHash, afAt);
}

void ZT_GameMode::OnFlagReturnedToBase(unsigned int uTeam)
{
    if (uTeam >= kuMaxTeams)
        return;
    if (m_auFlagBaseEffects[uTeam])
        Neighbours().StopEffect(m_auFlagBaseEffects[uTeam]);
    m_auFlagBaseEffects[uTeam] = 0;
    // Zero means no countdown, so ServerUpdate won't respawn a flag that is already back.
    m_afFlagRespawnCountdown[uTeam] = 0.0f;
}

void ZT_GameMode::StartFlagRespawnTimer(unsigned int uTeam)
{
    // Restarts from the full time, whatever was left. A rule time of 0 starts no countdown,
    // because ServerUpdate acts on values above 0.
    if (uTeam < kuMaxTeams)
        m_afFlagRespawnCountdown[uTeam] = m_fFlagRespawnTime;
}

void ZT_GameMode::StopAllFlagBasePFX()
{
    // Respawn countdowns aren't touched here, unlike in OnFlagReturnedToBase.
    for (unsigned int uTeam = 0; uTeam < kuMaxTeams; ++uTeam)
    {
        if (m_auFlagBaseEffects[uTeam])
            Neighbours().StopEffect(m_auFlagBaseEffects[uTeam]);
        m_auFlagBaseEffects[uTeam] = 0;
    }
}

// -- Play ------------------------------------------------------------------------------

void ZT_GameMode::OnPlayBegin()
{
    // Must come before ClearPlayState, which zeroes the handles needed to stop the effects.
    StopAllFlagBasePFX();
    ClearPlayState();
    if (m_eMode == GAMEMODE_SNUFF_BOX)
        Neighbours().ClearSnuffBoxLocations();
}

bool ZT_GameMode::ServerUpdate(float fDeltaTime)
{
    ZT_GameMode_Neighbours& rxNeighbours = Neighbours();
    for (unsigned int uTeam = 0; uTeam < kuMaxTeams; ++uTeam)
    {
        float& rfCountdown = m_afFlagRespawnCountdown[uTeam];
        // Zero is the idle state, so each countdown fires once: with 0.03 left, a step of 0.05
        // gives -0.02, which is set to 0 and brings the flag back, and later steps skip the team.
        if (rfCountdown > 0.0f)
        {
            rfCountdown -= fDeltaTime;
            if (!(rfCountdown > 0.0f))
            {
                rfCountdown = 0.0f;
                // Countdowns run down in every mode, but outside modes 10 and 12 their end has no
                // further effect.
                if (IsFlagBased(m_eMode))
                    rxNeighbours.RespawnFlag(uTeam);
            }
        }
    }
    if (m_eMode != GAMEMODE_SNUFF_BOX)
        return false;
    rxNeighbours.UpdateSnuffBoxSpawning();
    // Asked after the spawning update, so the answer takes in what this step did. While no client
    // box exists, each call selects a place again and returns true.
    if (rxNeighbours.AnyClientSnuffBox())
        return false;
    rxNeighbours.SelectNextSnuffBoxLocation();
    return true;
}

// Passes the reset on to the neighbours and changes no member, so wave, stage and countdown values
// carry over unless the caller resets them.
void ZT_GameMode::OnRoundReset()
{
    if (IsFlagBased(m_eMode))
        Neighbours().RespawnFlags();
    if (m_eMode == GAMEMODE_SNUFF_BOX)
        Neighbours().SpawnSnuffBox();
}
