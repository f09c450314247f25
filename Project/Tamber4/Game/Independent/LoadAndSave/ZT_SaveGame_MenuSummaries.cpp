// The save and load pages' summary commands: what a row's checkpoint holds
// (level, difficulty, the lowest difficulty of its session, image, play
// time), the campaign's continue slot, and whether a restart can go ahead.
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Menu.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_SaveGame_MenuSummaries_Local
{
namespace
{
constexpr unsigned int kuPackageTitlePage = 0x9372777Fu;
constexpr unsigned int kuLevelBlueprintType = 0x85253153u;
constexpr unsigned int kuLevelIconParameter = 0xA45CAAC2u;
// The continue commands pass this mode, so they stay on the campaign whatever mode is being
// played; Cmd_CanRestartCheckpoint asks for the current mode instead.
constexpr unsigned int kuCampaignMode = 16;

struct PackageTitle
{
    unsigned int uPackage;
    unsigned int uTitle;
};
// Searched from the front by Cmd_PopSelectedSaveLevelName. A package without an entry prints no
// title, though the command still answers true, so a new package needs a row here to be named.
constexpr PackageTitle kaxPackageTitles[] = {
    {0xDB08DD4Fu, 0xBC62E366u},
    {0x84B04184u, 0xBC62E367u},
    {0x2BBDC734u, 0xBC62E368u},
    {0x74185458u, 0xB914FBFEu},
};

// A menu row is a position in the list, not a slot ID, so it is translated first. The result can
// be null, and both users test it before reading.
ZT_SaveGame_CheckpointSlot const* RowSlot(int iRow) { return ZT_SaveGame::FindCheckpointSlot(ZT_SaveGame::GetSlotFromIndex(iRow)); }

// The row's checkpoint when its summary names a mission.
SaveSlotInfo const* RowSummary(int iRow)
{
    // Null stands both for a row without a slot and for a slot whose mission hash is 0, so callers
    // can use the one pointer as their data and as their answer.
    ZT_SaveGame_CheckpointSlot const* pxSlot = RowSlot(iRow);
    return pxSlot && pxSlot->GetInfo().m_uMissionHash != 0 ? &pxSlot->GetInfo() : nullptr;
}

// A missing text becomes an empty one, so PrintRaw is not handed a null pointer.
void PrintWide(wchar_t const* wszText) { Tolva_CommandConsole::PrintRaw(wszText ? wszText : L""); }

void PrintDifficultyName(unsigned int uDifficulty)
{
    ZT_SaveGame_Menu::PrintMenuText(ZT_Settings::GetDifficultyNameLocalisedTextHash(uDifficulty));
}

void PrintAchievementDifficultyName(unsigned int uDifficulty)
{
    ZT_SaveGame_Menu::PrintMenuText(ZT_Settings::GetDifficultyAchievementNameLocalisedTextHash(uDifficulty));
}

void PrintTimeInSave(float fSeconds)
{
    char acTime[16];
    ZT_SaveGame::FormatTimeInSave(fSeconds, acTime, sizeof acTime);
    Tolva_CommandConsole::Printf("%s", acTime);
}

// A help text printed on its own; false when the command is to run.
bool Help(bool bHelp, char const* szText)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szText);
    return bHelp;
}

// A null state counts as neither. Without that test a null pending state would match a resetting
// or restarting state that is itself null, and the restart would be refused.
bool IsRestartingOrResetting(ZT_Game_GameState const* pxState)
{
    return pxState && (pxState == ZT_Game::GetResettingState() || pxState == ZT_Game::GetRestartingState());
}

// Shared by both restart commands. The pending state is tested as well as the current one, so a
// restart already asked for but not yet entered blocks another. Updating downloads, or a lobby
// that cannot load the checkpoint, also give false.
bool CanRestart()
{
    ZT_SaveGame_Neighbours const& rxNeighbours = ZT_SaveGame_Neighbours::Get();
    return !rxNeighbours.AreDownloadedFilesUpdating() && rxNeighbours.CanLobbyLoadCheckpoint() &&
           !IsRestartingOrResetting(ZT_Game::GetGameState()) && !IsRestartingOrResetting(ZT_Game::GetPendingGameState());
}

// ---- a row's summary ----

bool Cmd_PopSelectedSaveLevelName(int iRow, bool, bool bHelp)
{
    if (Help(bHelp, "Populate level name string based on current selected index"))
        return true;
    // This goes to the slot rather than through RowSummary, because a checkpoint with mission hash
    // 0 may still have a package to name. Storage is asked too, so a slot without stored data
    // answers false.
    ZT_SaveGame_CheckpointSlot const* pxSlot = RowSlot(iRow);
    if (!pxSlot || !ZT_SaveGame::StorageHoldsData(pxSlot->GetID()))
        return false;
    SaveSlotInfo const& rxInfo = pxSlot->GetInfo();
    if (rxInfo.m_uMissionHash != 0)
    {
        // A level without a visible name prints nothing yet counts as answered, so true does not
        // promise that any text was written.
        if (ZT_SaveGame::LevelHasVisibleName(rxInfo.m_uMissionHash))
            PrintWide(ZT_Levels_BP_Wrapper(rxInfo.m_uMissionHash).GetLocalisedStringName());
        return true;
    }
    // No mission: a checkpoint of a package that is not here names the package.
    if (pxSlot->GetError() != ZT_LOADSAVE_ERROR_PACKAGE_MISSING)
        return false;
    for (PackageTitle const& rxTitle : kaxPackageTitles)
        if (rxTitle.uPackage == rxInfo.m_uPackage)
            PrintWide(Tolva_HashedLocalisedText::GetString(kuPackageTitlePage, rxTitle.uTitle));
    return true;
}

bool Cmd_PopSelectedSaveDifficulty(int iRow, bool, bool bHelp)
{
    if (Help(bHelp, "Populate selected difficulty string based on current selected index"))
        return true;
    SaveSlotInfo const* pxInfo = RowSummary(iRow);
    if (pxInfo)
        PrintDifficultyName(pxInfo->m_uDifficulty);
    return pxInfo != nullptr;
}

bool Cmd_IsAchievementDifficultyDifferent(int iRow, bool, bool bHelp)
{
    if (Help(bHelp, "Prints 1 if achievement difficulty is different to current difficulty on selected slot."))
        return true;
    SaveSlotInfo const* pxInfo = RowSummary(iRow);
    if (!pxInfo)
        return false;
    // A lowest difficulty of 0 means none is recorded. With lowest 1 and selected 3 the command
    // prints a yes and answers true; with lowest 0 it prints a no and answers false. A row without
    // a summary prints nothing.
    bool const bKnown = pxInfo->m_uLowestSessionDifficulty != 0;
    ZT_SaveGame_Menu::PrintAnswer(bKnown && pxInfo->m_uLowestSessionDifficulty != pxInfo->m_uDifficulty);
    return bKnown;
}

// Compares the live settings of the running session, not a row. When no lowest difficulty is
// recorded it still answers true, where the row command above answers false; both print a no in
// that case.
bool Cmd_IsCurrentActiveAchievementDifficultyDifferent(bool bHelp)
{
    if (Help(bHelp, "Populate 1 if current selected difficulty in game is different to the lowest difficulty played "
                    "during that session. 0 otherwise."))
        return true;
    unsigned int const uLowest = ZT_Settings::s_uLowestSessionDifficulty;
    ZT_SaveGame_Menu::PrintAnswer(uLowest != 0 && uLowest != ZT_Settings::GetDifficulty().GetActualSelectedDifficulty());
    return true;
}

bool Cmd_PopulateCurrentAchievementDifficulty(bool bHelp)
{
    if (Help(bHelp, "Populate the achievement difficulty (lowest difficulty) as string"))
        return true;
    if (ZT_Settings::s_uLowestSessionDifficulty != 0)
        PrintAchievementDifficultyName(ZT_Settings::s_uLowestSessionDifficulty);
    return true;
}

bool Cmd_PopSelectedSaveAchievementDifficulty(int iRow, bool, bool bHelp)
{
    if (Help(bHelp, "Populate the achievement difficulty (lowest difficulty on this save) as string based on current "
                    "selected index"))
        return true;
    SaveSlotInfo const* pxInfo = RowSummary(iRow);
    if (pxInfo)
        PrintAchievementDifficultyName(pxInfo->m_uLowestSessionDifficulty);
    return pxInfo != nullptr;
}

bool Cmd_PopSelectedSaveSaveImage(int iRow, bool, bool bHelp)
{
    if (Help(bHelp, "Populate image based on current selected index."))
        return true;
    SaveSlotInfo const* pxInfo = RowSummary(iRow);
    if (pxInfo)
        ZT_SaveGame_Neighbours::Get().PopulateImageFromBlueprint(kuLevelBlueprintType, pxInfo->m_uMissionHash,
                                                                 kuLevelIconParameter);
    return pxInfo != nullptr;
}

// ---- the continue slot ----

bool Cmd_PopContinueSlotDifficulty(bool bHelp)
{
    if (Help(bHelp, "Populate selected difficulty string for Continue Slot (prints profile difficulty if not valid)"))
        return true;
    // The slot may be null, so it is read only on the valid branch. Otherwise the difficulty
    // selected in the player's profile is shown.
    ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::GetContinueSlot(kuCampaignMode);
    PrintDifficultyName(ZT_SaveGame::IsContinueSlotValid()
                            ? pxSlot->GetInfo().m_uDifficulty
                            : ZT_Player::s_xPlayerProfile.GetDifficulty().GetActualSelectedDifficulty());
    return true;
}

bool Cmd_PopContinueSlotPlayTime(bool bHelp)
{
    if (Help(bHelp, "Populate time in save for Continue Slot"))
        return true;
    if (ZT_SaveGame::IsContinueSlotValid())
        PrintTimeInSave(ZT_SaveGame::GetContinueSlot(kuCampaignMode)->GetInfo().m_fTimeInSave);
    else
        Tolva_CommandConsole::Printf("00:00");
    return true;
}

bool Cmd_IsContinueSlotValid(bool bHelp)
{
    if (Help(bHelp, "prints 1 if continue slot is valid"))
        return true;
    ZT_SaveGame_Menu::PrintAnswer(ZT_SaveGame::IsContinueSlotValid());
    return true;
}

// The name follows the campaign's current mission, not the slot's summary, so the command does not
// depend on a valid continue slot. PrintWide covers a mission that has no text.
bool Cmd_PopContinueSlotLevelName(bool bHelp)
{
    if (Help(bHelp, "Populate level name for Continue Slot"))
        return true;
    unsigned int const uMission = ZT_SaveGame_Neighbours::Get().GetCurrentMission(kuCampaignMode);
    PrintWide(ZT_Levels_BP_Wrapper(uMission).GetLocalisedStringName());
    return true;
}

bool Cmd_PopContinueSlotLevelImage(bool bHelp)
{
    if (Help(bHelp, "Populate level image for Continue Slot"))
        return true;
    unsigned int const uMission = ZT_SaveGame_Neighbours::Get().GetCurrentMission(kuCampaignMode);
    int const iImage = ZT_Levels_BP_Wrapper(uMission).GetMissionImage1Index();
    // A negative index means there is no image to show; the command then populates nothing and
    // still answers true.
    if (iImage >= 0)
        ZT_SaveGame_Neighbours::Get().PopulateImageFromTexture(iImage);
    return true;
}

// ---- restarts ----

bool Cmd_CanRestartCheckpoint(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_SaveGame_CheckpointSlot const* pxSlot = ZT_SaveGame::GetContinueSlot(ZT_Settings::GetGameMode());
    unsigned int const uMission = pxSlot ? pxSlot->GetInfo().m_uMissionHash : 0;
    // The checkpoint must belong to the mission being played: a slot holding one mission while
    // another runs gives a no. The slot is tested beside the comparison because uMission is 0
    // without a slot, and that could equal a base mission hash of 0.
    ZT_SaveGame_Menu::PrintAnswer(CanRestart() && pxSlot && uMission == ZT_Settings::GetBaseMissionHashID() &&
                                  ZT_SaveGame::LevelHasVisibleName(uMission));
    return true;
}

bool Cmd_CanRestartLevel(bool bHelp)
{
    if (!bHelp)
        ZT_SaveGame_Menu::PrintAnswer(CanRestart());
    return true;
}

// Each row sets exactly one handler: the first pointer for commands that take only the help flag,
// the second for those that also take a row number. The other pointer stays null.
constexpr ZT_SaveGame_Menu::CmdRow kaxSummaryCommands[] = {
    {L"FrontEnd.SaveGame.PopSelectedSaveLevelName", nullptr, &Cmd_PopSelectedSaveLevelName},
    {L"FrontEnd.SaveGame.PopSelectedSaveDifficulty", nullptr, &Cmd_PopSelectedSaveDifficulty},
    {L"FrontEnd.SaveGame.IsAchievementDifficultyDifferent", nullptr, &Cmd_IsAchievementDifficultyDifferent},
    {L"Frontend.SaveGame.IsCurrentActiveAchievementDifficultyDifferent", &Cmd_IsCurrentActiveAchievementDifficultyDifferent, nullptr},
    {L"Frontend.SaveGame.PopulateCurrentAchievementDifficulty", &Cmd_PopulateCurrentAchievementDifficulty, nullptr},
    {L"FrontEnd.SaveGame.PopSelectedSaveAchievementDifficulty", nullptr, &Cmd_PopSelectedSaveAchievementDifficulty},
    {L"FrontEnd.SaveGame.PopSelectedSaveSaveImage", nullptr, &Cmd_PopSelectedSaveSaveImage},
    {L"FrontEnd.SaveGame.PopContinueSlotDifficulty", &Cmd_PopContinueSlotDifficulty, nullptr},
    {L"FrontEnd.SaveGame.PopContinueSlotPlayTime", &Cmd_PopContinueSlotPlayTime, nullptr},
    {L"FrontEnd.SaveGame.IsContinueSlotValid", &Cmd_IsContinueSlotValid, nullptr},
    {L"FrontEnd.SaveGame.PopContinueSlotLevelName", &Cmd_PopContinueSlotLevelName, nullptr},
    {L"FrontEnd.SaveGame.PopContinueSlotLevelImage", &Cmd_PopContinueSlotLevelImage, nullptr},
    {L"Frontend.SaveGame.CanRestartCheckpoint", &Cmd_CanRestartCheckpoint, nullptr},
    {L"Frontend.SaveGame.CanRestartLevel", &Cmd_CanRestartLevel, nullptr},
};
// Follows the table's length by itself, 14 rows at present, so a new command needs only its row
// above.
constexpr unsigned int kuSummaryCommands = sizeof kaxSummaryCommands / sizeof kaxSummaryCommands[0];
}  // namespace
}  // namespace ZT_SaveGame_MenuSummaries_Local

// The table lives as long as the program, and RemoveSummaryCommands passes the same rows and
// count, so what is added here is what is taken away there.
void ZT_SaveGame_Menu::AddSummaryCommands()
{
    AddCommands(ZT_SaveGame_MenuSummaries_Local::kaxSummaryCommands, ZT_SaveGame_MenuSummaries_Local::kuSummaryCommands);
}

void ZT_SaveGame_Menu::RemoveSummaryCommands()
{
    RemoveCommands(ZT_SaveGame_MenuSummaries_Local::kaxSummaryCommands, ZT_SaveGame_MenuSummaries_Local::kuSummaryCommands);
}
