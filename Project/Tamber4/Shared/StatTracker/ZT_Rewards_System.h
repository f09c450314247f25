#pragma once
// ZT_Rewards_System: the game's side of the engine's rewards front. The
// achievement event (0xBE4852BD, a reward blueprint's hash as its value,
// raised by ZT_StatTracker::GrantAchievement) asks the platform to unlock
// the blueprint's achievement index when it has one that is still locked.
// Initialise (late initialisation) gives the platform's leaderboards their
// values (ZT_Apple_GameCenter::SetBoardValueSource): each board's first
// column as the statistics data binds it; Shutdown takes them away.
//
// Its profile block (one word) is the profile's "RWDS" extra; a checkpoint's
// rewards-state chunk ("rwrd") holds the same body: one 32-bit word written
// as 0 and ignored when read.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;

class ZT_Rewards_System
{
public:
    static constexpr unsigned int kuAchievementEvent = 0xBE4852BDu;

    static void Initialise();
    static void Update() {}
    static void Shutdown();
    // A board's value: its first column's statistic under the column's
    // filters (ZT_Leaderboards), through ZT_StatTracker::GetStatValue
    // (negative values as 0). False past the last board or without a value.
    static bool GetLeaderboardValue(unsigned int uBoard, unsigned int& ruValue);

    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False when the word is not there.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    static void EventHandler_Internal(unsigned int uEvent, unsigned int uValue);
    // Message 140 (u32 value 1, i32 value 2), both header words the target,
    // through the game's message buffer after the delay.
    static void MessageEvent(unsigned int uTarget, unsigned int uValue1, int iValue2, float fDelay,
                             unsigned int uDestination);
};
