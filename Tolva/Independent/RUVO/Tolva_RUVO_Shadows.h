#pragma once
// Tolva_RUVO_Shadows: the shadow maps of dynamic lights and the state every
// shadow draw shares.
//
// An omni light gets a cube shadow map laid out as a 2 x 3 atlas of 384-texel
// faces in one depth target (six atlases); a projector gets one 384 x 384
// depth map (twelve). All light shadow maps of a frame are recorded into one
// command buffer, "Projector Photon Shadows", submitted before the lighting
// that reads them:
//
//   Tolva_RUVO_Shadows::BeginPhotonAndProjectorRender();
//   ... omni pass:      pxMap = RenderCubeMapShadows(rxRecord, xReadConstants);
//   ... projector pass: pxMap = RenderProjectedShadows(rxRecord, uResolution);
//   Tolva_RUVO_Shadows::EndPhotonAndProjectorRender();
//
// A light past the sixth omni or twelfth projector of a frame gets null (it
// is lit without shadow). The maps handed out are valid for the frame's
// lighting passes only.
//
// Shadow draws go to g_pxCurrentShadowContext with the shadow pipeline of
// raster entry g_uPipelineRasterOffset (0-3 the sun cascades, 4 light
// shadows). The view-projection matrix of a shadow view is uploaded into the
// recording buffer's uniform memory and bound as the first uniform of bind
// group 1.
//
// Life cycle: Initialise / Shutdown (through the shadow system), Reset when
// the shadow-detail option changes (re-creates the maps and recomputes the
// shadow system's maximum shadow texture size and render enable).
//
// Threads: the thread that records the lighting passes (one at a time).
#include <cstdint>

class Tolva_AMatrix4x4;
class Tolva_Animation;
class Tolva_RenderPhotonData;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_ViewportState;

namespace mtl
{
class ChildCommandBuffer;
class CommandBuffer;
class Device;
}  // namespace mtl

// Sampling constants of a shadow map of edge s: 1/s, 1/s, 0.5/s, 3.0, s / 384.
struct Tolva_RUVO_ShadowReadConstants
{
    float m_afValues[5] = {};

    // Size 0 leaves the first three unchanged.
    void Setup(unsigned int uSize);
};

class Tolva_RUVO_Shadows
{
public:
    static constexpr unsigned int s_uCubeMapFaceResolution = 384;
    static constexpr unsigned int kuCubeAtlasCount = 6;
    static constexpr unsigned int kuProjectorMapCount = 12;
    static constexpr unsigned int kuLightShadowRasterIndex = 4;
    static constexpr unsigned int kuRenderOrder = 10;
    static constexpr unsigned int kuGPUProfileIndex = 18;
    static constexpr unsigned int kuMatrixBytesReserved = 512;

    // The command buffer the shadow pass being recorded draws into (null
    // outside a shadow pass) and the raster entry of its shadow pipelines.
    static inline mtl::CommandBuffer* g_pxCurrentShadowContext = nullptr;
    static inline uint32_t g_uPipelineRasterOffset = 0;

    // How the casters that are not environment strips are drawn into the
    // current shadow view (installed by their renderers; unset ones draw
    // nothing).
    struct CasterDrawers
    {
        void (*m_pfnBeginAnimationShadow)(mtl::CommandBuffer&, Tolva_Animation*, unsigned int) = nullptr;
        void (*m_pfnRenderAnimationShadow)(Tolva_Animation*) = nullptr;
        void (*m_pfnRenderInstancesToShadow)(Tolva_RenderPhotonData const&, Tolva_AMatrix4x4 const&, bool,
                                             int) = nullptr;
    };
    static void SetCasterDrawers(CasterDrawers const& xDrawers);
    static CasterDrawers const& GetCasterDrawers();

    static void Initialise();
    static void Shutdown();
    static void Reset();
    static void BeginFrame() {}

    // Recomputes the shadow system's maximum texture size and render enable
    // from the shadow-detail option; makes the maps when buffers are allowed.
    static void InitialiseBuffers();
    static void DestroyBuffers();
    // 256 << min(shadow detail, 2): the cascade size.
    static unsigned int CalculateShadowSize();
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);

    static void BeginPhotonAndProjectorRender();
    static void EndPhotonAndProjectorRender();

    // The atlas drawn for the light, or null when none is left this frame
    // (or the frame's shadow buffer is not recording).
    static Tolva_RUVO_Resource_TargetSRV const* RenderCubeMapShadows(Tolva_RenderPhotonData const& rxRecord,
                                                                    Tolva_RUVO_ShadowReadConstants& rxConstants);
    static Tolva_RUVO_Resource_TargetSRV const* RenderProjectedShadows(Tolva_RenderPhotonData const& rxRecord,
                                                                      unsigned int& ruResolution);
    // Opens the next projector map on rxBuffer (null when none is left) and
    // makes rxBuffer the current shadow context. The end call clears it and
    // ends recording without submitting.
    static Tolva_RUVO_Resource_TargetSRV const* BeginProjectedShadows(mtl::CommandBuffer& rxBuffer,
                                                                     Tolva_AMatrix4x4 const& xViewProjection);
    static void EndAndSubmitProjectedShadows(mtl::CommandBuffer& rxBuffer, uint32_t uRenderOrder);

    static void UpdateRasterState(unsigned int uIndex) { g_uPipelineRasterOffset = uIndex; }
    // Upload the matrix (the bind variants also bind it); false when the
    // buffer has no uniform memory left.
    static bool UpdateViewProjectionMatrix(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix);
    static bool GetViewProjMatrixUpdatedCB(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix);
    static bool GetViewProjMatrixUpdatedCB(mtl::ChildCommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix);
    static bool UpdateAndBindViewProjectionMatrix(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix);
    static bool UpdateAndBindViewProjectionMatrix(mtl::ChildCommandBuffer& rxBuffer,
                                                  Tolva_AMatrix4x4 const& xMatrix);

    static unsigned int GetCubemapShadowIndex();
    static unsigned int GetProjectorShadowIndex();
    static mtl::CommandBuffer* GetPhotonAndCubeContext();
    static bool HaveInited();
    // Null past the counts or while the maps do not exist.
    static Tolva_RUVO_Resource_TargetSRV const* GetCubeMapTexture(unsigned int uIndex);
    static Tolva_RUVO_Resource_TargetSRV const* GetProjectorTexture(unsigned int uIndex);
    static Tolva_RUVO_ViewportState const& GetPhotonFaceViewport(unsigned int uFace);
    static Tolva_RUVO_ViewportState const& GetProjectorViewport();

    static void Test_Reset();
};
