/*
 * Starts the application through Objective-C messages, as UIKit would, and checks what the launch
 * builds and how later life-cycle messages move the background state. SetUp launches before each
 * test: a BootstrapAppDelegate instance picks up the AppDelegate left in s_appDelegate and
 * installs it, wrapped in an NS::Value, as the application's delegate. Later messages go to that
 * installed object. Calls and exit codes are gathered in shared vectors that SetUp clears.
 */
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"

#include "Project/Tamber4/Game/Apple/FrontEnd/Options/ZT_Platform_DisplaySettings.h"
#include "StandIn/Foundation/NS_Value.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "StandIn/UIKit/UI_ViewController.h"
#include "StandIn/UIKit/UI_Window.h"
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"
#include "Tolva/Apple/Main/Tolva_Apple_MTKViewDelegate.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Core/Tolva_Core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tolva_Apple_AppDelegate_Test_Local
{
std::vector<std::string> g_axTrace;
// A plain function, since the trace sink is given as a function pointer. Nothing reaches the
// vector until a test installs it.
void Record(char const* szCall) { g_axTrace.emplace_back(szCall); }
std::vector<int> g_aiExitCodes;
// Stands in for ending the process, so a test can see the exit code and carry on.
void RecordExit(int iExitCode) { g_aiExitCodes.push_back(iExitCode); }

int Launch(id xBootstrap)
{
    // The casts fix the argument types that the message is sent with; the launch options are nil.
    return objc::Send<int>(xBootstrap, sel_registerName("application:didFinishLaunchingWithOptions:"),
                           static_cast<id>(UI::Application::sharedApplication()), static_cast<id>(nullptr));
}

// Sends a life-cycle message to whatever the application's delegate is.
void Deliver(char const* szSelector)
{
    // The receiver is looked up on each call, so the message takes the real route through the
    // wrapper. The selector text must include its trailing colon.
    UI::Application* const pxApplication = UI::Application::sharedApplication();
    objc::Send<void>(pxApplication->delegate(), sel_registerName(szSelector), static_cast<id>(pxApplication));
}

class Tolva_Apple_AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_axTrace.clear();
        g_aiExitCodes.clear();
        Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_ACTIVE;
        Tolva_Apple_MTKViewDelegate::s_pfnEndProcess = &RecordExit;
        // The screen is set before the launch, because the launch derives its sizes from it.
        UI::Screen::mainScreen()->StandIn_Set(CG::Size{844.0, 390.0}, 3.0, UI::UserInterfaceIdiom::Phone);
        m_xBootstrap = class_createInstance(objc_getClass("BootstrapAppDelegate"), 0);
        // This must be set before the launch, which takes the pointer and leaves the global null.
        s_appDelegate = m_pxDelegate;
        ASSERT_EQ(Launch(m_xBootstrap), 1);
    }
    void TearDown() override
    {
        // The sink goes first so that nothing below is traced, and the application lets go of its
        // delegate before the objects behind it are freed.
        Tolva_CallTrace::SetSink(nullptr);
        UI::Application::sharedApplication()->setDelegate(nullptr);
        objc_release(m_xBootstrap);
        // The fixture owns the delegate. The NS::Value wrapper carries only its address, so
        // releasing the wrapper would not free it.
        delete m_pxDelegate;
        Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_ACTIVE;
    }

    AppDelegate* m_pxDelegate = new AppDelegate;
    id m_xBootstrap = nullptr;
};

TEST_F(Tolva_Apple_AppDelegateTest, BootstrapHandsTheApplicationToTheWrappedDelegateOnce)
{
    EXPECT_EQ(s_appDelegate, nullptr);
    id const xDelegate = UI::Application::sharedApplication()->delegate();
    ASSERT_TRUE(objc::IsKindOfClass(xDelegate, NS::Value::GetClass()));
    // The cast to the base class comes before the comparison as an untyped pointer, because a base
    // subobject may lie at a different address from the whole object.
    EXPECT_EQ(static_cast<NS::Value*>(xDelegate)->pointerValue(), static_cast<UI::ApplicationDelegate*>(m_pxDelegate));
    // A second launch call finds no delegate object and changes nothing.
    EXPECT_EQ(Launch(m_xBootstrap), 1);
    EXPECT_EQ(UI::Application::sharedApplication()->delegate(), xDelegate);
}

TEST_F(Tolva_Apple_AppDelegateTest, LaunchBuildsTheScreenViewWindowAndController)
{
    EXPECT_TRUE(UI::Application::sharedApplication()->isIdleTimerDisabled());
    EXPECT_EQ(GetiOSScreenBounds().size.width, 844.0);
    EXPECT_EQ(GetiOSScreenScale(), 3.0);
    // Bounds are in points and size is in pixels: 844 * 3 = 2532 and 390 * 3 = 1170.
    EXPECT_EQ(GetiOSScreenSize().size.width, 2532.0);
    EXPECT_EQ(GetiOSScreenSize().size.height, 1170.0);
    EXPECT_FLOAT_EQ(ZT_Platform_DisplaySettings::s_fAspectRatio, static_cast<float>(2532.0 / 1170.0));

    MTK::View* const pxView = GetPlatformNativeView();
    ASSERT_NE(pxView, nullptr);
    EXPECT_EQ(pxView->device(), GetMtlDeviceCPP());
    EXPECT_EQ(pxView->drawableSize().width, 2532.0);
    // With automatic resizing off, the drawable keeps the pixel size checked above instead of
    // following the view's bounds.
    EXPECT_FALSE(pxView->autoResizeDrawable());
    EXPECT_EQ(static_cast<unsigned>(pxView->colorPixelFormat()), 70u);
    EXPECT_EQ(pxView->clearColor().red, 1.0);
    EXPECT_EQ(pxView->preferredFramesPerSecond(), 30);
    EXPECT_TRUE(class_respondsToSelector(pxView->delegate()->isa, sel_registerName("drawInMTKView:")));

    UI::Window* const pxWindow = getPlatformNativeWindowHandle();
    ASSERT_NE(pxWindow, nullptr);
    EXPECT_TRUE(pxWindow->isKeyWindow());
    UI::ViewController* const pxRoot = GetUIViewController_ObjC();
    EXPECT_EQ(pxWindow->rootViewController(), pxRoot);
    EXPECT_TRUE(pxRoot->prefersHomeIndicatorAutoHidden());
    EXPECT_EQ(pxView->superview(), pxRoot->view());
    EXPECT_FALSE(IsNSWindowFullscreen());
}

TEST_F(Tolva_Apple_AppDelegateTest, LifeCycleMessagesReachThePlatformCore)
{
    typedef Tolva_Apple_OS OS;
    // After a cold launch, becoming active changes nothing.
    Deliver("applicationDidBecomeActive:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_ACTIVE);

    // Installed only after the launch, so the trace holds just the calls caused by the messages
    // below.
    Tolva_CallTrace::SetSink(&Record);
    Deliver("applicationWillResignActive:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_RESIGNING);
    Deliver("applicationDidEnterBackground:");
    Deliver("applicationDidEnterBackground:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_BACKGROUND);
    EXPECT_EQ(std::count(g_axTrace.begin(), g_axTrace.end(), "Tolva_Texture_Streaming_System::Test_UnloadAll()"), 1)
        << "a second background message unloads nothing again";
    // Entering the foreground alone leaves the state as it was; the following message that the
    // application became active moves it on.
    Deliver("applicationWillEnterForeground:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_BACKGROUND);
    Deliver("applicationDidBecomeActive:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_FOREGROUND);
    Deliver("applicationDidReceiveMemoryWarning:");
    EXPECT_EQ(OS::s_eBackgroundState, OS::BACKGROUND_STATE_IN_FOREGROUND);
}

TEST_F(Tolva_Apple_AppDelegateTest, TerminationBeforeStartUpEndsWithoutEngineShutDown)
{
    // The flag is static and shared by the whole test program, so the precondition is checked
    // before anything is sent.
    ASSERT_FALSE(Tolva_Core::s_bIsInitialised);
    Tolva_CallTrace::SetSink(&Record);
    Deliver("applicationWillTerminate:");
    // Comparing the whole vector proves a single exit request with code 0, not just that one was
    // made.
    EXPECT_EQ(g_aiExitCodes, std::vector<int>{0});
    EXPECT_EQ(std::count(g_axTrace.begin(), g_axTrace.end(), "Project_Shutdown()"), 0);
    EXPECT_FALSE(Tolva_Core::s_bIsShuttingDown);
}
}  // namespace Tolva_Apple_AppDelegate_Test_Local
