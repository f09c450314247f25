#pragma once
// Tolva_Apple_Input: this platform's input devices and the Tolva_Input
// platform operations. Controller slots: 0 keyboard and mouse, 1 touch, 2 and
// 3 the virtual thumbsticks, 4 the gamepad. The player starts on the touch
// screen; afterwards the last device with a held key or axis is the last
// device used.
//
// Threads: main thread.

class Tolva_Apple_Input_Controller;
class Tolva_Controller;
class Tolva_Controller_VirtualThumbstick;

class Tolva_Apple_Input
{
public:
    static void Initialise();
    static void Shutdown();
    static void Reset();
    // Early in the input step: the motion sensor of the last pad (nothing on iOS).
    static void Update();
    // Late in the input step: the last controller with a held key or axis.
    static void UpdateLastDeviceUsed();
    static void UpdateAllowRumble() {}
    // Whether the current cursor may activate a cursor-position mapping: not
    // while a thumbstick holds it, unless the stick took it this very update
    // (the stick then lets go: the touch goes to the on-screen button).
    static bool CheckCursorPositionAgainstVirtualThumbstick(bool bHoldTypeWhileHeld);

    // The controllers made by Initialise (null before it and after Shutdown).
    static Tolva_Apple_Input_Controller* GetTouchController() { return s_pxTouchController; }
    static Tolva_Controller* GetGamepad() { return s_pxGamepad; }
    static Tolva_Controller_VirtualThumbstick* GetThumbstick1() { return s_pxThumbstick1; }
    static Tolva_Controller_VirtualThumbstick* GetThumbstick2() { return s_pxThumbstick2; }
    static Tolva_Controller* GetKeyboardMouse() { return s_pxKeyboardMouse; }
    static bool IsInitialised() { return s_bInitialised; }

private:
    static bool s_bInitialised;
    static bool s_bSearchForNewControllers;
    static Tolva_Apple_Input_Controller* s_pxTouchController;
    static Tolva_Controller* s_pxGamepad;
    static Tolva_Controller_VirtualThumbstick* s_pxThumbstick1;
    static Tolva_Controller_VirtualThumbstick* s_pxThumbstick2;
    static Tolva_Controller* s_pxKeyboardMouse;
};
