#pragma once
// GameKit stand-in: leaderboard scores reported to the game service,
// recorded in process like achievements.
//
// Threads: any thread; the service's records are under a lock.
#include "StandIn/Foundation/NS_Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NS
{
struct Error;
}

namespace GK
{
class Score : public NS::Object
{
public:
    typedef void (*Completion)(NS::Error const*);

    // A new score for the leaderboard (one reference, the caller's); null for
    // an empty identifier.
    static Score* create(char const* szLeaderboardIdentifier);

    void setValue(int64_t iValue) { m_iValue = iValue; }
    void setContext(uint64_t uContext) { m_uContext = uContext; }

    static void reportScores(std::vector<Score*> const& apxScores, Completion xCompletion);

    struct Report
    {
        std::string szLeaderboardIdentifier;
        int64_t iValue;
        uint64_t uContext;
    };
    static std::vector<Report> StandIn_GetReports();
    static void StandIn_Clear();

private:
    explicit Score(char const* szIdentifier) : NS::Object("GKLeaderboardScore"), m_szLeaderboardIdentifier(szIdentifier)
    {
    }

    std::string m_szLeaderboardIdentifier;
    int64_t m_iValue = 0;
    uint64_t m_uContext = 0;
};
}  // namespace GK
