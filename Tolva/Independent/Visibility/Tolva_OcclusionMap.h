#pragma once
// Software occlusion: the level's occlusion mesh (coarse triangles and quads
// standing for large opaque geometry) and the occlusion map it is drawn into
// once a frame, a small inverse-depth buffer (1/z: larger is nearer, 0 is
// empty) seen from the camera, against which bounding boxes are tested.
// Everything errs towards visibility: when in doubt a box is visible.
//
//   Tolva_OcclusionMap xMap;              // four levels, empty
//   xMap.Clear(xCamera);                  // level 0 to 0, the camera captured
//   xMesh.Render(xMap);                   // raster, then the coarse levels
//   bool bVisible = xMap.TestAABB(xBox, true);
//
// Levels: 256 x 144, 128 x 72, 64 x 36, 32 x 18; a coarse texel holds the
// smallest (farthest) value of the four below it. The raster draws one
// winding only: (y2 - y1)(x1 - x0) < (y1 - y0)(x2 - x1) in whole pixels,
// 4 pixels a step, without half-pixel offsets. Screen positions are clamped
// to +/-2^20 pixels before they become whole numbers, so far vertices never
// overflow the conversion.
//
// "OCMH" data (Load): vertex count (u32), index count (u32), the vertices (3
// floats each); version 1 and later: index-count u16 indices in groups of 4
// (a triangle has 0xFFFF fourth; a quad (a, b, c, d) is (a, b, c) and
// (c, d, a)); version 0: index-count u32 indices, 3 per triangle, stored as
// groups of 4. Refused with a console line: counts past the chunk, more than
// 65,535 vertices, index counts at or past 2^26 (or not whole primitives), an
// index at or past the vertex count, arrays that cannot be allocated.
//
// Threads: Clear, the raster and Render on one thread at a time (the
// visibility task); TestAABB and the tests from any number of threads while
// nothing draws. A mesh is loaded on the loading thread and only read while
// drawing.
#include <cstdint>

class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;
struct Tolva_CameraData;

// One screen-space vertex.
struct Tolva_Occ_SSVertex
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fInverseDepth = 0.0f;
};

class Tolva_OcclusionMap
{
public:
    static constexpr unsigned int kuLevels = 4;
    static constexpr float kfNearPlane = 0.3f;
    // Screen positions are clamped to this many pixels either side.
    static constexpr float kfScreenLimit = 1048576.0f;

    // Allocates the four levels (IsAllocated says whether that worked) and
    // marks the map empty.
    Tolva_OcclusionMap();
    ~Tolva_OcclusionMap();
    Tolva_OcclusionMap(Tolva_OcclusionMap const&) = delete;
    Tolva_OcclusionMap& operator=(Tolva_OcclusionMap const&) = delete;
    bool IsAllocated() const { return m_apfLevels[0] != nullptr; }

    static unsigned int GetWidth() { return 256; }
    static unsigned int GetHeight() { return 144; }
    static float GetHalfWidth() { return 128.0f; }
    static float GetHalfHeight() { return 72.0f; }
    static unsigned int GetLevelWidth(unsigned int uLevel) { return 256u >> uLevel; }
    static unsigned int GetLevelHeight(unsigned int uLevel) { return 144u >> uLevel; }

    // Level 0 to 0, the camera captured (view matrix, projection scale,
    // forward axis, near distance), the map empty. Clear() takes the current
    // camera.
    void Clear();
    void Clear(Tolva_CameraData const& rxCamera);

    void RenderTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1, Tolva_Occ_SSVertex const& rx2)
    {
        Platform_RenderTriangle(rx0, rx1, rx2);
    }
    void Platform_RenderTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1,
                                 Tolva_Occ_SSVertex const& rx2);
    // Whether some covered pixel of the triangle (given in the level's
    // pixels) lies nearer than the level holds.
    bool TestTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1, Tolva_Occ_SSVertex const& rx2,
                      unsigned int uLevel) const
    {
        return Platform_TestTriangle(rx0, rx1, rx2, uLevel);
    }
    bool Platform_TestTriangle(Tolva_Occ_SSVertex const& rx0, Tolva_Occ_SSVertex const& rx1,
                               Tolva_Occ_SSVertex const& rx2, unsigned int uLevel) const;
    // (a, b, c) or (c, d, a).
    bool TestQuad(Tolva_Occ_SSVertex const& rxA, Tolva_Occ_SSVertex const& rxB, Tolva_Occ_SSVertex const& rxC,
                  Tolva_Occ_SSVertex const& rxD, unsigned int uLevel) const;
    // Whether the box may be seen past the occluders. bPrecise adds the
    // exact face test where the coarse test cannot decide.
    bool TestAABB(Tolva_Bounding_Box const& rxBox, bool bPrecise) const;
    // Levels 1 to 3 from level 0 (nothing while the map is empty).
    void FillHierarchicalData();

    // The debug display's terms over the non-zero texels of level 0: the
    // nearest view depth, the scale 64 / (mean - nearest + 3) and the quad's
    // opacity min(uOpacity x 26, 255). False (nothing shown) when no texel
    // is set.
    bool DebugRender(unsigned int uOpacity);
    float GetDebugOffset() const { return m_fDebugOffset; }
    float GetDebugScale() const { return m_fDebugScale; }
    unsigned int GetDebugOpacity() const { return m_uDebugOpacity; }

    static void InitialiseDVS() {}
    static void ShutdownDVS() {}

    bool IsEmpty() const { return m_bEmpty; }
    float const* GetLevel(unsigned int uLevel) const { return m_apfLevels[uLevel]; }
    float GetTexel(unsigned int uLevel, unsigned int uX, unsigned int uY) const
    {
        return m_apfLevels[uLevel][uY * GetLevelWidth(uLevel) + uX];
    }
    float GetNearDistance() const { return m_fNearDistance; }

    // Camera space of a world point (x right, y down the screen, z depth).
    void ToView(float const* pfWorld, float* pfView) const;
    // The screen vertex of a camera-space point with z > 0 (whole pixels
    // truncated towards zero, after clamping).
    void ToScreen(float const* pfView, Tolva_Occ_SSVertex& rxOut) const;
    static int32_t ToWholePixel(float fValue);

private:
    float m_afView[4][4] = {};       // rows: x, y, z axes' contributions, then translation
    float m_afProjectionScale[4] = {}; // sx x 128, sy x 72, twice
    float m_afScreenOffset[4] = {128.0f, 72.0f, 128.0f, 72.0f};
    float* m_apfLevels[kuLevels] = {};
    float m_afCameraPosition[3] = {};
    float m_afForward[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    float m_fNearDistance = kfNearPlane;
    float m_fDebugOffset = 0.0f;
    float m_fDebugScale = 0.0f;
    unsigned int m_uDebugOpacity = 0;
    bool m_bEmpty = true;
};

class Tolva_OcclusionMesh
{
public:
    static constexpr uint16_t kuNoIndex = 0xFFFF;
    static constexpr uint32_t kuMaxVertices = 65535;
    static constexpr uint32_t kuMaxIndices = 1u << 26; // exclusive

    Tolva_OcclusionMesh() = default;
    ~Tolva_OcclusionMesh() { Reset(); }
    Tolva_OcclusionMesh(Tolva_OcclusionMesh const&) = delete;
    Tolva_OcclusionMesh& operator=(Tolva_OcclusionMesh const&) = delete;

    // Replaces the mesh with the chunk's; on refusal (console line) the mesh
    // is left empty.
    bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    // The version-1 form.
    void Save(Tolva_Chunk_Stream& rxStream) const;
    void Reset();
    void TransformVertices(Tolva_OcclusionMap const& rxMap) const;
    void Render(Tolva_OcclusionMap& rxMap) const;

    uint32_t GetVertexCount() const { return m_uVertexCount; }
    uint32_t GetIndexCount() const { return m_uIndexCount; }
    uint16_t const* GetIndices() const { return m_puIndices; }
    float const* GetVertex(uint32_t u) const { return m_pfVertices + 4 * u; }
    uint8_t GetOutcode(uint32_t u) const { return m_pucOutcodes[u]; }
    Tolva_Occ_SSVertex const& GetScreenVertex(uint32_t u) const { return m_pxScreenVertices[u]; }

private:
    bool Allocate(uint32_t uVertices, uint32_t uIndices);
    void RenderTriangle(Tolva_OcclusionMap& rxMap, uint16_t uA, uint16_t uB, uint16_t uC) const;

    uint32_t m_uVertexCount = 0;
    uint32_t m_uIndexCount = 0;
    float* m_pfVertices = nullptr; // 4 floats a vertex (aligned 3-vectors)
    uint16_t* m_puIndices = nullptr;
    // Written by TransformVertices.
    uint8_t* m_pucOutcodes = nullptr;
    float* m_pfViewPositions = nullptr; // 4 floats a vertex
    Tolva_Occ_SSVertex* m_pxScreenVertices = nullptr;
};
