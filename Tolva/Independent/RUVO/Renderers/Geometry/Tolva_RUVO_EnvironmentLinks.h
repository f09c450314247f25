#pragma once
// Tolva_RUVO_EnvironmentLinks: what the environment passes take from the
// systems around the renderer core: material binding, lighting samples,
// constant blocks and targets of the graphics set-up, the deferred pass's
// children, the frame's camera and sun. The owners of those systems fill the
// entries in; an entry left empty binds or does nothing (a texture left empty
// binds the blank placeholder).
//
// Threads: filled on the main thread between frames; read by the threads
// that record the environment passes.
#include <cstdint>

#include "Tolva/Independent/Camera/Tolva_Camera.h"

namespace mtl
{
class ChildCommandBuffer;
class CommandBuffer;
class Texture;
}  // namespace mtl
struct Tolva_MaterialResponse;
struct Tolva_RUVO_TargetSetup;

// The command buffer a link binds on: a child of the deferred pass (opaque and
// decal strips) or a primary command buffer (the other passes).
struct Tolva_RUVO_EnvironmentCommands
{
    mtl::CommandBuffer* m_pxBuffer = nullptr;
    mtl::ChildCommandBuffer* m_pxChild = nullptr;

    // Calls f with the child, else the command buffer (nothing without either).
    template <class F>
    void Visit(F&& f) const
    {
        if (m_pxChild)
            f(*m_pxChild);
        else if (m_pxBuffer)
            f(*m_pxBuffer);
    }
};

struct Tolva_RUVO_EnvironmentLinks
{
    using Commands = Tolva_RUVO_EnvironmentCommands;

    // Material binding.
    void (*m_pfnSetDualMaterialConstants)(Commands const& rxBuffer, uint32_t uGroup,
                                          Tolva_MaterialResponse const* pxFirst,
                                          Tolva_MaterialResponse const* pxSecond) = nullptr;
    void (*m_pfnBindWaterPropertiesConstants)(Commands const& rxBuffer, Tolva_MaterialResponse const* pxFirst,
                                              Tolva_MaterialResponse const* pxSecond, bool bUseSecond) = nullptr;
    void (*m_pfnBindUVAnimationConstants)(Commands const& rxBuffer,
                                          Tolva_MaterialResponse const* pxMaterial) = nullptr;
    // Blend mode (0, 1 or 2) and mode word of a material; 0 when not linked.
    uint32_t (*m_pfnGetBlendMode)(Tolva_MaterialResponse const& rxMaterial) = nullptr;
    uint32_t (*m_pfnGetModeWord)(Tolva_MaterialResponse const& rxMaterial) = nullptr;
    // The strip material cache: the material of a hash (0: the default material).
    Tolva_MaterialResponse const* (*m_pfnResolveMaterial)(uint32_t uHash) = nullptr;

    // Lighting: clear the current spherical harmonics (static, dynamic and
    // combined); sample the dynamic irradiance at a point into them; bind a
    // transparent strip's harmonics block (group 1) sampled at a point.
    void (*m_pfnClearSphericalHarmonics)() = nullptr;
    void (*m_pfnSampleIrradiance)(float const afCentre[3]) = nullptr;
    void (*m_pfnBindStripLighting)(mtl::CommandBuffer& rxBuffer, float const afCentre[3]) = nullptr;

    // Constant blocks bound at the current uniform bind point.
    void (*m_pfnBindFrameConstants)(Commands const& rxBuffer) = nullptr;
    void (*m_pfnBindFogConstants)(Commands const& rxBuffer) = nullptr;
    void (*m_pfnBindEmptyConstants)(Commands const& rxBuffer) = nullptr;

    // Work of other passes.
    void (*m_pfnCopyHDRColourToRefraction)(uint32_t uRenderOrder) = nullptr;
    void (*m_pfnFinishEffectsAndRenderParticles)() = nullptr;
    void (*m_pfnRefreshWaterReflectionDepth)() = nullptr;

    // Targets: the HDR lighting targets, the shared reflection buffer's colour
    // with the water-reflection depth-stencil, the scene depth-stencil.
    Tolva_RUVO_TargetSetup const* m_pxHDRLightingTargetSetup = nullptr;
    Tolva_RUVO_TargetSetup const* m_pxWaterReflectionTargetSetup = nullptr;
    Tolva_RUVO_TargetSetup const* m_pxSceneDepthTargetSetup = nullptr;
    // Textures, asked for at each pass (their owners may remake them; null
    // binds the blank placeholder).
    using TextureGetter = mtl::Texture const* (*)();
    TextureGetter m_pfnFogTexture = nullptr;
    TextureGetter m_pfnRefractionTexture = nullptr;
    TextureGetter m_pfnSceneDepthTexture = nullptr;
    TextureGetter m_pfnReflectionColourTexture = nullptr;
    TextureGetter m_pfnWaterReflectionDepthTexture = nullptr;
    TextureGetter m_pfnLastCascadeShadowMap = nullptr;

    // The deferred geometry pass's children for the environment and its decals.
    mtl::ChildCommandBuffer* m_pxEnvironmentChild = nullptr;
    mtl::ChildCommandBuffer* m_pxEnvironmentDecalsChild = nullptr;

    // The frame's camera (Tolva_Render::UpdateRenderCameraData copies them
    // from the frame render data): half its vertical field of view (radians;
    // the projection's cotangent is taken of it), clip distances, aspect
    // ratio and viewing area.
    float m_fFieldOfView = 1.0f;
    float m_fNearClip = 0.1f;
    float m_fFarClip = 1000.0f;
    float m_fAspect = 1.0f;
    Tolva_ViewingArea m_xViewingArea;

    // The water-reflection target's size and whether it follows dynamic resolution.
    uint32_t m_uWaterReflectionWidth = 0;
    uint32_t m_uWaterReflectionHeight = 0;
    bool m_bWaterReflectionFollowsDRS = false;

    // The sun photon casting cascaded shadows, when there is one.
    struct Sun
    {
        float m_afCascade3Matrix[16] = {};
        float m_afDirection[3] = {};
        float m_afColour[3] = {};
        float m_afCascadeRadius[4] = {};
        float m_fStrength = 0.0f;
    };
    bool m_bHasSun = false;
    Sun m_xSun;

    // Whether screen-space water reflections are on.
    bool m_bScreenSpaceWaterReflections = true;
};
