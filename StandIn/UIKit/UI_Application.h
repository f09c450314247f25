#pragma once
// UIKit stand-in: the application object and the interface of an
// application delegate written in C++.
//
// The application holds its delegate weakly and talks to it by message: the
// host sends "applicationWillResignActive:" and the other life-cycle
// selectors to whatever object is the delegate, when that object's class
// answers them. A C++ delegate (ApplicationDelegate) is reached by wrapping
// it in an object whose class forwards those selectors to it.
//
// Threads: main thread only.
#include "StandIn/Foundation/NS_Object.h"

#include <string>
#include <vector>

namespace NS
{
class Value;
}

namespace UI
{
enum class ApplicationState : int
{
    Active = 0,
    Inactive = 1,
    Background = 2,
};

class Application : public NS::Object
{
public:
    static Application* sharedApplication();

    void setDelegate(id xDelegate) { m_xDelegate = xDelegate; }
    id delegate() const { return m_xDelegate; }

    void setIdleTimerDisabled(bool bDisabled) { m_bIdleTimerDisabled = bDisabled; }
    bool isIdleTimerDisabled() const { return m_bIdleTimerDisabled; }

    ApplicationState applicationState() const { return m_eState; }
    void StandIn_SetApplicationState(ApplicationState eState) { m_eState = eState; }

    // Hands a URL to the system (here: recorded, in order). False for an empty text.
    bool openURL(std::string const& url);
    std::vector<std::string> const& StandIn_OpenedURLs() const { return m_aszOpenedURLs; }
    void StandIn_ClearOpenedURLs() { m_aszOpenedURLs.clear(); }

private:
    Application() : NS::Object("UIApplication") {}

    id m_xDelegate = nullptr;
    bool m_bIdleTimerDisabled = false;
    std::vector<std::string> m_aszOpenedURLs;
    ApplicationState m_eState = ApplicationState::Active;
};

// The application-delegate interface of C++ delegates.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool applicationDidFinishLaunching(Application* pxApplication, NS::Value* pxLaunchOptions) = 0;
    virtual void applicationWillTerminate(Application* pxApplication) = 0;
    virtual void applicationWillEnterForeground(Application* pxApplication) = 0;
    virtual void applicationDidBecomeActive(Application* pxApplication) = 0;
    virtual void applicationWillResignActive(Application* pxApplication) = 0;
    virtual void applicationDidEnterBackground(Application* pxApplication) = 0;
    virtual void applicationDidReceiveMemoryWarning(Application* pxApplication) = 0;
};
}  // namespace UI
