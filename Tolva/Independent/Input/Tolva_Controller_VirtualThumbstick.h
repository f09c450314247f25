#pragma once
// Tolva_Controller_VirtualThumbstick: a touch turned into an analogue stick.
// A new touch (a cursor that was not on screen at the previous update)
// landing inside the stick's active area captures it; from then on the
// touch's offset from the stick's origin, limited to the stick size, gives
// four half-axis keys until the touch ends. Keys: 0 nothing, 1 down, 2 up,
// 3 right, 4 left. Origin behaviour 0 keeps the origin, 1 moves it to the
// touch-down point, 2 also drags it along behind a finger that goes past
// the stick size. The capture frame outputs 0.
//
// Threads: main thread (it selects cursors and leaves cursor 0 selected).

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Input/Tolva_Controller.h"

class Tolva_Controller_VirtualThumbstick : public Tolva_Controller
{
public:
    static constexpr unsigned int kuNumKeys = 5;
    enum ORIGIN_BEHAVIOUR : int
    {
        ORIGIN_FIXED = 0,
        ORIGIN_AT_TOUCH = 1,
        ORIGIN_AT_TOUCH_AND_DRAGGED = 2,
    };
    // Whether the stick may capture a cursor at a normalised position; null: always.
    typedef bool (*MayActivate)(float fX, float fY);

    Tolva_Controller_VirtualThumbstick(unsigned int uControllerIndex, unsigned int uDeviceType);

    bool IsActive() const override { return m_bActive; }
    bool GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst, unsigned int& ruSecond) const override;
    float GetDeadZoneForKey(unsigned int) const override { return s_fDeadZone; }
    void Internal_Update() override;

    void SetActiveAreaToLeftHalf();
    void SetActiveAreaToRightHalf();
    void SetActiveAreaToWholeScreen();
    void SetActiveAreaToQuadrant(bool bTop, bool bLeft);
    static void SetDeadZone(float fDeadZone);
    // Captures the current cursor.
    void Activate();
    void Deactivate();
    void SetEnabled(bool bEnabled) { m_bEnabled = bEnabled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool WasActivatedThisFrame() const { return m_bActivatedThisFrame; }
    int GetCapturedCursor() const { return m_iCapturedCursor; }
    float GetOriginX() const { return m_fOriginX; }
    float GetOriginY() const { return m_fOriginY; }
    void SetOrigin(float fX, float fY)
    {
        m_fOriginX = fX;
        m_fOriginY = fY;
    }
    Tolva_Bounding_Rectangle const& GetActiveArea() const { return m_xActiveArea; }

    // Where the stick's base and knob go (pixels) and in which colour; false
    // when nothing is drawn.
    struct RenderQuads
    {
        float afBase[4];   // x, y, width, height
        float afKnob[4];
        unsigned int uColour;
    };
    bool GetRenderQuads(unsigned int uInactiveColour, RenderQuads& rxQuads) const;
    // Draws the base and knob tiles (skipped while a tile is missing).
    void Render(unsigned int uBaseTileHash, unsigned int uKnobTileHash, unsigned int uInactiveColour) const;

    // "Input.VirtualThumbstickDeadzone".
    static void AddConsoleCmdsAndVars();

    static float s_fVirtualStickSize;
    static float s_fDeadZone;
    static ORIGIN_BEHAVIOUR s_eOriginBehaviour;
    static MayActivate s_xMayActivate;

private:
    void ClearKeys();

    bool m_bActive = false;
    bool m_bActivatedThisFrame = false;
    bool m_bEnabled = true;
    float m_fOriginX = 0.0f;
    float m_fOriginY = 0.0f;
    Tolva_Bounding_Rectangle m_xActiveArea;
    bool m_abCursorSeenOnScreen[5] = {};
    int m_iCapturedCursor = -1;
};
