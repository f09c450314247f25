// The device layer's fixed sampler table, vertex layouts and shaders.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Library.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Shader.h"
#include "Tolva/Apple/MTL/mtl_VertexLayout.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DataFile.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_PipelineManager.h"

namespace mtl_samplers_vertexlayout_test
{
class mtl_SamplerTableTest : public mtl_TestSupport::FrameFixture
{
};

TEST_F(mtl_SamplerTableTest, AnisotropicDescriptionsTakeTheirLimits)
{
    m_pxInterface->CreateAllSamplers(8);
    uint64_t const auExpected[17] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 2, 2, 8, 8, 1, 1};
    for (uint32_t uDescription = 0; uDescription < 17; ++uDescription)
        for (uint32_t uVariant = 0; uVariant < 6; ++uVariant)
        {
            auto const* pxState = static_cast<MTL::SamplerState const*>(m_pxInterface->GetSamplerState(uDescription, uVariant));
            ASSERT_NE(nullptr, pxState);
            EXPECT_EQ(auExpected[uDescription], pxState->StandIn_Descriptor().maxAnisotropy) << uDescription;
        }
    MTL::SamplerDescriptor const& rxNone = m_pxInterface->GetSamplerState(0, 0)->StandIn_Descriptor();
    EXPECT_EQ(MTL::SamplerMipFilter::NotMipmapped, rxNone.mipFilter);
    EXPECT_EQ(MTL::SamplerMinMagFilter::Nearest, rxNone.magFilter);
    EXPECT_TRUE(rxNone.lodAverage);
    MTL::SamplerDescriptor const& rxShadow = m_pxInterface->GetSamplerState(15, 5)->StandIn_Descriptor();
    EXPECT_EQ(MTL::CompareFunction::Greater, rxShadow.compareFunction);
    MTL::SamplerDescriptor const& rxLast = m_pxInterface->GetSamplerState(16, 0)->StandIn_Descriptor();
    EXPECT_EQ(MTL::SamplerAddressMode::Repeat, rxLast.sAddressMode);
    EXPECT_EQ(MTL::SamplerAddressMode::ClampToEdge, rxLast.tAddressMode);

    m_pxInterface->CreateAllSamplers(1);   // replaces (and releases) the table
    EXPECT_EQ(1u, m_pxInterface->GetSamplerState(14, 0)->StandIn_Descriptor().maxAnisotropy);
    m_pxInterface->DestroyAllSamplers();
    EXPECT_EQ(nullptr, m_pxInterface->GetSamplerState(14, 0));
}

TEST(mtl_VertexLayout, StridesPerVertexAndPerInstance)
{
    Tolva_RUVO_VertexElement const axElements[] = {
        {1, 0, Tolva_RUVO_Format::Make(13, 5), 0, 0, 0},    // POSITION Float3
        {2, 0, Tolva_RUVO_Format::Make(9, 5), 12, 0, 0},    // TEXCOORD Half2
        {9, 0, Tolva_RUVO_Format::Make(4, 1), 0, 1, 1},     // COLOR UChar4Normalized, per instance
    };
    mtl::VertexLayout const xLayout(axElements, 3);
    ASSERT_EQ(2u, xLayout.GetBufferLayouts().size());
    EXPECT_EQ(16u, xLayout.GetBufferLayouts()[0].m_uStride);
    EXPECT_FALSE(xLayout.GetBufferLayouts()[0].m_bPerInstance);
    EXPECT_EQ(4u, xLayout.GetBufferLayouts()[1].m_uStride);
    EXPECT_TRUE(xLayout.GetBufferLayouts()[1].m_bPerInstance);
    EXPECT_STREQ("TEXCOORD", xLayout.GetElements()[1].m_szSemantic);
    EXPECT_EQ(12u, xLayout.GetElements()[1].m_uOffset);
    EXPECT_EQ(mtl::VertexFormat::UChar4Normalized, xLayout.GetElements()[2].m_eFormat);

    mtl::VertexLayout const xInstanced(axElements + 2, 1);
    ASSERT_EQ(1u, xInstanced.GetBufferLayouts().size());
    EXPECT_EQ(4u, xInstanced.GetBufferLayouts()[0].m_uStride);
    EXPECT_TRUE(xInstanced.GetBufferLayouts()[0].m_bPerInstance);
}

TEST(mtl_VertexLayout, FormatTranslation)
{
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
        {11, 3, mtl::VertexFormat::UInt, 4},    {13, 4, mtl::VertexFormat::Int3, 0},
    };
    for (Case const& rxCase : axCases)
    {
        mtl::VertexFormat const eFormat = mtl::VertexLayout::TranslateFormat(Tolva_RUVO_Format::Make(rxCase.m_uChannel, rxCase.m_uNumeric));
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
        Tolva_RUVO_PipelineManager::Shutdown();
        mtl_TestSupport::DeviceFixture::TearDown();
    }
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
    xRecord.m_apxCode = {Code(7, aucMain), Code(8, {1, 2, 3}), Code(9, MTL::Library::StandIn_Build({"other"})),
                         Code(7, MTL::Library::StandIn_Build({"xlatMtlMain", "second"}))};
    mtl::Shader const xShader(m_pxDevice->GetMTLDevice(), xRecord);
    EXPECT_EQ(1u, xShader.GetInstanceCount());
    mtl::Shader::ShaderInstance const* pxInstance = xShader.Find(7);
    ASSERT_NE(nullptr, pxInstance);
    EXPECT_EQ(mtl::Shader::kuKindFragment, pxInstance->m_uKind);
    EXPECT_EQ("xlatMtlMain", pxInstance->m_pxFunction->name());
    EXPECT_EQ(nullptr, xShader.Find(8));

    struct KindCase
    {
        uint8_t m_uStage;
        uint32_t m_uKind;
    } const axKinds[] = {{0, mtl::Shader::kuKindVertex}, {4, mtl::Shader::kuKindFragment},
                         {5, mtl::Shader::kuKindCompute}, {2, mtl::Shader::kuKindNone}};
    for (KindCase const& rxCase : axKinds)
    {
        xRecord.m_uKind = rxCase.m_uStage;
        EXPECT_EQ(rxCase.m_uKind, mtl::Shader(m_pxDevice->GetMTLDevice(), xRecord).Find(7)->m_uKind);
    }

    // Through the pipeline manager: a shader with nothing the device takes is not made.
    EXPECT_TRUE(Tolva_RUVO_PipelineManager::CreateShader(0x51, xRecord));
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::CreateShader(0x51, xRecord));   // already made
    Tolva_RUVO_Shader xRefused = xRecord;
    xRefused.m_apxCode = {Code(1, {9, 9, 9, 9})};
    EXPECT_FALSE(Tolva_RUVO_PipelineManager::CreateShader(0x52, xRefused));
    EXPECT_NE(nullptr, Tolva_RUVO_PipelineManager::GetShader(0x51));
    EXPECT_EQ(nullptr, Tolva_RUVO_PipelineManager::GetShader(0x52));
}
}  // namespace mtl_shader_test
