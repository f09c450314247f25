#pragma once
// Tolva_SphericalHarmonics_Order2_RGB: linear (two-band) spherical harmonics
// of red, green and blue light, each as (c0, cx, cy, cz). Lighting evaluates
// them per direction; scattering flattens them towards ambient.
//
// Threads: values only.

#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>
#include <cstring>

class Tolva_SphericalHarmonics_Order2_RGB
{
public:
    float afCoefficients[12] = {}; // red c0 cx cy cz, green ..., blue ...

    // Each channel max(0, c0 + (cx, cy, cz) . dir); alpha 1.
    void EvaluateInDirection(const Tolva_Vector_3& dir, Tolva_RGBA& out) const
    {
        float afChannel[3];
        for (int i = 0; i < 3; ++i)
        {
            const float* c = &afCoefficients[4 * i];
            const float f = c[0] + c[1] * dir.x + c[2] * dir.y + c[3] * dir.z;
            afChannel[i] = f > 0.0f ? f : 0.0f;
        }
        out = Tolva_RGBA(afChannel[0], afChannel[1], afChannel[2], 1.0f);
    }
    // Moves the fraction fScatter of each channel's directional part into
    // its constant part.
    void Scatter(float fScatter)
    {
        for (int i = 0; i < 3; ++i)
        {
            float* c = &afCoefficients[4 * i];
            c[0] += fScatter * std::sqrt(c[1] * c[1] + c[2] * c[2] + c[3] * c[3]);
            for (int j = 1; j < 4; ++j)
                c[j] *= 1.0f - fScatter;
        }
    }
    // The luminance-weighted linear part (0.3 red, 0.59 green, 0.11 blue),
    // normalised unless its length is 0.
    void GetBrightestDirection(Tolva_Vector_3& rxDirection) const
    {
        float af[3];
        for (int k = 1; k <= 3; ++k)
            af[k - 1] = 0.3f * afCoefficients[k] + 0.59f * afCoefficients[4 + k] + 0.11f * afCoefficients[8 + k];
        rxDirection = Tolva_Vector_3(af[0], af[1], af[2]);
        if (rxDirection.MagnitudeSqd() > 0.0f)
            rxDirection.Normalise();
    }
    // A light of colour (r, g, b) arriving from direction d: per channel the
    // constant term takes the value, the linear terms the value times d.
    void AddSampleForDirection(float fRed, float fGreen, float fBlue, const Tolva_Vector_3& d)
    {
        const float afValue[3] = {fRed, fGreen, fBlue};
        for (int i = 0; i < 3; ++i)
        {
            float* c = &afCoefficients[4 * i];
            c[0] += afValue[i];
            c[1] += afValue[i] * d.x;
            c[2] += afValue[i] * d.y;
            c[3] += afValue[i] * d.z;
        }
    }
    // Radiance samples to irradiance: constant terms times 4/17, linear
    // terms times 8/17.
    static constexpr float kfIrradianceConstantScale = 0.23529412f;
    static constexpr float kfIrradianceLinearScale = 0.47058827f;
    void ScaleCoefficientsForIrradiance()
    {
        for (int i = 0; i < 12; ++i)
            afCoefficients[i] *= (i % 4 == 0) ? kfIrradianceConstantScale : kfIrradianceLinearScale;
    }
    Tolva_SphericalHarmonics_Order2_RGB& operator+=(const Tolva_SphericalHarmonics_Order2_RGB& o)
    {
        for (int i = 0; i < 12; ++i)
            afCoefficients[i] += o.afCoefficients[i];
        return *this;
    }
    // Bitwise equality of all twelve floats.
    bool operator==(const Tolva_SphericalHarmonics_Order2_RGB& o) const
    {
        return std::memcmp(afCoefficients, o.afCoefficients, sizeof afCoefficients) == 0;
    }
    bool operator!=(const Tolva_SphericalHarmonics_Order2_RGB& o) const { return !(*this == o); }
};
