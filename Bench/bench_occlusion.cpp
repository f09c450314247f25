// Software occlusion, in one run over the same data:
//   Rebuild: Clear and Render of a 2,000-triangle occlusion mesh (1,000
//            quads at random depths in front of the camera) with the map's
//            4-pixel raster, against the same transformed triangles drawn by
//            a scalar raster that evaluates one pixel at a time (edge values
//            and a perspective divide per pixel).
//   TestAABB: 10,000 boxes scattered behind and between the quads, the
//            map's precise test (coarse levels first, then the face test),
//            against a scalar test that rasterises the six faces one pixel
//            at a time against the full-size level.
// Counters report what each side drew or found visible, so they can be
// checked to agree in kind.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace bench_occlusion
{
// Both sides draw and test one shared random scene, built on the first GetScene call and reused
// afterwards. The rebuild pair draws the quads afresh in each iteration, the engine through Render
// and the baseline through ScalarMap::Draw over vertices the mesh has transformed. The box pair
// renders the map once before timing; the baseline then copies its full-size level, so both tests
// read the same depths. ScalarMap fixes the size at 256 by 144, which has to match level 0 of the
// map.
constexpr unsigned int kuQuads = 1000; // 2,000 triangles
constexpr unsigned int kuBoxes = 10000;

Tolva_CameraData Camera()
{
    // Only the projection is set; the other fields keep their defaults. The 16:9 aspect is that of
    // the 256 by 144 map.
    Tolva_CameraData xCamera;
    xCamera.m_fProjectionCotangent = 1.0f;
    xCamera.m_fAspectRatio = 16.0f / 9.0f;
    return xCamera;
}

// The mesh is fed through its own loader from a byte image built here: two counts, then the
// vertices, then the indices. For 1,000 quads that is 8 + 48,000 + 8,000 = 56,008 bytes.
struct Scene
{
    Tolva_OcclusionMesh xMesh;
    std::vector<Tolva_Bounding_Box> axBoxes;
    Scene()
    {
        // The fixed seed makes every run draw the same sequence. Adding, removing or reordering a
        // draw below changes all the quads and boxes after it.
        std::mt19937 xRandom(45);
        std::uniform_real_distribution<float> xX(-30.0f, 30.0f), xZ(5.0f, 60.0f), xSize(0.5f, 4.0f);
        std::vector<unsigned char> aucBytes;
        auto put = [&](void const* p, size_t n) {
            aucBytes.insert(aucBytes.end(), static_cast<unsigned char const*>(p), static_cast<unsigned char const*>(p) + n);
        };
        // Vertex and index counts are equal because no quad shares a corner with another.
        uint32_t const auCounts[2] = {4 * kuQuads, 4 * kuQuads};
        put(auCounts, 8);
        for (unsigned int u = 0; u < kuQuads; ++u)
        {
            float const x = xX(xRandom), y = xX(xRandom) * 0.5f, z = xZ(xRandom), w = xSize(xRandom), h = xSize(xRandom);
            // The corners go round the rectangle at one z, so the triangles (0, 1, 2) and (2, 3,
            // 0) have the same winding. Swapping two corners would turn a triangle over, and the
            // winding test would drop it.
            float const afQuad[4][3] = {{x - w, y + h, z}, {x + w, y + h, z}, {x + w, y - h, z}, {x - w, y - h, z}};
            put(afQuad, sizeof afQuad);
        }
        for (uint32_t u = 0; u < 4 * kuQuads; ++u)
        {
            // The indices simply count up to 3,999. Being 16 bits wide, they limit the scene to
            // 16,384 quads before the cast would wrap.
            uint16_t const uIndex = static_cast<uint16_t>(u);
            put(&uIndex, 2);
        }
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
        xMesh.Load(xIn, 1);
        for (unsigned int u = 0; u < kuBoxes; ++u)
        {
            // The centres lie between z = 10 and 65, against 5 to 60 for the quads, so boxes fall
            // both behind and between them. s is half the edge length, from 0.25 to 2.
            float const x = xX(xRandom), y = xX(xRandom) * 0.5f, z = xZ(xRandom) + 5.0f, s = xSize(xRandom) * 0.5f;
            axBoxes.emplace_back(x - s, x + s, y - s, y + s, z - s, z + s);
        }
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// The baseline raster: one pixel at a time, the full edge functions and a
// divide per pixel, the same coverage rules.
struct ScalarMap
{
    // Inverse depth, row by row at y * 256 + x. Zero means nothing was drawn there, and a larger
    // value is nearer.
    std::vector<float> afDepth = std::vector<float>(256 * 144, 0.0f);

    // Clamps the triangle's bounding box to the map, both ends inclusive, and returns false if
    // nothing is left. A triangle spanning x = 300 to 400 gives x0 = 300 and x1 = 255, so it is
    // skipped; without the clamp the callers would index outside afDepth.
    static bool Setup(Tolva_Occ_SSVertex const& a, Tolva_Occ_SSVertex const& b, Tolva_Occ_SSVertex const& c, int& x0,
                      int& x1, int& y0, int& y1)
    {
        x0 = std::max(std::min({a.m_iX, b.m_iX, c.m_iX}), 0);
        x1 = std::min(std::max({a.m_iX, b.m_iX, c.m_iX}), 255);
        y0 = std::max(std::min({a.m_iY, b.m_iY, c.m_iY}), 0);
        y1 = std::min(std::max({a.m_iY, b.m_iY, c.m_iY}), 143);
        return x0 <= x1 && y0 <= y1;
    }
    static bool Pixel(Tolva_Occ_SSVertex const& a, Tolva_Occ_SSVertex const& b, Tolva_Occ_SSVertex const& c, float x,
                      float y, float& rfDepth)
    {
        // Each edge value is zero on its edge and grows towards the third vertex, so e12 weighs a,
        // e20 weighs b and e01 weighs c. For a = (0, 0), b = (0, 4), c = (4, 0) and the pixel (1,
        // 1) they are e01 = 4, e12 = 8 and e20 = 4: a counts for half, b and c for a quarter each.
        float const e01 = (b.m_fY - a.m_fY) * (x - a.m_fX) + (a.m_fX - b.m_fX) * (y - a.m_fY);
        float const e12 = (c.m_fY - b.m_fY) * (x - b.m_fX) + (b.m_fX - c.m_fX) * (y - b.m_fY);
        float const e20 = (a.m_fY - c.m_fY) * (x - c.m_fX) + (c.m_fX - a.m_fX) * (y - c.m_fY);
        // The sign bit decides, not a comparison with zero: +0.0 on an edge is inside, while -0.0
        // is outside.
        if (std::signbit(e01) || std::signbit(e12) || std::signbit(e20))
            return false;
        // Inverse depth is linear across the screen, so a plain weighted mean is exact. The sum of
        // the edge values is twice the triangle's area, 16 in the example above.
        rfDepth = (e12 * a.m_fInverseDepth + e20 * b.m_fInverseDepth + e01 * c.m_fInverseDepth) / (e01 + e12 + e20);
        return true;
    }
    void Draw(Tolva_Occ_SSVertex const& a, Tolva_Occ_SSVertex const& b, Tolva_Occ_SSVertex const& c)
    {
        // Drops triangles wound the other way and those with no area. The cast widens the products
        // to 64 bits: differences of 100,000 would multiply to 10,000,000,000, beyond a 32-bit
        // int.
        if (!(static_cast<int64_t>(c.m_iY - b.m_iY) * (b.m_iX - a.m_iX) < static_cast<int64_t>(b.m_iY - a.m_iY) * (c.m_iX - b.m_iX)))
            return;
        int x0, x1, y0, y1;
        if (!Setup(a, b, c, x0, x1, y0, y1))
            return;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                // Set only when Pixel returns true, so it is read only after that check.
                float fDepth;
                if (Pixel(a, b, c, static_cast<float>(x), static_cast<float>(y), fDepth))
                    afDepth[y * 256 + x] = std::max(afDepth[y * 256 + x], fDepth);
            }
    }
    // True as soon as one covered pixel is nearer than the stored depth. Equal depth counts as
    // hidden, and so does a triangle wholly off the map. A hidden triangle is the slow case, as
    // its whole bounding box is scanned.
    bool Test(Tolva_Occ_SSVertex const& a, Tolva_Occ_SSVertex const& b, Tolva_Occ_SSVertex const& c) const
    {
        if ((b.m_fX - a.m_fX) * (c.m_fY - b.m_fY) >= (c.m_fX - b.m_fX) * (b.m_fY - a.m_fY))
            return false;
        int x0, x1, y0, y1;
        if (!Setup(a, b, c, x0, x1, y0, y1))
            return false;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                float fDepth;
                if (Pixel(a, b, c, static_cast<float>(x), static_cast<float>(y), fDepth) && fDepth > afDepth[y * 256 + x])
                    return true;
            }
        return false;
    }
    // The six faces of the grown box, each as two triangles, at full size.
    bool TestBox(Tolva_OcclusionMap const& rxMap, Tolva_Bounding_Box const& rxBox) const
    {
        // Each row goes round its face, so the split at entries 0 and 2 gives two triangles of one
        // winding. All the rows turn the same way seen from outside, which lets Test discard the
        // faces turned away.
        static constexpr unsigned char kaauFaces[6][4] = {{2, 3, 1, 0}, {7, 5, 1, 3}, {6, 2, 0, 4},
                                                          {5, 4, 0, 1}, {7, 3, 2, 6}, {6, 4, 5, 7}};
        Tolva_Occ_SSVertex axCorners[8];
        for (unsigned int i = 0; i < 8; ++i)
        {
            // Bits 0, 1 and 2 of the corner number choose the maximum in x, y and z, so corner 5
            // is max x, min y, max z. The 0.1 margin widens a box from 2..3 to 1.9..3.1.
            float const afWorld[3] = {(i & 1) ? rxBox.maxX + 0.1f : rxBox.minX - 0.1f, (i & 2) ? rxBox.maxY + 0.1f : rxBox.minY - 0.1f,
                                      (i & 4) ? rxBox.maxZ + 0.1f : rxBox.minZ - 0.1f};
            float afView[4];
            rxMap.ToView(afWorld, afView);
            // A corner this close to the camera or behind it has no usable projection, so the
            // whole box counts as visible before any face is tested.
            if (afView[2] < 0.3f)
                return true;
            rxMap.ToScreen(afView, axCorners[i]);
        }
        for (auto const& rauFace : kaauFaces)
        {
            if (Test(axCorners[rauFace[0]], axCorners[rauFace[1]], axCorners[rauFace[2]]) ||
                Test(axCorners[rauFace[2]], axCorners[rauFace[3]], axCorners[rauFace[0]]))
                return true;
        }
        return false;
    }
};

void BM_Rebuild_Map(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    Tolva_OcclusionMap xMap;
    for (auto _ : rxState)
    {
        xMap.Clear(Camera());
        rxScene.xMesh.Render(xMap);
        benchmark::DoNotOptimize(xMap.GetLevel(0));
    }
    // Counted after the timed loop, from the last rebuild.
    unsigned int uSet = 0;
    for (unsigned int u = 0; u < 256 * 144; ++u)
        uSet += xMap.GetLevel(0)[u] != 0.0f;
    rxState.counters["texels"] = uSet;
}

void BM_Rebuild_ScalarBaseline(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    Tolva_OcclusionMap xMap;
    ScalarMap xScalar;
    Tolva_OcclusionMesh const& rxMesh = rxScene.xMesh;
    for (auto _ : rxState)
    {
        // The map serves here only for its camera, which must be set before TransformVertices
        // projects with it. This Clear is part of the baseline's measured time.
        xMap.Clear(Camera());
        std::fill(xScalar.afDepth.begin(), xScalar.afDepth.end(), 0.0f);
        rxMesh.TransformVertices(xMap);
        uint16_t const* puIndices = rxMesh.GetIndices();
        for (uint32_t u = 0; u < rxMesh.GetIndexCount(); u += 4)
        {
            Tolva_Occ_SSVertex const& a = rxMesh.GetScreenVertex(puIndices[u]);
            Tolva_Occ_SSVertex const& b = rxMesh.GetScreenVertex(puIndices[u + 1]);
            Tolva_Occ_SSVertex const& c = rxMesh.GetScreenVertex(puIndices[u + 2]);
            Tolva_Occ_SSVertex const& d = rxMesh.GetScreenVertex(puIndices[u + 3]);
            // The two triangles share the diagonal from a to c. A pixel on it may be drawn twice,
            // which is harmless because Draw keeps the maximum.
            xScalar.Draw(a, b, c);
            xScalar.Draw(c, d, a);
        }
        benchmark::DoNotOptimize(xScalar.afDepth.data());
    }
    unsigned int uSet = 0;
    for (float f : xScalar.afDepth)
        uSet += f != 0.0f;
    rxState.counters["texels"] = uSet;
}

// Every box through fnTest (true: visible), against the scene's map.
template <class F>
void RunBoxTests(benchmark::State& rxState, Tolva_OcclusionMap const& rxMap, F fnTest)
{
    unsigned int uVisible = 0;
    for (auto _ : rxState)
    {
        // Reset on every pass, so the counter reports the boxes visible in one pass, whatever the
        // number of iterations.
        uVisible = 0;
        for (Tolva_Bounding_Box const& rxBox : GetScene().axBoxes)
            uVisible += fnTest(rxMap, rxBox);
        benchmark::DoNotOptimize(uVisible);
    }
    rxState.counters["visible"] = uVisible;
}

void BM_TestAABB_Map(benchmark::State& rxState)
{
    Tolva_OcclusionMap xMap;
    xMap.Clear(Camera());
    GetScene().xMesh.Render(xMap);
    RunBoxTests(rxState, xMap, [](Tolva_OcclusionMap const& rxMap, Tolva_Bounding_Box const& rxBox) {
        return rxMap.TestAABB(rxBox, true);
    });
}

void BM_TestAABB_ScalarBaseline(benchmark::State& rxState)
{
    Tolva_OcclusionMap xMap;
    xMap.Clear(Camera());
    GetScene().xMesh.Render(xMap);
    ScalarMap xScalar;
    // From here on the map only projects the corners, and the depths come from this copy.
    std::memcpy(xScalar.afDepth.data(), xMap.GetLevel(0), sizeof(float) * 256 * 144);
    RunBoxTests(rxState, xMap, [&xScalar](Tolva_OcclusionMap const& rxMap, Tolva_Bounding_Box const& rxBox) {
        return xScalar.TestBox(rxMap, rxBox);
    });
}

BENCHMARK(BM_Rebuild_Map)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild_ScalarBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestAABB_Map)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestAABB_ScalarBaseline)->Unit(benchmark::kMicrosecond);
} // namespace bench_occlusion

// Defines main, so it has to stand outside the namespace.
BENCHMARK_MAIN();
