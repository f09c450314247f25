#include "Tolva/Apple/GUIMenu/Tolva_Apple_MenuInput.h"

#include "Tolva/Apple/Input/Tolva_Mouse.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping.h"
#include "Tolva/Independent/Input/Tolva_ControlMappingSetup.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

#include <cwchar>
#include <initializer_list>
#include <new>

namespace
{
constexpr unsigned int kuPressed = Tolva_ControlMapping::eKEY_HOLD_ON_PRESS;
constexpr unsigned int kuHeld = Tolva_ControlMapping::eKEY_HOLD_WHILE_HELD;
constexpr unsigned int kuReleased = Tolva_ControlMapping::eKEY_HOLD_ON_RELEASE;
constexpr unsigned int kuNumDirectControls = 15;   // 0-14 pressed; 15-29 the same held
constexpr unsigned int kuBackButton = 0x4000;

wchar_t* g_wszTextInputBuffer = nullptr;
unsigned int g_uTextInputBufferSize = 0;
unsigned int* g_puTextInputCursorPos = nullptr;

// Keyboard keys of menu controls 0 to 14 (0: none; 4 and 14 have a second key).
constexpr unsigned int kauKeyboard[kuNumDirectControls] = {38, 40, 37, 39, 13, 112, 113, 114, 9, 116, 33, 34, 103, 105, 8};
constexpr unsigned int kauKeyboardSecond[kuNumDirectControls] = {0, 0, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 27};
// Gamepad keys of menu controls 0 to 14, and the stick direction of 0 to 3.
constexpr unsigned int kauPad[kuNumDirectControls] = {
    Tolva_Standard_Pad::eKEY_DPAD_UP,      Tolva_Standard_Pad::eKEY_DPAD_DOWN,
    Tolva_Standard_Pad::eKEY_DPAD_LEFT,    Tolva_Standard_Pad::eKEY_DPAD_RIGHT,
    Tolva_Standard_Pad::eKEY_A,            Tolva_Standard_Pad::eKEY_X,
    Tolva_Standard_Pad::eKEY_Y,            Tolva_Standard_Pad::eKEY_RIGHT_STICK_CLICK,
    Tolva_Standard_Pad::eKEY_OPTIONS,      Tolva_Standard_Pad::eKEY_MENU,
    Tolva_Standard_Pad::eKEY_LEFT_SHOULDER, Tolva_Standard_Pad::eKEY_RIGHT_SHOULDER,
    Tolva_Standard_Pad::eKEY_LEFT_TRIGGER, Tolva_Standard_Pad::eKEY_RIGHT_TRIGGER,
    Tolva_Standard_Pad::eKEY_B,
};
constexpr unsigned int kauPadStick[4] = {Tolva_Standard_Pad::eKEY_LSTICK_UP, Tolva_Standard_Pad::eKEY_LSTICK_DOWN,
                                         Tolva_Standard_Pad::eKEY_LSTICK_LEFT, Tolva_Standard_Pad::eKEY_LSTICK_RIGHT};
} // namespace

void SetupGUIControlMappings(Tolva_ControlMap* pxMap)
{
    if (!pxMap)
        return;
    for (unsigned int uControl = 0; uControl < kuNumDirectControls; ++uControl)
    {
        for (unsigned int uHold : {kuPressed, kuHeld})
        {
            unsigned int const uTarget = uHold == kuPressed ? uControl : uControl + kuNumDirectControls;
            pxMap->AddKeyMapping(uTarget, kauPad[uControl], uHold, 0.0f, 1.0f);
            if (uControl < 4)
                pxMap->AddKeyMapping(uTarget, kauPadStick[uControl], uHold, 0.0f, 1.0f);
        }
    }
    // A long press of options: one pulse when the half second is reached.
    Tolva_ControlMappingSetup xLongPress;
    xLongPress.m_uType = TOLVA_CONTROL_MAPPING_HOLDKEY;
    xLongPress.m_auKeys[0] = Tolva_Standard_Pad::eKEY_OPTIONS;
    xLongPress.m_fHoldTime = 0.5f;
    xLongPress.m_uHoldType = kuPressed;
    pxMap->AddNewMapping(Tolva_GUIMenu_System::eMENU_OPTIONS_LONG, xLongPress);
}

void Tolva_GUIMenu_System::Platform_InitInputMappings()
{
    if (s_pxMenuControlMaps)
        return;
    s_pxMenuControlMaps = new (std::nothrow) Tolva_ControlMap(eMENU_NUM_CONTROLS, 0);
    if (!s_pxMenuControlMaps)
        return;
    // Keyboard and mouse: the root map.
    for (unsigned int uControl = 0; uControl < kuNumDirectControls; ++uControl)
    {
        for (unsigned int uKey : {kauKeyboard[uControl], kauKeyboardSecond[uControl]})
        {
            if (!uKey)
                continue;
            RegisterControlEntry(0, uControl, uKey, kuPressed, nullptr);
            RegisterControlEntry(0, uControl + kuNumDirectControls, uKey, kuHeld, nullptr);
        }
    }
    RegisterControlEntry(0, eMENU_POINTER_SELECT, 256, kuPressed, nullptr);
    RegisterControlEntry(0, eMENU_POINTER_HELD, 256, kuHeld, nullptr);
    s_pxMenuControlMaps->AddKeyMapping(eMENU_WHEEL_UP, 263, kuPressed, 0.0f, 1.0f);
    s_pxMenuControlMaps->AddKeyMapping(eMENU_WHEEL_DOWN, 264, kuPressed, 0.0f, 1.0f);

    // Touch: the child map.
    if (Tolva_ControlMap* pxTouch = s_pxMenuControlMaps->GetChildMap(true))
    {
        pxTouch->SetControllerIndex(1);
        pxTouch->AddKeyMapping(eMENU_OPTIONS_LONG, 5, kuPressed, 0.0f, 1.0f);
        pxTouch->AddKeyMapping(eMENU_POINTER_SELECT, 8, kuHeld, 0.0f, 1.0f);
        pxTouch->AddKeyMapping(eMENU_TOUCH_DOWN, 1, kuPressed, 0.0f, 1.0f);
        pxTouch->AddKeyMapping(eMENU_TOUCH_UP, 1, kuReleased, 0.0f, 1.0f);
        // Gamepad: the grandchild, at the end of the chain.
        auto* pxPad = new (std::nothrow) Tolva_ControlMap(eMENU_NUM_CONTROLS, 4);
        if (pxPad && s_pxMenuControlMaps->AddChildMap(pxPad))
            SetupGUIControlMappings(pxPad);
        else
            delete pxPad;
    }
}

void Tolva_GUIMenu_System::Platform_ShutdownInputMappings()
{
    if (s_pxMenuControlMaps)
        s_pxMenuControlMaps->DeleteMappings();
    delete s_pxMenuControlMaps;
    s_pxMenuControlMaps = nullptr;
}

bool Tolva_GUIMenu_System::Platform_ShouldUpdateControls()
{
    return true;
}

bool Tolva_GUIMenu_System::Platform_ShouldRenderMenuPages()
{
    return true;
}

unsigned int Tolva_GUIMenu_System::Platform_GetNumControlMaps()
{
    return 1;
}

bool Tolva_GUIMenu_System::Platform_BeginTextInput(wchar_t const*, wchar_t* wszBuffer, unsigned int uMaxLength,
                                                   unsigned int* puCursor, unsigned int uSettings)
{
    if (!wszBuffer || !puCursor || !Tolva_Apple_SWKBD::Show(static_cast<int>(uSettings)))
        return false;
    g_wszTextInputBuffer = wszBuffer;
    g_uTextInputBufferSize = uMaxLength + 1;
    g_puTextInputCursorPos = puCursor;
    *puCursor = static_cast<unsigned int>(wcsnlen(wszBuffer, uMaxLength));
    return true;
}

void Tolva_GUIMenu_System::Platform_UpdateTextInput()
{
    if (g_wszTextInputBuffer && g_puTextInputCursorPos)
        Tolva_Input::UpdateInputBuffer(g_wszTextInputBuffer, g_uTextInputBufferSize, *g_puTextInputCursorPos, nullptr,
                                       Tolva_Input::GetInputBuffer(), Tolva_Input::GetInputBufferSize());
}

bool Tolva_GUIMenu_System::Platform_IsTextInputFinished()
{
    int const iStatus = Tolva_Apple_SWKBD::GetStatus();
    return iStatus == Tolva_Apple_SWKBD::STATUS_FINISHED || iStatus == Tolva_Apple_SWKBD::STATUS_NONE;
}

bool Tolva_GUIMenu_System::Platform_IsTextInputCancelled()
{
    return Tolva_Apple_SWKBD::GetStatus() == Tolva_Apple_SWKBD::STATUS_CANCELLED;
}

void Tolva_GUIMenu_System::Platform_RenderTextInput() {}

void Tolva_GUIMenu_System::Platform_EndTextInput() {}

bool Tolva_GUIMenu_System::Platform_ProcessMenuBackControls(unsigned int uButtons, unsigned int uPreviousButtons)
{
    return (uButtons & kuBackButton) && !(uPreviousButtons & kuBackButton);
}

unsigned int GetNumberOfWordsInTextInputBuffer()
{
    if (!g_wszTextInputBuffer)
        return 1;
    wchar_t awcCopy[513];
    std::wcsncpy(awcCopy, g_wszTextInputBuffer, 512);
    awcCopy[512] = 0;
    unsigned int uWords = 1;
    wchar_t* pwcState = nullptr;
    for (wchar_t* pwcToken = std::wcstok(awcCopy, L" ", &pwcState); pwcToken; pwcToken = std::wcstok(nullptr, L" ", &pwcState))
        ++uWords;
    return uWords;
}
