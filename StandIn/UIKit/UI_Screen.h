#pragma once
// UIKit stand-in: the main screen and the kind of device. The host sets both
// from its options before launch (see UI_ApplicationMain.h).
//
// Threads: main thread only.
#include "StandIn/CoreGraphics/CG_Types.h"

namespace UI
{
enum class UserInterfaceIdiom : int
{
    Phone = 0,
    Pad = 1,
};

class Screen
{
public:
    static Screen* mainScreen();

    // In points, origin 0.
    CG::Rect bounds() const { return m_xBounds; }
    // Pixels per point.
    double scale() const { return m_dScale; }
    UserInterfaceIdiom idiom() const { return m_eIdiom; }

    void StandIn_Set(CG::Size xPoints, double dScale, UserInterfaceIdiom eIdiom);

private:
    CG::Rect m_xBounds{{0.0, 0.0}, {844.0, 390.0}};
    double m_dScale = 3.0;
    UserInterfaceIdiom m_eIdiom = UserInterfaceIdiom::Phone;
};
}  // namespace UI
