#pragma once
// UIKit stand-in: alert views. show() records the alert (tag, title, message,
// buttons) in a list that tests read; a test "taps" a button of the latest
// alert with StandIn_TapButton, which dismisses it and tells its delegate.
// Button index 0 is the cancel button, the other buttons follow from 1.
//
// Threads: main thread only.
#include <string>
#include <vector>

namespace UI
{
class AlertView;

class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView const& xAlert, int iButtonIndex) = 0;
};

class AlertView
{
public:
    int iTag = 0;
    std::string szTitle;
    std::string szMessage;
    std::string szCancelButtonTitle;
    std::vector<std::string> xOtherButtonTitles;
    AlertViewDelegate* pxDelegate = nullptr;

    // Records a copy of the alert as showing.
    void show() const;

    // Alerts shown since the last reset, oldest first (dismissed ones stay).
    static std::vector<AlertView> const& StandIn_Shown();
    // Taps a button of the latest showing alert; false when none is showing.
    static bool StandIn_TapButton(int iButtonIndex);
    static void StandIn_Reset();
};
}  // namespace UI
