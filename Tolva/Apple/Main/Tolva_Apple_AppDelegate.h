#pragma once
// AppDelegate: the application shell. main() makes one, records the main
// thread and starts UIKit with the bootstrap delegate class
// "BootstrapAppDelegate" (built at load time by StaticInitApplicationRuntime).
// The bootstrap's launch method wraps the AppDelegate in an NS::Value, adds
// the application-delegate methods to the "NSValue" class (each unwraps the
// pointer and calls the AppDelegate operation of the same name), makes the
// wrapper the application's delegate and forwards the launch.
//
// At launch the AppDelegate builds the screen rectangles, the Metal view
// (drawable at the screen's native pixel size, 30 frames per second, drawing
// through the frame pump, Tolva_Apple_MTKViewDelegate), the window and the
// root view controller, then starts the game service, reachability and the
// process-information monitor. Life-cycle callbacks go to Tolva_Apple_OS;
// termination shuts the engine down when it is initialised and ends the
// process with exit code 0.
//
// Threads: main thread only (UIKit's callbacks).
#include "StandIn/CoreGraphics/CG_Types.h"
#include "StandIn/UIKit/UI_Application.h"

namespace MTK
{
class View;
}
namespace MTL
{
class Device;
}
namespace UI
{
class ViewController;
class Window;
}  // namespace UI
class Tolva_Apple_MTKViewDelegate;

class AppDelegate : public UI::ApplicationDelegate
{
public:
    AppDelegate() = default;
    AppDelegate(AppDelegate const&) = delete;
    AppDelegate& operator=(AppDelegate const&) = delete;
    // Releases the Metal view, the window and the device; deletes the frame pump.
    ~AppDelegate() override;

    bool applicationDidFinishLaunching(UI::Application* pxApplication, NS::Value* pxLaunchOptions) override;
    void applicationWillTerminate(UI::Application* pxApplication) override;
    void applicationWillEnterForeground(UI::Application* pxApplication) override;
    void applicationDidBecomeActive(UI::Application* pxApplication) override;
    void applicationWillResignActive(UI::Application* pxApplication) override;
    void applicationDidEnterBackground(UI::Application* pxApplication) override;
    void applicationDidReceiveMemoryWarning(UI::Application* pxApplication) override;

    Tolva_Apple_MTKViewDelegate* GetFramePump() const { return m_pxFramePump; }

private:
    UI::ViewController* m_pxRootViewController = nullptr;
    Tolva_Apple_MTKViewDelegate* m_pxFramePump = nullptr;
};

// The delegate object made by main; cleared once launch has been forwarded.
extern AppDelegate* s_appDelegate;

// Builds the "BootstrapAppDelegate" class (runs among the static initialisers).
void StaticInitApplicationRuntime();

// What launch read and made, for the rest of the platform layer.
CG::Rect GetiOSScreenBounds();  // points
CG::Rect GetiOSScreenSize();    // the bounds' origin, native pixel width and height
double GetiOSScreenScale();
MTL::Device* GetMtlDeviceCPP();
MTK::View* GetPlatformNativeView();
UI::Window* getPlatformNativeWindowHandle();
bool IsNSWindowFullscreen();

// The root view controller (one instance, kept by the shell).
UI::ViewController* InitUIViewController_ObjC();
UI::ViewController* GetUIViewController_ObjC();
