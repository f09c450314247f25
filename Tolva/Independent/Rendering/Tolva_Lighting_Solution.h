#pragma once
// Tolva_Lighting_Solution: the lighting of one object (an animation, a
// particle effect) at its sample position. The baked static part and whether
// the sun reaches the position are kept until the object moves by more than
// about 0.16 (squared 0.025); the dynamic lights are sampled every time.
//
//   pxSolution->SetPosition(xCentre);
//   pxSolution->RecalculateLighting(true, true); // publishes for the draw
//
// Threads: the thread that updates or draws the object, one object at a
// time; dynamic sampling needs the frozen light set.
#include <cstdint>

#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Photon;

class Tolva_Lighting_Solution
{
public:
    static constexpr uint8_t kuStaticValid = 0x01;
    static constexpr uint8_t kuSunVisible = 0x02;
    static constexpr uint8_t kuSunKnown = 0x04;
    static constexpr float kfMoveThresholdSqd = 0.025f;

    Tolva_Lighting_Solution() { Reset(); }
    void Reset();
    // A move under the threshold changes nothing (the old position stays);
    // a larger one forgets the static part and the sun test.
    void SetPosition(Tolva_Vector_3 const& xPoint);
    // Publishes the object's lighting in Tolva_GI_Solution's per-thread
    // values (the active cascade sun).
    void RecalculateLighting(bool bUseStatic, bool bUseDynamic);
    // The lighting into rxOut (the procedural sky's sun).
    void RecalculateLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, bool bUseStatic, bool bUseDynamic,
                             bool bUseSun);
    void RecalculateStaticLighting();
    // Dynamic lights, and the active cascade sun when asked.
    void RecalculateDynamicLighting(Tolva_SphericalHarmonics_Order2_RGB& rxOut, bool bUseSun);

    Tolva_SphericalHarmonics_Order2_RGB const& GetStaticIrradiance() const { return m_xStaticIrradiance; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    uint8_t GetFlags() const { return m_uFlags; }

private:
    // The sun's sample (already scaled for irradiance) when it reaches the
    // position; the test runs once per position.
    void AddSun(Tolva_SphericalHarmonics_Order2_RGB& rxOut, Tolva_Photon const* pxSun);

    Tolva_SphericalHarmonics_Order2_RGB m_xStaticIrradiance;
    Tolva_Vector_3 m_xPosition;
    uint8_t m_uFlags = 0;
};
