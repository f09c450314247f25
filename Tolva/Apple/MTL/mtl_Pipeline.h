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
#include <memory>
#include <unordered_map>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"

struct Tolva_RUVO_DepthStencilState;
class Tolva_RUVO_Pipeline;

namespace mtl
{
class BindingCommands;
class BindingState;
class Shader;
class VertexLayout;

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
    // The fixed render state of a pipeline record: cull mode (1 front, 2
    // back, else none), fill mode (1 lines), winding (0 counter-clockwise)
    // and primitive type; with a depth target (depth format 11 or 15) also
    // depth bias, clip mode, stencil reference and a depth-stencil state
    // object from the record's block, made on pxDevice.
    void CacheRenderState(Tolva_RUVO_Pipeline const& xRecord, MTL::Device* pxDevice);
    // The render pipeline states of a graphics record: colour targets (format,
    // blending, factors, write mask with the record's bits reversed), depth
    // and stencil formats, the vertex and fragment functions for the base
    // key (root-signature hash low, vertex-layout hash high), the layout's
    // buffer strides; then one state per fragment-shader variation. Missing
    // shaders or layouts leave their parts unset (the device may then refuse
    // the state: it stays null).
    void CreateGraphicsStates(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxVertex,
                              Shader const* pxFragment, VertexLayout const* pxLayout);
    // A compute pipeline: the state of the compute shader's function for the
    // base key (null when the shader or its instance is missing).
    void CreateComputeState(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxCompute);
    // A tile pipeline: colour attachments 0 .. n - 1 take the formats of the
    // record's first n targets (n = targets with a format), the tile function
    // is the compute shader's for the base key; no depth-stencil state object.
    void CreateTileState(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxCompute);
    // Sets the variation state of uKey (added to the base key) through the
    // binding cache; nothing when the pipeline has no such variation.
    void BindShaderVariation(BindingCommands* pxBuffer, uint64_t uKey) const;
    // A copy of the pipeline's depth-stencil block with another compare
    // function and stencil write mask; answers its index for
    // BindOverrideDepthStencilState (0xFFFFFFFF without a device).
    uint32_t AddOverrideDepthStencilState(MTL::Device* pxDevice, uint8_t uCompareFunction, uint8_t uStencilWriteMask);
    // The descriptor CreateGraphicsStates starts from (exposed for tests).
    static void BuildRenderPipelineDescriptor(Tolva_RUVO_Pipeline const& xRecord, MTL::RenderPipelineDescriptor& rxDesc,
                                              uint32_t& ruColourTargets);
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
    uint32_t m_uVertexShader = 0;     // 0: none
    uint32_t m_uFragmentShader = 0;
    uint32_t m_uComputeShader = 0;    // compute or tile function
    bool m_bTilePipeline = false;
    uint64_t m_uBaseVariationKey = 0;
    uint32_t m_uColourTargetCount = 0;
    std::unordered_map<uint64_t, MTL::RenderPipelineState*> m_xVariationStates;   // owned
    Tolva_RUVO_DepthStencilState const* GetDepthStencilBlock() const { return m_pxDepthStencilBlock.get(); }

private:
    std::shared_ptr<Tolva_RUVO_DepthStencilState const> m_pxDepthStencilBlock;   // the record's copy
};
}  // namespace mtl
