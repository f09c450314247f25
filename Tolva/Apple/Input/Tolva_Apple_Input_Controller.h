#pragma once
// Tolva_Apple_Input_Controller: the touch screen as controller 1 (device type
// 1). Each frame it maps the touch view's touches onto the five cursors,
// keeping each finger on its cursor while it stays down and freeing a cursor
// one frame after its finger lifts, and publishes nine keys:
//   0 never; 1-5 exactly that many touches; 6 at least one touch;
//   7 a touch ended this frame without being dragged (moved past w/60);
//   8 key 7 and no touch left.
//
// Threads: main thread.

#include "Tolva/Apple/Input/Tolva_Apple_InputView.h"
#include "Tolva/Independent/Input/Tolva_Controller.h"

class Tolva_Apple_Input_Controller : public Tolva_Controller
{
public:
    static constexpr unsigned int kuNumKeys = 9;
    static constexpr unsigned int kuMaxTouches = InputView::kuMaxTouches;
    static constexpr unsigned int kuNumCursors = 5;

    explicit Tolva_Apple_Input_Controller(InputView* pxView = nullptr);

    void Platform_Update() override;

    // Maps this frame's touches onto the cursors (w: the viewport width in
    // pixels); answers the number of touches.
    unsigned int UpdateTolvaCursorFromTouches(float fViewWidth);
    bool WasTapReleased() const { return m_bTapReleased; }
    // The cursor a touch of this frame drives (-1 for none).
    int GetCursorOfTouch(uint32_t uIdentity) const;

private:
    struct TrackedTouch
    {
        Tolva_Apple_Touch xTouch;
        int iCursor;
        float fDownX;
        float fDownY;
        bool bDragged;
    };

    int AcquireCursor();
    void ReleaseCursor(int iCursor);
    void ResetCursors();
    bool IsCursorInUse(int iCursor) const;

    InputView* m_pxView;
    // Cursor handles: the first m_iNumInUse entries are in use.
    int m_aiHandles[kuNumCursors];
    int m_iNumInUse = 0;
    TrackedTouch m_axPrevious[kuMaxTouches] = {};
    unsigned int m_uNumPrevious = 0;
    bool m_abReleasePending[kuNumCursors] = {};
    bool m_bTapReleased = false;
};
