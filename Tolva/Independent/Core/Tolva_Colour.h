#pragma once
// Tolva_RGBA: a colour of four floats, red, green, blue, alpha, nominally in
// 0 to 1 (lighting and HDR values may exceed 1). 16 bytes, stored as the four
// floats in that order. Default construction gives (0, 0, 0, 0).
//
// Packed colours of debug drawing, quads and text are 32-bit 0xAARRGGBB.
// Packing takes each component times 255, truncated toward zero; components
// are clamped to 0 to 1 first, so an HDR or negative value saturates instead
// of spilling into the neighbouring byte. Unpacking gives byte / 255.
//
// Threads: no shared state; any thread may use its own values.

#include <cstddef>
#include <cstdint>
#include <type_traits>

class Tolva_RGBA
{
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Tolva_RGBA() = default;
    constexpr Tolva_RGBA(float fRed, float fGreen, float fBlue, float fAlpha) : r(fRed), g(fGreen), b(fBlue), a(fAlpha) {}

    static constexpr Tolva_RGBA FromARGB(uint32_t uARGB)
    {
        constexpr float fScale = 1.0f / 255.0f;
        return {static_cast<float>((uARGB >> 16) & 0xFFu) * fScale, static_cast<float>((uARGB >> 8) & 0xFFu) * fScale,
                static_cast<float>(uARGB & 0xFFu) * fScale, static_cast<float>(uARGB >> 24) * fScale};
    }
    constexpr uint32_t ToARGB() const
    {
        return (ToByte(a) << 24) | (ToByte(r) << 16) | (ToByte(g) << 8) | ToByte(b);
    }

    constexpr Tolva_RGBA operator+(const Tolva_RGBA& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Tolva_RGBA operator-(const Tolva_RGBA& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Tolva_RGBA operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
    // Per-channel product (tinting).
    constexpr Tolva_RGBA operator*(const Tolva_RGBA& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Tolva_RGBA& operator+=(const Tolva_RGBA& o) { return *this = *this + o; }
    constexpr Tolva_RGBA& operator*=(float f) { return *this = *this * f; }
    constexpr Tolva_RGBA& operator*=(const Tolva_RGBA& o) { return *this = *this * o; }
    constexpr bool operator==(const Tolva_RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Tolva_RGBA& o) const { return !(*this == o); }

    // a + (b - a) t per channel; t is not clamped.
    static constexpr Tolva_RGBA Lerp(const Tolva_RGBA& from, const Tolva_RGBA& to, float t)
    {
        return from + (to - from) * t;
    }

private:
    // Clamped to 0..1, times 255, truncated. NaN packs as 0.
    static constexpr uint32_t ToByte(float f)
    {
        if (!(f > 0.0f))
            return 0u;
        if (f >= 1.0f)
            return 255u;
        return static_cast<uint32_t>(f * 255.0f);
    }
};

constexpr Tolva_RGBA operator*(float f, const Tolva_RGBA& c) { return c * f; }

// Hue, saturation, lightness (value), alpha, each 0 to 1; the hue wraps (1
// is the same hue as 0). 16 bytes each.
class Tolva_HSLA
{
public:
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
    float a = 0.0f;

    constexpr Tolva_HSLA() = default;
    constexpr Tolva_HSLA(float fHue, float fSaturation, float fLightness, float fAlpha)
        : h(fHue), s(fSaturation), l(fLightness), a(fAlpha)
    {
    }
    constexpr bool operator==(const Tolva_HSLA& o) const { return h == o.h && s == o.s && l == o.l && a == o.a; }

    // The hue the short way round the circle (a difference of exactly half
    // a turn goes downwards), the others linearly; all clamped to 0..1.
    static Tolva_HSLA Lerp(const Tolva_HSLA& from, const Tolva_HSLA& to, float t);
};

class Tolva_HSVA
{
public:
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    float a = 0.0f;

    constexpr Tolva_HSVA() = default;
    constexpr Tolva_HSVA(float fHue, float fSaturation, float fValue, float fAlpha)
        : h(fHue), s(fSaturation), v(fValue), a(fAlpha)
    {
    }
    constexpr bool operator==(const Tolva_HSVA& o) const { return h == o.h && s == o.s && v == o.v && a == o.a; }

    // Standard HSV to RGB: value 0 is black, saturation 0 grey; a hue of 1
    // or more is taken as 0. Alpha is copied.
    Tolva_RGBA ToTolvaRGBA() const;
};

static_assert(sizeof(Tolva_RGBA) == 16 && alignof(Tolva_RGBA) == 4);
static_assert(offsetof(Tolva_RGBA, r) == 0 && offsetof(Tolva_RGBA, a) == 12);
static_assert(std::is_trivially_copyable_v<Tolva_RGBA> && std::is_standard_layout_v<Tolva_RGBA>);
