/*
 * Takes the player's choice of difficulty and carries it into the game settings, the profile, the
 * server settings and the lobby. Choose hashes the chosen name and keeps it as the requested
 * difficulty; outside play it is applied at once, while during play DecideDuringPlay picks between
 * applying, confirming, and confirming with a restart. The confirmation callbacks take no
 * arguments, so they read the request back from the static. Flow control, which holds back the
 * first tap on touch screens, and the wind strength option are kept here as well.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Difficulty.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <strings.h>

namespace ZT_FrontEnd_SinglePlayer_Difficulty_Local
{
namespace
{
// Compared with DifficultyToInt: easy, medium and hard (0 to 2) lie below it, authentic is 3.
// Crossing or moving above this line is what calls for a restart.
constexpr int kiAuthenticIndex = 3;

ZT_FrontEnd_SPMenus_Neighbours& DifficultyWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
// The live object in the game settings; changes made through it are changes to the running game's
// settings.
ZT_Difficulty& GameDifficulty() { return ZT_Settings::s_xGame.GetDifficulty(); }
bool IsShootingRange() { return ZT_GameMode::IsShootingRange(ZT_Settings::GetGameMode()); }
// Ignores case. szName must not be null, which SetDifficultyCmd checks before a name gets this
// far.
bool IsCustomName(char const* szName) { return strcasecmp(szName, "Custom") == 0; }

// The page's button of a difficulty.
unsigned int DifficultyButton(unsigned int uDifficulty)
{
    switch (uDifficulty)
    {
    case ZT_Difficulty::kuEasy:
        return 0x971AA4EFu;
    case ZT_Difficulty::kuMedium:
        return 0x48DD4922u;
    case ZT_Difficulty::kuHard:
        return 0x971C01D8u;
    case ZT_Difficulty::kuAuthentic:
        return 0x25EEBDD0u;
    case ZT_Difficulty::kuAuthenticPlus:
        return 0x4B1EAAA9u;
    default:
        // Used for whatever is not a preset, including 0, the selected difficulty of a custom
        // game.
        return 0x38B5451Eu;
    }
}

// Brings the game settings' difficulty into force everywhere it is kept.
void PublishGameDifficulty(unsigned int uDifficulty)
{
    // ApplyDifficulty is given no difficulty, so the game settings must already hold the new one
    // when this is called.
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = DifficultyWorld();
    rxWorld.SetServerSettingsDifficulty(uDifficulty);
    rxWorld.RequestLobbyDifficulty(uDifficulty);
    ZT_Settings::ApplyDifficulty();
}
} // namespace
} // namespace ZT_FrontEnd_SinglePlayer_Difficulty_Local

// Only decides: it reads the game settings and the profile and changes neither, so Choose can call
// it before the player has agreed to anything.
ZT_FrontEnd_SinglePlayer_Difficulty::Outcome ZT_FrontEnd_SinglePlayer_Difficulty::DecideDuringPlay(unsigned int uDifficulty,
                                                                                                  bool bCustomName)
{
    using namespace ZT_FrontEnd_SinglePlayer_Difficulty_Local;
    ZT_Difficulty const& rxGame = GameDifficulty();
    unsigned int const uCurrent = rxGame.GetActualSelectedDifficulty();
    ZT_Difficulty const& rxCustom = ZT_Player::s_xPlayerProfile.GetCustomDifficulty();
    // With custom on either side, comparing two preset levels is not enough, so the options
    // themselves are compared for a change that needs a restart.
    if (bCustomName || uCurrent == 0)
    {
        bool bRestart = false;
        if (uCurrent != 0)
            bRestart = ZT_Difficulty::CompareDifficultyOptionForAuthenticChange(rxGame, rxCustom);
        else
        {
            // The running game is custom, so the chosen preset is built in a temporary to have its
            // options to compare.
            ZT_Difficulty xChosen;
            xChosen.SetDifficulty(uDifficulty);
            bRestart = ZT_Difficulty::CompareDifficultyOptionForAuthenticChange(rxGame, xChosen);
        }
        if (bRestart)
            return CONFIRM_WITH_RESTART;
        return rxCustom.GetOverallDifficulty() == rxGame.GetOverallDifficulty() ? APPLY_NOW : CONFIRM_WITHOUT_RESTART;
    }
    unsigned int const uOverall = rxGame.GetOverallDifficulty();
    bool bRestart = false;
    // Moves among easy, medium and hard need no restart. Easy to hard gives 0 and 2, both below 3,
    // so bRestart stays false and the result is a plain confirmation, or none on the shooting
    // range.
    if (ZT_Difficulty::DifficultyToInt(uDifficulty) < kiAuthenticIndex && ZT_Difficulty::DifficultyToInt(uCurrent) < kiAuthenticIndex)
    {
        if (uDifficulty == uOverall)
            return APPLY_NOW;
    }
    else
    {
        // At least one side is authentic or above, so any real change restarts. Easy to authentic
        // gives 0 and 3 and ends in CONFIRM_WITH_RESTART, while choosing authentic again leaves
        // bRestart false.
        bRestart = uDifficulty != uCurrent;
        if (uDifficulty == uOverall)
            return uDifficulty == uCurrent ? APPLY_NOW : CONFIRM_WITH_RESTART;
    }
    if (bRestart)
        return CONFIRM_WITH_RESTART;
    // On the shooting range a change that needs no restart is applied without asking.
    return IsShootingRange() ? APPLY_NOW : CONFIRM_WITHOUT_RESTART;
}

void ZT_FrontEnd_SinglePlayer_Difficulty::Choose(char const* szName)
{
    using namespace ZT_FrontEnd_SinglePlayer_Difficulty_Local;
    unsigned int const uDifficulty = Tolva_GetHashID(szName);
    // Stored before a confirmation opens, because the callbacks find the choice only here.
    // SetFlowControl compares against it as well.
    s_uRequestedDifficulty = uDifficulty;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = DifficultyWorld();
    // Without a level in play there is nothing to restart or confirm.
    if (!rxWorld.IsPlaying())
    {
        SetDifficulty(szName, uDifficulty);
        return;
    }
    switch (DecideDuringPlay(uDifficulty, IsCustomName(szName)))
    {
    case APPLY_NOW:
        SetDifficulty(szName, uDifficulty);
        break;
    case CONFIRM_WITH_RESTART:
        rxWorld.OpenConfirmExecute(&SetRequestedDifficultyAndRestart, kuConfirmFlags, kuRestartText);
        break;
    case CONFIRM_WITHOUT_RESTART:
        rxWorld.OpenConfirmExecute(&SetRequestedDifficulty, kuConfirmFlags, kuNoRestartText);
        break;
    }
}

void ZT_FrontEnd_SinglePlayer_Difficulty::SetDifficulty(char const* szName, unsigned int uDifficulty)
{
    using namespace ZT_FrontEnd_SinglePlayer_Difficulty_Local;
    // Has to come before the game's difficulty changes, since UpdateWindStrength compares
    // uDifficulty with the one selected until now. Going from easy to authentic therefore stores
    // the strength without reinitialising the wind here.
    if (IsShootingRange())
        UpdateWindStrength(uDifficulty);
    bool const bCustom = IsCustomName(szName);
    if (!bCustom)
    {
        ZT_Settings::s_xGame.SetDifficulty(uDifficulty);
        // A preset is finished in this branch. A difficulty of 0 falls through and is handled like
        // custom, with the whole object copied to the profile.
        if (uDifficulty != 0)
        {
            ZT_Player::s_xPlayerProfile.GetDifficulty().SetDifficulty(uDifficulty);
            PublishGameDifficulty(uDifficulty);
            return;
        }
    }
    else
    {
        ZT_Settings::s_xGame.SetDifficulty(ZT_Player::s_xPlayerProfile.GetCustomDifficulty());
        // Marks the copied options as custom, so that later reads of the selected difficulty give
        // 0.
        GameDifficulty().SetDifficulty(0);
    }
    // Copies the game's difficulty with all its options, so it must follow the changes above. 0 is
    // then published, not the hash of the name "Custom".
    ZT_Player::s_xPlayerProfile.GetDifficulty() = GameDifficulty();
    PublishGameDifficulty(0);
}

// Runs as a confirmation callback. SetDifficulty needs a name only to tell custom from a preset,
// so the hash is turned back into one, with custom handled apart from the presets.
void ZT_FrontEnd_SinglePlayer_Difficulty::SetRequestedDifficulty()
{
    char const* const szName =
        s_uRequestedDifficulty == kuCustomName ? "Custom" : ZT_Difficulty::GetDifficultyAsString(s_uRequestedDifficulty);
    SetDifficulty(szName, s_uRequestedDifficulty);
}

void ZT_FrontEnd_SinglePlayer_Difficulty::SetRequestedDifficultyAndRestart()
{
    // Applied first, so the level restarts with the new difficulty.
    SetRequestedDifficulty();
    ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld().RestartLevel();
}

// Does nothing for easy, medium or custom, which leave the stored wind strength as it is.
void ZT_FrontEnd_SinglePlayer_Difficulty::UpdateWindStrength(unsigned int uDifficulty)
{
    if (uDifficulty != ZT_Difficulty::kuHard && uDifficulty != ZT_Difficulty::kuAuthentic && uDifficulty != ZT_Difficulty::kuAuthenticPlus)
        return;
    // The option runs from 0 to 2 and the setting from 1 to 3, so option 2 is stored as 3.
    ZT_Settings::s_xGame.m_uWindStrength = static_cast<unsigned int>(s_iWindStrength + 1);
    // Hard reinitialises the wind whenever it is passed in; the two authentic levels do so only
    // when they are already the selected difficulty.
    if (uDifficulty == ZT_Difficulty::kuHard || uDifficulty == ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty())
        ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld().ReinitialiseWind();
}

// Stands in for a plain variable, so it handles reading, help and setting itself. It returns true
// only when the value was stored.
bool ZT_FrontEnd_SinglePlayer_Difficulty::SetFlowControl(int iValue, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "Custom var for difficulty screen flow control");
        else
            Tolva_CommandConsole::Printf("%d", s_iFlowControl);
        // Even a read brings the selection level with the request, so a touch tap on the same
        // difficulty afterwards moves on at once.
        s_uSelectedDifficulty = s_uRequestedDifficulty;
        return false;
    }
    // On touch screens the first tap on a difficulty selects it; the second
    // moves on.
    if (ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld().IsLastInputTouch() && s_uSelectedDifficulty != s_uRequestedDifficulty)
    {
        // With medium selected, a tap on hard makes the request hard, records it here and leaves
        // s_iFlowControl alone. A second tap on hard finds both equal and sets the value. This
        // needs the difficulty to be requested before flow control is set.
        s_uSelectedDifficulty = s_uRequestedDifficulty;
        return false;
    }
    s_iFlowControl = iValue;
    return true;
}

void ZT_FrontEnd_SinglePlayer_Difficulty::FocusCurrentDifficulty()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld();
    // After leaving to edit the custom difficulty, focus returns to the custom button, whatever
    // difficulty the game has selected.
    if (s_bExitedPageViaEditCustom)
        rxWorld.FocusButton(kuPage, kuCustomButton);
    else
    {
        // Starting from the game's own difficulty means that a first touch tap on it already
        // counts as the second one.
        s_uSelectedDifficulty = ZT_FrontEnd_SinglePlayer_Difficulty_Local::GameDifficulty().GetActualSelectedDifficulty();
        rxWorld.FocusButton(kuPage, ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyButton(s_uSelectedDifficulty));
    }
    // Cleared after one use, so the next opening of the page focuses the selected difficulty
    // again.
    s_bExitedPageViaEditCustom = false;
}

void ZT_FrontEnd_SinglePlayer_Difficulty::Test_Reset()
{
    s_uRequestedDifficulty = 0;
    s_uSelectedDifficulty = 0;
    s_iFlowControl = 0;
    s_iWindStrength = 0;
    s_bExitedPageViaEditCustom = false;
}

// Nested so that the handlers can use the class's private statics and methods.
struct ZT_FrontEnd_SinglePlayer_Difficulty::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            FocusCurrentDifficulty();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld();
        // The wind option may have changed without a difficulty being chosen. Passing the selected
        // difficulty makes UpdateWindStrength reinitialise the wind for hard and both authentic
        // levels.
        if (rxWorld.IsPlaying() && ZT_FrontEnd_SinglePlayer_Difficulty_Local::IsShootingRange())
            UpdateWindStrength(ZT_FrontEnd_SinglePlayer_Difficulty_Local::GameDifficulty().GetActualSelectedDifficulty());
        return true;
    }
    static bool SetDifficultyCmd(char const* szName, bool bNoArgument, bool bHelp)
    {
        // A null name is turned away here because hashing and comparing it both need a string.
        if (bNoArgument || bHelp || !szName)
            return false;
        Choose(szName);
        return true;
    }
    static bool OnSelectPressed(bool bHelp)
    {
        // Copies the whole difficulty, options included, so the profile follows the game even when
        // no new difficulty was chosen.
        if (!bHelp)
            ZT_Player::s_xPlayerProfile.GetDifficulty() = ZT_FrontEnd_SinglePlayer_Difficulty_Local::GameDifficulty();
        return true;
    }
    static bool Nothing(bool) { return true; }
    static bool PopulateCurrentDifficultyIndex(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "Populates the current difficulty index (0 = easy, 1 = medium, 2 = hard, 3 = authentic, -1 = custom)");
            return true;
        }
        unsigned int const uSelected = ZT_FrontEnd_SinglePlayer_Difficulty_Local::GameDifficulty().GetActualSelectedDifficulty();
        // Custom is selected as 0, which is no preset, so it is answered with -1 before any
        // conversion.
        Tolva_CommandConsole::Printf("%d", uSelected == 0 ? -1 : ZT_Difficulty::DifficultyToInt(uSelected));
        return true;
    }
    static bool WindStrengthOnInit(bool bHelp)
    {
        if (bHelp)
            return true;
        // Options 1 and 2 focus the buttons one and two ids after the base; any other value falls
        // back to the base, which is option 0's button.
        unsigned int const uOffset = s_iWindStrength == 1 || s_iWindStrength == 2 ? static_cast<unsigned int>(s_iWindStrength) : 0u;
        ZT_FrontEnd_SinglePlayer_Difficulty_Local::DifficultyWorld().FocusButton(kuWindPage, kuOptionButtonBase + uOffset);
        return true;
    }
    static bool SetWindStrengthOptionCmd(unsigned int uValue, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "Sets the wind strength option from the index");
            return true;
        }
        // The variable's own range holds for the command too: the wind
        // strength is the option + 1, which must not overflow.
        if (bNoArgument || uValue > 2)
            return false;
        // Only the option changes here. The game's wind strength follows when UpdateWindStrength
        // next runs for hard or an authentic level.
        s_iWindStrength = static_cast<int>(uValue);
        return true;
    }
};

void ZT_FrontEnd_SinglePlayer_Difficulty::AddCommands()
{
    using C = Console;
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.OnDeInit", &C::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.SetDifficulty", &C::SetDifficultyCmd);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.OnSelectPressed", &C::OnSelectPressed);
    Tolva_CommandConsole::AddCmd(L"Frontend.Singleplayer.Difficulty.OnBackPressed", &C::Nothing);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.SetFlowControl", &SetFlowControl);
    Tolva_CommandConsole::AddCmd(L"Frontend.SinglePlayer.Difficulty.PopulateCurrentDifficultyIndex", &C::PopulateCurrentDifficultyIndex);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.Difficulty.WindStrengthMultiOptionOnInit", &C::WindStrengthOnInit);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.Difficulty.SetWindStrengthOption", &C::SetWindStrengthOptionCmd);
}

// The flow control value is held by this class but registered under the campaign page's name, so
// readers must look it up there.
void ZT_FrontEnd_SinglePlayer_Difficulty::AddVariables()
{
    // Read-only: only the flow-control command sets it.
    Tolva_CommandConsole::AddVar(L"FrontEnd.SinglePlayer.Campaign.FlowControl", &s_iFlowControl, 0, 100)->m_bReadOnly = true;
    // The limit of 2 keeps the stored strength, which is the option plus 1, within 1 to 3.
    Tolva_CommandConsole::AddVar(L"FrontEnd.SinglePlayer.Difficulty.WindStrength", &s_iWindStrength, 0, 2);
}
