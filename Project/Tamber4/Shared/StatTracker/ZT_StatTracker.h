#pragma once
// ZT_StatTracker: the game's statistics. Placeholder until statistics are
// built: its life cycle (around the front end's profile loading and each
// level's play), its message intake, the level's play-time record, the
// leaderboard updates at level end, the session reset and its frame step
// do nothing yet, and it takes no message.
//
// Threads: main thread only.
class Tolva_Blueprint;
class Tolva_Message;

class ZT_StatTracker
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void Update() {}
    // True when the statistics took the message.
    static bool HandleMessage(Tolva_Message const*) { return false; }
    static void RecordTotalPlayTimeStat() {}
    static void UpdateLeaderboards() {}
    static void ResetSession() {}
    // Grants the achievement of a statistics blueprint (with its XP).
    static void GrantAchievement(Tolva_Blueprint const*, bool) {}
};
