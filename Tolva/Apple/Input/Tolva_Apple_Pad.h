#pragma once
// Tolva_Apple_Pad: the gamepad as controller 4, polling the platform's
// current game controller once per frame into the 24 standard pad keys.
// Sticks are quantised like 8-bit axes (b/127 up, b/128 down) with a dead
// zone of 17/127; a disconnected controller zeroes every key in the same
// update. The rumble bridge (Tolva_Apple_Controller.h) follows the same
// current controller.
//
// Threads: main thread.

#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

namespace GC
{
class Controller;
}

enum TOLVA_APPLE_CONTROLLER_TYPE : unsigned int
{
    TOLVA_APPLE_CONTROLLER_TYPE_GAMEPAD = 2,
};

class Tolva_Apple_Pad : public Tolva_Standard_Pad
{
public:
    static constexpr float kfStickDeadZone = 17.0f / 127.0f;

    Tolva_Apple_Pad(unsigned int uControllerIndex, TOLVA_APPLE_CONTROLLER_TYPE eType);

    void Initialise(int iIndex);
    bool IsActive() const override { return m_bActive; }
    void Reset() override {}
    float GetDeadZoneForKey(unsigned int uKey) const override { return IsAxis(uKey) ? kfStickDeadZone : 0.0f; }
    void Platform_Update() override;

    void SetToOff();
    void SetDigitalButton(unsigned int uKey, bool bPressed) { SetKeyValue(uKey, bPressed ? 1.0f : 0.0f); }
    void SetAnalogueButton(unsigned int uKey, unsigned char ucValue) { SetKeyValue(uKey, ucValue / 255.0f); }
    // A signed byte axis: the positive half into uPositiveKey, the negative half into uNegativeKey.
    void SetAxis(unsigned int uPositiveKey, unsigned int uNegativeKey, signed char cValue);
    static unsigned int CountActiveControllers(bool bFlag);
    void SetSixAxisSensorActive(bool) {}
    void UpdateSixAxisState() {}
    void ResetOrientation() { m_bOrientationResetRequested = true; }

    // A stick value in [-1, 1] as the signed byte an 8-bit axis would give.
    static signed char QuantiseAxis(float fValue);

private:
    void ZeroAllKeys();

    int m_iPadSlot = -1;
    bool m_bActive = false;
    bool m_bOrientationResetRequested = false;
    bool m_bMotionSensorActive = false;
    GC::Controller* m_pxCurrentController = nullptr;
};

// The shortest signed difference of two values measured in turns.
float SignedDifference(float fA, float fB);
