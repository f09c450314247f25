#pragma once
// Tolva_SimplexNoise_System: three-dimensional simplex noise (skew 1/3,
// unskew 1/6, kernel radius squared 0.6, the twelve cube-edge gradients).
// The permutation is built once (Initialise, from the shared random
// generator).
//
//   Tolva_Vector_3 xNoise;
//   Tolva_SimplexNoise_System::CalculateNoiseVector(xPoint, fTime, xNoise);
//
// Points past the float's integer range are wrapped into the lattice's
// period first; a point that is not finite answers 0.
//
// Threads: Initialise on the main thread before any query; queries from any
// thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_SimplexNoise_System
{
public:
    static void Initialise();
    static bool IsInitialised();

    static float GetNoise(Tolva_Vector_3 const& rxPoint) { return GetNoise(rxPoint.x, rxPoint.y, rxPoint.z); }
    // Two-dimensional simplex noise is not offered: 0.
    static float GetNoise(Tolva_Vector_2 const&) { return 0.0f; }
    static float GetNoise(float fX, float fY, float fZ);
    // (noise(y, z, t), noise(z, x, t), noise(x, y, t)).
    static void CalculateNoiseVector(Tolva_Vector_3 const& rxPoint, float fT, Tolva_Vector_3& rxOut);
    static void CalculateNoiseVector(Tolva_AVector3 const& rxPoint, float fT, Tolva_AVector3& rxOut);
    // Without a time there is no noise vector: zero.
    static void CalculateNoiseVector(Tolva_Vector_3 const&, Tolva_Vector_3& rxOut) { rxOut = Tolva_Vector_3(); }
    static void CalculateNoiseVector(Tolva_AVector3 const&, Tolva_AVector3& rxOut) { rxOut = Tolva_AVector3(); }

    // The permutation as built (tests).
    static int GetPermutation(int i);
};
