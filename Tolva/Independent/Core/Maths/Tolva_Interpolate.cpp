#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"

#include <cmath>

float Tolva_Interpolate::GetInverseCurveValue(float t, int iType)
{
    switch (iType)
    {
    case CURVE_EASE_IN:
        return std::sqrt(t);
    case CURVE_EASE_OUT:
        return 1.0f - std::sqrt(1.0f - t);
    case CURVE_EASE_IN_OUT:
    {
        // The root of the smooth-step cubic in 0..1 (trigonometric form);
        // the factor is the single-precision constant just below one third.
        constexpr float kfThird = 0.33333298563957214f;
        const float fRoot = std::sqrt(std::fmax(t - t * t, 0.0f));
        return 0.5f + std::cos((std::atan2(2.0f * fRoot, 1.0f - 2.0f * t) - 6.2831855f) * kfThird);
    }
    default:
        return t;
    }
}
