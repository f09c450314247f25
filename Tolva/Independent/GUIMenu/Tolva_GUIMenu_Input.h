#pragma once
// What a page hands its active widget each frame: the pointer and this
// frame's menu action bits (bits 0-3 up, down, left, right; bit 30 the
// pointer click).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_GUIMenu_Input
{
    static constexpr unsigned int kuActionClick = 1u << 30;

    Tolva_Vector_2 xPosition; // screen pixels; (0, 0) outside pointer mode
    Tolva_Vector_2 xDelta;
    Tolva_Vector_2 xVelocity;
    Tolva_Vector_2 xPressStart;
    unsigned int uButtons = 0;
    bool bPointerMode = false;
    bool bHeld = false;
    bool bHeldLastFrame = false;
    bool bReleased = false;
};
