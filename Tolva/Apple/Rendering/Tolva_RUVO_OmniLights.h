#pragma once
// Tolva_RUVO_RenderPhoton: draws the frame's omni lights (lights without a
// frustum) into the geometry-buffer pass's photon child. Each light is a
// closed volume: a sphere, a sphere segment for a light with a cone falloff,
// or the unit cube for a light with a custom volume, lit by a pixel shader
// that reads Tolva_RUVO_PointParams.
//
// The deferred shading pass owns the one instance (Create/Destroy with the
// pass); its photon hooks call BeginRender, Render per light and EndRender.
// A light drawn outside the pass window, or without its pipeline, mesh or
// constant memory, is skipped.
//
// Threads: the render thread that records the photon child.
#include <cstdint>

struct Tolva_CameraData;
class Tolva_Photon;
class Tolva_RenderPhotonData;

namespace mtl
{
class Buffer;
class ChildCommandBuffer;
class Pipeline;
}  // namespace mtl

// Per-light constants, laid out as the lighting shaders read them.
struct Tolva_RUVO_PointParams
{
    float m_afRotation[16];         // rows right, up, forward (w 0), then (0, 0, 0, 1)
    float m_afCustomVolume[16];     // scaled volume axes (w 0), then the centre (w 1)
    float m_afPosition[3];
    float m_fPad0;
    float m_fRange;
    float m_afPad1[3];
    float m_afNegForward[3];
    float m_fPad2;
    float m_fOneOverRange;
    float m_afPad3[3];
    float m_afColour[3];            // colour x 2 x distance fade
    float m_fPad4;
    uint32_t m_uConeFalloff;
    float m_afFalloff[4];           // scale, exponent, angular offset, angular scale
    float m_fArcCosLimit;
    float m_fOmniTextureScale;
    uint32_t m_auCubeTextures[2];
    float m_fPad5;
    float m_afShadowProjection[2];  // face projection (2, 2) and (3, 2)
    float m_fScaledRange;
    float m_fShadowStrength;
    float m_afShadowRead[5];
    float m_fLightFactor;
};
static_assert(sizeof(Tolva_RUVO_PointParams) == 288, "the lighting shaders read 288 bytes");

class Tolva_RUVO_RenderPhoton
{
public:
    enum Geometry : uint32_t
    {
        kSphere,
        kSegment,
        kCube,
        kGeometryCount
    };
    enum DrawKind : uint32_t
    {
        kOutside,
        kInside,
        kOutsideStencilTested,
        kInsideStencilTested,
        kStencilMark,
        kDrawKindCount
    };
    static constexpr uint32_t kuLevels = 4;
    static constexpr uint32_t m_auNUM_RADIAL_SEGMENTS[kuLevels] = {32, 20, 16, 12};
    static constexpr uint32_t m_auNUM_VERTICAL_SEGMENTS[kuLevels] = {16, 10, 8, 6};
    static constexpr uint32_t kuPermutations = 16;
    static constexpr uint32_t kuConstantBytes = 512;

    Tolva_RUVO_RenderPhoton();
    ~Tolva_RUVO_RenderPhoton();
    Tolva_RUVO_RenderPhoton(Tolva_RUVO_RenderPhoton const&) = delete;
    Tolva_RUVO_RenderPhoton& operator=(Tolva_RUVO_RenderPhoton const&) = delete;

    // The pass's instance (null outside Create/Destroy).
    static void Create();
    static void Destroy();
    static Tolva_RUVO_RenderPhoton* Get();

    void BeginRender();
    // Draws one light; answers whether it drew.
    bool Render(Tolva_RenderPhotonData const& rxRecord);
    void EndRender() {}
    uint32_t GetCounter() const { return m_uCounter; }

    // The mesh a light is drawn with and its level of detail.
    static Geometry ChooseGeometry(Tolva_Photon const& rxLight, unsigned& ruLevel);
    // 1 / cos^2(pi / radial segments) of a level (levels past the last use the last).
    static float GetRangeScale(unsigned uLevel);
    // Lighting permutation: shadowed 1, first cube texture 2, second (with the
    // first) 4, cube-shaped light with a cone falloff 8.
    static uint32_t GetPermutation(Tolva_Photon const& rxLight, bool bShadowed);
    // Distance from the eye to a corner of the near plane.
    static float GetNearPlaneRadius(Tolva_CameraData const& rxCamera);
    static bool IsCameraInside(Tolva_Photon const& rxLight, unsigned uLevel, Tolva_CameraData const& rxCamera);
    static void UpdatePerPhotonParams(Tolva_RenderPhotonData const& rxRecord, Tolva_Photon const& rxLight,
                                      unsigned uLevel, bool bUnused, float fShadowStrength,
                                      Tolva_RUVO_PointParams& rxOut);
    // The role identifier of a pipeline (stencil marks ignore bConeCube).
    static uint32_t GetPipelineRole(Geometry eGeometry, bool bConeCube, DrawKind eKind);

    struct MeshRenderData
    {
        mtl::Buffer* m_pxVertices = nullptr;
        mtl::Buffer* m_pxIndices = nullptr;
        uint32_t m_uIndexCount = 0;
        void Bind(mtl::ChildCommandBuffer& rxBuffer) const;
    };

private:
    mtl::Pipeline* FindPipeline(Geometry eGeometry, bool bConeCube, DrawKind eKind, uint32_t uPermutation) const;
    void InitialiseShaders();
    void InitialiseBuffers();

    uint32_t m_uGeometry = kSphere;
    // [geometry + cone cube][draw kind][permutation]
    mtl::Pipeline* m_apxPipelines[kGeometryCount + 1][kDrawKindCount][kuPermutations] = {};
    MeshRenderData m_axSpheres[kuLevels];
    MeshRenderData m_axSegments[kuLevels];
    MeshRenderData m_xCube;
    float m_afRangeScales[kuLevels] = {};
    uint32_t m_uCounter = 0;
    mtl::ChildCommandBuffer* m_pxChild = nullptr;
};
