#pragma once
// Tolva_Cursor: up to five screen pointers (the mouse pointer or touches, fed
// by the input layer) and the pointer image.
//
// Positions are normalised to the view: 0..1 across the viewport
// (Tolva_Viewport), always clamped to the usable display rectangle
// (Tolva_DisplayLimits) divided by the viewport size. Each pointer keeps its
// movement during the previous frame, the movement gathered so far in this
// frame, its idle time and its velocity (normalised units per second). The
// queries answer for the selected pointer (SetCursorIndex); menus, the HUD
// map and control maps read it that way. Pixel results are rounded half away
// from zero (10.5 -> 11, -0.5 -> -1).
//
// While the viewport has no size (0 x 0) nothing moves.
//
//   Tolva_Cursor::UpdateAbs(fTouchX, fTouchY, 0);     // input layer, pixels
//   ...                                              // frame step: OncePerFrameUpdate
//   Tolva_Cursor::SetCursorIndex(0);
//   int iX, iY;
//   Tolva_Cursor::GetScreenSpaceCoords(iX, iY);
//
// Threads: main thread only.

#include "Tolva/Independent/Collections/Tolva_ManagedHashTable.h"

class Tolva_Vector_2;
class Tolva_Vector_3;
class Tolva_Bounding_Rectangle;

// One pointer.
struct Tolva_Cursor_PosInfo
{
    float m_fX = 0.5f;                // normalised position
    float m_fY = 0.5f;
    float m_fDeltaX = 0.0f;           // movement during the previous frame, normalised
    float m_fDeltaY = 0.0f;
    float m_fAccumulatedX = 0.0f;     // movement so far in this frame
    float m_fAccumulatedY = 0.0f;
    float m_fScale = 1.0f;            // multiplier for relative movement
    float m_fIdleTime = 0.0f;         // seconds without movement or a pressed button
    float m_fVelocityX = 0.0f;        // normalised units per second
    float m_fVelocityY = 0.0f;
    float m_fVelocityTime = 0.0f;     // seconds since the velocity was measured
    bool m_bActive = true;            // the pointer is updated (touching, for a touch)
    bool m_bWarped = false;           // placed directly or back on screen: not a real drag
    bool m_bOffscreen = false;
    bool m_bConsumedByControlMap = false;
    int m_iRenderTargetX = 0;         // position on the menu render target, pixels
    int m_iRenderTargetY = 0;
};

// A pointer image.
struct Tolva_Cursor_RenderInfo
{
    float m_fHotSpotX;                // pixels from the image's top-left to the pointed spot
    float m_fHotSpotY;
    float m_fWidth;                   // pixels
    float m_fHeight;
    float m_fTextureLeft;             // texture coordinates
    float m_fTextureTop;
    float m_fTextureRight;
    float m_fTextureBottom;
    int m_iTextureHandle;
};

class Tolva_Cursor
{
public:
    static constexpr unsigned int kuNumCursors = 5;

    // Both leave no image selected; Shutdown also empties the image table.
    // Positions persist across levels.
    static void Initialise();
    static void Shutdown();

    // The frame step: this frame's movement becomes the previous frame's
    // delta, and idle time and velocity follow it.
    static void OncePerFrameUpdate();

    // Relative movement in pixels for pointer uIndex (below 5), scaled by the
    // pointer's scale; only while it is active.
    static void Update(float fDeltaX, float fDeltaY, unsigned int uIndex);
    // Absolute position in pixels for pointer uIndex; ignored above 4.
    static void UpdateAbs(float fX, float fY, unsigned int uIndex);

    // Selects the pointer the queries use; above 4 selects 4.
    static void SetCursorIndex(unsigned int uIndex);

    static void GetScreenSpaceCoords(int& iX, int& iY);
    // The rounded whole pixel values, as floats.
    static void GetScreenSpaceCoords(float& fX, float& fY);
    static void ConvertCoordsToScreenSpace(float fX, float fY, int& iX, int& iY);
    // Pixels to normalised, clamped to the usable display rectangle. Without
    // a viewport the answer is 0, 0.
    static void ConvertCoordsFromScreenSpace(int iX, int iY, float& fX, float& fY);
    // Moves the selected pointer to a pixel position and marks it warped; its
    // idle time restarts when it moved by more than 0.001 on either axis.
    static void SetScreenSpaceCoords(int iX, int iY);
    // The previous frame's movement, pixels.
    static void GetScreenSpaceDeltas(int& iDeltaX, int& iDeltaY);
    // Pixels per second, not rounded.
    static void GetScreenSpaceVelocity(float& fVelocityX, float& fVelocityY);

    // Whether the selected pointer's rounded pixel position lies inside the
    // rectangle (position, position + size), every edge included.
    static bool InsideScreenSpace(Tolva_Vector_2 const& xPosition, float fWidth, float fHeight);
    static bool InsideScreenSpace(Tolva_Bounding_Rectangle const& xRectangle);

    // A pointer that comes back on screen is marked warped. Ignored above 4.
    static void SetCursorOffscreen(bool bOffscreen, unsigned int uIndex);
    static bool IsCursorOffscreen();

    static void SetConsumedByControlMap(bool bConsumed);
    static bool IsConsumedByControlMap();
    // Clears the flag of all five pointers.
    static void ResetConsumedByControlMap();

    // The viewport size in pixels.
    static float GetViewWidth();
    static float GetViewHeight();

    // Stores a copy of the image under uHash and answers it; null when the
    // hash is present already (the first image stays) or memory is exhausted.
    static Tolva_Cursor_RenderInfo const* AddCursorType(unsigned int uHash, Tolva_Cursor_RenderInfo const& xInfo);
    // Selects the image; 0 selects none; an unknown hash keeps the current one.
    static void SetTypeByHash(unsigned int uHash);

    // The camera-space direction (x right, y down, z forward, unit length)
    // through the selected pointer, or through the normalised position (x, y),
    // for the current camera. (0, 0, 1) when the camera's viewing area is empty.
    static void GetLOSDirection(Tolva_Vector_3& xDirection);
    static void GetLOSDirectionFromCoords(float fX, float fY, Tolva_Vector_3& xDirection);

    // Draws the selected image at the selected pointer with the shared overlay
    // quad; nothing without an image, while hidden, or while the pointer is
    // off screen.
    static void Render();

    // Whether any pointer button (or touch) went down; the input layer's.
    static bool Platform_IsAnyCursorButtonPressed();

    // The selected pointer (0 to 4) and pointer uIndex (below 5).
    static unsigned int GetCursorIndex() { return s_uCurrentCursorIndex; }
    static Tolva_Cursor_PosInfo const& GetCursorPosInfo(unsigned int uIndex) { return s_axCursorPosInfo[uIndex]; }

    // The input layer's: whether a finger (or the mouse) drives pointer
    // uIndex; an inactive pointer does not move. Ignored above 4.
    static void SetCursorActive(bool bActive, unsigned int uIndex);
    // Puts pointer uIndex at a normalised position as given: not clamped,
    // not marked warped, its movement and idle time unchanged (the touch
    // layer parks a pointer without a finger at 0, 0). Ignored above 4.
    static void SetCursorPosition(float fX, float fY, unsigned int uIndex);

    // The selected image: its hash (0: none) and record (null: none).
    static unsigned int GetCurrentCursorHash() { return s_uCurrentCursorHash; }
    static Tolva_Cursor_RenderInfo const* GetCurrentCursor() { return s_pxCurrentCursor; }
    // A hidden image is not drawn (the platform's own pointer shows instead).
    static void SetHideCursor(bool bHide) { s_bHideCursor = bHide; }
    static bool IsCursorHidden() { return s_bHideCursor; }
    // Set by the platform layer; read by input and menu code.
    static void SetTouchScreen(bool bTouchScreen) { s_bTouchScreen = bTouchScreen; }
    static bool IsTouchScreen() { return s_bTouchScreen; }
    static void SetTouchScreenEmulation(bool bEmulation) { s_bTouchScreenEmulation = bEmulation; }
    static bool IsTouchScreenEmulation() { return s_bTouchScreenEmulation; }

    // Tests only: every pointer at its start state (off screen when asked),
    // pointer 0 selected, the image shown, no touch screen or its emulation.
    static void Test_Reset(bool bOffscreen = false);
    // Tests only: pointer uIndex (below 5) to write fields nothing else sets
    // (the scale) or to start a case from a given state.
    static Tolva_Cursor_PosInfo& Test_PosInfo(unsigned int uIndex) { return s_axCursorPosInfo[uIndex]; }

private:
    static Tolva_Cursor_PosInfo& Selected();

    static Tolva_Cursor_PosInfo s_axCursorPosInfo[kuNumCursors];
    static unsigned int s_uCurrentCursorIndex;
    static unsigned int s_uCurrentCursorHash;                     // 0: none
    static Tolva_Cursor_RenderInfo const* s_pxCurrentCursor;      // null: none
    // Image types by hash; their storage grows 8 images at a time.
    static Tolva_ManagedHashTable<Tolva_Cursor_RenderInfo> s_xCursorTree;
    static bool s_bHideCursor;
    static bool s_bTouchScreen;
    static bool s_bTouchScreenEmulation;
};
