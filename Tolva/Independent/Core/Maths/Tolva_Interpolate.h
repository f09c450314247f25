#pragma once
// Tolva_Interpolate: the easing curves of the interpolators, each mapping
// 0..1 onto 0..1.
//   CURVE_LINEAR        t
//   CURVE_EASE_IN       t^2
//   CURVE_EASE_OUT      t (2 - t)
//   CURVE_EASE_IN_OUT   t^2 (3 - 2t) (smooth step)
// Any other value behaves as linear.
//
// Threads: any thread; the functions keep no state.

class Tolva_Interpolate
{
public:
    enum CURVE_TYPE : int
    {
        CURVE_LINEAR = 0,
        CURVE_EASE_IN = 1,
        CURVE_EASE_OUT = 2,
        CURVE_EASE_IN_OUT = 3,
    };

    // In the header: every interpolator step asks it, twice.
    static float GetCurveValue(float t, int iType)
    {
        switch (iType)
        {
        case CURVE_EASE_IN:
            return t * t;
        case CURVE_EASE_OUT:
            return t * (2.0f - t);
        case CURVE_EASE_IN_OUT:
            return t * t * (3.0f - 2.0f * t);
        default:
            return t;
        }
    }
    // The t that GetCurveValue maps onto the given value.
    static float GetInverseCurveValue(float fValue, int iType);
};
