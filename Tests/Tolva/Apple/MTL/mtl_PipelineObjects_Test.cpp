// The device layer's fixed sampler table, vertex layouts, shaders, pipeline
// states and the loading of the renderer data file.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Library.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Shader.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_DataFile.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tools/RUVODataFile/Tolva_RUVO_DataFileWriter.h"

namespace mtl_samplers_vertexlayout_test
{
class mtl_SamplerTableTest : public mtl_TestSupport::FrameFixture
{
};

TEST_F(mtl_SamplerTableTest, AnisotropicDescriptionsTakeTheirLimits)
{
    m_pxInterface->CreateAllSamplers(8);
    // The argument is an upper limit for the whole table: with 8, descriptions 13 and 14 reach 8,
    // while 9 to 12 keep their smaller values of 4 and 2.
    uint64_t const auExpected[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 2, 2, 8, 8, 1, 1};
    // Every one of the 17 x 6 states is read, because the limit depends on the description alone
    // and must be the same in all six variants.
    for (uint32_t uDescription = 0; uDescription < 17; ++uDescription)
        for (uint32_t uVariant = 0; uVariant < 6; ++uVariant)
        {
            auto const* pxState = static_cast<MTL::SamplerState const*>(m_pxInterface->GetSamplerState(uDescription, uVariant));
            ASSERT_NE(nullptr, pxState);
            EXPECT_EQ(auExpected[uDescription], pxState->StandIn_Descriptor().maxAnisotropy) << uDescription;
        }
    // These references point into the sampler states themselves, so they must not be read once the
    // table is replaced below.
    MTL::SamplerDescriptor const& rxNone = m_pxInterface->GetSamplerState(0, 0)->StandIn_Descriptor();
    EXPECT_EQ(MTL::SamplerMipFilter::NotMipmapped, rxNone.mipFilter);
    EXPECT_EQ(MTL::SamplerMinMagFilter::Nearest, rxNone.magFilter);
    EXPECT_TRUE(rxNone.lodAverage);
    MTL::SamplerDescriptor const& rxShadow = m_pxInterface->GetSamplerState(15, 5)->StandIn_Descriptor();
    EXPECT_EQ(MTL::CompareFunction::Greater, rxShadow.compareFunction);
    MTL::SamplerDescriptor const& rxLast = m_pxInterface->GetSamplerState(16, 0)->StandIn_Descriptor();
    // The two axes differ here, so one address mode applied to both would be noticed.
    EXPECT_EQ(MTL::SamplerAddressMode::Repeat, rxLast.sAddressMode);
    EXPECT_EQ(MTL::SamplerAddressMode::ClampToEdge, rxLast.tAddressMode);

    m_pxInterface->CreateAllSamplers(1);   // replaces (and releases) the table
    // The same description had 8 with the higher limit, so the table really was rebuilt.
    EXPECT_EQ(1u, m_pxInterface->GetSamplerState(14, 0)->StandIn_Descriptor().maxAnisotropy);
    m_pxInterface->DestroyAllSamplers();
    // After destruction a lookup answers null instead of a pointer to a released state.
    EXPECT_EQ(nullptr, m_pxInterface->GetSamplerState(14, 0));
}

TEST(mtl_VertexLayout, StridesPerVertexAndPerInstance)
{
    // Only COLOR sets the last two fields, which place it in a second buffer that steps once per
    // instance.
    Tolva_RUVO_VertexElement const axElements[] = {
        {1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},    // POSITION Float3
        {2, 0, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0},    // TEXCOORD Half2
        {9, 0, Tolva_RUVO_Format::Make(4, 1), 0, 1, 1},     // COLOR UChar4Normalized, per instance
    };
    mtl::VertexLayout const xLayout(axElements, 3);
    ASSERT_EQ(2u, xLayout.GetBufferLayouts().size());
    // The stride is the end of the last element in the buffer: offset 12 plus 4 bytes of Half2
    // gives 16.
    EXPECT_EQ(16u, xLayout.GetBufferLayouts()[0].m_uStride);
    EXPECT_FALSE(xLayout.GetBufferLayouts()[0].m_bPerInstance);
    EXPECT_EQ(4u, xLayout.GetBufferLayouts()[1].m_uStride);
    EXPECT_TRUE(xLayout.GetBufferLayouts()[1].m_bPerInstance);
    EXPECT_STREQ("TEXCOORD", xLayout.GetElements()[1].m_szSemantic);
    EXPECT_EQ(12u, xLayout.GetElements()[1].m_uOffset);
    EXPECT_EQ(mtl::VertexFormat::UChar4Normalized, xLayout.GetElements()[2].m_eFormat);

    // Passes the COLOR element alone. Its layout then takes index 0, as no empty entry is kept for
    // a buffer without elements.
    mtl::VertexLayout const xInstanced(axElements + 2, 1);
    ASSERT_EQ(1u, xInstanced.GetBufferLayouts().size());
    EXPECT_EQ(4u, xInstanced.GetBufferLayouts()[0].m_uStride);
    EXPECT_TRUE(xInstanced.GetBufferLayouts()[0].m_bPerInstance);
}

TEST(mtl_VertexLayout, FormatTranslation)
{
    // The format depends on the pair of channel and numeric codes: 5/1 is UChar4Normalized while
    // 5/2 is Invalid. Half3 counts 8 bytes although three halves fill only 6, and Invalid counts
    // 0.
    struct Case
    {
        uint8_t m_uChannel, m_uNumeric;
        mtl::VertexFormat m_eFormat;
        uint32_t m_uSize;
    } const axCases[] = {
        {13, 5, mtl::VertexFormat::Float3, 12}, {9, 5, mtl::VertexFormat::Half2, 4},
        {25, 5, mtl::VertexFormat::Half3, 8},   {5, 1, mtl::VertexFormat::UChar4Normalized, 4},
        {5, 2, mtl::VertexFormat::Invalid, 0},  {1, 5, mtl::VertexFormat::Invalid, 0},
        {13, 0, mtl::VertexFormat::Invalid, 0}, {6, 1, mtl::VertexFormat::Invalid, 0},
        {11, 3, mtl::VertexFormat::UInt, 4},    {13, 4, mtl::VertexFormat::Int3, 12},
        // The skins' signed normalised positions count their eight bytes.
        {10, 2, mtl::VertexFormat::Short4Normalized, 8}, {8, 2, mtl::VertexFormat::ShortNormalized, 2},
        {3, 1, mtl::VertexFormat::UChar2Normalized, 2},  {12, 4, mtl::VertexFormat::Int2, 8},
    };
    for (Case const& rxCase : axCases)
    {
        mtl::VertexFormat const eFormat = mtl::VertexLayout::TranslateFormat(Tolva_RUVO_Format::Make(rxCase.m_uChannel, rxCase.m_uNumeric));
        // The codes are uint8_t, which a stream would print as characters, hence the int casts.
        EXPECT_EQ(rxCase.m_eFormat, eFormat) << int(rxCase.m_uChannel) << "/" << int(rxCase.m_uNumeric);
        EXPECT_EQ(rxCase.m_uSize, mtl::VertexLayout::GetFormatSize(eFormat)) << int(rxCase.m_uChannel);
    }
}
}  // namespace mtl_samplers_vertexlayout_test

namespace mtl_shader_test
{
class mtl_ShaderTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void TearDown() override
    {
        // The manager's shaders were made from the device, so they are let go before the fixture
        // takes the device down.
        Tolva_RUVO_PipelineManager::Shutdown();
        mtl_TestSupport::DeviceFixture::TearDown();
    }
    // Builds one shader variation: the key it is looked up by and the library bytes the device is
    // asked to load.
    static std::shared_ptr<Tolva_RUVO_ShaderCode const> Code(uint64_t uKey, std::vector<unsigned char> aucBytes)
    {
        auto pxCode = std::make_shared<Tolva_RUVO_ShaderCode>();
        pxCode->m_uVariantKey = uKey;
        pxCode->m_aucCode = std::move(aucBytes);
        return pxCode;
    }
};

TEST_F(mtl_ShaderTest, VariationsTheDeviceTakesBecomeInstances)
{
    std::vector<unsigned char> const aucMain = MTL::Library::StandIn_Build({"xlatMtlMain"});
    Tolva_RUVO_Shader xRecord;
    xRecord.m_uHash = 0x51;
    xRecord.m_uKind = 4;
    // Only the first variation becomes an instance. The bytes under key 8 are no library, the
    // library under key 9 has no xlatMtlMain, and the last one repeats key 7.
    xRecord.m_apxCode = {Code(7, aucMain), Code(8, {1, 2, 3}), Code(9, MTL::Library::StandIn_Build({"other"})),
                         Code(7, MTL::Library::StandIn_Build({"xlatMtlMain", "second"}))};
    mtl::Shader const xShader(m_pxDevice->GetMTLDevice(), xRecord);
    EXPECT_EQ(1u, xShader.GetInstanceCount());
    mtl::Shader::ShaderInstance const* pxInstance = xShader.Find(7);
    ASSERT_NE(nullptr, pxInstance);
    EXPECT_EQ(mtl::Shader::kuKindFragment, pxInstance->m_uKind);
    EXPECT_EQ("xlatMtlMain", pxInstance->m_pxFunction->name());
    // A variation the device refused leaves no entry, so looking it up gives null and not an
    // instance without a function.
    EXPECT_EQ(nullptr, xShader.Find(8));

    // Stage codes 0, 4 and 5 map to vertex, fragment and compute. Code 2 maps to none, yet the
    // instance is still made and can be found.
    struct KindCase
    {
        uint8_t m_uStage;
        uint32_t m_uKind;
    } const axKinds[] = {{0, mtl::Shader::kuKindVertex}, {4, mtl::Shader::kuKindFragment},
                         {5, mtl::Shader::kuKindCompute}, {2, mtl::Shader::kuKindNone}};
    for (KindCase const& rxCase : axKinds)
    {
        xRecord.m_uKind = rxCase.m_uStage;
        // The temporary shader lives until the end of the full expression, so the pointer from
        // Find is still valid when its kind is read.
        EXPECT_EQ(rxCase.m_uKind, mtl::Shader(m_pxDevice->GetMTLDevice(), xRecord).Find(7)->m_uKind);
    }

    // Through the pipeline manager: a shader with nothing the device takes is not made.
    EXPECT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x51, xRecord));
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::CreateShader(0x51, xRecord));   // already made
    // The record still carries stage 2 from the last round of the loop, so the shader made above
    // shows that an unmapped stage does not stop creation.
    Tolva_RUVO_Shader xRefused = xRecord;
    // The only variation is not a library, which leaves no instance at all. CreateShader then
    // fails and registers nothing under 0x52.
    xRefused.m_apxCode = {Code(1, {9, 9, 9, 9})};
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::CreateShader(0x52, xRefused));
    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetShader(0x51));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetShader(0x52));
}
}  // namespace mtl_shader_test

namespace mtl_pipeline_states_test
{
class mtl_PipelineStatesTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void TearDown() override
    {
        // The manager is static, so what one test makes would still be there in the next. Hashes
        // such as 0x85 are used by more than one test and would be taken already.
        Tolva_RUVO_PipelineManager::Shutdown();
        mtl_TestSupport::DeviceFixture::TearDown();
    }
};

// Needs no device: the descriptor is built from the record alone.
TEST(mtl_PipelineDescriptor, TargetsBlendingWriteMasksAndDepth)
{
    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    xRecord.m_axColourFormats[1] = Tolva_RUVO_Format::Make(4, 1);
    // Target 2 is skipped on purpose, to show that a gap stays Invalid and is not closed up by the
    // targets after it.
    xRecord.m_axColourFormats[3] = Tolva_RUVO_Format::Make(4, 1);
    // Each target takes four bits, target 0 the lowest, so target 3 reads bits 12 to 15.
    xRecord.m_uColourWriteMasks = 0x1F;   // target 0 0xF, target 1 0x1, target 3 0
    // One bit per target, so blending is on for target 0 only.
    xRecord.m_uBlendEnableBits = 0x01;
    // Colour comes first, as source factor, destination factor and operation, then the same three
    // for alpha. Here 6, 7 and 4 give SourceAlpha, OneMinusSourceAlpha and Max, and the final 9
    // and 1 give OneMinusDestinationAlpha and Subtract.
    xRecord.m_axBlend[0] = {6, 7, 4, 1, 9, 1};
    xRecord.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    MTL::RenderPipelineDescriptor xDesc;
    uint32_t uTargets = 0;
    mtl::Pipeline::BuildRenderPipelineDescriptor(xRecord, xDesc, uTargets);
    // Counts the targets that have a format, 0, 1 and 3, and not the highest index plus one, which
    // would be 4.
    EXPECT_EQ(3u, uTargets);
    EXPECT_EQ(unsigned(MTL::ColorWriteMaskAll), xDesc.colorAttachments[0].writeMask);
    EXPECT_EQ(unsigned(MTL::ColorWriteMaskRed), xDesc.colorAttachments[1].writeMask);
    EXPECT_EQ(unsigned(MTL::ColorWriteMaskNone), xDesc.colorAttachments[3].writeMask);
    EXPECT_EQ(MTL::PixelFormat::Invalid, xDesc.colorAttachments[2].pixelFormat);
    EXPECT_NE(MTL::PixelFormat::Invalid, xDesc.colorAttachments[0].pixelFormat);
    EXPECT_TRUE(xDesc.colorAttachments[0].blendingEnabled);
    EXPECT_FALSE(xDesc.colorAttachments[1].blendingEnabled);
    EXPECT_EQ(MTL::BlendFactor::SourceAlpha, xDesc.colorAttachments[0].sourceRGBBlendFactor);
    EXPECT_EQ(MTL::BlendFactor::OneMinusSourceAlpha, xDesc.colorAttachments[0].destinationRGBBlendFactor);
    EXPECT_EQ(MTL::BlendOperation::Max, xDesc.colorAttachments[0].rgbBlendOperation);
    EXPECT_EQ(MTL::BlendFactor::OneMinusDestinationAlpha, xDesc.colorAttachments[0].destinationAlphaBlendFactor);
    EXPECT_EQ(MTL::BlendOperation::Subtract, xDesc.colorAttachments[0].alphaBlendOperation);
    // A format with both depth and stencil fills both attachments with the same combined pixel
    // format.
    EXPECT_EQ(MTL::PixelFormat::Depth32Float_Stencil8, xDesc.depthAttachmentPixelFormat);
    EXPECT_EQ(MTL::PixelFormat::Depth32Float_Stencil8, xDesc.stencilAttachmentPixelFormat);
    // The descriptor is reused on purpose: a depth-only format has to set the stencil attachment
    // back to Invalid, or the value from the first build would stay.
    xRecord.m_xDepthFormat = Tolva_RUVO_Format::Make(11, 7);
    mtl::Pipeline::BuildRenderPipelineDescriptor(xRecord, xDesc, uTargets);
    EXPECT_EQ(MTL::PixelFormat::Depth32Float, xDesc.depthAttachmentPixelFormat);
    EXPECT_EQ(MTL::PixelFormat::Invalid, xDesc.stencilAttachmentPixelFormat);
}

TEST_F(mtl_PipelineStatesTest, GraphicsPipelineHasABaseStateAndOnePerFragmentVariation)
{
    uint32_t const uRoot = 0x61, uLayout = 0x51;
    // A variation key holds the root signature in the low 32 bits and the vertex layout in the
    // high 32, here 0x0000005100000061. The layout is widened before the shift because shifting a
    // 32-bit value by 32 is undefined.
    uint64_t const uBase = uRoot | uint64_t(uLayout) << 32;
    auto Code = [](uint64_t uKey) {
        auto pxCode = std::make_shared<Tolva_RUVO_ShaderCode>();
        pxCode->m_uVariantKey = uKey;
        pxCode->m_aucCode = MTL::Library::StandIn_Build({"xlatMtlMain"});
        return pxCode;
    };
    Tolva_RUVO_Shader xVertex, xPixel;
    xVertex.m_uHash = 0x11;
    xVertex.m_uKind = 0;
    xVertex.m_apxCode = {Code(uBase)};
    xPixel.m_uHash = 0x12;
    xPixel.m_uKind = 4;
    // Three fragment variations share one vertex function. The base key serves the pipeline's main
    // state, and each of the three keys gets an entry in m_xVariationStates.
    xPixel.m_apxCode = {Code(uBase), Code(uBase + 1), Code(uBase + 2)};
    // Shaders and layout come before the pipeline, which refers to them by hash and resolves them
    // when it is created.
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x11, xVertex));
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x12, xPixel));
    Tolva_RUVO_VertexElement const xElement{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0};
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateVertexLayout(uLayout, &xElement, 1));

    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_uVertexShader = 0x11;
    xRecord.m_uPixelShader = 0x12;
    xRecord.m_uRootSignature = uRoot;
    xRecord.m_uVertexLayout = uLayout;
    xRecord.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    xRecord.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    xRecord.m_xRaster.m_uCullMode = 2;
    // The record holds the bias as an integer and the pipeline holds it as a float, so -3 is
    // expected back as -3.0f.
    xRecord.m_xRaster.m_iDepthBias = -3;
    xRecord.m_xDepthStencil.m_uStencilReference = 9;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x81, xRecord, false));
    mtl::Pipeline const* pxPipeline = Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0);
    ASSERT_NE(nullptr, pxPipeline);
    ASSERT_NE(nullptr, pxPipeline->m_pxRenderPipelineState);
    MTL::RenderPipelineDescriptor const& rxDesc = pxPipeline->m_pxRenderPipelineState->StandIn_Descriptor();
    // The layout has only POSITION, yet the state's descriptor carries two buffer layouts: entry 0
    // with the 12-byte stride of Float3 and entry 1 stepping per instance.
    ASSERT_EQ(2u, rxDesc.vertexBufferLayouts.size());
    EXPECT_EQ(12u, rxDesc.vertexBufferLayouts[0].stride);
    EXPECT_TRUE(rxDesc.vertexBufferLayouts[1].perInstance);
    EXPECT_NE(nullptr, rxDesc.fragmentFunction);
    EXPECT_EQ(3u, pxPipeline->m_xVariationStates.size());
    EXPECT_EQ(1u, pxPipeline->m_uColourTargetCount);
    EXPECT_EQ(MTL::CullMode::Back, pxPipeline->m_eCullMode);
    EXPECT_EQ(-3.0f, pxPipeline->m_fDepthBias);
    EXPECT_EQ(9u, pxPipeline->m_uStencilReference);
    EXPECT_NE(nullptr, pxPipeline->m_pxDepthStencilState);

    // Overrides copy the block with another compare function and write mask.
    mtl::Pipeline* pxMutable = Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0);
    // Returns the index of the added state, counted from 0 in m_apxOverrideDepthStencilStates. The
    // pipeline's own depth-stencil state is kept apart from that list.
    EXPECT_EQ(0u, pxMutable->AddOverrideDepthStencilState(m_pxDevice->GetMTLDevice(), 4, 0x0F));
    EXPECT_EQ(1u, pxMutable->AddOverrideDepthStencilState(m_pxDevice->GetMTLDevice(), 6, 0xF0));
    EXPECT_EQ(2u, pxMutable->m_apxOverrideDepthStencilStates.size());

    // A compute pipeline takes the compute shader's function for the base key.
    Tolva_RUVO_Shader xCompute = xVertex;
    xCompute.m_uHash = 0x13;
    xCompute.m_uKind = 5;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x13, xCompute));
    Tolva_RUVO_Pipeline xComputeRecord;
    xComputeRecord.m_uComputeShader = 0x13;
    // The root signature and layout are set even though nothing is drawn, because together they
    // form the base key under which the compute function is found.
    xComputeRecord.m_uRootSignature = uRoot;
    xComputeRecord.m_uVertexLayout = uLayout;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x84, xComputeRecord, false));
    mtl::Pipeline const* pxCompute = Tolva_RUVO_PipelineManager::GetPipeline(0x84, 0);
    ASSERT_NE(nullptr, pxCompute->m_pxComputePipelineState);
    // Compares the pointers: the state must use the very function that the shader instance holds,
    // not another one of the same name.
    EXPECT_EQ(Tolva_RUVO_PipelineManager::GetShader(0x13)->Find(uBase)->m_pxFunction,
              pxCompute->m_pxComputePipelineState->StandIn_Function());

    // A tile pipeline: the compute shader's function as tile function, the
    // first targets' formats, no depth-stencil state object.
    xComputeRecord.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    // Targets 1 to 4 stay without a format. The count of 2 therefore covers entries 0 and 1 only,
    // and target 5 is not carried into the tile descriptor.
    xComputeRecord.m_axColourFormats[5] = Tolva_RUVO_Format::Make(10, 5);
    xComputeRecord.m_xDepthFormat = Tolva_RUVO_Format::Make(15, 7);
    // The final argument is what makes a tile pipeline; the record otherwise differs from the
    // compute one only in its formats.
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x85, xComputeRecord, true));
    mtl::Pipeline const* pxTile = Tolva_RUVO_PipelineManager::GetPipeline(0x85, 0);
    ASSERT_NE(nullptr, pxTile->m_pxRenderPipelineState);
    // The tile descriptor is read only after the state is known to be a tile state.
    ASSERT_TRUE(pxTile->m_pxRenderPipelineState->StandIn_IsTile());
    MTL::TileRenderPipelineDescriptor const& rxTile = pxTile->m_pxRenderPipelineState->StandIn_TileDescriptor();
    EXPECT_EQ(pxCompute->m_pxComputePipelineState->StandIn_Function(), rxTile.tileFunction);
    EXPECT_EQ(2u, pxTile->m_uColourTargetCount);
    EXPECT_NE(MTL::PixelFormat::Invalid, rxTile.colorAttachmentPixelFormats[0]);
    EXPECT_EQ(MTL::PixelFormat::Invalid, rxTile.colorAttachmentPixelFormats[1]);   // target 1 has none
    EXPECT_EQ(MTL::PixelFormat::Invalid, rxTile.colorAttachmentPixelFormats[5]);   // past the count
    EXPECT_EQ(nullptr, pxTile->m_pxDepthStencilState);

    // Without its vertex shader the device refuses the state: the pipeline is still made.
    xRecord.m_uVertexShader = 0x99;
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x82, xRecord, false));
    ASSERT_NE(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x82, 0));
    // CreatePipeline succeeding does not mean that the pipeline can draw: its render state may be
    // null, and whoever uses it has to check.
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x82, 0)->m_pxRenderPipelineState);
}

// The pipeline state carries each element of its vertex layout as an
// attribute: format, offset, buffer and semantic.
TEST_F(mtl_PipelineStatesTest, GraphicsPipelineCarriesItsVertexAttributes)
{
    uint32_t const uRoot = 0x62, uLayout = 0x52;
    auto pxCode = std::make_shared<Tolva_RUVO_ShaderCode>();
    // The same key rule applies here: the code is found only if its key joins the root signature
    // and layout that the pipeline record names.
    pxCode->m_uVariantKey = uRoot | uint64_t(uLayout) << 32;
    pxCode->m_aucCode = MTL::Library::StandIn_Build({"xlatMtlMain"});
    Tolva_RUVO_Shader xVertex;
    xVertex.m_uHash = 0x21;
    xVertex.m_uKind = 0;
    xVertex.m_apxCode = {pxCode};
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x21, xVertex));
    Tolva_RUVO_VertexElement const axElements[] = {
        {1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},    // POSITION Float3
        {2, 1, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0},    // TEXCOORD1 Half2
        {9, 0, Tolva_RUVO_Format::Make(4, 1), 0, 1, 1},     // COLOR UChar4Normalized, per instance
    };
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreateVertexLayout(uLayout, axElements, 3));
    // No pixel shader is set, and the state is still made, with a vertex function alone.
    Tolva_RUVO_Pipeline xRecord;
    xRecord.m_uVertexShader = 0x21;
    xRecord.m_uRootSignature = uRoot;
    xRecord.m_uVertexLayout = uLayout;
    xRecord.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
    ASSERT_TRUE(Tolva_RUVO_PipelineManager::CreatePipeline(0x85, xRecord, false));
    mtl::Pipeline const* pxPipeline = Tolva_RUVO_PipelineManager::GetPipeline(0x85, 0);
    ASSERT_TRUE(pxPipeline && pxPipeline->m_pxRenderPipelineState);
    // A reference into the descriptor held by the pipeline state, valid only as long as the
    // manager keeps the pipeline.
    std::vector<MTL::VertexAttributeDescriptor> const& axAttributes =
        pxPipeline->m_pxRenderPipelineState->StandIn_Descriptor().vertexAttributes;
    // The expected values follow the order of the layout's elements. The semantic's name and index
    // are separate, so TEXCOORD1 is "TEXCOORD" with index 1.
    struct Case
    {
        MTL::VertexFormat eFormat;
        uint64_t uOffset, uBuffer;
        char const* szSemantic;
        unsigned uIndex;
    } const axCases[] = {
        {MTL::VertexFormat::Float3, 0, 0, "POSITION", 0},
        {MTL::VertexFormat::Half2, 12, 0, "TEXCOORD", 1},
        {MTL::VertexFormat::UChar4Normalized, 0, 1, "COLOR", 0},
    };
    // Checked with ASSERT because the loop indexes three attributes.
    ASSERT_EQ(axAttributes.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(axAttributes[i].format, axCases[i].eFormat) << i;
        EXPECT_EQ(axAttributes[i].offset, axCases[i].uOffset) << i;
        EXPECT_EQ(axAttributes[i].bufferIndex, axCases[i].uBuffer) << i;
        EXPECT_EQ(axAttributes[i].semantic, axCases[i].szSemantic) << i;
        EXPECT_EQ(axAttributes[i].semanticIndex, axCases[i].uIndex) << i;
    }
}
}  // namespace mtl_pipeline_states_test

namespace mtl_datafile_loading_test
{
// Late start-up of the device layer: the renderer data file below the bundle.
class mtl_DataFileLoadingTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void TearDown() override
    {
        // Late start-up fills the static manager from the file, so it is emptied here. Otherwise
        // the test that expects a count of 0 could see pipelines from an earlier one.
        Tolva_RUVO_PipelineManager::Shutdown();
        mtl_TestSupport::DeviceFixture::TearDown();
    }
    // Writes a small complete file whose parts refer to each other by hash: pipeline 0x81 names
    // shaders 0x11 and 0x12, layout 0x51 and root signature 0x61. Changing one hash means changing
    // it wherever it is named.
    static std::vector<unsigned char> SampleFile()
    {
        Tolva_RUVO_DataFileWriter xWriter;
        Tolva_RUVO_DataFileWriter::Code xCode;
        // The key repeats the root signature and layout hashes used below. With any other key the
        // pipeline would not find its shader functions.
        xCode.m_uVariantKey = 0x61 | uint64_t(0x51) << 32;
        xCode.m_aucCode = MTL::Library::StandIn_Build({"xlatMtlMain"});
        // Both shaders carry the same code and differ in hash and stage, 0 for vertex and 4 for
        // fragment.
        xWriter.m_axShaders = {{0x11, 0, {xCode}}, {0x12, 4, {xCode}}};
        xWriter.m_axVertexLayouts.push_back({0x51, {{1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0}}});
        xWriter.m_axRootSignatures.push_back({0x61, {{1, 0}}});
        // Lists the pipeline under its root signature, in the first of the maps.
        xWriter.m_axRootSignatureMaps[0].push_back({0x61, {0x81}});
        Tolva_RUVO_DataFile_Pipeline xRecord;
        xRecord.m_uHash = 0x81;
        xRecord.m_xPipeline.m_uVertexShader = 0x11;
        xRecord.m_xPipeline.m_uPixelShader = 0x12;
        xRecord.m_xPipeline.m_uRootSignature = 0x61;
        xRecord.m_xPipeline.m_uVertexLayout = 0x51;
        xRecord.m_xPipeline.m_axColourFormats[0] = Tolva_RUVO_Format::Make(4, 1);
        xWriter.m_axPipelines.push_back(xRecord);
        std::vector<unsigned char> aucFile;
        xWriter.WriteFile(aucFile);
        return aucFile;
    }
    Tolva_TestContentRoots m_xRoots;
};

TEST_F(mtl_DataFileLoadingTest, PipelinesOfTheFileAreMadeAtLateStartUp)
{
    // The file has to be in place before late start-up, which is when it is read.
    m_xRoots.WriteBundleFile("Misc/chunkedliradata_ios.tlx", SampleFile());
    Tolva_RUVO::Platform_LateInitialise();
    mtl::Pipeline const* pxPipeline = Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0);
    ASSERT_NE(nullptr, pxPipeline);
    EXPECT_NE(nullptr, pxPipeline->m_pxRenderPipelineState);
    // One variation state, because the fragment shader in the file has a single code entry.
    EXPECT_EQ(1u, pxPipeline->m_xVariationStates.size());
}

TEST_F(mtl_DataFileLoadingTest, MissingOrDamagedFilesMakeNoPipelines)
{
    // A missing file is no fatal error: start-up returns and simply leaves the manager without
    // pipelines.
    Tolva_RUVO::Platform_LateInitialise();   // missing
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineCount());
    std::vector<unsigned char> aucFile = SampleFile();
    // Only the last three bytes are cut, so nearly all of the file is still there, and even so no
    // pipeline may come out of it.
    aucFile.resize(aucFile.size() - 3);
    m_xRoots.WriteBundleFile("Misc/chunkedliradata_ios.tlx", aucFile);
    // Late start-up runs a second time in the same process, now with a file to find, so the count
    // of 0 below comes from the damage and not from a missing file.
    Tolva_RUVO::Platform_LateInitialise();
    EXPECT_EQ(0u, Tolva_RUVO_PipelineManager::GetPipelineCount());
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetPipeline(0x81, 0));
}
}  // namespace mtl_datafile_loading_test
