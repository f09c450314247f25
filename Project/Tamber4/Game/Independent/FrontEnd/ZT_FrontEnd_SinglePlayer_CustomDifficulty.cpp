/*
 * Edits the profile's custom difficulty through a working copy held in the class's statics.
 * Initialise fills that copy from the profile, the console variables and the shared selector
 * change it, and CreateDifficultyFromOptions writes it into a difficulty object. Leaving the page
 * runs OnDeInit, which either saves alone, saves and brings the result into force, or asks for a
 * confirmation that leads to a restart. The tables below share their indices with the statics, so
 * an option's position must be the same in all of them.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_CustomDifficulty.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <string>

namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local
{
namespace
{
using CD = ZT_FrontEnd_SinglePlayer_CustomDifficulty;

// The difficulty's options of the level statics, in their order.
constexpr unsigned int kauLevelOptions[CD::kuNumLevelOptions] = {
    ZT_DIFFICULTY_OPTION_AI_AGGRESSION,  ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS, ZT_DIFFICULTY_OPTION_AI_SKILL,
    ZT_DIFFICULTY_OPTION_AI_TOUGHNESS,   ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE,    ZT_DIFFICULTY_OPTION_COMBAT_FINESSE,
    ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME, ZT_DIFFICULTY_OPTION_HUD,             ZT_DIFFICULTY_OPTION_MINIMAP,
    ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS, ZT_DIFFICULTY_OPTION_SCOPE_DRIFT,     ZT_DIFFICULTY_OPTION_REVIVE_HEALTH_GAIN};
// Entry n names the variable bound to s_aiLevels[n], so this list must keep the order of
// kauLevelOptions. Swapping two names here would make each variable edit the other's option.
constexpr wchar_t const* kawszLevelNames[CD::kuNumLevelOptions] = {
    L"AIAggression", L"AIResponsiveness", L"AISkill", L"AIToughness", L"AmmoAbundance", L"CombatFinesse",
    L"ExplosionVolume", L"HUD", L"Minimap", L"PlayerToughness", L"ScopeDrift", L"ReviveHealthGain"};
// The position of a switch here is also its index in s_abSwitches and in the variable names below.
constexpr unsigned int kauSwitchOptions[CD::kuNumSwitches] = {
    ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION, ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE, ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO,
    ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL,     ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND, ZT_DIFFICULTY_OPTION_GRAVITY,
    ZT_DIFFICULTY_OPTION_WIND,                         ZT_DIFFICULTY_OPTION_THROW_CLIP};
constexpr wchar_t const* kawszSwitchNames[CD::kuNumSwitches] = {
    L"AuthenticWeaponSuppression", L"FriendlyFire", L"FullBinocularsInfo", L"HealthSegmentAutoHeal",
    L"IgnoreSingleBulletReload", L"Gravity", L"Wind", L"ThrowClip"};
// The level static each multi-option edits (its index in the level statics).
constexpr unsigned int kauMultiOptionLevels[CD::kuNumMultiOptions] = {0, 1, 2, 3, 5, 7, 8, 9, 4, 10};
// Position of the HUD option in kauLevelOptions, counted from 0. It must move with that entry, as
// SetLevel uses it to pick the HUD's own conversion.
constexpr unsigned int kuHUDIndex = 7;
constexpr unsigned int kuMenuPage = 0x0033155Fu;

// Hands out the profile's own object, not a copy: whatever is set through it changes the profile
// in memory at once.
ZT_Difficulty& ProfileCustom() { return ZT_Player::s_xPlayerProfile.GetCustomDifficulty(); }

// Caps only the upper end, so the result fits the variables' top value of 4. A negative result for
// a level that is no preset passes through, and SetLevel later takes it as "leave alone".
int LevelOf(unsigned int uHash) { return std::min(ZT_Difficulty::DifficultyToInt(uHash), 4); }

// Writes one level into the difficulty by its index in kauLevelOptions; uIndex must be below
// kuNumLevelOptions, since it is not checked here.
void SetLevel(ZT_Difficulty& rxDifficulty, unsigned int uIndex, int iLevel)
{
    // A level that is no preset keeps the option as it is.
    if (iLevel < 0)
        return;
    // The HUD has setting values of its own, so level 2 at index 7 goes through IntToHUDSetting
    // while level 2 at any other index goes through IntToDifficulty.
    unsigned int const uLevel = uIndex == kuHUDIndex ? ZT_Difficulty::IntToHUDSetting(static_cast<unsigned int>(iLevel))
                                                     : ZT_Difficulty::IntToDifficulty(static_cast<unsigned int>(iLevel));
    switch (kauLevelOptions[uIndex])
    {
    case ZT_DIFFICULTY_OPTION_AI_AGGRESSION: rxDifficulty.SetAIAggression(uLevel); break;
    case ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS: rxDifficulty.SetAIResponsiveness(uLevel); break;
    case ZT_DIFFICULTY_OPTION_AI_SKILL: rxDifficulty.SetAISkill(uLevel); break;
    case ZT_DIFFICULTY_OPTION_AI_TOUGHNESS: rxDifficulty.SetAIToughness(uLevel); break;
    case ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE: rxDifficulty.SetAmmoAbundance(uLevel); break;
    case ZT_DIFFICULTY_OPTION_COMBAT_FINESSE: rxDifficulty.SetCombatFinesse(uLevel); break;
    case ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME: rxDifficulty.SetExplosionVolume(uLevel); break;
    case ZT_DIFFICULTY_OPTION_HUD: rxDifficulty.SetHUD(uLevel); break;
    case ZT_DIFFICULTY_OPTION_MINIMAP: rxDifficulty.SetMinimap(uLevel); break;
    case ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS: rxDifficulty.SetPlayerToughness(uLevel); break;
    case ZT_DIFFICULTY_OPTION_SCOPE_DRIFT: rxDifficulty.SetScopeDrift(uLevel); break;
    // Stands for revive health gain, the one table entry without a case. An option added to the
    // table without its own case would land here and overwrite that value.
    default: rxDifficulty.SetHealthRevive(uLevel); break;
    }
}

// Counterpart of SetLevel for the switches; uIndex must be below kuNumSwitches.
void SetSwitch(ZT_Difficulty& rxDifficulty, unsigned int uIndex, bool bOn)
{
    switch (kauSwitchOptions[uIndex])
    {
    case ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION: rxDifficulty.SetAuthenticWeaponSuppression(bOn); break;
    case ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE: rxDifficulty.SetFriendlyFire(bOn); break;
    case ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO: rxDifficulty.SetFullBinocularsInfoOption(bOn); break;
    case ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL: rxDifficulty.SetHealthSegmentAuto(bOn); break;
    case ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND: rxDifficulty.SetReloadRoundByRound(bOn); break;
    case ZT_DIFFICULTY_OPTION_GRAVITY: rxDifficulty.SetGravity(bOn); break;
    case ZT_DIFFICULTY_OPTION_WIND: rxDifficulty.SetWind(bOn); break;
    // Throw clip is the table entry left for the default, so a new switch needs its own case
    // above.
    default: rxDifficulty.SetThrowClipOption(bOn); break;
    }
}

// Returns bHelp unchanged, so a command can print its help and leave within a single condition.
bool CustomHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local

// Replaces the whole working copy, so edits not yet saved are lost. The current multi-option is
// left as it was.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::Initialise()
{
    using namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local;
    ZT_Difficulty const& rxCustom = ProfileCustom();
    for (unsigned int u = 0; u < kuNumLevelOptions; ++u)
        s_aiLevels[u] = LevelOf(rxCustom.GetOptionLevel(kauLevelOptions[u]));
    // Keeps the save type within its variable's range: a stored 5 would be shown as 3.
    s_iSaveType = std::clamp(static_cast<int>(rxCustom.GetSaveType()), 0, 3);
    for (unsigned int u = 0; u < kuNumSwitches; ++u)
        s_abSwitches[u] = rxCustom.GetOptionDifficultyAsBool(kauSwitchOptions[u]);
}

// Lays the working copy over rxDifficulty. An option at -1 is skipped and keeps the value the
// object came with, so callers pass the profile's custom difficulty or a copy of it, not an empty
// object.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::CreateDifficultyFromOptions(ZT_Difficulty& rxDifficulty)
{
    using namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local;
    for (unsigned int u = 0; u < kuNumLevelOptions; ++u)
        SetLevel(rxDifficulty, u, s_aiLevels[u]);
    // Clamped again because the save type command stores its argument unchecked: 7 is written as 3
    // and -2 as 0.
    rxDifficulty.SetSaveTypeDifficultyForCustom(static_cast<unsigned int>(std::clamp(s_iSaveType, 0, 3)));
    for (unsigned int u = 0; u < kuNumSwitches; ++u)
        SetSwitch(rxDifficulty, u, s_abSwitches[u]);
    // 0 is the selected difficulty that stands for custom, as opposed to one of the presets.
    rxDifficulty.SetDifficulty(0);
}

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::Save()
{
    // The profile object has to be updated before the slot is saved, or the slot would receive the
    // previous options.
    CreateDifficultyFromOptions(ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom());
    ZT_FrontEnd_SPMenus_Neighbours::Get().SaveSlot(0);
}

// Changes the profile in memory and refreshes the page's options, but does not save the slot; that
// is left to Save.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::ResetToDefault()
{
    ZT_Difficulty& rxCustom = ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom();
    // The preset supplies the option values and the 0 after it marks the result as custom again.
    // In the reverse order the custom difficulty would stay selected as medium.
    rxCustom.SetDifficulty(ZT_Difficulty::kuMedium);
    rxCustom.SetDifficulty(0);
    // Without this the statics would still hold the old options, and the next Save would write
    // them back over the reset.
    Initialise();
}

// Makes the profile's saved custom difficulty the one in use. It reads the profile, not the
// working copy, so Save must run first.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::BringIntoForce()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SPMenus_Neighbours::Get();
    if (!ZT_Settings::s_bIsSinglePlayer)
    {
        // Outside single player only the host may ask for the lobby's difficulty; for anyone else
        // nothing happens.
        if (rxWorld.IsHost())
            rxWorld.RequestLobbyDifficulty(0);
        return;
    }
    ZT_Settings::s_xGame.SetDifficulty(ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom());
    // Marks the copy in the game settings as custom before ApplyDifficulty runs on those settings.
    ZT_Settings::s_xGame.GetDifficulty().SetDifficulty(0);
    ZT_Settings::ApplyDifficulty();
}

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::OnDeInit()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SPMenus_Neighbours::Get();
    // A preset is selected for the game, so the edits go to the profile only and the running
    // settings stay as they are.
    if (ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty() != 0)
    {
        Save();
        return;
    }
    if (rxWorld.IsPlaying())
    {
        // The edits are tried on a copy, which leaves the profile available as the old side of the
        // comparison. Starting from the profile also means that options at -1 compare as
        // unchanged.
        ZT_Difficulty xNew = ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom();
        CreateDifficultyFromOptions(xNew);
        if (ZT_Difficulty::CompareDifficultyOptionForAuthenticChange(xNew, ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom()))
        {
            // Nothing has been saved at this point. If the callback is not run, the edits exist
            // only in the statics until the next Initialise overwrites them.
            rxWorld.OpenConfirmExecute(&SetCustomDifficultyAndRestart, kuConfirmFlags, kuRestartText);
            return;
        }
    }
    Save();
    BringIntoForce();
}

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::SetCustomDifficultyAndRestart()
{
    // Saving and applying come before the restart, so the level starts again with the new options.
    Save();
    BringIntoForce();
    ZT_FrontEnd_SPMenus_Neighbours::Get().RestartLevel();
}

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::SetDifficultyOption(int iLevel)
{
    // SetCurrentMultiOption stores any number, so the range is checked here before it indexes the
    // table.
    if (s_iCurrentMultiOption < 0 || s_iCurrentMultiOption >= static_cast<int>(kuNumMultiOptions))
        return;
    // The selector's order differs from that of the levels: multi-option 4 edits level 5 (combat
    // finesse) and 8 edits level 4 (ammo abundance). Levels 6 and 11 have no multi-option and are
    // edited through their variables.
    s_aiLevels[ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::kauMultiOptionLevels[s_iCurrentMultiOption]] = iLevel;
}

// -1 can also be the stored level itself, when the profile's value is no preset; callers cannot
// tell the two cases apart.
int ZT_FrontEnd_SinglePlayer_CustomDifficulty::GetDifficultyOption()
{
    if (s_iCurrentMultiOption < 0 || s_iCurrentMultiOption >= static_cast<int>(kuNumMultiOptions))
        return -1;
    return s_aiLevels[ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::kauMultiOptionLevels[s_iCurrentMultiOption]];
}

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::Test_Reset()
{
    std::fill(std::begin(s_aiLevels), std::end(s_aiLevels), 0);
    std::fill(std::begin(s_abSwitches), std::end(s_abSwitches), false);
    s_iSaveType = 0;
    s_iCurrentMultiOption = 0;
}

// Nested in the class so that the command handlers can reach its private statics. The handlers
// that take a value return false when the argument is missing.
struct ZT_FrontEnd_SinglePlayer_CustomDifficulty::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            Initialise();
        return true;
    }
    static bool OnDeInitCmd(bool bHelp)
    {
        if (!bHelp)
            OnDeInit();
        return true;
    }
    // Gives OnUpdate a handler, though the page has no work to do on an update.
    static bool Nothing(bool) { return true; }
    static bool SetCurrentMultiOptionCmd(int iValue, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Sets the current difficulty multi-option."))
            return true;
        if (!bNoArgument)
            SetCurrentMultiOption(iValue);
        return !bNoArgument;
    }
    static bool SetDifficultyOptionCmd(int iValue, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Sets the difficulty option."))
            return true;
        if (!bNoArgument)
            SetDifficultyOption(iValue);
        return !bNoArgument;
    }
    static bool GetDifficultyOptionCmd(bool bHelp)
    {
        if (!ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Gets the difficulty option."))
            Tolva_CommandConsole::Printf("%d", GetDifficultyOption());
        return true;
    }
    static bool SetSaveTypeOptionCmd(int iValue, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Sets the save type multi-option."))
            return true;
        if (bNoArgument)
            return false;
        s_iSaveType = iValue;
        return true;
    }
    static bool ResetToDefaultCmd(bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Resets all of the custom difficulty settings to medium difficulty."))
            return true;
        // The reset is passed as the confirmation's callback; this command itself changes nothing.
        ZT_FrontEnd_SPMenus_Neighbours::Get().OpenConfirmExecute(&ResetToDefault, kuConfirmFlags, kuResetText);
        return true;
    }
    static bool PopulateOverallDifficulty(bool bHelp)
    {
        if (ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::CustomHelp(bHelp, "Prints string name of overall custom difficulty."))
            return true;
        // Taken from the profile, so edits that are still only in the working copy do not affect
        // the printed name.
        unsigned int const uText = ZT_Settings::GetDifficultyNameLocalisedTextHash(
            ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::ProfileCustom().GetOverallDifficulty());
        if (Tolva_HashedLocalisedText::IsValidString(ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::kuMenuPage, uText))
            Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local::kuMenuPage, uText));
        return true;
    }
};

void ZT_FrontEnd_SinglePlayer_CustomDifficulty::AddCommands()
{
    using C = Console;
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.OnDeInit", &C::OnDeInitCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.OnUpdate", &C::Nothing);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.SetCurrentMultiOption", &C::SetCurrentMultiOptionCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.SetDifficultyOption", &C::SetDifficultyOptionCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.GetDifficultyOption", &C::GetDifficultyOptionCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.SetSaveTypeOption", &C::SetSaveTypeOptionCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.ResetToDefault", &C::ResetToDefaultCmd);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateOverallDifficulty", &C::PopulateOverallDifficulty);
    AddTextCommands();
}

// Binds the variables directly to the statics, so a change made through one bypasses
// SetDifficultyOption and the current multi-option.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::AddVariables()
{
    using namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_Local;
    std::wstring const wszPrefix = L"FrontEnd.SinglePlayer.CustomDifficulty.";
    for (unsigned int u = 0; u < kuNumLevelOptions; ++u)
        Tolva_CommandConsole::AddVar((wszPrefix + kawszLevelNames[u]).c_str(), &s_aiLevels[u], 0, 4);
    Tolva_CommandConsole::AddVar((wszPrefix + L"SaveType").c_str(), &s_iSaveType, 0, 3);
    for (unsigned int u = 0; u < kuNumSwitches; ++u)
        Tolva_CommandConsole::AddVar((wszPrefix + kawszSwitchNames[u]).c_str(), &s_abSwitches[u]);
}
