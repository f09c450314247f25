#include "StandIn/UIKit/UI_AlertView.h"

namespace UI_AlertView_Local
{
namespace
{
std::vector<UI::AlertView> g_xShown;
std::vector<size_t> g_xShowing;
}  // namespace
}  // namespace UI_AlertView_Local

namespace UI
{
void AlertView::show() const
{
    using namespace UI_AlertView_Local;
    g_xShown.push_back(*this);
    g_xShowing.push_back(g_xShown.size() - 1);
}

std::vector<AlertView> const& AlertView::StandIn_Shown()
{
    return UI_AlertView_Local::g_xShown;
}

bool AlertView::StandIn_TapButton(int iButtonIndex)
{
    using namespace UI_AlertView_Local;
    if (g_xShowing.empty())
        return false;
    AlertView const xAlert = g_xShown[g_xShowing.back()];
    g_xShowing.pop_back();
    if (xAlert.pxDelegate)
        xAlert.pxDelegate->alertViewClickedButtonAtIndex(xAlert, iButtonIndex);
    return true;
}

void AlertView::StandIn_Reset()
{
    UI_AlertView_Local::g_xShown.clear();
    UI_AlertView_Local::g_xShowing.clear();
}
}  // namespace UI
