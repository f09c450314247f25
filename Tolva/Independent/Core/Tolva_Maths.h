#pragma once
// The engine's maths value types and their named constants. Include this
// header, or one of the narrower ones it gathers:
//
//   Tolva_Vector.h   Tolva_Vector_2, Tolva_Vector_3, Tolva_AVector3, Tolva_AVector4
//   Tolva_Matrix.h   Tolva_Matrix_3x3, Tolva_AMatrix3x3, Tolva_AMatrix4x4
//   Tolva_Quat.h     Tolva_Quat, Tolva_Euler_3
//   Tolva_Colour.h   Tolva_RGBA
//   Tolva_Bounds.h   Tolva_Bounding_Box, Tolva_Bounding_Rectangle
//
// Axes: x is right, y is down, z is forward. Everything here is a plain value
// type: inline, no allocation, no state, safe on any thread.

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Maths
{
public:
    // Single-precision angles as the engine uses them (2 pi = 6.2831855).
    static constexpr float Pi = 3.14159265f;
    static constexpr float TwoPi = 6.2831855f;
    static constexpr float HalfPi = 1.5707964f;

    // Axis directions (the y axis points down).
    static constexpr Tolva_Vector_3 RightVector3{1.0f, 0.0f, 0.0f};
    static constexpr Tolva_Vector_3 LeftVector3{-1.0f, 0.0f, 0.0f};
    static constexpr Tolva_Vector_3 DownVector3{0.0f, 1.0f, 0.0f};
    static constexpr Tolva_Vector_3 UpVector3{0.0f, -1.0f, 0.0f};
    static constexpr Tolva_Vector_3 ForwardVector3{0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Vector_3 BackwardVector3{0.0f, 0.0f, -1.0f};

    static constexpr Tolva_Vector_2 ZeroVector2{0.0f, 0.0f};
    static constexpr Tolva_Vector_3 ZeroVector3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector3 ZeroAVector3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector4 ZeroAVector4W0{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr Tolva_AVector4 ZeroAVector4W1{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Euler_3 ZeroEuler3{0.0f, 0.0f, 0.0f};
    static constexpr Tolva_Quat IdentityQuat{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr Tolva_Matrix_3x3 IdentityMatrix3x3{};
    static constexpr Tolva_AMatrix3x3 IdentityAMatrix3x3{};
    static constexpr Tolva_AMatrix4x4 IdentityAMatrix4x4{};
};
