#pragma once
// Tolva_Mouse: the mouse's state (8 buttons, absolute position, movement and
// wheel accumulated between input updates) and its settings. Tolva_Apple_Mouse
// is the event sink a mouse source would call; nothing calls it on this
// platform.
//
// Threads: main thread.

class Tolva_Mouse
{
public:
    static constexpr unsigned int kuNumButtons = 8;

    bool Initialise();
    void Shutdown() {}
    // The movement (x, y, wheel) and position since the last call, and the
    // buttons held; everything 0 while the next frame's input is ignored.
    void Update(float* pfMovement, bool* pbButtons, float* pfPosition);

    // Button 0 and 1 swapped or not.
    static void SetSwapMouseButtons(bool bSwap);
    static bool GetSwapMouseButtons();
    // Only buttons and targets 0 to 7.
    static bool SetMouseButtonRemap(unsigned int uButton, unsigned int uTarget);
    static void SetUseWindowsCursor(bool bUse);
    static void SetRestrictWindowsCursorToWindow(bool bRestrict) { s_bRestrictWindowsCursorToWindow = bRestrict; }
    static bool ShouldAcceptButtonPresses() { return true; }
    static bool IsCursorOverMainWindow() { return true; }
    static void UpdateClipCursor() {}

    // Event sink state.
    unsigned int m_uButtons = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fMoveX = 0.0f;
    float m_fMoveY = 0.0f;
    float m_fWheel = 0.0f;

    // The one mouse: the controller updates it, the event sink fills it.
    static Tolva_Mouse& GetMouse() { return s_xMouse; }
    static bool GetUseWindowsCursor() { return s_bUseWindowsCursor; }
    static bool GetRestrictWindowsCursorToWindow() { return s_bRestrictWindowsCursorToWindow; }
    // The next update reports nothing (and, with already-held buttons
    // ignored, drops the buttons held).
    static bool GetIgnoreNextFramesInput() { return s_bIgnoreNextFramesInput; }
    static void SetIgnoreNextFramesInput(bool bIgnore) { s_bIgnoreNextFramesInput = bIgnore; }
    static bool GetIgnoreAlreadyHeldButtons() { return s_bIgnoreAlreadyHeldButtons; }
    static void SetIgnoreAlreadyHeldButtons(bool bIgnore) { s_bIgnoreAlreadyHeldButtons = bIgnore; }
    // The button uButton (below kuNumButtons) reports as.
    static unsigned int GetMouseButtonRemap(unsigned int uButton) { return g_auMouseButtonRemap[uButton]; }
    // Movement to key values: per point and second (x, y), per wheel step
    // and second (z).
    static float GetMouseXSpeed() { return s_fMouseXSpeed; }
    static float GetMouseYSpeed() { return s_fMouseYSpeed; }
    static float GetMouseZSpeed() { return s_fMouseZSpeed; }
    static void SetMouseSpeeds(float fX, float fY, float fZ)
    {
        s_fMouseXSpeed = fX;
        s_fMouseYSpeed = fY;
        s_fMouseZSpeed = fZ;
    }
    // Double clicks since the controller's last update (it clears them).
    static bool GetDoubleClickLeft() { return s_bDoubleClickLeft; }
    static bool GetDoubleClickRight() { return s_bDoubleClickRight; }
    static void SetDoubleClicks(bool bLeft, bool bRight)
    {
        s_bDoubleClickLeft = bLeft;
        s_bDoubleClickRight = bRight;
    }
    // Tests only: the mouse's statics as a fresh process has them (the
    // instance's event state is left to its owner).
    static void Test_Reset();

private:
    static Tolva_Mouse s_xMouse;
    static bool s_bUseWindowsCursor;
    static bool s_bRestrictWindowsCursorToWindow;
    static bool s_bIgnoreNextFramesInput;
    static bool s_bIgnoreAlreadyHeldButtons;
    static unsigned int g_auMouseButtonRemap[kuNumButtons];
    static float s_fMouseXSpeed;
    static float s_fMouseYSpeed;
    static float s_fMouseZSpeed;
    static bool s_bDoubleClickLeft;
    static bool s_bDoubleClickRight;
};

// Mouse events in view points (content size in points); events are ignored
// while the content size is 0.
class Tolva_Apple_Mouse
{
public:
    static void MouseDown(unsigned int uButton, float fX, float fY, float fContentWidth, float fContentHeight);
    static void MouseUp(unsigned int uButton, float fX, float fY, float fContentWidth, float fContentHeight);
    static void MouseMoved(float fX, float fY, float fDeltaX, float fDeltaY, float fContentWidth, float fContentHeight);
    static void ScrollWheel(float fDeltaZ);
};

// The software keyboard: none is available on this platform.
class Tolva_Apple_SWKBD
{
public:
    enum STATUS : int
    {
        STATUS_NONE = 0,
        STATUS_CANCELLED = 2,
        STATUS_FINISHED = 3,
    };
    static void Init() {}
    static bool Show(int) { return false; }
    static void GetInputBuffer(wchar_t*, unsigned int) {}
    static int GetStatus();
    static void Shutdown() {}
};
