// The server-settings pages' game-mode and preset-state console names: the
// mode's description and title strings, the applied queries, the custom
// preset's reset and the game-mode list box steps.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

namespace ZT_FrontEnd_ServerSettings_ModeConsole_Local
{
namespace
{
constexpr unsigned int kuModeConsoleMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuModeConsoleAnyPresetText = 0xeb230d54u;
constexpr unsigned int kuModeConsoleResetText = 0x577cbec8u;
constexpr unsigned int kuModeConsoleTitleChars = 256;

// Joins the two as "Mode - Second"; a null mode name leaves that part empty. The second text goes
// to the format as it is, so callers must pass a non-null one. "%ls" means a wide string on every
// platform, which "%s" in a wide format does not.
void PrintModeTitle(wchar_t const* wszMode, wchar_t const* wszSecond)
{
    wchar_t awcTitle[kuModeConsoleTitleChars];
    std::swprintf(awcTitle, kuModeConsoleTitleChars, L"%ls - %ls", wszMode ? wszMode : L"", wszSecond);
    Tolva_CommandConsole::PrintRaw(awcTitle);
}
} // namespace
} // namespace ZT_FrontEnd_ServerSettings_ModeConsole_Local

// Mind which settings a handler reads: the description and IsPresetApplied use the pages' working
// copy, while the two title strings use the live game. Help and return values follow the same
// rules as in Console.
struct ZT_FrontEnd_ServerSettings::ModeConsole
{
    static bool GameModeDescription(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::PrintRaw(ZT_GameMode_System::GetGameModeLocalisedDescription(s_xGameSettings.m_uGameMode));
        return true;
    }
    static bool ResetCustomToDefault(bool bHelp)
    {
        // This only opens the confirmation and hands it the reset function; the handler itself
        // changes no setting.
        if (!bHelp)
            ZT_FrontEnd_ServerSettings_Neighbours::Get().OpenConfirmation(ZT_FrontEnd_ServerSettings_ModeConsole_Local::kuModeConsoleResetText,
                                                                         &ResetCustomPresetToDefault);
        return true;
    }
    static bool IsPresetApplied(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        // With the browser's game-mode tick off nothing counts as applied, and the answer is the
        // same as for a row that does not exist: false, with nothing printed.
        if (!ZT_FrontEnd_ServerSettings_Neighbours::Get().IsBrowserGameModeTicked() || iRow < 0 ||
            static_cast<unsigned int>(iRow) >= s_axCurrentGameModePresets.size())
            return false;
        // Preset rows are counted per mode, so the row alone is not enough: row 2 of another
        // mode's list is another preset. The mode must match the cached one too.
        Tolva_CommandConsole::Printf("%d", iRow == s_iCachedPresetIndex && s_xGameSettings.m_uGameMode == s_uCachedGameMode ? 1 : 0);
        return true;
    }
    static bool IsGameModeApplied(int iRow, bool, bool bHelp)
    {
        if (bHelp)
            return true;
        // Called with no buffer, GetVisibleGameModes serves here just for its count.
        if (!ZT_FrontEnd_ServerSettings_Neighbours::Get().IsBrowserGameModeTicked() || iRow < 0 ||
            static_cast<unsigned int>(iRow) >= ZT_GameMode_System::GetVisibleGameModes(nullptr, 0))
            return false;
        Tolva_CommandConsole::Printf("%d", iRow == s_iCachedGameModeIndex ? 1 : 0);
        return true;
    }
    // The name of the current game's preset among the presets read; null
    // when none has its hash or its name text is missing.
    static wchar_t const* CurrentPresetName()
    {
        unsigned int const uHash = ZT_Settings::s_xGame.m_uPresetHash;
        // The current mode's list is searched first, then the global one, which also holds presets
        // that are not valid for the mode shown. The first preset with the hash decides, even if
        // its name text is missing.
        for (std::vector<ZT_FrontEnd_Preset> const* paxList : {&s_axCurrentGameModePresets, &s_axGlobalPresets})
            for (ZT_FrontEnd_Preset const& rxPreset : *paxList)
                if (rxPreset.xSettings.m_uPresetHash == uHash)
                    return ZT_FrontEnd_ServerSettings_Neighbours::Get().GetText(rxPreset.uTextPage, rxPreset.uNameText);
        return nullptr;
    }
    static bool GameModePresetString(bool bHelp)
    {
        if (bHelp)
            return true;
        // Without a name nothing is printed, not even the mode, and the command still returns
        // true.
        if (wchar_t const* const wszPreset = CurrentPresetName())
            ZT_FrontEnd_ServerSettings_ModeConsole_Local::PrintModeTitle(
                ZT_GameMode_System::GetGameModeLocalisedNameShort(ZT_Settings::s_xGame.m_uGameMode), wszPreset);
        return true;
    }
    static bool GameModeString(bool bHelp)
    {
        using namespace ZT_FrontEnd_ServerSettings_ModeConsole_Local;
        if (bHelp)
            return true;
        wchar_t const* const wszAny = ZT_FrontEnd_ServerSettings_Neighbours::Get().GetText(kuModeConsoleMenuPage, kuModeConsoleAnyPresetText);
        PrintModeTitle(ZT_GameMode_System::GetGameModeLocalisedNameShort(ZT_Settings::s_xGame.m_uGameMode), wszAny ? wszAny : L"");
        return true;
    }
    template <bool UP>
    static bool StepGameMode(bool bHelp)
    {
        if (bHelp)
            return true;
        ZT_FrontEnd_ServerSettings_Neighbours& rxWorld = ZT_FrontEnd_ServerSettings_Neighbours::Get();
        int const iModes = static_cast<int>(ZT_GameMode_System::GetVisibleGameModes(nullptr, 0));
        int iRow = 0;
        // With no modes the remainders below would divide by zero. If there is no list row to
        // read, the step does nothing and still returns true.
        if (iModes == 0 || !rxWorld.GetGameModeListRow(iRow))
            return true;
        // Brings the row into range before stepping: with 5 modes, row 7 becomes 2, and any
        // negative row becomes 0.
        iRow = iRow < 0 ? 0 : iRow % iModes;
        // Wraps at both ends. With 5 modes, up from 4 gives 5 % 5 = 0, and down from 0 gives (0 +
        // 5 - 1) % 5 = 4; adding iModes keeps the left side from going negative.
        rxWorld.SetGameModeListRow(UP ? (iRow + 1) % iModes : (iRow + iModes - 1) % iModes);
        return true;
    }
};

void ZT_FrontEnd_ServerSettings::AddModeCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.PopulateGameModeDescription", &ModeConsole::GameModeDescription);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.ResetCustomToDefault", &ModeConsole::ResetCustomToDefault);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsPresetApplied", &ModeConsole::IsPresetApplied);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IsGameModeApplied", &ModeConsole::IsGameModeApplied);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.PopulateGameModePresetString", &ModeConsole::GameModePresetString);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.PopulateGameModeString", &ModeConsole::GameModeString);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.IncrementGameMode", &ModeConsole::StepGameMode<true>);
    Tolva_CommandConsole::AddCmd(L"Frontend.ServerSettings.DecrementGameMode", &ModeConsole::StepGameMode<false>);
}
