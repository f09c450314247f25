/*
 * Copies the state of the current game controller into the engine's key values once per update.
 * Buttons are taken as pressed or not; each stick axis goes through QuantiseAxis to a signed byte
 * and through SetAxis to a pair of opposite keys. m_bActive remembers whether a controller was
 * there, so that the keys are zeroed once when it goes away.
 */
#include "Tolva/Apple/Input/Tolva_Apple_Pad.h"

#include "StandIn/GameController/GC_Controller.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"

#include <cmath>

Tolva_Apple_Pad::Tolva_Apple_Pad(unsigned int uControllerIndex, TOLVA_APPLE_CONTROLLER_TYPE eType)
    : Tolva_Standard_Pad(uControllerIndex, eType)
{
}

void Tolva_Apple_Pad::Initialise(int)
{
    m_bActive = GC::Controller::current() != nullptr;
}

unsigned int Tolva_Apple_Pad::CountActiveControllers(bool)
{
    return static_cast<unsigned int>(GC::Controller::controllers().size());
}

// Clears the previous values along with the current ones, so a comparison of the two shows no
// change for keys that were held.
void Tolva_Apple_Pad::ZeroAllKeys()
{
    for (unsigned int uKey = 0; uKey < GetNumKeys(); ++uKey)
    {
        m_pfCurrentValues[uKey] = 0.0f;
        m_pfPreviousValues[uKey] = 0.0f;
    }
}

void Tolva_Apple_Pad::SetToOff()
{
    if (m_bActive)
        ZeroAllKeys();
    m_bActive = false;
}

signed char Tolva_Apple_Pad::QuantiseAxis(float fValue)
{
    if (!(fValue == fValue) || fValue == 0.0f)
        return 0;
    if (fValue >= 1.0f)
        return 127;
    if (fValue <= -1.0f)
        return -128;
    // The offset of 128 makes the value positive before truncation, so it rounds down on both
    // sides of zero: 0.3 gives 38 and -0.3 gives -39.
    return static_cast<signed char>(static_cast<int>(std::trunc(fValue * 128.0f + 128.0f)) - 128);
}

void Tolva_Apple_Pad::SetAxis(unsigned int uPositiveKey, unsigned int uNegativeKey, signed char cValue)
{
    // The byte range is uneven, so each side has its own divisor: 127 and -128 both come out as
    // exactly 1.0.
    float const fValue = cValue > 0 ? cValue / 127.0f : cValue / 128.0f;
    SetKeyValue(uPositiveKey, fValue > 0.0f ? fValue : 0.0f);
    SetKeyValue(uNegativeKey, fValue < 0.0f ? -fValue : 0.0f);
}

void Tolva_Apple_Pad::Platform_Update()
{
    if (roviz_bGameCenterViewControllerActive)
        return;
    CheckCurrentControllerObjC();
    // Fetched anew in each update, so a pointer to a controller that has gone is not kept in use.
    m_pxCurrentController = GC::Controller::current();
    if (!m_pxCurrentController)
    {
        if (m_bActive)
            ZeroAllKeys();
        m_bActive = false;
        return;
    }
    m_bActive = true;
    GC::ExtendedGamepad const& xPad = *m_pxCurrentController->extendedGamepad();
    SetDigitalButton(eKEY_A, xPad.buttonA.pressed);
    SetDigitalButton(eKEY_B, xPad.buttonB.pressed);
    SetDigitalButton(eKEY_X, xPad.buttonX.pressed);
    SetDigitalButton(eKEY_Y, xPad.buttonY.pressed);
    SetDigitalButton(eKEY_DPAD_UP, xPad.dpad.up.pressed);
    SetDigitalButton(eKEY_DPAD_DOWN, xPad.dpad.down.pressed);
    SetDigitalButton(eKEY_DPAD_LEFT, xPad.dpad.left.pressed);
    SetDigitalButton(eKEY_DPAD_RIGHT, xPad.dpad.right.pressed);
    SetDigitalButton(eKEY_MENU, xPad.buttonMenu.pressed);
    SetDigitalButton(eKEY_OPTIONS, xPad.buttonOptions.pressed);
    SetDigitalButton(eKEY_LEFT_SHOULDER, xPad.leftShoulder.pressed);
    SetDigitalButton(eKEY_LEFT_TRIGGER, xPad.leftTrigger.pressed);
    SetDigitalButton(eKEY_LEFT_STICK_CLICK, xPad.leftThumbstickButton.pressed);
    SetDigitalButton(eKEY_RIGHT_SHOULDER, xPad.rightShoulder.pressed);
    SetDigitalButton(eKEY_RIGHT_TRIGGER, xPad.rightTrigger.pressed);
    SetDigitalButton(eKEY_RIGHT_STICK_CLICK, xPad.rightThumbstickButton.pressed);
    // Up is positive on the device and the first key of the engine's pair.
    SetAxis(eKEY_LSTICK_DOWN, eKEY_LSTICK_UP, QuantiseAxis(-xPad.leftThumbstick.yAxis.value));
    // x keeps its sign: 0.5 becomes 64 and sets the right key to 64 / 127, about 0.504, and the
    // left key to 0.
    SetAxis(eKEY_LSTICK_RIGHT, eKEY_LSTICK_LEFT, QuantiseAxis(xPad.leftThumbstick.xAxis.value));
    SetAxis(eKEY_RSTICK_DOWN, eKEY_RSTICK_UP, QuantiseAxis(-xPad.rightThumbstick.yAxis.value));
    SetAxis(eKEY_RSTICK_RIGHT, eKEY_RSTICK_LEFT, QuantiseAxis(xPad.rightThumbstick.xAxis.value));
}

// The shorter way from fB to fA on a circle of length 1: 0.9 and 0.1 differ by 0.8, which becomes
// -0.2, and swapped they give 0.2. The sign ranges cover differences from -1 to 1, so the inputs
// must lie within one turn of each other. Exactly half a turn gives 0.5 in both directions.
float SignedDifference(float fA, float fB)
{
    float const fDifference = fA - fB;
    float const fModulo = std::fmod(std::fabs(fDifference), 1.0f);
    float const fSign = (fDifference >= 0.0f && fDifference <= 0.5f) || (fDifference >= -1.0f && fDifference <= -0.5f)
                            ? 1.0f
                            : -1.0f;
    return (fModulo > 0.5f ? 1.0f - fModulo : fModulo) * fSign;
}
