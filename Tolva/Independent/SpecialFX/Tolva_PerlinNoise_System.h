#pragma once
// Tolva_PerlinNoise_System: smooth gradient noise for effects, animation
// and flocks. Placeholder until the noise tables are built: every query
// answers the noise that a test installed with Test_SetNoise, otherwise 0
// (and the zero vector), so that callers already run their real paths.
//
//   float n = Tolva_PerlinNoise_System::GetNoise(fTime, nullptr);
//   Tolva_Vector_3 xNoise;
//   Tolva_PerlinNoise_System::CalculateNoiseVector(xPoint, xNoise);
//
// Threads: any thread (pure functions of their arguments); Test_SetNoise
// only while nothing queries.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_PerlinNoise_System
{
public:
    using Noise1D = float (*)(float);
    using NoiseVector = Tolva_Vector_3 (*)(Tolva_Vector_3 const&);

    static void Initialise() {}
    // One-dimensional noise at x; the derivative (may be null) gets 0.
    static float GetNoise(float fX, float* pfDerivative)
    {
        if (pfDerivative)
            *pfDerivative = 0.0f;
        return s_pfnNoise1D ? s_pfnNoise1D(fX) : 0.0f;
    }
    static void CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3& rxOut)
    {
        rxOut = s_pfnNoiseVector ? s_pfnNoiseVector(rxPoint) : Tolva_Vector_3();
    }

    // Tests only: the noise the queries answer (null: none).
    static void Test_SetNoise(Noise1D pfnNoise1D, NoiseVector pfnNoiseVector)
    {
        s_pfnNoise1D = pfnNoise1D;
        s_pfnNoiseVector = pfnNoiseVector;
    }

private:
    static inline Noise1D s_pfnNoise1D = nullptr;
    static inline NoiseVector s_pfnNoiseVector = nullptr;
};
