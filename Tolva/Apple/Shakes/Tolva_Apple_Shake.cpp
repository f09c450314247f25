// The platform half of the camera shakes: rumble goes to the haptics bridge,
// to the device itself while the player last used the touch screen.
#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

void Tolva_Shake_System::Platform_Initialise()
{
}

void Tolva_Shake_System::Platform_Reset()
{
}

void Tolva_Shake_System::Platform_Shutdown()
{
}

void Tolva_Shake_System::Platform_SetRumble(int, float fLeftHandle, float fRightHandle, float fLeftTrigger,
                                            float fRightTrigger)
{
    bool const bTouch = Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType());
    UpdateHaptics_ObjC(bTouch, fLeftHandle, fRightHandle, fLeftTrigger, fRightTrigger);
}

bool Tolva_Shake_System::Platform_BinarySecondMotor(int)
{
    return true;
}

void Tolva_Shake_System::Platform_SetControllerIndex(unsigned int uIndex)
{
    if (uIndex >= s_xCurrentIndices.GetCount())
        return;
    s_xCurrentIndices[uIndex] = s_pfnPlatformControllerIndexCallback ? s_pfnPlatformControllerIndexCallback(uIndex) : uIndex;
}
