#pragma once
// ZT_Platform_MeshRenderEffect_XRay, ZT_Platform_MeshRenderEffect_Silhouette:
// the mesh render effects drawn on the Metal device layer.
//
// The x-ray draws its victim in three parts of the frame:
//   - into the geometry buffer (child kXRaySkins): the outer skin slots 0
//     and 1 cut open around the capsule, the first x-ray skin (slot 2, the
//     muscles) and the second (slot 3, skeleton and organs), each with its
//     own pipeline; attached models with the skin pipeline;
//   - its shadow: a projector shadow map of the frame (kuShadowMapSize
//     texels square, one of the light shadows' twelve), opened on its own
//     command buffer "XRay Shadows" by Tolva_RUVO_Shadows'
//     BeginProjectedShadows with the matrix of CalculateShadowMatrix (bound
//     at group 1 slot 0, the block after it), lit by the rig's first light,
//     closed by EndAndSubmitProjectedShadows and submitted at render order
//     35, GPU profile 24; nothing when the matrix cannot be made or no
//     projector map is left this frame;
//   - a transparent pass over the lit frame (order 35, profile 48): the soft
//     edge of the cut on the outer skin.
// Every pass reads one constant block (Constants): the effect's frame and
// sphere scale factors, the shared tuning's fades, lighting and switches,
// the level's lighting of the victim's kind, the rig and the shadow matrix;
// the transparent pass's also the shadow-read constants of the shadow
// system's maximum shadow texture size.
// The tuning's muscle and skeleton switches leave those layers undrawn.
// The silhouette draws every skin slot of its model over the lit frame in
// its colour (order 36, profile 48), one command buffer per model.
//
// Initialise (the game's late initialisation) looks the pipelines up in the
// renderer data file; Shutdown lets them go.
// A pipeline the data file lacks leaves its part undrawn.
//
// Threads: main thread only.
#include <cstdint>

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"

class ZT_Platform_MeshRenderEffect_XRay final : public ZT_MeshRenderEffect_XRay
{
public:
    enum Pipeline : uint32_t
    {
        kPipelineSkin,
        kPipelineMuscle,
        kPipelineSkeleton,
        kPipelineShadow,
        kPipelineTransparent,
        kPipelineCount
    };
    static constexpr uint32_t kauPipelineHashes[kPipelineCount] = {
        Tolva_GetHashID("ZT_XRay_Skin_Pipeline"), Tolva_GetHashID("ZT_XRay_Muscle_Pipeline"),
        Tolva_GetHashID("ZT_XRay_Skeleton_Pipeline"), Tolva_GetHashID("ZT_XRay_Shadow_Pipeline"),
        Tolva_GetHashID("ZT_XRay_Transparent_Pipeline")};
    // The edge of the projector map the shadow is drawn into.
    static constexpr uint32_t kuShadowMapSize = Tolva_RUVO_Shadows::s_uCubeMapFaceResolution;
    // Where the shadow pass binds the block in group 1 (the view-projection
    // matrix is at 0).
    static constexpr uint32_t kuShadowConstantsSlot = 1;
    static constexpr uint32_t kuRenderOrder = 35;
    static constexpr uint32_t kuShadowGPUProfileIndex = 24;
    static constexpr uint32_t kuTransparentGPUProfileIndex = 48;
    // The skin slots of the victim's layers.
    static constexpr uint32_t kuMuscleSlot = 2;
    static constexpr uint32_t kuSkeletonSlot = 3;

    // The tuning's switches as bits of Constants::m_auSwitches[0].
    enum Switch : uint32_t
    {
        kuSwitchStencilToSkin = 1u << 0,
        kuSwitchIntersectInnerCapsule = 1u << 1,
        kuSwitchRenderMuscle = 1u << 2,
        kuSwitchRenderSkeleton = 1u << 3,
        kuSwitchBulletRespectsDepth = 1u << 4,
        kuSwitchSoftEdge = 1u << 5,
        kuSwitchRenderInnerCapsule = 1u << 6,
        kuSwitchRenderInnerOrgans = 1u << 7,
        kuSwitchIntersectCapsuleToSkin = 1u << 8,
        kuSwitchResetDepthToOuterskin = 1u << 9,
        // The effect's own: its inner capsule is drawn.
        kuSwitchInnerEnabled = 1u << 10,
    };

    // What the x-ray's shaders read.
    struct Constants
    {
        float m_afCapsuleStart[4];      // xyz, sphere scale factor
        float m_afCapsuleEnd[4];        // xyz, muscle sphere scale factor
        float m_afInnerPosition[4];     // xyz, inner sphere scale factor
        float m_afMuscleScales[4];      // second and third muscle sphere scale factors, black sphere scale factor, 0
        float m_afCameraPosition[4];    // xyz (where the kill camera looks from), 0
        float m_afSphereFade[4];        // width, power, offset, 0
        float m_afInnerSphereFade[4];   // width, power, gradient, offset
        float m_afInnerSphereColour[4]; // r, g, b, 0
        float m_afLighting[4];          // camera SH multiplier, SH multiplier, SH offset, 0
        float m_afLevelLighting[4];     // the level's SH multiplier and offset for the victim's kind, 0, 0
        uint32_t m_auSwitches[4];       // Switch bits, 0, 0, 0
        float m_aafLights[kuLights][8]; // direction xyz, specular, colour rgb, 0
        float m_afShadowMatrix[16];     // rows; identity when the victim casts no shadow
        // The transparent pass's (zero in the others): 1/s, 1/s, 0.5/s, 3, s / 384.
        Tolva_RUVO_ShadowReadConstants m_xShadowRead;
        float m_afShadowReadPadding[3];
    };

    ZT_Platform_MeshRenderEffect_XRay() = default;
    ~ZT_Platform_MeshRenderEffect_XRay() override = default;

    static void Initialise();
    static void Shutdown();
    // Whether Initialise found the pipeline.
    static bool HasPipeline(Pipeline ePipeline);

    // The block for the effect as drawn now (the current camera's rig);
    // answers whether the victim casts its shadow.
    static bool FillConstants(ZT_MeshRenderEffect_XRay const& rxEffect, Constants& rxOut);

    // The direction a rig light shines in, for a viewer of the orientation:
    // longitude 0 and latitude 0 shine along the viewer's forward, a positive
    // longitude from the viewer's right, a positive latitude from above.
    static Tolva_Vector_3 GetLightDirection(Light const& rxLight, Tolva_Matrix_3x3 const& rxViewer);

    void Render(Tolva_Animation const& rxAnimation, unsigned int uArgA, unsigned int uArgB) const override;
};

class ZT_Platform_MeshRenderEffect_Silhouette final : public ZT_MeshRenderEffect_Silhouette
{
public:
    static constexpr uint32_t kuPipelineHash = Tolva_GetHashID("ZT_Silhouette_Pipeline");
    static constexpr uint32_t kuRenderOrder = 36;
    static constexpr uint32_t kuGPUProfileIndex = 48;

    ZT_Platform_MeshRenderEffect_Silhouette() = default;
    ~ZT_Platform_MeshRenderEffect_Silhouette() override = default;

    static void Initialise();
    static void Shutdown();
    static bool HasPipeline();

    void Render(Tolva_Animation const& rxAnimation, unsigned int uArgA, unsigned int uArgB) const override;
};
