#pragma once
// Tolva_Environment_Renderer: the environment geometry renderer's front. So
// far the level's irradiance texture hashes (the "IRTX" chunk and the
// environment chunk), its strips, the water strips and the refractive-strip
// state the passes read, and the Platform_ hooks through which strips are
// drawn (the renderer core's half, Tolva_RUVO_Environment_Renderer);
// visibility and the strips' order are still to be built here.
//
// Expected calling order per pass: Platform_PreRenderSetup, one strip hook
// per visible strip (Platform_RenderOpaqueStrip in the opaque pass,
// Platform_PerStripRender otherwise) with the buffer binds whenever the
// strip's buffers change, then Platform_PostRenderCleanup. Water:
// Platform_RenderWaterSetup, Platform_RenderWaterStrip per visible water
// strip (with screen-space water reflections on), Platform_RenderWaterCleanup.
//
// Threads: main thread (life cycle, frame steps, the transparent and water
// passes); the opaque and decal passes each on their own recording thread.
#include <cstdint>
#include <vector>

#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_EnvironmentRenderer_Strip.h"

class Tolva_RecordReader;
class Tolva_Photon;
class Tolva_AMatrix4x4;
struct Tolva_MaterialResponse;

class Tolva_Environment_Renderer
{
public:
    enum TOLVA_ENV_RENDER_TYPE : uint32_t
    {
        TOLVA_ENV_RENDER_OPAQUE = 0,
        TOLVA_ENV_RENDER_TRANSPARENT = 1,
        TOLVA_ENV_RENDER_DECALS = 2,
    };
    enum TOLVA_ENV_VERTEX_TYPE : uint32_t
    {
        TOLVA_ENV_VERTEX_ALPHATEST = 3,
    };

    // Frame steps; empty until the renderer is built.
    static void RenderOpaque() {}
    static void Start_Render() {}
    static void End_Render() {}

    // u32 count, then that many u32 hashes; false (hashes unchanged) when the
    // count does not fit or the record is cut short.
    static bool ReadIrradianceTextureHashes(Tolva_RecordReader& rxIn);
    static inline std::vector<unsigned int> s_xIrradianceTextureHashes;

    // The level's strips (from the environment chunk), its water strips and
    // those visible from the current camera, and whether refractive strips
    // are visible this frame.
    static inline std::vector<Tolva_EnvironmentRenderer_Strip> s_axStrips;
    static inline std::vector<Tolva_EnvironmentRenderer_Strip const*> s_apxWaterStrips;
    static inline std::vector<Tolva_EnvironmentRenderer_Strip const*> s_apxVisibleWaterStrips;
    static inline bool s_bRefractiveStripsVisible = false;

    using Material = Tolva_MaterialResponse const*;
    static bool Platform_PreRenderSetup(uint32_t uType);
    static void Platform_PassSpecificRenderSetup(uint32_t) {}
    static bool Platform_PerStripSetup() { return true; }
    static void Platform_RenderOpaqueStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                           Material pxSecond, Material& rpxLastFirst, Material& rpxLastSecond,
                                           uint32_t uIndex);
    static void Platform_PerStripRender(uint32_t uType, Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                        Material pxSecond, Material& rpxLastFirst, Material& rpxLastSecond,
                                        uint32_t uIndex);
    static void Platform_PostRenderCleanup(uint32_t uType);
    static void Platform_BindIndexBuffer(uint32_t uIndex, uint32_t uType);
    static void Platform_BindVertexBuffer(uint32_t uIndex, uint32_t uType, uint32_t uVertexType);
    static bool Platform_ZPrePassSetup() { return false; }
    static void Platform_ZPrePassRender() {}
    static void Platform_ZPrePassCleanup() {}
    static bool Platform_ShadowPreRenderSetup(Tolva_Photon const* pxPhoton, Tolva_AMatrix4x4 const* pxMatrices,
                                              bool bFlag);
    static void Platform_ShadowSetupPass(uint32_t uVertexType, bool bFlag, Tolva_AMatrix4x4 const* pxMatrices);
    static void Platform_RenderShadowStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxMaterial,
                                           uint32_t uIndex, uint32_t uVertexType, bool bFlag);
    static void Platform_RenderShadowCleanup();
    static void Platform_RenderWaterSetup();
    static void Platform_RenderWaterStrip(Tolva_EnvironmentRenderer_Strip const* pxStrip, Material pxFirst,
                                          Material pxSecond, uint32_t uIndex);
    static void Platform_RenderWaterCleanup();
};
