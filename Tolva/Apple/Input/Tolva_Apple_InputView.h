#pragma once
// The full-screen touch view: records up to five touches (positions in
// pixels: the location in the view times the screen's scale) and the touches
// that began since the last input update, so that a tap shorter than a frame
// is still seen for one frame. The application makes it first responder at
// launch.
//
// Threads: main thread (touch callbacks between frames, the input update in
// the frame).

#include "StandIn/UIKit/UI_View.h"

#include <cstdint>

struct Tolva_Apple_Touch
{
    uint32_t uIdentity;
    float fX;
    float fY;
};

class InputView : public UI::View
{
public:
    static constexpr unsigned int kuMaxTouches = 5;

    bool acceptsFirstResponder() const override { return true; }
    void touchesBegan(std::vector<UI::Touch> const& axTouches) override;
    void touchesMoved(std::vector<UI::Touch> const& axTouches) override;
    void touchesEnded(std::vector<UI::Touch> const& axTouches) override;
    void touchesCancelled(std::vector<UI::Touch> const& axTouches) override;

    float getTolvaXCoord(float fX) const { return fX * m_fScale; }
    float getTolvaYCoord(float fY) const { return fY * m_fScale; }

    Tolva_Apple_Touch const* GetTouches(unsigned int& ruCount) const
    {
        ruCount = m_uNumTouches;
        return m_axTouches;
    }
    Tolva_Apple_Touch const* GetSubFrameTouches(unsigned int& ruCount) const
    {
        ruCount = m_uNumSubFrameTouches;
        return m_axSubFrameTouches;
    }
    void ClearSubFrameTouches() { m_uNumSubFrameTouches = 0; }

    // Made on first use, over the main screen.
    static InputView* Create(CG::Rect xFrame, float fScale);

private:
    InputView(CG::Rect xFrame, float fScale) : UI::View("InputView", xFrame), m_fScale(fScale) {}

    Tolva_Apple_Touch m_axTouches[kuMaxTouches] = {};
    unsigned int m_uNumTouches = 0;
    Tolva_Apple_Touch m_axSubFrameTouches[kuMaxTouches] = {};
    unsigned int m_uNumSubFrameTouches = 0;
    float m_fScale;
};

// The touch view (made on first use with the main screen's bounds).
InputView* GetInputView_ObjC();
// Asks the view to become first responder and logs whether it did.
bool MakeInputViewFirstResponder_ObjC();
// True while the application is in the background.
bool UIKitIsInBackground_ObjC();
