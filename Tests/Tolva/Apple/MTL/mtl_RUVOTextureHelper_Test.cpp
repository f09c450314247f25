/*
 * Checks how a surface description turns into a Metal texture descriptor. The plain tests cover
 * the static lookups, from channel and numeric numbers to a pixel format, and from a pixel format
 * to its block size. The fixture tests go through Build with a device and check size, usage,
 * storage, shape and swizzle. Dynamic resolution is shared static state, so the fixture sets up
 * its scales before each test and initialises it again afterwards.
 */
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"

#include <gtest/gtest.h>

#include <memory>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Tolva/Apple/MTL/mtl_TestSupport.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace mtl_RUVOTextureHelper_Test
{
using PF = MTL::PixelFormat;
using Helper = mtl::RUVOTextureHelper;

// Input and expected result of one translation. The numeric number can change the whole format and
// not just its encoding, so neither number means much alone: channel 7 gives Depth16Unorm with
// numeric 7 but BC6H_RGBFloat with 0.
struct FormatCase
{
    uint32_t uChannel;
    uint32_t uNumeric;
    bool bSwap;
    PF eExpected;
};

// For BC and ASTC the byte count covers a whole block of texels: ASTC 5x4 has 16 bytes for 20
// texels, while the plain formats are 1x1 blocks. Invalid yields 0 bytes but keeps a 1x1 extent,
// so dividing a size by the block extent stays defined.
TEST(mtl_RUVOTextureHelperFormats, DeviceBlocksOfPlainBCAndASTCFormats)
{
    struct Case
    {
        PF eFormat;
        uint32_t uBytes, uWidth, uHeight;
    };
    for (Case const& x : {Case{PF::R8Uint, 1, 1, 1}, Case{PF::Depth16Unorm, 2, 1, 1}, Case{PF::RGB9E5Float, 4, 1, 1},
                          Case{PF::Depth32Float_Stencil8, 8, 1, 1}, Case{PF::RGBA32Float, 16, 1, 1},
                          Case{PF::BC4_RSnorm, 8, 4, 4}, Case{PF::BC6H_RGBUfloat, 16, 4, 4},
                          Case{PF::ASTC_5x4_LDR, 16, 5, 4}, Case{PF::ASTC_12x12_sRGB, 16, 12, 12},
                          Case{PF::Invalid, 0, 1, 1}})
    {
        Helper::FormatBlock const xBlock = Helper::GetFormatBlock(x.eFormat);
        EXPECT_EQ(xBlock.m_uBytes, x.uBytes) << unsigned(x.eFormat);
        EXPECT_EQ(xBlock.m_uWidth, x.uWidth) << unsigned(x.eFormat);
        EXPECT_EQ(xBlock.m_uHeight, x.uHeight) << unsigned(x.eFormat);
    }
}

TEST(mtl_RUVOTextureHelperFormats, TranslatesChannelAndNumericPairs)
{
    // The swap flag takes channel 5 with numeric 1 or 6 from BGRA8 to RGBA8 and keeps the sRGB
    // variant. In the ASTC rows numeric 1 selects LDR, and the other numerics listed select sRGB.
    // The rows for channels 0, 25, 40 and 255 give Invalid, so 40 marks the end of the ASTC run
    // that 39 still belongs to.
    FormatCase const axCases[] = {
        {5, 1, false, PF::BGRA8Unorm},         {5, 1, true, PF::RGBA8Unorm},
        {5, 6, false, PF::BGRA8Unorm_sRGB},    {5, 6, true, PF::RGBA8Unorm_sRGB},
        {5, 2, true, PF::RG11B10Float},        {4, 1, true, PF::RGBA8Unorm},
        {19, 6, false, PF::BC3_RGBA_sRGB},     {1, 1, false, PF::A8Unorm},
        {2, 0, false, PF::RG11B10Float},       {2, 9, false, PF::RG11B10Float},
        {7, 7, false, PF::Depth16Unorm},       {7, 0, false, PF::BC6H_RGBFloat},
        {10, 5, false, PF::RGBA16Float},       {11, 5, false, PF::R32Float},
        {12, 7, false, PF::BC6H_RGBFloat},     {14, 3, false, PF::RGBA32Uint},
        {15, 1, false, PF::ASTC_4x4_LDR},      {26, 4, false, PF::ASTC_4x4_sRGB},
        {16, 3, false, PF::RGB9E5Float},       {22, 1, false, PF::BC6H_RGBUfloat},
        {24, 6, false, PF::BC7_RGBAUnorm_sRGB}, {24, 2, false, PF::RGB9E5Float},
        {0, 1, false, PF::Invalid},            {25, 5, false, PF::Invalid},
        {27, 1, false, PF::ASTC_5x4_LDR},      {27, 6, false, PF::ASTC_5x4_sRGB},
        {31, 0, false, PF::ASTC_8x5_sRGB},     {39, 1, false, PF::ASTC_12x12_LDR},
        {39, 2, false, PF::ASTC_12x12_sRGB},   {40, 1, false, PF::Invalid},
        {255, 1, false, PF::Invalid},
    };
    for (FormatCase const& xCase : axCases)
        EXPECT_EQ(Helper::TranslateChannelFormat(xCase.uChannel, xCase.uNumeric, xCase.bSwap), xCase.eExpected)
            << "channel " << xCase.uChannel << " numeric " << xCase.uNumeric << " swap " << xCase.bSwap;
}

TEST(mtl_RUVOTextureHelperFormats, DepthFormats)
{
    struct DepthCase
    {
        uint32_t uChannel;
        uint32_t uNumeric;
        bool bFound;
        PF eExpected;
    };
    // Channels 15 and 11 count as depth with numeric 5 as well as 7, but channel 8 needs 7. The
    // failing rows expect RGBA8Unorm because that is the value put in before the call.
    DepthCase const axCases[] = {
        {15, 5, true, PF::Depth32Float_Stencil8}, {15, 7, true, PF::Depth32Float_Stencil8},
        {11, 5, true, PF::Depth32Float},          {11, 7, true, PF::Depth32Float},
        {8, 7, true, PF::Depth16Unorm},           {8, 5, false, PF::RGBA8Unorm},
        {15, 1, false, PF::RGBA8Unorm},           {4, 7, false, PF::RGBA8Unorm},
    };
    for (DepthCase const& xCase : axCases)
    {
        PF eFormat = PF::RGBA8Unorm;  // untouched unless a depth format is found
        EXPECT_EQ(Helper::GetDepthFormat(Tolva_RUVO_Format::Make(xCase.uChannel, xCase.uNumeric), eFormat),
                  xCase.bFound)
            << "channel " << xCase.uChannel << " numeric " << xCase.uNumeric;
        EXPECT_EQ(eFormat, xCase.eExpected) << "channel " << xCase.uChannel << " numeric " << xCase.uNumeric;
    }
}

// A device, and dynamic-resolution scales 1.0 x 1.0 and 0.5 x 0.75.
class mtl_RUVOTextureHelperTest : public mtl_TestSupport::DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        Tolva_RUVO_DRS::Initialise();
        // The added scale gets index 1, after the full-size one at index 0.
        Tolva_RUVO_DRS::Test_Settings().AddScale({0.5f, 0.75f});
    }
    void TearDown() override
    {
        Tolva_RUVO_DRS::Initialise();
        DeviceFixture::TearDown();
    }
    // Takes ownership of the descriptor that the helper returns, so it is freed when the caller's
    // pointer goes out of scope. The default scale index 0 means full size.
    std::unique_ptr<MTL::TextureDescriptor> Build(Tolva_RUVO_SurfaceCreateInfo const& xInfo, bool bTarget,
                                                  uint32_t uScale = 0)
    {
        return std::unique_ptr<MTL::TextureDescriptor>(Helper::Build(*m_pxDevice, xInfo, bTarget, uScale));
    }
    static Tolva_RUVO_SurfaceCreateInfo Surface(uint32_t uChannel, uint32_t uNumeric, uint32_t uWidth,
                                                uint32_t uHeight, uint32_t uFlags = 0)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo;
        xInfo.m_xFormat = Tolva_RUVO_Format::Make(uChannel, uNumeric);
        xInfo.m_uWidth = uWidth;
        xInfo.m_uHeight = uHeight;
        xInfo.m_uCreationFlags = uFlags;
        return xInfo;
    }
};

TEST_F(mtl_RUVOTextureHelperTest, TargetsFollowingDynamicResolutionAreSizedPerScale)
{
    struct ScaleCase
    {
        uint32_t uFlags;
        uint32_t uScale;
        uint64_t uWidth;
        uint64_t uHeight;
    };
    // Only the row with flag 0x40 and scale 1 shrinks: 1920 x 0.5 = 960 and 1440 x 0.75 = 1080.
    // Without the flag the scale index is ignored, and index 25, beyond the two scales set up,
    // falls back to full size.
    ScaleCase const axCases[] = {
        {0x40, 0, 1920, 1440}, {0x40, 1, 960, 1080}, {0x00, 1, 1920, 1440}, {0x40, 25, 1920, 1440},
    };
    for (ScaleCase const& xCase : axCases)
        for (uint32_t uNumeric : {1u, 7u})  // colour and depth targets alike
        {
            auto pxDesc = Build(Surface(uNumeric == 7 ? 15 : 5, uNumeric, 1920, 1440, xCase.uFlags), true, xCase.uScale);
            EXPECT_EQ(pxDesc->width, xCase.uWidth) << "scale " << xCase.uScale << " flags " << xCase.uFlags;
            EXPECT_EQ(pxDesc->height, xCase.uHeight) << "scale " << xCase.uScale << " flags " << xCase.uFlags;
        }
}

TEST_F(mtl_RUVOTextureHelperTest, BuildChoosesDepthTargetOrTextureAndSetsUsage)
{
    struct TargetCase
    {
        uint32_t uChannel;
        uint32_t uNumeric;
        bool bTarget;
        uint32_t uFlags;
        PF eFormat;
        MTL::TextureUsage uUsage;
        MTL::StorageMode eStorage;
    };
    constexpr MTL::TextureUsage kuRead = MTL::TextureUsageShaderRead;
    constexpr MTL::TextureUsage kuTarget = MTL::TextureUsageShaderRead | MTL::TextureUsageRenderTarget;
    // The first row is not asked for as a target, yet its depth format still gives it render
    // target usage. Flag 0x2 adds shader write for the colour target but not for the plain texture
    // in the last row, and 0x100 makes a target memoryless.
    TargetCase const axCases[] = {
        {15, 7, false, 0, PF::Depth32Float_Stencil8, kuTarget, MTL::StorageMode::Private},
        {11, 7, true, 0, PF::Depth32Float, kuTarget, MTL::StorageMode::Private},
        {5, 1, true, 0, PF::BGRA8Unorm, kuTarget, MTL::StorageMode::Private},
        {10, 5, true, 0x2, PF::RGBA16Float, kuTarget | MTL::TextureUsageShaderWrite, MTL::StorageMode::Private},
        {5, 1, true, 0x100, PF::BGRA8Unorm, kuTarget, MTL::StorageMode::Memoryless},
        {5, 1, false, 0x2, PF::BGRA8Unorm, kuRead, MTL::StorageMode::Private},
    };
    for (TargetCase const& xCase : axCases)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo = Surface(xCase.uChannel, xCase.uNumeric, 64, 32, xCase.uFlags);
        xInfo.m_uMipCount = 3;
        auto pxDesc = Build(xInfo, xCase.bTarget);
        EXPECT_EQ(pxDesc->pixelFormat, xCase.eFormat) << "channel " << xCase.uChannel;
        EXPECT_EQ(pxDesc->usage, xCase.uUsage) << "channel " << xCase.uChannel;
        EXPECT_EQ(pxDesc->storageMode, xCase.eStorage) << "channel " << xCase.uChannel;
        EXPECT_EQ(pxDesc->textureType, MTL::TextureType::Type2D);
        EXPECT_EQ(pxDesc->mipmapLevelCount, 3u);
    }
}

TEST_F(mtl_RUVOTextureHelperTest, TextureShapes)
{
    struct ShapeCase
    {
        uint32_t uDimension;
        uint32_t uFaces;
        uint32_t uArraySize;
        MTL::TextureType eType;
        uint64_t uWidth;
        uint64_t uHeight;
        uint64_t uDepth;
        uint64_t uArrayLength;
        PF eFormat;
    };
    using TT = MTL::TextureType;
    // Six faces turn a 2D surface into a cube, and an array size above 1 selects the array type.
    // Cube arrays count whole cubes, so size 4 stays arrayLength 4 and is not multiplied to 24
    // faces. The 1D shapes drop the height of 32 to 1. Dimension 5 gives a cube array even at size
    // 1, and dimension 0 gives a 1x1 R8Uint texture although the surface asks for RGBA8.
    ShapeCase const axCases[] = {
        {2, 6, 4, TT::TypeCubeArray, 64, 32, 1, 4, PF::RGBA8Unorm},
        {2, 1, 4, TT::Type2DArray, 64, 32, 1, 4, PF::RGBA8Unorm},
        {1, 1, 4, TT::Type1DArray, 64, 1, 1, 4, PF::RGBA8Unorm},
        {3, 1, 4, TT::Type2D, 1, 1, 1, 1, PF::RGBA8Unorm},  // no array shape: descriptor defaults
        {5, 6, 1, TT::TypeCubeArray, 64, 32, 1, 1, PF::RGBA8Unorm},
        {2, 6, 1, TT::TypeCube, 64, 32, 1, 1, PF::RGBA8Unorm},
        {1, 1, 1, TT::Type1D, 64, 1, 1, 1, PF::RGBA8Unorm},
        {2, 1, 1, TT::Type2D, 64, 32, 1, 1, PF::RGBA8Unorm},
        {3, 1, 1, TT::Type3D, 64, 32, 8, 1, PF::RGBA8Unorm},
        {0, 1, 1, TT::Type1D, 1, 1, 1, 1, PF::R8Uint},
    };
    for (ShapeCase const& xCase : axCases)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo = Surface(4, 1, 64, 32);
        xInfo.m_uDimension = xCase.uDimension;
        xInfo.m_uFaces = xCase.uFaces;
        xInfo.m_uArraySize = xCase.uArraySize;
        // Set for all rows, so a depth of 1 in the result shows that the shape ignored it; only
        // the 3D texture keeps the 8.
        xInfo.m_uDepth = 8;
        auto pxDesc = Build(xInfo, false);
        EXPECT_EQ(pxDesc->textureType, xCase.eType) << "dimension " << xCase.uDimension << " array " << xCase.uArraySize;
        EXPECT_EQ(pxDesc->width, xCase.uWidth) << "dimension " << xCase.uDimension << " array " << xCase.uArraySize;
        EXPECT_EQ(pxDesc->height, xCase.uHeight) << "dimension " << xCase.uDimension << " array " << xCase.uArraySize;
        EXPECT_EQ(pxDesc->depth, xCase.uDepth) << "dimension " << xCase.uDimension << " array " << xCase.uArraySize;
        EXPECT_EQ(pxDesc->arrayLength, xCase.uArrayLength)
            << "dimension " << xCase.uDimension << " array " << xCase.uArraySize;
        EXPECT_EQ(pxDesc->pixelFormat, xCase.eFormat) << "dimension " << xCase.uDimension;
    }
}

// Sampling a BC4 texture would otherwise give 0 in green and blue and 1 in alpha, so the swizzle
// copies red into them. Channel 21 is the control case and keeps the identity mapping.
TEST_F(mtl_RUVOTextureHelperTest, SingleChannelBlockFormatReadsRedEverywhere)
{
    auto pxSingle = Build(Surface(20, 1, 64, 64), false);
    EXPECT_EQ(pxSingle->pixelFormat, PF::BC4_RUnorm);
    EXPECT_EQ(pxSingle->swizzle.red, MTL::TextureSwizzle::Red);
    EXPECT_EQ(pxSingle->swizzle.green, MTL::TextureSwizzle::Red);
    EXPECT_EQ(pxSingle->swizzle.blue, MTL::TextureSwizzle::Red);
    EXPECT_EQ(pxSingle->swizzle.alpha, MTL::TextureSwizzle::Red);

    auto pxOther = Build(Surface(21, 1, 64, 64), false);
    EXPECT_EQ(pxOther->swizzle.green, MTL::TextureSwizzle::Green);
    EXPECT_EQ(pxOther->swizzle.alpha, MTL::TextureSwizzle::Alpha);
}
}  // namespace mtl_RUVOTextureHelper_Test
