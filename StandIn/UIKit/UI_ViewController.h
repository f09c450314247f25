#pragma once
// UIKit stand-in: view controllers. A controller owns its view (made on
// first use) and may present one other controller at a time.
//
// Threads: main thread only.
#include "StandIn/Foundation/NS_Object.h"

namespace UI
{
class View;

class ViewController : public NS::Object
{
public:
    // A new controller with no nib and no bundle (one reference, the caller's).
    static ViewController* create() { return new ViewController("UIViewController"); }
    ~ViewController() override;

    View* view();

    // Keeps a reference to the presented controller until it is dismissed.
    // A controller that already presents one refuses (false).
    bool presentViewController(ViewController* pxController, bool bAnimated, void (*pfnCompletion)());
    void dismissViewControllerAnimated(bool bAnimated, void (*pfnCompletion)());
    ViewController* presentedViewController() const { return m_pxPresented; }
    ViewController* presentingViewController() const { return m_pxPresenting; }

    virtual bool prefersHomeIndicatorAutoHidden() const { return false; }

protected:
    explicit ViewController(char const* szClassName) : NS::Object(szClassName) {}

private:
    View* m_pxView = nullptr;
    ViewController* m_pxPresented = nullptr;
    ViewController* m_pxPresenting = nullptr;
};
}  // namespace UI
