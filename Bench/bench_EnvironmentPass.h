#pragma once
// Shared by the benchmarks that record the environment's opaque pass: one
// pass as the deferred pass records it (the parent opened on the scene's
// target, the environment child made and set up, the buffers bound), the
// strips drawn by the caller, then the child and the parent closed.
//
//   size_t const uCommands = bench_EnvironmentPass::Record(xParent, xScene,
//       [&](mtl::ChildCommandBuffer& rxChild) { ...Platform_RenderOpaqueStrip per strip... });
#include <cstddef>

#include "Bench/bench_MaterialScene.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"

namespace bench_EnvironmentPass
{
// The parent's command count once closed.
template <class DrawStrips>
size_t Record(mtl::CommandBuffer& rxParent, bench_MaterialScene& rxScene, DrawStrips&& fnDrawStrips)
{
    using Front = Tolva_Environment_Renderer;
    rxParent.ResetUniformBuffer();
    rxParent.BeginRecording("Deferred", false);
    rxParent.SubmitTargetSetup(rxScene.m_xSetup, 0, nullptr, true, false, false, false);
    mtl::ChildCommandBuffer xChild;
    rxParent.CreateChild(xChild, "Environment");
    Tolva_RUVO_Environment_Renderer::s_xLinks.m_pxEnvironmentChild = &xChild;
    Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_OPAQUE);
    Front::Platform_BindIndexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE);
    Front::Platform_BindVertexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE, 0);
    fnDrawStrips(xChild);
    Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_OPAQUE);
    xChild.EndChildEncoding();
    rxParent.EndRecording(false, false, false);
    Tolva_RUVO_Environment_Renderer::s_xLinks.m_pxEnvironmentChild = nullptr;
    return rxParent.GetMTLCommandBuffer()->StandIn_CommandCount();
}
} // namespace bench_EnvironmentPass
