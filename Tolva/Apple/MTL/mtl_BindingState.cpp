/*
 * Filters encoder calls through a record of what was last sent, so that a repeated bind costs a
 * compare instead of a Metal call. Uniform binds take an index from a running counter and fan out
 * through SetBuffer to one slot per stage, while samplers and pipeline states go through
 * SetCached; both compare, send, then store. The record only matches the encoder it was built
 * against, so ResetCaches has to run when a new encoder is opened.
 */
#include "Tolva/Apple/MTL/mtl_BindingState.h"

#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace mtl_BindingState_Local
{
namespace
{
// Index 15 passes, 16 is refused with a message. Callers must return on false, since the index
// goes straight into the cache array.
bool BufferIndexFits(uint32_t uIndex)
{
    if (uIndex < mtl::BindingState::kuBuffersPerStage)
        return true;
    Tolva_CommandConsole::Printf("Binding: buffer index %u refused (a stage has %u)\n", uIndex,
                                 mtl::BindingState::kuBuffersPerStage);
    return false;
}

// The encoder call for a cache change of one buffer slot.
void SendBuffer(mtl::BindingState::Encoders const& xEncoders, mtl::BindingState::Stage eStage, bool bOffsetOnly,
                MTL::Buffer* pxBuffer, uint64_t uOffset, uint32_t uIndex)
{
    MTL::RenderCommandEncoder* const pxRender = xEncoders.m_pxRender;
    switch (eStage)
    {
    case mtl::BindingState::kVertex:
        if (pxRender)
            bOffsetOnly ? pxRender->setVertexBufferOffset(uOffset, uIndex)
                        : pxRender->setVertexBuffer(pxBuffer, uOffset, uIndex);
        break;
    case mtl::BindingState::kFragment:
        if (pxRender)
            bOffsetOnly ? pxRender->setFragmentBufferOffset(uOffset, uIndex)
                        : pxRender->setFragmentBuffer(pxBuffer, uOffset, uIndex);
        break;
    // Tile buffers are set on the render encoder, because tile functions run inside a render pass.
    case mtl::BindingState::kTile:
        if (pxRender)
            bOffsetOnly ? pxRender->setTileBufferOffset(uOffset, uIndex)
                        : pxRender->setTileBuffer(pxBuffer, uOffset, uIndex);
        break;
    case mtl::BindingState::kCompute:
        if (xEncoders.m_pxCompute)
            bOffsetOnly ? xEncoders.m_pxCompute->setBufferOffset(uOffset, uIndex)
                        : xEncoders.m_pxCompute->setBuffer(pxBuffer, uOffset, uIndex);
        break;
    }
}
// The encoder call fnSend only when the value differs from the cache.
template <class T, class Send>
void SetCached(T*& rpxCache, T* pxValue, Send fnSend)
{
    // The cache starts at null, as does a slot of a new encoder, so setting null first sends
    // nothing.
    if (rpxCache == pxValue)
        return;
    // fnSend may find a null encoder and do nothing; the cache takes the value all the same.
    fnSend();
    rpxCache = pxValue;
}
}  // namespace
}  // namespace mtl_BindingState_Local

void mtl::BindingState::ResetCaches()
{
    // Reset replaces the whole object, so the four members that outlive an encoder are copied out
    // and put back. The current pipeline is not among them, which makes the next SetRenderPipeline
    // send the full render state again.
    DrawState const xDraw = m_xDraw;
    uint32_t const uStage = m_uBindStage;
    uint32_t const uUniform = m_uUniformBindPoint;
    uint32_t const uTexture = m_uTextureBindPoint;
    Reset();
    m_xDraw = xDraw;
    m_uBindStage = uStage;
    m_uUniformBindPoint = uUniform;
    m_uTextureBindPoint = uTexture;
}

void mtl::BindingState::BeginBind(uint32_t uStage, uint32_t uBase)
{
    m_uBindStage = uStage;
    m_uTextureBindPoint = 0;
    // Stage 1 starts at buffer 5 with uBase 0 and at buffer 7 with uBase 2. A stage of 4 or more
    // has no table entry, so the uniform bind point keeps its value.
    if (uStage < kuBindStageCount)
        m_uUniformBindPoint = uBase + kauFirstBufferOfStage[uStage];
}

void mtl::BindingState::SetBuffer(Encoders const& xEncoders, Stage eStage, MTL::Buffer* pxBuffer, uint64_t uOffset,
                                  uint32_t uIndex)
{
    if (!mtl_BindingState_Local::BufferIndexFits(uIndex))
        return;
    BoundBuffer& rxBound = m_aaxBuffers[eStage][uIndex];
    if (rxBound.m_pxBuffer == pxBuffer && rxBound.m_uOffset == uOffset)
        return;
    // The cached buffer is compared before it is overwritten below: the same buffer moved from
    // offset 0 to 256 takes the offset-only call, another buffer the full one.
    mtl_BindingState_Local::SendBuffer(xEncoders, eStage, rxBound.m_pxBuffer == pxBuffer, pxBuffer, uOffset, uIndex);
    rxBound.m_pxBuffer = pxBuffer;
    rxBound.m_uOffset = uOffset;
}

// SetTexture lets an index past the array through to here, so that the refusal gets printed.
void mtl::BindingState::SendTexture(Encoders const& xEncoders, bool bCompute, MTL::Texture* pxTexture, uint32_t uIndex)
{
    if (uIndex >= kuTextureCount)
    {
        Tolva_CommandConsole::Printf("Binding: texture index %u refused (there are %u)\n", uIndex, kuTextureCount);
        return;
    }
    if (bCompute)
    {
        if (xEncoders.m_pxCompute)
            xEncoders.m_pxCompute->setTexture(pxTexture, uIndex);
    }
    else if (xEncoders.m_pxRender)
        xEncoders.m_pxRender->setFragmentTexture(pxTexture, uIndex);
    m_apxTextures[uIndex] = pxTexture;
}

void mtl::BindingState::SetSampler(MTL::RenderCommandEncoder* pxEncoder, MTL::SamplerState* pxState, uint32_t uIndex)
{
    if (uIndex >= kuSamplerCount)
    {
        Tolva_CommandConsole::Printf("Binding: sampler index %u refused (there are %u)\n", uIndex, kuSamplerCount);
        return;
    }
    mtl_BindingState_Local::SetCached(m_apxSamplers[uIndex], pxState, [&] {
        if (pxEncoder)
            pxEncoder->setFragmentSamplerState(pxState, uIndex);
    });
}

void mtl::BindingState::SetPSO(MTL::RenderCommandEncoder* pxEncoder, MTL::RenderPipelineState* pxState)
{
    mtl_BindingState_Local::SetCached(m_pxRenderPipelineState, pxState, [&] {
        if (pxEncoder)
            pxEncoder->setRenderPipelineState(pxState);
    });
}

void mtl::BindingState::SetCSO(MTL::ComputeCommandEncoder* pxEncoder, MTL::ComputePipelineState* pxState)
{
    mtl_BindingState_Local::SetCached(m_pxComputePipelineState, pxState, [&] {
        if (pxEncoder)
            pxEncoder->setComputePipelineState(pxState);
    });
}

void mtl::BindingState::SetDepthStencilState(MTL::RenderCommandEncoder* pxEncoder, MTL::DepthStencilState* pxState)
{
    mtl_BindingState_Local::SetCached(m_pxDepthStencilState, pxState, [&] {
        if (pxEncoder)
            pxEncoder->setDepthStencilState(pxState);
    });
}

void mtl::BindingState::BindUniform(Encoders const& xEncoders, uint32_t uStages, bool bFragmentFirst,
                                    MTL::Buffer* pxBuffer, uint64_t uOffset)
{
    // The index is taken before any test, so a buffer that no stage uses still fills its place and
    // later ones keep their indices. From bind point 5, an empty mask followed by a vertex bind
    // puts the latter at 6.
    uint32_t const uIndex = m_uUniformBindPoint++;
    if (!uStages || !mtl_BindingState_Local::BufferIndexFits(uIndex))
        return;
    // At most one of the two fragment tests holds, so bFragmentFirst changes the order without
    // binding twice.
    if (bFragmentFirst && (uStages & kuFragmentBit))
        SetBuffer(xEncoders, kFragment, pxBuffer, uOffset, uIndex);
    if (uStages & kuVertexBit)
        SetBuffer(xEncoders, kVertex, pxBuffer, uOffset, uIndex);
    if (!bFragmentFirst && (uStages & kuFragmentBit))
        SetBuffer(xEncoders, kFragment, pxBuffer, uOffset, uIndex);
    if (uStages & kuComputeBit)
        SetBuffer(xEncoders, kCompute, pxBuffer, uOffset, uIndex);
    if (uStages & kuTileBit)
        SetBuffer(xEncoders, kTile, pxBuffer, uOffset, uIndex);
}

void mtl::BindingState::SetRenderPipeline(MTL::RenderCommandEncoder* pxEncoder, Pipeline const& xPipeline)
{
    // Pipelines with equal identifiers are taken to share their render state, even as different
    // objects. The stored pointer is read here at the next change, so a pipeline must stay alive
    // while it is current.
    if (!m_pxCurrentPipeline || m_pxCurrentPipeline->m_uPipelineIdentifier != xPipeline.m_uPipelineIdentifier)
        xPipeline.BindRenderState(pxEncoder, *this);
    m_xDraw.m_ePrimitive = xPipeline.m_ePrimitiveType;
    m_pxCurrentPipeline = &xPipeline;
    // Runs even when the identifiers match, because the pipeline state objects may still differ.
    SetPSO(pxEncoder, xPipeline.m_pxRenderPipelineState);
}
