// The menu system's input step: the frame's button bits from the menu
// control map, pointer or navigation-link mode, each page's input record,
// the control map following the focus, and text entry over the platform's
// keyboard.
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextEntry.h"
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Input/Tolva_PriorityControlManager.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

namespace Tolva_GUIMenu_System_Input_Local
{
namespace
{
// Turns control map values into one word of button bits and into an input record for a page, and
// runs the single text entry. ReadMenuControls produces the bits, ProcessPageInput builds a page's
// record from the bits it is given and passes it on, and FinishMenuInputStep ends the step by
// updating text entry and lifting the block on controls. They share the map index, the last axis
// values, the pointer or navigation mode and the text entry's owner. While a text entry is open,
// only pointer bits are reported.
constexpr unsigned int kuBitPointerClick = 0x40000000u;
constexpr unsigned int kuBitPointerHeld = 0x80000000u;
// Handle_ControllerInput puts control n in bit n, so these four bits are controls 0 to 3.
constexpr unsigned int kuDirectionBits = 0xFu;
constexpr unsigned int kuHorizontalAxis = 33;
constexpr unsigned int kuVerticalAxis = 34;
constexpr float kfAxisThreshold = 0.5f;

unsigned int g_uMenuControlMapInUse = 0;
unsigned int g_uMenuButtonInput = 0;
// Axis values from the previous read, kept so that AxisBits can tell a new push from one that goes
// on.
float g_fMenuLastHAxisValue = 0.0f;
float g_fMenuLastVAxisValue = 0.0f;
bool g_bMenuUseCursor = false;
bool g_bMenuUsingNavLinkNavigation = true;
// Cleared when the focus arrives before the map in use is active, so the
// key that opened a page is not seen by it.
bool g_bMenuShouldUpdateControls = true;

// The one text entry: the object taking text and whether the platform
// showed its keyboard.
unsigned int g_uMenuTextInputID = 0;
bool g_bMenuTextInputBegun = false;

// Null when there are no maps or the index is past their count, so callers have to test the
// result.
Tolva_ControlMap* MapInUse()
{
    Tolva_ControlMap* const pxMaps = Tolva_GUIMenu_System::GetMenuControlMaps();
    if (!pxMaps || g_uMenuControlMapInUse >= Tolva_GUIMenu_System::Platform_GetNumControlMaps())
        return nullptr;
    return &pxMaps[g_uMenuControlMapInUse];
}

// A missing or inactive map reads as 0, which IsActionRequested takes as not pressed.
float ActionValue(unsigned int uMenuControl)
{
    Tolva_ControlMap const* const pxMap = MapInUse();
    return pxMap && pxMap->IsActive() ? pxMap->GetValue(uMenuControl) : 0.0f;
}

// Past the threshold in this frame: the pressed bit the first frame, the
// held bit after; uBits unchanged while the axis is inside.
unsigned int AxisBits(float fValue, float fLast, unsigned int uBits, unsigned int uPositive, unsigned int uNegative)
{
    // The comparison is strict, so exactly 0.5 counts as inside. Going from 0.2 to 0.8 returns the
    // pressed bit; 0.8 again on the next read returns the held bit, eMENU_HELD_FIRST places
    // higher.
    if (fValue > kfAxisThreshold)
        return !(fLast > kfAxisThreshold) ? 1u << uPositive : 1u << (uPositive + Tolva_GUIMenu_System::eMENU_HELD_FIRST);
    if (fValue < -kfAxisThreshold)
        return !(fLast < -kfAxisThreshold) ? 1u << uNegative : 1u << (uNegative + Tolva_GUIMenu_System::eMENU_HELD_FIRST);
    return uBits;
}

bool PointerMoved()
{
    int iDeltaX = 0, iDeltaY = 0;
    Tolva_Cursor::GetScreenSpaceDeltas(iDeltaX, iDeltaY);
    return iDeltaX != 0 || iDeltaY != 0;
}

// Step 2 of the record: pointer or navigation-link mode.
bool ChoosePointerMode(unsigned int uButtons)
{
    if (!g_bMenuUseCursor)
        return false;
    // Pointer use is tested before directions, so the pointer wins when both happen in one frame.
    // A tracked controller as the last device keeps pointer mode on even without movement or a
    // click.
    if (PointerMoved() || (uButtons & kuBitPointerClick) ||
        Tolva_Input::Platform_IsTrackedController(Tolva_Input::GetLastInputDeviceType()))
    {
        g_bMenuUsingNavLinkNavigation = false;
        return true;
    }
    if (uButtons & kuDirectionBits)
    {
        g_bMenuUsingNavLinkNavigation = true;
        return false;
    }
    // Nothing decided the mode this time, so the last choice stands and a resting pointer does not
    // take over from the direction controls.
    return !g_bMenuUsingNavLinkNavigation;
}

// Only the basic Latin letters count; an accented letter is not a letter here.
bool IsLetter(wchar_t wcKey) { return (wcKey >= L'A' && wcKey <= L'Z') || (wcKey >= L'a' && wcKey <= L'z'); }
bool IsDigit(wchar_t wcKey) { return wcKey >= L'0' && wcKey <= L'9'; }
} // namespace
} // namespace Tolva_GUIMenu_System_Input_Local

using namespace Tolva_GUIMenu_System_Input_Local;

bool Tolva_GUIMenu_System::IsActionRequested(unsigned int uMenuControl) { return ActionValue(uMenuControl) != 0.0f; }

// Writes only while ruBits is still 0, so in a run of calls the first requested control wins. The
// uShift test keeps the shift inside the 32-bit word, beyond which it would be undefined.
void Tolva_GUIMenu_System::UpdateAction(unsigned int& ruBits, unsigned int uMenuControl, unsigned int uShift)
{
    if (ruBits == 0 && uShift < 32)
        ruBits = (IsActionRequested(uMenuControl) ? 1u : 0u) << uShift;
}

unsigned int Tolva_GUIMenu_System::Handle_ControllerInput()
{
    bool const bTextInput = g_uMenuTextInputID != 0;
    unsigned int uBits = 0;
    if (g_bMenuUseCursor)
    {
        // Shifts 30 and 31 match kuBitPointerClick and kuBitPointerHeld. Select is tried first, so
        // when both are requested only the click is reported.
        UpdateAction(uBits, eMENU_POINTER_SELECT, 30);
        if (!Tolva_Cursor::IsTouchScreen() && !Tolva_Cursor::IsTouchScreenEmulation())
            UpdateAction(uBits, eMENU_POINTER_HELD, 31);
    }
    // Keys used for typing must not steer the menu. The last axis values stay as they were.
    if (bTextInput)
        return uBits;
    // The lowest requested control wins, and none is looked at once a pointer bit is set. With
    // controls 1 and 3 requested the result is 1 << 1, which is 2.
    for (unsigned int uControl = 0; uControl <= eMENU_BACK_HELD; ++uControl)
        UpdateAction(uBits, uControl, uControl);
    float const fH = ActionValue(kuHorizontalAxis);
    float const fV = ActionValue(kuVerticalAxis);
    // An axis past the threshold replaces the whole word, button and pointer bits included. The
    // vertical axis comes second, so it wins on a diagonal push.
    uBits = AxisBits(fH, g_fMenuLastHAxisValue, uBits, eMENU_RIGHT, eMENU_LEFT);
    uBits = AxisBits(fV, g_fMenuLastVAxisValue, uBits, eMENU_DOWN, eMENU_UP);
    // Stored only when the axes are read, so a push that lasts across a skipped frame still counts
    // as held afterwards.
    g_fMenuLastHAxisValue = fH;
    g_fMenuLastVAxisValue = fV;
    return uBits;
}

void Tolva_GUIMenu_System::SetControlMapIndexToUse(unsigned int uIndex)
{
    if (uIndex >= Platform_GetNumControlMaps())
        return;
    // MapInUse follows g_uMenuControlMapInUse, so the old map has to be released before the index
    // changes.
    if (Tolva_ControlMap* const pxOld = MapInUse())
        Tolva_PriorityControlManager::RequestDeactivation(pxOld);
    g_uMenuControlMapInUse = uIndex;
    if (Tolva_ControlMap* const pxNew = MapInUse())
        Tolva_PriorityControlManager::RequestActivation(pxNew);
    // Cutscenes receive only an index that passed the range check above.
    Tolva_GUIMenu_Cutscenes::SetControlMapIndexToUse(uIndex);
}

unsigned int Tolva_GUIMenu_System::GetControlMapIndexInUse() { return g_uMenuControlMapInUse; }

unsigned int Tolva_GUIMenu_System::GetButtonInput() { return g_uMenuButtonInput; }
// The value lasts until the next ReadMenuControls overwrites it.
void Tolva_GUIMenu_System::Test_SetButtonInput(unsigned int uButtons) { g_uMenuButtonInput = uButtons; }

void Tolva_GUIMenu_System::MenuControlsFocusGained()
{
    Tolva_ControlMap* const pxMap = MapInUse();
    if (!pxMap)
        return;
    Tolva_PriorityControlManager::RequestActivation(pxMap);
    // A map that is already active after the request leaves the controls running; otherwise they
    // are blocked until FinishMenuInputStep.
    if (!pxMap->IsActive())
        g_bMenuShouldUpdateControls = false;
}

void Tolva_GUIMenu_System::MenuControlsFocusLost()
{
    Tolva_ControlMap* const pxMap = MapInUse();
    // Message boxes hold the map: while one is in the active list, or their page is open, no
    // deactivation is requested.
    if (!pxMap || !Tolva_GUIMenu_MessageBox_System::GetActiveList().empty() || Tolva_GUIMenu_MessageBox_System::IsMsgBoxMenuPageOpen())
        return;
    Tolva_PriorityControlManager::RequestDeactivation(pxMap);
}

// Has to be called before ReadMenuControls to affect that read; FinishMenuInputStep sets the flag
// back.
void Tolva_GUIMenu_System::SkipMenuControlsThisFrame() { g_bMenuShouldUpdateControls = false; }

unsigned int Tolva_GUIMenu_System::ReadMenuControls()
{
    // The zero is stored as well as returned, so GetButtonInput does not keep showing old bits
    // while controls are blocked.
    g_uMenuButtonInput = Platform_ShouldUpdateControls() && g_bMenuShouldUpdateControls ? Handle_ControllerInput() : 0u;
    return g_uMenuButtonInput;
}

void Tolva_GUIMenu_System::FinishMenuInputStep()
{
    // When this runs after ReadMenuControls, the frame that ends a text entry has still had its
    // menu controls held back.
    UpdateTextInput();
    g_bMenuShouldUpdateControls = true;
    GetConsoleVars().bSuppressingInput = SuppressingInputOnAnyMenuPage();
}

// A press runs like this: touch down sets bHeld and stores the start position; a frame with no
// event keeps bHeld because the page remembers it; touch up sets bReleased and clears bHeld; the
// frame after that has neither.
void Tolva_GUIMenu_System::BuildInputRecord(Tolva_GUIMenu_Menu_Page& rxPage, unsigned int uButtons, Tolva_GUIMenu_Input& rxInput)
{
    // Reset first, so the early return below leaves position, movement and press fields at their
    // defaults.
    rxInput = Tolva_GUIMenu_Input();
    rxInput.uButtons = uButtons;
    rxInput.bPointerMode = ChoosePointerMode(uButtons);
    rxInput.bHeldLastFrame = rxPage.m_bPointerHeldLastFrame;
    // On a touch screen no finger means no pointer.
    if (Tolva_Cursor::IsTouchScreen() && Tolva_Cursor::IsCursorOffscreen())
        rxInput.bPointerMode = false;
    if (!rxInput.bPointerMode)
    {
        // Leaving pointer mode drops a press in progress, so a later touch up is not reported as a
        // release.
        rxPage.m_bPointerHeldLastFrame = false;
        return;
    }
    // A page drawn to a target gets its position in the target's coordinates; the deltas and the
    // velocity stay in screen space.
    if (rxPage.IsRenderingToTarget())
    {
        Tolva_Cursor_PosInfo const& rxInfo = Tolva_Cursor::GetCursorPosInfo(Tolva_Cursor::GetCursorIndex());
        rxInput.xPosition = Tolva_Vector_2(static_cast<float>(rxInfo.m_iRenderTargetX), static_cast<float>(rxInfo.m_iRenderTargetY));
    }
    else
        Tolva_Cursor::GetScreenSpaceCoords(rxInput.xPosition.x, rxInput.xPosition.y);
    int iDeltaX = 0, iDeltaY = 0;
    Tolva_Cursor::GetScreenSpaceDeltas(iDeltaX, iDeltaY);
    rxInput.xDelta = Tolva_Vector_2(static_cast<float>(iDeltaX), static_cast<float>(iDeltaY));
    Tolva_Cursor::GetScreenSpaceVelocity(rxInput.xVelocity.x, rxInput.xVelocity.y);
    if (IsActionRequested(eMENU_TOUCH_DOWN))
    {
        rxPage.m_xPressStartPos = rxInput.xPosition;
        rxInput.bHeld = true;
    }
    else if (rxInput.bHeldLastFrame)
    {
        // Reached only if this page held the pointer last time, so the end of a touch that began
        // elsewhere is not a release here.
        rxInput.bReleased = IsActionRequested(eMENU_TOUCH_UP);
        rxInput.bHeld = !rxInput.bReleased;
    }
    rxInput.xPressStart = rxPage.m_xPressStartPos;
    rxPage.m_bPointerHeldLastFrame = rxInput.bHeld;
}

void Tolva_GUIMenu_System::ProcessPageInput(Tolva_GUIMenu_Menu_Page& rxPage, bool bTakesInput, unsigned int uButtons)
{
    if (!bTakesInput)
    {
        // A page that takes no input forgets its press, so it does not come back still holding it.
        rxPage.m_bPointerHeldLastFrame = false;
        return;
    }
    Tolva_GUIMenu_Input xInput;
    // Built even if the record is then withheld, so the page's hold state and the pointer mode
    // stay current.
    BuildInputRecord(rxPage, uButtons, xInput);
    Tolva_GUIMenu_Page_Neighbours& rxCalls = Tolva_GUIMenu_Page_Neighbours::Get();
    if (s_bGUIMenuInputEnabled && rxCalls.CanReceiveInput(rxPage))
        rxCalls.GiveInput(rxPage, xInput);
}

void Tolva_GUIMenu_System::SetUseCursor(bool bUseCursor) { g_bMenuUseCursor = bUseCursor; }
bool Tolva_GUIMenu_System::IsUsingCursor() { return g_bMenuUseCursor; }
bool Tolva_GUIMenu_System::IsUsingNavLinkNavigation() { return g_bMenuUsingNavLinkNavigation; }
void Tolva_GUIMenu_System::SetUsingNavLinkNavigation(bool bUsing) { g_bMenuUsingNavLinkNavigation = bUsing; }

// The choice made with SetUseCursor is kept; the navigation mode goes back to navigation links.
void Tolva_GUIMenu_System::ClearInputVariables()
{
    g_uMenuControlMapInUse = 0;
    g_uMenuButtonInput = 0;
    g_fMenuLastHAxisValue = g_fMenuLastVAxisValue = 0.0f;
    g_bMenuUsingNavLinkNavigation = true;
    g_bMenuShouldUpdateControls = true;
    g_uMenuTextInputID = 0;
    g_bMenuTextInputBegun = false;
}

// Text entry.

void Tolva_GUIMenu_System::StartTextInput(unsigned int uObjectID, wchar_t* wszBuffer, unsigned int uMaxLength, unsigned int* puCursor,
                                          bool bClear, Tolva_GUIMenu_TextEntry::Settings const& rxSettings, wchar_t const* wszPrompt)
{
    g_uMenuTextInputID = uObjectID;
    // Clearing comes before the platform is given the buffer and the cursor, so the entry starts
    // from the emptied text. Null pointers are skipped.
    if (bClear && wszBuffer)
        wszBuffer[0] = L'\0';
    if (bClear && puCursor)
        *puCursor = 0;
    // An object ID of 0 never reaches the platform. If the platform refuses, the ID stays set and
    // the next UpdateTextInput cancels the entry.
    g_bMenuTextInputBegun = uObjectID != 0 &&
                            Platform_BeginTextInput(wszPrompt ? wszPrompt : L"", wszBuffer, uMaxLength, puCursor,
                                                    static_cast<unsigned int>(rxSettings.iUsageType));
}

void Tolva_GUIMenu_System::EndTextInput(bool bCancelled)
{
    // Copied so that the entry can be cleared before TextInputEnded is called. The object can then
    // start a new entry inside that call without it being wiped here.
    unsigned int const uObjectID = g_uMenuTextInputID;
    if (g_bMenuTextInputBegun)
        Platform_EndTextInput();
    g_uMenuTextInputID = 0;
    g_bMenuTextInputBegun = false;
    // The owner is looked up by ID, so if it can no longer be found the entry ends without a
    // callback.
    if (Tolva_GUIMenu_Root* const pxObject = uObjectID ? FindRootObjectByID(uObjectID) : nullptr)
        pxObject->TextInputEnded(bCancelled);
}

void Tolva_GUIMenu_System::UpdateTextInput()
{
    if (!g_uMenuTextInputID)
        return;
    // A keyboard the platform could not show was never used: the entry did
    // not finish, it is cancelled.
    if (!g_bMenuTextInputBegun)
    {
        EndTextInput(true);
        return;
    }
    Platform_UpdateTextInput();
    // Cancel is tested first, so an entry that is both cancelled and finished counts as cancelled.
    if (Platform_IsTextInputCancelled())
        EndTextInput(true);
    else if (Platform_IsTextInputFinished())
        EndTextInput(false);
}

unsigned int Tolva_GUIMenu_System::GetTextInputID() { return g_uMenuTextInputID; }

void Tolva_GUIMenu_System::RenderTextInput()
{
    if (g_uMenuTextInputID && g_bMenuTextInputBegun)
        Platform_RenderTextInput();
}

// Judges a single key. Decimal takes digits and the point, so a minus sign is refused; a usage
// type not listed accepts every key.
bool Tolva_GUIMenu_System::IsKeyValid(int iUsageType, wchar_t wcKey)
{
    switch (iUsageType)
    {
    case Tolva_GUIMenu_TextEntry::eUSAGE_DECIMAL:
        return IsDigit(wcKey) || wcKey == L'.';
    case Tolva_GUIMenu_TextEntry::eUSAGE_ALPHANUMERIC:
        return IsDigit(wcKey) || IsLetter(wcKey);
    case Tolva_GUIMenu_TextEntry::eUSAGE_ALPHABETIC:
        return IsLetter(wcKey);
    default:
        return true;
    }
}

// Changes the key in place; any other case setting leaves it as typed.
void Tolva_GUIMenu_System::CorrectKeyCase(int iTextCase, wchar_t& rwcKey)
{
    if (iTextCase == Tolva_GUIMenu_TextEntry::eCASE_UPPER)
        rwcKey = Tolva_StringUtil::ToUpper(rwcKey);
    else if (iTextCase == Tolva_GUIMenu_TextEntry::eCASE_LOWER)
        rwcKey = Tolva_StringUtil::ToLower(rwcKey);
}
