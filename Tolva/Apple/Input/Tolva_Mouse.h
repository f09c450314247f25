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
