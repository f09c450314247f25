/*
 * Turns an engine pipeline record into Metal state objects and applies them while commands are
 * recorded. CreateGraphicsStates, CreateComputeState or CreateTileState fills the object; the
 * graphics and tile paths also run CacheRenderState, which keeps the cull, fill, winding and depth
 * settings that BindRenderState later sets on an encoder. Shader variations and override
 * depth-stencil states are built ahead and picked at bind time by key or index. The object owns
 * the state objects it creates and releases them in its destructor.
 */
#include "Tolva/Apple/MTL/mtl_Pipeline.h"

#include "Tolva/Apple/MTL/mtl_BindingCommands.h"
#include "Tolva/Apple/MTL/mtl_BindingState.h"
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"
#include "Tolva/Apple/MTL/mtl_Shader.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"

mtl::Pipeline::~Pipeline()
{
    if (m_pxDepthStencilState)
        m_pxDepthStencilState->release();
    if (m_pxRenderPipelineState)
        m_pxRenderPipelineState->release();
    if (m_pxComputePipelineState)
        m_pxComputePipelineState->release();
    // AddOverrideDepthStencilState stores whatever the device returned, null included, so each
    // entry is tested.
    for (MTL::DepthStencilState* pxState : m_apxOverrideDepthStencilStates)
        if (pxState)
            pxState->release();
    for (auto& rxEntry : m_xVariationStates)
        if (rxEntry.second)
            rxEntry.second->release();
}

// Takes an index returned by AddOverrideDepthStencilState. The 0xFFFFFFFF it gives without a
// device fails the range check, so the call then binds nothing.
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

// The encoder may be null: its setters are then skipped, and xBinding still receives the
// depth-stencil state.
void mtl::Pipeline::BindRenderState(MTL::RenderCommandEncoder* pxEncoder, BindingState& xBinding) const
{
    if (pxEncoder)
    {
        pxEncoder->setCullMode(m_eCullMode);
        pxEncoder->setTriangleFillMode(m_eFillMode);
        pxEncoder->setFrontFacingWinding(m_eWinding);
    }
    // Without a depth-stencil state, bias, clip mode and stencil reference keep the values the
    // encoder already has.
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

// The record's compare and operation numbers are cast straight to the Metal enums, so both must
// share the same numbering.
void mtl::Pipeline::TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                               MTL::DepthStencilDescriptor& rxDesc)
{
    using Compare = MTL::CompareFunction;
    using Operation = MTL::StencilOperation;
    // A disabled depth test becomes Always, which lets every fragment pass and leaves depth writes
    // to their own flag.
    rxDesc.depthCompareFunction =
        xState.m_uDepthTestEnable ? static_cast<Compare>(xState.m_uDepthCompareFunction) : Compare::Always;
    rxDesc.depthWriteEnabled = xState.m_uDepthWriteEnable != 0;
    MTL::StencilDescriptor& rxFront = rxDesc.frontFaceStencil;
    MTL::StencilDescriptor& rxBack = rxDesc.backFaceStencil;
    rxFront.stencilCompareFunction = static_cast<Compare>(xState.m_uFrontStencilCompare);
    rxBack.stencilCompareFunction = static_cast<Compare>(xState.m_uBackStencilCompare);
    // With stencil off, operations and masks stay as the descriptor came in, so callers pass a
    // freshly constructed one.
    if (!xState.m_uStencilEnable)
        return;
    rxFront.stencilFailureOperation = static_cast<Operation>(xState.m_uFrontStencilFail);
    rxFront.depthFailureOperation = static_cast<Operation>(xState.m_uFrontDepthFail);
    rxFront.depthStencilPassOperation = static_cast<Operation>(xState.m_uFrontDepthStencilPass);
    rxBack.stencilFailureOperation = static_cast<Operation>(xState.m_uBackStencilFail);
    rxBack.depthFailureOperation = static_cast<Operation>(xState.m_uBackDepthFail);
    rxBack.depthStencilPassOperation = static_cast<Operation>(xState.m_uBackDepthStencilPass);
    // The record has one read mask and one write mask, shared by both faces.
    for (MTL::StencilDescriptor* pxFace : {&rxFront, &rxBack})
    {
        pxFace->readMask = xState.m_uStencilReadMask;
        pxFace->writeMask = xState.m_uStencilWriteMask;
    }
}

// Adds the two values Metal takes on the encoder rather than in the depth-stencil object;
// BindRenderState sets them from the cached members.
void mtl::Pipeline::TranslateDepthStencilState(Tolva_RUVO_DepthStencilState const& xState,
                                               MTL::DepthStencilDescriptor& rxDesc, MTL::DepthClipMode& reClipMode,
                                               uint8_t& ruStencilReference)
{
    TranslateDepthStencilState(xState, rxDesc);
    reClipMode = xState.m_uDepthClipMode ? MTL::DepthClipMode::Clamp : MTL::DepthClipMode::Clip;
    ruStencilReference = xState.m_uStencilReference;
}

void mtl::Pipeline::CacheRenderState(Tolva_RUVO_Pipeline const& xRecord, MTL::Device* pxDevice)
{
    Tolva_RUVO_RasterState const& xRaster = xRecord.m_xRaster;
    m_eCullMode = xRaster.m_uCullMode == 1   ? MTL::CullMode::Front
                  : xRaster.m_uCullMode == 2 ? MTL::CullMode::Back
                                             : MTL::CullMode::None;
    m_eFillMode = xRaster.m_uFillMode == 1 ? MTL::TriangleFillMode::Lines : MTL::TriangleFillMode::Fill;
    // Copied before the early return below, so AddOverrideDepthStencilState has a base even when
    // the pipeline has no depth format.
    m_pxDepthStencilBlock = std::make_shared<Tolva_RUVO_DepthStencilState const>(xRecord.m_xDepthStencil);
    m_eWinding = xRaster.m_uWinding == 0 ? MTL::Winding::CounterClockwise : MTL::Winding::Clockwise;
    // 0 to 4 match Metal's primitive types and are cast; a larger value falls back to triangles.
    m_ePrimitiveType = xRecord.m_uPrimitiveTopology <= 4 ? static_cast<MTL::PrimitiveType>(xRecord.m_uPrimitiveTopology)
                                                         : MTL::PrimitiveType::Triangle;
    uint8_t const uDepthFormat = xRecord.m_xDepthFormat.m_uChannelFormat;
    // 11 and 15 are the depth formats BuildRenderPipelineDescriptor maps to Depth32Float and
    // Depth32Float_Stencil8. With another format, or the null device CreateTileState passes, no
    // depth-stencil state is made here and BindRenderState stops after the raster settings.
    if ((uDepthFormat != 11 && uDepthFormat != 15) || !pxDevice)
        return;
    m_fDepthBias = static_cast<float>(xRaster.m_iDepthBias);
    m_fSlopeScale = xRaster.m_fSlopeScaledDepthBias;
    m_fClamp = xRaster.m_fDepthBiasClamp;
    MTL::DepthStencilDescriptor xDesc;
    TranslateDepthStencilState(xRecord.m_xDepthStencil, xDesc, m_eDepthClipMode, m_uStencilReference);
    // Releasing first keeps a repeated call from leaking the earlier state.
    if (m_pxDepthStencilState)
        m_pxDepthStencilState->release();
    m_pxDepthStencilState = pxDevice->newDepthStencilState(xDesc);
}

void mtl::Pipeline::BuildRenderPipelineDescriptor(Tolva_RUVO_Pipeline const& xRecord, MTL::RenderPipelineDescriptor& rxDesc,
                                                  uint32_t& ruColourTargets)
{
    using F = MTL::BlendFactor;
    // Indexed by the record's blend factor number, so the order of entries must follow that
    // numbering. Factor gives Zero for 19 and above.
    static constexpr F kaeFactors[19] = {F::Zero,
                                         F::One,
                                         F::SourceColor,
                                         F::OneMinusSourceColor,
                                         F::DestinationColor,
                                         F::OneMinusDestinationColor,
                                         F::SourceAlpha,
                                         F::OneMinusSourceAlpha,
                                         F::DestinationAlpha,
                                         F::OneMinusDestinationAlpha,
                                         F::BlendColor,
                                         F::OneMinusBlendColor,
                                         F::BlendAlpha,
                                         F::OneMinusBlendAlpha,
                                         F::SourceAlphaSaturated,
                                         F::Source1Color,
                                         F::OneMinusSource1Color,
                                         F::Source1Alpha,
                                         F::OneMinusSource1Alpha};
    auto Factor = [](uint8_t u) { return u < 19 ? kaeFactors[u] : F::Zero; };
    auto Operation = [](uint8_t u) { return u < 5 ? static_cast<MTL::BlendOperation>(u) : MTL::BlendOperation::Add; };
    rxDesc = MTL::RenderPipelineDescriptor();
    ruColourTargets = 0;
    for (uint32_t i = 0; i < Tolva_RUVO_Pipeline::kuColourTargets; ++i)
    {
        Tolva_RUVO_Format const xFormat = xRecord.m_axColourFormats[i];
        // An empty slot is skipped without shifting later ones: formats in slots 0 and 2 give a
        // count of 2 and attachments 0 and 2.
        if (xFormat.m_uChannelFormat == 0)
            continue;
        ++ruColourTargets;
        MTL::RenderPipelineColorAttachmentDescriptor& rxTarget = rxDesc.colorAttachments[i];
        rxTarget.pixelFormat = RUVOTextureHelper::TranslateChannelFormat(xFormat.m_uChannelFormat, xFormat.m_uNumericFormat, false);
        // Blending needs both a format Metal can express and this target's bit: enable bits 5
        // (binary 101) cover targets 0 and 2.
        rxTarget.blendingEnabled = rxTarget.pixelFormat != MTL::PixelFormat::Invalid && (xRecord.m_uBlendEnableBits >> i & 1);
        Tolva_RUVO_BlendState const& rxBlend = xRecord.m_axBlend[i];
        rxTarget.sourceRGBBlendFactor = Factor(rxBlend.m_uSrcColour);
        rxTarget.destinationRGBBlendFactor = Factor(rxBlend.m_uDstColour);
        rxTarget.rgbBlendOperation = Operation(rxBlend.m_uColourOp);
        rxTarget.sourceAlphaBlendFactor = Factor(rxBlend.m_uSrcAlpha);
        rxTarget.destinationAlphaBlendFactor = Factor(rxBlend.m_uDstAlpha);
        rxTarget.alphaBlendOperation = Operation(rxBlend.m_uAlphaOp);
        // Four bits per target, red lowest: a mask of 0x7F gives target 0 all channels and target
        // 1 only red, green and blue. Metal orders its mask bits the other way round, so each flag
        // is mapped separately.
        uint32_t const uBits = static_cast<uint32_t>(xRecord.m_uColourWriteMasks >> (4 * i)) & 0xF;
        rxTarget.writeMask = (uBits & 1 ? MTL::ColorWriteMaskRed : 0u) | (uBits & 2 ? MTL::ColorWriteMaskGreen : 0u) |
                             (uBits & 4 ? MTL::ColorWriteMaskBlue : 0u) | (uBits & 8 ? MTL::ColorWriteMaskAlpha : 0u);
    }
    // Metal wants a combined depth-stencil format named on both attachments, hence the double
    // assignment for 15.
    if (xRecord.m_xDepthFormat.m_uChannelFormat == 11)
        rxDesc.depthAttachmentPixelFormat = MTL::PixelFormat::Depth32Float;
    else if (xRecord.m_xDepthFormat.m_uChannelFormat == 15)
        rxDesc.depthAttachmentPixelFormat = rxDesc.stencilAttachmentPixelFormat = MTL::PixelFormat::Depth32Float_Stencil8;
}

void mtl::Pipeline::CreateGraphicsStates(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxVertex,
                                         Shader const* pxFragment, VertexLayout const* pxLayout)
{
    m_uVertexShader = xRecord.m_uVertexShader;
    m_uFragmentShader = xRecord.m_uPixelShader;
    // Root signature in the low 32 bits, vertex layout above: 5 and 2 give 0x200000005. The
    // shaders' instances are looked up by this same key.
    m_uBaseVariationKey = xRecord.m_uRootSignature | static_cast<uint64_t>(xRecord.m_uVertexLayout) << 32;
    MTL::RenderPipelineDescriptor xDesc;
    BuildRenderPipelineDescriptor(xRecord, xDesc, m_uColourTargetCount);
    Shader::ShaderInstance const* pxVertexInstance = pxVertex ? pxVertex->Find(m_uBaseVariationKey) : nullptr;
    Shader::ShaderInstance const* pxFragmentInstance = pxFragment ? pxFragment->Find(m_uBaseVariationKey) : nullptr;
    xDesc.vertexFunction = pxVertexInstance ? pxVertexInstance->m_pxFunction : nullptr;
    xDesc.fragmentFunction = pxFragmentInstance ? pxFragmentInstance->m_pxFunction : nullptr;
    if (pxLayout)
    {
        for (VertexLayout::BufferLayout const& rxLayout : pxLayout->GetBufferLayouts())
            xDesc.vertexBufferLayouts.push_back({rxLayout.m_uStride, rxLayout.m_bPerInstance});
        for (VertexLayout::Element const& rxElement : pxLayout->GetElements())
            xDesc.vertexAttributes.push_back({rxElement.m_eFormat, rxElement.m_uOffset,
                                              rxElement.m_uBufferIndex, rxElement.m_szSemantic,
                                              rxElement.m_uSemanticIndex});
    }
    if (pxDevice)
    {
        m_pxRenderPipelineState = pxDevice->newRenderPipelineState(xDesc);
        // Builds one pipeline per fragment instance under that instance's full key, changing only
        // the fragment function in xDesc; the vertex function stays the base one. A state that
        // fails to build is left out, so BindShaderVariation finds nothing for it.
        if (pxFragment)
            for (auto const& rxEntry : pxFragment->GetInstances())
            {
                xDesc.fragmentFunction = rxEntry.second.m_pxFunction;
                if (MTL::RenderPipelineState* pxState = pxDevice->newRenderPipelineState(xDesc))
                    m_xVariationStates.emplace(rxEntry.first, pxState);
            }
    }
    CacheRenderState(xRecord, pxDevice);
}

// Without a device or a matching shader instance no compute state is created, and no message is
// printed.
void mtl::Pipeline::CreateComputeState(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxCompute)
{
    m_uComputeShader = xRecord.m_uComputeShader;
    m_uBaseVariationKey = xRecord.m_uRootSignature | static_cast<uint64_t>(xRecord.m_uVertexLayout) << 32;
    Shader::ShaderInstance const* pxInstance = pxCompute ? pxCompute->Find(m_uBaseVariationKey) : nullptr;
    if (pxDevice && pxInstance)
        m_pxComputePipelineState = pxDevice->newComputePipelineState(pxInstance->m_pxFunction);
}

void mtl::Pipeline::CreateTileState(MTL::Device* pxDevice, Tolva_RUVO_Pipeline const& xRecord, Shader const* pxCompute)
{
    m_bTilePipeline = true;
    m_uComputeShader = xRecord.m_uComputeShader;
    m_uBaseVariationKey = xRecord.m_uRootSignature | static_cast<uint64_t>(xRecord.m_uVertexLayout) << 32;
    MTL::TileRenderPipelineDescriptor xDesc;
    m_uColourTargetCount = 0;
    for (Tolva_RUVO_Format const& rxFormat : xRecord.m_axColourFormats)
        m_uColourTargetCount += rxFormat.m_uChannelFormat != 0;
    for (uint32_t i = 0; i < m_uColourTargetCount; ++i)
        xDesc.colorAttachmentPixelFormats[i] = RUVOTextureHelper::TranslateChannelFormat(
            xRecord.m_axColourFormats[i].m_uChannelFormat, xRecord.m_axColourFormats[i].m_uNumericFormat, false);
    Shader::ShaderInstance const* pxInstance = pxCompute ? pxCompute->Find(m_uBaseVariationKey) : nullptr;
    xDesc.tileFunction = pxInstance ? pxInstance->m_pxFunction : nullptr;
    xDesc.threadgroupSizeMatchesTileSize = true;
    // Metal gives tile functions a render pipeline state, as they run inside a render pass, so it
    // goes in the same member as a graphics pipeline's.
    if (pxDevice)
        m_pxRenderPipelineState = pxDevice->newRenderPipelineState(xDesc);
    CacheRenderState(xRecord, nullptr);   // cull, fill and winding only
}

void mtl::Pipeline::BindShaderVariation(BindingCommands* pxBuffer, uint64_t uKey) const
{
    // uKey is added to the base key, so 0 picks the base variation and 3 on 0x200000005 looks for
    // 0x200000008. An unknown key leaves the current pipeline state bound.
    auto it = m_xVariationStates.find(uKey + m_uBaseVariationKey);
    if (pxBuffer && it != m_xVariationStates.end())
        pxBuffer->SetPSO(it->second);
}

// The returned index is what BindOverrideDepthStencilState takes; entries are only appended, so
// earlier indices stay valid.
uint32_t mtl::Pipeline::AddOverrideDepthStencilState(MTL::Device* pxDevice, uint8_t uCompareFunction, uint8_t uStencilWriteMask)
{
    if (!pxDevice)
        return 0xFFFFFFFFu;
    // Starts from the pipeline's own settings and changes two fields. The new compare function
    // takes effect only if the depth test is enabled there, and the write mask only if stencil is.
    Tolva_RUVO_DepthStencilState xState = m_pxDepthStencilBlock ? *m_pxDepthStencilBlock : Tolva_RUVO_DepthStencilState();
    xState.m_uDepthCompareFunction = uCompareFunction;
    xState.m_uStencilWriteMask = uStencilWriteMask;
    MTL::DepthStencilDescriptor xDesc;
    TranslateDepthStencilState(xState, xDesc);
    m_apxOverrideDepthStencilStates.push_back(pxDevice->newDepthStencilState(xDesc));
    return static_cast<uint32_t>(m_apxOverrideDepthStencilStates.size() - 1);
}
