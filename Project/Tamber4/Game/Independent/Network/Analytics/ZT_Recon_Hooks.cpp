// The game's answers to the analytics session layer: build and
// configuration, the level played and how it ended, where the player is and
// whether the player is playing, the linear-level play times, and the
// profile report's HUD position and its game, sound and controls options.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

namespace
{
// The blueprint lookups below take a type and a hash together; this constant and the next are the
// types for the level and the difficulty.
constexpr unsigned int kuZTReconMissionType = 0x85253153u;
constexpr unsigned int kuZTReconDifficultyType = 0x92B08D9Eu;
constexpr unsigned int kuZTReconFurthestMissionKey = 0x5E79295Bu;
// The two play times are read by different routes: this one through Shared_StatTracker with a
// fallback value, the total through ZT_StatTracker with its type checked here.
constexpr unsigned int kuZTReconStatLinearLevelTime = 0xD749B652u;
constexpr unsigned int kuZTReconStatLinearLevelTimeTotal = 0x83601C8Eu;
} // namespace

Tolva_Blueprint const* Tolva_Recon_Base::Project_GetGametypeBlueprint()
{
    // The hash is read from the current rules on each call and nothing is cached, so the answer
    // follows a change of game mode. The lookup's result is returned as it comes, as in the next
    // two hooks.
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_GameMode::kuBlueprintType, ZT_Settings::GetGameModeRules().GetBPHash());
}

Tolva_Blueprint const* Tolva_Recon_Base::Project_GetDifficulty()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuZTReconDifficultyType, ZT_Settings::GetDifficulty().GetDifficultyHashID());
}

Tolva_Blueprint const* Tolva_Recon_Base::Project_GetLevelBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuZTReconMissionType, ZT_Settings::s_xBaseMissionHashID);
}

Tolva_Recon_Identifier const* Tolva_Recon_Base::Project_GetGameEndReason()
{
    // Precondition for this hook and the next: the game has a finishing playing state, since both
    // read straight through the pointer.
    unsigned int const uReason = ZT_Game::GetFinishingPlayingState()->GetEndReason();
    // Reasons 0 to 9 have an identifier in the table; 10 or more reports xUNKNOWN, so a reason
    // added to the game needs a table entry and a higher bound here.
    return uReason < 10 ? ZT_Recon_Value::apxEndGameReasonIdentifiers[uReason] : &Tolva_Recon_Value::xUNKNOWN;
}

Tolva_Recon_Identifier const* Tolva_Recon_Base::Project_GetGameResult()
{
    // The result has two values only: whatever the state does not count as a success is reported
    // as a loss, and the end reason plays no part in it.
    return ZT_Game::GetFinishingPlayingState()->IsSuccess() ? &ZT_Recon_Value::xGAME_RESULT_WIN : &ZT_Recon_Value::xGAME_RESULT_LOSE;
}

// A string literal with static lifetime, so the caller may keep the pointer and must not free it.
char const* Tolva_Recon_Base::Project_GetBuild() { return "1.6.0"; }

Tolva_Recon_Identifier const& Tolva_Recon_Base::Project_GetConfiguration() { return Tolva_Recon_Value::xCONFIGURATION_SUBMISSION; }

Tolva_Recon_Identifier const& Tolva_Recon_Base::Project_GetProjectNameIdentifier() { return Tolva_Recon_Value::xPROJECT_NAME; }

bool Tolva_Recon_Base::Project_GetPositionAndSpeed(Tolva_Vector_3& rxPosition, float& rfSpeed)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_Game_Core::GetPlayerActor();
    // Both outputs stay untouched on false, so a caller must test the answer before using them. An
    // actor that exists but is not the local player's is refused too.
    if (!pxActor || !pxActor->IsLocalPlayer())
        return false;
    rxPosition = pxActor->GetCurrentPosition();
    // The speed is asked of the actor rather than worked out from two positions, so this hook
    // needs no state from an earlier call.
    rfSpeed = pxActor->GetSpeedFromAnimation();
    return true;
}

bool Tolva_Recon_Base::Project_PlayerIsActive()
{
    // One condition is enough to make the player inactive: with the fixed camera on, the answer is
    // false even though the game is neither paused nor ending.
    return !ZT_Player::s_bFixCamEnabled && !ZT_Game_Core::IsPaused() && !ZT_Settings::s_bGameEnding;
}

// Seconds in the current linear level, 0 without a float statistic.
float Tolva_Recon_Base::Project_GetTimePlayedLinearLevel()
{
    return Shared_StatTracker::GetCurrentStatisticAsFloat(kuZTReconStatLinearLevelTime, 0.0f);
}

float Tolva_Recon_Base::Project_GetTimePlayedLinearLevelCumulative()
{
    Tolva_Value xValue;
    // The order matters: xValue has something to inspect only after GetStatValue has succeeded,
    // and GetFloat is reached only for a value that holds a float. A missing statistic and one of
    // another type both give 0.
    if (!ZT_StatTracker::GetStatValue(kuZTReconStatLinearLevelTimeTotal, xValue, nullptr) ||
        xValue.GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT)
        return 0.0f;
    return xValue.GetFloat();
}

namespace
{
// Copies each game option under its own parameter, with no change to the values.
// Project_LoadProfile calls it between the HUD position and the sound options.
void ZTRecon_AddGameOptions(Tolva_Recon_Report& rxReport, ZT_GeneralGameSettings const& rxGame)
{
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_TUTORIALS_ENABLED, rxGame.m_bTutorialsEnabled);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_XP_FEED_ENABLED, rxGame.m_bShowXPFeed);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_EMPTY_LUNG_ZOOM_BOOST_ENABLED, rxGame.m_bEmptyLungZoom);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_AIM_ASSIST_ENABLED, rxGame.m_bAimAssist);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_MP_BULLET_CAM_ENABLED, rxGame.m_bShowMPBulletCam);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_SHOW_X_RAY_BULLET_CAM, rxGame.m_bShowXRayBulletCam);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_SHOW_ONLY_QUICK_BULLET_CAM, rxGame.m_bShowOnlyQuickBulletCam);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_MP_SHOW_SCOREBOARD, rxGame.m_bShowMPScoreboard);
    // The two camera frequencies are numbers rather than switches, so they travel as chars among
    // the bools.
    rxReport.AddChar(ZT_Recon_Param::xOPTION_GAME_BULLET_CAM_FREQUENCY, static_cast<int>(rxGame.m_uBulletCamFrequency));
    rxReport.AddChar(ZT_Recon_Param::xOPTION_GAME_MELEE_KILL_CAM_FREQUENCY, static_cast<int>(rxGame.m_uMeleeKillCamFrequency));
    rxReport.AddBool(ZT_Recon_Param::xOPTION_GAME_WARNING_CAM_ENABLED, rxGame.m_bToggleWarningCam);
}

void ZTRecon_AddControlOptions(Tolva_Recon_Report& rxReport, ZT_ControlsSettings const& rxControls)
{
    // The layout is sent as the number the profile holds, with no range check or name table,
    // unlike the audio option below.
    rxReport.AddChar(ZT_Recon_Param::xOPTION_CONTROLS_CONTROL_LAYOUT, rxControls.m_iLayout);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_CONTROLS_AUTO_CENTRE_VIEW, rxControls.m_bAutoCentreView);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_CONTROLS_AUTO_RELOAD, rxControls.m_bAutoReload);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_CONTROLS_INVERT_Y_AXIS, rxControls.m_bInvertYAxis);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_CONTROLS_VIBRATION, rxControls.m_bVibration);
    // The four sensitivities are scaled by 100 because the char form carries no fraction: 0.25 is
    // sent as 25, and 0.125, which scales to 12.5, as 12.
    rxReport.AddChar(ZT_Recon_Param::xOPTION_CONTROLS_X_AIM_SENSITIVITY, rxControls.m_fXAimSensitivity * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_CONTROLS_Y_AIM_SENSITIVITY, rxControls.m_fYAimSensitivity * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_CONTROLS_X_SENSITIVITY, rxControls.m_fXSensitivity * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_CONTROLS_Y_SENSITIVITY, rxControls.m_fYSensitivity * 100.0f);
}
} // namespace

// Reads the static player profile at the time of the call and adds to the caller's report in a
// fixed sequence: HUD position, game options, sound, then controls. The report stays the caller's.
void Tolva_Recon_Base::Project_LoadProfile(Tolva_Recon_Report& rxReport)
{
    ZT_DisplaySettings const& rxDisplay = ZT_Player::s_xPlayerProfile.GetDisplaySettings();
    rxReport.AddFloat(ZT_Recon_Param::xOPTION_HUD_HORIZONTAL_POSITION, rxDisplay.m_fHUDHorizontalPosition);
    rxReport.AddFloat(ZT_Recon_Param::xOPTION_HUD_VERTICAL_POSITION, rxDisplay.m_fHUDVerticalPosition);
    ZTRecon_AddGameOptions(rxReport, ZT_Player::s_xPlayerProfile.GetGeneralGameSettings());
    ZT_SoundSettings const& rxSound = ZT_Player::s_xPlayerProfile.GetSoundSettings();
    // The option is signed, so both ends are checked before it is used as an index: 2 is the last
    // named option, while -1 and 3 both report xUNKNOWN.
    int const iOption = rxSound.m_iAudioOption;
    rxReport.AddStaticString(ZT_Recon_Param::xOPTION_AUDIO_AUDIO_OPTION,
                             iOption >= 0 && iOption <= 2 ? ZT_Recon_Value::apxAudioOptionIdentifiers[iOption] : &Tolva_Recon_Value::xUNKNOWN);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_AUDIO_OVERRIDE_DIALOGUE_LANGUAGE, rxSound.m_bOverrideDialogueLanguage);
    rxReport.AddBool(ZT_Recon_Param::xOPTION_AUDIO_SHOW_DIALOGUE_SUBTITLES, rxSound.m_bDialogueSubtitles);
    // Two subtitle settings sit side by side: m_bSubtitles feeds the FMV parameter and
    // m_bDialogueSubtitles the dialogue one above. Swapping them would still compile.
    rxReport.AddBool(ZT_Recon_Param::xOPTION_AUDIO_SHOW_FMV_SUBTITLES, rxSound.m_bSubtitles);
    // Volumes from 0 to 1 as whole percent, truncated: 0.555 is 55.
    rxReport.AddChar(ZT_Recon_Param::xOPTION_AUDIO_VOLUME_MASTER_MIXER, rxSound.m_fMasterVolume * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_AUDIO_VOLUME_MUSIC_MIXER, rxSound.m_fMusicVolume * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_AUDIO_VOLUME_SFX_MIXER, rxSound.m_fEffectsVolume * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_AUDIO_VOLUME_SPEECH_MIXER, rxSound.m_fSpeechVolume * 100.0f);
    rxReport.AddChar(ZT_Recon_Param::xOPTION_AUDIO_VOLUME_VOICE_MIXER, rxSound.m_fVoiceVolume * 100.0f);
    ZTRecon_AddControlOptions(rxReport, ZT_Player::s_xPlayerProfile.GetControlsSettings());
    // Adds nothing to rxReport: it gives the user settings a default of 0 for the furthest mission
    // key, so this call has an effect beyond the report.
    Tolva_Recon_UserSettings::Default(kuZTReconFurthestMissionKey, 0);
}
