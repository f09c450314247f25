#pragma once
// ZT_Apple_GameCenter: the game's leaderboards on this platform's game
// service. UpdateLeaderboards compares each of the 18 boards' values with
// the profile's best (ZT_LeaderboardScores) and submits a larger one to the
// board of that number ("ZT_LB_GENERAL" ... "ZT_LB_SHOOTING_RANGE_PISTOL",
// context 0), keeping it as the new best.
//
// A board's value is its first column's statistic, which the leaderboard
// mapping gives (ZT_Rewards_System installs that source); the source is
// installable and by default has no value for any board (nothing is
// submitted).
//
// Threads: main thread.
class ZT_Apple_GameCenter
{
public:
    static constexpr unsigned int kuNumLeaderboards = 18;

    static void UpdateLeaderboards();
    // Null past the last board.
    static char const* GetBoardName(unsigned int uBoard);

    // False when the board has no value now.
    using BoardValueFn = bool (*)(unsigned int uBoard, unsigned int& ruValue);
    // Null restores the default (no values).
    static void SetBoardValueSource(BoardValueFn pfnSource);
};
