// The lobby page's game-mode, map and preset names: the current mode by the
// name rule (the "any" row's text while that row is shown and selected),
// the visible modes' rows, the current map's texts and image, the preset by
// the preset rule, the selected-row query and the right bumper's bound.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

#include <string>

namespace ZT_FrontEnd_Lobby2_ModeNames_Local
{
namespace
{
// Feeds the lobby page's text, image and list widgets through console commands, and applies the
// mode row the player picked. Each command answers a help request first, then reads the current
// mode, map or preset, resolves it to localised text and prints it. The selected row index is
// shared state: row 0 means "any" while that row is shown, and the modes follow it. List commands
// return false for a row outside their list, and most missing texts print as empty.
constexpr unsigned int kuModeNamesMenuPage = 0x0033155Fu;      // "Menu"
constexpr unsigned int kuModeNamesAnyText = 0xeb230d54u;
constexpr unsigned int kuModeNamesQuickmatchText = 0xeab4e8b9u;
constexpr unsigned int kuModeNamesDescriptionPage = 0x9372777fu;
constexpr unsigned int kuModeNamesPresetType = 0xe3b671bfu;
constexpr unsigned int kuModeNamesPresetPage = 0x0034628fu;
constexpr unsigned int kuModeNamesCustomPresetName = 0x960526efu;
constexpr unsigned int kuModeNamesGameModeType = 0x96983C95u; // "GameMode"
// Selects the text in GetLevelText and is also the template argument of the three map text
// commands, so both sides have to use the same values.
enum ModeNamesLevelText : unsigned int
{
    MODENAMES_LEVEL_NAME = 0,
    MODENAMES_LEVEL_DESCRIPTION = 1,
    MODENAMES_LEVEL_DESCRIPTION_SHORT = 2,
};

ZT_FrontEnd_Lobby2_Neighbours& ModeNamesWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

// The rows are rebuilt from the visible modes at each call. The reported count is capped at the
// buffer's size, so the copy can't run past the array even if more modes are reported.
std::vector<unsigned int> ModeNamesVisibleModes()
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uCount = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    return std::vector<unsigned int>(auModes, auModes + (uCount < GAMEMODE_COUNT ? uCount : GAMEMODE_COUNT));
}

// The "any" row is shown and selected.
bool ModeNamesAnySelected(int iSelected) { return ZT_FrontEnd_Lobby2::ShouldIncludeAnyGameMode() && iSelected == 0; }

// Null becomes an empty string here, which lets the callers pass on a failed lookup without a test
// of their own.
void ModeNamesPrint(wchar_t const* wszText) { Tolva_CommandConsole::PrintRaw(wszText ? wszText : L""); }
} // namespace
} // namespace ZT_FrontEnd_Lobby2_ModeNames_Local

// In single player the map is the front end's selected level, else the
// profile's current mission of the current mode.
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetCurrentMapHash() const
{
    // Outside single player the level in the game settings decides, and neither the front end nor
    // the profile is asked.
    if (!ZT_Settings::s_bIsSinglePlayer)
        return ZT_Settings::s_xGame.m_uLevelHash;
    // A zero hash means no level is selected, and only then is the profile's mission used.
    if (unsigned int const uSelected = ZT_FrontEnd::GetSelectedLevelHash())
        return uSelected;
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(ZT_Settings::GetGameMode());
}
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetCurrentPresetHash() const { return ZT_Settings::s_xGame.m_uPresetHash; }

// True only for a player who is in a lobby, is not its host, and whose game is in the playing
// state. ApplyGameModeSelection refuses such a player, and IsGameModeSelected takes the mode from
// elsewhere for them.
bool ZT_FrontEnd_Lobby2_Neighbours::IsClientWhilePlaying() const
{
    return HasLobby() && !Tolva_Lobby_System::IsHost() && ZT_Game::GetGameState() == ZT_Game::GetPlayingState();
}

wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetPageText(unsigned int uPage, unsigned int uText) const
{
    // The pair is validated before the lookup, so an unknown page or text comes back as null and
    // the caller can choose what to show.
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetLevelText(unsigned int uLevel, unsigned int uWhich) const
{
    using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
    ZT_Levels_BP_Wrapper const xLevel(uLevel);
    switch (uWhich)
    {
    case MODENAMES_LEVEL_NAME: return xLevel.GetLocalisedStringName();
    case MODENAMES_LEVEL_DESCRIPTION: return xLevel.GetLocalisedStringDescription();
    // Any value other than the name or the full description gives the short description.
    default: return xLevel.GetLocalisedStringDescriptionShort();
    }
}

bool ZT_FrontEnd_Lobby2_Neighbours::ShowLevelImage(unsigned int uLevel)
{
    // A negative index means that the level has no image. The image callback is then not called,
    // and the false result reaches the console command.
    int const iTexture = ZT_Levels_BP_Wrapper(uLevel).GetMissionImage1Index();
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetAnyModeDescription() const
{
    Tolva_Blueprint const* const pxAny =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_Lobby2_ModeNames_Local::kuModeNamesGameModeType, ZT_FrontEnd_Lobby2::kuAnyGameModeBlueprint);
    // Gives 0 when the blueprint is missing; CurrentGameModeDescription then prints an empty text.
    return pxAny ? pxAny->GetParameterAsHash(Tolva_GetHashID("Description"), 0) : 0u;
}

void ZT_FrontEnd_Lobby2_Neighbours::RequestGameMode(unsigned int uMode) { ZT_Lobby_System::RequestGameMode(uMode); }
void ZT_FrontEnd_Lobby2_Neighbours::SetSearchFiltersFromMode(unsigned int uMode)
{
    ZT_Lobby_SearchFilters::SetAllFromMode(static_cast<int>(uMode));
}
void ZT_FrontEnd_Lobby2_Neighbours::SetSearchFiltersFromType(bool bAdversarial) { ZT_Lobby_SearchFilters::SetAllFromType(bAdversarial); }
unsigned int ZT_FrontEnd_Lobby2_Neighbours::DrawRandom() { return Tolva_Random::s_xSharedGenerator.Step(); }

// Turns the selected row into a mode request. A mode's row requests that mode and sets the search
// filters from it; the "any" row sets the filters by type and requests a random visible mode. A
// client in play changes nothing.
void ZT_FrontEnd_Lobby2::ApplyGameModeSelection()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesWorld();
    if (rxWorld.IsClientWhilePlaying())
        return;
    std::vector<unsigned int> const xModes = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesVisibleModes();
    int const iOffset = ShouldIncludeAnyGameMode() ? 1 : 0;
    // Removes the "any" row from the index: with it shown, index 3 is the mode at position 2, and
    // index 0 becomes -1, which fails the range test and goes on to the "any" case.
    int const iRow = s_iSelectedGameModeIndex - iOffset;
    if (iRow >= 0 && static_cast<unsigned int>(iRow) < xModes.size())
    {
        unsigned int const uMode = xModes[static_cast<unsigned int>(iRow)];
        rxWorld.RequestGameMode(uMode);
        rxWorld.SetSearchFiltersFromMode(uMode);
        return;
    }
    // Past this point only the "any" row is left. An index beyond the list, or a negative one,
    // ends here without a request.
    if (iOffset == 0 || s_iSelectedGameModeIndex != 0)
        return;
    // The type comes from the mode that is current now, so the filters have to be set before the
    // random request below can change it.
    rxWorld.SetSearchFiltersFromType(ZT_GameMode::IsAdversarialMP(rxWorld.GetGameMode()));
    // The lowest bit is dropped and the rest is reduced to a row: a draw of 13 becomes 6, and with
    // 4 modes 6 % 4 picks position 2. The draw is made even if the list is empty.
    unsigned int const uDraw = rxWorld.DrawRandom() >> 1;
    // An empty list would make the modulo divide by zero, so no mode is requested then.
    if (!xModes.empty())
        rxWorld.RequestGameMode(xModes[uDraw % xModes.size()]);
}

struct ZT_FrontEnd_Lobby2::ModeNamesConsole
{
    // Returns the flag it was given, so a command can print its help and leave in one test. A null
    // text makes help silent.
    static bool Help(bool bHelp, char const* szHelp)
    {
        if (bHelp && szHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        return bHelp;
    }
    // The current mode's name by the name rule; null when missing.
    static wchar_t const* CurrentModeName()
    {
        using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
        if (ModeNamesAnySelected(s_iSelectedGameModeIndex))
            return ModeNamesWorld().GetMenuText(kuModeNamesAnyText);
        // An empty name is treated like a missing one, so callers have only null to test for.
        wchar_t const* const wszName = ZT_GameMode_System::GetGameModeLocalisedName(ModeNamesWorld().GetGameMode());
        return wszName && *wszName ? wszName : nullptr;
    }
    static bool QuickmatchTitle(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
        if (Help(bHelp, "Prints Quickmatch : *Game mode name*"))
            return true;
        wchar_t const* const wszTitle = ModeNamesWorld().GetMenuText(kuModeNamesQuickmatchText);
        wchar_t const* const wszMode = CurrentModeName();
        // With either half missing nothing is printed and the command fails, so that no partial
        // title appears.
        if (!wszTitle || !wszMode)
            return false;
        // The two texts are joined with nothing in between, so any separator has to be part of the
        // title text.
        ModeNamesPrint((std::wstring(wszTitle) + wszMode).c_str());
        return true;
    }
    static bool CurrentGameMode(bool bHelp)
    {
        // Unlike the quickmatch title, a missing name prints as empty here and the command still
        // succeeds.
        if (!Help(bHelp, nullptr))
            ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesPrint(CurrentModeName());
        return true;
    }
    static bool CurrentGameModeDescription(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
        if (Help(bHelp, nullptr))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ModeNamesWorld();
        if (ModeNamesAnySelected(s_iSelectedGameModeIndex))
        {
            // The "any" row has no mode to ask, so its description hash is read from the blueprint
            // and resolved on the description page.
            unsigned int const uText = rxWorld.GetAnyModeDescription();
            ModeNamesPrint(uText ? rxWorld.GetPageText(kuModeNamesDescriptionPage, uText) : nullptr);
        }
        else
            ModeNamesPrint(ZT_GameMode_System::GetGameModeLocalisedDescription(rxWorld.GetGameMode()));
        return true;
    }
    // The row counts visible modes only: row 0 is the first mode, whether or not the "any" row is
    // shown.
    static bool GameModeName(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "This function prints the name of the current game mode"))
            return true;
        std::vector<unsigned int> const xModes = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesVisibleModes();
        if (iRow < 0 || static_cast<unsigned int>(iRow) >= xModes.size())
            return false;
        ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesPrint(ZT_GameMode_System::GetGameModeLocalisedName(xModes[static_cast<unsigned int>(iRow)]));
        return true;
    }
    // One body serves the three map texts. The choice is a template argument because the command's
    // signature has no room for it.
    template <unsigned int WHICH>
    static bool CurrentMapText(bool bHelp)
    {
        if (Help(bHelp, nullptr))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesWorld();
        unsigned int const uMap = rxWorld.GetCurrentMapHash();
        // Without a map an empty text is printed and the command still succeeds, where the image
        // command returns false.
        ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesPrint(uMap ? rxWorld.GetLevelText(uMap, WHICH) : nullptr);
        return true;
    }
    static bool CurrentMapImage(bool bHelp)
    {
        if (Help(bHelp, nullptr))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesWorld();
        unsigned int const uMap = rxWorld.GetCurrentMapHash();
        return uMap != 0 && rxWorld.ShowLevelImage(uMap);
    }
    // The preset rule: the preset blueprint's name, the custom preset's
    // "Menu" text, or nothing.
    static bool Preset(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
        if (Help(bHelp, "Populates the current preset"))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = ModeNamesWorld();
        unsigned int const uHash = rxWorld.GetCurrentPresetHash();
        Tolva_Blueprint const* const pxPreset = Tolva_Blueprint_System::GetBlueprintByHashID(kuModeNamesPresetType, uHash);
        // The blueprint supplies both the page and the text hash of its name. If there is no
        // blueprint and the hash is not the custom preset's, nothing is printed at all, though the
        // command still returns true.
        if (pxPreset)
            ModeNamesPrint(rxWorld.GetPageText(pxPreset->GetParameterAsHash(kuModeNamesPresetPage, 0),
                                               pxPreset->GetParameterAsHash(Tolva_GetHashID("text"), 0)));
        else if (uHash == ZT_FrontEnd_ServerSettings::kuCustomPresetHash)
            ModeNamesPrint(rxWorld.GetMenuText(kuModeNamesCustomPresetName));
        return true;
    }
    static bool PresetName(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Populates the preset names list"))
            return true;
        std::vector<ZT_FrontEnd_Preset> const& rxPresets = ZT_FrontEnd_ServerSettings::GetCurrentPresets();
        // The negative test has to come first: cast to unsigned, a negative row would turn into a
        // very large number.
        if (iRow < 0 || static_cast<unsigned int>(iRow) >= rxPresets.size())
            return false;
        ZT_FrontEnd_Preset const& rxPreset = rxPresets[static_cast<unsigned int>(iRow)];
        ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesPrint(
            ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesWorld().GetPageText(rxPreset.uTextPage, rxPreset.uNameText));
        return true;
    }
    static bool IsGameModeSelected(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Prints true if the passed index is the selected game mode"))
            return true;
        std::vector<unsigned int> const xModes = ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesVisibleModes();
        // Here the rows include "any", unlike in GameModeName: 4 modes with it make 5 rows, so 0
        // to 4 are accepted.
        unsigned int const uRows = static_cast<unsigned int>(xModes.size()) + (ShouldIncludeAnyGameMode() ? 1u : 0u);
        if (iRow < 0 || static_cast<unsigned int>(iRow) >= uRows)
            return false;
        // Everyone but a client in play is compared with the page's own selected index, which
        // already counts the "any" row.
        if (!ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesWorld().IsClientWhilePlaying())
        {
            Tolva_CommandConsole::Printf("%d", iRow == s_iSelectedGameModeIndex ? 1 : 0);
            return true;
        }
        // A client in play follows the host's mode in the settings' working copy.
        unsigned int const uMode = ZT_FrontEnd_ServerSettings::GetWorkingCopy().m_uGameMode;
        // Prints only when the mode is found among the visible ones; a mode that is not visible
        // gives no output, yet the command returns true.
        for (unsigned int u = 0; u < xModes.size(); ++u)
            if (xModes[u] == uMode)
                Tolva_CommandConsole::Printf("%d", static_cast<unsigned int>(iRow) == u ? 1 : 0);
        return true;
    }
    static bool ApplySelection(bool bHelp)
    {
        if (!Help(bHelp, nullptr))
            ApplyGameModeSelection();
        return true;
    }
    // Compares the row with the number of visible modes, leaving out "any". With 5 modes, row 4
    // prints 0 and row 5 prints 1; row 6 prints 0 and returns false.
    static bool RightBumper(int iRow, bool, bool bHelp)
    {
        if (Help(bHelp, "Is selected game mode index greater than the number of selectable game modes."))
            return true;
        int const iModes = static_cast<int>(ZT_FrontEnd_Lobby2_ModeNames_Local::ModeNamesVisibleModes().size());
        Tolva_CommandConsole::Printf("%d", iRow == iModes ? 1 : 0);
        return iRow <= iModes;
    }
};

// Lets other code print the name without the console; false means that this is not a help request.
void ZT_FrontEnd_Lobby2::PrintCurrentGameModeName() { ModeNamesConsole::CurrentGameMode(false); }

// AddCmd takes two shapes of callback: the plain commands get just the help flag, the list
// commands also a row and a bool that they leave unused. A handler's parameters must keep to one
// of them.
void ZT_FrontEnd_Lobby2::AddModeNameCmds()
{
    using C = ModeNamesConsole;
    using namespace ZT_FrontEnd_Lobby2_ModeNames_Local;
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateQuickmatchTitle", &C::QuickmatchTitle);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentGameMode", &C::CurrentGameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentGameModeDescription", &C::CurrentGameModeDescription);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateGameModeName", &C::GameModeName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentMapName", &C::CurrentMapText<MODENAMES_LEVEL_NAME>);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentMapDescription", &C::CurrentMapText<MODENAMES_LEVEL_DESCRIPTION>);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentMapDescriptionShort", &C::CurrentMapText<MODENAMES_LEVEL_DESCRIPTION_SHORT>);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentMapImage", &C::CurrentMapImage);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulatePreset", &C::Preset);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulatePresetName", &C::PresetName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsGameModeSelected", &C::IsGameModeSelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.ApplyGameModeSelection", &C::ApplySelection);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateActiveGameModesRightBumper", &C::RightBumper);
}
