// The lobby browser's "LobbyBrowser." console names: the selected result's
// limits, flags, icon and image, the create-game page, and the filter
// switch with its tick (remembered when the filter page opens, restored
// when the settings page is cancelled).
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Frontend_Lobby_Browser_Console_Local
{
namespace
{
// Borrowed pointer with the same rule as any installed neighbour: the installer owns the object
// and must set null or another one before destroying it. Null selects the built-in object.
ZT_Frontend_Lobby_Browser_Neighbours* g_pxBrowserNeighbours = nullptr;

ZT_Frontend_Lobby_Browser_Neighbours& BrowserWorld() { return ZT_Frontend_Lobby_Browser_Neighbours::Get(); }

// Prints the help text on a help request and hands the flag back, so each handler can leave before
// it reads a row, opens a page or changes the filter switch.
bool BrowserHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// The values a row query prints.
unsigned int BrowserFriendlyFire(ZT_Lobby_Browser_Result const& rxRow)
{
    // Reduces the masked bit to 0 or 1 for printing. Flags of 0x00200000 give 1; without the
    // reduction the command would print 2097152.
    return (rxRow.uOptionFlags & ZT_Frontend_Lobby_Browser::kuFriendlyFireBit) ? 1u : 0u;
}
unsigned int BrowserScoreLimit(ZT_Lobby_Browser_Result const& rxRow) { return rxRow.uScoreLimit; }
// A limit of 0 means that there is none, so the enabled queries are derived from the limit itself
// and cannot disagree with the number the population queries print.
unsigned int BrowserScoreLimitOn(ZT_Lobby_Browser_Result const& rxRow) { return rxRow.uScoreLimit != 0 ? 1u : 0u; }
unsigned int BrowserTimeLimitOn(ZT_Lobby_Browser_Result const& rxRow) { return rxRow.uTimeLimitMins != 0 ? 1u : 0u; }
unsigned int BrowserTimeLimit(ZT_Lobby_Browser_Result const& rxRow) { return rxRow.uTimeLimitMins; }
unsigned int BrowserRespawn(ZT_Lobby_Browser_Result const& rxRow) { return rxRow.uRespawnSecs; }
} // namespace
} // namespace ZT_Frontend_Lobby_Browser_Console_Local

ZT_Frontend_Lobby_Browser_Neighbours& ZT_Frontend_Lobby_Browser_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An object set later takes effect at the next call, as handlers fetch it anew and do
    // not store it.
    static ZT_Frontend_Lobby_Browser_Neighbours s_xDefault;
    using ZT_Frontend_Lobby_Browser_Console_Local::g_pxBrowserNeighbours;
    return g_pxBrowserNeighbours ? *g_pxBrowserNeighbours : s_xDefault;
}
void ZT_Frontend_Lobby_Browser_Neighbours::Set(ZT_Frontend_Lobby_Browser_Neighbours* pxNeighbours)
{
    ZT_Frontend_Lobby_Browser_Console_Local::g_pxBrowserNeighbours = pxNeighbours;
}
bool ZT_Frontend_Lobby_Browser_Neighbours::ShowGameModeIcon(unsigned int uBlueprint)
{
    return ZT_FrontEnd_Lobby2_Neighbours::Get().ShowGameModeIcon(uBlueprint);
}
bool ZT_Frontend_Lobby_Browser_Neighbours::ShowLevelLoadingImage(unsigned int uLevel)
{
    int const iTexture = ZT_Levels_BP_Wrapper(uLevel).GetLoadingImageIndex();
    // A negative index means the level has no loading image. Leaving here keeps it from reaching
    // the image description, and the false tells the caller that nothing was shown.
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}
unsigned int ZT_Frontend_Lobby_Browser_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
void ZT_Frontend_Lobby_Browser_Neighbours::OpenPage(unsigned int uPage)
{
    // The resolution is kept as it is when the page opens; the console command only chooses which
    // page.
    Shared_GUIMenu_Utils::OpenMenuPage(uPage, 0, Shared_GUIMenu_Utils::eRESOLUTION_KEEP, 0, 0);
}

struct ZT_Frontend_Lobby_Browser::Console
{
    using Value = unsigned int (*)(ZT_Lobby_Browser_Result const&);
    // A row query: false, printing nothing, for a row without an entry.
    template <Value VALUE>
    static bool PrintRow(int iRow, bool bHelp, char const* szHelp, char const* szFormat)
    {
        using namespace ZT_Frontend_Lobby_Browser_Console_Local;
        // The help branch returns true before the row is looked at, so help works with an empty
        // result list or a row out of range.
        if (BrowserHelp(bHelp, szHelp))
            return true;
        ZT_Lobby_Browser_Result xRow;
        // The sign is tested before the cast. Row -1 would otherwise become 4294967295 and be
        // passed on as a real row number. GetResult then decides about the upper end, and xRow is
        // used only when it returned true.
        if (iRow < 0 || !BrowserWorld().GetResult(static_cast<unsigned int>(iRow), xRow))
            return false;
        // VALUE is a template argument, so each query gets its own instance with the reader fixed
        // at compile time. It returns an unsigned int, so szFormat must hold exactly one %u and no
        // other conversion.
        Tolva_CommandConsole::Printf(szFormat, VALUE(xRow));
        return true;
    }
    static bool FriendlyFire(int iRow, bool, bool bHelp)
    {
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserFriendlyFire>(iRow, bHelp, "Populates true if friendly fire enabled", "%u");
    }
    static bool ScoreLimit(int iRow, bool, bool bHelp)
    {
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserScoreLimit>(iRow, bHelp, "Populates the score limit of the lobby", "%u");
    }
    static bool ScoreLimitEnabled(int iRow, bool, bool bHelp)
    {
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserScoreLimitOn>(iRow, bHelp, "Is a score limit enabled", "%u");
    }
    static bool TimeLimit(int iRow, bool, bool bHelp)
    {
        // The limit is in whole minutes and the seconds are fixed text: 15 prints as "15:00". A
        // row without a limit prints "0:00", which is why the enabled query exists beside this
        // one.
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserTimeLimit>(iRow, bHelp, "Game time limit population", "%u:00");
    }
    static bool TimeLimitEnabled(int iRow, bool, bool bHelp)
    {
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserTimeLimitOn>(iRow, bHelp, "Is a time limit enabled", "%u");
    }
    static bool RespawnTime(int iRow, bool, bool bHelp)
    {
        return PrintRow<&ZT_Frontend_Lobby_Browser_Console_Local::BrowserRespawn>(iRow, bHelp, "Respawn time population", "%u");
    }
    static bool GameModeIcon(int iRow, bool, bool bHelp)
    {
        using namespace ZT_Frontend_Lobby_Browser_Console_Local;
        if (BrowserHelp(bHelp, "Selected game, game mode icon population"))
            return true;
        ZT_Lobby_Browser_Result xRow;
        if (iRow < 0 || !BrowserWorld().GetResult(static_cast<unsigned int>(iRow), xRow))
            return false;
        // The row holds a mode number, while the icon is looked up by blueprint, so the number is
        // converted first. Whether an icon was shown is not passed on: the command returns true
        // once the row was found.
        BrowserWorld().ShowGameModeIcon(ZT_GameMode_System::GetGameModeBPHash(xRow.uGameMode));
        return true;
    }
    static bool GameImage(int iRow, bool, bool bHelp)
    {
        using namespace ZT_Frontend_Lobby_Browser_Console_Local;
        if (BrowserHelp(bHelp, "Selected game, game image population"))
            return true;
        ZT_Lobby_Browser_Result xRow;
        if (iRow < 0 || !BrowserWorld().GetResult(static_cast<unsigned int>(iRow), xRow))
            return false;
        // The map hash of the row serves as the level to look up. As with the icon, a level
        // without an image still returns true; false is kept for a row that has no entry.
        BrowserWorld().ShowLevelLoadingImage(xRow.uMapHash);
        return true;
    }
    static bool CreateGame(bool bHelp)
    {
        using namespace ZT_Frontend_Lobby_Browser_Console_Local;
        if (BrowserHelp(bHelp, "Opens the menu to create a game in Coop/AMP mode"))
            return true;
        ZT_Frontend_Lobby_Browser_Neighbours& rxWorld = BrowserWorld();
        // The page follows the current game mode, not the selected row. Adversarial modes open the
        // adversarial page and every other mode opens the co-op page. Mode and page both go
        // through the same neighbours object, so an installed one sees the whole command.
        rxWorld.OpenPage(ZT_GameMode::IsAdversarialMP(rxWorld.GetGameMode()) ? kuCreateAdversarialPage : kuCreateCoopPage);
        return true;
    }
    static bool FiltersPressed(bool bHelp)
    {
        if (ZT_Frontend_Lobby_Browser_Console_Local::BrowserHelp(bHelp, "Callback when the user selects some game filters"))
            return true;
        // The old switch must be saved before it is turned on. Starting from false, the tick
        // becomes false and the switch true, and RestoreGameModeTick can put false back. With the
        // two lines swapped the tick would be true and cancelling could not undo the change.
        s_bGameModeFilterTick = s_xSearchFilters.bUseGameFilters;
        s_xSearchFilters.bUseGameFilters = true;
        return true;
    }
    static bool UseGameFilter(bool bHelp)
    {
        if (!ZT_Frontend_Lobby_Browser_Console_Local::BrowserHelp(bHelp, "call this command to use the game filter"))
            s_bGameModeFilterTick = s_xSearchFilters.bUseGameFilters = true;
        return true;
    }
    static bool ClearGameFilter(bool bHelp)
    {
        // Switch and tick are cleared together, so a later restore keeps the filter off. The
        // chosen mode and preset are not reset; with the switch off ComputeSearchAttributes
        // ignores them, and turning it on brings them back into the search.
        if (!ZT_Frontend_Lobby_Browser_Console_Local::BrowserHelp(bHelp, "call this command to clear the game filter"))
            s_bGameModeFilterTick = s_xSearchFilters.bUseGameFilters = false;
        return true;
    }
};

void ZT_Frontend_Lobby_Browser::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.FriendlyFireEnabled", &Console::FriendlyFire);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.ScoreLimitPopulation", &Console::ScoreLimit);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.ScoreLimitEnabled", &Console::ScoreLimitEnabled);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.TimeLimitPopulation", &Console::TimeLimit);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.TimeLimitEnabled", &Console::TimeLimitEnabled);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.RespawnTimePopulation", &Console::RespawnTime);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.PopulateGameModeIcon", &Console::GameModeIcon);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.PopulateGameImage", &Console::GameImage);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.CreateGame", &Console::CreateGame);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.OnGameFiltersPressed", &Console::FiltersPressed);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.UseGameFilter", &Console::UseGameFilter);
    Tolva_CommandConsole::AddCmd(L"LobbyBrowser.ClearGameFilter", &Console::ClearGameFilter);
    // Registers the address of the static switch itself, not a copy, so the variable shows what
    // the three filter commands last set. The tick is a separate value and has no console variable
    // here.
    Tolva_CommandConsole::AddVar(L"LobbyBrowser.UseGameFilters", &s_xSearchFilters.bUseGameFilters);
}
