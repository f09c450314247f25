#pragma once
// Tolva_Rewards_System: the engine's front for rewards (achievements).
//
// Initialise (late initialisation) registers the "Rewards." console
// commands and makes the platform's rewards API; every query and unlock then
// goes to that API through the Platform_ hooks, which answer false, null or
// 0 while there is none. HandleEvent passes a reward event to the platform,
// then the game, then the game's platform glue, and reports it to analytics.
//
// Console commands (restriction flags 4; a help request does nothing):
//   Rewards.CanUseExternalGUI   prints "1" or "0"
//   Rewards.OpenExternalGUI
//   Rewards.IsValid N           prints "1" or "0" for N < the game's count
//   Rewards.IsLocked N          prints "0" unlocked, "1" locked
//   Rewards.IsUnlocked N        prints "1" unlocked, "0" locked
//   Rewards.GetName N           prints the name
//   Rewards.GetDescription N    prints the description
//   Rewards.GetImage N          prints nothing
// Without N they answer true and print nothing; N out of range answers false.
//
// Threads: main thread (late initialisation runs on its task), and the game
// service's sign-in handler.

class Tolva_Rewards_System
{
public:
    static void Initialise();
    static void Shutdown();
    static void Reset();
    static void SynchroniseOfflineAchievements();
    static void HandleEvent(unsigned uEvent, unsigned uValue);
    // The network message of a reward event (event, value): the server
    // passes it to every machine's client, a client hands it to HandleEvent.
    // Initialise registers both.
    static constexpr unsigned short kusMsgRewardEvent = 140;
    static void RegisterMessageHandlers();

    // Platform half (defined by the platform layer).
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_HandleEvent(unsigned uEvent, unsigned uValue);
    static bool Platform_UnlockReward(unsigned uIndex);
    static void Platform_RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum);
    static bool Platform_IsRewardUnlocked(unsigned uIndex);
    static bool Platform_IsRewardAvailable(unsigned uIndex);
    static bool Platform_IsSystemAvailable();
    static bool Platform_IsInitComplete();
    static bool Platform_IsReadyToUnlock();
    static wchar_t const* Platform_GetRewardName(unsigned uIndex);
    static wchar_t const* Platform_GetRewardDescription(unsigned uIndex);
    static unsigned Platform_GetRewardIconHashID(unsigned uIndex);
    static unsigned Platform_GetRewardLockedIconHashID(unsigned uIndex);
    static void Platform_SynchroniseOfflineAchievements();
    static bool Platform_UseExternalGUI();
    static bool Platform_OpenExternalGUI();

    // Game hooks.
    static unsigned Project_GetNumberOfRewards();
    static void Project_HandleEvent(unsigned uEvent, unsigned uValue);
    static void Project_Platform_HandleEvent(unsigned uEvent, unsigned uValue);
};
