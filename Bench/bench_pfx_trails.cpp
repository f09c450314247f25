// A frame's trails: 500 trails of 64 elements (noise, colour with alpha,
// texture coordinates and vertices across each element's side) prepared into
// the shared vertex buffer through Tolva_PFX_Trail::Platform_PrepareRenderData,
// against a hand-written loop of the same maths over the same elements.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Trail.h"
#include "Tolva/Independent/SpecialFX/Tolva_PerlinNoise_System.h"

namespace bench_pfx_trails
{
using RD = Tolva_PFX_RenderData;
namespace TF = Tolva_PFX_TrailFlags;
// Both benchmarks turn the same static trails into two vertices per element, in the buffer handed
// to RD::Map. The engine side lets each trail write its own vertices; the hand side reserves a
// range per trail and fills it through WriteByHand. Nothing ages or moves the trails between
// iterations, so every frame repeats the same work. A frame writes 500 * 64 * 2 = 64,000 vertices,
// which have to fit in RD::kuMaxVertices.
constexpr uint32_t kuTrails = 500;
constexpr uint32_t kuElements = 64;

struct Scene
{
    // Declared before the trails, which are given its address, so it is destroyed after them.
    Tolva_PFX_Trail_Template m_xTemplate;
    std::vector<std::unique_ptr<Tolva_PFX_Trail>> m_axTrails;
    std::vector<Tolva_PFX_Vertex> m_axBuffer = std::vector<Tolva_PFX_Vertex>(RD::kuMaxVertices);

    Scene()
    {
        // Comes first because preparing the trails samples this noise.
        Tolva_PerlinNoise_System::Initialise();
        Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
        rxCamera.m_bActive = true;
        rxCamera.m_xPosition = Tolva_Vector_3(0.0f, -5.0f, -20.0f);
        // WriteByHand applies noise without looking at this flag, so clearing it would leave the
        // two sides doing different work.
        m_xTemplate.m_uFlags = TF::kuNoise;
        m_xTemplate.m_fElementRate = static_cast<float>(kuElements - 1);
        m_xTemplate.m_fDuration = 1.0f;
        m_xTemplate.m_xNoiseGraph.Initialise(16, 0.0f, 0.5f, 0.0f, 1.0f);
        m_xTemplate.m_xColourGraph.Initialise(16, Tolva_RGBA(1.0f, 0.8f, 0.4f, 1.0f), Tolva_RGBA(0.4f, 0.4f, 0.4f, 1.0f), 0.0f, 1.0f);
        m_xTemplate.m_xAlphaGraph.Initialise(16, 1.0f, 0.0f, 0.0f, 1.0f);
        m_xTemplate.m_xWidthGraph.Initialise(16, 0.5f, 0.1f, 0.0f, 1.0f);
        m_xTemplate.m_xTexture.m_xFrames.push_back({0.0f, 0.0f, 1.0f, 1.0f, 0.0f});
        m_xTemplate.m_fTextureScroll = 0.5f;
        for (uint32_t t = 0; t < kuTrails; ++t)
        {
            auto pxTrail = std::make_unique<Tolva_PFX_Trail>(&m_xTemplate, nullptr);
            // Elements climb in steps of 0.1, and the trails stand in rows of 25: trail 30 is at x
            // = 5, z = 1.
            for (uint32_t e = 0; e < kuElements; ++e)
                pxTrail->AddElement(Tolva_Vector_3(static_cast<float>(t % 25), 0.1f * static_cast<float>(e), static_cast<float>(t / 25)),
                                    Tolva_Vector_3(1.0f, 0.0f, 0.0f));
            pxTrail->SetSegmentFraction(0.5f);
            pxTrail->SetAge(0.3f);
            m_axTrails.push_back(std::move(pxTrail));
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_PFX_Trails_Prepared(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    // The hand-written loop has no light term, so the light stays at one here.
    float const afLight[3] = {1.0f, 1.0f, 1.0f};
    for (auto _ : rxState)
    {
        RD::Map(rxScene.m_axBuffer.data());
        for (auto& rpxTrail : rxScene.m_axTrails)
            rpxTrail->Platform_PrepareRenderData(1u, 0u, afLight);
        benchmark::DoNotOptimize(rxScene.m_axBuffer.data());
        benchmark::ClobberMemory();
        // Read before Unmap, while the frame's count still stands. It catches a trail that was
        // skipped or cut short, which would make the engine look faster than it is.
        if (RD::GetCurrentVertex() != kuTrails * kuElements * 2)
            rxState.SkipWithError("not every trail was written");
        RD::Unmap();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuTrails * kuElements);
}
BENCHMARK(BM_PFX_Trails_Prepared)->Unit(benchmark::kMicrosecond);

// The same maths written out by hand: parameters, noise, colour and alpha,
// the frame's u and the two vertices across the side, in halves.
void WriteByHand(Tolva_PFX_Trail const& rxTrail, Tolva_PFX_Trail_Template const& rxTemplate, Tolva_PFX_Vertex* pxOut)
{
    auto const& rxElements = rxTrail.GetElements();
    uint32_t const n = rxElements.GetCount();
    float const D = static_cast<float>(rxElements.GetCapacity() - 1);
    float const f = rxTrail.GetSegmentFraction();
    float const b = rxTrail.GetAge();
    // Alpha from this graph depends on the trail's age alone, so one lookup serves all its
    // elements.
    float const fAlpha = rxTemplate.m_xAlphaGraph.GetValueAtTime_Discrete(b);
    for (uint32_t j = 0; j < n; ++j)
    {
        // Position along the trail: 0 at the last element, rising towards 1 at the first. With 64
        // elements, D = 63 and f = 0.5, element 0 gets 62.5 / 63 = 0.992 and element 62 gets 0.5 /
        // 63 = 0.008. The last element is pinned to 0, so a trail of one element never reaches the
        // division.
        float const a = j + 1 == n ? 0.0f : (static_cast<float>(n) - 2.0f - static_cast<float>(j) + f) / D;
        Tolva_Vector_3 xPosition(rxElements[j].m_xPosition);
        Tolva_Vector_3 xNoise;
        // Sampled at the element's own position, before the offset is added. The noise graph then
        // scales the offset by the place along the trail.
        Tolva_PerlinNoise_System::CalculateNoiseVector(xPosition, 0.0f, xNoise);
        xPosition += xNoise * rxTemplate.m_xNoiseGraph.GetValueAtTime_Discrete(a);
        Tolva_RGBA const xColour = rxTemplate.m_xColourGraph.GetValueAtTime_Discrete(a);
        // Only alpha is clamped to 0..1; the colour channels go through as they are.
        float const afColour[4] = {xColour.r, xColour.g, xColour.b, std::fmin(std::fmax(xColour.a * fAlpha, 0.0f), 1.0f)};
        // Scrolling shifts the whole trail alike: 0.5 * 0.3 adds 0.15 to each u.
        float const u = a + rxTemplate.m_fTextureScroll * b;
        float const w = rxTemplate.m_xWidthGraph.GetValueAtTime_Discrete(a) * 0.5f;
        Tolva_Vector_3 const xAcross(rxElements[j].m_xSide);
        // Converted once per element, as both of its vertices carry the same colour and u.
        unsigned short const ausColour[4] = {Tolva_FloatToHalf(afColour[0]), Tolva_FloatToHalf(afColour[1]), Tolva_FloatToHalf(afColour[2]),
                                             Tolva_FloatToHalf(afColour[3])};
        unsigned short const usU = Tolva_FloatToHalf(u);
        for (uint32_t k = 0; k < 2; ++k)
        {
            Tolva_PFX_Vertex& rxVertex = pxOut[2 * j + k];
            // Vertex 0 lies half a width against the side vector and vertex 1 half a width along
            // it, with v = 0 and v = 1 to match.
            Tolva_Vector_3 const xAt = k ? xPosition + xAcross * w : xPosition - xAcross * w;
            rxVertex.m_afPosition[0] = xAt.x;
            rxVertex.m_afPosition[1] = xAt.y;
            rxVertex.m_afPosition[2] = xAt.z;
            for (uint32_t c = 0; c < 4; ++c)
                rxVertex.m_ausColour[c] = ausColour[c];
            rxVertex.m_ausTexCoord0[0] = rxVertex.m_ausTexCoord1[0] = usU;
            rxVertex.m_ausTexCoord0[1] = rxVertex.m_ausTexCoord1[1] = Tolva_FloatToHalf(static_cast<float>(k));
            // A plain 0 is also the bit pattern of 0.0 as a half, so these fields need no
            // conversion.
            rxVertex.m_usSoftRange = 0;
            rxVertex.m_ausAlphaRamp[0] = Tolva_FloatToHalf(1.0f);
            rxVertex.m_ausAlphaRamp[1] = 0;
            rxVertex.m_usCrossfade = 0;
        }
    }
}

void BM_PFX_Trails_HandLoop(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
    {
        RD::Map(rxScene.m_axBuffer.data());
        for (auto& rpxTrail : rxScene.m_axTrails)
        {
            // A negative result means no range was reserved, and the trail is left out rather than
            // written in front of the buffer.
            int const iFirst = RD::Reserve(2 * rpxTrail->GetNumElements());
            if (iFirst >= 0)
                WriteByHand(*rpxTrail, rxScene.m_xTemplate, rxScene.m_axBuffer.data() + iFirst);
        }
        benchmark::DoNotOptimize(rxScene.m_axBuffer.data());
        benchmark::ClobberMemory();
        RD::Unmap();
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuTrails * kuElements);
}
BENCHMARK(BM_PFX_Trails_HandLoop)->Unit(benchmark::kMicrosecond);
} // namespace bench_pfx_trails

BENCHMARK_MAIN();
