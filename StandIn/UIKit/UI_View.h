#pragma once
// UIKit stand-in: views. A view keeps its subviews (one reference each) and
// knows its superview; the first responder is one view per process.
//
// Threads: main thread only.
#include "StandIn/CoreGraphics/CG_Types.h"
#include "StandIn/Foundation/NS_Object.h"

#include <cstdint>
#include <vector>

namespace UI
{
// One finger of a touch event: its identity (stable while the finger is
// down) and its location in the receiving view, in points.
struct Touch
{
    uint32_t uHash;
    CG::Point xLocation;
};

class View : public NS::Object
{
public:
    // A new view (one reference, the caller's).
    static View* create(CG::Rect xFrame) { return new View("UIView", xFrame); }
    ~View() override;

    CG::Rect frame() const { return m_xFrame; }
    void addSubview(View* pxView);
    std::vector<View*> const& subviews() const { return m_apxSubviews; }
    View* superview() const { return m_pxSuperview; }

    // Only a view that accepts it becomes first responder.
    virtual bool acceptsFirstResponder() const { return false; }
    bool becomeFirstResponder();
    bool isFirstResponder() const;
    static View* firstResponder();

    void setMultipleTouchEnabled(bool bEnabled) { m_bMultipleTouchEnabled = bEnabled; }
    bool isMultipleTouchEnabled() const { return m_bMultipleTouchEnabled; }

    // Touch events, delivered on the main thread between frames.
    virtual void touchesBegan(std::vector<Touch> const& axTouches) {}
    virtual void touchesMoved(std::vector<Touch> const& axTouches) {}
    virtual void touchesEnded(std::vector<Touch> const& axTouches) {}
    virtual void touchesCancelled(std::vector<Touch> const& axTouches) {}

protected:
    View(char const* szClassName, CG::Rect xFrame) : NS::Object(szClassName), m_xFrame(xFrame) {}

private:
    CG::Rect m_xFrame;
    std::vector<View*> m_apxSubviews;
    View* m_pxSuperview = nullptr;
    bool m_bMultipleTouchEnabled = false;
};
}  // namespace UI
