/*
 * Opens one command buffer a frame, sets the geometry-buffer targets on it, splits it into ordered
 * children for other passes to record into, then ends and submits it. The shared state is
 * s_pxGBufferContext: non-null means the pass is open, and GetChild, BeginPass, EndPass and
 * Shutdown go by it. The engine's platform steps at the end create and destroy the buffer list
 * together with the lighting renderers. Static lighting is recorded through Platform_BeginRender,
 * which has to be called between the pass's begin and end.
 */
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"

#include <memory>

#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_OmniLights.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ProjectorLights.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Sunlight.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

namespace Tolva_RUVO_DeferredShading_Local
{
namespace
{
// Indexed by Child, so the order must match the enum: kFog is 18 and picks "TBDR Fog". An entry
// too many fails to compile, but one too few leaves a null name at the end.
char const* const kaszChildNames[Tolva_RUVO_DeferredShading::kChildCount] = {
    "GBuffer Scope Prepass",
    "GBuffer Instanced Skins",
    "GBuffer Opaque Skin Decals",
    "GBuffer Opaque Skin Effects",
    "GBuffer XRay Skins",
    "GBuffer Instances Normal 1",
    "GBuffer Instances Normal 2",
    "GBuffer Environment",
    "GBuffer Environment Decals",
    "GBuffer Instance Decals",
    "GBuffer Dynamic Instances",
    "GBuffer Skybox",
    "GBuffer Skybox Stars",
    "GBuffer Deferred Decals",
    "TBDR ApplyStaticLighting",
    "TBDR Sun",
    "TBDR Photons",
    "TBDR Projectors",
    "TBDR Fog",
    "TBDR Obscurance Fields",
};

// The list of three buffers and the children they record this frame.
std::unique_ptr<mtl::CommandBufferRing> g_pxGBufferCmdBufferList;
std::unique_ptr<Tolva_RUVO_ApplyStaticLighting> g_pxStaticLightingRender;
// The same objects serve every frame, so a child's address stays valid after the pass while its
// recording does not. Recorders must not keep the pointer from one frame to the next.
mtl::ChildCommandBuffer g_axChildren[Tolva_RUVO_DeferredShading::kChildCount];

// Hands the children the environment and decal passes record into (null
// closes them off).
void SetPassChildren(bool bOpen)
{
    using DS = Tolva_RUVO_DeferredShading;
    Tolva_RUVO_EnvironmentLinks& rxLinks = Tolva_RUVO_Environment_Renderer::EditLinks();
    rxLinks.m_pxEnvironmentChild = bOpen ? &g_axChildren[DS::kEnvironment] : nullptr;
    rxLinks.m_pxEnvironmentDecalsChild = bOpen ? &g_axChildren[DS::kEnvironmentDecals] : nullptr;
    Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild = bOpen ? &g_axChildren[DS::kDeferredDecals] : nullptr;
    Tolva_RUVO_DecalPassHooks::s_pxOpaqueSkinDecalsChild = bOpen ? &g_axChildren[DS::kOpaqueSkinDecals] : nullptr;
}
}  // namespace
}  // namespace Tolva_RUVO_DeferredShading_Local

void Tolva_RUVO_DeferredShading::Initialise()
{
    using namespace Tolva_RUVO_DeferredShading_Local;
    // Dropping the old list first means that a call without a device leaves none behind, and
    // BeginPass then does nothing.
    g_pxGBufferCmdBufferList.reset();
    if (!Tolva_RUVO::GetDevice())
        return;
    g_pxGBufferCmdBufferList = std::make_unique<mtl::CommandBufferRing>();
    g_pxGBufferCmdBufferList->Create(kszListName, *Tolva_RUVO::GetDevice(),
                                     mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Medium)],
                                     mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
}

void Tolva_RUVO_DeferredShading::Shutdown()
{
    using namespace Tolva_RUVO_DeferredShading_Local;
    // An open pass still points at a buffer from the list, so it is ended and submitted before the
    // list is released.
    if (s_pxGBufferContext)
        EndPass();
    g_pxGBufferCmdBufferList.reset();
}

char const* Tolva_RUVO_DeferredShading::GetChildName(uint32_t uChild)
{
    return uChild < kChildCount ? Tolva_RUVO_DeferredShading_Local::kaszChildNames[uChild] : nullptr;
}

mtl::ChildCommandBuffer* Tolva_RUVO_DeferredShading::GetChild(Child eChild)
{
    if (!s_pxGBufferContext || eChild >= kChildCount)
        return nullptr;
    return &Tolva_RUVO_DeferredShading_Local::g_axChildren[eChild];
}

mtl::CommandBuffer* Tolva_RUVO_DeferredShading::GetListBuffer(uint32_t uIndex)
{
    using namespace Tolva_RUVO_DeferredShading_Local;
    return g_pxGBufferCmdBufferList ? g_pxGBufferCmdBufferList->Get(uIndex) : nullptr;
}

void Tolva_RUVO_DeferredShading::BeginPass()
{
    using namespace Tolva_RUVO_DeferredShading_Local;
    if (!g_pxGBufferCmdBufferList)
        return;
    // Going on would take the next buffer and make the children anew under passes already
    // recording, and the first buffer would never be ended or submitted.
    if (s_pxGBufferContext)
    {
        // The open pass stays the one its children record into.
        Tolva_CommandConsole::Printf("GBuffer: pass begun again before it ended; the open one is kept\n");
        return;
    }
    mtl::CommandBuffer* const pxBuffer = g_pxGBufferCmdBufferList->Next();
    pxBuffer->BeginRecording("GBuffer", false);
    // After the foliage pre-pass a clear would erase the depth it has just written.
    uint32_t const uClear =
        Tolva_Instance_System::UseFoliagePrepass() ? kuClearFlagsAfterFoliagePrepass : kuClearFlags;
    float const afColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    pxBuffer->SubmitTargetSetup(Tolva_RUVO_Graphics::GetMRTTargets().GetTargetSetup(), uClear, afColour, true, true,
                                true, true);
    // Creation order fixes GPU order, so this loop must run upwards through the enum. Reordering
    // the enum changes what is drawn before what.
    for (uint32_t u = 0; u < kChildCount; ++u)
        pxBuffer->CreateChild(g_axChildren[u], kaszChildNames[u]);
    // Set only once all the children exist, so GetChild cannot hand out one not yet made this
    // frame.
    s_pxGBufferContext = pxBuffer;
    SetPassChildren(true);
    Tolva_RUVO_Fog::UpdateConstantBuffer();
}

void Tolva_RUVO_DeferredShading::EndPass()
{
    using namespace Tolva_RUVO_DeferredShading_Local;
    mtl::CommandBuffer* const pxBuffer = s_pxGBufferContext;
    if (!pxBuffer)
        return;
    // Closing runs from the outside in: the links and the context go first so no pass can pick up
    // a child, then the children end, and last the buffer that holds them. Pointers already taken
    // are not revoked, so recorders must have finished by now.
    SetPassChildren(false);
    s_pxGBufferContext = nullptr;
    // Children that nobody recorded into are ended too.
    for (mtl::ChildCommandBuffer& rxChild : g_axChildren)
        rxChild.EndChildEncoding();
    pxBuffer->EndRecording(false, true, true);
    // Order 11 falls after the shadow cascades at 9, whose maps the lighting can read, and before
    // "Apply Specular" at 13.
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, kuRenderOrder, kuGPUProfileIndex);
}

// ---------------------------------------------------------------------------
// The engine's deferred shading steps on this platform.

void Tolva_DeferredShading::Platform_Initialise()
{
    Tolva_RUVO_DeferredShading_Local::g_pxStaticLightingRender = std::make_unique<Tolva_RUVO_ApplyStaticLighting>();
    Tolva_RUVO_DeferredShading::Initialise();
    Tolva_RUVO_RenderPhoton::Create();
    Tolva_RUVO_RenderSunlight::Create();
    Tolva_RUVO_ProjectorLights::Initialise();
}
void Tolva_DeferredShading::Platform_Shutdown()
{
    // Reverse order of Platform_Initialise. The static-lighting renderer goes last, after Shutdown
    // has closed any open pass.
    Tolva_RUVO_ProjectorLights::Shutdown();
    Tolva_RUVO_RenderSunlight::Destroy();
    Tolva_RUVO_RenderPhoton::Destroy();
    Tolva_RUVO_DeferredShading::Shutdown();
    Tolva_RUVO_DeferredShading_Local::g_pxStaticLightingRender.reset();
}
void Tolva_DeferredShading::Platform_BeginRender()
{
    // The instance is null before Platform_Initialise and after Platform_Shutdown, and the step is
    // then skipped.
    if (Tolva_RUVO_ApplyStaticLighting* const pxRenderer = Tolva_RUVO_ApplyStaticLighting::GetInstance())
        pxRenderer->Render();
}
void Tolva_DeferredShading::BeginGBufferPass() { Tolva_RUVO_DeferredShading::BeginPass(); }
void Tolva_DeferredShading::EndGBufferPass() { Tolva_RUVO_DeferredShading::EndPass(); }
