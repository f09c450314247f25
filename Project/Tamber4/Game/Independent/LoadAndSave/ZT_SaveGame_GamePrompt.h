#pragma once
// ZT_SaveGame_GamePrompt: the running game's answer to the save and load
// pages' yes/no prompt and message boxes. The save game's own neighbours
// open no prompt or box, so nothing they ask is ever confirmed; the game
// installs this one at start-up so that saving over a row, deleting it and
// loading it ask through the game's shared confirm box
// (ZT_GUIMenu_MessageBox_Confirm), whose yes runs the page's action; the
// missing level files open the game's files-not-available box, and closing
// the boxes closes every open one. The pages' own notices (the unavailable
// level, the load under way) are generic boxes of their text; the load
// under way is closed by the load's end (ZT_SaveGame::UpdateLoad, from the
// save page's per-frame update). The pages' lobby questions and requests
// go to the game's lobby logic (ZT_Lobby_System): whether the lobby can load
// a checkpoint and start the game, the previous map (the lobby's previous
// map is the settings' current map), the slot's difficulty and the start.
// The profile's current missions, the campaign start and the initial
// set-up screen are the profile's and the front end's.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"

class ZT_SaveGame_GamePrompt : public ZT_SaveGame_Neighbours
{
public:
    void OpenConfirmationPrompt(unsigned int uText, void (*pfnConfirmed)()) override;
    void CloseConfirmationPrompt() override;
    void OpenMessageBox(unsigned int uText, unsigned int uFlags, unsigned int uPriority) override;
    void CloseAllMessageBoxes() override;
    void OpenLevelFilesNotAvailableBox() override;
    bool CanLobbyLoadCheckpoint() const override;
    bool CanLobbyStartGame() const override;
    void SetLobbyPreviousMap(unsigned int uMission) override;
    // A difficulty hash that names no preset requests nothing.
    void RequestLobbyDifficulty(unsigned int uDifficulty) override;
    void StartLobbyGame() override;
    // The profile's current missions per game mode (its general game
    // settings), the front end's campaign start and its initial set-up
    // screen (a deferred return to the title screen, which starts the front
    // end again on the reset profile).
    unsigned int GetCurrentMission(unsigned int uMode) const override;
    void SetCurrentMission(unsigned int uMode, unsigned int uMission) override;
    void StartCampaign() override;
    void RequestInitialSetupScreen() override;

    // Installs the game's prompt as the save game's neighbours (and takes it
    // out again, leaving the neutral default).
    static void Install();
    static void Uninstall();
};
