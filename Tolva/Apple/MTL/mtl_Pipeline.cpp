#include "Tolva/Apple/MTL/mtl_Pipeline.h"

#include "Tolva/Apple/MTL/mtl_BindingCommands.h"
#include "Tolva/Apple/MTL/mtl_BindingState.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"

mtl::Pipeline::~Pipeline()
{
    if (m_pxDepthStencilState)
        m_pxDepthStencilState->release();
    if (m_pxRenderPipelineState)
        m_pxRenderPipelineState->release();
    if (m_pxComputePipelineState)
        m_pxComputePipelineState->release();
    for (MTL::DepthStencilState* pxState : m_apxOverrideDepthStencilStates)
        if (pxState)
            pxState->release();
}

void mtl::Pipeline::BindOverrideDepthStencilState(BindingCommands* pxBuffer, uint32_t uIndex) const
{
    if (!pxBuffer)
        return;
    if (uIndex >= m_apxOverrideDepthStencilStates.size())
    {
        Tolva_CommandConsole::Printf("Pipeline %u: override depth-stencil state %u refused (%zu exist)\n",
                                     m_uPipelineIdentifier, uIndex, m_apxOverrideDepthStencilStates.size());
        return;
    }
    pxBuffer->SetDepthStencilState(m_apxOverrideDepthStencilStates[uIndex]);
}

void mtl::Pipeline::BindRenderState(MTL::RenderCommandEncoder* pxEncoder, BindingState& xBinding) const
{
    if (pxEncoder)
    {
        pxEncoder->setCullMode(m_eCullMode);
        pxEncoder->setTriangleFillMode(m_eFillMode);
        pxEncoder->setFrontFacingWinding(m_eWinding);
    }
    if (!m_pxDepthStencilState)
        return;
    if (pxEncoder)
    {
        pxEncoder->setDepthBias(m_fDepthBias, m_fSlopeScale, m_fClamp);
        pxEncoder->setDepthClipMode(m_eDepthClipMode);
        pxEncoder->setStencilReferenceValue(m_uStencilReference);
    }
    xBinding.SetDepthStencilState(pxEncoder, m_pxDepthStencilState);
}

void mtl::Pipeline::TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                               MTL::DepthStencilDescriptor& rxDesc)
{
    using Compare = MTL::CompareFunction;
    using Operation = MTL::StencilOperation;
    rxDesc.depthCompareFunction =
        xState.m_uDepthTestEnable ? static_cast<Compare>(xState.m_uDepthCompareFunction) : Compare::Always;
    rxDesc.depthWriteEnabled = xState.m_uDepthWriteEnable != 0;
    MTL::StencilDescriptor& rxFront = rxDesc.frontFaceStencil;
    MTL::StencilDescriptor& rxBack = rxDesc.backFaceStencil;
    rxFront.stencilCompareFunction = static_cast<Compare>(xState.m_uFrontStencilCompare);
    rxBack.stencilCompareFunction = static_cast<Compare>(xState.m_uBackStencilCompare);
    if (!xState.m_uStencilEnable)
        return;
    rxFront.stencilFailureOperation = static_cast<Operation>(xState.m_uFrontStencilFail);
    rxFront.depthFailureOperation = static_cast<Operation>(xState.m_uFrontDepthFail);
    rxFront.depthStencilPassOperation = static_cast<Operation>(xState.m_uFrontDepthStencilPass);
    rxBack.stencilFailureOperation = static_cast<Operation>(xState.m_uBackStencilFail);
    rxBack.depthFailureOperation = static_cast<Operation>(xState.m_uBackDepthFail);
    rxBack.depthStencilPassOperation = static_cast<Operation>(xState.m_uBackDepthStencilPass);
    for (MTL::StencilDescriptor* pxFace : {&rxFront, &rxBack})
    {
        pxFace->readMask = xState.m_uStencilReadMask;
        pxFace->writeMask = xState.m_uStencilWriteMask;
    }
}

void mtl::Pipeline::TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                               MTL::DepthStencilDescriptor& rxDesc, MTL::DepthClipMode& reClipMode,
                                               uint8_t& ruStencilReference)
{
    TranslateDepthStencilState(xState, rxDesc);
    reClipMode = xState.m_uDepthClipMode ? MTL::DepthClipMode::Clamp : MTL::DepthClipMode::Clip;
    ruStencilReference = xState.m_uStencilReference;
}
