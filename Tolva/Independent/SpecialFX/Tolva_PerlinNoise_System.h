#pragma once
// Tolva_PerlinNoise_System: classic gradient noise in one, two and three
// dimensions over a lattice of period 16, for effects, animation and flocks.
// The tables are built once (Initialise, from the shared random generator);
// before that every query answers 0 (all gradients are zero).
//
//   float fDerivative;
//   float n = Tolva_PerlinNoise_System::GetNoise(fTime, &fDerivative);
//   Tolva_Vector_3 xNoise;
//   Tolva_PerlinNoise_System::CalculateNoiseVector(xPoint, fTime, xNoise);
//
// A coordinate c sits at c + 4096 on the lattice. Coordinates past the
// float's integer range are wrapped into the period first; a noise with a
// coordinate that is not finite answers 0.
//
// Threads: Initialise on the main thread before any query; queries from any
// thread (they only read the tables).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_PerlinNoise_System
{
public:
    static constexpr int32_t kiPeriod = 16;
    static constexpr int32_t kiTableSize = 34;

    static void Initialise();
    static bool IsInitialised() { return s_bNoiseInitialised; }

    // One-dimensional noise at x, about -1 to 1; the exact derivative with
    // respect to x goes to pfDerivative when it is not null.
    static float GetNoise(float fX, float* pfDerivative);
    // (noise2(y, z), noise2(z, x), noise2(x, y)).
    static void CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, Tolva_Vector_3& rxOut);
    // (noise3(y, z, t), noise3(z, x, t), noise3(x, y, t)).
    static void CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, float fT, Tolva_Vector_3& rxOut);
    static void CalculateNoiseVector(Tolva_AVector3 const& rxPoint, Tolva_AVector3& rxOut);
    static void CalculateNoiseVector(Tolva_AVector3 const& rxPoint, float fT, Tolva_AVector3& rxOut);

    static float Noise2(float fA, float fB);
    static float Noise3(float fA, float fB, float fC);

    // The tables as built (tests).
    static int32_t GetPermutation(int32_t i) { return s_aiPermutation[i]; }
    static Tolva_Vector_3 const& GetGradient(int32_t i) { return s_axGradients[i]; }

private:
    static inline int32_t s_aiPermutation[kiTableSize] = {};
    static inline Tolva_Vector_3 s_axGradients[kiTableSize] = {};
    static inline bool s_bNoiseInitialised = false;
};
