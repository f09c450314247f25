#pragma once
// Shared by the benchmarks that record the environment's opaque pass: one
// pass as the deferred pass records it (the parent opened on the scene's
// target, the environment child made and set up, the buffers bound), the
// strips drawn by the caller, then the child and the parent closed.
//
//   size_t const uCommands = bench_EnvironmentPass::Record(xParent, xScene,
//       [&](mtl::ChildCommandBuffer& rxChild) { ...Platform_RenderOpaqueStrip per strip... });
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Bench/bench_MaterialScene.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"

namespace bench_EnvironmentPass
{
// The environment's pipeline and uStrips strips of two triangles (4
// vertices, 6 indices each, one after the other) in one vertex and one
// index buffer made on the scene's device.
inline void MakeStrips(bench_MaterialScene& rxScene, uint32_t uStrips)
{
    using Renderer = Tolva_RUVO_Environment_Renderer;
    Renderer::Test_SetAllowDecalsPipeline(&rxScene.m_xPipeline);
    std::vector<uint16_t> auIndices(uStrips * 6);
    for (uint32_t u = 0; u < auIndices.size(); ++u)
        auIndices[u] = static_cast<uint16_t>(u % 4);
    std::vector<unsigned char> aucVertices(uStrips * 4 * Renderer::kuVertexBytes, 1);
    Renderer::Test_AddBuffers(Renderer::BufferPtr(new mtl::Buffer(rxScene.m_xDevice, mtl::ResourceType::VertexBuffer,
                                                                  Renderer::kuSubResourceType, uint32_t(aucVertices.size()),
                                                                  aucVertices.data())),
                              Renderer::BufferPtr(new mtl::Buffer(rxScene.m_xDevice, mtl::ResourceType::IndexBuffer,
                                                                  Renderer::kuSubResourceType, uint32_t(auIndices.size() * 2),
                                                                  auIndices.data())));
    for (uint32_t u = 0; u < uStrips; ++u)
    {
        Tolva_EnvironmentRenderer_Strip xStrip;
        xStrip.m_uFirstIndex = u * 6;
        xStrip.m_uIndexCount = 6;
        xStrip.m_uFirstVertex = u * 4;
        xStrip.m_uVertexCount = 4;
        Tolva_Environment_Renderer::s_axStrips.push_back(xStrip);
    }
}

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
    Tolva_RUVO_Environment_Renderer::EditLinks().m_pxEnvironmentChild = &xChild;
    Front::Platform_PreRenderSetup(Front::TOLVA_ENV_RENDER_OPAQUE);
    Front::Platform_BindIndexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE);
    Front::Platform_BindVertexBuffer(0, Front::TOLVA_ENV_RENDER_OPAQUE, 0);
    fnDrawStrips(xChild);
    Front::Platform_PostRenderCleanup(Front::TOLVA_ENV_RENDER_OPAQUE);
    xChild.EndChildEncoding();
    rxParent.EndRecording(false, false, false);
    Tolva_RUVO_Environment_Renderer::EditLinks().m_pxEnvironmentChild = nullptr;
    return rxParent.GetMTLCommandBuffer()->StandIn_CommandCount();
}
} // namespace bench_EnvironmentPass
