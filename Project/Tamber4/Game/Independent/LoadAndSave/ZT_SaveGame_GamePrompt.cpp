// The save and load pages' yes/no prompt and message boxes in the running
// game: the shared confirm box and the game's boxes; the lobby's answers.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_GamePrompt.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"

namespace ZT_SaveGame_GamePrompt_Local
{
// Install passes this object's address to the save game's neighbours. Its static storage keeps
// that pointer usable for the whole run, and Uninstall knows its own installation by the same
// address.
ZT_SaveGame_GamePrompt g_xGamePrompt;
// The box's yes and no buttons.
constexpr unsigned int kuGamePromptYesNoFlags = 0x20u;
} // namespace ZT_SaveGame_GamePrompt_Local

// The answer comes back only through pfnConfirmed, which takes no argument and may run before this
// call returns, so whatever the action needs must be set before calling.
void ZT_SaveGame_GamePrompt::OpenConfirmationPrompt(unsigned int uText, void (*pfnConfirmed)())
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    // Without the message boxes' page nothing shows and the yes has already
    // run.
    rxBox.OpenConfirmExecute(pfnConfirmed, nullptr, ZT_SaveGame_GamePrompt_Local::kuGamePromptYesNoFlags, false, uText);
}

void ZT_SaveGame_GamePrompt::CloseConfirmationPrompt()
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    // The confirm box is shared by the game, and this tests only that it is open, not who opened
    // it. With no box open the call does nothing.
    if (rxBox.IsOpen())
        rxBox.Close();
}

// Unlike the confirmation prompt this takes no callback, so the caller gets no answer from the
// box.
void ZT_SaveGame_GamePrompt::OpenMessageBox(unsigned int uText, unsigned int uFlags, unsigned int uPriority)
{
    Tolva_GUIMenu_MessageBox::OpenGenericBox(uFlags, static_cast<int>(uPriority), uText, 0, nullptr, 0);
}

void ZT_SaveGame_GamePrompt::CloseAllMessageBoxes() { Tolva_GUIMenu_MessageBox_System::CloseAllMessageBoxes(); }

void ZT_SaveGame_GamePrompt::OpenLevelFilesNotAvailableBox() { ZT_FrontEnd::OpenLevelFilesNotAvailableBox(); }

// Without a lobby the lobby logic lets a checkpoint load.
bool ZT_SaveGame_GamePrompt::CanLobbyLoadCheckpoint() const { return ZT_Lobby_System::CanLoadCheckpoint(); }

bool ZT_SaveGame_GamePrompt::CanLobbyStartGame() const { return ZT_Lobby_System::CanStartGame(); }

// The mission hash is handed on unchanged as the map hash.
void ZT_SaveGame_GamePrompt::SetLobbyPreviousMap(unsigned int uMission) { ZT_Lobby_Neighbours::Get().SetMapHash(uMission); }

void ZT_SaveGame_GamePrompt::RequestLobbyDifficulty(unsigned int uDifficulty)
{
    int const iIndex = ZT_Difficulty::DifficultyToInt(uDifficulty);
    // The sign must be tested before the cast: an index of -1 would become 4294967295 as unsigned.
    if (iIndex >= 0)
        ZT_Lobby_System::RequestDifficulty(static_cast<unsigned int>(iIndex));
}

// Does not ask CanLobbyStartGame itself; that question is left to the caller.
void ZT_SaveGame_GamePrompt::StartLobbyGame() { ZT_Lobby_Neighbours::Get().StartLobbyGame(); }

// Read from the profile on each call, since applying a checkpoint of another mission can change
// it.
unsigned int ZT_SaveGame_GamePrompt::GetCurrentMission(unsigned int uMode) const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCurrentMission(uMode);
}

// Only stores the mission; no game is started here.
void ZT_SaveGame_GamePrompt::SetCurrentMission(unsigned int uMode, unsigned int uMission)
{
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetCurrentMission(uMode, uMission);
}

// Without a current campaign mission nothing starts.
void ZT_SaveGame_GamePrompt::StartCampaign() { ZT_FrontEnd_SinglePlayer_Campaign::StartGame(); }

void ZT_SaveGame_GamePrompt::RequestInitialSetupScreen() { ZT_FrontEnd::RequestIIS(true); }

void ZT_SaveGame_GamePrompt::Install() { ZT_SaveGame_Neighbours::Set(&ZT_SaveGame_GamePrompt_Local::g_xGamePrompt); }

void ZT_SaveGame_GamePrompt::Uninstall()
{
    // Neighbours that someone else has set since Install stay in place, and a second Uninstall
    // changes nothing.
    if (&ZT_SaveGame_Neighbours::Get() == &ZT_SaveGame_GamePrompt_Local::g_xGamePrompt)
        ZT_SaveGame_Neighbours::Set(nullptr);
}
