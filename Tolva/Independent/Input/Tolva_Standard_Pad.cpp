/*
 * Maps a stick direction to the two keys of the same stick's other axis: key 16 (left stick up)
 * answers 18 and 19, its left and right.
 */
#include "Tolva/Independent/Input/Tolva_Standard_Pad.h"

bool Tolva_Standard_Pad::GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst, unsigned int& ruSecond) const
{
    switch (uKey)
    {
    case eKEY_LSTICK_UP:
    case eKEY_LSTICK_DOWN:
        ruFirst = eKEY_LSTICK_LEFT;
        ruSecond = eKEY_LSTICK_RIGHT;
        return true;
    case eKEY_LSTICK_LEFT:
    case eKEY_LSTICK_RIGHT:
        ruFirst = eKEY_LSTICK_UP;
        ruSecond = eKEY_LSTICK_DOWN;
        return true;
    case eKEY_RSTICK_UP:
    case eKEY_RSTICK_DOWN:
        ruFirst = eKEY_RSTICK_LEFT;
        ruSecond = eKEY_RSTICK_RIGHT;
        return true;
    case eKEY_RSTICK_LEFT:
    case eKEY_RSTICK_RIGHT:
        ruFirst = eKEY_RSTICK_UP;
        ruSecond = eKEY_RSTICK_DOWN;
        return true;
    // Buttons and d-pad keys have no pair; both outputs keep the caller's values.
    default:
        return false;
    }
}
