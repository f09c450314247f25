#pragma once
// GameKit stand-in: the game service's own view controller (achievements or
// leaderboards) and the interface of its delegate. StandIn_PlayerClosed
// stands for the player closing the view: the delegate is told.
//
// Threads: main thread only.
#include "StandIn/UIKit/UI_ViewController.h"

namespace GK
{
class GameCenterViewController;

enum class GameCenterViewControllerState : int
{
    Leaderboards = 0,
    Achievements = 1,
};

class GameCenterControllerDelegate
{
public:
    virtual ~GameCenterControllerDelegate() = default;
    virtual void gameCenterViewControllerDidFinish(GameCenterViewController* pxController) = 0;
};

class GameCenterViewController : public UI::ViewController
{
public:
    void setGameCenterDelegate(GameCenterControllerDelegate* pxDelegate) { m_pxDelegate = pxDelegate; }
    GameCenterControllerDelegate* gameCenterDelegate() const { return m_pxDelegate; }
    void setViewState(GameCenterViewControllerState eState) { m_eViewState = eState; }
    GameCenterViewControllerState viewState() const { return m_eViewState; }

    void StandIn_PlayerClosed()
    {
        if (m_pxDelegate)
            m_pxDelegate->gameCenterViewControllerDidFinish(this);
    }

protected:
    GameCenterViewController() : UI::ViewController("GKGameCenterViewController") {}

private:
    GameCenterControllerDelegate* m_pxDelegate = nullptr;
    GameCenterViewControllerState m_eViewState = GameCenterViewControllerState::Leaderboards;
};
}  // namespace GK
