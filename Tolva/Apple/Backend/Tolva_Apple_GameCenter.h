#pragma once
// The bridge to the platform's game service: the local player's sign-in,
// achievements, leaderboard scores and the service's own view controller.
// Everything else in the engine handles plain engine types only.
//
// InitGameCenterObjC (at launch) installs the sign-in handler: each time the
// player is signed in, the achievements the profile holds are re-reported
// (Tolva_Rewards_System::SynchroniseOfflineAchievements).
//
// Threads: main thread; the sign-in handler runs where the game service calls
// it.
#include <cstdint>

void InitGameCenterObjC();
void ShutdownGameCenterObjC();

// Present the service's achievements or leaderboards from the root view
// controller; nothing while one of its views is shown.
void ShowAchievements_ObjC();
void ShowLeaderboards_ObjC();
// Dismisses the service's view when one is shown.
void CloseGameCenterWindow_ObjC();

// Reports the achievement as complete; false when no achievement can be made
// for the identifier.
bool UnlockGameCenterAchievementObjC(char const* szIdentifier, bool bShowBanner);
// Clears every achievement of the player on the service. It must come from
// the player: only bPlayerConfirmed (the player confirmed it in a menu) lets
// it through; anything else is refused with a console line and false.
bool LockGameCenterAchievementsObjC(bool bPlayerConfirmed);
// Reports a score, only while the player is signed in.
void SetLeaderboardScoreObjC(int64_t iValue, uint64_t uContext, char const* szLeaderboardIdentifier);

// A view of the service is on screen.
extern bool roviz_bGameCenterViewControllerActive;
