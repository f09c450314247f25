#pragma once
// Seeded random points and directions for the geometry benches, so each
// bench builds the same scene on every run.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <random>

struct bench_RandomShapes
{
    explicit bench_RandomShapes(unsigned int uSeed) : xEngine(uSeed) {}

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(xEngine); }
    Tolva_Vector_3 Point(float f) { return Tolva_Vector_3(Uniform(-f, f), Uniform(-f, f), Uniform(-f, f)); }
    // A unit vector, evenly spread over directions.
    Tolva_Vector_3 Unit()
    {
        for (;;)
        {
            const Tolva_Vector_3 v = Point(1.0f);
            const float f = v.Magnitude();
            if (f > 0.1f && f <= 1.0f)
                return v / f;
        }
    }

    std::mt19937 xEngine;
};
