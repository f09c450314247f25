/*
 * Connects plain engine functions to the game service's sign-in, views, achievements and scores.
 * InitGameCenterObjC installs the callbacks, and a successful sign-in leads on to the rewards
 * system. Show and DismissAndRelease share a flag and a controller pointer that keep it to one
 * view at a time; the view is closed either by the player, through the delegate, or by
 * CloseGameCenterWindow_ObjC. Achievement and score objects live for one call: created, reported,
 * released.
 */
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"

#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_NotificationCenter.h"
#include "StandIn/GameKit/GK_Achievement.h"
#include "StandIn/GameKit/GK_GameCenterViewController.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "StandIn/GameKit/GK_Score.h"
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

bool roviz_bGameCenterViewControllerActive = false;

namespace Tolva_Apple_GameCenter_Local
{
namespace
{
// The service's view controller that is its own delegate: when the player
// closes it, it takes itself off the screen.
class CustomGKGameCenterViewController : public GK::GameCenterViewController,
                                         public GK::GameCenterControllerDelegate
{
public:
    static CustomGKGameCenterViewController* create() { return new CustomGKGameCenterViewController; }
    void gameCenterViewControllerDidFinish(GK::GameCenterViewController*) override;
};

CustomGKGameCenterViewController* g_pxGameCenterViewController = nullptr;
// 0 means that no observer is registered.
unsigned g_uObserverToken = 0;

void DismissAndRelease()
{
    if (UI::ViewController* const pxRoot = GetUIViewController_ObjC())
        pxRoot->dismissViewControllerAnimated(true, nullptr);
    // Cleared even when there is no root view controller, since a flag left set would block each
    // later Show.
    roviz_bGameCenterViewControllerActive = false;
    if (g_pxGameCenterViewController)
        g_pxGameCenterViewController->release();
    // Forgetting the pointer keeps a second close from releasing the same controller twice.
    g_pxGameCenterViewController = nullptr;
}

void CustomGKGameCenterViewController::gameCenterViewControllerDidFinish(GK::GameCenterViewController*)
{
    // This may drop the last reference to the very object whose method is running, so no member
    // may be touched after it.
    DismissAndRelease();
}

void Show(GK::GameCenterViewControllerState eState)
{
    // A second request is dropped, not queued: asking for leaderboards while achievements are
    // shown changes nothing.
    if (roviz_bGameCenterViewControllerActive)
        return;
    roviz_bGameCenterViewControllerActive = true;
    CustomGKGameCenterViewController* const pxController = CustomGKGameCenterViewController::create();
    if (g_pxGameCenterViewController)
        g_pxGameCenterViewController->release();
    g_pxGameCenterViewController = pxController;
    // The delegate has to be in place before the view is presented; without it the player's
    // closing the view would not reach DismissAndRelease, and the flag would stay set.
    pxController->setGameCenterDelegate(pxController);
    pxController->setViewState(eState);
    if (UI::ViewController* const pxRoot = GetUIViewController_ObjC())
        pxRoot->presentViewController(pxController, true, nullptr);
}
}  // namespace
}  // namespace Tolva_Apple_GameCenter_Local

void InitGameCenterObjC()
{
    using namespace Tolva_Apple_GameCenter_Local;
    NS::NotificationCenter* const pxCenter = NS::NotificationCenter::defaultCenter();
    // Calling this function again replaces the observer instead of adding a second one.
    if (g_uObserverToken)
        pxCenter->removeObserver(g_uObserverToken);
    g_uObserverToken = pxCenter->addObserverForName(GK::kPlayerAuthenticationDidChangeNotificationName, nullptr,
                                                    [](NS::Notification const&) {});
    GK::LocalPlayer::local()->setAuthenticateHandler([](UI::ViewController*, NS::Error const* pxError) {
        // An error object with code 0 is not logged. The sign-in state is tested separately below,
        // whatever the error says.
        if (pxError && pxError->iCode)
            Tolva_CommandConsole::Printf("Game service: sign-in error %d", pxError->iCode);
        // The service's sign-in view is not shown: the player signs in from
        // the system settings.
        if (GK::LocalPlayer::local()->isAuthenticated())
            Tolva_Rewards_System::SynchroniseOfflineAchievements();
    });
}

void ShutdownGameCenterObjC() {}

void ShowAchievements_ObjC() { Tolva_Apple_GameCenter_Local::Show(GK::GameCenterViewControllerState::Achievements); }

void ShowLeaderboards_ObjC() { Tolva_Apple_GameCenter_Local::Show(GK::GameCenterViewControllerState::Leaderboards); }

void CloseGameCenterWindow_ObjC()
{
    // The flag test keeps this from dismissing a view that something else presented from the root
    // view controller.
    if (roviz_bGameCenterViewControllerActive)
        Tolva_Apple_GameCenter_Local::DismissAndRelease();
}

bool UnlockGameCenterAchievementObjC(char const* szIdentifier, bool bShowBanner)
{
    GK::Achievement* const pxAchievement = GK::Achievement::create(szIdentifier);
    if (!pxAchievement)
        return false;
    // The service counts progress in percent, so 100.0 marks the achievement as earned.
    pxAchievement->setPercentComplete(100.0);
    pxAchievement->setShowsCompletionBanner(bShowBanner);
    // The completion handler ignores its error, so the true returned below means that the report
    // was handed over, not that the service accepted it.
    GK::Achievement::reportAchievements({pxAchievement}, [](NS::Error const*) {});
    pxAchievement->release();
    return true;
}

bool LockGameCenterAchievementsObjC(bool bPlayerConfirmed)
{
    if (!bPlayerConfirmed)
    {
        Tolva_CommandConsole::Printf("Game service: achievements are reset only when the player asks for it");
        return false;
    }
    // As with a report, the outcome is ignored: true means only that the reset was requested.
    GK::Achievement::resetAchievements([](NS::Error const*) {});
    return true;
}

void SetLeaderboardScoreObjC(int64_t iValue, uint64_t uContext, char const* szLeaderboardIdentifier)
{
    // A score set while signed out is dropped without notice and not kept for later, so a caller
    // that needs it must send it again.
    if (!GK::LocalPlayer::local()->isAuthenticated())
        return;
    GK::Score* const pxScore = GK::Score::create(szLeaderboardIdentifier);
    if (!pxScore)
        return;
    pxScore->setValue(iValue);
    pxScore->setContext(uContext);
    GK::Score::reportScores({pxScore}, [](NS::Error const*) {});
    // Balances create; the early return above has no object to release.
    pxScore->release();
}
