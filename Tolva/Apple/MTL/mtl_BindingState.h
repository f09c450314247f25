#pragma once
// mtl::BindingState: what a command buffer or a child command buffer last
// set on its encoder (buffers per stage, textures, samplers, pipeline and
// depth-stencil states), so that only changes reach the encoder, plus the
// draw state CmdDraw reads and the running bind points.
//
// Resources are bound by running bind points: CmdBeginBind chooses a bind
// stage; each constant buffer then takes the next buffer index from the
// stage's first one (stage 0: 1, 1: 5, 2: 9, 3: 12; index 0 is the vertex
// stream) and each texture the next texture index from 0.
//
// Indices past the caches (16 buffers per stage, 32 textures, 32 samplers)
// are refused with a console error; nothing is set.
//
// Threads: one recording thread per state.
#include <cstdint>

#include "StandIn/Metal/MTL_CommandBuffer.h"

namespace mtl
{
class Pipeline;

// What a draw reads.
struct DrawState
{
    MTL::PrimitiveType m_ePrimitive = MTL::PrimitiveType::Triangle;
    MTL::Buffer* m_pxIndexBuffer = nullptr;
    uint32_t m_uIndexCount = 0;  // 0: draw without indices
    uint32_t m_uFirstIndex = 0;  // the index buffer offset is twice this
    uint32_t m_uVertexStart = 0;
    uint32_t m_uVertexCount = 0;
    uint32_t m_uBaseInstance = 0;
};

class BindingState
{
public:
    static constexpr uint32_t kuBuffersPerStage = 16;
    static constexpr uint32_t kuTextureCount = 32;
    static constexpr uint32_t kuSamplerCount = 32;
    static constexpr uint32_t kuBindStageCount = 4;
    static constexpr uint32_t kauFirstBufferOfStage[kuBindStageCount] = {1, 5, 9, 12};

    enum Stage : uint32_t
    {
        kVertex = 0,
        kFragment = 1,
        kCompute = 2,
        kTile = 3,
    };
    // Stage masks of BindUniform.
    static constexpr uint32_t kuVertexBit = 1u << kVertex;
    static constexpr uint32_t kuFragmentBit = 1u << kFragment;
    static constexpr uint32_t kuComputeBit = 1u << kCompute;
    static constexpr uint32_t kuTileBit = 1u << kTile;

    struct BoundBuffer
    {
        MTL::Buffer* m_pxBuffer = nullptr;
        uint64_t m_uOffset = 0;
    };
    // The encoders binds go to; with neither, only the cache changes.
    struct Encoders
    {
        MTL::RenderCommandEncoder* m_pxRender = nullptr;
        MTL::ComputeCommandEncoder* m_pxCompute = nullptr;
    };

    // Everything back to its start: empty caches, no pipeline, draw state
    // cleared, bind stage 0, uniform bind point 1, texture bind point 0.
    void Reset() { *this = BindingState{}; }
    // A new encoder holds nothing: empty caches and no current pipeline;
    // draw state and bind points stay.
    void ResetCaches();

    // Bind stage; texture bind point 0; stages 0 .. 3 also set the uniform
    // bind point to uBase + the stage's first buffer index.
    void BeginBind(uint32_t uStage, uint32_t uBase);

    // Cached setters: the encoder is called only when the value changes;
    // the same buffer at a new offset takes the offset-only call.
    void SetBuffer(Encoders const& xEncoders, Stage eStage, MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex);
    // Fragment texture, or a compute texture when bCompute.
    void SetTexture(Encoders const& xEncoders, bool bCompute, MTL::Texture* pxTexture, uint32_t uIndex)
    {
        if (uIndex < kuTextureCount && m_apxTextures[uIndex] == pxTexture)
            return;
        SendTexture(xEncoders, bCompute, pxTexture, uIndex);
    }
    void SetSampler(MTL::RenderCommandEncoder* pxEncoder, MTL::SamplerState* pxState, uint32_t uIndex);
    void SetPSO(MTL::RenderCommandEncoder* pxEncoder, MTL::RenderPipelineState* pxState);
    void SetCSO(MTL::ComputeCommandEncoder* pxEncoder, MTL::ComputePipelineState* pxState);
    void SetDepthStencilState(MTL::RenderCommandEncoder* pxEncoder, MTL::DepthStencilState* pxState);

    // The buffer at the uniform bind point on each stage of uStages (vertex
    // before fragment, or fragment first when bFragmentFirst), then the
    // bind point advances.
    void BindUniform(Encoders const& xEncoders, uint32_t uStages, bool bFragmentFirst, MTL::Buffer* pxBuffer,
                     uint64_t uOffset);
    // The texture at the texture bind point (when bBind), then the bind
    // point advances.
    void BindTexture(Encoders const& xEncoders, bool bBind, bool bCompute, MTL::Texture* pxTexture)
    {
        uint32_t const uIndex = m_uTextureBindPoint++;
        if (bBind)
            SetTexture(xEncoders, bCompute, pxTexture, uIndex);
    }
    // The render side of a pipeline change: render state unless the current
    // pipeline shares the identifier, then primitive type, current pipeline
    // and render pipeline state.
    void SetRenderPipeline(MTL::RenderCommandEncoder* pxEncoder, Pipeline const& xPipeline);

    // What the cache holds (empty for an index past it).
    BoundBuffer GetBuffer(Stage eStage, uint32_t uIndex) const
    {
        return uIndex < kuBuffersPerStage ? m_aaxBuffers[eStage][uIndex] : BoundBuffer{};
    }
    MTL::Texture* GetTexture(uint32_t uIndex) const { return uIndex < kuTextureCount ? m_apxTextures[uIndex] : nullptr; }
    MTL::SamplerState* GetSampler(uint32_t uIndex) const
    {
        return uIndex < kuSamplerCount ? m_apxSamplers[uIndex] : nullptr;
    }

private:
    // A texture change (or a refused index) for SetTexture.
    void SendTexture(Encoders const& xEncoders, bool bCompute, MTL::Texture* pxTexture, uint32_t uIndex);

public:
    BoundBuffer m_aaxBuffers[4][kuBuffersPerStage] = {};
    MTL::SamplerState* m_apxSamplers[kuSamplerCount] = {};
    MTL::Texture* m_apxTextures[kuTextureCount] = {};
    MTL::RenderPipelineState* m_pxRenderPipelineState = nullptr;
    MTL::ComputePipelineState* m_pxComputePipelineState = nullptr;
    MTL::DepthStencilState* m_pxDepthStencilState = nullptr;
    DrawState m_xDraw;
    Pipeline const* m_pxCurrentPipeline = nullptr;
    uint32_t m_uBindStage = 0;
    uint32_t m_uUniformBindPoint = 1;
    uint32_t m_uTextureBindPoint = 0;
};
}  // namespace mtl
