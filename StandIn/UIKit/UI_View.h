#pragma once
// UIKit stand-in: views. A view keeps its subviews (one reference each) and
// knows its superview; the first responder is one view per process.
//
// Threads: main thread only.
#include "StandIn/CoreGraphics/CG_Types.h"
#include "StandIn/Foundation/NS_Object.h"

#include <vector>

namespace UI
{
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

    bool becomeFirstResponder();
    bool isFirstResponder() const;

protected:
    View(char const* szClassName, CG::Rect xFrame) : NS::Object(szClassName), m_xFrame(xFrame) {}

private:
    CG::Rect m_xFrame;
    std::vector<View*> m_apxSubviews;
    View* m_pxSuperview = nullptr;
};
}  // namespace UI
