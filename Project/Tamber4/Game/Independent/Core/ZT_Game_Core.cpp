/*
 * Keeps the level-wide play state in static members and turns it into answers and per-frame
 * effects. Setters and message handlers store pause flags, scales, AI flags and match times; the
 * queries read them back, and UpdateGameTimeScale combines them with the cameras' scales and
 * passes the result to the clock and physics. BeginPlayerInitialisation resets this state before a
 * level's players are set up, and EndPlayerInitialisation needs the local player to be set
 * already, or it installs no teleport hook. Objective changes and teleports come in through
 * callbacks, which forward to the HUD handler and to an installed mover.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core_FrontEndCalls.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Group.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <cmath>

// The local player pointer, the global time scale multiplier, the autosave switch and the
// installed hooks are not reset here, so they carry over from one level to the next.
void ZT_Game_Core::BeginPlayerInitialisation()
{
    s_bPaused = false;
    s_bLocalPlayerPaused = false;
    s_bOtherPlayerPaused = false;
    s_bOtherPlayerResumed = false;
    s_fWarmupEndTime = 0.0f;
    // Negative means unset. Zero could not serve, because it is a valid cutscene scale that stops
    // the game.
    s_fCutsceneTimeScale = -1.0f;
    // This resets only the stored copy; the clock and physics get a new scale at the next
    // UpdateGameTimeScale.
    s_fGameTimeScale = 1.0f;
    s_bAudioAIInvestigatingDeadBody = false;
    s_bAudioAIInvestigatingSound = false;
    s_bAudioAIAttackGoalAssigned = false;
    s_bAudioAISearchingLKP = false;
    s_eAIAlertState = 0;
    s_fGameStartTime = 0.0f;
    s_fGameEndTime = 0.0f;
    s_bHostIsInFinalCampaignCutscene = false;
    // Drops requests still waiting, so a save or load asked for earlier is not carried out in the
    // new level.
    s_uCheckpointRequests = 0;
    s_fTimeSinceAIIncapacitated = 0.0f;
    TOLVA_TRACED_CALL(Tolva_PFX_Group::Initialise());
    TOLVA_TRACED_CALL(ZT_BulletTrail_Manager::Initialise());
    ZT_GenericProjectileData::EmptyCache();
    ZT_Actor_HUDHandler::OnRestart();
}

void ZT_Game_Core::EndPlayerInitialisation()
{
    ZT_MessageBuffer::Initialise();
    // The message buffer is set up even without a local player; the teleport registration below
    // needs the player's guid.
    if (!s_pxPlayer)
        return;
    Tolva_Teleport_System::RegisterPlayerGuid(0, s_pxPlayer->GetPlayerGuid());
    Tolva_Teleport_System::s_pfnProjectTeleportServerEntity = &ZT_Game_Core::Project_TeleportServerEntity;
}

// The console entries of the save menus and subtitles join here as those
// systems are built; the local player's tutorial switch is the core's while
// the core makes the local player.
void ZT_Game_Core::AddConsoleCommands()
{
    // Removing the name first keeps a repeated call from leaving two entries for it.
    Tolva_CommandConsole::RemoveVar(kwszInitialTutorialSectionVar);
    Tolva_CommandConsole::AddVar(kwszInitialTutorialSectionVar, &ZT_Player::s_bInitialTutorialSectionActive)
        ->SetHelpText("Whether the initial tutorial section runs");
    ZT_KillZone_System::AddCommands();
    ZT_KillZone_System::AddConsoleVars();
}

void ZT_Game_Core::RemoveConsoleCommands()
{
    Tolva_CommandConsole::RemoveVar(kwszInitialTutorialSectionVar);
    ZT_KillZone_System::RemoveCommandsAndVars();
}

// ---- the local player ----

unsigned int ZT_Game_Core::GetPlayerGuid() { return s_pxPlayer ? s_pxPlayer->GetPlayerGuid() : kuNoGuid; }

ZT_ClientEntity_Actor* ZT_Game_Core::GetPlayerActor() { return s_pxPlayer ? s_pxPlayer->GetActor() : nullptr; }

unsigned int ZT_Game_Core::GetPlayerActorGuid() { return s_pxPlayer ? s_pxPlayer->GetActorGuid() : kuNoGuid; }

bool ZT_Game_Core::IsLocalPlayer(unsigned int uGuid)
{
    // 999 is "no guid": a player without an actor must not match it.
    if (!s_pxPlayer || uGuid == kuNoGuid)
        return false;
    return uGuid == s_pxPlayer->GetPlayerGuid() || uGuid == s_pxPlayer->GetActorGuid();
}

bool ZT_Game_Core::IsBulletCamActive() { return s_pxPlayer && s_pxPlayer->IsBulletCamActive(); }
bool ZT_Game_Core::IsSharedBulletCamActive() { return s_pxPlayer && s_pxPlayer->IsSharedBulletCamActive(); }
bool ZT_Game_Core::IsMeleeCamActive() { return s_pxPlayer && s_pxPlayer->IsMeleeCamActive(); }
bool ZT_Game_Core::IsCutawayCamActive() { return s_pxPlayer && s_pxPlayer->IsCutawayCamActive(); }

// ---- pause and warm-up ----

void ZT_Game_Core::SetPaused(bool bPaused)
{
    // Compares with the old value, so it must run before the assignment below. Only the step from
    // running to paused clears the resumed mark; pausing again while paused keeps it.
    if (bPaused && !s_bPaused)
        s_bOtherPlayerResumed = false;
    s_bPaused = bPaused;
}

void ZT_Game_Core::SetLocalPlayerPaused(bool bPaused, bool bPausesGame)
{
    s_bLocalPlayerPaused = bPaused;
    // With bPausesGame false the game's own pause is left as it is, both on pausing and on
    // resuming.
    if (bPausesGame)
        SetPaused(bPaused);
}

void ZT_Game_Core::SetOtherPlayerPaused(bool bPaused)
{
    // Marks a resume only when the other player really was paused and the game still is. Both
    // flags are read before the new value is stored; a repeated false therefore marks nothing.
    if (!bPaused && s_bOtherPlayerPaused && s_bPaused)
        s_bOtherPlayerResumed = true;
    s_bOtherPlayerPaused = bPaused;
}

bool ZT_Game_Core::IsWarmup()
{
    return ZT_Settings::IsInAdversarialFE() && Tolva_Timers::GetServerAbsoluteTime() < s_fWarmupEndTime;
}

// ---- time scale ----

void ZT_Game_Core::SetCutsceneTimeScale(float fScale, bool bClear) { s_fCutsceneTimeScale = bClear ? -1.0f : fScale; }

// A caller cannot tell unset from a scale of 1 here, which is why ComputeGameTimeScale tests the
// stored value itself.
float ZT_Game_Core::GetCutsceneTimeScale()
{
    // A NaN scale is as unset as a negative one: it compares false with 0.
    return s_fCutsceneTimeScale >= 0.0f ? s_fCutsceneTimeScale : 1.0f;
}

// The first source that applies wins and the scales are not combined: with the bullet camera at
// 0.2 and the melee camera at 0.5, the result is 0.2 before the global multiplier.
float ZT_Game_Core::ComputeGameTimeScale()
{
    if (s_bPaused)
        return 0.0f;
    float fScale = 1.0f;
    if (s_fCutsceneTimeScale >= 0.0f)
        fScale = s_fCutsceneTimeScale;
    else if (ZT_BulletCam2::GetBulletCamTimeScale() < 1.0f)
        fScale = ZT_BulletCam2::GetBulletCamTimeScale();
    else if (ZT_Melee_Kill_Camera::GetCurrentTimeScale() < 1.0f)
        fScale = ZT_Melee_Kill_Camera::GetCurrentTimeScale();
    else if (Tolva_Render::GetNumCutscenesControllingCamera() == 0)
    {
        fScale = s_pxPlayer ? s_pxPlayer->GetEmptyLungTimeScale() : 1.0f;
        if (ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::IsCoop())
            fScale *= ZT_Actor_RadialMenuHandler::s_fTimescaleMultiplier;
    }
    // Applies to cutscene and camera scales too, so a cutscene at 0.5 with a multiplier of 0.5
    // runs at 0.25. A pause has already returned 0.
    fScale *= s_fGlobalTimeScaleMultiplier;
    // Must come before the comparisons below: both are false for NaN, which would then be returned
    // as it is.
    if (std::isnan(fScale))
        return 1.0f;
    // An exact zero is kept as a deliberate stop. Other values under the minimum are raised to it,
    // so 0.000001 and -2 both give 0.00001.
    if (fScale == 0.0f)
        return 0.0f;
    return fScale < kfMinimumTimeScale ? kfMinimumTimeScale : fScale;
}

void ZT_Game_Core::UpdateGameTimeScale()
{
    // Runs before the computation, so a change it makes to the inputs counts in this frame.
    ZT_Core_FrontEndCalls::OnUpdateGameTimeScale();
    s_fGameTimeScale = ComputeGameTimeScale();
    Tolva_Timers::SetGameTimeScale(s_fGameTimeScale);
    Tolva_Physics_System::SetGameTimeScale(s_fGameTimeScale);
}

// ---- network message forms ----

bool ZT_Game_Core::ShouldCompressPlayerCommandsMessages()
{
    return !ZT_Settings::s_bIsSinglePlayer && !ZT_Settings::s_bIsServer;
}

// Co-op compresses damage messages even when the single-player flag is set, unlike the player
// command test above, which looks only at that flag and the server flag.
bool ZT_Game_Core::ShouldCompressDamageMessages() { return !ZT_Settings::s_bIsSinglePlayer || ZT_Settings::IsCoop(); }

// ---- AI audio flags ----

bool ZT_Game_Core::HandleAudioAIMessage(Tolva_Message const& rxMessage)
{
    // The switch only picks the target flag; nothing is written until the payload has been
    // checked.
    bool* pbFlag = nullptr;
    switch (rxMessage.usMsgID)
    {
    case kusMsgAudioAIInvestigatingDeadBody: pbFlag = &s_bAudioAIInvestigatingDeadBody; break;
    case kusMsgAudioAIInvestigatingSound: pbFlag = &s_bAudioAIInvestigatingSound; break;
    case kusMsgAudioAIAttackGoalAssigned: pbFlag = &s_bAudioAIAttackGoalAssigned; break;
    case kusMsgAudioAISearchingLKP: pbFlag = &s_bAudioAISearchingLKP; break;
    default: return false;
    }
    if (rxMessage.uDataSize < 1 || !rxMessage.pData)
    {
        Tolva_CommandConsole::Printf("ZT_Game_Core: AI audio message 0x%04X refused: payload of %u bytes, 1 needed\n",
                                     static_cast<unsigned int>(rxMessage.usMsgID), rxMessage.uDataSize);
        // A refused message still counts as handled, since its number belongs to this function.
        return true;
    }
    *pbFlag = *static_cast<unsigned char const*>(rxMessage.pData) != 0;
    return true;
}

// ---- match times ----

float ZT_Game_Core::GetMatchTimeElapsed()
{
    // Without this, an unset start time of 0 would report the whole server clock as match time.
    if (s_fGameStartTime <= 0.0f)
        return 0.0f;
    float const fElapsed = Tolva_Timers::GetServerAbsoluteTime() - s_fGameStartTime;
    // Server time can be behind the start time: with a start of 100, time 130 gives 30 and time 95
    // gives 0.
    return fElapsed > 0.0f ? fElapsed : 0.0f;
}

// ---- hooks ----

void ZT_Game_Core::HandleObjectiveChanged(Tolva_ClientEntity_Objective* pxObjective, bool bCreated, unsigned int uNewState,
                                          unsigned int uOldState, unsigned int uNewValue, unsigned int uOldValue)
{
    constexpr unsigned int kuStateComplete = 2;
    constexpr unsigned int kuStateFailed = 3;
    // The class check is what makes the downcast to ZT_ClientEntity_Objective below valid;
    // objectives of another class reach neither the save request nor the HUD.
    if (!pxObjective || pxObjective->GetClassID() != kusGameObjectiveClassID)
        return;
    // Reaching an end state is a natural place to resume from; the
    // analytics report joins here when it exists.
    if ((uNewState == kuStateComplete || uNewState == kuStateFailed) && uNewState != uOldState)
    {
        Tolva_CommandConsole::Printf("Objective %u: %s", pxObjective->GetNumber(), uNewState == kuStateComplete ? "completed" : "failed");
        // The default arguments make this an autosave. It only sets request flags, so the HUD call
        // below runs before any saving.
        RequestCheckPointSave();
    }
    // Reached for value changes and creation as well, not just for end states.
    ZT_Actor_HUDHandler::HandleObjectiveChanged(static_cast<ZT_ClientEntity_Objective const*>(pxObjective), bCreated,
                                                uNewState, uOldState, uNewValue, uOldValue);
}

void ZT_Game_Core::SetObjectiveVolumeTestPosition(Tolva_Vector_3& rxPosition)
{
    if (s_pxPlayer && s_pxPlayer->HasActorPosition())
        rxPosition = s_pxPlayer->GetActorPosition();
}

bool ZT_Game_Core::Project_TeleportServerEntity(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                Tolva_Quat const& rxOrientation)
{
    // A player-info guid stands for the actor that player controls.
    unsigned int uTarget = uGuid;
    // For example, if player guid 5 controls actor 40, a teleport of 5 moves 40. Other guids pass
    // through unchanged.
    if (s_pxPlayer && uGuid == s_pxPlayer->GetPlayerGuid())
        uTarget = s_pxPlayer->GetActorGuid();
    if (uTarget == kuNoGuid || !s_pfnMoveServerEntity)
        return false;
    s_pfnMoveServerEntity(uTarget, rxPosition, rxOrientation);
    // The mover returns nothing, so true means the move was handed over, not that the entity was
    // found.
    return true;
}
