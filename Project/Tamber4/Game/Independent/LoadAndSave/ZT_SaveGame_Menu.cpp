// The save and load pages' side of the slot model: how list rows map to
// slots, what each row prints, and the console commands and variables the
// data-defined pages are bound to.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Menu.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Time_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>

namespace ZT_SaveGame_Menu_Local
{
namespace
{
constexpr unsigned int kuSaveMenuTextPage = 0x0033155Fu;
constexpr unsigned int kuTextSaveHeader = 0xC2324CDDu;
constexpr unsigned int kuTextLoadHeader = 0xFD957006u;
constexpr unsigned int kuTextEmpty = 0x05C2854Du;
constexpr unsigned int kuTextBusy = 0x839418AAu;
constexpr unsigned int kuTextCorrupt = 0xFD0C1F50u;
constexpr unsigned int kuTextUnavailable = 0x66A52899u;
constexpr unsigned int kuTextOtherError = 0xFDC0CC49u;
constexpr unsigned int kuStatEventManualSave = 120;

// Shape of the current game mode's part of the slot list. The row arithmetic in this file starts
// from these counts, so the save and load lists stay in step with the section.
struct Rows
{
    unsigned int m_uAutoSaves = 0;
    unsigned int m_uManuals = 0;
    unsigned int m_uFirst = 0;
    // Tells a missing section apart from one with no slots. GetSlotFromIndex gives no slot at all
    // without a section, while GetNumRows still counts the headers.
    bool m_bHasSection = false;
};

// Looks the section up afresh on each call instead of caching it, so a change of game mode shows
// at the next query. Without a section the counts are zero, which leaves the save list with one
// row and the load list with two, all of them headers.
Rows CurrentRows()
{
    unsigned int uFirst = 0;
    ZT_SaveGame_GameModeSlotSection const* pxSection = ZT_SaveGame::FindCurrentSection(uFirst);
    return pxSection ? Rows{pxSection->m_uAutoSaves, pxSection->m_uManuals, uFirst, true} : Rows{};
}

// The slot exists, its storage holds data and its summary has a mission.
bool RowHasData(unsigned int uSlotID)
{
    ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::FindCheckpointSlot(uSlotID);
    return pxSlot && ZT_SaveGame::StorageHoldsData(uSlotID) && pxSlot->GetInfo().m_uMissionHash != 0;
}

// Picks the text for a row that has no level name to show; PrintSlotRow tries the name first. The
// order of the tests is the priority: busy hides any error, and corrupt hides an unavailable
// level.
unsigned int SlotText(ZT_SaveGame_CheckpointSlot const* pxSlot)
{
    if (!pxSlot)
        return kuTextEmpty;
    ZT_LOADSAVE_ERROR const eError = pxSlot->GetError();
    if (pxSlot->IsBusy())
        return kuTextBusy;
    if (eError == ZT_LOADSAVE_ERROR_CORRUPT)
        return kuTextCorrupt;
    // A mission in the summary at this point means that its level has no visible name, or
    // PrintSlotRow would have printed it. The row therefore counts as unavailable rather than
    // empty, even if the error is ZT_LOADSAVE_ERROR_OTHER.
    if (eError == ZT_LOADSAVE_ERROR_PACKAGE_MISSING || pxSlot->GetInfo().m_uMissionHash != 0)
        return kuTextUnavailable;
    return eError == ZT_LOADSAVE_ERROR_OTHER ? kuTextOtherError : kuTextEmpty;
}

// Prints level and time whenever the summary's level has a visible name, without looking at the
// slot's busy or error state. SlotText is reached only when that fails, including when there is no
// slot.
void PrintSlotRow(unsigned int uSlotID)
{
    ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::FindCheckpointSlot(uSlotID);
    if (pxSlot && ZT_SaveGame::LevelHasVisibleName(pxSlot->GetInfo().m_uMissionHash))
    {
        wchar_t const* wszLevel = ZT_Levels_BP_Wrapper(pxSlot->GetInfo().m_uMissionHash).GetLocalisedStringName();
        wchar_t const* wszTime =
            Tolva_Time_System::GetDateAndTimeString(pxSlot->GetInfo().m_xTime, TOLVA_DATE_STRING_FORMAT_NUMERIC);
        // Passing a null pointer to %ls is undefined, so a missing name or time prints as an empty
        // string and the separator stays.
        Tolva_CommandConsole::Printf(L"%ls - %ls", wszLevel ? wszLevel : L"", wszTime ? wszTime : L"");
        return;
    }
    ZT_SaveGame_Menu::PrintMenuText(SlotText(pxSlot));
}

// Row 0 is a header in both lists. Only the load list has a second one, the divider between
// autosaves and manual saves: with 3 autosaves it is row 4. The save list has no autosaves, so row
// 4 there is an ordinary slot.
bool IsHeaderRow(int iRow)
{
    Rows const xRows = CurrentRows();
    return iRow == 0 || (!ZT_SaveGame::IsSavingGame() && iRow == static_cast<int>(xRows.m_uAutoSaves) + 1);
}

// The upper bound depends on the save or load mode as well as on the section, so a row that is
// valid in the load list can be out of range in the save list.
bool InRange(int iRow) { return iRow >= 0 && iRow < static_cast<int>(ZT_SaveGame::GetNumRows()); }

// The row's checkpoint slot when the row has one whose summary has a mission.
ZT_SaveGame_CheckpointSlot const* RowSummary(int iRow)
{
    ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::FindCheckpointSlot(ZT_SaveGame::GetSlotFromIndex(iRow));
    return pxSlot && pxSlot->GetInfo().m_uMissionHash != 0 ? pxSlot : nullptr;
}

// ---- commands ----

bool Cmd_OnInit(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame_Menu::OnPageInit();
    return true;
}

bool Cmd_OnUpdate(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame_Menu::OnPageUpdate();
    return true;
}

bool Cmd_OnDeinit(bool bHelp)
{
    if (bHelp)
        return true;
    // Forgetting the pending slot cancels what was to follow a load: UpdateLoad returns at once
    // when no slot is set, so a read that finishes after the page has closed starts no game.
    ZT_SaveGame::SetManualLoadSlot(ZT_SaveGame::kuNoSlot);
    // The prompt's callbacks act on whichever row is selected when they run, so a prompt must not
    // outlive the page that owns the selection.
    ZT_SaveGame_Neighbours::Get().CloseConfirmationPrompt();
    return true;
}

bool Cmd_PopSavedGamesList(int iRow, bool, bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Populate saved games list with level name and time - template 0 is manual save game "
                                     "entry, template 1 is autosave entry, template 2 is header with just string "
                                     "population.");
        return true;
    }
    // Runs before the range check, so each population call, even for a row past the end, first
    // moves the selection off a header.
    ZT_SaveGame::FixSelectedIndex();
    if (!InRange(iRow))
        return false;
    if (IsHeaderRow(iRow))
    {
        // Only row 0 of the load list takes the load title. The divider further down and row 0 of
        // the save list both take the save title.
        bool const bLoadTitle = iRow == 0 && !ZT_SaveGame::IsSavingGame();
        ZT_SaveGame_Menu::PrintMenuText(bLoadTitle ? kuTextLoadHeader : kuTextSaveHeader);
        return true;
    }
    PrintSlotRow(ZT_SaveGame::GetSlotFromIndex(iRow));
    return true;
}

bool Cmd_PopSaveGamesListTemplates(int iRow, bool, bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Populate saved games list with level name and time - template 0 is manual save game "
                                     "entry, template 1 is autosave entry, template 2 is header with just string "
                                     "population, 3 is empty game");
        return true;
    }
    // GetRowTemplate gives -1 for a row outside the list; the command then prints nothing and
    // reports failure.
    int const iTemplate = ZT_SaveGame::GetRowTemplate(iRow);
    if (iTemplate < 0)
        return false;
    Tolva_CommandConsole::Printf("%d", iTemplate);
    return true;
}

bool Cmd_VisSaveGamesList(int iRow, bool, bool bHelp)
{
    if (bHelp)
        return true;
    ZT_SaveGame_Menu::PrintAnswer(InRange(iRow));
    // The answer is given twice, as printed text and as the return value, so callers may use
    // either. Cmd_IsSaveGameSelected does the same.
    return InRange(iRow);
}

bool Cmd_IsSaveGameSelected(int iRow, bool, bool bHelp)
{
    if (bHelp)
        return true;
    bool const bSelected = InRange(iRow) && iRow == ZT_SaveGame::GetSelectedIndex();
    ZT_SaveGame_Menu::PrintAnswer(bSelected);
    return bSelected;
}

bool Cmd_SetSelectedSaveIndex(int iRow, bool, bool)
{
    if (iRow < 0 || iRow >= static_cast<int>(CurrentRows().m_uManuals))
        return false;
    ZT_SaveGame::ForceListBoxSlot(iRow);
    return true;
}

bool Cmd_SaveSelectedGame(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_SaveGame::OnSavePressed();
    return true;
}

// Fails only while an earlier load is still pending. A press on an empty or unusable row counts as
// handled and returns true.
bool Cmd_LoadSelectedGame(bool bHelp) { return bHelp || ZT_SaveGame::OnLoadPressed(); }

bool Cmd_DeleteSelectedGame(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame::OnDeletePressed();
    return true;
}

bool Cmd_ResetProfile(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Reset the player profile. A confirmation dialogue will show up before profile "
                                     "delete. This won't work from within the game!");
        return true;
    }
    // Only opens the prompt. The reset itself runs from the prompt's callback, if the player
    // confirms.
    ZT_SaveGame::OnResetProfilePressed();
    return true;
}

bool Cmd_CanLoad(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_SaveGame_Neighbours const& rxNeighbours = ZT_SaveGame_Neighbours::Get();
    Rows const xRows = CurrentRows();
    // The slot count matters only when the current mode has a section. With 3 autosaves the test
    // needs more than 5 slots, so at least 6; without a section the first two conditions decide
    // alone.
    ZT_SaveGame_Menu::PrintAnswer(!rxNeighbours.AreDownloadedFilesUpdating() && rxNeighbours.CanLobbyLoadCheckpoint() &&
                                  (!xRows.m_bHasSection || ZT_SaveGame::GetNumSlots() > xRows.m_uAutoSaves + 2));
    return true;
}

bool Cmd_CanSaveCheckpoint(bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uSaveType = ZT_Settings::GetSaveType();
    // The conditions are tested from left to right, so CanSaveCheckpointSafety is asked only when
    // saving is enabled and the save type is 2 or 3. SaveSelectedGame asks it again, because the
    // answer can change between drawing the button and pressing it.
    ZT_SaveGame_Menu::PrintAnswer(ZT_SaveGame_System::IsSavingEnabled() && (uSaveType == 2 || uSaveType == 3) &&
                ZT_Game_Core::CanSaveCheckpointSafety());
    return true;
}

bool Cmd_DoesSelectedIndexContainData(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_SaveGame_CheckpointSlot const* pxSlot =
        ZT_SaveGame::FindCheckpointSlot(ZT_SaveGame::GetSlotFromIndex(ZT_SaveGame::GetSelectedIndex()));
    // A save whose package is missing counts as data even when its summary has no mission, so the
    // page can still offer actions on it. Storage is not consulted, which makes this a different
    // question from RowHasData.
    ZT_SaveGame_Menu::PrintAnswer(pxSlot && (pxSlot->IsPackageMissing() || pxSlot->GetInfo().m_uMissionHash != 0));
    return true;
}

bool Cmd_IsSelectedIndexMissingPackage(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints 1 if save exists but package missing, 0 otherwise");
        return true;
    }
    ZT_SaveGame_CheckpointSlot const* pxSlot =
        ZT_SaveGame::FindCheckpointSlot(ZT_SaveGame::GetSlotFromIndex(ZT_SaveGame::GetSelectedIndex()));
    ZT_SaveGame_Menu::PrintAnswer(pxSlot && pxSlot->IsPackageMissing());
    return true;
}

bool Cmd_PopTimeInSelectedSave(int iRow, bool, bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Populate time selected save index");
        return true;
    }
    // Works on the row passed in, not on the selected index. Rows without a mission in their
    // summary print nothing and return false.
    ZT_SaveGame_CheckpointSlot const* pxSlot = RowSummary(iRow);
    if (!pxSlot)
        return false;
    // The longest text FormatTimeInSave produces is 255:59:59, which is 9 characters and a
    // terminator, so 16 bytes leave room.
    char acTime[16];
    ZT_SaveGame::FormatTimeInSave(pxSlot->GetInfo().m_fTimeInSave, acTime, sizeof acTime);
    Tolva_CommandConsole::Printf("%s", acTime);
    return true;
}

bool Cmd_AreSavesPresentForCurrentGameMode(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints 1 if there is at least one valid saved checkpoint for the current game mode and "
                                     "zero otherwise.");
        return true;
    }
    ZT_SaveGame_Menu::PrintAnswer(ZT_SaveGame::GetSlotsExistForGameMode(ZT_Settings::GetGameMode()));
    return true;
}

bool Cmd_UpdateSaveTimer(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Updates the timer which displays the 'Saving Content' spinner widget.");
        return true;
    }
    // The countdown moves only when this command runs. SaveSelectedGame sets the timer to its full
    // value, and each call here takes off one frame's time.
    ZT_SaveGame_Menu::TickSaveTimer(Tolva_Timers::GetFrameTime());
    return true;
}

// This and Cmd_OnLoadGame choose which list the shared page shows. The mode has to be set before
// the page's OnInit, because the initial row is worked out from the list in force at that moment.
bool Cmd_OnSaveGame(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame::SetIsSavingGame(true);
    return true;
}

bool Cmd_OnLoadGame(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame::SetIsSavingGame(false);
    return true;
}

using CmdRow = ZT_SaveGame_Menu::CmdRow;

// Each row fills exactly one of the two handler pointers: the plain one for commands about the
// page or the selection, the row one for commands that a list calls with a row index. AddCommands
// relies on this, and registers the second pointer unchecked when the first is null.
constexpr CmdRow kaxCommands[] = {
    {L"Frontend.SaveGame.OnInit", &Cmd_OnInit, nullptr},
    {L"Frontend.SaveGame.OnUpdate", &Cmd_OnUpdate, nullptr},
    {L"Frontend.SaveGame.OnDeinit", &Cmd_OnDeinit, nullptr},
    {L"Frontend.SaveGame.PopSavedGamesList", nullptr, &Cmd_PopSavedGamesList},
    {L"Frontend.SaveGame.PopSaveGamesListTemplates", nullptr, &Cmd_PopSaveGamesListTemplates},
    {L"Frontend.SaveGame.VisSaveGamesList", nullptr, &Cmd_VisSaveGamesList},
    {L"Frontend.SaveGame.SaveSelectedGame", &Cmd_SaveSelectedGame, nullptr},
    {L"Frontend.SaveGame.LoadSelectedGame", &Cmd_LoadSelectedGame, nullptr},
    {L"Frontend.SaveGame.DeleteSelectedGame", &Cmd_DeleteSelectedGame, nullptr},
    {L"Frontend.SaveGame.CanLoad", &Cmd_CanLoad, nullptr},
    {L"Frontend.SaveGame.CanSaveCheckpoint", &Cmd_CanSaveCheckpoint, nullptr},
    {L"Frontend.SaveGame.IsSaveGameSelected", nullptr, &Cmd_IsSaveGameSelected},
    {L"Frontend.SaveGame.SetSelectedSaveIndex", nullptr, &Cmd_SetSelectedSaveIndex},
    {L"Frontend.SaveGame.DoesSelectedIndexContainData", &Cmd_DoesSelectedIndexContainData, nullptr},
    {L"Frontend.SaveGame.IsSelectedIndexMissingPackage", &Cmd_IsSelectedIndexMissingPackage, nullptr},
    {L"FrontEnd.SaveGame.PopTimeInSelectedSave", nullptr, &Cmd_PopTimeInSelectedSave},
    {L"Frontend.SaveGame.AreSavesPresentForCurrentGameMode", &Cmd_AreSavesPresentForCurrentGameMode, nullptr},
    {L"Frontend.SaveGame.UpdateSaveTimer", &Cmd_UpdateSaveTimer, nullptr},
    {L"Frontend.InGame.Pause.OnSaveGame", &Cmd_OnSaveGame, nullptr},
    {L"Frontend.InGame.Pause.OnLoadGame", &Cmd_OnLoadGame, nullptr},
    {L"Frontend.SaveGame.ResetProfile", &Cmd_ResetProfile, nullptr},
};

// The variable names are kept as constants because adding and removing must use the same strings.
// A variable added later also has to join the list in RemoveConsoleCmdsAndVars.
constexpr wchar_t const* kwszSelectedVar = L"Frontend.SaveGame.SelectedSavedGameIndex";
constexpr wchar_t const* kwszTimerVar = L"Frontend.SaveGame.RecentlySavedTimerValue";
constexpr wchar_t const* kwszGameOverVar = L"Frontend.SaveGame.IsGameOverSaveMenu";
constexpr wchar_t const* kwszCanContinueVar = L"Frontend.SinglePlayer.Campaign.CanContinue";
constexpr wchar_t const* kwszIsSavingVar = L"Frontend.InGame.Pause.IsSavingGame";
}  // namespace
}  // namespace ZT_SaveGame_Menu_Local

using namespace ZT_SaveGame_Menu_Local;

// ---- the menu state's own doors ----

void ZT_SaveGame_Menu::SetGameOverSaveMenu(bool bGameOver) { ZT_SaveGame::s_bIsGameOverSaveMenu = bGameOver; }

void ZT_SaveGame_Menu::PrintMenuText(unsigned int uText)
{
    wchar_t const* wszText = Tolva_HashedLocalisedText::GetString(kuSaveMenuTextPage, uText);
    Tolva_CommandConsole::PrintRaw(wszText ? wszText : L"");
}

void ZT_SaveGame_Menu::PrintAnswer(bool bAnswer) { Tolva_CommandConsole::PrintRaw(bAnswer ? L"1" : L"0"); }

void ZT_SaveGame_Menu::AddCommands(CmdRow const* pxRows, unsigned int uRows)
{
    for (unsigned int uRow = 0; uRow < uRows; ++uRow)
    {
        // The two handler types need separate AddCmd calls, as the overload is chosen by the type
        // of the pointer. The plain handler wins if both are set.
        if (pxRows[uRow].pfnPlain)
            Tolva_CommandConsole::AddCmd(pxRows[uRow].wszName, pxRows[uRow].pfnPlain);
        else
            Tolva_CommandConsole::AddCmd(pxRows[uRow].wszName, pxRows[uRow].pfnRow);
    }
}

void ZT_SaveGame_Menu::RemoveCommands(CmdRow const* pxRows, unsigned int uRows)
{
    for (unsigned int uRow = 0; uRow < uRows; ++uRow)
        Tolva_CommandConsole::RemoveCmd(pxRows[uRow].wszName);
}

// Once the timer is at or below zero it is set to exactly zero. A step longer than the time left
// can take it below zero until the next call: 0.01 less 0.016 gives -0.006, then 0.
void ZT_SaveGame_Menu::TickSaveTimer(float fSeconds)
{
    float& rfTimer = ZT_SaveGame::s_fSaveDisplayTimerValue;
    rfTimer = rfTimer > 0.0f ? rfTimer - fSeconds : 0.0f;
}

// ---- rows ----

void ZT_SaveGame::OnPageUpdate() { s_iPreviousSelectedSaveGameIndex = s_iSelectedSavedGameIndex; }

// Counts headers as well as slots. With 3 autosaves and 5 manual slots the save list has 5 + 1 = 6
// rows, and the load list has 3 + 5 + 2 = 10.
unsigned int ZT_SaveGame::GetNumRows()
{
    Rows const xRows = CurrentRows();
    return s_bIsSavingGame ? xRows.m_uManuals + 1 : xRows.m_uAutoSaves + xRows.m_uManuals + 2;
}

// Turns a list row into a slot ID, or kuNoSlot for headers, rows outside the list and a mode
// without a section. With 3 autosaves and 5 manual slots, the load list's rows 1 to 3 are
// autosaves 0 to 2, row 4 is the divider and rows 5 to 9 are manual slots 0 to 4. In the save
// list, manual slots 0 to 4 are rows 1 to 5.
unsigned int ZT_SaveGame::GetSlotFromIndex(int iRow)
{
    Rows const xRows = CurrentRows();
    int const iAutoSaves = static_cast<int>(xRows.m_uAutoSaves);
    int const iManuals = static_cast<int>(xRows.m_uManuals);
    if (!xRows.m_bHasSection || iRow <= 0)
        return kuNoSlot;
    if (s_bIsSavingGame)
        return iRow <= iManuals ? GetActiveManualSlotOffset(iRow - 1) : kuNoSlot;
    if (iRow <= iAutoSaves)
        return GetAutoloadSlotByIndex(static_cast<unsigned int>(iRow - 1));
    // Two is taken off along with the autosaves because two headers precede the manual rows: with
    // 3 autosaves, row 5 gives 5 - 3 - 2 = 0, the first manual slot.
    if (iRow >= iAutoSaves + 2 && iRow <= iAutoSaves + iManuals + 1)
        return GetActiveManualSlotOffset(iRow - iAutoSaves - 2);
    return kuNoSlot;
}

int ZT_SaveGame::GetRowTemplate(int iRow)
{
    if (!InRange(iRow))
        return -1;
    if (IsHeaderRow(iRow))
        return 2;
    bool const bData = RowHasData(GetSlotFromIndex(iRow));
    // Rows 2 to A of the load list are older autosaves; row 1, the newest,
    // stands out as a manual entry does.
    bool const bAutoSaveEntry = !s_bIsSavingGame && iRow >= 2 && iRow <= static_cast<int>(CurrentRows().m_uAutoSaves);
    // Missing data outranks the kind of row, so an empty autosave and an empty manual slot share
    // template 3. With 3 filled autosaves, row 1 gives 0, rows 2 and 3 give 1 and the divider
    // gives 2.
    if (!bData)
        return 3;
    return bAutoSaveEntry ? 1 : 0;
}

// Chooses the row to highlight when the page opens: for saving, the first one that overwrites
// nothing; for loading, the newest save. Both fall back to row 1, since row 0 is a header.
int ZT_SaveGame::GetInitialRow()
{
    int const iRows = static_cast<int>(GetNumRows());
    if (s_bIsSavingGame)
    {
        for (int iRow = 1; iRow < iRows; ++iRow)
            if (GetSlotFromIndex(iRow) == kuNoSlot || !ZT_SaveGame::StorageHoldsData(GetSlotFromIndex(iRow)))
                return iRow;
        return 1;
    }
    int iBest = 1;
    ZT_SaveGame_CheckpointSlot const* pxBest = nullptr;
    for (int iRow = 1; iRow < iRows; ++iRow)
    {
        unsigned int const uSlot = GetSlotFromIndex(iRow);
        ZT_SaveGame_CheckpointSlot const* pxSlot = FindCheckpointSlot(uSlot);
        if (!pxSlot || !ZT_SaveGame::StorageHoldsData(uSlot))
            continue;
        // The strict comparison keeps the upper row when two saves have the same time. The divider
        // never gets this far, as its slot ID is kuNoSlot and the lookup or storage test above
        // skips it.
        if (!pxBest || pxSlot->GetInfo().m_xTime > pxBest->GetInfo().m_xTime)
        {
            pxBest = pxSlot;
            iBest = iRow;
        }
    }
    return iBest;
}

void ZT_SaveGame::FormatTimeInSave(float fSeconds, char* pcOut, unsigned int uCapacity)
{
    // Negative values and NaN both fail the comparison and count as zero, so neither reaches the
    // conversion to unsigned.
    unsigned int const uSeconds = fSeconds > 0.0f ? static_cast<unsigned int>(fSeconds) : 0u;
    // The modulo limits the hours to 255. Hours are printed only when they are not zero: 3725
    // seconds gives 01:02:05, while 125 seconds gives 02:05.
    unsigned int const uHours = (uSeconds / 3600) % 256;
    if (uHours)
        std::snprintf(pcOut, uCapacity, "%02u:%02u:%02u", uHours, (uSeconds / 60) % 60, uSeconds % 60);
    else
        std::snprintf(pcOut, uCapacity, "%02u:%02u", (uSeconds / 60) % 60, uSeconds % 60);
}

// Sets the model's index first and then moves the focus in the visible list. The index holds even
// when the page is not open and there is no list to focus.
void ZT_SaveGame::ForceListBoxSlot(int iRow)
{
    s_iSelectedSavedGameIndex = iRow;
    ZT_SaveGame_Neighbours::Get().FocusListBoxRow(iRow);
}

void ZT_SaveGame::FixSelectedIndex()
{
    if (!ZT_SaveGame_Neighbours::Get().UsesLinkedNavigation())
        return;
    if (s_iSelectedSavedGameIndex == 0)
        s_iSelectedSavedGameIndex = 1;
    int const iDivider = static_cast<int>(CurrentRows().m_uAutoSaves) + 1;
    if (s_bIsSavingGame || s_iSelectedSavedGameIndex != iDivider)
        return;
    // Steps over the divider in the direction of travel. With 3 autosaves the divider is row 4:
    // coming from row 3 the selection goes on to 5, and coming from row 5 it goes back to 3.
    s_iSelectedSavedGameIndex = s_iPreviousSelectedSaveGameIndex < iDivider ? iDivider + 1 : iDivider - 1;
}

bool ZT_SaveGame::SaveSelectedGame()
{
    if (!ZT_Game_Core::CanSaveCheckpointSafety() || !ZT_Game_Core::GetSessionSupportsCheckpoints())
        return false;
    // The checkpoint block is captured before the slot is written, so that SaveSlot stores the
    // present state and not that of an earlier checkpoint. The capture has already happened if the
    // row then turns out to have no slot.
    ZT_Game_Core::SaveCheckPointBlock();
    unsigned int const uSlot = GetSlotFromIndex(s_iSelectedSavedGameIndex);
    if (uSlot == kuNoSlot)
        return false;
    // A slot with empty storage has to be created before it can be saved to; one that already
    // holds data is overwritten in place.
    if (!ZT_SaveGame::StorageHoldsData(uSlot))
        CreateManualSaveSlot(uSlot);
    SaveSlot(uSlot);
    Shared_StatTracker::HandleEvent(kuStatEventManualSave, 1);
    ZT_Game_Core::RequestProfileSave();
    s_fSaveDisplayTimerValue = kfSaveDisplayTime;
    return true;
}

// ---- console ----

void ZT_SaveGame::AddConsoleCmdsAndVars()
{
    // Removing everything first makes a repeated call harmless to the registrations: each name is
    // taken out before it is added again.
    RemoveConsoleCmdsAndVars();
    // The console is given the addresses of the model's static members, so the variables and the
    // code share one value and no copying step is needed.
    Tolva_CommandConsole::AddVar(kwszSelectedVar, &s_iSelectedSavedGameIndex, 0, 10);
    Tolva_CommandConsole::AddVar(kwszTimerVar, &s_fSaveDisplayTimerValue, 0.0f, kfSaveDisplayTime);
    Tolva_CommandConsole::AddVar(kwszGameOverVar, &s_bIsGameOverSaveMenu);
    Tolva_CommandConsole::AddVar(kwszCanContinueVar, &s_bCanContinueCampaign);
    Tolva_CommandConsole::AddVar(kwszIsSavingVar, &s_bIsSavingGame);
    ZT_SaveGame_Menu::AddCommands(kaxCommands, sizeof kaxCommands / sizeof kaxCommands[0]);
    ZT_SaveGame_Menu::AddSummaryCommands();
}

void ZT_SaveGame::RemoveConsoleCmdsAndVars()
{
    for (wchar_t const* wszVar : {kwszSelectedVar, kwszTimerVar, kwszGameOverVar, kwszCanContinueVar, kwszIsSavingVar})
        Tolva_CommandConsole::RemoveVar(wszVar);
    ZT_SaveGame_Menu::RemoveCommands(kaxCommands, sizeof kaxCommands / sizeof kaxCommands[0]);
    ZT_SaveGame_Menu::RemoveSummaryCommands();
}

void ZT_SaveGame_Menu::OnPageInit()
{
    ZT_SaveGame::SetManualLoadSlot(ZT_SaveGame::kuNoSlot);
    ZT_Game_GameState* pxState = ZT_Game::GetGameState();
    // The null test matters because the finishing state could be null as well, and two null
    // pointers would otherwise compare equal and mark the page as a game-over menu.
    SetGameOverSaveMenu(pxState && pxState == ZT_Game::GetFinishingPlayingState());
    ZT_SaveGame::ForceListBoxSlot(ZT_SaveGame::GetInitialRow());
}

// The selection is recorded before the load is advanced, because UpdateLoad may start a game and
// leave the page.
void ZT_SaveGame_Menu::OnPageUpdate()
{
    ZT_SaveGame::OnPageUpdate();
    ZT_SaveGame::UpdateLoad();
}
