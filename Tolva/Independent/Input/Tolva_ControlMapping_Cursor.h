#pragma once
// The touch kinds of control mapping: screen cursors turned into actions.
//   Tolva_ControlMapping_CursorPosition   a cursor inside a screen rectangle or over a menu item
//   Tolva_ControlMapping_CursorPress_DefaultImpl   fingers held still (within a movement limit) for a time
//   Tolva_ControlMapping_CursorTap_DefaultImpl     quick taps, single or repeated
//   Tolva_ControlMapping_CursorSwipe_DefaultImpl   a swipe past a tenth of the screen in a direction
//   Tolva_ControlMapping_CursorPinch_DefaultImpl   two fingers moving apart or together
//   Tolva_ControlMapping_CursorPan_DefaultImpl     fingers dragged together
//   Tolva_ControlMapping_CursorRotation_DefaultImpl, Tolva_ControlMapping_DeviceShake_DefaultImpl: inert
// They read the five engine cursors (normalised positions, off-screen and
// consumed flags) and the owner controller's keys (one per cursor on touch
// screens); hold types as the key kinds. A key of 0 always counts as held.
// Every kind that selects cursors leaves cursor 0 selected.
//
// Threads: main thread.

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"

class Tolva_GUIMenu_Root;

// The accessors of every touch kind.
class Tolva_ControlMapping_Touch : public Tolva_ControlMapping
{
public:
    static constexpr unsigned int kuNumCursors = 5;

    using Tolva_ControlMapping::Tolva_ControlMapping;
    // Normalised screen coordinates.
    virtual void GetCoords(float& rfX, float& rfY) const = 0;
    // Pixels.
    virtual void GetScreenSpaceCoords(int& riX, int& riY) const = 0;

protected:
    // Output 0, armed = active; answers false when the update ends here
    // (inactive with keep-value set).
    bool BeginUpdate(bool bActive, float& rfValue);
    // A key held above its dead zone; key 0 always counts.
    bool IsKeyHeld(unsigned int uKey) const;
    static float FrameTime();
    // By hold type: while, while not, on becoming true, on becoming false.
    static float HoldOutput(unsigned int uHoldType, bool bNow, bool bBefore);
};

class Tolva_ControlMapping_CursorPosition : public Tolva_ControlMapping_Touch
{
public:
    // Whether the current cursor may activate a mapping (true: the mapping's
    // hold type is 0); empty by default.
    typedef bool (*MayActivate)(bool bHoldTypeWhileHeld);

    // A fixed screen rectangle (pixels).
    Tolva_ControlMapping_CursorPosition(Tolva_Bounding_Rectangle const& xRect, unsigned int uHoldType);
    // A menu item: bound now (its rectangle every frame), or looked up by the
    // hashes now and after each resolution change.
    Tolva_ControlMapping_CursorPosition(unsigned int uPageHash, unsigned int uItemHash, unsigned int uHoldType,
                                        bool bBindItem);
    ~Tolva_ControlMapping_CursorPosition() override;
    Tolva_ControlMapping_CursorPosition(Tolva_ControlMapping_CursorPosition const&) = delete;
    Tolva_ControlMapping_CursorPosition& operator=(Tolva_ControlMapping_CursorPosition const&) = delete;

    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_POSITION; }
    void ResetValue_Internal(bool bClearArmed) override;
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;

    // The item's rectangle when its page is open and nothing on its way up is hidden, else empty.
    void SetRectFromGUIMenuItem(Tolva_GUIMenu_Root const* pxItem);
    void SetRectFromGUIMenuItem(unsigned int uPageHash, unsigned int uItemHash);
    void SetHoldTime(float fSeconds) { m_fHoldTime = fSeconds; }
    Tolva_Bounding_Rectangle const& GetRect() const { return m_xRect; }
    bool IsCursorInside(unsigned int uCursor) const { return uCursor < kuNumCursors && m_abInside[uCursor]; }

    // The menu system calls this after a resolution change.
    static void GUIResolutionChanged();
    // The menu system calls this just before it deletes a page: cursors
    // bound to an item under it let the item go (an empty rectangle; from
    // then on they look the item up by its hashes like unbound ones).
    static void ForgetItemsUnder(Tolva_GUIMenu_Root const* pxPage);
    bool IsBoundToItem() const { return m_pxItem != nullptr; }
    // The menu item's hashes (0 for a fixed rectangle).
    unsigned int GetPageHash() const { return m_uPageHash; }
    unsigned int GetItemHash() const { return m_uItemHash; }
    static unsigned int s_uTimeStampOfResolutionChange;
    static MayActivate s_xMayActivate;

private:
    void SetEmptyRect();

    Tolva_GUIMenu_Root* m_pxItem = nullptr;
    unsigned int m_uPageHash = 0;
    unsigned int m_uItemHash = 0;
    Tolva_Bounding_Rectangle m_xRect;
    unsigned int m_uHoldType;
    bool m_bInsideLastFrame = false;
    bool m_bRefreshPending = false;
    bool m_abInside[kuNumCursors] = {};
    unsigned int m_uResolutionTimeStamp = 0;
    float m_fHoldTime = 0.0f;
    float m_fTimer = 0.0f;
};

class Tolva_ControlMapping_CursorPress_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    explicit Tolva_ControlMapping_CursorPress_DefaultImpl(Tolva_ControlMappingSetup const& rxSetup);
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_PRESS; }
    void ResetValue_Internal(bool) override {}
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;

private:
    struct CursorData
    {
        float fTimer = 0.0f;
        bool bDown = false;
        bool bDownLastFrame = false;
        int aiStart[2] = {};
        bool bHeld = false;
        bool bHeldLastFrame = false;
        float afPosition[2] = {};
        int aiScreen[2] = {};
    };
    void Resultant(bool bLastFrame);

    unsigned int m_uHoldType;
    unsigned int m_auKeys[kuNumCursors];
    unsigned int m_uRequiredCount;
    float m_fHoldTime;
    unsigned int m_uMovementLimit;
    bool m_bMatchedLastFrame = false;
    CursorData m_axCursors[kuNumCursors];
    float m_afResultant[2] = {};
    int m_aiResultantScreen[2] = {};
};

class Tolva_ControlMapping_CursorTap_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    explicit Tolva_ControlMapping_CursorTap_DefaultImpl(Tolva_ControlMappingSetup const& rxSetup);
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_TAP; }
    void ResetValue_Internal(bool) override {}
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;

private:
    struct CursorData
    {
        unsigned int uPhase = 0;   // 0 idle, 1 down, 2 up
        unsigned int uTaps = 0;
        float fTimer = 0.0f;
        bool bTapped = false;
        float afPosition[2] = {};
        int aiScreen[2] = {};
    };
    unsigned int CountTapped() const;

    unsigned int m_auKeys[kuNumCursors];
    unsigned int m_uTapCount;
    unsigned int m_uRequiredCount;
    float m_fMaxPressTime;
    float m_fMaxGapTime;
    CursorData m_axCursors[kuNumCursors];
};

class Tolva_ControlMapping_CursorSwipe_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    static constexpr float kfMinimumLength = 0.1f;
    static constexpr float kfMinimumDot = 0.7853982f;

    explicit Tolva_ControlMapping_CursorSwipe_DefaultImpl(Tolva_ControlMappingSetup const& rxSetup);
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_SWIPE; }
    void ResetValue_Internal(bool bClearArmed) override;
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;

    void SwipeBegan(float fX, float fY);
    void SwipeChanged(float fX, float fY);
    // Ends the swipe; true when it went far enough in the mapping's direction.
    bool SwipeEnded();

private:
    bool m_bSwiping = false;
    unsigned int m_uKey;
    unsigned int m_uCursorCount;
    unsigned int m_uDirection;
    float m_afStart[2] = {};
    float m_afEnd[2] = {};
};

class Tolva_ControlMapping_CursorPinch_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    static constexpr float kfMinimumStartDistance = 0.1f;

    explicit Tolva_ControlMapping_CursorPinch_DefaultImpl(Tolva_ControlMappingSetup const& rxSetup);
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_PINCH; }
    void ResetValue_Internal(bool) override {}
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;
    void GetScale(float& rfScale) const { rfScale = m_fScaleValue; }
    void GetVelocity(float&) const {}
    float GetStartDistance() const { return m_fStartDistance; }

private:
    unsigned int m_uHoldType;
    unsigned int m_uKey;
    bool m_bPinching = false;
    bool m_bPinchActive = false;
    float m_afCentre[2] = {};
    float m_fScaleValue = 0.0f;
    float m_fStartDistance = kfMinimumStartDistance;
};

class Tolva_ControlMapping_CursorPan_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    explicit Tolva_ControlMapping_CursorPan_DefaultImpl(Tolva_ControlMappingSetup const& rxSetup);
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_PAN; }
    void ResetValue_Internal(bool) override {}
    void GetCoords(float& rfX, float& rfY) const override;
    void GetScreenSpaceCoords(int& riX, int& riY) const override;
    // Normalised, by magnitude, keeping each component's sign.
    void GetTranslationCoords(float& rfX, float& rfY) const;
    void GetVelocity(float& rfX, float& rfY) const;

private:
    unsigned int m_uHoldType;
    unsigned int m_auKeys[kuNumCursors];
    unsigned int m_uRequiredCount;
    bool m_bWasPanning = false;
    bool m_bIsPanning = false;
    float m_afStart[2] = {};
    float m_afCurrent[2] = {};
    float m_afTranslation[2] = {};
    float m_afVelocity[2] = {};
};

// Rotation and device shake: known kinds that never fire here.
class Tolva_ControlMapping_CursorRotation_DefaultImpl : public Tolva_ControlMapping_Touch
{
public:
    explicit Tolva_ControlMapping_CursorRotation_DefaultImpl(float fScale) : Tolva_ControlMapping_Touch(fScale) {}
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_CURSOR_ROTATION; }
    void ResetValue_Internal(bool) override {}
    void GetCoords(float& rfX, float& rfY) const override { rfX = rfY = 0.0f; }
    void GetScreenSpaceCoords(int& riX, int& riY) const override { riX = riY = 0; }
    void GetRotation(float& rfAngle) const { rfAngle = 0.0f; }
    void GetVelocity(float& rfSpeed) const { rfSpeed = 0.0f; }
};

class Tolva_ControlMapping_DeviceShake_DefaultImpl : public Tolva_ControlMapping
{
public:
    explicit Tolva_ControlMapping_DeviceShake_DefaultImpl(float fScale) : Tolva_ControlMapping(fScale) {}
    void UpdateValue(bool bActive, float& rfValue) override;
    unsigned int GetType() const override { return TOLVA_CONTROL_MAPPING_DEVICE_SHAKE; }
    void ResetValue_Internal(bool) override {}
};

// The touch kinds of a setup (cursor tap to device shake); null for other types.
Tolva_ControlMapping* Tolva_CreateTouchControlMapping(Tolva_ControlMappingSetup const& rxSetup);
