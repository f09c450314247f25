#pragma once
// Tolva_Standard_Pad: the portable twin-stick gamepad layout (24 keys) that
// platform gamepads derive from. Each half of a stick axis is its own key;
// keys 16 to 23 are the axis keys, and each stick axis names the two keys of
// its perpendicular axis as its related pair.
//
// Threads: main thread only.
#include "Tolva/Independent/Input/Tolva_Controller.h"

class Tolva_Standard_Pad : public Tolva_Controller
{
public:
    enum KEY : unsigned int
    {
        eKEY_A = 0,
        eKEY_B = 1,
        eKEY_X = 2,
        eKEY_Y = 3,
        eKEY_DPAD_UP = 4,
        eKEY_DPAD_DOWN = 5,
        eKEY_DPAD_LEFT = 6,
        eKEY_DPAD_RIGHT = 7,
        eKEY_MENU = 8,
        eKEY_OPTIONS = 9,
        eKEY_LEFT_SHOULDER = 10,
        eKEY_LEFT_TRIGGER = 11,
        eKEY_LEFT_STICK_CLICK = 12,
        eKEY_RIGHT_SHOULDER = 13,
        eKEY_RIGHT_TRIGGER = 14,
        eKEY_RIGHT_STICK_CLICK = 15,
        eKEY_LSTICK_UP = 16,
        eKEY_LSTICK_DOWN = 17,
        eKEY_LSTICK_LEFT = 18,
        eKEY_LSTICK_RIGHT = 19,
        eKEY_RSTICK_UP = 20,
        eKEY_RSTICK_DOWN = 21,
        eKEY_RSTICK_LEFT = 22,
        eKEY_RSTICK_RIGHT = 23,
        eNUM_KEYS = 24,
    };

    Tolva_Standard_Pad(unsigned int uControllerIndex, unsigned int uDeviceType)
        : Tolva_Controller(uControllerIndex, eNUM_KEYS, uDeviceType)
    {
    }

    bool IsStandardPad() const override { return true; }
    bool IsAxis(unsigned int uKey) const override { return uKey >= eKEY_LSTICK_UP && uKey <= eKEY_RSTICK_RIGHT; }
    bool GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst, unsigned int& ruSecond) const override;
};
