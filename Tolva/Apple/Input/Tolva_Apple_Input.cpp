// This platform's half of the input front. Device kinds: 0 keyboard and
// mouse, 1 and 3 touch, 2 gamepad; no tracked controllers.
#include "Tolva/Apple/Input/Tolva_Apple_Input.h"

#include "Tolva/Apple/Input/Tolva_Apple_Input_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_Pad.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/Input/Tolva_Controller_VirtualThumbstick.h"
#include "StandIn/UIKit/UI_Screen.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

bool Tolva_Apple_Input::s_bInitialised = false;
bool Tolva_Apple_Input::s_bSearchForNewControllers = false;
Tolva_Apple_Input_Controller* Tolva_Apple_Input::s_pxTouchController = nullptr;
Tolva_Controller* Tolva_Apple_Input::s_pxGamepad = nullptr;
Tolva_Controller_VirtualThumbstick* Tolva_Apple_Input::s_pxThumbstick1 = nullptr;
Tolva_Controller_VirtualThumbstick* Tolva_Apple_Input::s_pxThumbstick2 = nullptr;
Tolva_Controller* Tolva_Apple_Input::s_pxKeyboardMouse = nullptr;

void Tolva_Apple_Input::Initialise()
{
    if (!s_pxTouchController)
        s_pxTouchController = new (std::nothrow) Tolva_Apple_Input_Controller;
    s_bSearchForNewControllers = true;
    if (!s_pxKeyboardMouse)
        s_pxKeyboardMouse = new (std::nothrow) Tolva_Apple_KB_Mouse_Controller(0);
    if (!s_pxGamepad)
    {
        auto* pxPad = new (std::nothrow) Tolva_Apple_Pad(4, TOLVA_APPLE_CONTROLLER_TYPE_GAMEPAD);
        if (pxPad)
            pxPad->Initialise(4);
        s_pxGamepad = pxPad;
    }
    // The two thumbsticks: the left and the right half of the screen.
    float const fScale = static_cast<float>(UI::Screen::mainScreen()->scale());
    Tolva_Controller_VirtualThumbstick::s_fVirtualStickSize = 96.0f * fScale;
    Tolva_Controller_VirtualThumbstick::SetDeadZone(0.1f);
    Tolva_Controller_VirtualThumbstick::AddConsoleCmdsAndVars();
    if (!s_pxThumbstick1)
    {
        auto* pxStick = new (std::nothrow) Tolva_Controller_VirtualThumbstick(2, 3);
        if (pxStick)
            pxStick->SetActiveAreaToLeftHalf();
        s_pxThumbstick1 = pxStick;
    }
    if (!s_pxThumbstick2)
    {
        auto* pxStick = new (std::nothrow) Tolva_Controller_VirtualThumbstick(3, 3);
        if (pxStick)
            pxStick->SetActiveAreaToRightHalf();
        s_pxThumbstick2 = pxStick;
    }
    s_bInitialised = true;
    Tolva_ControlMapping_CursorPosition::s_xMayActivate = &CheckCursorPositionAgainstVirtualThumbstick;
    // The player starts on the touch screen, whatever else is connected.
    Tolva_Input::SetLastInputDeviceType(1);
    Tolva_Input::SetLastControllerIndex(1);
}

void Tolva_Apple_Input::Shutdown()
{
    if (Tolva_ControlMapping_CursorPosition::s_xMayActivate == &CheckCursorPositionAgainstVirtualThumbstick)
        Tolva_ControlMapping_CursorPosition::s_xMayActivate = nullptr;
    delete s_pxTouchController;
    s_pxTouchController = nullptr;
    delete s_pxKeyboardMouse;
    s_pxKeyboardMouse = nullptr;
    delete s_pxGamepad;
    s_pxGamepad = nullptr;
    delete s_pxThumbstick1;
    s_pxThumbstick1 = nullptr;
    delete s_pxThumbstick2;
    s_pxThumbstick2 = nullptr;
    s_bInitialised = false;
}

void Tolva_Apple_Input::Reset()
{
    s_bSearchForNewControllers = true;
    if (Tolva_Controller* pxPad = Tolva_Input::GetController(4))
        pxPad->Reset();
}

void Tolva_Apple_Input::Update()
{
}

bool Tolva_Apple_Input::CheckCursorPositionAgainstVirtualThumbstick(bool)
{
    int const iCursor = static_cast<int>(Tolva_Cursor::GetCursorIndex());
    for (Tolva_Controller_VirtualThumbstick* pxStick : {s_pxThumbstick1, s_pxThumbstick2})
    {
        if (!pxStick || !pxStick->IsActive() || pxStick->GetCapturedCursor() != iCursor)
            continue;
        if (!pxStick->WasActivatedThisFrame())
            return false;
        pxStick->Deactivate();
        return true;
    }
    return true;
}

void Tolva_Apple_Input::UpdateLastDeviceUsed()
{
    int iCandidate = -1;
    for (unsigned int uIndex = 0; uIndex < Tolva_Input::kuMaxControllers; ++uIndex)
    {
        Tolva_Controller* const pxController = Tolva_Input::GetController(uIndex);
        if (pxController && pxController->IsActive() && pxController->HasAnyKeyBeenPressed(true))
        {
            Tolva_Input::SetLastInputDeviceType(pxController->GetDeviceType());
            iCandidate = static_cast<int>(uIndex);
        }
    }
    if (iCandidate >= 0)
        Tolva_Input::SetLastControllerIndex(static_cast<unsigned int>(iCandidate));
}

// ---- Tolva_Input platform operations -------------------------------------------

void Tolva_Input::Platform_Initialise()
{
    Tolva_Cursor::SetTouchScreen(true);
    Tolva_Apple_Input::Initialise();
}

void Tolva_Input::Platform_Shutdown()
{
    Tolva_Apple_Input::Shutdown();
}

void Tolva_Input::Platform_Reset()
{
    Tolva_Apple_Input::Reset();
}

void Tolva_Input::Platform_EarlyUpdate()
{
    Tolva_Apple_Input::Update();
}

void Tolva_Input::Platform_LateUpdate()
{
    Tolva_Apple_Input::UpdateLastDeviceUsed();
}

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
