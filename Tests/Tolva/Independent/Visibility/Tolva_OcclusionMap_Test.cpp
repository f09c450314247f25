#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Visibility/Tolva_OcclusionMap.h"

#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tolva_occlusionmap_test
{
struct V3
{
    float x, y, z;
};

// The version-1 (or version-0) payload of a mesh.
std::vector<unsigned char> Payload(std::vector<V3> const& axVertices, std::vector<uint32_t> const& auIndices,
                                   int iVersion, uint32_t uVertexCount = 0xFFFFFFFFu, uint32_t uIndexCount = 0xFFFFFFFFu)
{
    std::vector<unsigned char> aucBytes;
    auto put = [&](void const* p, size_t n) {
        aucBytes.insert(aucBytes.end(), static_cast<unsigned char const*>(p), static_cast<unsigned char const*>(p) + n);
    };
    uint32_t const uV = uVertexCount != 0xFFFFFFFFu ? uVertexCount : static_cast<uint32_t>(axVertices.size());
    uint32_t const uI = uIndexCount != 0xFFFFFFFFu ? uIndexCount : static_cast<uint32_t>(auIndices.size());
    put(&uV, 4);
    put(&uI, 4);
    for (V3 const& rxV : axVertices)
        put(&rxV, 12);
    for (uint32_t uIndex : auIndices)
    {
        if (iVersion == 0)
            put(&uIndex, 4);
        else
        {
            uint16_t const uShort = static_cast<uint16_t>(uIndex);
            put(&uShort, 2);
        }
    }
    return aucBytes;
}

bool LoadMesh(Tolva_OcclusionMesh& rxMesh, std::vector<unsigned char> const& aucBytes, int iVersion)
{
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(aucBytes.data()), static_cast<unsigned int>(aucBytes.size()));
    return rxMesh.Load(xStream, iVersion);
}

// A wall facing a camera that looks along +z: a quad at depth fZ over
// [-fHalf, fHalf] in x and y, wound the way the raster draws.
void AddWall(std::vector<V3>& raxVertices, std::vector<uint32_t>& rauIndices, float fZ, float fHalf)
{
    uint32_t const uBase = static_cast<uint32_t>(raxVertices.size());
    raxVertices.push_back({-fHalf, fHalf, fZ});
    raxVertices.push_back({fHalf, fHalf, fZ});
    raxVertices.push_back({fHalf, -fHalf, fZ});
    raxVertices.push_back({-fHalf, -fHalf, fZ});
    for (uint32_t u = 0; u < 4; ++u)
        rauIndices.push_back(uBase + u);
}

// At the origin looking along +z, 90 degrees both ways (sx = sy = 1).
Tolva_CameraData Camera()
{
    Tolva_CameraData xCamera;
    xCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    xCamera.m_xOrientation = Tolva_Matrix_3x3();
    xCamera.m_fProjectionCotangent = 1.0f;
    xCamera.m_fAspectRatio = 1.0f;
    return xCamera;
}

Tolva_Occ_SSVertex Screen(int x, int y, float fDepth)
{
    Tolva_Occ_SSVertex xV;
    xV.m_iX = x;
    xV.m_iY = y;
    xV.m_fX = static_cast<float>(x);
    xV.m_fY = static_cast<float>(y);
    xV.m_fInverseDepth = fDepth;
    return xV;
}

unsigned int CountSet(Tolva_OcclusionMap const& rxMap)
{
    unsigned int uCount = 0;
    for (unsigned int u = 0; u < Tolva_OcclusionMap::GetWidth() * Tolva_OcclusionMap::GetHeight(); ++u)
        uCount += rxMap.GetLevel(0)[u] != 0.0f;
    return uCount;
}

class Tolva_OcclusionMapTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void Draw(std::vector<V3> const& axVertices, std::vector<uint32_t> const& auIndices)
    {
        ASSERT_TRUE(LoadMesh(m_xMesh, Payload(axVertices, auIndices, 1), 1));
        m_xMap.Clear(Camera());
        m_xMesh.Render(m_xMap);
    }
    Tolva_OcclusionMesh m_xMesh;
    Tolva_OcclusionMap m_xMap;
};

TEST_F(Tolva_OcclusionMapTest, BoxesAgainstAWallTable)
{
    std::vector<V3> axVertices;
    std::vector<uint32_t> auIndices;
    AddWall(axVertices, auIndices, 10.0f, 5.0f); // columns 64..192, rows 36..108
    // A wall very close to the camera, for the near-distance rule.
    std::vector<V3> axNearVertices;
    std::vector<uint32_t> auNearIndices;
    AddWall(axNearVertices, auNearIndices, 0.305f, 5.0f);
    struct Case
    {
        char const* szName;
        bool bNearWall;
        Tolva_Bounding_Box xBox;
        bool bVisible;        // both tests
        bool bPreciseVisible; // the precise test
    } const axCases[] = {
        {"behind the wall", false, {-1.0f, 1.0f, -1.0f, 1.0f, 20.0f, 22.0f}, false, false},
        {"small, far behind the wall", false, {-0.1f, 0.1f, -0.1f, 0.1f, 200.0f, 200.2f}, false, false},
        {"in front of the wall", false, {-1.0f, 1.0f, -1.0f, 1.0f, 5.0f, 6.0f}, true, true},
        {"through the wall", false, {-1.0f, 1.0f, -1.0f, 1.0f, 8.0f, 12.0f}, true, true},
        {"beside the wall's edge", false, {15.0f, 30.0f, -1.0f, 1.0f, 20.0f, 22.0f}, true, true},
        {"from behind the camera to behind the wall", false, {-0.05f, 0.05f, -0.05f, 0.05f, -5.0f, 20.0f}, true, true},
        {"behind, grown within 0.3 of the camera", true, {-0.05f, 0.05f, -0.05f, 0.05f, 0.39f, 30.0f}, true, true},
        {"behind, grown just past 0.3", true, {-0.05f, 0.05f, -0.05f, 0.05f, 0.41f, 30.0f}, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        if (rxCase.bNearWall)
            Draw(axNearVertices, auNearIndices);
        else
            Draw(axVertices, auIndices);
        ASSERT_FALSE(m_xMap.IsEmpty());
        EXPECT_EQ(m_xMap.TestAABB(rxCase.xBox, false), rxCase.bVisible);
        EXPECT_EQ(m_xMap.TestAABB(rxCase.xBox, true), rxCase.bPreciseVisible);
        // Without the wall every box is visible.
        Draw({}, {});
        EXPECT_TRUE(m_xMap.IsEmpty());
        EXPECT_TRUE(m_xMap.TestAABB(rxCase.xBox, false));
        EXPECT_TRUE(m_xMap.TestAABB(rxCase.xBox, true));
    }
}

// A box whose rectangle spans exactly 2 texels each way is tested at the
// finest level: there a small occluder covering just those texels hides
// it, while a coarser level's texels also hold the empty screen around the
// occluder. The rectangle straddles the screen's centre, so it would span 2
// texels at every coarser level too.
TEST_F(Tolva_OcclusionMapTest, ABoxSpanningTwoTexelsIsTestedAtTheFinestLevel)
{
    std::vector<V3> axVertices;
    std::vector<uint32_t> auIndices;
    AddWall(axVertices, auIndices, 10.0f, 0.1f);
    Draw(axVertices, auIndices);
    // The wall covers columns 126..129 of rows 71 and 72 only.
    unsigned int const uWidth = Tolva_OcclusionMap::GetWidth();
    EXPECT_EQ(CountSet(m_xMap), 8u);
    EXPECT_NE(m_xMap.GetLevel(0)[71 * uWidth + 127], 0.0f);
    EXPECT_EQ(m_xMap.GetLevel(0)[70 * uWidth + 127], 0.0f);
    // Grown by 0.1: columns 127..128 and rows 71..72 at depth 20.
    Tolva_Bounding_Box const xBox(0.0f, 0.05f, 0.0f, 0.1f, 20.0f, 20.1f);
    EXPECT_FALSE(m_xMap.TestAABB(xBox, false));
    EXPECT_FALSE(m_xMap.TestAABB(xBox, true));
}

TEST_F(Tolva_OcclusionMapTest, PreciseFaceTestSeesPastAPartialOccluder)
{
    // A wall covering the box's rectangle but for a corner: the coarse test
    // cannot hide the box, the face test finds the gap; a covering wall
    // nearer than the whole box hides it to both.
    std::vector<V3> axVertices = {{-20.0f, 20.0f, 10.0f}, {20.0f, 20.0f, 10.0f}, {20.0f, -20.0f, 10.0f}};
    std::vector<uint32_t> auIndices = {0, 1, 2, 0xFFFF};
    Draw(axVertices, auIndices);
    Tolva_Bounding_Box const xBox(-3.0f, 3.0f, -3.0f, 3.0f, 20.0f, 21.0f);
    EXPECT_TRUE(m_xMap.TestAABB(xBox, false));
    EXPECT_TRUE(m_xMap.TestAABB(xBox, true));
    // A box wholly behind the triangle's covered half is hidden.
    std::vector<V3> axBig = {{-40.0f, 40.0f, 10.0f}, {40.0f, 40.0f, 10.0f}, {40.0f, -40.0f, 10.0f}};
    Draw(axBig, auIndices);
    Tolva_Bounding_Box const xCorner(5.0f, 11.0f, 5.0f, 11.0f, 20.0f, 21.0f);
    EXPECT_FALSE(m_xMap.TestAABB(xCorner, true));
}

TEST_F(Tolva_OcclusionMapTest, RasterWindingTable)
{
    struct Case
    {
        char const* szName;
        Tolva_Occ_SSVertex ax[3];
        bool bDraws;
    } const axCases[] = {
        {"drawn winding", {Screen(10, 40, 0.5f), Screen(40, 40, 0.5f), Screen(40, 10, 0.5f)}, true},
        {"reversed", {Screen(40, 10, 0.5f), Screen(40, 40, 0.5f), Screen(10, 40, 0.5f)}, false},
        {"degenerate line", {Screen(10, 10, 0.5f), Screen(20, 20, 0.5f), Screen(30, 30, 0.5f)}, false},
        {"off screen", {Screen(-50, 40, 0.5f), Screen(-10, 40, 0.5f), Screen(-10, 10, 0.5f)}, false},
        {"far vertices, clamped", {Screen(-2000000000, 2000000000, 0.5f), Screen(2000000000, 2000000000, 0.5f),
                                   Screen(2000000000, -2000000000, 0.5f)}, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_xMap.Clear(Camera());
        m_xMap.RenderTriangle(rxCase.ax[0], rxCase.ax[1], rxCase.ax[2]);
        EXPECT_EQ(!m_xMap.IsEmpty(), rxCase.bDraws);
        EXPECT_EQ(CountSet(m_xMap) != 0, rxCase.bDraws);
    }
    // Pixel positions are the whole coordinates: the drawn triangle covers
    // its corners and its hypotenuse, nothing past them.
    m_xMap.Clear(Camera());
    m_xMap.RenderTriangle(Screen(10, 40, 0.5f), Screen(40, 40, 0.5f), Screen(40, 10, 0.5f));
    EXPECT_FLOAT_EQ(m_xMap.GetTexel(0, 40, 40), 0.5f);
    EXPECT_FLOAT_EQ(m_xMap.GetTexel(0, 25, 25), 0.5f);
    EXPECT_EQ(m_xMap.GetTexel(0, 24, 24), 0.0f);
    EXPECT_EQ(m_xMap.GetTexel(0, 41, 40), 0.0f);
    EXPECT_EQ(m_xMap.GetTexel(0, 40, 41), 0.0f);
}

TEST_F(Tolva_OcclusionMapTest, DepthInterpolatesAndNearerWins)
{
    m_xMap.Clear(Camera());
    m_xMap.RenderTriangle(Screen(0, 100, 0.1f), Screen(200, 100, 0.3f), Screen(200, 0, 0.3f));
    EXPECT_NEAR(m_xMap.GetTexel(0, 100, 50), 0.2f, 1e-5f);
    // Column 200 lies on edge 1 -> 2, whose value there is -0: not covered.
    EXPECT_EQ(m_xMap.GetTexel(0, 200, 50), 0.0f);
    EXPECT_NEAR(m_xMap.GetTexel(0, 199, 50), (100 * 0.1f + 9900 * 0.3f + 10000 * 0.3f) / 20000, 1e-6f);
    // A farther triangle over it changes nothing; a nearer one wins.
    m_xMap.RenderTriangle(Screen(-1000, 1000, 0.05f), Screen(1000, 1000, 0.05f), Screen(1000, -1000, 0.05f));
    EXPECT_NEAR(m_xMap.GetTexel(0, 100, 50), 0.2f, 1e-5f);
    m_xMap.RenderTriangle(Screen(-1000, 1000, 0.9f), Screen(1000, 1000, 0.9f), Screen(1000, -1000, 0.9f));
    EXPECT_NEAR(m_xMap.GetTexel(0, 100, 50), 0.9f, 1e-5f);
    // Coarse levels hold the farthest value below them.
    m_xMap.FillHierarchicalData();
    EXPECT_NEAR(m_xMap.GetTexel(1, 100, 40), std::min(std::min(m_xMap.GetTexel(0, 200, 80), m_xMap.GetTexel(0, 201, 80)),
                                                        std::min(m_xMap.GetTexel(0, 200, 81), m_xMap.GetTexel(0, 201, 81))),
                0.0f);
    EXPECT_NEAR(m_xMap.GetTexel(3, 31, 17), 0.9f, 1e-5f);
}

TEST_F(Tolva_OcclusionMapTest, VertexBehindTheCameraSplitsIntoTwoTriangles)
{
    // One vertex behind: the triangle is cut at z = 0.3 into a quad, drawn as
    // two triangles.
    std::vector<V3> const axVertices = {{-4.0f, 2.0f, 4.0f}, {4.0f, 2.0f, 4.0f}, {0.0f, -1.0f, -2.0f}};
    Draw(axVertices, {0, 1, 2, 0xFFFF});
    ASSERT_FALSE(m_xMap.IsEmpty());
    EXPECT_EQ(m_xMesh.GetOutcode(2), 1);

    // The expected polygon: vertex 0, vertex 1, then the crossings of 1 -> 2
    // and 2 -> 0.
    Tolva_OcclusionMap xExpected;
    xExpected.Clear(Camera());
    auto crossing = [](V3 const& s, V3 const& e) {
        float const t = (0.3f - s.z) / (e.z - s.z);
        return V3{s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), 0.3f};
    };
    V3 const axPolygon[4] = {axVertices[0], axVertices[1], crossing(axVertices[1], axVertices[2]),
                             crossing(axVertices[2], axVertices[0])};
    Tolva_Occ_SSVertex axScreen[4];
    for (unsigned int u = 0; u < 4; ++u)
    {
        float const afView[4] = {axPolygon[u].x, axPolygon[u].y, axPolygon[u].z, 1.0f};
        xExpected.ToScreen(afView, axScreen[u]);
    }
    xExpected.RenderTriangle(axScreen[0], axScreen[1], axScreen[2]);
    unsigned int const uFirstOnly = CountSet(xExpected);
    xExpected.RenderTriangle(axScreen[0], axScreen[2], axScreen[3]);
    EXPECT_GT(CountSet(xExpected), uFirstOnly); // the second triangle adds pixels
    EXPECT_EQ(0, std::memcmp(xExpected.GetLevel(0), m_xMap.GetLevel(0),
                             sizeof(float) * Tolva_OcclusionMap::GetWidth() * Tolva_OcclusionMap::GetHeight()));
    // All three behind: nothing.
    Draw({{-4.0f, 2.0f, -4.0f}, {4.0f, 2.0f, -4.0f}, {0.0f, -1.0f, -2.0f}}, {0, 1, 2, 0xFFFF});
    EXPECT_TRUE(m_xMap.IsEmpty());
}

TEST_F(Tolva_OcclusionMapTest, NarrowBoxesAreDecidedByTheCoarseTest)
{
    // Columns 0..127 hold depth 1/5, 128..255 depth 1/100. A box one row
    // tall straddling the step has no face that covers a pixel (its corners
    // fall on one row), so only the rule that boxes of at most 2 pixels are
    // decided by the coarse test keeps it visible, as the coarse test says.
    m_xMap.Clear(Camera());
    m_xMap.RenderTriangle(Screen(-1000, 1000, 0.01f), Screen(1000, 1000, 0.01f), Screen(1000, -1000, 0.01f));
    // Column 128 lies on the vertical edges, where the edge value is -0.
    m_xMap.RenderTriangle(Screen(-1000, 1000, 0.2f), Screen(128, 1000, 0.2f), Screen(128, -1000, 0.2f));
    m_xMap.RenderTriangle(Screen(-1000, 1000, 0.2f), Screen(128, -1000, 0.2f), Screen(-1000, -1000, 0.2f));
    ASSERT_FLOAT_EQ(m_xMap.GetTexel(0, 127, 72), 0.2f);
    ASSERT_FLOAT_EQ(m_xMap.GetTexel(0, 128, 72), 0.01f);
    m_xMap.FillHierarchicalData();
    struct Case
    {
        char const* szName;
        Tolva_Bounding_Box xBox;
        bool bPreciseVisible;
    } const axCases[] = {
        {"2 pixels by 1 over the step", {-0.05f, 0.0f, 0.15f, 0.2f, 30.0f, 30.05f}, true},
        {"wide, wholly behind the near half", {-6.0f, -1.0f, -3.0f, 3.0f, 10.0f, 10.5f}, false},
        {"wide, in front of the far half", {1.0f, 6.0f, -3.0f, 3.0f, 10.0f, 10.5f}, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EXPECT_EQ(m_xMap.TestAABB(rxCase.xBox, true), rxCase.bPreciseVisible);
    }
}

TEST_F(Tolva_OcclusionMapTest, LoadRefusesDamagedMeshesTable)
{
    std::vector<V3> const axTri = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> aucBytes;
        int iVersion;
        bool bLoads;
        uint32_t uIndexCount; // when it loads
    } const axCases[] = {
        {"version 1 triangle", Payload(axTri, {0, 1, 2, 0xFFFF}, 1), 1, true, 4},
        {"version 1 quad", Payload({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {0, 1, 2, 3}, 1), 1, true, 4},
        {"version 0 triangles grow to groups of 4", Payload(axTri, {0, 1, 2, 2, 1, 0}, 0), 0, true, 8},
        {"empty", Payload({}, {}, 1), 1, true, 0},
        {"vertex count past the chunk", Payload(axTri, {0, 1, 2, 0xFFFF}, 1, 1000), 1, false, 0},
        {"index count past the chunk", Payload(axTri, {0, 1, 2, 0xFFFF}, 1, 3, 400), 1, false, 0},
        {"index at the vertex count", Payload(axTri, {0, 1, 3, 0xFFFF}, 1), 1, false, 0},
        {"0xFFFF as a first index", Payload(axTri, {0xFFFF, 1, 2, 0xFFFF}, 1), 1, false, 0},
        {"version 0 index past the vertex count", Payload(axTri, {0, 1, 0x10000}, 0), 0, false, 0},
        {"version 0 count not a multiple of 3", Payload(axTri, {0, 1, 2, 0}, 0), 0, false, 0},
        {"version 1 count not whole primitives", Payload(axTri, {0, 1, 2}, 1), 1, false, 0},
        {"more than 65,535 vertices", Payload({}, {}, 1, 65536), 1, false, 0},
        {"index count past 26 bits", Payload(axTri, {}, 1, 3, 1u << 26), 1, false, 0},
        {"version 0 count wrapping 4/3", Payload(axTri, {}, 0, 3, 0xC0000000u), 0, false, 0},
        {"cut short", std::vector<unsigned char>{1, 0, 0}, 1, false, 0},
        {"negative version", Payload(axTri, {0, 1, 2, 0xFFFF}, 1), -1, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_OcclusionMesh xMesh;
        EXPECT_EQ(LoadMesh(xMesh, rxCase.aucBytes, rxCase.iVersion), rxCase.bLoads);
        std::vector<std::wstring> const axLines = Tolva_CommandConsole_TestSupport::TakeLines();
        if (rxCase.bLoads)
        {
            EXPECT_EQ(xMesh.GetIndexCount(), rxCase.uIndexCount);
            EXPECT_TRUE(axLines.empty());
        }
        else
        {
            EXPECT_EQ(xMesh.GetVertexCount(), 0u);
            EXPECT_EQ(xMesh.GetIndexCount(), 0u);
            ASSERT_FALSE(axLines.empty());
            EXPECT_NE(axLines.back().find(L"Occlusion mesh"), std::wstring::npos);
        }
    }
}

TEST_F(Tolva_OcclusionMapTest, SaveWritesTheVersion1FormAndReloads)
{
    Tolva_OcclusionMesh xMesh;
    ASSERT_TRUE(LoadMesh(xMesh, Payload({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 2, 1, 0}, 0), 0));
    Tolva_Chunk_Memory_Stream xOut(64u);
    xMesh.Save(xOut);
    std::vector<unsigned char> const aucSaved(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    EXPECT_EQ(aucSaved, Payload({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 1, 2, 0xFFFF, 2, 1, 0, 0xFFFF}, 1));
    Tolva_OcclusionMesh xReloaded;
    ASSERT_TRUE(LoadMesh(xReloaded, aucSaved, 1));
    EXPECT_EQ(xReloaded.GetIndexCount(), 8u);
    EXPECT_EQ(0, std::memcmp(xReloaded.GetIndices(), xMesh.GetIndices(), 16));
}

TEST_F(Tolva_OcclusionMapTest, FarVerticesAreClampedBeforeConversion)
{
    struct Case
    {
        float fValue;
        int32_t iExpected;
    } const axCases[] = {
        {1e30f, 1048576}, {-1e30f, -1048576}, {std::numeric_limits<float>::infinity(), 1048576},
        {std::numeric_limits<float>::quiet_NaN(), -1048576}, {-3.7f, -3}, {255.9f, 255},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Tolva_OcclusionMap::ToWholePixel(rxCase.fValue), rxCase.iExpected) << rxCase.fValue;
    // A vertex just past the near plane far to the side stays drawable.
    Draw({{-1e6f, 1.0f, 0.31f}, {1e6f, 1.0f, 0.31f}, {0.0f, -1e6f, 0.31f}}, {0, 1, 2, 0xFFFF});
    EXPECT_FALSE(m_xMap.IsEmpty());
    EXPECT_GT(m_xMap.GetTexel(0, 128, 72), 3.0f);
}

TEST_F(Tolva_OcclusionMapTest, DebugTermsAndEmptyMap)
{
    m_xMap.Clear(Camera());
    EXPECT_TRUE(m_xMap.TestAABB(Tolva_Bounding_Box(-1, 1, -1, 1, 5, 6), true)); // empty: visible
    EXPECT_FALSE(m_xMap.DebugRender(10));
    EXPECT_EQ(m_xMap.GetDebugOpacity(), 255u); // 10 x 26 limited to 255
    m_xMap.RenderTriangle(Screen(0, 143, 0.5f), Screen(255, 143, 0.5f), Screen(255, 0, 0.5f));
    EXPECT_TRUE(m_xMap.DebugRender(3));
    EXPECT_EQ(m_xMap.GetDebugOpacity(), 78u);
    EXPECT_NEAR(m_xMap.GetDebugOffset(), 2.0f, 1e-5f);
    EXPECT_NEAR(m_xMap.GetDebugScale(), 64.0f / 3.0f, 1e-4f);
}
} // namespace tolva_occlusionmap_test
