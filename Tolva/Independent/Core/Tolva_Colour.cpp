/*
 * Blends HSL colours along the hue circle and converts HSV colours to RGB by sixths of that
 * circle. Both work on their inputs alone.
 */
#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <cmath>

Tolva_HSLA Tolva_HSLA::Lerp(const Tolva_HSLA& from, const Tolva_HSLA& to, float t)
{
    auto clamp01 = [](float f) { return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); };
    // From hue 0.9 to 0.1 the difference is -0.8, wrapped to 0.2, so t = 0.25 gives about 0.95
    // instead of moving back through 0.5.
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

Tolva_RGBA Tolva_HSVA::ToTolvaRGBA() const
{
    if (v == 0.0f)
        return {0.0f, 0.0f, 0.0f, a};
    if (s == 0.0f)
        return {v, v, v, a};
    float const fHue = h >= 1.0f ? 0.0f : h;
    // Hue 0.75 gives sector 4 and f = 0.5, so the result is (t, p, v).
    int const i = static_cast<int>(6.0f * fHue);
    float const f = 6.0f * fHue - static_cast<float>(i);
    float const p = v * (1.0f - s);
    float const q = v * (1.0f - s * f);
    float const t = v * (1.0f - s * (1.0f - f));
    switch (i)
    {
    case 0: return {v, t, p, a};
    case 1: return {q, v, p, a};
    case 2: return {p, v, t, a};
    case 3: return {p, q, v, a};
    case 4: return {t, p, v, a};
    default: return {v, p, q, a};
    }
}
