// The per-frame client update of 500 dynamic lights whose colour follows a
// cycling colour curve (tint and range), a flicker curve and random blinking.
//
//   Tolva:    Tolva_ClientEntity_DynamicLight::Update on each light: the
//             ramp and fade step, the colour of the frame from the curves,
//             flicker and blinking, then colour and range into its photon.
//   Baseline: a plain array of structs holding the same parameters, curves
//             and photon pointers, evaluating the same curves and random
//             draws and writing the same photon fields.
#include "Bench/bench_EntityWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench_dynamic_lights
{
constexpr int kiLights = 500;
constexpr float kfFrame = 1.0f / 30.0f;

// The clock moves by one frame per iteration.
struct Clock
{
    // Sets the engine's global clock, which must happen before the lights are updated. The
    // baseline computes from its own fNow but makes the same calls, so their cost falls on both
    // sides.
    static void Set(float fNow)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        Tolva_TimersTestAccess::SetFrameTime(kfFrame);
        Tolva_Timers::SetGameTimeScale(1.0f);
    }
};

// Everything derives from the index, so both benchmarks get the same lights. They stand in a grid
// of 25 columns and 20 rows, 4 units apart: light 137 is in column 12, row 5, at x = 48, z = 20.
// The differing periods (2 to 8) and offsets keep the lights from cycling in step.
Tolva_DynamicLight_Parameters LightParameters(int i)
{
    using P = Tolva_DynamicLight_Parameters;
    P xParams;
    xParams.m_uFlags |= P::kuFlagCurveTint | P::kuFlagCurveRange | P::kuFlagFlicker | P::kuFlagBlink | P::kuFlagCycleCurves;
    xParams.m_xPosition = Tolva_Vector_3(float(i % 25) * 4.0f, 2.0f, float(i / 25) * 4.0f);
    xParams.m_fCyclePeriod = 2.0f + float(i % 7);
    xParams.m_fCycleOffset = float(i) * 0.1f;
    xParams.m_fOffTimeMin = 0.05f;
    xParams.m_fOffTimeMax = 0.2f;
    xParams.m_fOnTimeMin = 0.5f;
    xParams.m_fOnTimeMax = 2.0f;
    // The alpha end values, 1.0 and 0.5, are not opacity here: the baseline multiplies the light's
    // range by the curve's alpha.
    xParams.m_xColourCurve.Initialise(16, Tolva_RGBA(1.0f, 0.8f, 0.5f, 1.0f), Tolva_RGBA(0.4f, 0.6f, 1.0f, 0.5f), 0.0f, 1.0f);
    xParams.m_xFlickerCurve.Initialise(16, 0.1f, 0.6f, 0.0f, 1.0f);
    return xParams;
}

void Setup()
{
    bench_EntityWorld::Ensure();
    // The static makes the photon system start once per process, though both benchmarks call Setup
    // and may do so repeatedly. The seed below is set on each call, so every run starts from the
    // same random sequence.
    static bool const s_bPhotons = (Tolva_Photon_System::Initialise(), true);
    (void)s_bPhotons;
    Tolva_Random::s_xSharedGenerator.Seed(1u, 2u);
}

void BM_Tolva_DynamicLightUpdate(benchmark::State& rxState)
{
    Setup();
    std::vector<Tolva_ClientEntity_DynamicLight*> apxLights;
    for (int i = 0; i < kiLights; ++i)
    {
        // The benchmark owns these lights and deletes them after the loop, which lets the next run
        // use the same guids again.
        auto* const pxLight = new Tolva_ClientEntity_DynamicLight(20000u + unsigned(i));
        pxLight->SetParams(LightParameters(i));
        apxLights.push_back(pxLight);
    }
    float fNow = 0.0f;
    for (auto _ : rxState)
    {
        fNow += kfFrame;
        Clock::Set(fNow);
        for (Tolva_ClientEntity_DynamicLight* pxLight : apxLights)
            pxLight->Update();
        // Makes the compiler treat the photon writes as observed, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    for (Tolva_ClientEntity_DynamicLight* pxLight : apxLights)
        delete pxLight;
    rxState.SetItemsProcessed(rxState.iterations() * kiLights);
}
BENCHMARK(BM_Tolva_DynamicLightUpdate)->Unit(benchmark::kMicrosecond);

// The same lights as plain structs.
struct PlainLight
{
    float afColour[3];
    float fIntensity;
    float fRange;
    float fCyclePeriod;
    float fCycleOffset;
    // Shortest and longest duration, in that order, as in afOnTime; the blink step interpolates
    // between the two.
    float afOffTime[2];
    float afOnTime[2];
    float fNextBlink;
    bool bBlinkOn;
    // Both curve pointers refer into the parameter vector of the benchmark function and own
    // nothing.
    Tolva_Graph<Tolva_RGBA> const* pxColourCurve;
    Tolva_Graph<float> const* pxFlickerCurve;
    Tolva_Photon* pxPhoton;
};

void BM_Baseline_PlainLightArray(benchmark::State& rxState)
{
    Setup();
    std::vector<Tolva_DynamicLight_Parameters> axParams;
    // Required, not just faster: each PlainLight keeps pointers to curves inside these elements,
    // and a reallocation during the fill would leave them dangling.
    axParams.reserve(kiLights);
    std::vector<PlainLight> axLights(kiLights);
    for (int i = 0; i < kiLights; ++i)
    {
        axParams.push_back(LightParameters(i));
        Tolva_DynamicLight_Parameters const& p = axParams.back();
        PlainLight& l = axLights[i];
        std::copy(p.m_afColour, p.m_afColour + 3, l.afColour);
        l.fIntensity = p.m_fIntensity;
        l.fRange = p.m_fRange;
        l.fCyclePeriod = p.m_fCyclePeriod;
        l.fCycleOffset = p.m_fCycleOffset;
        l.afOffTime[0] = p.m_fOffTimeMin;
        l.afOffTime[1] = p.m_fOffTimeMax;
        l.afOnTime[0] = p.m_fOnTimeMin;
        l.afOnTime[1] = p.m_fOnTimeMax;
        // Zero with the light off makes the first frame, at 1/30 s, toggle every light on and draw
        // its first on time.
        l.fNextBlink = 0.0f;
        l.bBlinkOn = false;
        l.pxColourCurve = &p.m_xColourCurve;
        l.pxFlickerCurve = &p.m_xFlickerCurve;
        l.pxPhoton = Tolva_Photon_System::CreatePhoton();
    }
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    float fNow = 0.0f;
    for (auto _ : rxState)
    {
        fNow += kfFrame;
        Clock::Set(fNow);
        for (PlainLight& l : axLights)
        {
            // The fraction of the cycle, from 0 up to but not including 1. Light 7 has period 2
            // and offset 0.7, so at 4.3 s it gets 5.0 / 2 = 2.5, which leaves 0.5.
            float const t = std::fmod((fNow + l.fCycleOffset) / l.fCyclePeriod, 1.0f);
            Tolva_RGBA const c = l.pxColourCurve->GetValueAtTime_Discrete(t);
            float afOut[3] = {l.afColour[0] * l.fIntensity * c.r, l.afColour[1] * l.fIntensity * c.g,
                              l.afColour[2] * l.fIntensity * c.b};
            float const fScale = c.a < 0.0f ? 0.0f : c.a;
            // The lowest brightness the flicker may reach. A curve value of 0.1 gives k = 0.9 and
            // a factor from 0.9 to 1; a value of 0.6 lets it fall to 0.4.
            float const k = std::clamp(1.0f - l.pxFlickerCurve->GetValueAtTime_Discrete(t), 0.0f, 1.0f);
            float const fFlicker = k + rxRandom.GetUnitFloat() * (1.0f - k);
            for (float& rf : afOut)
                rf *= fFlicker;
            if (fNow > l.fNextBlink)
            {
                l.bBlinkOn = !l.bBlinkOn;
                float const* const af = l.bBlinkOn ? l.afOnTime : l.afOffTime;
                // A light just switched on with a draw of 0.5 stays on for 0.5 + 0.5 * (2.0 - 0.5)
                // = 1.25 s. The draw happens only on a toggle, after the flicker draw that every
                // light makes each frame.
                l.fNextBlink = fNow + af[0] + rxRandom.GetUnitFloat() * (af[1] - af[0]);
            }
            // Blinked off means black; the range below is still updated.
            if (!l.bBlinkOn)
                afOut[0] = afOut[1] = afOut[2] = 0.0f;
            l.pxPhoton->m_xColour = Tolva_Vector_3(afOut[0], afOut[1], afOut[2]);
            float const fRadius = l.fRange * fScale;
            // The bounding box depends on the range and not on the colour, so it is marked for
            // rebuilding only when the range has changed.
            if (l.pxPhoton->m_fRange != fRadius)
            {
                l.pxPhoton->m_fRange = fRadius;
                l.pxPhoton->m_bBoundingBoxValid = false;
            }
        }
        benchmark::ClobberMemory();
    }
    // Gives the photons back, so repeated runs do not pile them up.
    for (PlainLight& l : axLights)
        Tolva_Photon_System::DestroyPhoton(l.pxPhoton);
    rxState.SetItemsProcessed(rxState.iterations() * kiLights);
}
BENCHMARK(BM_Baseline_PlainLightArray)->Unit(benchmark::kMicrosecond);
} // namespace bench_dynamic_lights

BENCHMARK_MAIN();
