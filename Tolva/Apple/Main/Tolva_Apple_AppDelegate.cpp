/*
 * Connects UIKit's Objective-C callbacks to the C++ AppDelegate and builds what the game is shown
 * in. A class registered at load time receives the launch message, installs an NSValue that
 * carries the AppDelegate pointer as the real delegate, and passes the launch on. From then on the
 * Forward_ functions, added as methods of NSValue, unwrap that pointer and call the matching C++
 * operation; the Metal view reaches the frame pump in the same way. Launch fills the file's static
 * pointers and rectangles, which the getters at the end hand to the rest of the platform layer.
 */
#include "Tolva/Apple/Main/Tolva_Apple_AppDelegate.h"

#include "Project/Tamber4/Game/Apple/ZT_Platform_DisplaySettings.h"
#include "StandIn/Foundation/NS_Value.h"
#include "StandIn/Metal/MTL_Device.h"
#include "StandIn/MetalKit/MTK_View.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "StandIn/UIKit/UI_Window.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"
#include "Tolva/Apple/Core/Tolva_Apple_ProcessInfo.h"
#include "Tolva/Apple/Main/Tolva_Apple_MTKViewDelegate.h"
#include "Tolva/Apple/Main/Tolva_UIViewController.h"
#include "Tolva/Apple/Input/Tolva_Apple_InputView.h"
#include "Tolva/Apple/Network/Tolva_Apple_Reachability.h"
#include "Tolva/Apple/Network/Analytics/Tolva_Apple_Recon.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

AppDelegate* s_appDelegate = nullptr;

namespace Tolva_Apple_AppDelegate_Local
{
namespace
{
Class s_BootstrapAppDelegate = nullptr;
// Bounds are in points; s_xScreenSize holds the same rectangle with its width and height
// multiplied by the scale. Until launch both still have their initial values and the scale is 1.
CG::Rect s_xScreenBounds;
double s_xScreenScale = 1.0;
CG::Rect s_xScreenSize;
MTL::Device* s_pxDevice = nullptr;
MTK::View* s_pxMtkView = nullptr;
UI::Window* s_pxWindow = nullptr;
bool g_bIsWindowFullscreen = false;
UI::ViewController* s_pxViewController = nullptr;
// The application holds its delegate weakly: this is the one strong reference.
NS::Value* g_pxAppDelegateWrapper = nullptr;
// The runtime compares association keys by address and not by text, so this array must stay one
// static object.
char const s_szFramePumpKey[] = "mtkviewdelegate_cpp";
// Set at launch when the information list names an attribution developer key.
bool s_bAttributionInitialised = false;

// xSelf is the wrapping NSValue. The pointer inside was stored as UI::ApplicationDelegate*, so it
// must be read back as exactly that type before a virtual call.
UI::ApplicationDelegate* AppDelegateOf(id xSelf)
{
    return static_cast<UI::ApplicationDelegate*>(static_cast<NS::Value*>(xSelf)->pointerValue());
}
UI::Application* ApplicationOf(id xApplication) { return static_cast<UI::Application*>(xApplication); }

// The application-delegate methods of the "NSValue" class.
bool Forward_DidFinishLaunching(id xSelf, SEL, id xApplication, id xOptions)
{
    return AppDelegateOf(xSelf)->applicationDidFinishLaunching(ApplicationOf(xApplication),
                                                               static_cast<NS::Value*>(xOptions));
}
void Forward_WillTerminate(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationWillTerminate(ApplicationOf(xApplication));
}
void Forward_WillEnterForeground(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationWillEnterForeground(ApplicationOf(xApplication));
}
void Forward_DidBecomeActive(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationDidBecomeActive(ApplicationOf(xApplication));
}
void Forward_WillResignActive(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationWillResignActive(ApplicationOf(xApplication));
}
void Forward_DidEnterBackground(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationDidEnterBackground(ApplicationOf(xApplication));
}
void Forward_DidReceiveMemoryWarning(id xSelf, SEL, id xApplication)
{
    AppDelegateOf(xSelf)->applicationDidReceiveMemoryWarning(ApplicationOf(xApplication));
}

// The Metal-view delegate methods of the "NSValue" class.
MTK::ViewDelegate* ViewDelegateOf(id xSelf)
{
    // Every NSValue in the process answers both sets of selectors once they are added, yet a
    // wrapper carries just one kind of pointer. The view's messages must therefore reach the
    // pump's wrapper and the application's messages the AppDelegate's.
    return static_cast<MTK::ViewDelegate*>(static_cast<NS::Value*>(xSelf)->pointerValue());
}
void Forward_DrawInMTKView(id xSelf, SEL, id xView) { ViewDelegateOf(xSelf)->drawInMTKView(static_cast<MTK::View*>(xView)); }
void Forward_DrawableSizeWillChange(id xSelf, SEL, id xView, CG::Size xSize)
{
    ViewDelegateOf(xSelf)->drawableSizeWillChange(static_cast<MTK::View*>(xView), xSize);
}

// szTypes is the Objective-C type encoding and has to agree with the signature of pfnImp, since
// the cast to IMP removes the compiler's check. class_addMethod does not replace a method the
// class already has, so a repeated call leaves the first one in place.
template <class F>
void AddToValueClass(char const* szSelector, F pfnImp, char const* szTypes)
{
    class_addMethod(NS::Value::GetClass(), sel_registerName(szSelector), reinterpret_cast<IMP>(pfnImp), szTypes);
}

// The launch method of "BootstrapAppDelegate".
int Bootstrap_DidFinishLaunching(id, SEL, id xApplication, id xOptions)
{
    // Null before main has set it and again after the launch was forwarded, so a repeated launch
    // message does no work but still reports success.
    if (!s_appDelegate)
        return 1;
    // The cast to the base class comes before the pointer loses its type, to match the cast in
    // AppDelegateOf.
    NS::Value* const pxWrapper = NS::Value::value(static_cast<UI::ApplicationDelegate*>(s_appDelegate));
    if (g_pxAppDelegateWrapper)
        g_pxAppDelegateWrapper->release();
    g_pxAppDelegateWrapper = pxWrapper;

    // The methods go in before setDelegate, so the wrapper can answer from the moment it becomes
    // the delegate.
    AddToValueClass("application:didFinishLaunchingWithOptions:", &Forward_DidFinishLaunching, "b@:@@");
    // Reads as: returns void, takes the object, the selector and one object argument.
    AddToValueClass("applicationWillTerminate:", &Forward_WillTerminate, "v@:@");
    AddToValueClass("applicationWillEnterForeground:", &Forward_WillEnterForeground, "v@:@");
    AddToValueClass("applicationDidBecomeActive:", &Forward_DidBecomeActive, "v@:@");
    AddToValueClass("applicationWillResignActive:", &Forward_WillResignActive, "v@:@");
    AddToValueClass("applicationDidEnterBackground:", &Forward_DidEnterBackground, "v@:@");
    AddToValueClass("applicationDidReceiveMemoryWarning:", &Forward_DidReceiveMemoryWarning, "v@:@");

    UI::Application* const pxApplication = UI::Application::sharedApplication();
    pxApplication->setDelegate(pxWrapper);
    NS::Value* const pxOptions = NS::Value::value(xOptions);
    // Called directly because UIKit sent the launch message to the bootstrap object, not to the
    // wrapper that has just replaced it. The options wrapper is released right after the call, so
    // the callee must not keep it.
    s_appDelegate->applicationDidFinishLaunching(ApplicationOf(xApplication), pxOptions);
    pxOptions->release();
    s_appDelegate = nullptr;
    return 1;
}

// Reads the background state at the time of the call, so the life-cycle methods call it after
// Tolva_Apple_OS has handled the event.
void PrintState(char const* szWhat)
{
    Tolva_CommandConsole::Printf("Application: %s (background state %u)", szWhat,
                                 static_cast<unsigned>(Tolva_Apple_OS::s_eBackgroundState));
}

// Its constructor runs while the program loads, so the class is registered before main hands its
// name to UIKit. The pointer that StaticInitApplicationRuntime tests is constant-initialised to
// null and is therefore ready by then.
struct StaticInit
{
    StaticInit() { StaticInitApplicationRuntime(); }
} s_xStaticInit;
}  // namespace
}  // namespace Tolva_Apple_AppDelegate_Local

void StaticInitApplicationRuntime()
{
    using namespace Tolva_Apple_AppDelegate_Local;
    // Makes a second call harmless. objc_allocateClassPair also gives null when the class name is
    // already taken, which the check after it covers.
    if (s_BootstrapAppDelegate)
        return;
    s_BootstrapAppDelegate = objc_allocateClassPair(objc_getClass("UIResponder"), "BootstrapAppDelegate", 0);
    if (!s_BootstrapAppDelegate)
        return;
    // Added before objc_registerClassPair, so the class is never visible without its launch
    // method.
    class_addMethod(s_BootstrapAppDelegate, sel_registerName("application:didFinishLaunchingWithOptions:"),
                    reinterpret_cast<IMP>(&Bootstrap_DidFinishLaunching), "i@:@@");
    objc_registerClassPair(s_BootstrapAppDelegate);
}

// Each pointer is cleared after its release, so the getters return null from then on. The frame
// pump goes last because the view's delegate wrapper holds only a plain pointer to it.
AppDelegate::~AppDelegate()
{
    using namespace Tolva_Apple_AppDelegate_Local;
    if (s_pxMtkView)
        s_pxMtkView->release();
    s_pxMtkView = nullptr;
    if (s_pxWindow)
        s_pxWindow->release();
    s_pxWindow = nullptr;
    if (s_pxDevice)
        s_pxDevice->release();
    s_pxDevice = nullptr;
    delete m_pxFramePump;
}

bool AppDelegate::applicationDidFinishLaunching(UI::Application* pxApplication, NS::Value*)
{
    using namespace Tolva_Apple_AppDelegate_Local;
    // The screen never dims or locks while the game runs.
    pxApplication->setIdleTimerDisabled(true);

    UI::Screen const* const pxScreen = UI::Screen::mainScreen();
    s_xScreenBounds = pxScreen->bounds();
    s_xScreenScale = pxScreen->scale();
    // Example: bounds of 844 x 390 points at scale 3 give 2532 x 1170 pixels and an aspect ratio
    // of about 2.16. The scale cancels out of the ratio.
    s_xScreenSize = s_xScreenBounds;
    s_xScreenSize.size.width *= s_xScreenScale;
    s_xScreenSize.size.height *= s_xScreenScale;
    double const dAspect = s_xScreenSize.size.width / s_xScreenSize.size.height;
    ZT_Platform_DisplaySettings::s_fAspectRatio = static_cast<float>(dAspect);

    // The view is only the drawable's owner: the renderer draws into its own
    // targets, so the drawable is fixed at the native pixel size.
    s_pxDevice = MTL::CreateSystemDefaultDevice();
    s_pxMtkView = MTK::View::create(s_xScreenBounds, s_pxDevice);
    s_pxMtkView->setDrawableSize(s_xScreenSize.size);
    // With automatic resizing on, the view would work out the drawable size from its own bounds
    // again and replace the size set above.
    s_pxMtkView->setAutoResizeDrawable(false);
    s_pxMtkView->setColorPixelFormat(MTL::PixelFormat::RGBA8Unorm);
    s_pxMtkView->setClearColor(MTL::ClearColor{1.0, 1.0, 1.0, 1.0});

    // The frame pump, reached by message through a value that keeps itself.
    m_pxFramePump = new Tolva_Apple_MTKViewDelegate;
    NS::Value* const pxPumpWrapper = NS::Value::value(static_cast<MTK::ViewDelegate*>(m_pxFramePump));
    AddToValueClass("drawInMTKView:", &Forward_DrawInMTKView, "v@:@");
    AddToValueClass("mtkView:drawableSizeWillChange:", &Forward_DrawableSizeWillChange, "v@:@{CGSize=dd}");
    // The view does not retain its delegate, so the wrapper is associated with itself under a
    // retaining policy. The count goes from 1 to 2 here and back to 1 with the release below, and
    // that last reference keeps the wrapper alive. Without the association the release would
    // destroy it before setDelegate.
    objc_setAssociatedObject(pxPumpWrapper, s_szFramePumpKey, pxPumpWrapper, OBJC_ASSOCIATION_RETAIN_NONATOMIC);
    pxPumpWrapper->release();
    s_pxMtkView->setDelegate(pxPumpWrapper);
    s_pxMtkView->setPreferredFramesPerSecond(30);

    s_pxWindow = UI::Window::create(s_xScreenBounds);
    m_pxRootViewController = InitUIViewController_ObjC();
    m_pxRootViewController->view()->addSubview(s_pxMtkView);
    // Touches go to the input view above the Metal view.
    m_pxRootViewController->view()->addSubview(GetInputView_ObjC());
    MakeInputViewFirstResponder_ObjC();
    // The controller is set before the window is shown, so the window already has its content when
    // it appears.
    s_pxWindow->setRootViewController(m_pxRootViewController);
    s_pxWindow->makeKeyAndVisible();

    InitGameCenterObjC();
    InitReachability();
    InitProcessInfo();
    // The install-attribution reporter's developer key and store identifier
    // are settings of the application's information list, not code.
    NS::Bundle* const pxBundle = NS::Bundle::mainBundle();
    // A missing or empty key skips the reporter and leaves the flag false, so
    // applicationDidBecomeActive does not start it either.
    std::string const szAttributionKey = pxBundle->objectForInfoDictionaryKey("AttributionDeveloperKey");
    if (!szAttributionKey.empty())
    {
        // Both character pointers belong to std::string objects of this function; the store
        // identifier's is a temporary that is gone once the call returns.
        Tolva_Platform_Attribution_Initialise(szAttributionKey.c_str(),
                                              pxBundle->objectForInfoDictionaryKey("AttributionAppID").c_str());
        s_bAttributionInitialised = true;
    }
    // The bootstrap ignores this result and returns 1 itself.
    return true;
}

void AppDelegate::applicationWillTerminate(UI::Application*)
{
    // The platform services are told and closed first, while the engine is still up, and
    // EndProcess comes last because it ends the process.
    Tolva_Apple_OS::WillTerminate();
    ShutdownGameCenterObjC();
    ShutdownReachability();
    ShutdownProcessInfo();
    Tolva_CommandConsole::Printf("Application: will terminate");
    // Termination can arrive before the engine was brought up, in which case there is nothing to
    // shut down.
    if (Tolva_Core::s_bIsInitialised)
        Tolva_Apple_MTKViewDelegate::ShutdownEngine();
    Tolva_Apple_MTKViewDelegate::EndProcess(0);
}

void AppDelegate::applicationWillEnterForeground(UI::Application*)
{
    Tolva_Apple_OS::WillEnterForeground();
    Tolva_Apple_AppDelegate_Local::PrintState("will enter foreground");
}

void AppDelegate::applicationDidBecomeActive(UI::Application*)
{
    Tolva_Apple_OS::OnEnterForeground();
    // Runs at each activation, not only the first, so the reporter is started again whenever the
    // application comes back.
    if (Tolva_Apple_AppDelegate_Local::s_bAttributionInitialised)
        Tolva_Platform_Attribution_Start();
    Tolva_Apple_AppDelegate_Local::PrintState("did become active");
}

void AppDelegate::applicationWillResignActive(UI::Application*)
{
    // UIKit also sends this for short interruptions such as a system alert, so OnEnterBackground
    // need not follow; the application may go straight back to active.
    Tolva_Apple_OS::WillEnterBackground();
    Tolva_Apple_AppDelegate_Local::PrintState("will resign active");
}

void AppDelegate::applicationDidEnterBackground(UI::Application*)
{
    Tolva_Apple_OS::OnEnterBackground();
    Tolva_Apple_AppDelegate_Local::PrintState("did enter background");
}

void AppDelegate::applicationDidReceiveMemoryWarning(UI::Application*) { Tolva_Apple_OS::ReceivedMemoryWarning(); }

CG::Rect GetiOSScreenBounds() { return Tolva_Apple_AppDelegate_Local::s_xScreenBounds; }
CG::Rect GetiOSScreenSize() { return Tolva_Apple_AppDelegate_Local::s_xScreenSize; }
double GetiOSScreenScale() { return Tolva_Apple_AppDelegate_Local::s_xScreenScale; }
// This getter and those for the view and the window lend the pointer without adding a reference.
// They give null before launch and after the AppDelegate is destroyed.
MTL::Device* GetMtlDeviceCPP() { return Tolva_Apple_AppDelegate_Local::s_pxDevice; }
MTK::View* GetPlatformNativeView() { return Tolva_Apple_AppDelegate_Local::s_pxMtkView; }
UI::Window* getPlatformNativeWindowHandle() { return Tolva_Apple_AppDelegate_Local::s_pxWindow; }
bool IsNSWindowFullscreen() { return Tolva_Apple_AppDelegate_Local::g_bIsWindowFullscreen; }

// Each call makes a new controller and releases the one held before, so pointers from earlier
// calls must no longer be used. The static holds the reference; the caller and
// m_pxRootViewController only borrow it.
UI::ViewController* InitUIViewController_ObjC()
{
    using namespace Tolva_Apple_AppDelegate_Local;
    UI::ViewController* const pxController = Tolva_UIViewController::create();
    if (s_pxViewController)
        s_pxViewController->release();
    s_pxViewController = pxController;
    return pxController;
}

// Makes nothing itself: the result is null until InitUIViewController_ObjC has run during launch.
UI::ViewController* GetUIViewController_ObjC() { return Tolva_Apple_AppDelegate_Local::s_pxViewController; }
