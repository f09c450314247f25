// Neutral game hooks of the leaderboards: no leaderboards.
#include "Tolva/Independent/Network/Online/Tolva_Leaderboard_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

// With a count of 0, a loop over the leaderboards has no passes, and the per-board answers below
// are just defaults.
TOLVA_NEUTRAL_HOOK unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboards() { return 0; }
TOLVA_NEUTRAL_HOOK unsigned int Tolva_Leaderboard_System::Project_GetNumLeaderboardColumns(unsigned int) { return 0; }
// Not 0 even without leaderboards, so a row count can be divided by it.
TOLVA_NEUTRAL_HOOK unsigned int Tolva_Leaderboard_System::Project_GetRowsPerPage() { return 10; }
TOLVA_NEUTRAL_HOOK bool Tolva_Leaderboard_System::Project_ShouldWriteLeaderboard(unsigned int) { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_Leaderboard_System::Project_ShouldCacheLeaderboard(unsigned int) { return false; }
TOLVA_NEUTRAL_HOOK unsigned int Tolva_Leaderboard_System::Project_GetDataFormat(unsigned int, unsigned int) { return 0; }
// A point with no digits means precision 0: 12.7 prints as "13". The format needs a floating-point
// argument.
TOLVA_NEUTRAL_HOOK wchar_t const* Tolva_Leaderboard_System::Project_GetDataFormatString(unsigned int, unsigned int)
{
    return L"%.f";
}
// Prints nothing and returns false for any column.
TOLVA_NEUTRAL_HOOK bool Tolva_Leaderboard_System::Project_PrintColumnToConsole(unsigned int, unsigned int, unsigned int,
                                                                              float)
{
    return false;
}
