/*
 * Collects keyboard and mouse events between updates and turns them into key values once per
 * update. OnKeyChanged passes a key change to BufferScanCode_CPP, which records the key's state
 * and buffers presses; Platform_Update then clears released keys, applies the buffered presses and
 * calls UpdateMouse. The Tolva_Apple_Mouse functions gather position, movement and buttons in the
 * one shared Tolva_Mouse, whose Update hands them over. The keyboard state is static and unlocked,
 * so events and updates must stay on the main thread.
 */
#include "Tolva/Apple/Input/Tolva_Apple_KB_Mouse_Controller.h"

#include "StandIn/GameController/GC_Keyboard.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"
#include "Tolva/Apple/Input/Tolva_Mouse.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

#include <atomic>
#include <cstring>

// 1 while a key is down, by virtual key. It follows the events at once, while the controller's key
// values change only in Platform_Update.
uint32_t Tolva_Apple_KB_Mouse_Controller::g_keyStates[kuNumVirtualKeys] = {};
unsigned char Tolva_Apple_KB_Mouse_Controller::s_aucVK_Buffer[kuBufferSize] = {};
unsigned int Tolva_Apple_KB_Mouse_Controller::s_uVK_BufferIndex = 0;
// One longer than the buffer size, so the terminating 0 still fits after 16 characters.
wchar_t Tolva_Apple_KB_Mouse_Controller::s_wszVK_Buffer_Unicode[kuBufferSize + 1] = {};
unsigned int Tolva_Apple_KB_Mouse_Controller::s_uVK_BufferIndex_Unicode = 0;
// 0 means that the key has no character here, and BufferVirtualKeyDown then tries
// VKCodeToSpecialChar.
wchar_t Tolva_Apple_KB_Mouse_Controller::s_awcVKCodeLookup[kuNumVirtualKeys] = {};
bool Tolva_Apple_KB_Mouse_Controller::s_bVKCodeLookupUsed = false;

// Position i gives the private character 0xE000 + i.
unsigned char const Tolva_Apple_KB_Mouse_Controller::aucTOLVA_PC_SPECIALCHARVKCODES[kuNumSpecialKeys] = {
    19,  33,  34,  35,  36,  37,  38,  39,  40,  45,  46,                        // pause ... delete
    96,  97,  98,  99,  100, 101, 102, 103, 104, 105,                            // keypad 0-9
    106, 107, 0,   109, 110, 111,                                                // keypad * + (none) - . /
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,                  // F1-F12
    124, 125, 126, 127,                                                          // F13-F16
};

Tolva_Mouse Tolva_Mouse::s_xMouse;
bool Tolva_Mouse::s_bUseWindowsCursor = false;
bool Tolva_Mouse::s_bRestrictWindowsCursorToWindow = false;
bool Tolva_Mouse::s_bIgnoreNextFramesInput = false;
bool Tolva_Mouse::s_bIgnoreAlreadyHeldButtons = true;
unsigned int Tolva_Mouse::g_auMouseButtonRemap[kuNumButtons] = {0, 1, 2, 3, 4, 0, 0, 0};
float Tolva_Mouse::s_fMouseXSpeed = 0.0005f;
float Tolva_Mouse::s_fMouseYSpeed = 0.0005f;
float Tolva_Mouse::s_fMouseZSpeed = 5.0f;
bool Tolva_Mouse::s_bDoubleClickLeft = false;
bool Tolva_Mouse::s_bDoubleClickRight = false;

namespace
{
constexpr uint32_t kuCapsLockCode = 57;
constexpr unsigned int kuRightAlt = 165;
constexpr unsigned int kuControl = 17;
constexpr unsigned int kuLeftControl = 162;
std::atomic<int> s_iSoftwareKeyboardStatus{Tolva_Apple_SWKBD::STATUS_NONE};

// Fills the character table during static initialisation. The table itself is zeroed before any
// constructor runs, so its own definition cannot wipe the entries again.
struct LookupInitialiser
{
    LookupInitialiser() { Tolva_Apple_KB_Mouse_Controller::RestoreVKCodeLookup(); }
};
LookupInitialiser s_xLookupInitialiser;

void OnKeyChanged(uint32_t uKeyCode, bool bPressed)
{
    // The key buffers are not locked: only the main queue may fill them.
    if (!Tolva_Thread_System::IsMainThread())
    {
        Tolva_CommandConsole::Printf("Keyboard: key change off the main thread ignored");
        return;
    }
    // Caps Lock has to be dropped here: ScanCodeToVKCode does map code 57, to 20, so a direct call
    // of BufferScanCode_CPP would record it.
    if (uKeyCode == kuCapsLockCode || roviz_bGameCenterViewControllerActive)
        return;
    Tolva_Apple_KB_Mouse_Controller::BufferScanCode_CPP(uKeyCode, bPressed);
}
} // namespace

void Tolva_Apple_KB_Mouse_Controller::RestoreVKCodeLookup()
{
    // Zeroed first so that keys not named below end up without a character, whatever the table
    // held before.
    std::memset(s_awcVKCodeLookup, 0, sizeof s_awcVKCodeLookup);
    for (unsigned int uKey : {3u, 8u, 9u, 13u, 27u, 32u})
        s_awcVKCodeLookup[uKey] = static_cast<wchar_t>(uKey);
    for (unsigned int uKey = '0'; uKey <= '9'; ++uKey)
        s_awcVKCodeLookup[uKey] = static_cast<wchar_t>(uKey);
    for (unsigned int uKey = 'A'; uKey <= 'Z'; ++uKey)
        s_awcVKCodeLookup[uKey] = static_cast<wchar_t>(uKey);
    // Keypad keys give the same digits as the top row: 101 gives '0' + 5, which is '5'.
    for (unsigned int uKey = 96; uKey <= 105; ++uKey)
        s_awcVKCodeLookup[uKey] = static_cast<wchar_t>('0' + (uKey - 96));
    struct Pair
    {
        unsigned char ucKey;
        wchar_t wcCharacter;
    };
    static Pair const s_axPairs[] = {{106, L'*'}, {107, L'+'}, {109, L'-'}, {110, L'.'}, {111, L'/'},
                                     {186, L';'}, {187, L'='}, {188, L','}, {189, L'-'}, {190, L'.'},
                                     {191, L'/'}, {192, L'\''}, {219, L'['}, {220, L'\\'}, {221, L']'},
                                     {222, L'#'}, {223, L'`'}};
    for (Pair const& xPair : s_axPairs)
        s_awcVKCodeLookup[xPair.ucKey] = xPair.wcCharacter;
    s_bVKCodeLookupUsed = false;
}

Tolva_Apple_KB_Mouse_Controller::Tolva_Apple_KB_Mouse_Controller(unsigned int uControllerIndex)
    : Tolva_Controller(uControllerIndex, kuNumKeys, 0)
{
    Tolva_Mouse::GetMouse().Initialise();
    // The states are shared, so creating another instance also clears the keys held for the first
    // one.
    ResetKeyStates();
}

Tolva_Apple_KB_Mouse_Controller::~Tolva_Apple_KB_Mouse_Controller()
{
    Tolva_Mouse::GetMouse().Shutdown();
}

// Answers with the opposite pair: a vertical mouse key gives the horizontal keys and the other way
// round. For other keys it returns false and leaves both references untouched.
bool Tolva_Apple_KB_Mouse_Controller::GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst,
                                                          unsigned int& ruSecond) const
{
    if (uKey == 265 || uKey == 266)
    {
        ruFirst = 267;
        ruSecond = 268;
        return true;
    }
    if (uKey == 267 || uKey == 268)
    {
        ruFirst = 265;
        ruSecond = 266;
        return true;
    }
    return false;
}

// Held keys fall to 0 in the next Platform_Update, which sees their state as 0. Presses already in
// the buffer are kept and still applied.
void Tolva_Apple_KB_Mouse_Controller::ResetKeyStates()
{
    std::memset(g_keyStates, 0, sizeof g_keyStates);
}

// Maps the contiguous runs by offset and the rest by the switch: code 6 gives 'A' + 2, which is
// 'C'. Zero follows nine in these codes, on the top row (39) and on the keypad (98), so both zeros
// need their own case. 0 means no mapping, and no result is above 222, so callers may index the
// key tables with it.
unsigned int Tolva_Apple_KB_Mouse_Controller::ScanCodeToVKCode(uint32_t uKeyCode)
{
    if (uKeyCode >= 4 && uKeyCode <= 29)
        return 'A' + (uKeyCode - 4);
    if (uKeyCode >= 30 && uKeyCode <= 38)
        return '1' + (uKeyCode - 30);
    if (uKeyCode >= 58 && uKeyCode <= 69)
        return 112 + (uKeyCode - 58);
    if (uKeyCode >= 89 && uKeyCode <= 97)
        return 97 + (uKeyCode - 89);
    switch (uKeyCode)
    {
    case 39: return '0';
    case 40: return 13;
    case 41: return 27;
    case 42: return 8;
    case 43: return 9;
    case 44: return 32;
    case 45: return 189;
    case 46: return 187;
    case 47: return 219;
    case 48: return 221;
    case 49: return 220;
    case 50: return 222;
    case 51: return 186;
    case 52: return 192;
    case 53: return 192;
    case 54: return 188;
    case 55: return 190;
    case 56: return 191;
    case 57: return 20;
    case 70: return 44;
    case 71: return 145;
    case 72: return 19;
    case 73: return 45;
    case 74: return 36;
    case 75: return 33;
    case 76: return 46;
    case 77: return 35;
    case 78: return 34;
    case 79: return 39;
    case 80: return 37;
    case 81: return 40;
    case 82: return 38;
    case 83: return 144;
    case 84: return 111;
    case 85: return 106;
    case 86: return 109;
    case 87: return 107;
    case 98: return 96;
    case 99: return 110;
    case 224: return 162;
    case 225: return 160;
    case 226: return 164;
    case 227: return 91;
    case 228: return 163;
    case 229: return 161;
    case 230: return 165;
    case 231: return 92;
    default: return 0;
    }
}

void Tolva_Apple_KB_Mouse_Controller::BufferScanCode_CPP(uint32_t uKeyCode, bool bPressed)
{
    unsigned int const uVirtualKey = ScanCodeToVKCode(uKeyCode);
    if (uVirtualKey == 0)
        return;
    // The state is written even when the buffer is full. A release is not buffered;
    // Platform_Update learns of it from this 0.
    g_keyStates[uVirtualKey] = bPressed ? 1u : 0u;
    if (bPressed)
        BufferVirtualKeyDown(uVirtualKey);
}

void Tolva_Apple_KB_Mouse_Controller::BufferVirtualKeyDown(unsigned int uVirtualKey)
{
    // Both buffers must have room, so a press goes into both or neither. Platform_Update empties
    // only the key buffer; once 16 characters are held, further presses are dropped until
    // ClearVirtualKeyBuffer runs.
    if (uVirtualKey == 0 || uVirtualKey >= kuNumVirtualKeys || s_uVK_BufferIndex >= kuBufferSize ||
        s_uVK_BufferIndex_Unicode >= kuBufferSize)
        return;
    wchar_t wcCharacter = s_awcVKCodeLookup[uVirtualKey];
    if (wcCharacter == 0)
        wcCharacter = VKCodeToSpecialChar(uVirtualKey);
    s_aucVK_Buffer[s_uVK_BufferIndex++] = static_cast<unsigned char>(uVirtualKey);
    // A key with no character at all, such as left shift (160) with the starting table, still
    // takes a place here with 0.
    s_wszVK_Buffer_Unicode[s_uVK_BufferIndex_Unicode++] = wcCharacter;
    s_wszVK_Buffer_Unicode[s_uVK_BufferIndex_Unicode] = 0;
}

uint32_t Tolva_Apple_KB_Mouse_Controller::GetKeyState(unsigned int uVirtualKey)
{
    return uVirtualKey < kuNumVirtualKeys ? g_keyStates[uVirtualKey] : 0;
}

wchar_t Tolva_Apple_KB_Mouse_Controller::GetCharacterFromKey(unsigned int uKey)
{
    return uKey < kuNumVirtualKeys ? s_awcVKCodeLookup[uKey] : 0;
}

wchar_t Tolva_Apple_KB_Mouse_Controller::VKCodeToSpecialChar(unsigned int uVirtualKey)
{
    // The table has a 0 at position 23, which would otherwise answer 0xE017 for "no key". A real
    // match works by position: key 33 is second and gives 0xE001.
    if (uVirtualKey == 0)
        return 0;
    for (unsigned int i = 0; i < kuNumSpecialKeys; ++i)
        if (aucTOLVA_PC_SPECIALCHARVKCODES[i] == uVirtualKey)
            return static_cast<wchar_t>(kwcFirstSpecialCharacter + i);
    return 0;
}

unsigned int Tolva_Apple_KB_Mouse_Controller::GetKeyForCharacter(wchar_t wcCharacter)
{
    // Keys without a character hold 0 in the table, so a search for 0 would match the first of
    // them.
    if (wcCharacter == 0)
        return 0;
    // The lowest key wins when several share a character: with the starting table '5' gives 53 and
    // not keypad 101, but '-' gives keypad 109 and not 189.
    for (unsigned int uKey = 1; uKey < kuNumVirtualKeys; ++uKey)
        if (s_awcVKCodeLookup[uKey] == wcCharacter)
            return uKey;
    return 0;
}

void Tolva_Apple_KB_Mouse_Controller::ClearVKCodeLookup()
{
    s_bVKCodeLookupUsed = true;
    // No entry is 0 after this, so buffered keys get this value and not a special character until
    // RestoreVKCodeLookup runs.
    for (wchar_t& rwcEntry : s_awcVKCodeLookup)
        rwcEntry = static_cast<wchar_t>(272);
}

// Drops waiting presses as well as the text, so a call before Platform_Update loses the keys
// pressed since the last update.
void Tolva_Apple_KB_Mouse_Controller::ClearVirtualKeyBuffer()
{
    s_uVK_BufferIndex = 0;
    s_uVK_BufferIndex_Unicode = 0;
    s_wszVK_Buffer_Unicode[0] = 0;
}

// Go by the count and not by the terminator, since keys without a character leave a 0 in the
// middle. The pointer is to the live buffer, which later presses change.
wchar_t const* Tolva_Apple_KB_Mouse_Controller::GetKeyDownUnicodeBuffer(unsigned int& ruCount)
{
    ruCount = s_uVK_BufferIndex_Unicode;
    return s_wszVK_Buffer_Unicode;
}

void Tolva_Apple_KB_Mouse_Controller::CheckKeyboard_ObjC()
{
    GC::Keyboard* const pxKeyboard = GC::Keyboard::coalescedKeyboard();
    // Tried in every update, so a keyboard that appears later is picked up too. A handler already
    // installed is left in place.
    if (pxKeyboard && !pxKeyboard->keyChangedHandler())
        pxKeyboard->setKeyChangedHandler(&OnKeyChanged);
}

void Tolva_Apple_KB_Mouse_Controller::Platform_Update()
{
    CheckKeyboard_ObjC();
    // Releases are applied before presses. A key pressed and released between two updates has
    // state 0 but is still buffered: it is set to 1 below and cleared here next time. In the
    // reverse order such a tap would be lost.
    for (unsigned int uKey = 1; uKey < kuNumVirtualKeys; ++uKey)
        if (GetKeyValue(uKey) > GetDeadZoneForKey(uKey) && g_keyStates[uKey] == 0)
            SetKeyValue(uKey, 0.0f);
    if (s_uVK_BufferIndex > 0)
    {
        // Needs its own pass, because right alt may come after the control press it cancels: from
        // 162, 165 only 165 is set.
        bool bRightAlt = false;
        for (unsigned int i = 0; i < s_uVK_BufferIndex; ++i)
            bRightAlt = bRightAlt || s_aucVK_Buffer[i] == kuRightAlt;
        for (unsigned int i = 0; i < s_uVK_BufferIndex; ++i)
        {
            unsigned int const uKey = s_aucVK_Buffer[i];
            if (bRightAlt && (uKey == kuControl || uKey == kuLeftControl))
                continue;   // right alt arrives with a control press on some layouts
            SetKeyValue(uKey, 1.0f);
        }
        // Only the key buffer is emptied; the characters stay readable through
        // GetKeyDownUnicodeBuffer.
        s_uVK_BufferIndex = 0;
    }
    UpdateMouse();
}

void Tolva_Apple_KB_Mouse_Controller::UpdateMouse()
{
    // The zeros matter: Tolva_Mouse::Update returns without writing to these arrays when it skips
    // a frame.
    float afMovement[3] = {};
    bool abButtons[Tolva_Mouse::kuNumButtons] = {};
    float afPosition[2] = {};
    Tolva_Mouse::GetMouse().Update(afMovement, abButtons, afPosition);

    // Without mouse events the shared cursor is left to the touch screen.
    bool bReported = afMovement[0] != 0.0f || afMovement[1] != 0.0f || afMovement[2] != 0.0f;
    for (bool bButton : abButtons)
        bReported = bReported || bButton;
    unsigned int const uCursor = Tolva_Cursor::GetCursorIndex();
    // A restricted cursor without the system cursor moves by the deltas. Otherwise the absolute
    // position is used only if the mouse reported something and the selected cursor is active;
    // failing that, the update is a zero move.
    if (Tolva_Mouse::GetRestrictWindowsCursorToWindow() && !Tolva_Mouse::GetUseWindowsCursor())
        Tolva_Cursor::Update(afMovement[0], afMovement[1], uCursor);
    else if (!bReported || (uCursor < Tolva_Cursor::kuNumCursors && !Tolva_Cursor::GetCursorPosInfo(uCursor).m_bActive))
        Tolva_Cursor::Update(0.0f, 0.0f, uCursor);
    else
        Tolva_Cursor::UpdateAbs(afPosition[0], afPosition[1], uCursor);

    for (unsigned int uButton = 0; uButton < 5; ++uButton)
        SetKeyValue(256 + uButton, abButtons[uButton] ? 1.0f : 0.0f);
    for (unsigned int uButton = 5; uButton < 8; ++uButton)
        SetKeyValue(269 + (uButton - 5), abButtons[uButton] ? 1.0f : 0.0f);
    bool const bSwapped = Tolva_Mouse::GetSwapMouseButtons();
    SetKeyValue(bSwapped ? 262 : 261, Tolva_Mouse::GetDoubleClickLeft() ? 1.0f : 0.0f);
    SetKeyValue(bSwapped ? 261 : 262, Tolva_Mouse::GetDoubleClickRight() ? 1.0f : 0.0f);
    // Double clicks are used up here, so each one shows for a single update.
    Tolva_Mouse::SetDoubleClicks(false, false);

    // A frame time of 0 is replaced by 1 to avoid dividing by zero. A movement of 10 at speed
    // 0.0005 over 0.02 seconds gives 0.25.
    float const fFrameTime = Tolva_Timers::GetFrameTime() > 0.0f ? Tolva_Timers::GetFrameTime() : 1.0f;
    float const fX = afMovement[0] * Tolva_Mouse::GetMouseXSpeed() / fFrameTime;
    float const fY = afMovement[1] * Tolva_Mouse::GetMouseYSpeed() / fFrameTime;
    float fZ = afMovement[2] * Tolva_Mouse::GetMouseZSpeed() / fFrameTime;
    fZ = fZ < -1.0f ? -1.0f : fZ > 1.0f ? 1.0f : fZ;
    // Each signed value is split over two keys that are never negative: -0.25 sets 267 to 0.25 and
    // 268 to 0.
    SetKeyValue(268, fX > 0.0f ? fX : 0.0f);
    SetKeyValue(267, fX < 0.0f ? -fX : 0.0f);
    SetKeyValue(266, fY > 0.0f ? fY : 0.0f);
    SetKeyValue(265, fY < 0.0f ? -fY : 0.0f);
    SetKeyValue(263, fZ > 0.0f ? fZ : 0.0f);
    SetKeyValue(264, fZ < 0.0f ? -fZ : 0.0f);
    Tolva_Apple_OS::UpdateCursorVisibility();
}

// ---- mouse -------------------------------------------------------------------------

bool Tolva_Mouse::Initialise()
{
    return true;
}

void Tolva_Mouse::Update(float* pfMovement, bool* pbButtons, float* pfPosition)
{
    if (s_bIgnoreNextFramesInput)
    {
        // Forgotten buttons read as up until they are pressed again; without this flag a held
        // button shows again in the next update.
        if (s_bIgnoreAlreadyHeldButtons)
            m_uButtons = 0;
        s_bIgnoreNextFramesInput = false;
        m_fMoveX = m_fMoveY = m_fWheel = 0.0f;
        return;
    }
    pfMovement[0] = m_fMoveX;
    pfMovement[1] = m_fMoveY;
    pfMovement[2] = m_fWheel;
    for (unsigned int uButton = 0; uButton < kuNumButtons; ++uButton)
        pbButtons[uButton] = (m_uButtons >> uButton) & 1u;
    pfPosition[0] = m_fX;
    pfPosition[1] = m_fY;
    // Movement and wheel add up between updates and must be handed out once only. Buttons and
    // position are states and stay.
    m_fMoveX = m_fMoveY = m_fWheel = 0.0f;
}

void Tolva_Mouse::SetSwapMouseButtons(bool bSwap)
{
    g_auMouseButtonRemap[0] = bSwap ? 1u : 0u;
    g_auMouseButtonRemap[1] = bSwap ? 0u : 1u;
}

bool Tolva_Mouse::GetSwapMouseButtons()
{
    // Entry 0 doubles as the swap flag, so a non-zero target set through SetMouseButtonRemap also
    // reads as swapped.
    return g_auMouseButtonRemap[0] != 0;
}

bool Tolva_Mouse::SetMouseButtonRemap(unsigned int uButton, unsigned int uTarget)
{
    if (uButton >= kuNumButtons || uTarget >= kuNumButtons)
        return false;
    g_auMouseButtonRemap[uButton] = uTarget;
    return true;
}

// Repeats the starting values of the static members, so a change there has to be made here too.
// Position, held buttons and pending movement are not touched.
void Tolva_Mouse::Test_Reset()
{
    s_bUseWindowsCursor = false;
    s_bRestrictWindowsCursorToWindow = false;
    s_bIgnoreNextFramesInput = false;
    s_bIgnoreAlreadyHeldButtons = true;
    unsigned int const auRemap[kuNumButtons] = {0, 1, 2, 3, 4, 0, 0, 0};
    for (unsigned int u = 0; u < kuNumButtons; ++u)
        g_auMouseButtonRemap[u] = auRemap[u];
    SetMouseSpeeds(0.0005f, 0.0005f, 5.0f);
    SetDoubleClicks(false, false);
}

void Tolva_Mouse::SetUseWindowsCursor(bool bUse)
{
    s_bUseWindowsCursor = bUse;
    Tolva_Cursor::SetHideCursor(bUse);
}

namespace
{
bool ToViewport(float fX, float fY, float fContentWidth, float fContentHeight)
{
    // A view without a size yet gives no position.
    if (!(fContentWidth > 0.0f) || !(fContentHeight > 0.0f))
        return false;
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    // Scales from view size to viewport size and turns y round: with a view height of 400 and a
    // viewport height of 800, y 100 becomes 800 - 200 = 600.
    Tolva_Mouse::GetMouse().m_fX = fX * fWidth / fContentWidth;
    Tolva_Mouse::GetMouse().m_fY = fHeight - fY * fHeight / fContentHeight;
    return true;
}
} // namespace

void Tolva_Apple_Mouse::MouseDown(unsigned int uButton, float fX, float fY, float fContentWidth, float fContentHeight)
{
    // ToViewport runs first, so the position is stored even when the button number is out of
    // range.
    if (!ToViewport(fX, fY, fContentWidth, fContentHeight) || uButton >= Tolva_Mouse::kuNumButtons)
        return;
    Tolva_Mouse::GetMouse().m_uButtons |= 1u << uButton;
}

void Tolva_Apple_Mouse::MouseUp(unsigned int uButton, float fX, float fY, float fContentWidth, float fContentHeight)
{
    if (!ToViewport(fX, fY, fContentWidth, fContentHeight) || uButton >= Tolva_Mouse::kuNumButtons)
        return;
    Tolva_Mouse::GetMouse().m_uButtons &= ~((1u << uButton) | 1u);
}

void Tolva_Apple_Mouse::MouseMoved(float fX, float fY, float fDeltaX, float fDeltaY, float fContentWidth,
                                   float fContentHeight)
{
    if (!ToViewport(fX, fY, fContentWidth, fContentHeight))
        return;
    // Added and not assigned, since several events may arrive before the next update.
    Tolva_Mouse::GetMouse().m_fMoveX += fDeltaX;
    Tolva_Mouse::GetMouse().m_fMoveY += fDeltaY;
}

void Tolva_Apple_Mouse::ScrollWheel(float fDeltaZ)
{
    Tolva_Mouse::GetMouse().m_fWheel += fDeltaZ;
}

int Tolva_Apple_SWKBD::GetStatus()
{
    return s_iSoftwareKeyboardStatus.load(std::memory_order_acquire);
}
