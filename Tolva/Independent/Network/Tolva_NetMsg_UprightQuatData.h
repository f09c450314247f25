#pragma once
// Tolva_NetMsg_UprightQuatData: a rotation about the vertical axis in one
// 16-bit word: bits 1-15 the yaw in 32768ths of a turn, bit 0 set when the
// quaternion's y is negative (so that the sign of y and w comes back).
//
// Threads: no shared state.
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_NetMsg_UprightQuatData
{
public:
    void FromQuat(Tolva_Quat const& xQuat);
    void ToQuat(Tolva_Quat& xQuat) const;

    unsigned short usCode = 0;
};
