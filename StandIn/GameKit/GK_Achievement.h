#pragma once
// GameKit stand-in: achievements reported to the game service. The service
// records every report in process, so tests can read what reached it.
//
// Threads: any thread; the service's records are under a lock.
#include "StandIn/Foundation/NS_Object.h"

#include <string>
#include <vector>

namespace NS
{
struct Error;
}

namespace GK
{
class Achievement : public NS::Object
{
public:
    typedef void (*Completion)(NS::Error const*);

    // A new achievement (one reference, the caller's); null for an empty identifier.
    static Achievement* create(char const* szIdentifier);

    std::string const& identifier() const { return m_szIdentifier; }
    void setPercentComplete(double dPercent) { m_dPercentComplete = dPercent; }
    double percentComplete() const { return m_dPercentComplete; }
    void setShowsCompletionBanner(bool bShows) { m_bShowsCompletionBanner = bShows; }
    bool showsCompletionBanner() const { return m_bShowsCompletionBanner; }

    static void reportAchievements(std::vector<Achievement*> const& apxAchievements, Completion xCompletion);
    // Clears every achievement of the player on the service.
    static void resetAchievements(Completion xCompletion);

    struct Report
    {
        std::string szIdentifier;
        double dPercentComplete;
        bool bShowsCompletionBanner;
        bool bPlayerAuthenticated;
    };
    static std::vector<Report> StandIn_GetReports();
    static unsigned StandIn_GetResetCount();
    static void StandIn_Clear();

private:
    explicit Achievement(char const* szIdentifier) : NS::Object("GKAchievement"), m_szIdentifier(szIdentifier) {}

    std::string m_szIdentifier;
    double m_dPercentComplete = 0.0;
    bool m_bShowsCompletionBanner = false;
};
}  // namespace GK
