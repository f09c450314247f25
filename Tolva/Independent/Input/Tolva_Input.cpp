/*
 * Keeps the table of controller slots and answers key queries by forwarding them to the controller
 * in the slot. Update must run first in a frame: it refreshes the controllers and derives the
 * device flags, and the queries then read the values left behind. The any-key answer is cached
 * between two updates. Text entry is separate from the slots: UpdateInputBuffer lets the platform
 * edit the caller's buffer first, then passes each unfiltered character to HandleKeyInput, which
 * keeps the text terminated and the cursor in step.
 */
#include "Tolva/Independent/Input/Tolva_Input.h"

#include "Tolva/Independent/Input/Tolva_Controller.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

// The slots do not own their controllers: nothing here deletes one, so a controller must be
// unregistered before it is destroyed.
Tolva_Controller* Tolva_Input::s_apxControllers[Tolva_Input::kuMaxControllers] = {};
bool Tolva_Input::s_bAnyKeyPressedEvaluated = false;
bool Tolva_Input::s_bAnyKeyPressed = false;
unsigned int Tolva_Input::s_uLastInputDeviceType = 0;
unsigned int Tolva_Input::s_uLastControllerIndex = 0;
bool Tolva_Input::s_bUsingMouseAndKeyboard = false;
bool Tolva_Input::s_bUsingGamePad = false;
bool Tolva_Input::s_bUsingTouch = false;
bool Tolva_Input::s_bUsingTrackedControllers = false;
wchar_t const* Tolva_Input::s_wszInputBuffer = nullptr;
unsigned int Tolva_Input::s_uInputBufferSize = 0;
unsigned int Tolva_Input::s_uKeyboardModifiers = 0;
bool Tolva_Input::s_bRemoveDpadDiagonals = true;
Tolva_GyroData Tolva_Input::s_GyroData;

namespace Tolva_Input_Local
{
namespace
{
Tolva_Controller* ControllerAt(unsigned int uController)
{
    return Tolva_Input::GetController(uController);
}
}  // namespace
}  // namespace Tolva_Input_Local

void Tolva_Input::Test_Reset()
{
    // Clearing the evaluated flag as well makes the next any-key query walk the controllers again.
    s_bAnyKeyPressedEvaluated = s_bAnyKeyPressed = false;
    s_uLastInputDeviceType = s_uLastControllerIndex = 0;
    s_bUsingMouseAndKeyboard = s_bUsingGamePad = s_bUsingTouch = s_bUsingTrackedControllers = false;
    s_wszInputBuffer = nullptr;
    s_uInputBufferSize = 0;
    s_uKeyboardModifiers = 0;
    s_bRemoveDpadDiagonals = true;
}

void Tolva_Input::Initialise()
{
    // Update recomputes these four flags each frame, so a value set from the console lasts only
    // until then.
    Tolva_CommandConsole::AddVar(L"Player.UsingGamePad", &s_bUsingGamePad);
    Tolva_CommandConsole::AddVar(L"Player.UsingTouch", &s_bUsingTouch);
    Tolva_CommandConsole::AddVar(L"Player.UsingKeyboardAndMouse", &s_bUsingMouseAndKeyboard);
    Tolva_CommandConsole::AddVar(L"Player.UsingTrackedControllers", &s_bUsingTrackedControllers);
    Platform_Initialise();
}

void Tolva_Input::Shutdown()
{
    Platform_Shutdown();
}

void Tolva_Input::Reset()
{
    Platform_Reset();
}

void Tolva_Input::Update()
{
    s_bAnyKeyPressedEvaluated = false;
    // Consumed marks must be gone before the controllers update, because a virtual thumbstick
    // drops or ignores a consumed cursor.
    Tolva_Cursor::ResetConsumedByControlMap();
    Platform_EarlyUpdate();
    for (Tolva_Controller* pxController : s_apxControllers)
    {
        if (!pxController)
            continue;
        // Comes before the key test so that the test sees this frame's values.
        pxController->Update();
        // A later index wins when several devices are in use in one frame.
        if (pxController->HasAnyKeyBeenPressed(true))
            s_uLastInputDeviceType = pxController->GetDeviceType();
    }
    // When nothing is pressed the last device type stays as it was, so the flags keep naming the
    // device used most recently.
    s_bUsingMouseAndKeyboard = Platform_IsKeyboardAndMouse(s_uLastInputDeviceType);
    s_bUsingGamePad = Platform_IsGamepad(s_uLastInputDeviceType);
    s_bUsingTouch = Platform_IsTouch(s_uLastInputDeviceType);
    s_bUsingTrackedControllers = Platform_IsTrackedController(s_uLastInputDeviceType);
    Platform_LateUpdate();
}

void Tolva_Input::RegisterController(unsigned int uIndex, Tolva_Controller* pxController)
{
    if (uIndex < kuMaxControllers)
        s_apxControllers[uIndex] = pxController;
}

void Tolva_Input::UnregisterController(unsigned int uIndex)
{
    if (uIndex < kuMaxControllers)
        s_apxControllers[uIndex] = nullptr;
}

Tolva_Controller* Tolva_Input::GetController(unsigned int uIndex)
{
    return uIndex < kuMaxControllers ? s_apxControllers[uIndex] : nullptr;
}

bool Tolva_Input::HasAnyKeyBeenPressed(bool bIncludeAxes)
{
    if (s_bAnyKeyPressedEvaluated)
        return s_bAnyKeyPressed;
    s_bAnyKeyPressed = false;
    for (Tolva_Controller* pxController : s_apxControllers)
    {
        if (pxController && pxController->HasAnyKeyBeenPressed(bIncludeAxes))
        {
            s_bAnyKeyPressed = true;
            break;
        }
    }
    // Set for a negative result too, so a frame without any key down also walks the controllers
    // just once.
    s_bAnyKeyPressedEvaluated = true;
    return s_bAnyKeyPressed;
}

bool Tolva_Input::DebouncedHasAnyKeyBeenPressed(bool bIncludeAxes)
{
    for (Tolva_Controller* pxController : s_apxControllers)
        if (pxController && pxController->DebouncedHasAnyKeyBeenPressed(bIncludeAxes))
            return true;
    return false;
}

bool Tolva_Input::IsKeyPressed(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController && pxController->GetKeyValue(uKey) > pxController->GetDeadZoneForKey(uKey);
}

bool Tolva_Input::IsDebouncedKeyPressed(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    if (!pxController)
        return false;
    float const fDeadZone = pxController->GetDeadZoneForKey(uKey);
    // Pressed now and not pressed before. With a dead zone of 0.25, going from 0.2 to 0.3 answers
    // true; staying at 0.3 in the next frame answers false.
    return pxController->GetKeyValue(uKey) > fDeadZone && !(pxController->GetPreviousKeyValue(uKey) > fDeadZone);
}

bool Tolva_Input::IsDebouncedKeyNotPressed(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    if (!pxController)
        return false;
    float const fDeadZone = pxController->GetDeadZoneForKey(uKey);
    // The mirror case. Falling from 0.3 to exactly 0.25 with that dead zone counts as a release,
    // since pressed means strictly above.
    return !(pxController->GetKeyValue(uKey) > fDeadZone) && pxController->GetPreviousKeyValue(uKey) > fDeadZone;
}

float Tolva_Input::GetKeyValue(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController ? pxController->GetKeyValue(uKey) : 0.0f;
}

float Tolva_Input::GetAxisValue(unsigned int uController, unsigned int uPositiveKey, unsigned int uNegativeKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    // No dead zone is applied. Positive 0 and negative 0.4 give -0.4, and both halves held equally
    // cancel to 0.
    return pxController ? pxController->GetKeyValue(uPositiveKey) - pxController->GetKeyValue(uNegativeKey) : 0.0f;
}

float Tolva_Input::GetRelatedAxisValue(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController ? pxController->GetRelatedAxisValue(uKey) : 0.0f;
}

float Tolva_Input::GetMaxKeyValue(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController ? pxController->GetMaxKeyValue(uKey) : 1.0f;
}

float Tolva_Input::GetDeadZoneForKey(unsigned int uController, unsigned int uKey)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController ? pxController->GetDeadZoneForKey(uKey) : 0.0f;
}

unsigned int Tolva_Input::GetNumKeys(unsigned int uController)
{
    Tolva_Controller const* pxController = Tolva_Input_Local::ControllerAt(uController);
    return pxController ? pxController->GetNumKeys() : 0;
}

bool Tolva_Input::CheckKeyModifiers(unsigned int uModifiers, unsigned int uMask)
{
    // Without a mask only the wanted modifiers are looked at and extra held ones are ignored:
    // wanted 1 with 3 held matches, but with mask 3 it does not. Wanted 0 with mask 0 matches
    // whatever is held. A wanted bit outside a given mask can never match.
    unsigned int const uEffectiveMask = uMask ? uMask : uModifiers;
    return (uModifiers | uEffectiveMask) <= 511 && (s_uKeyboardModifiers & uEffectiveMask) == uModifiers;
}

namespace Tolva_Input_Local
{
namespace
{
wchar_t FoldLetter(wchar_t wc)
{
    // Folds only A to Z; accented and other letters are compared exactly.
    return wc >= L'A' && wc <= L'Z' ? static_cast<wchar_t>(wc - L'A' + L'a') : wc;
}
}  // namespace
}  // namespace Tolva_Input_Local

bool Tolva_Input::CheckKeyStrike(wchar_t wcCharacter, unsigned int uModifiers, unsigned int uMask)
{
    if (!CheckKeyModifiers(uModifiers, uMask))
        return false;
    unsigned int uCount = 0;
    wchar_t const* pwcStruck = Platform_GetKeyStrikeBuffer(&uCount);
    if (!pwcStruck)
        return false;
    wchar_t const wcWanted = Tolva_Input_Local::FoldLetter(wcCharacter);
    for (unsigned int u = 0; u < uCount; ++u)
        if (Tolva_Input_Local::FoldLetter(pwcStruck[u]) == wcWanted)
            return true;
    return false;
}

void Tolva_Input::UpdateInputBuffer(wchar_t* wszBuffer, unsigned int uCapacity, unsigned int& ruCursor,
                                    InputFilter pfnFilter, wchar_t const* pwcKeys, unsigned int uKeyCount)
{
    // Runs even when there are no characters to feed, and may change text and cursor before the
    // loop below continues from them.
    Platform_UpdateInputBuffer(wszBuffer, uCapacity, ruCursor);
    if (!pwcKeys)
        return;
    for (unsigned int u = 0; u < uKeyCount; ++u)
    {
        if (pfnFilter && pfnFilter(pwcKeys[u]))
            continue;
        // The cursor is passed by reference, so each character is placed after the previous one.
        HandleKeyInput(pwcKeys[u], wszBuffer, uCapacity, ruCursor);
    }
}

void Tolva_Input::HandleKeyInput(wchar_t wcCharacter, wchar_t* wszBuffer, unsigned int uCapacity,
                                 unsigned int& ruCursor)
{
    // No room even for the terminator: there is no text to edit.
    if (!wszBuffer || uCapacity == 0)
        return;

    // The text ends at its terminator, and at the latest one place before the
    // capacity, whatever the buffer held.
    unsigned int uLength = 0;
    // Capacity is at least 1 here, so the subtraction cannot wrap. An unterminated buffer of 8
    // gives length 7, and its last character is replaced by the terminator.
    while (uLength < uCapacity - 1 && wszBuffer[uLength])
        ++uLength;
    wszBuffer[uLength] = 0;

    // Must be read before the cursor is clamped, because an out-of-range cursor is the only sign
    // of a selection.
    bool const bAllSelected = ruCursor >= uCapacity;
    // A cursor past the text but inside the buffer stands at the text's end.
    if (!bAllSelected && ruCursor > uLength)
        ruCursor = uLength;

    switch (wcCharacter)
    {
    case kwcKeyBackspace:
        if (bAllSelected)
        {
            wszBuffer[0] = 0;
            ruCursor = 0;
        }
        else if (ruCursor > 0)
        {
            // The last step copies the terminator down as well. "abcd" with the cursor at 2
            // becomes "acd" with the cursor at 1.
            for (unsigned int u = ruCursor - 1; u < uLength; ++u)
                wszBuffer[u] = wszBuffer[u + 1];
            --ruCursor;
        }
        return;
    case kwcKeyDelete:
        if (bAllSelected)
        {
            wszBuffer[0] = 0;
            ruCursor = 0;
        }
        else if (ruCursor < uLength)
        {
            // Same shift, starting at the cursor, which stays where it is. At the end of the text
            // there is nothing to remove.
            for (unsigned int u = ruCursor; u < uLength; ++u)
                wszBuffer[u] = wszBuffer[u + 1];
        }
        return;
    case kwcKeyEnd:
        ruCursor = uLength;
        return;
    case kwcKeyHome:
        ruCursor = 0;
        return;
    case kwcKeyLeft:
        // Leaving a selection to the left lands one before the end: 3 for "abcd", and 0 for an
        // empty text.
        if (bAllSelected)
            ruCursor = uLength > 0 ? uLength - 1 : 0;
        else if (ruCursor > 0)
            --ruCursor;
        return;
    case kwcKeyRight:
        // With everything selected this does nothing, so the selection stays.
        if (!bAllSelected && ruCursor < uLength)
            ++ruCursor;
        return;
    case L'`':
        return;
    default:
        break;
    }

    // The number pad codes lie inside the private range, so they must be converted before the test
    // that rejects that range. 0xE00E becomes '3'.
    if (wcCharacter >= kwcKeyNumPad0 && wcCharacter <= kwcKeyNumPad0 + 9)
        wcCharacter = static_cast<wchar_t>(L'0' + (wcCharacter - kwcKeyNumPad0));
    else if (wcCharacter < 32 || (wcCharacter >= kwcKeyPrivateFirst && wcCharacter <= kwcKeyPrivateLast))
        return;

    // Insertion needs room for the character and the terminator.
    if (bAllSelected)
    {
        // A buffer of one character holds just the terminator, so the key is dropped and the
        // selection kept.
        if (uCapacity < 2)
            return;
        wszBuffer[0] = wcCharacter;
        wszBuffer[1] = 0;
        ruCursor = 1;
        return;
    }
    // With capacity 8, a text of 6 still accepts a character (6 + 2 = 8), while a text of 7 is
    // full.
    if (uLength + 2 > uCapacity)
        return;
    // Moves from the end backwards, terminator first, so no character is overwritten before it is
    // copied. Inserting 'c' into "abd" at 2 gives "abcd" with the cursor at 3.
    for (unsigned int u = uLength + 1; u > ruCursor; --u)
        wszBuffer[u] = wszBuffer[u - 1];
    wszBuffer[ruCursor] = wcCharacter;
    ++ruCursor;
}
