// This platform's half of the input front. Device kinds: 0 keyboard and
// mouse, 1 and 3 touch, 2 gamepad; no tracked controllers. The player starts
// on the touch screen (device type 1, controller 1).
//
// The devices themselves (touch view, virtual thumbsticks, gamepad, hardware
// keyboard) are not created here yet: until they are, the device operations
// do nothing, no characters are struck and no text arrives.
#include "Tolva/Independent/Input/Tolva_Input.h"

void Tolva_Input::Platform_Initialise()
{
    s_uLastInputDeviceType = 1;
    s_uLastControllerIndex = 1;
}

void Tolva_Input::Platform_Shutdown() {}
void Tolva_Input::Platform_Reset() {}
void Tolva_Input::Platform_EarlyUpdate() {}
void Tolva_Input::Platform_LateUpdate() {}

bool Tolva_Input::Platform_IsKeyboardAndMouse(unsigned int uDeviceType)
{
    return uDeviceType == 0;
}

bool Tolva_Input::Platform_IsTouch(unsigned int uDeviceType)
{
    return uDeviceType == 1 || uDeviceType == 3;
}

bool Tolva_Input::Platform_IsGamepad(unsigned int uDeviceType)
{
    return uDeviceType == 2;
}

bool Tolva_Input::Platform_IsTrackedController(unsigned int)
{
    return false;
}

wchar_t const* Tolva_Input::Platform_GetKeyStrikeBuffer(unsigned int* puCount)
{
    if (puCount)
        *puCount = 0;
    return nullptr;
}

void Tolva_Input::Platform_UpdateInputBuffer(wchar_t*, unsigned int, unsigned int&) {}
