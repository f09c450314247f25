// The UIKit stand-in's objects: views, controllers, windows, the screen and
// the application.
#include "StandIn/UIKit/UI_Application.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "StandIn/UIKit/UI_View.h"
#include "StandIn/UIKit/UI_ViewController.h"
#include "StandIn/UIKit/UI_Window.h"

namespace UI_UIKit_Local
{
namespace
{
// Neither this pointer nor the key window's holds a reference; the destructors of View and Window
// clear them so that they don't dangle.
UI::View* g_pxFirstResponder = nullptr;
UI::Window* g_pxKeyWindow = nullptr;
}  // namespace
}  // namespace UI_UIKit_Local

UI::View::~View()
{
    if (UI_UIKit_Local::g_pxFirstResponder == this)
        UI_UIKit_Local::g_pxFirstResponder = nullptr;
    // A subview may outlive this view if something else holds a reference, so its link back is
    // cleared, and that before the release, which may destroy it.
    for (View* pxView : m_apxSubviews)
    {
        pxView->m_pxSuperview = nullptr;
        pxView->release();
    }
}

void UI::View::addSubview(View* pxView)
{
    // A view that is already a child is not added again, so one retain here matches one release in
    // the destructor.
    if (!pxView || pxView == this || pxView->m_pxSuperview == this)
        return;
    pxView->retain();
    pxView->m_pxSuperview = this;
    m_apxSubviews.push_back(pxView);
}

bool UI::View::becomeFirstResponder()
{
    if (!acceptsFirstResponder())
        return false;
    // Takes over from the earlier responder without telling it.
    UI_UIKit_Local::g_pxFirstResponder = this;
    return true;
}

UI::View* UI::View::firstResponder() { return UI_UIKit_Local::g_pxFirstResponder; }

bool UI::View::isFirstResponder() const { return UI_UIKit_Local::g_pxFirstResponder == this; }

UI::ViewController::~ViewController()
{
    if (m_pxPresented)
        dismissViewControllerAnimated(false, nullptr);
    if (m_pxView)
        m_pxView->release();
}

UI::View* UI::ViewController::view()
{
    if (!m_pxView)
    {
        // The bounds are read once, on the first call: a later Screen::StandIn_Set leaves this
        // view's frame as it was.
        Screen const* pxScreen = Screen::mainScreen();
        m_pxView = View::create(pxScreen->bounds());
    }
    return m_pxView;
}

bool UI::ViewController::presentViewController(ViewController* pxController, bool, void (*pfnCompletion)())
{
    // A controller that already has a presenter is refused too, since it can link back to only
    // one. On refusal the completion is not called.
    if (!pxController || m_pxPresented || pxController->m_pxPresenting)
        return false;
    pxController->retain();
    m_pxPresented = pxController;
    pxController->m_pxPresenting = this;
    if (pfnCompletion)
        pfnCompletion();
    return true;
}

void UI::ViewController::dismissViewControllerAnimated(bool, void (*pfnCompletion)())
{
    // Sent to the presented controller, it is passed on to its presenter.
    if (!m_pxPresented && m_pxPresenting)
    {
        // The presenter drops its reference in this call, which may destroy this controller, so no
        // member is touched afterwards.
        m_pxPresenting->dismissViewControllerAnimated(false, pfnCompletion);
        return;
    }
    if (ViewController* const pxPresented = m_pxPresented)
    {
        // Both links are cleared before the release, since that may run the presented controller's
        // destructor. With nothing presented, this block is skipped and the completion still runs.
        m_pxPresented = nullptr;
        pxPresented->m_pxPresenting = nullptr;
        pxPresented->release();
    }
    if (pfnCompletion)
        pfnCompletion();
}

UI::Window::~Window()
{
    if (UI_UIKit_Local::g_pxKeyWindow == this)
        UI_UIKit_Local::g_pxKeyWindow = nullptr;
    if (m_pxRootViewController)
        m_pxRootViewController->release();
}

void UI::Window::setRootViewController(ViewController* pxController)
{
    if (pxController)
    {
        // Retained before the old controller is released, so setting the same one again can't
        // destroy it on the way.
        pxController->retain();
        addSubview(pxController->view());
    }
    if (m_pxRootViewController)
        m_pxRootViewController->release();
    m_pxRootViewController = pxController;
}

void UI::Window::makeKeyAndVisible() { UI_UIKit_Local::g_pxKeyWindow = this; }

UI::Window* UI::Window::keyWindow() { return UI_UIKit_Local::g_pxKeyWindow; }

UI::Screen* UI::Screen::mainScreen()
{
    static Screen ls_xScreen;
    return &ls_xScreen;
}

void UI::Screen::StandIn_Set(CG::Size xPoints, double dScale, UserInterfaceIdiom eIdiom)
{
    m_xBounds = CG::Rect{{0.0, 0.0}, xPoints};
    m_dScale = dScale;
    m_eIdiom = eIdiom;
}

UI::Application* UI::Application::sharedApplication()
{
    static Application* ls_pxApplication = new Application;
    return ls_pxApplication;
}

bool UI::Application::openURL(std::string const& url)
{
    // A non-empty URL is only recorded, unparsed, and reported as opened.
    if (url.empty())
        return false;
    m_aszOpenedURLs.push_back(url);
    return true;
}
