// The coronas' cull: 1,000 pooled coronas around a camera, 100 of them in
// front of it (the frustum, the occlusion test asked again of a visible
// part 15 to 25 frames after it answered), every visible one queued:
//   TreeCull:     the walk of the pool's tree as Tolva_Corona_System builds
//                 it (split at the middle of the boxes; a node's box tested
//                 against the five planes at once; a subtree wholly inside
//                 the frustum hands over its leaves, its nodes due a re-test
//                 found by the tree's due bits, not by descending);
//   SystemRender: Tolva_Corona_System::Render, half of the coronas looked
//                 at for a move each frame, only moved boxes refitted
//                 (rebuilt after 100 refits), and then walked;
//   VectorScan:   the baseline, a std::vector of the same coronas, each
//                 put to the same tests;
//   VisibleFloor: the same tests and queueing of the visible coronas alone,
//                 the work any cull is left with.
// Each reports the coronas queued, so they can be checked to agree.
// Target: the tree's cull within 0.4x of the scan; the floor is the part of
// the scan no cull leaves out.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include <benchmark/benchmark.h>

#include <vector>

namespace bench_corona_cull
{
constexpr unsigned int kuCoronas = 1000;
constexpr unsigned int kuInFront = 100;

// Nothing is occluded: the cost of asking is what is measured.
bool CoronaBenchOcclusion(Tolva_Bounding_Box const& rxBox, bool, bool)
{
    return rxBox.maxX >= -1.0e6f;
}

void SetUpCoronaCamera()
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxCamera = Tolva_CameraData();
    // Forward +z; plane 0 behind the camera, the sides at 45 degrees.
    Tolva_Vector_3 const axNormals[5] = {{0, 0, -1}, {-0.7071f, 0, -0.7071f}, {0.7071f, 0, -0.7071f},
                                         {0, -0.7071f, -0.7071f}, {0, 0.7071f, -0.7071f}};
    for (unsigned int u = 0; u < 5; ++u)
        rxCamera.m_xFrustumPlanes.SetNormal(u, axNormals[u]);
    rxCamera.m_xFrustumPlanes.SetDistances(Tolva_Vector_3());
    Tolva_Visibility_System::s_pfnOcclusionTest = &CoronaBenchOcclusion;
    Tolva_Render::SetSystemEnabled(Tolva_Corona_System::kuRenderSwitch, true);
}

// The pool: kuInFront coronas well inside the frustum, the rest behind the
// camera, mixed at random.
void FillCoronas()
{
    Tolva_Corona_System::Shutdown();
    Tolva_Corona_System::Initialise();
    Tolva_RandomGenerator xRandom(5u, 9u);
    // Which coronas lie in front: kuInFront of them, picked at random (a
    // scan must not find them at a regular step its branches could learn).
    std::vector<bool> abInFront(kuCoronas, false);
    for (unsigned int u = 0; u < kuInFront;)
    {
        unsigned int const uPick = xRandom.GetIntBelow(kuCoronas);
        if (!abInFront[uPick])
        {
            abInFront[uPick] = true;
            ++u;
        }
    }
    for (unsigned int u = 0; u < kuCoronas; ++u)
    {
        int const iHandle = Tolva_Corona_System::CreateCorona();
        Tolva_Corona* const pxCorona = Tolva_Corona_System::GetCorona(iHandle);
        if (!pxCorona)
            return;
        bool const bInFront = abInFront[u];
        float const fZ = bInFront ? 5.0f + 50.0f * xRandom.GetUnitFloat() : -5.0f - 95.0f * xRandom.GetUnitFloat();
        float const fSpread = bInFront ? 0.6f * fZ : 200.0f;
        pxCorona->m_xPosition = Tolva_Vector_3((xRandom.GetUnitFloat() - 0.5f) * fSpread,
                                               (xRandom.GetUnitFloat() - 0.5f) * (bInFront ? fSpread : 40.0f), fZ);
        pxCorona->m_fSize = 0.5f;
        pxCorona->m_iTextureIndex = static_cast<int32_t>(u % 4);
        pxCorona->m_afColour[0] = pxCorona->m_afColour[1] = pxCorona->m_afColour[2] = 1.0f;
    }
}

Tolva_Bounding_Box BenchCoronaBox(Tolva_Corona& rxCorona)
{
    Tolva_Vector_3 const xHalf(rxCorona.m_fSize, rxCorona.m_fSize, rxCorona.m_fSize);
    return Tolva_Bounding_Box(rxCorona.m_xPosition - xHalf, rxCorona.m_xPosition + xHalf);
}

std::vector<Tolva_Corona*> PooledCoronas()
{
    std::vector<Tolva_Corona*> apxCoronas;
    apxCoronas.reserve(kuCoronas);
    for (int iHandle = 0; apxCoronas.size() < kuCoronas && iHandle < int(4 * kuCoronas); ++iHandle)
        if (Tolva_Corona* const pxCorona = Tolva_Corona_System::GetCorona(iHandle))
            apxCoronas.push_back(pxCorona);
    return apxCoronas;
}

// The cull through the tree: the pool's tree as the system builds it (split
// at the middle of the boxes), walked against the frustum and the occlusion
// test, each corona reached queued.
void BM_CoronaTreeCull(benchmark::State& rxState)
{
    SetUpCoronaCamera();
    FillCoronas();
    std::vector<Tolva_Corona*> const apxCoronas = PooledCoronas();
    Tolva_DynamicBVH<Tolva_Corona> xTree;
    xTree.BuildBySplittingBoxes(apxCoronas, &BenchCoronaBox);
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    uint32_t uFrame = 1;
    uint64_t uQueued = 0, uFrames = 0;
    for (auto _ : rxState)
    {
        ++uFrame;
        Tolva_Corona_System::Platform_RenderStart();
        xTree.TestVisibility(
            rxPlanes, uFrame,
            [](Tolva_Bounding_Box const& rxBox) { return Tolva_Visibility_System::IsAABBVisible(rxBox, false, false); },
            [](Tolva_Corona& rxCorona) { rxCorona.Render(); });
        uQueued += Tolva_Corona_System::GetNumCoronas();
        ++uFrames;
        Tolva_Corona_System::Platform_RenderEnd();
    }
    rxState.counters["queued"] = uFrames ? double(uQueued) / double(uFrames) : 0.0;
    Tolva_Corona_System::Shutdown();
}
BENCHMARK(BM_CoronaTreeCull);

// The system's whole frame: the tree refitted (rebuilt after 100 refits),
// then the same cull.
void BM_CoronaSystemRender(benchmark::State& rxState)
{
    SetUpCoronaCamera();
    FillCoronas();
    uint32_t uFrame = 1;
    uint64_t uQueued = 0, uFrames = 0;
    for (auto _ : rxState)
    {
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        Tolva_Corona_System::Render();
        uQueued += Tolva_Corona_System::GetNumCoronas();
        ++uFrames;
    }
    rxState.counters["queued"] = uFrames ? double(uQueued) / double(uFrames) : 0.0;
    Tolva_Corona_System::Shutdown();
}
BENCHMARK(BM_CoronaSystemRender);

// One listed corona of the hand-written rows: the corona and its own re-test frame.
struct CoronaScanEntry
{
    Tolva_Corona* pxCorona;
    uint32_t uRetestFrame;
};

// The hand-written frames over a list: each corona tested against the
// frustum and, when its re-test frame has come, the occlusion test, then
// queued.
void RunCoronaScanFrames(benchmark::State& rxState, std::vector<CoronaScanEntry>& raxList)
{
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    uint32_t uFrame = 1;
    uint64_t uQueued = 0, uFrames = 0;
    for (auto _ : rxState)
    {
        ++uFrame;
        Tolva_Corona_System::Platform_RenderStart();
        for (uint32_t u = 0; u < raxList.size(); ++u)
        {
            CoronaScanEntry& rxEntry = raxList[u];
            Tolva_Corona& rxCorona = *rxEntry.pxCorona;
            Tolva_Vector_3 const xHalf(rxCorona.m_fSize, rxCorona.m_fSize, rxCorona.m_fSize);
            if (rxPlanes.IsBoxOutside(rxCorona.m_xPosition, xHalf))
                continue;
            if (rxEntry.uRetestFrame < uFrame)
            {
                Tolva_Bounding_Box const xBox(rxCorona.m_xPosition - xHalf, rxCorona.m_xPosition + xHalf);
                if (!Tolva_Visibility_System::IsAABBVisible(xBox, false, false))
                    continue;
                rxEntry.uRetestFrame = Tolva_BVH_NextRetestFrame(uFrame, u);
            }
            rxCorona.Render();
        }
        uQueued += Tolva_Corona_System::GetNumCoronas();
        ++uFrames;
        Tolva_Corona_System::Platform_RenderEnd();
    }
    rxState.counters["queued"] = uFrames ? double(uQueued) / double(uFrames) : 0.0;
    Tolva_Corona_System::Shutdown();
}

// The baseline: the same coronas in a std::vector, the frames above over all of them.
void BM_CoronaVectorScan(benchmark::State& rxState)
{
    SetUpCoronaCamera();
    FillCoronas();
    std::vector<CoronaScanEntry> axCoronas;
    for (Tolva_Corona* pxCorona : PooledCoronas())
        axCoronas.push_back({pxCorona, 0u});
    RunCoronaScanFrames(rxState, axCoronas);
}
BENCHMARK(BM_CoronaVectorScan);

// The floor: the work no cull can leave out, the visible coronas' own tests
// (the frustum, the occlusion test when its re-test frame has come) and
// their queueing, the same frames over a list that holds the visible coronas only.
void BM_CoronaVisibleFloor(benchmark::State& rxState)
{
    SetUpCoronaCamera();
    FillCoronas();
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    std::vector<CoronaScanEntry> axVisible;
    for (Tolva_Corona* pxCorona : PooledCoronas())
    {
        Tolva_Vector_3 const xHalf(pxCorona->m_fSize, pxCorona->m_fSize, pxCorona->m_fSize);
        if (!rxPlanes.IsBoxOutside(pxCorona->m_xPosition, xHalf))
            axVisible.push_back({pxCorona, 0u});
    }
    RunCoronaScanFrames(rxState, axVisible);
}
BENCHMARK(BM_CoronaVisibleFloor);
}  // namespace bench_corona_cull

BENCHMARK_MAIN();
