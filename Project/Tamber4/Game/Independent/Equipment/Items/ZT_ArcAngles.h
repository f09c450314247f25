#pragma once
// The yaw, pitch and roll of an orientation and back, as the aiming arc and
// the launch velocity take them: columns are the axes (0 right, 1 down, 2
// forward), "up" is -y, a positive pitch points upwards.
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <algorithm>
#include <cmath>

namespace ZT_ArcAngles
{
struct Angles
{
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fRoll = 0.0f;
};

// Yaw, pitch and roll of an orientation (m in row order; m[5] is the y of
// the forward axis).
inline Angles AnglesOf(Tolva_Matrix_3x3 const& rxM)
{
    float const* m = rxM.m;
    Angles x;
    if (m[5] <= -1.0f)
    {
        x.m_fYaw = std::atan2(m[1], m[7]);
        x.m_fPitch = Tolva_Maths::HalfPi;
    }
    else if (m[5] >= 1.0f)
    {
        x.m_fYaw = std::atan2(-m[6], m[0]);
        x.m_fPitch = -Tolva_Maths::HalfPi;
    }
    else
    {
        x.m_fPitch = std::asin(std::clamp(-m[5], -1.0f, 1.0f));
        x.m_fYaw = std::atan2(m[2], m[8]);
        x.m_fRoll = std::atan2(m[3], m[4]);
    }
    return x;
}

// The orientation of (yaw, pitch, roll): AnglesOf's inverse.
inline Tolva_Matrix_3x3 OrientationOf(float fYaw, float fPitch, float fRoll)
{
    float const sy = std::sin(fYaw), cy = std::cos(fYaw);
    float const sp = std::sin(fPitch), cp = std::cos(fPitch);
    float const sr = std::sin(fRoll), cr = std::cos(fRoll);
    return Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(cy * cr + sr * sy * sp, sr * cp, sr * cy * sp - sy * cr),
                                         Tolva_Vector_3(sy * sp * cr - cy * sr, cr * cp, sy * sr + cr * cy * sp),
                                         Tolva_Vector_3(sy * cp, -sp, cy * cp));
}
inline Tolva_Matrix_3x3 OrientationOfDirection(Tolva_Vector_3 const& rxDirection)
{
    Tolva_Matrix_3x3 x;
    Tolva_Maths::OrientationFromDirection(x, rxDirection);
    return x;
}
} // namespace ZT_ArcAngles
