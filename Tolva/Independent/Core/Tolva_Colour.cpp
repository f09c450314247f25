#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <cmath>

Tolva_HSLA Tolva_HSLA::Lerp(const Tolva_HSLA& from, const Tolva_HSLA& to, float t)
{
    auto clamp01 = [](float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); };
    float d = std::fmod(to.h - from.h, 1.0f);
    if (d >= 0.5f)
        d -= 1.0f;
    else if (d < -0.5f)
        d += 1.0f;
    float h = std::fmod(from.h + d * t, 1.0f);
    if (h < 0.0f)
        h += 1.0f;
    else if (h >= 1.0f)
        h -= 1.0f;
    return {h, clamp01(from.s + (to.s - from.s) * t), clamp01(from.l + (to.l - from.l) * t),
            clamp01(from.a + (to.a - from.a) * t)};
}
