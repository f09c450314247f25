/*
 * Resolves engine objects (constants, buffers, textures, samplers, pipelines) to Metal objects and
 * passes them with the encoders to the shared BindingState, which does the binding. Whether a call
 * reaches the compute or the render encoder, or binds nothing, follows from m_bCompute and
 * m_bRenderParent. Cull mode, winding and stencil reference go straight to the render encoder,
 * while index buffer and draw ranges are only recorded in the draw state.
 */
#include "Tolva/Apple/MTL/mtl_BindingCommands.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"

void mtl::BindingCommands::SetDepthStencilState(Tolva_RUVO_DepthStencilState const& xState)
{
    MTL::RenderCommandEncoder* const pxEncoder = m_xEncoders.m_pxRender;
    if (!pxEncoder || !Tolva_RUVO::GetDevice())
        return;
    MTL::DepthStencilDescriptor xDesc;
    Pipeline::TranslateDepthStencilState(xState, xDesc);
    MTL::DepthStencilState* const pxState = Tolva_RUVO::GetDevice()->GetMTLDevice()->newDepthStencilState(xDesc);
    // The encoder retains the state it is given, so the reference from newDepthStencilState can be
    // released below; releasing it before this call would destroy the state. The cache is written
    // by hand because this path goes around the cached setter.
    pxEncoder->setDepthStencilState(pxState);
    m_xBinding.m_pxDepthStencilState = pxState;
    pxState->release();
}

void mtl::BindingCommands::SetCullMode(MTL::CullMode eMode)
{
    // Without a render encoder the value is dropped, not kept for a later encoder; winding and
    // stencil reference behave the same.
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->setCullMode(eMode);
}

void mtl::BindingCommands::SetWinding(MTL::Winding eWinding)
{
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->setFrontFacingWinding(eWinding);
}

void mtl::BindingCommands::SetStencilRef(uint32_t uValue)
{
    if (m_xEncoders.m_pxRender)
        m_xEncoders.m_pxRender->setStencilReferenceValue(uValue);
}

uint32_t mtl::BindingCommands::UniformStages(bool bVertexOnly, bool bFragmentOnly) const
{
    if (m_bCompute)
        return BindingState::kuComputeBit;
    // Each flag removes the other stage: neither set gives vertex and fragment, bVertexOnly gives
    // vertex alone, and both set give 0, which binds no stage.
    return (bFragmentOnly ? 0 : BindingState::kuVertexBit) | (bVertexOnly ? 0 : BindingState::kuFragmentBit);
}

void mtl::BindingCommands::BindDynamic(DynamicConstantBuffer_Base const& xConstants, bool bFragmentOnly, bool bTile)
{
    uint32_t uStages = 0;
    // The order of the tests matters: a parent that does not render wins over bTile, and bTile
    // wins over compute. The call below is made even with 0 stages, so the bind point still
    // advances and later binds keep their slots.
    if (!m_bRenderParent)
        uStages = 0;
    else if (bTile)
        uStages = BindingState::kuTileBit;
    else if (m_bCompute)
        uStages = BindingState::kuComputeBit;
    else
        uStages = BindingState::kuFragmentBit | (bFragmentOnly ? 0 : BindingState::kuVertexBit);
    BindUniform(uStages, false, xConstants.GetBuffer(), xConstants.GetOffset());
}

void mtl::BindingCommands::CmdBindConstantBuffer(ImmutableConstantBuffer_Base const& xConstants, bool bVertexOnly,
                                                 bool bFragmentOnly)
{
    // Invalid constants become 0 stages instead of an early return, again so that the bind point
    // moves on.
    BindUniform(xConstants.IsValid() ? UniformStages(bVertexOnly, bFragmentOnly) : 0, false, xConstants.GetBuffer(),
                xConstants.GetOffset());
}

void mtl::BindingCommands::CmdBindConstantBuffer(Buffer const& xBuffer, uint32_t uOffset, uint32_t, bool bVertexOnly,
                                                 bool bFragmentOnly)
{
    BindUniform(UniformStages(bVertexOnly, bFragmentOnly), false, xBuffer.GetMTLBuffer(), uOffset);
}

void mtl::BindingCommands::CmdBindConstantBuffer_Unsafe(MtlBufferAndOffset const& xMemory, uint32_t,
                                                        bool bVertexOnly, bool bFragmentOnly)
{
    // Passes true for bFragmentFirst, unlike the other constant forms here.
    BindUniform(UniformStages(bVertexOnly, bFragmentOnly), true, xMemory.m_pxBuffer, xMemory.m_uOffset);
}

void mtl::BindingCommands::CmdBindTexture(Tolva_RUVO_Resource_TargetSRV const& xView, RUVO::Sampler::Setting xSetting)
{
    CmdBindTexture(xView.GetDeviceTexture(), xSetting);
}

void mtl::BindingCommands::CmdBindTexture(Tolva_RUVO_Resource_Texture const& xTexture,
                                          RUVO::Sampler::Setting xSetting)
{
    CmdBindTexture(xTexture.GetDeviceTexture(), xSetting);
}

void mtl::BindingCommands::CmdBindTexture(Texture const* pxTexture, RUVO::Sampler::Setting)
{
    // Null is passed on and not returned on, since a bind of nothing must still use up its texture
    // slot. The entry is picked at the time of the call, so a later change of scale does not alter
    // what was bound.
    BindTexture(pxTexture ? pxTexture->GetCurrentEntry().m_pxTexture : nullptr);
}

void mtl::BindingCommands::CmdBindSampler(uint32_t uIndex, RUVO::Sampler::Setting xSetting)
{
    // Both numbers select an entry in the sampler table, so they are checked before the lookup.
    if (!xSetting.IsInTable())
    {
        Tolva_CommandConsole::Printf("Binding: sampler setting (%u, %u) refused, the table is %u x %u\n",
                                     xSetting.m_uDescription, xSetting.m_uVariant,
                                     RUVO::Sampler::kuDescriptionCount, RUVO::Sampler::kuVariantCount);
        return;
    }
    MTL::SamplerState* const pxState =
        Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetSamplerState(xSetting.m_uDescription, xSetting.m_uVariant)
                                 : nullptr;
    m_xBinding.SetSampler(m_xEncoders.m_pxRender, pxState, uIndex);
}

void mtl::BindingCommands::CmdSetVertexBuffer(Buffer const& xBuffer, uint32_t)
{
    SetVertexBuffer(xBuffer.GetMTLBuffer(), 0, 0);
}

void mtl::BindingCommands::CmdSetIndexBuffer(Buffer const& xBuffer)
{
    // The device buffer is resolved now; if the buffer's current copy changes later, this must be
    // called again.
    m_xBinding.m_xDraw.m_pxIndexBuffer = xBuffer.GetMTLBuffer();
}

void mtl::BindingCommands::CmdSetVertexRange(uint32_t uStart, uint32_t uCount)
{
    m_xBinding.m_xDraw.m_uVertexStart = uStart;
    m_xBinding.m_xDraw.m_uVertexCount = uCount;
}

void mtl::BindingCommands::CmdSetIndexRange(uint32_t uFirst, uint32_t uCount)
{
    // Kept apart from the vertex range, so setting one leaves the other as it was.
    m_xBinding.m_xDraw.m_uFirstIndex = uFirst;
    m_xBinding.m_xDraw.m_uIndexCount = uCount;
}

void mtl::BindingCommands::CmdSetPipeline(Pipeline const& xPipeline)
{
    // Pipelines are compared by address, so the object must stay alive and in place while it is
    // current.
    if (m_xBinding.m_pxCurrentPipeline == &xPipeline)
        return;
    if (m_bCompute)
    {
        // SetCSO receives only the state object, so the current pipeline is recorded here. The
        // render path leaves it alone, because SetRenderPipeline still needs the previous one to
        // compare identifiers.
        m_xBinding.m_pxCurrentPipeline = &xPipeline;
        m_xBinding.SetCSO(m_xEncoders.m_pxCompute, xPipeline.m_pxComputePipelineState);
        return;
    }
    // For a child whose parent does not render, nothing is bound and the current pipeline stays
    // unchanged.
    if (m_bRenderParent)
        m_xBinding.SetRenderPipeline(m_xEncoders.m_pxRender, xPipeline);
}
