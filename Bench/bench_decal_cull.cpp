// The projected-box decals' cull: 10,000 static and 512 dynamic decals
// around a camera (frustum, occlusion queried again 15 to 25 frames after a
// visible answer, dynamic decals at least 2 pixels, the visible lists sorted
// by material then index), Tolva_DeferredDecals_System::ThreadedCullingUpdate
// vs a loop over a std::vector of boxes doing the same tests and std::sort.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr unsigned int kuStatic = 10000;
constexpr unsigned int kuDynamic = 512;

// Every fourth box is occluded.
bool BenchOcclusion(Tolva_Bounding_Box const& rxBox, bool, bool)
{
    // True means visible. The answer depends on the box alone, so it is the same on every frame
    // and in both benchmarks: minX 10 gives 70, and 70 & 3 = 2, visible; minX 12 gives 84, and 84
    // & 3 = 0, occluded.
    return (static_cast<int>(rxBox.minX * 7.0f) & 3) != 0;
}

// Decals keep pointers to these templates, so they live at namespace scope and outlast each
// benchmark run.
Tolva_Decal_Template g_axBenchTemplates[4];

// Starts from a default camera each time, so both benchmarks cull from the same view. The plane
// normals point out of the view volume: for a point at (0, 0, 10) the dot product with each is
// negative.
void SetUpCamera()
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxCamera = Tolva_CameraData();
    // Forward +z; plane 0 behind the camera, the sides at 45 degrees.
    Tolva_Vector_3 const axNormals[5] = {{0, 0, -1}, {-0.7071f, 0, -0.7071f}, {0.7071f, 0, -0.7071f},
                                         {0, -0.7071f, -0.7071f}, {0, 0.7071f, -0.7071f}};
    for (unsigned int u = 0; u < 5; ++u)
        rxCamera.m_xFrustumPlanes.SetNormal(u, axNormals[u]);
    rxCamera.m_xFrustumPlanes.SetDistances(Tolva_Vector_3());
    Tolva_RUVO_Graphics::SetScreenAndRenderSize(1280, 720, 1280, 720);
    Tolva_Visibility_System::s_pfnOcclusionTest = &BenchOcclusion;
}

// The fixed seed gives both benchmarks the same scene. Static positions, dynamic positions and
// scales all draw from one generator, so an added or moved draw changes everything after it.
void FillDecals()
{
    Tolva_RandomGenerator xRandom(7u, 11u);
    for (int i = 0; i < 4; ++i)
    {
        g_axBenchTemplates[i].m_fSizeA = g_axBenchTemplates[i].m_fSizeB = 0.25f;
        g_axBenchTemplates[i].m_fDepth = 0.25f;
        g_axBenchTemplates[i].m_iMaterialIndex = 1 + i;
    }
    auto Position = [&xRandom] {
        return Tolva_Vector_3(xRandom.GetUnitFloat() * 200.0f - 100.0f, xRandom.GetUnitFloat() * 40.0f - 20.0f,
                              xRandom.GetUnitFloat() * 200.0f - 100.0f);
    };
    std::vector<Tolva_DeferredDecal> xStatic(kuStatic);
    for (unsigned int u = 0; u < kuStatic; ++u)
    {
        xStatic[u].m_xPosition = Position();
        for (int a = 0; a < 3; ++a)
        {
            // The comparisons convert to 0 or 1, giving the unit axes: a = 1 yields (0, 1, 0).
            // With half extents of 0.5 each static decal is a unit cube.
            xStatic[u].m_axAxes[a] = Tolva_Vector_3(a == 0, a == 1, a == 2);
            xStatic[u].m_afExtents[a] = 0.5f;
        }
    }
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, so each fill begins by emptying the system. The static decals must be
    // installed before templates are assigned to them by index.
    Tolva_DeferredDecals_System::ResetAll();
    Tolva_DeferredDecals_System::SetStaticDecals(std::move(xStatic));
    for (unsigned int u = 0; u < kuStatic; ++u)
        Tolva_DeferredDecals_System::SetStaticDecalTemplate(u, &g_axBenchTemplates[u % 4]);
    for (unsigned int u = 0; u < kuDynamic; ++u)
    {
        // The factor 7 walks the templates in the order 0, 3, 2, 1, so neighbouring decals differ
        // in material and the sort has work to do.
        Tolva_Decal_CreationParams xParams(Position(), Tolva_Matrix_3x3(), &g_axBenchTemplates[(u * 7) % 4]);
        xParams.m_fScale = 0.05f + xRandom.GetUnitFloat();
        Tolva_DeferredDecals_System::AddDecal(xParams);
    }
}

void BM_DeferredDecalsCull(benchmark::State& rxState)
{
    SetUpCamera();
    FillDecals();
    uint32_t uFrame = 1;
    for (auto _ : rxState)
    {
        // The frame number has to advance on each pass, because the age of a visible answer is
        // counted in frames.
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        Tolva_DeferredDecals_System::ThreadedCullingUpdate();
        benchmark::DoNotOptimize(Tolva_DeferredDecals_System::GetNumVisibleStaticDecals());
    }
    Tolva_DeferredDecals_System::ResetAll();
}
BENCHMARK(BM_DeferredDecalsCull);

// The baseline: the same boxes in vectors, the same tests and std::sort.
struct BaselineEntry
{
    // The decal's index, which also breaks ties between equal keys; iKey holds the material index.
    uint32_t uIndex;
    int32_t iKey;
};

void BM_VectorOfBoxesCull(benchmark::State& rxState)
{
    SetUpCamera();
    FillDecals();
    // Copies the boxes the system itself built, so both culls test identical bounds.
    std::vector<Tolva_Bounding_Box> xStaticBoxes(Tolva_DeferredDecals_System::s_xStaticDecalAABBList);
    std::vector<int32_t> xStaticKeys(kuStatic);
    for (unsigned int u = 0; u < kuStatic; ++u)
        xStaticKeys[u] = Tolva_DeferredDecals_System::s_xStaticDecals[u].m_pxTemplate->m_iMaterialIndex;
    std::vector<Tolva_Bounding_Box> xDynamicBoxes(kuDynamic);
    std::vector<Tolva_DeferredDecal> xDynamic(kuDynamic);
    for (unsigned int u = 0; u < kuDynamic; ++u)
    {
        xDynamic[u] = Tolva_DeferredDecals_System::GetDynamicDecal(u);
        Tolva_DeferredDecals_System::SetDecalAABB(xDynamic[u], xDynamicBoxes[u]);
    }
    // Holds the last frame on which an earlier visible answer still counts. Zero lies before the
    // first frame, so every box starts out due for a query.
    std::vector<uint32_t> xStaticQuery(kuStatic, 0u), xDynamicQuery(kuDynamic, 0u);
    std::vector<BaselineEntry> xStaticVis(kuStatic), xDynamicVis(kuDynamic);
    Tolva_RandomGenerator xRandom(1u, 2u);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // Pixels covered by one unit at depth 1, using the 720-line height set in SetUpCamera. With a
    // cotangent of 1, an extent of 0.25 at depth 90 covers 0.25 * 720 / 90 = 2 pixels and is kept;
    // at depth 100 it covers 1.8 and is dropped.
    float const fPixels = rxCamera.m_fProjectionCotangent * 720.0f;
    // Comparing the index after the key leaves no two entries equal, so std::sort gives one fixed
    // order although it is not stable.
    auto Less = [](BaselineEntry const& a, BaselineEntry const& b) {
        return a.iKey != b.iKey ? a.iKey < b.iKey : a.uIndex < b.uIndex;
    };
    // Tests the frustum on each call but asks about occlusion only when the stored frame has
    // passed. A visible answer at frame 10 with a draw of 0 stores 25, so frames 11 to 25 skip the
    // query and frame 26 asks again. An occluded box stores nothing and is asked again on the next
    // call that passes the frustum.
    auto Visible = [&](Tolva_Bounding_Box const& rxBox, uint32_t& ruQuery, uint32_t uFrame) {
        if (rxCamera.m_xFrustumPlanes.IsBoxOutside(rxBox.GetCentre(), rxBox.GetHalfExtents()))
            return false;
        if (ruQuery < uFrame)
        {
            if (!Tolva_Visibility_System::IsAABBVisible(rxBox, false, false))
                return false;
            ruQuery = uFrame + 15 + xRandom.GetIntBelow(11);
        }
        return true;
    };
    uint32_t uFrame = 1;
    bool bDynamic = true;
    // Declared outside the loop because a frame that skips the dynamic decals keeps the count and
    // list of the frame before.
    size_t uDynamicCount = 0;
    for (auto _ : rxState)
    {
        ++uFrame;
        size_t uStaticCount = 0;
        for (uint32_t u = 0; u < kuStatic; ++u)
            if (Visible(xStaticBoxes[u], xStaticQuery[u], uFrame))
                xStaticVis[uStaticCount++] = {u, xStaticKeys[u]};
        std::sort(xStaticVis.begin(), xStaticVis.begin() + uStaticCount, Less);
        // Dynamic decals are culled every second frame, but on every frame while their list is
        // empty. If frame 2 finds some, frame 3 skips them and frame 4 culls again; if frame 2
        // finds none, frame 3 culls too.
        if (uDynamicCount == 0)
            bDynamic = true;
        if (bDynamic)
        {
            uDynamicCount = 0;
            Tolva_Vector_3 const xForward = rxCamera.m_xOrientation.GetColumn(2);
            for (uint32_t u = 0; u < kuDynamic; ++u)
            {
                if (!Visible(xDynamicBoxes[u], xDynamicQuery[u], uFrame))
                    continue;
                Tolva_DeferredDecal const& rx = xDynamic[u];
                float const fDepth = (rx.m_xPosition - rxCamera.m_xPosition).Dot(xForward);
                // A decal whose centre is level with or behind the camera bypasses the size test
                // and is kept, which also avoids dividing by zero. The negated comparison drops a
                // decal whose size comes out as NaN.
                if (fDepth > 0.0f &&
                    !(std::max({rx.m_afExtents[0], rx.m_afExtents[1], rx.m_afExtents[2]}) * fPixels / fDepth >= 2.0f))
                    continue;
                xDynamicVis[uDynamicCount++] = {u, rx.m_pxTemplate->m_iMaterialIndex};
            }
            std::sort(xDynamicVis.begin(), xDynamicVis.begin() + uDynamicCount, Less);
        }
        bDynamic = !bDynamic;
        benchmark::DoNotOptimize(uStaticCount);
    }
    Tolva_DeferredDecals_System::ResetAll();
}
BENCHMARK(BM_VectorOfBoxesCull);
} // namespace

BENCHMARK_MAIN();
