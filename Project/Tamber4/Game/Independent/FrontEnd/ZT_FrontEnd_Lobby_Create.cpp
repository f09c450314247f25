/*
 * Keeps the chosen mode, map and preset rows valid while a lobby is being set up. The rows are
 * statics of ZT_FrontEnd_Multiplayer and ZT_FrontEnd_Coop, and the current game mode decides which
 * of the two sets is in use. OnInit applies the stored mode row and raises that set's changed
 * flag; OnUpdate does nothing until it finds the flag raised, then clears it, applies the row
 * again and clamps what depends on the mode. OnDeInit ends the server settings and drops a
 * campaign continue that no longer fits the mode.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby_Create.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServerSettings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

namespace ZT_FrontEnd_Lobby_Create_Local
{
namespace
{
// The pointer is not owned: Set only stores it and nothing here deletes it, so an installed object
// must outlive its use.
ZT_FrontEnd_Lobby_Create_Neighbours* g_pxLobbyCreateNeighbours = nullptr;
ZT_FrontEnd_Lobby_Create_Neighbours& CreateWorld() { return ZT_FrontEnd_Lobby_Create_Neighbours::Get(); }

// Negative rows are refused before the cast to unsigned, and an empty list has no valid row.
// Callers index the list only after this test.
bool CreateRowIsValid(int iRow, std::vector<unsigned int> const& rxList)
{
    return iRow >= 0 && static_cast<unsigned int>(iRow) < rxList.size();
}
} // namespace
} // namespace ZT_FrontEnd_Lobby_Create_Local

ZT_FrontEnd_Lobby_Create_Neighbours& ZT_FrontEnd_Lobby_Create_Neighbours::Get()
{
    static ZT_FrontEnd_Lobby_Create_Neighbours s_xDefault;
    // The choice is made again on each call, so Set takes effect at the next Get. A reference
    // fetched earlier still points to the previous object.
    return ZT_FrontEnd_Lobby_Create_Local::g_pxLobbyCreateNeighbours ? *ZT_FrontEnd_Lobby_Create_Local::g_pxLobbyCreateNeighbours : s_xDefault;
}

void ZT_FrontEnd_Lobby_Create_Neighbours::Set(ZT_FrontEnd_Lobby_Create_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Lobby_Create_Local::g_pxLobbyCreateNeighbours = pxNeighbours;
}

unsigned int ZT_FrontEnd_Lobby_Create_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
void ZT_FrontEnd_Lobby_Create_Neighbours::SetGameMode(unsigned int uMode) { ZT_Settings::SetGameMode(uMode); }

std::vector<unsigned int> ZT_FrontEnd_Lobby_Create_Neighbours::GetVisibleGameModes() const
{
    unsigned int auModes[GAMEMODE_COUNT] = {};
    unsigned int const uCount = ZT_GameMode_System::GetVisibleGameModes(auModes, GAMEMODE_COUNT);
    // The returned count is limited to the array's size, so a count larger than GAMEMODE_COUNT
    // cannot make the copy read past the end.
    return std::vector<unsigned int>(auModes, auModes + (uCount < GAMEMODE_COUNT ? uCount : GAMEMODE_COUNT));
}

std::vector<unsigned int> ZT_FrontEnd_Lobby_Create_Neighbours::GetLevels(unsigned int uMode) const
{
    std::vector<unsigned int> xLevels;
    // The order of the filter is kept because a map index is a position in this list.
    if (ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode))
        for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
            xLevels.push_back(pxFilter->GetLevel(u));
    return xLevels;
}

unsigned int ZT_FrontEnd_Lobby_Create_Neighbours::GetLevelVisibleName(unsigned int uLevel) const
{
    return ZT_Levels_BP_Wrapper(uLevel).GetVisibleName();
}

void ZT_FrontEnd_Lobby_Create_Neighbours::SetVariableMaximum(wchar_t const* wszName, int iMaximum)
{
    Tolva_CommandConsole_VarRepository::Var* const pxVar = Tolva_CommandConsole_VarRepository::Find(wszName);
    // An unknown name or a variable of another type is left alone; the maximum is written through
    // the integer member, which only fits an int variable.
    if (pxVar && pxVar->GetType() == Tolva_CommandConsole_VarRepository::Var::eTYPE_INT)
        pxVar->m_xData.m_xMaximum.i = iMaximum;
}

bool ZT_FrontEnd_Lobby_Create_Neighbours::RefreshCanContinueCampaign()
{
    // The update has to come first, as the answer on the next line is read from the state it
    // refreshes.
    ZT_SaveGame::UpdateCanContinueCampaign();
    return ZT_SaveGame::CanContinueCampaign();
}

int ZT_FrontEnd_Lobby_Create_Neighbours::GetWorkingCopyDifficultyIndex() const
{
    return static_cast<int>(
        ZT_Settings::GetDifficultyIndexFromBPHash(ZT_FrontEnd_ServerSettings::GetWorkingCopy().GetDifficulty().GetActualSelectedDifficulty()));
}

// ---- The page ------------------------------------------------------------------------------

ZT_FrontEnd_Lobby_Create::Selections ZT_FrontEnd_Lobby_Create::PathSelections(bool bAdversarial)
{
    // The result holds pointers to the page's own statics, so writing through it changes the
    // selection that the menu variables show.
    if (bAdversarial)
        return {&ZT_FrontEnd_Multiplayer::s_iGameModeIndex, &ZT_FrontEnd_Multiplayer::s_bGameModeChanged,
                &ZT_FrontEnd_Multiplayer::s_iMapIndex, L"Frontend.MP.GameModeIndex", L"Frontend.MP.MapIndex"};
    return {&ZT_FrontEnd_Coop::s_iGameModeIndex, &ZT_FrontEnd_Coop::s_bGameModeChanged, &ZT_FrontEnd_Coop::s_iMapIndex,
            L"Frontend.Coop.GameModeIndex", L"Frontend.Coop.MapIndex"};
}

void ZT_FrontEnd_Lobby_Create::ClampToCount(int& riValue, wchar_t const* wszVariable, unsigned int uCount)
{
    // With 5 entries the maximum is 4 and a value of 7 becomes 4. With none the maximum is -1, the
    // second step pulls the value down to -1 and the last one lifts it back to 0.
    int const iMaximum = static_cast<int>(uCount) - 1;
    ZT_FrontEnd_Lobby_Create_Local::CreateWorld().SetVariableMaximum(wszVariable, iMaximum);
    riValue = riValue < 0 ? 0 : riValue;
    riValue = riValue > iMaximum ? iMaximum : riValue;
    riValue = riValue < 0 ? 0 : riValue; // no entries: the first
}

void ZT_FrontEnd_Lobby_Create::OnInit()
{
    ZT_FrontEnd_Lobby_Create_Neighbours& rxWorld = ZT_FrontEnd_Lobby_Create_Local::CreateWorld();
    rxWorld.SetCoopGrouping(0);
    std::vector<unsigned int> const xModes = rxWorld.GetVisibleGameModes();
    // The path is chosen from the mode in force before the row is applied, and it stays the same
    // for the rest of the function.
    Selections const xPath = PathSelections(ZT_GameMode::IsAdversarialMP(rxWorld.GetGameMode()));
    rxWorld.SetVariableMaximum(xPath.wszGameModeVariable, static_cast<int>(xModes.size()) - 1);
    // A row outside the list leaves both the mode and the flag alone, so the next OnUpdate has
    // nothing to do unless the flag was already raised.
    if (ZT_FrontEnd_Lobby_Create_Local::CreateRowIsValid(*xPath.piGameModeIndex, xModes))
    {
        rxWorld.SetGameMode(xModes[static_cast<unsigned int>(*xPath.piGameModeIndex)]);
        *xPath.pbGameModeChanged = true;
    }
    // The mode is read again here because the row applied above may have just changed it to or
    // from the campaign.
    if (rxWorld.GetGameMode() == kuCoopCampaignMode)
    {
        bool const bContinue = rxWorld.RefreshCanContinueCampaign();
        ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(bContinue);
        if (bContinue)
            rxWorld.UpdatePostToggleCoopContinue(0, 0);
    }
    // This runs for adversarial modes too, and follows the server settings' working copy rather
    // than the difficulty of the current game.
    ZT_FrontEnd_Coop::s_iDifficultyIndex = rxWorld.GetWorkingCopyDifficultyIndex();
}

void ZT_FrontEnd_Lobby_Create::UpdateAdversarial(std::vector<unsigned int> const& rxModes)
{
    using namespace ZT_FrontEnd_Lobby_Create_Local;
    ZT_FrontEnd_Lobby_Create_Neighbours& rxWorld = CreateWorld();
    int& riMap = ZT_FrontEnd_Multiplayer::s_iMapIndex;
    int const iMode = ZT_FrontEnd_Multiplayer::s_iGameModeIndex;
    bool const bValidMode = CreateRowIsValid(iMode, rxModes);
    // The map is kept by its visible name when the new mode has a level of that name.
    std::vector<unsigned int> const xOldLevels = rxWorld.GetLevels(rxWorld.GetGameMode());
    // Both rows must be valid: the map row in the old list to get a name, the mode row to get a
    // new list to search.
    if (CreateRowIsValid(riMap, xOldLevels) && bValidMode)
    {
        unsigned int const uName = rxWorld.GetLevelVisibleName(xOldLevels[static_cast<unsigned int>(riMap)]);
        std::vector<unsigned int> const xNewLevels = rxWorld.GetLevels(rxModes[static_cast<unsigned int>(iMode)]);
        // If row 4 of the old list has the same visible name as row 1 of the new one, the map
        // becomes 1. The first match wins, and without a match the number stays and is only
        // clamped below.
        for (unsigned int u = 0; u < xNewLevels.size(); ++u)
            if (rxWorld.GetLevelVisibleName(xNewLevels[u]) == uName)
            {
                riMap = static_cast<int>(u);
                break;
            }
    }
    if (bValidMode)
    {
        unsigned int const uMode = rxModes[static_cast<unsigned int>(iMode)];
        rxWorld.SetGameMode(uMode);
        // The server settings are started again for the new mode before the presets are counted,
        // so the preset clamp below sees that mode's list.
        ZT_FrontEnd_ServerSettings::Init();
        ZT_FrontEnd_ServerSettings::InitialiseCurrentGameModeSettings(uMode);
    }
    // The mode is asked for again rather than taken from the row, so the clamp also works when the
    // row was invalid and the old mode stayed.
    ClampToCount(riMap, L"Frontend.MP.MapIndex", static_cast<unsigned int>(rxWorld.GetLevels(rxWorld.GetGameMode()).size()));
    ClampToCount(ZT_FrontEnd_Multiplayer::s_iPresetIndex, L"Frontend.MP.PresetIndex",
                 static_cast<unsigned int>(ZT_FrontEnd_ServerSettings::GetCurrentPresets().size()));
}

// The co-op path does not carry the map over by name. The same row number is kept and only clamped
// to the new mode's levels.
void ZT_FrontEnd_Lobby_Create::UpdateCoop(std::vector<unsigned int> const& rxModes)
{
    ZT_FrontEnd_Lobby_Create_Neighbours& rxWorld = ZT_FrontEnd_Lobby_Create_Local::CreateWorld();
    if (ZT_FrontEnd_Lobby_Create_Local::CreateRowIsValid(ZT_FrontEnd_Coop::s_iGameModeIndex, rxModes))
        rxWorld.SetGameMode(rxModes[static_cast<unsigned int>(ZT_FrontEnd_Coop::s_iGameModeIndex)]);
    if (rxWorld.GetGameMode() == kuCoopCampaignMode)
        rxWorld.UpdatePostToggleCoopContinue(0, 0);
    ClampToCount(ZT_FrontEnd_Coop::s_iMapIndex, L"Frontend.Coop.MapIndex",
                 static_cast<unsigned int>(rxWorld.GetLevels(rxWorld.GetGameMode()).size()));
}

void ZT_FrontEnd_Lobby_Create::OnUpdate()
{
    ZT_FrontEnd_Lobby_Create_Neighbours& rxWorld = ZT_FrontEnd_Lobby_Create_Local::CreateWorld();
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(rxWorld.GetGameMode());
    Selections const xPath = PathSelections(bAdversarial);
    // The flag is cleared before the work starts, so a change raised during the update is kept for
    // the next call.
    if (!*xPath.pbGameModeChanged)
        return;
    *xPath.pbGameModeChanged = false;
    std::vector<unsigned int> const xModes = rxWorld.GetVisibleGameModes();
    if (bAdversarial)
        UpdateAdversarial(xModes);
    else
        UpdateCoop(xModes);
}

void ZT_FrontEnd_Lobby_Create::OnDeInit()
{
    ZT_FrontEnd_ServerSettings::DeInit();
    // A continue survives leaving the page only while the mode is still the co-op campaign; with
    // another mode the DLC grouping is dropped along with it.
    if (ZT_FrontEnd_MissionSelect::IsContinuingCampaignInCoop() &&
        ZT_FrontEnd_Lobby_Create_Local::CreateWorld().GetGameMode() != kuCoopCampaignMode)
    {
        ZT_FrontEnd_MissionSelect::SetContinuingCampaignInCoop(false);
        ZT_FrontEnd_MissionSelect::s_bSelectDLCGrouping = false;
    }
}

// ---- Console ------------------------------------------------------------------------------

struct ZT_FrontEnd_Lobby_Create::Console
{
    // The step is a template argument, so the three commands share the help handling and still are
    // plain functions of one bool. Asking for help prints the text and does not run the step.
    template <void (*STEP)()>
    static bool Step(bool bHelp, char const* szHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        else
            STEP();
        return true;
    }
    static bool Init(bool bHelp) { return Step<&OnInit>(bHelp, "Initialise the front end lobby create menu"); }
    static bool Update(bool bHelp) { return Step<&OnUpdate>(bHelp, "Update the front end lobby create menu"); }
    static bool DeInit(bool bHelp) { return Step<&OnDeInit>(bHelp, "Shutdown the front end lobby create menu"); }
};

void ZT_FrontEnd_Lobby_Create::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Create.OnInit", &Console::Init);
    Tolva_CommandConsole::AddCmd(L"Frontend.Create.OnUpdate", &Console::Update);
    Tolva_CommandConsole::AddCmd(L"Frontend.Create.OnDeInit", &Console::DeInit);
}
