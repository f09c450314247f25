#pragma once
// Tolva_RUVO_ApplyStaticLighting: the baked, image-based lighting, the
// geometry-buffer pass's first lighting child. A full-screen triangle lights
// the sky pixels; then each reflection cube-map volume, from the last down to
// 0, marks its pixels in the stencil and lights them (the level-wide volume 0
// as one full-screen triangle), so each pixel takes its reflections from one
// volume, the highest that holds it. With a screen-space reflection map the
// specular reflections follow in a command buffer of their own ("Apply
// Specular", order 13).
//
// It also holds the volumes' platform data: one cube map each, their world
// boxes and the box meshes (Tolva_RUVO_PBRCubemapVolume_Helper).
//
// Threads: the thread that records the geometry-buffer pass (the main
// thread); volume data is made and let go on the loading thread between
// frames.
#include <cstdint>
#include <memory>

#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "StandIn/Metal/MTL_CullMode.h"

class Tolva_Bounding_Box;
class Tolva_RUVO_Resource_Texture;
namespace mtl
{
class CommandBufferRing;
}

class Tolva_RUVO_ApplyStaticLighting
{
public:
    // Pipelines by name hash; variant 0 with a reflection map, 1 without.
    static constexpr uint32_t kuSkyPipeline = 0xCD7F0F2Au;
    static constexpr uint32_t kuWorldPipeline = 0x6A320F5Bu;
    static constexpr uint32_t kuStencilPassPipeline = 0x0693ECD6u;
    static constexpr uint32_t kuVolumePipeline = 0x3D22C6C8u;
    static constexpr uint32_t kuInsidePipeline = 0xC41E5553u;
    static constexpr uint32_t kuSpecularPipeline = 0x9B176A70u;
    static constexpr uint32_t kuSpecularRenderOrder = 13;
    static constexpr uint32_t kuSpecularGPUProfileIndex = 39;
    static constexpr uint32_t kuReflectionsSwitch = 23;

    // The 52-byte block of the static-lighting shaders: the tile grid's
    // mapping from tiles to view rays.
    struct Constants
    {
        float m_fReflectionMapIndex;
        float m_fSpecularScale; // 0.2
        float m_fFarClipMinus50;
        uint32_t m_uOne;
        float m_afTileScale[2];
        float m_afTileScaleAgain[2];
        float m_afFirstTile[2];
        float m_afLastTile[2];
        uint32_t m_uOneToo;
    };
    static_assert(sizeof(Constants) == 52, "the static-lighting block is 13 words");
    struct SpecularConstants
    {
        float m_fReflectionMapIndex;
        float m_fSpecularScale;
    };

    // The stencil stages: mark a volume, light it from outside, light it
    // from inside, light the sky.
    enum Stage : uint32_t
    {
        kMarkVolume = 0,
        kOutside = 1,
        kInside = 2,
        kSky = 3,
    };
    static Tolva_RUVO_DepthStencilState GetStageState(Stage eStage);
    // The faces culled in a stage (kSky leaves the cull as it is).
    static MTL::CullMode GetStageCullMode(Stage eStage);

    // The block for a render size of W x H pixels and the current camera.
    static void FillConstants(float fReflectionMapIndex, uint32_t uWidth, uint32_t uHeight, Constants& rxOut);
    // The render size: the options' render scale and the dynamic-resolution
    // scale of the largest geometry buffer.
    static void GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight);

    Tolva_RUVO_ApplyStaticLighting();
    ~Tolva_RUVO_ApplyStaticLighting();
    Tolva_RUVO_ApplyStaticLighting(Tolva_RUVO_ApplyStaticLighting const&) = delete;
    Tolva_RUVO_ApplyStaticLighting& operator=(Tolva_RUVO_ApplyStaticLighting const&) = delete;

    // Records the static-lighting child (nothing outside the pass).
    void Render();
    // Records and submits "Apply Specular" with the reflection map of the
    // last Render.
    void ApplySpecular(uint32_t uReflectionMapIndex);
    // Draws recorded by the last Render (for the run's counters and tests).
    uint32_t GetLastDrawCount() const { return m_uLastDraws; }
    // The one renderer while it exists (the deferred pass owns it).
    static Tolva_RUVO_ApplyStaticLighting* GetInstance() { return m_pxInstance; }

private:
    static Tolva_RUVO_ApplyStaticLighting* m_pxInstance;
    std::unique_ptr<mtl::CommandBufferRing> m_pxSpecularList;
    uint32_t m_uLastDraws = 0;
};

// The reflection cube-map volumes' platform data.
class Tolva_RUVO_PBRCubemapVolume_Helper
{
public:
    // The volume's cube map (volume 0's for -1); the blank cube map for an
    // empty slot or an index past the volumes.
    static Tolva_RUVO_Resource_Texture const* GetCubemapArrayIndex(int iVolume);
    static uint32_t GetNumCubeMaps();
    // The volume's box in the world; null past the volumes.
    static Tolva_Bounding_Box const* GetBoundingBox(uint32_t uVolume);
};
