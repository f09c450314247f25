#pragma once
// Tolva_Input: the static front for every input device.
//
// Five controller slots (index 0 to 4); each device (a Tolva_Controller)
// registers itself in its constructor and leaves in its destructor. Input is
// polled: once per frame Update lets every device write its key values, and
// every consumer (control maps, menus, the console) reads them afterwards in
// the same frame. Nothing is queued or delivered as an event.
//
// A key's value is 0 when released and up to the key's maximum (normally 1.0)
// when pressed; each half of a stick axis is its own key. A key counts as
// pressed when its value is strictly above its dead zone.
//
//   Tolva_Input::Update();                                   // input step
//   if (Tolva_Input::IsDebouncedKeyPressed(4, Tolva_Standard_Pad::eKEY_A)) ...;
//   float fTurn = Tolva_Input::GetAxisValue(4, eKEY_LSTICK_RIGHT, eKEY_LSTICK_LEFT);
//
// Queries on a controller index above 4, on an empty slot or on a key at or
// beyond the controller's key count answer the neutral value (false, 0, or
// 1.0 for the maximum key value). The key count of a controller also serves
// as its no-key value.
//
// Text entry: UpdateInputBuffer / HandleKeyInput edit a NUL-terminated wide
// string of a fixed capacity in place; special keys are private-range
// characters from 0xE000 (see HandleKeyInput).
//
// Threads: main thread only.

class Tolva_Controller;

// Motion data the game's look input reads; stays zero while no motion
// device writes it.
struct Tolva_GyroData
{
    float m_afRotationRate[3] = {};  // radians per second about x, y, z
    float m_afGravity[3] = {};       // unit vector
    // 0 off; 1 and 2 the two aiming modes, each with its own pair of
    // per-frame rates (vertical, horizontal) in m_afFrameRates[mode - 1].
    unsigned int m_uMode = 0;
    float m_afFrameRates[2][2] = {};
    // The rates are already relative to the device's rest pose.
    bool m_bRelativeSource = false;
};

class Tolva_Input
{
public:
    static constexpr unsigned int kuMaxControllers = 5;

    // Whether the device used last is a touch screen.
    static bool IsLastInputDeviceTouch() { return s_bUsingTouch; }

    // Private-range keys of text entry.
    static constexpr wchar_t kwcKeyBackspace = 8;
    static constexpr wchar_t kwcKeyEnd = 0xE003;
    static constexpr wchar_t kwcKeyHome = 0xE004;
    static constexpr wchar_t kwcKeyLeft = 0xE005;
    static constexpr wchar_t kwcKeyRight = 0xE007;
    static constexpr wchar_t kwcKeyDelete = 0xE00A;
    static constexpr wchar_t kwcKeyNumPad0 = 0xE00B;  // to kwcKeyNumPad0 + 9
    static constexpr wchar_t kwcKeyPrivateFirst = 0xE000;
    static constexpr wchar_t kwcKeyPrivateLast = 0xE02A;

    // Registers the "Player.Using..." console variables, then the platform's
    // own initialisation (which creates this platform's devices).
    static void Initialise();
    static void Shutdown();
    static void Reset();
    static void DebugRender() {}

    // The frame step: every device's update, the last-used device kind and
    // the "Player.Using..." flags.
    static void Update();

    // Slot uIndex (0 to 4; others ignored). Unregister empties the slot.
    static void RegisterController(unsigned int uIndex, Tolva_Controller* pxController);
    static void UnregisterController(unsigned int uIndex);
    // Null above 4 or for an empty slot.
    static Tolva_Controller* GetController(unsigned int uIndex);

    // Whether any device holds a key (axes only with bIncludeAxes). Worked
    // out by the first call of a frame; later calls in the same frame answer
    // that, whatever flag they pass.
    static bool HasAnyKeyBeenPressed(bool bIncludeAxes);
    // Whether any device has a key that went down this frame; every call walks
    // the devices in index order up to the first that has one.
    static bool DebouncedHasAnyKeyBeenPressed(bool bIncludeAxes);

    static bool IsKeyPressed(unsigned int uController, unsigned int uKey);
    // Went down this frame / went up this frame.
    static bool IsDebouncedKeyPressed(unsigned int uController, unsigned int uKey);
    static bool IsDebouncedKeyNotPressed(unsigned int uController, unsigned int uKey);
    static float GetKeyValue(unsigned int uController, unsigned int uKey);
    // value(positive) - value(negative).
    static float GetAxisValue(unsigned int uController, unsigned int uPositiveKey, unsigned int uNegativeKey);
    // The perpendicular axis of the same stick (0 when the key has none).
    static float GetRelatedAxisValue(unsigned int uController, unsigned int uKey);
    static float GetMaxKeyValue(unsigned int uController, unsigned int uKey);
    static float GetDeadZoneForKey(unsigned int uController, unsigned int uKey);
    static unsigned int GetNumKeys(unsigned int uController);

    // Modifier keys: with mask' = uMask, or uModifiers when uMask is 0, true
    // when (uModifiers | mask') <= 511 and the held modifiers masked by mask'
    // equal uModifiers.
    static bool CheckKeyModifiers(unsigned int uModifiers, unsigned int uMask);
    // Whether wcCharacter was struck this frame (A to Z match either case)
    // with those modifiers.
    static bool CheckKeyStrike(wchar_t wcCharacter, unsigned int uModifiers, unsigned int uMask);

    // Answers true for a character its caller handles itself.
    typedef bool (*InputFilter)(wchar_t wcCharacter);
    // Feeds this frame's characters (pwcKeys, uKeyCount) to the text in
    // wszBuffer (uCapacity characters with the terminator): each character
    // the filter does not claim goes through HandleKeyInput.
    static void UpdateInputBuffer(wchar_t* wszBuffer, unsigned int uCapacity, unsigned int& ruCursor,
                                  InputFilter pfnFilter, wchar_t const* pwcKeys, unsigned int uKeyCount);
    // One edit of the text. A cursor at or beyond the capacity means the whole
    // text is selected: the next edit replaces or clears it.
    //   8 backspace, 0xE00A delete, 0xE003 end, 0xE004 home, 0xE005 left,
    //   0xE007 right; 0xE00B to 0xE014 insert the digits 0 to 9; '`', other
    //   characters below 32 and the rest of 0xE000 to 0xE02A are ignored;
    //   anything else is inserted while there is room for it and the
    //   terminator (a full buffer drops it). Nothing is ever written at or
    //   beyond uCapacity.
    static void HandleKeyInput(wchar_t wcCharacter, wchar_t* wszBuffer, unsigned int uCapacity, unsigned int& ruCursor);

    // -----------------------------------------------------------------
    // The platform's half.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static void Platform_Reset();
    static void Platform_EarlyUpdate();
    static void Platform_LateUpdate();
    static bool Platform_IsKeyboardAndMouse(unsigned int uDeviceType);
    static bool Platform_IsTouch(unsigned int uDeviceType);
    static bool Platform_IsGamepad(unsigned int uDeviceType);
    static bool Platform_IsTrackedController(unsigned int uDeviceType);
    // This frame's struck characters; null (count 0) when there are none.
    static wchar_t const* Platform_GetKeyStrikeBuffer(unsigned int* puCount);
    static void Platform_UpdateInputBuffer(wchar_t* wszBuffer, unsigned int uCapacity, unsigned int& ruCursor);

    // The device used last (platform device type) and its controller slot.
    static unsigned int GetLastInputDeviceType() { return s_uLastInputDeviceType; }
    // The platform's gyroscope state (its layer writes it each frame).
    static Tolva_GyroData const& GetGyroData() { return s_GyroData; }
    static Tolva_GyroData& GetGyroDataForPlatform() { return s_GyroData; }
    static unsigned int GetLastControllerIndex() { return s_uLastControllerIndex; }
    static void SetLastInputDeviceType(unsigned int uDeviceType) { s_uLastInputDeviceType = uDeviceType; }
    static void SetLastControllerIndex(unsigned int uIndex) { s_uLastControllerIndex = uIndex; }
    // The kind of the device used last ("Player.Using..." console variables).
    static bool IsUsingMouseAndKeyboard() { return s_bUsingMouseAndKeyboard; }
    static bool IsUsingGamePad() { return s_bUsingGamePad; }
    static bool IsUsingTrackedControllers() { return s_bUsingTrackedControllers; }
    // Characters typed this frame, filled by the platform (null and 0 when none).
    static wchar_t const* GetInputBuffer() { return s_wszInputBuffer; }
    static unsigned int GetInputBufferSize() { return s_uInputBufferSize; }
    // Whether a d-pad reading of two directions keeps only one.
    static bool GetRemoveDpadDiagonals() { return s_bRemoveDpadDiagonals; }
    static void SetRemoveDpadDiagonals(bool bRemove) { s_bRemoveDpadDiagonals = bRemove; }

    // Tests only: the modifier keys held, and the state above as a fresh
    // process has it (controllers are left to their owners).
    static void Test_SetKeyboardModifiers(unsigned int uModifiers) { s_uKeyboardModifiers = uModifiers; }
    static void Test_Reset();

private:
    static Tolva_Controller* s_apxControllers[kuMaxControllers];
    static bool s_bAnyKeyPressedEvaluated;
    static bool s_bAnyKeyPressed;
    static unsigned int s_uLastInputDeviceType;
    static unsigned int s_uLastControllerIndex;
    static bool s_bUsingMouseAndKeyboard;
    static bool s_bUsingGamePad;
    static bool s_bUsingTouch;
    static bool s_bUsingTrackedControllers;
    // Characters typed this frame, filled by the platform (null and 0 when none).
    static wchar_t const* s_wszInputBuffer;
    static unsigned int s_uInputBufferSize;
    // Modifier keys held, filled by the platform.
    static unsigned int s_uKeyboardModifiers;
    static bool s_bRemoveDpadDiagonals;
    static Tolva_GyroData s_GyroData;
};
