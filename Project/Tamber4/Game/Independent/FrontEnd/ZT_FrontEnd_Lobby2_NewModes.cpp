// The lobby page's difficulty description, the game modes' new marks (per
// row, any mode, and the new levels of a mode), the game-mode icons (current,
// per row, and during matchmaking) and the matchmaking mode name.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <vector>

namespace ZT_FrontEnd_Lobby2_NewModes_Local
{
namespace
{
constexpr unsigned int kuNewModesGameModeType = 0x96983C95u; // "GameMode"
// Hash of the menu text printed as the mode name when the matchmaking search has no game-mode
// attribute set.
constexpr unsigned int kuNewModesAnyMatchmakingText = 0x3ccb856au;
// The search filters' game-mode attribute.
constexpr unsigned int kuNewModesModeAttribute = 1;

ZT_FrontEnd_Lobby2_Neighbours& NewModesWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

// Queries the visible modes afresh on every call, so a row number has meaning only against the
// list as it stands at that moment. The count is capped at GAMEMODE_COUNT because the end pointer
// must not pass the end of auModes, even if a larger count is reported.
std::vector<unsigned int> NewModesVisibleModes()
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uCount = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    return std::vector<unsigned int>(auModes, auModes + (uCount < GAMEMODE_COUNT ? uCount : GAMEMODE_COUNT));
}

// Number of rows that come before the first real mode. Code that turns a row into an index into
// the visible modes must subtract it first.
unsigned int NewModesListOffset() { return ZT_FrontEnd_Lobby2::ShouldIncludeAnyGameMode() ? 1u : 0u; }

// A row of an offset list: the "any" row (below the offset), a visible mode,
// or beyond the list.
enum class NewModesRow
{
    Any,
    Mode,
    Beyond,
};

// Turns a menu row into a kind and, for Mode alone, writes the mode to ruMode; for the other kinds
// ruMode keeps the caller's value. With the "any" row present and visible modes {4, 7, 9}, row 0
// is Any, row 1 gives 4, row 3 gives 9 and row 4 is Beyond. Without the "any" row, row 0 gives 4
// and row 3 is Beyond.
NewModesRow NewModesClassifyRow(int iRow, unsigned int& ruMode)
{
    std::vector<unsigned int> const xModes = NewModesVisibleModes();
    unsigned int const uOffset = NewModesListOffset();
    // The limit counts the "any" row too, so with no visible modes and an offset of 1, row 0 still
    // passes and is classed as Any.
    if (iRow < 0 || static_cast<unsigned int>(iRow) >= xModes.size() + uOffset)
        return NewModesRow::Beyond;
    if (static_cast<unsigned int>(iRow) < uOffset)
        return NewModesRow::Any;
    // The subtraction cannot wrap, as rows below the offset have already returned.
    ruMode = xModes[static_cast<unsigned int>(iRow) - uOffset];
    return NewModesRow::Mode;
}

void NewModesPrintFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
// A null text is printed as an empty string, so callers may pass the result of a text lookup
// straight in.
void NewModesPrint(wchar_t const* wszText) { Tolva_CommandConsole::PrintRaw(wszText ? wszText : L""); }

// Returns the help flag itself, so a handler can use the call as its early exit: true means the
// request was for help and the command must not act. A null szHelp makes the help request silent.
bool NewModesHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Goes from the current mode to its blueprint hash and then to the icon. Returns false when no
// icon could be shown; the console handlers ignore that result.
bool NewModesShowCurrentIcon()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = NewModesWorld();
    return rxWorld.ShowGameModeIcon(ZT_GameMode_System::GetGameModeBPHash(rxWorld.GetGameMode()));
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_NewModes_Local

unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetCurrentDifficulty() const
{
    return ZT_Settings::s_xGame.GetDifficulty().GetActualSelectedDifficulty();
}
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetDifficultyDescriptionText(unsigned int uDifficulty) const
{
    return ZT_Settings::GetDifficultyDescriptionLocalisedTextHash(uDifficulty);
}
// The new marks of game modes are read through the same profile calls as those of skins, keyed by
// blueprint hash. Callers must therefore convert a mode with GetGameModeBPHash first.
bool ZT_FrontEnd_Lobby2_Neighbours::IsGameModeBlueprintNew(unsigned int uBlueprint) const
{
    return ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsSkinNew(uBlueprint);
}
// Counterpart of IsGameModeBlueprintNew, and must be given the same blueprint hash for the mark to
// be found.
void ZT_FrontEnd_Lobby2_Neighbours::ClearGameModeBlueprintNew(unsigned int uBlueprint)
{
    ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetSkinOld(uBlueprint);
}
bool ZT_FrontEnd_Lobby2_Neighbours::IsAnyGameModeNew() const { return ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyGameModeNew(); }
// Takes the mode itself, unlike the two blueprint-keyed calls above.
bool ZT_FrontEnd_Lobby2_Neighbours::IsAnyLevelNew(unsigned int uMode) const
{
    return ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyLevelNew(uMode);
}
// Resolves blueprint hash to mode blueprint, then to its "Icon" parameter, then to a texture tile,
// and hands the tile to the image element's population callback. If a step yields nothing it
// returns false without making the callback.
bool ZT_FrontEnd_Lobby2_Neighbours::ShowGameModeIcon(unsigned int uBlueprint)
{
    Tolva_Blueprint const* const pxMode =
        uBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_Lobby2_NewModes_Local::kuNewModesGameModeType, uBlueprint) : nullptr;
    // Both a missing blueprint and a missing "Icon" parameter end up as 0, so the one zero test
    // below covers them.
    unsigned int const uIcon = pxMode ? pxMode->GetParameterAsHash(Tolva_GetHashID("Icon"), 0) : 0u;
    Tolva_TiledTextureInfo xTile;
    if (uIcon == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uIcon, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}
// True when the matchmaking search has a valid game-mode filter. False is treated by the
// matchmaking commands as a search for any mode.
bool ZT_FrontEnd_Lobby2_Neighbours::IsSearchGameModeSet() const
{
    return ZT_Lobby_SearchFilters::IsAttribValid(ZT_FrontEnd_Lobby2_NewModes_Local::kuNewModesModeAttribute);
}

// Console handlers behind the lobby page. Being nested in the lobby class, they can use its static
// members unqualified. Those that take a row return false when it lies beyond the list, while the
// rest return true.
struct ZT_FrontEnd_Lobby2::NewModesConsole
{
    static bool DifficultyDescription(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, nullptr))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = NewModesWorld();
        unsigned int const uText = rxWorld.GetDifficultyDescriptionText(rxWorld.GetCurrentDifficulty());
        // A zero text hash skips the lookup, and a null text prints nothing at all; the command
        // still succeeds.
        if (wchar_t const* const wszText = uText ? rxWorld.GetMenuText(uText) : nullptr)
            NewModesPrint(wszText);
        return true;
    }
    // The "any" row has no new mark of its own, so it prints nothing but still returns true. Only
    // a row beyond the list returns false.
    static bool IsGameModeNew(int iRow, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "This function prints 1 if the game mode is new"))
            return true;
        unsigned int uMode = 0;
        NewModesRow const eRow = NewModesClassifyRow(iRow, uMode);
        if (eRow == NewModesRow::Mode)
            NewModesPrintFlag(NewModesWorld().IsGameModeBlueprintNew(ZT_GameMode_System::GetGameModeBPHash(uMode)));
        return eRow != NewModesRow::Beyond;
    }
    static bool ClearNewGameMode(int iRow, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "This command clears the new status for the selected index"))
            return true;
        unsigned int uMode = 0;
        NewModesRow const eRow = NewModesClassifyRow(iRow, uMode);
        // Clears the mark of this one mode; on the "any" row the command succeeds without changing
        // the profile.
        if (eRow == NewModesRow::Mode)
            NewModesWorld().ClearGameModeBlueprintNew(ZT_GameMode_System::GetGameModeBPHash(uMode));
        return eRow != NewModesRow::Beyond;
    }
    static bool IsAnyGameModeNew(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (!NewModesHelp(bHelp, "This command prints 1 if any of the game modes are new"))
            NewModesPrintFlag(NewModesWorld().IsAnyGameModeNew());
        return true;
    }
    static bool CurrentModeNewLevels(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "Returns if the current game mode has any new levels/missions."))
            return true;
        // Index 0 means "any" only while that row is in the list. With an offset of 0, index 0 is
        // the first visible mode and its levels must still be checked.
        bool const bAnySelected = NewModesListOffset() == 1 && s_iSelectedGameModeIndex == 0;
        NewModesPrintFlag(!bAnySelected && NewModesWorld().IsAnyLevelNew(NewModesWorld().GetGameMode()));
        return true;
    }
    static bool RowNewLevels(int iRow, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "Returns if the game mode has any new levels/missions."))
            return true;
        unsigned int uMode = 0;
        NewModesRow const eRow = NewModesClassifyRow(iRow, uMode);
        if (eRow == NewModesRow::Beyond)
            return false;
        // The "any" row prints 0, unlike in IsGameModeNew, where it prints nothing. Testing the
        // kind first also keeps the unset uMode out of the profile query.
        NewModesPrintFlag(eRow == NewModesRow::Mode && NewModesWorld().IsAnyLevelNew(uMode));
        return true;
    }
    static bool CurrentGameModeIcon(bool bHelp)
    {
        if (!ZT_FrontEnd_Lobby2_NewModes_Local::NewModesHelp(bHelp, nullptr))
            ZT_FrontEnd_Lobby2_NewModes_Local::NewModesShowCurrentIcon();
        return true;
    }
    static bool GameModeIcon(int iRow, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "Populates the icon for the game mode"))
            return true;
        unsigned int uMode = 0;
        NewModesRow const eRow = NewModesClassifyRow(iRow, uMode);
        if (eRow == NewModesRow::Beyond)
            return false;
        // The "any" row is not among the visible modes, so it brings its own blueprint. A mode
        // without an icon leaves the image unpopulated, yet the command returns true.
        NewModesWorld().ShowGameModeIcon(eRow == NewModesRow::Any ? kuAnyGameModeBlueprint : ZT_GameMode_System::GetGameModeBPHash(uMode));
        return true;
    }
    static bool MatchmakingGameMode(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "Outputs the game mode name during matchmaking"))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours const& rxWorld = NewModesWorld();
        // With no mode filter set, the current mode would be misleading, so the "any" text is
        // printed instead of its name.
        if (!rxWorld.IsSearchGameModeSet())
        {
            NewModesPrint(rxWorld.GetMenuText(kuNewModesAnyMatchmakingText));
            return true;
        }
        PrintCurrentGameModeName();
        return true;
    }
    static bool MatchmakingGameModeIcon(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_NewModes_Local;
        if (NewModesHelp(bHelp, "Outputs the game mode icon during matchmaking"))
            return true;
        // Uses the same test as MatchmakingGameMode, so the icon and the name agree on whether a
        // mode was chosen.
        if (NewModesWorld().IsSearchGameModeSet())
            NewModesShowCurrentIcon();
        else
            NewModesWorld().ShowGameModeIcon(kuAnyGameModeBlueprint);
        return true;
    }
};

// Registers handlers of two shapes: those taking just the help flag, and those that take a row
// number first.
void ZT_FrontEnd_Lobby2::AddNewModeCmds()
{
    using C = NewModesConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentDifficultyDescription", &C::DifficultyDescription);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsGameModeNew", &C::IsGameModeNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.ClearNewGameMode", &C::ClearNewGameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsAnyGameModeNew", &C::IsAnyGameModeNew);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.VisibilityCurrentGameModeNewLevels", &C::CurrentModeNewLevels);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.VisibilityNewLevels", &C::RowNewLevels);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCurrentGameModeIcon", &C::CurrentGameModeIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateGameModeIcon", &C::GameModeIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateMatchmakingGameMode", &C::MatchmakingGameMode);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateMatchmakingGameModeIcon", &C::MatchmakingGameModeIcon);
}
