#pragma once
// ZT_Leaderboards: the game's 18 leaderboards as the engine's leaderboard
// system sees them by index: a title text and six columns each, every column
// a statistic of the statistics tracker, its title text and up to three
// attribute filters (ZT_CareerStatsEntry). It also answers the engine's
// leaderboard hooks: counts, rows per page, which boards this game writes
// now (the game mode, the co-op campaign, the Overwatch role, the shooting
// range type) and how distance values print ("%.fm").
//
// "In range": a leaderboard index up to 17 and a column below its count.
//
//   unsigned int const uKills = ZT_Leaderboards::GetAssociatedStatValue(5, 2);
//
// Threads: main thread; the column tables are built at start-up.
struct ZT_CareerStatsEntry;
class Tolva_Value;

class ZT_Leaderboards
{
public:
    static constexpr unsigned int kuNumLeaderboards = 18;
    static constexpr unsigned int kuNumColumns = 6;
    static constexpr unsigned int kuRowsPerPage = 10;
    static constexpr unsigned int kuNotInRange = 0xFFFFFFFFu;
    static constexpr unsigned int kuTitleTextTable = 0x9372777Fu;

    static unsigned int GetAssociatedStatID(unsigned int uLeaderboard, unsigned int uColumn);
    static unsigned int GetAssociatedStatTextID(unsigned int uLeaderboard, unsigned int uColumn);
    static ZT_CareerStatsEntry const* GetAssociatedStatData(unsigned int uLeaderboard, unsigned int uColumn);
    // The column's statistic under its filters; floats truncated toward zero,
    // 0 for other kinds and out of range.
    static unsigned int GetAssociatedStatValue(unsigned int uLeaderboard, unsigned int uColumn);
    // The same value as the statistics tracker holds it; false out of range
    // or when the statistic has no value under the filters.
    static bool ReadAssociatedStat(unsigned int uLeaderboard, unsigned int uColumn, Tolva_Value& rxOut);
    static unsigned int GetStatResultById(unsigned int uStatistic);
    // A new value replaces the stored one rather than adding to it.
    static bool IsReplaceStat(unsigned int uStatistic);
    static bool ShouldWriteLeaderboardForPlayer(unsigned int, unsigned int) { return true; }
    // From the "Menu" text table, else from table 0x9372777F; null when
    // neither holds it or past the last board.
    static wchar_t const* GetLeaderboardTitleLocalisedText(unsigned int uLeaderboard);
    static unsigned int GetLeaderboardTitleTextID(unsigned int uLeaderboard);
    // Whether this game writes the board now (false past the last board).
    static bool ShouldWriteLeaderboard(unsigned int uLeaderboard);
};
