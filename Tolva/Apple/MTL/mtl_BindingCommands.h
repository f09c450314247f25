#pragma once
// mtl::BindingCommands: the binding operations command buffers and child
// command buffers share (their common base). Each keeps a BindingState and
// the encoders binds go to.
//
// A command buffer of any type but render binds constants and textures on
// its compute encoder and takes compute pipelines. A child binds textures,
// dynamic constants and pipelines only while its parent is a render command
// buffer; the other constant forms bind whatever the parent is. Operations
// that bind nothing still advance their bind point.
//
// Sampler settings outside the table (17 descriptions x 6 variants) are
// refused with a console error, as are indices past the caches.
//
// Threads: one recording thread per object.
#include <cstdint>

#include "Tolva/Apple/MTL/mtl_BindingState.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/RUVO/RUVO_Sampler.h"

struct Tolva_RUVO_DepthStencilState;
struct Tolva_RUVO_Resource_TargetSRV;
class Tolva_RUVO_Resource_Texture;

namespace mtl
{
class Buffer;
class DynamicConstantBuffer_Base;
class ImmutableConstantBuffer_Base;
class Pipeline;
class Texture;

class BindingCommands
{
public:
    void CmdBeginBind(uint32_t uStage, uint32_t uBase) { m_xBinding.BeginBind(uStage, uBase); }
    void SetTextureBindPoint(uint32_t uPoint) { m_xBinding.m_uTextureBindPoint = uPoint; }
    void SetUniformBindPoint(uint32_t uPoint) { m_xBinding.m_uUniformBindPoint = uPoint; }
    void CmdBindTextureBegin() {}

    void SetVertexBuffer(MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex)
    {
        m_xBinding.SetBuffer(m_xEncoders, BindingState::kVertex, pxBuffer, uOffset, uIndex);
    }
    void SetFragmentBuffer(MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex)
    {
        m_xBinding.SetBuffer(m_xEncoders, BindingState::kFragment, pxBuffer, uOffset, uIndex);
    }
    void SetPSO(MTL::RenderPipelineState* pxState) { m_xBinding.SetPSO(m_xEncoders.m_pxRender, pxState); }
    void SetDepthStencilState(MTL::DepthStencilState* pxState)
    {
        m_xBinding.SetDepthStencilState(m_xEncoders.m_pxRender, pxState);
    }
    // Not cached: always sent to the render encoder. The engine's
    // depth-stencil record makes a new state, set and cached; the encoder
    // keeps it (without a render encoder nothing is made).
    void SetDepthStencilState(Tolva_RUVO_DepthStencilState const& xState);
    void SetCullMode(MTL::CullMode eMode);
    void SetWinding(MTL::Winding eWinding);
    void SetStencilRef(uint32_t uValue);

    void CmdBindConstantBuffer(ImmutableConstantBuffer_Base const& xConstants, bool bVertexOnly = false,
                               bool bFragmentOnly = false);
    // The buffer's current copy from uOffset (uSize is not used: the binding
    // reaches to the end of the buffer).
    void CmdBindConstantBuffer(Buffer const& xBuffer, uint32_t uOffset, uint32_t uSize, bool bVertexOnly = false,
                               bool bFragmentOnly = false);
    void CmdBindConstantBuffer_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t uSize, bool bVertexOnly = false,
                                      bool bFragmentOnly = false);

    // At the texture bind point: the texture of the current resolution scale
    // for one that follows dynamic resolution, else its first. The sampler
    // setting is not used (samplers are bound by CmdBindSampler).
    void CmdBindTexture(Tolva_RUVO_Resource_TargetSRV const& xView, RUVO::Sampler::Setting xSetting);
    void CmdBindTexture(Tolva_RUVO_Resource_Texture const& xTexture, RUVO::Sampler::Setting xSetting);
    void CmdBindTexture(Texture const* pxTexture, RUVO::Sampler::Setting xSetting);
    // A device texture as one of the forms above resolves it (the entry of
    // the current scale), for callers that keep what they resolved.
    void CmdBindDeviceTexture(MTL::Texture* pxTexture) { BindTexture(pxTexture); }
    void CmdBindSampler(uint32_t uIndex, RUVO::Sampler::Setting xSetting);

    // Index 0 with the buffer's current copy; the stream is not used.
    void CmdSetVertexBuffer(Buffer const& xBuffer, uint32_t uStream);
    void CmdSetIndexBuffer(Buffer const& xBuffer);
    void CmdSetIndexBufferPtr(MTL::Buffer* pxBuffer) { m_xBinding.m_xDraw.m_pxIndexBuffer = pxBuffer; }
    void CmdSetVertexRange(uint32_t uStart, uint32_t uCount);
    void CmdSetIndexRange(uint32_t uFirst, uint32_t uCount);

    // Nothing for the current pipeline. Render: its render state unless the
    // current pipeline shares its identifier, then primitive type and
    // pipeline state. Compute command buffers: the compute pipeline state.
    void CmdSetPipeline(Pipeline const& xPipeline);

    BindingState const& GetBindingState() const { return m_xBinding; }
    DrawState& GetDrawState() { return m_xBinding.m_xDraw; }

protected:
    // Only as the base of command buffers and children.
    ~BindingCommands() = default;

    // Vertex unless bFragmentOnly, fragment unless bVertexOnly (compute: the compute stage).
    uint32_t UniformStages(bool bVertexOnly, bool bFragmentOnly) const;
    void BindUniform(uint32_t uStages, bool bFragmentFirst, MTL::Buffer* pxBuffer, uint64_t uOffset)
    {
        m_xBinding.BindUniform(m_xEncoders, uStages, bFragmentFirst, pxBuffer, uOffset);
    }
    void BindDynamic(DynamicConstantBuffer_Base const& xConstants, bool bFragmentOnly, bool bTile);
    void BindTexture(MTL::Texture* pxTexture)
    {
        m_xBinding.BindTexture(m_xEncoders, m_bRenderParent, m_bCompute, pxTexture);
    }

    BindingState m_xBinding;
    BindingState::Encoders m_xEncoders;
    bool m_bCompute = false;       // binds on the compute encoder
    bool m_bRenderParent = true;   // false: a child of a command buffer that does not render
};
}  // namespace mtl
