#include "Tolva/Apple/MTL/mtl_Pipeline.h"

#include "Tolva/Apple/MTL/mtl_BindingState.h"

mtl::Pipeline::~Pipeline()
{
    if (m_pxDepthStencilState)
        m_pxDepthStencilState->release();
    if (m_pxRenderPipelineState)
        m_pxRenderPipelineState->release();
    if (m_pxComputePipelineState)
        m_pxComputePipelineState->release();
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
