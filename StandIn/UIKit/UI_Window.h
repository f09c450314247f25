#pragma once
// UIKit stand-in: the application window. The key window is the one the
// host's frame loop looks in for Metal views.
//
// Threads: main thread only.
#include "StandIn/UIKit/UI_View.h"

namespace UI
{
class ViewController;

class Window : public View
{
public:
    static Window* create(CG::Rect xFrame) { return new Window(xFrame); }
    ~Window() override;

    // Keeps a reference to the controller; its view becomes the window's content.
    void setRootViewController(ViewController* pxController);
    ViewController* rootViewController() const { return m_pxRootViewController; }
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    static Window* keyWindow();

private:
    explicit Window(CG::Rect xFrame) : View("UIWindow", xFrame) {}

    ViewController* m_pxRootViewController = nullptr;
};
}  // namespace UI
