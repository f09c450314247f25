#pragma once
// Tolva_Apple_KB_Mouse_Controller: the hardware keyboard and the mouse as
// controller 0 (device type 0), 272 keys:
//   0-255 virtual keys (Windows-style numbers; 0 never set), 256-260 mouse
//   buttons 0-4, 261/262 double clicks, 263/264 wheel up/down, 265/266 mouse
//   up/down, 267/268 mouse left/right (axes), 269-271 mouse buttons 5-7.
// The keyboard's key changes (HID usage codes) arrive on the main queue and
// are translated to virtual keys and buffered (16 a frame, with their
// characters); a key reads 1.0 from the update after its press to the
// update after its release. Right alt drops control from the same frame;
// Caps Lock is ignored. Nothing feeds the mouse on this platform, so its keys
// stay 0 unless a mouse event source calls Tolva_Apple_Mouse.
//
// Threads: main thread (the key handler asserts it).

#include "Tolva/Independent/Input/Tolva_Controller.h"

#include <cstdint>

class Tolva_Apple_KB_Mouse_Controller : public Tolva_Controller
{
public:
    static constexpr unsigned int kuNumKeys = 272;
    static constexpr unsigned int kuNumVirtualKeys = 256;
    static constexpr unsigned int kuBufferSize = 16;
    static constexpr unsigned int kuNumSpecialKeys = 43;
    static constexpr wchar_t kwcFirstSpecialCharacter = 0xE000;

    explicit Tolva_Apple_KB_Mouse_Controller(unsigned int uControllerIndex = 0);
    ~Tolva_Apple_KB_Mouse_Controller() override;

    bool IsAxis(unsigned int uKey) const override { return uKey >= 265 && uKey <= 268; }
    bool GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst, unsigned int& ruSecond) const override;
    float GetDeadZoneForKey(unsigned int) const override { return 0.0f; }
    float GetMaxKeyValue(unsigned int uKey) const override { return IsAxis(uKey) ? 1e30f : 1.0f; }
    void Platform_Update() override;

    // Keyboard state (shared by every instance: one keyboard).
    static void ResetKeyStates();
    static void BufferScanCode_CPP(uint32_t uKeyCode, bool bPressed);
    static void BufferVirtualKeyDown(unsigned int uVirtualKey);
    static unsigned int ScanCodeToVKCode(uint32_t uKeyCode);
    static uint32_t GetKeyState(unsigned int uVirtualKey);
    static wchar_t GetCharacterFromKey(unsigned int uKey);
    static wchar_t GetCharacterFromVKCode(unsigned int uVirtualKey) { return GetCharacterFromKey(uVirtualKey); }
    static wchar_t VKCodeToSpecialChar(unsigned int uVirtualKey);
    // The first virtual key whose lookup character is c; 0 when none.
    static unsigned int GetKeyForCharacter(wchar_t wcCharacter);
    static void HandleKeyboardChange() { ClearVKCodeLookup(); }
    static void ClearVKCodeLookup();
    static void ClearVirtualKeyBuffer();
    static wchar_t const* GetKeyDownUnicodeBuffer(unsigned int& ruCount);
    static unsigned int GetBufferedKeyCount() { return s_uVK_BufferIndex; }
    // Installs the keyboard's key handler when it has none yet.
    static void CheckKeyboard_ObjC();
    // Back to the key-to-character table a process starts with (tests).
    static void RestoreVKCodeLookup();

    static unsigned char const aucTOLVA_PC_SPECIALCHARVKCODES[kuNumSpecialKeys];

private:
    static uint32_t g_keyStates[kuNumVirtualKeys];
    static unsigned char s_aucVK_Buffer[kuBufferSize];
    static unsigned int s_uVK_BufferIndex;
    static wchar_t s_wszVK_Buffer_Unicode[kuBufferSize + 1];
    static unsigned int s_uVK_BufferIndex_Unicode;
    static wchar_t s_awcVKCodeLookup[kuNumVirtualKeys];
    static bool s_bVKCodeLookupUsed;

    void UpdateMouse();

    uint32_t m_uReserved = 0;
};
