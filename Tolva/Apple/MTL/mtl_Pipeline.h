#pragma once
// mtl::Pipeline: one graphics or compute pipeline of the device layer: its
// render or compute pipeline state and the fixed render state (cull mode,
// fill mode, winding and, for pipelines with a depth attachment, depth bias,
// depth clip mode, stencil reference and a depth-stencil state object).
//
// The pipeline identifier is stamped by the pipeline lookup each time it
// hands the pipeline out; command buffers compare it to tell variants of one
// pipeline (same identifier, same render state) from other pipelines.
//
// Only what binding reads exists so far: the fields are filled by whoever
// makes the pipeline. The pipeline owns one reference of each Metal state it
// holds and releases them when destroyed.
//
// Threads: made on loading threads, then read by recording threads.
#include <cstdint>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"

struct Tolva_RUVO_DepthStencilState;

namespace mtl
{
class BindingCommands;
class BindingState;

class Pipeline
{
public:
    Pipeline() = default;
    ~Pipeline();
    Pipeline(Pipeline const&) = delete;
    Pipeline& operator=(Pipeline const&) = delete;

    // Cull mode, fill mode and winding; with a depth-stencil state object
    // also depth bias, clip mode, stencil reference and the state itself
    // (through the binding cache).
    void BindRenderState(MTL::RenderCommandEncoder* pxEncoder, BindingState& xBinding) const;

    // A depth-stencil description from the renderer's record: depth compare
    // (always unless depth testing is on) and write; stencil compare
    // functions of both faces always, their operations and masks only with
    // stencil enabled.
    // Override state uIndex through the cached setter (an index past the
    // list is refused with a console line).
    void BindOverrideDepthStencilState(BindingCommands* pxBuffer, uint32_t uIndex) const;

    static void TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                           MTL::DepthStencilDescriptor& rxDesc);
    static void TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                           MTL::DepthStencilDescriptor& rxDesc, MTL::DepthClipMode& reClipMode,
                                           uint8_t& ruStencilReference);

    MTL::CullMode m_eCullMode = MTL::CullMode::None;
    MTL::TriangleFillMode m_eFillMode = MTL::TriangleFillMode::Fill;
    MTL::Winding m_eWinding = MTL::Winding::Clockwise;
    float m_fDepthBias = 0.0f;
    float m_fSlopeScale = 0.0f;
    float m_fClamp = 0.0f;
    MTL::DepthClipMode m_eDepthClipMode = MTL::DepthClipMode::Clip;
    uint8_t m_uStencilReference = 0;
    MTL::DepthStencilState* m_pxDepthStencilState = nullptr;  // null without a depth attachment
    std::vector<MTL::DepthStencilState*> m_apxOverrideDepthStencilStates;
    MTL::PrimitiveType m_ePrimitiveType = MTL::PrimitiveType::Triangle;
    MTL::RenderPipelineState* m_pxRenderPipelineState = nullptr;
    MTL::ComputePipelineState* m_pxComputePipelineState = nullptr;
    uint32_t m_uPipelineIdentifier = 0;
};
}  // namespace mtl
