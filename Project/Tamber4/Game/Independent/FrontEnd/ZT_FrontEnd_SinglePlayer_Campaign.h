#pragma once
// ZT_FrontEnd_SinglePlayer_Campaign: the single-player campaign page's
// screen class: continue the campaign, start a new one, or go on to mission
// select (the main campaign or the additional missions). Opening the page
// makes the campaign (game mode 16) the current mode. StartGame turns the
// profile's current campaign mission into a running level: the level name
// becomes the mission's file and the in-game core state pending.
//
// Reached through the console names "Frontend.SinglePlayer.*" (AddCommands
// and AddVariables, from ZT_FrontEnd::AddCommands). What the page asks of
// other systems goes through ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.

class ZT_FrontEnd_SinglePlayer_Campaign
{
public:
    static constexpr unsigned int kuCampaignMode = 16;
    static constexpr unsigned int kuSurvivalMode = 1;
    static constexpr unsigned int kuMissionSelectPage = 0xB85EF44Cu;
    static constexpr unsigned int kuDLCMissionSelectPage = 0xE81A80DBu;
    static constexpr unsigned int kuDifficultyPage = 0xC21A3059u;
    static constexpr unsigned int kuConfirmText = 0xB39711DDu;
    static constexpr unsigned int kuConfirmFlags = 8;
    static constexpr unsigned int kuDefaultSkin = 0x4A8F8301u;
    static constexpr unsigned int kuPlayTimeStatistic = 0x83601C8Eu;
    static constexpr unsigned int kuCompletionStatistic = 0x6014A55Eu;

    static void AddCommands();
    static void AddVariables();

    // Starts the profile's current campaign mission; false (nothing
    // changed) without one or when it has no visible name.
    static bool StartGame();
    static bool NewGame();
    static void OnNewCampaignConfirmed();
    static void GoToAndOpenDifficultyMenu(unsigned int uBackMenuHash);
    static unsigned int GetCampaignMissionHashID() { return 0; }
    static bool NeedToLeaveParty() { return false; }
    static void CancelLeaveParty() { s_bCOOPPressedAsClient = false; }
    static void LeaveParty() {}

    static bool HasCompletedGame() { return s_bHasCompletedGame; }
    static bool HasDLCMissions() { return s_bHasDLCMissions; }
    static bool HasSelectedDLCMission() { return s_bHasSelectedDLCMission; }
    static void SetHasSelectedDLCMission(bool bSelected) { s_bHasSelectedDLCMission = bSelected; }

    static void Test_Reset();

private:
    struct Console;
    static void OpenMissionSelect(unsigned int uPage);

    static inline bool s_bHasCompletedGame = false;
    static inline bool s_bHasDLCMissions = false;
    static inline bool s_bHasSelectedDLCMission = false;
    static inline bool s_bCOOPPressedAsClient = false;
};
