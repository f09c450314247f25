#pragma once
// Tolva_RUVO_RenderSunlight: the sun's light with cascaded shadows, recorded
// into the geometry-buffer pass's sun child. Each cascade but the last is
// drawn as its shadow volume's box projected on screen, first shrunk to 85
// percent in the shadow's x and y, then whole, blending into the next
// cascade; the last cascade lights the rest of the screen with one
// full-screen triangle. With the cascade switch off (or fewer than two
// cascades) one full-screen draw lights everything unshadowed.
//
// The deferred shading pass owns the one instance (Create/Destroy with the
// pass); Tolva_DeferredShading::Platform_RenderSunlight calls Render once a
// frame while the cascades have a sun.
//
// Threads: the render thread that records the sun child.
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"

class Tolva_AMatrix4x4;
class Tolva_Photon;

namespace mtl
{
class Buffer;
class ChildCommandBuffer;
class Pipeline;
}  // namespace mtl

// The sun's constants (18 words): direction towards the sun, doubled colour
// and its plain mean, three shadow sampling offsets of sqrt(2) texels at 120
// degrees, the cascades' strength and the map size.
struct Tolva_RUVO_SunConstants
{
    float m_afToSun[3];
    float m_fZero;
    float m_afColour[3];
    float m_fMeanColour;
    float m_afOffsets[6];
    float m_afUnused[2];
    float m_fStrength;
    float m_fTextureSize;
};
static_assert(sizeof(Tolva_RUVO_SunConstants) == 72, "the sun shader reads 72 bytes");

struct SunlightCascadeParamsVS
{
    float m_afBoxMatrix[16];
};
static_assert(sizeof(SunlightCascadeParamsVS) == 64, "one 4x4 matrix");

struct SunlightCascadeParamsPS
{
    float m_afShadowMatrix[16];
    float m_afNextShadowMatrix[16];
    float m_fRadiusRatio;
    float m_fNextRadiusRatio;
    float m_fBlend;
    float m_fCascade;
    float m_fMode;
    float m_fLevelSize;
    float m_fInverseLevelSize;
};
static_assert(sizeof(SunlightCascadeParamsPS) == 156, "the sun shader reads 156 bytes");

struct Tolva_RUVO_LevelSizeParams
{
    float m_fMode = 0.0f;
    float m_fLevelSize = 0.0f;
    float m_fInverseLevelSize = 0.0f;
    // Level size: the radii of cascades 0 to n - 2, with that of n - 2 once
    // more; inverse 1 / (size + 50). Fewer than two cascades leave both 0.
    void Update(unsigned int uCascades);
};

class Tolva_RUVO_RenderSunlight
{
public:
    static constexpr unsigned int kuMaxCascades = 4;
    static constexpr uint32_t kauBlendPipelines[4] = {0x1EFB9F2C, 0x1EFB9F2D, 0x1EFB9F2E, 0x1EFB9F2F};
    static constexpr uint32_t kauCascadePipelines[4] = {0xAD9DE28B, 0xAD9DE28C, 0xAD9DE28D, 0xAD9DE28E};
    static constexpr uint32_t kauLastCascadePipelines[4] = {0xC8452DA3, 0xC8452DA4, 0xC8452DA5, 0xC8452DA6};
    static constexpr uint32_t kuDistantCascadePipeline = 0x77B86006;
    static constexpr uint32_t kuLastCascadeUnfilteredPipeline = 0xB1FA77EE;
    static constexpr uint32_t kuNoShadowsPipeline = 0x3AAE8D9D;
    static constexpr float kfInnerBoxScale = 0.85f;

    Tolva_RUVO_RenderSunlight();
    ~Tolva_RUVO_RenderSunlight();
    Tolva_RUVO_RenderSunlight(Tolva_RUVO_RenderSunlight const&) = delete;
    Tolva_RUVO_RenderSunlight& operator=(Tolva_RUVO_RenderSunlight const&) = delete;

    // The pass's instance (null outside Create/Destroy).
    static void Create();
    static void Destroy();
    static Tolva_RUVO_RenderSunlight* Get();

    void BakeAllCommandBuffers() {}
    void ReleaseAllCommandBuffers() {}
    // No cascades without an active sun.
    void RebakeCommmandBuffersOnResize();

    // Records the sun into the pass's sun child (nothing outside the pass).
    void Render(Tolva_Photon const& rxSun);
    void FillContext(mtl::ChildCommandBuffer& rxChild, int iVariant, bool bBlend, bool bA, bool bB);
    void FillContext_NoShadows(mtl::ChildCommandBuffer& rxChild);

    static void FillSunConstants(Tolva_Photon const& rxSun, unsigned int uTextureSize, float fStrength,
                                 Tolva_RUVO_SunConstants& rxOut);
    static void FillBlendedCascadeParams(Tolva_AMatrix4x4 const& rxShadow, Tolva_AMatrix4x4 const& rxNextShadow,
                                         float fRadius0, unsigned int uCascade,
                                         Tolva_RUVO_LevelSizeParams const& rxLevel, SunlightCascadeParamsPS& rxOut);
    static void FillLastCascadeParams(Tolva_AMatrix4x4 const& rxShadow, float fRadius0, unsigned int uCascade,
                                      Tolva_RUVO_LevelSizeParams const& rxLevel, SunlightCascadeParamsPS& rxOut);
    // S x inverse(M) x VP: the cascade's shadow cube on the camera's clip space.
    static void CascadeBoxMatrix(Tolva_AMatrix4x4 const& rxShadow, Tolva_AMatrix4x4 const& rxViewProjection,
                                 Tolva_AMatrix4x4& rxOut);

    unsigned int GetCascadeCount() const { return m_uCascadeCount; }

    static inline bool s_bUseNoFilterOnDistantMaps = true;

private:
    void SetCascadeParamsBlending(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade,
                                  Tolva_AMatrix4x4 const& rxBox, Tolva_AMatrix4x4 const& rxShadow,
                                  Tolva_AMatrix4x4 const& rxNextShadow, float fRadius0,
                                  Tolva_RUVO_LevelSizeParams const& rxLevel);
    void SetCascadeParamsNoBlending(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade,
                                    Tolva_AMatrix4x4 const& rxViewProjection, float fRadius0,
                                    Tolva_RUVO_LevelSizeParams const& rxLevel);
    void BindCascade(mtl::ChildCommandBuffer& rxChild, unsigned int uCascade, bool bFullBox);
    void BindCubeMesh(mtl::ChildCommandBuffer& rxChild);

    unsigned int m_uCascadeCount = 0;
    mtl::DynamicConstantBuffer<Tolva_RUVO_SunConstants> m_xSunConstants;
    mtl::DynamicConstantBuffer<SunlightCascadeParamsVS> m_axInnerBoxVS[kuMaxCascades];
    mtl::DynamicConstantBuffer<SunlightCascadeParamsVS> m_axFullBoxVS[kuMaxCascades];
    mtl::DynamicConstantBuffer<SunlightCascadeParamsPS> m_axCascadePS[kuMaxCascades];
    mtl::Pipeline* m_apxBlend[4] = {};
    mtl::Pipeline* m_apxCascade[4] = {};
    mtl::Pipeline* m_apxLastCascade[4] = {};
    mtl::Pipeline* m_pxDistantCascade = nullptr;
    mtl::Pipeline* m_pxLastCascadeUnfiltered = nullptr;
    mtl::Pipeline* m_pxNoShadows = nullptr;
    mtl::Buffer* m_pxCubeVertices = nullptr;
    mtl::Buffer* m_pxCubeIndices = nullptr;
};
