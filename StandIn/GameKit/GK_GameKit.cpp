// The GameKit stand-in's service: the local player's state and the records
// of what was reported.
#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/GameKit/GK_Score.h"

#include <mutex>

namespace GK_GameKit_Local
{
namespace
{
// Reports and completions may come from any thread the game calls on.
std::mutex g_xMutex;
// Copied into each achievement report as it is recorded, so a later sign-in leaves earlier reports
// unchanged.
bool g_bAuthenticated = false;
std::string g_szDisplayName;
// One slot: a new handler replaces the old one, and null removes it.
GK::LocalPlayer::AuthenticateHandler g_xHandler;
std::vector<GK::Achievement::Report> g_axAchievements;
std::vector<GK::Score::Report> g_axScores;
unsigned g_uResets = 0;
}  // namespace
}  // namespace GK_GameKit_Local

GK::LocalPlayer* GK::LocalPlayer::local()
{
    // Made on first use and not deleted here, so the pointer stays usable while other statics are
    // destroyed at exit.
    static LocalPlayer* ls_pxPlayer = new LocalPlayer;
    return ls_pxPlayer;
}

bool GK::LocalPlayer::isAuthenticated() const
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    return GK_GameKit_Local::g_bAuthenticated;
}

std::string GK::LocalPlayer::displayName() const
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    return GK_GameKit_Local::g_szDisplayName;
}

void GK::LocalPlayer::StandIn_SetDisplayName(std::string const& name)
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    GK_GameKit_Local::g_szDisplayName = name;
}

void GK::LocalPlayer::setAuthenticateHandler(AuthenticateHandler xHandler)
{
    {
        // The inner block frees the mutex before the handler runs. A handler that calls
        // isAuthenticated() takes the same mutex, which is not recursive, and would deadlock if it
        // were still held.
        std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
        GK_GameKit_Local::g_xHandler = xHandler;
    }
    // Both arguments are null whatever the player's state, so the handler has to ask
    // isAuthenticated() for it.
    if (xHandler)
        xHandler(nullptr, nullptr);
}

void GK::LocalPlayer::StandIn_SetAuthenticated(bool bAuthenticated, NS::Error const* pxError)
{
    // A copy taken under the lock can be called after it is released, even if another thread
    // installs a new handler meanwhile.
    AuthenticateHandler xHandler;
    {
        std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
        GK_GameKit_Local::g_bAuthenticated = bAuthenticated;
        xHandler = GK_GameKit_Local::g_xHandler;
    }
    // The new state is stored first, so code reacting to this notification does not read the old
    // one. It is posted even when the flag keeps its value.
    NS::NotificationCenter::defaultCenter()->postNotificationName(kPlayerAuthenticationDidChangeNotificationName,
                                                                  local());
    if (xHandler)
        xHandler(nullptr, pxError);
}

GK::Achievement* GK::Achievement::create(char const* szIdentifier)
{
    return szIdentifier && *szIdentifier ? new Achievement(szIdentifier) : nullptr;
}

// Appends one record for each entry and merges nothing: reporting the same achievement at 50 and
// then at 100 leaves two records, in that order. Values are copied, so changing or releasing the
// achievement later does not affect them.
void GK::Achievement::reportAchievements(std::vector<Achievement*> const& apxAchievements, Completion xCompletion)
{
    {
        std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
        for (Achievement const* pxAchievement : apxAchievements)
            if (pxAchievement)
                GK_GameKit_Local::g_axAchievements.push_back(Report{pxAchievement->m_szIdentifier,
                                                                    pxAchievement->m_dPercentComplete,
                                                                    pxAchievement->m_bShowsCompletionBanner,
                                                                    GK_GameKit_Local::g_bAuthenticated});
    }
    // The error is null even for an empty list or a player who is not signed in; the record's flag
    // is what tells the two states apart.
    if (xCompletion)
        xCompletion(nullptr);
}

void GK::Achievement::resetAchievements(Completion xCompletion)
{
    {
        std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
        // Only the count changes; recorded reports stay until StandIn_Clear.
        ++GK_GameKit_Local::g_uResets;
    }
    if (xCompletion)
        xCompletion(nullptr);
}

std::vector<GK::Achievement::Report> GK::Achievement::StandIn_GetReports()
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    return GK_GameKit_Local::g_axAchievements;
}

unsigned GK::Achievement::StandIn_GetResetCount()
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    return GK_GameKit_Local::g_uResets;
}

// Empties the score records as well, but keeps the sign-in state, display name and handler.
void GK::Achievement::StandIn_Clear()
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    GK_GameKit_Local::g_axAchievements.clear();
    GK_GameKit_Local::g_axScores.clear();
    GK_GameKit_Local::g_uResets = 0;
}

GK::Score* GK::Score::create(char const* szLeaderboardIdentifier)
{
    return szLeaderboardIdentifier && *szLeaderboardIdentifier ? new Score(szLeaderboardIdentifier) : nullptr;
}

// Null entries are skipped and the rest still recorded. Unlike achievement reports, these do not
// carry the sign-in state.
void GK::Score::reportScores(std::vector<Score*> const& apxScores, Completion xCompletion)
{
    {
        std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
        for (Score const* pxScore : apxScores)
            if (pxScore)
                GK_GameKit_Local::g_axScores.push_back(
                    Report{pxScore->m_szLeaderboardIdentifier, pxScore->m_iValue, pxScore->m_uContext});
    }
    if (xCompletion)
        xCompletion(nullptr);
}

std::vector<GK::Score::Report> GK::Score::StandIn_GetReports()
{
    std::lock_guard<std::mutex> xLock(GK_GameKit_Local::g_xMutex);
    return GK_GameKit_Local::g_axScores;
}

// Shares the achievements' clear, so achievement reports and the reset count go too; read them
// first.
void GK::Score::StandIn_Clear() { GK::Achievement::StandIn_Clear(); }
