/*
 * Translates pairs of channel and numeric format into Metal pixel formats through two constant
 * tables, and fills texture descriptors from surface descriptions. Build chooses one of three
 * builders; each allocates a descriptor, takes the size from ScaledSize and hands the descriptor
 * to the caller. The colour builders get their pixel format from TranslateChannelFormat, the depth
 * builder from GetDepthFormat. GetFormatBlock goes the other way, from a pixel format to its
 * block, and searches the ASTC channels with the same translation, so its own size list has to
 * stay in step with the tables. Nothing is kept between calls.
 */
#include "Tolva/Apple/MTL/mtl_RUVOTextureHelper.h"

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"

namespace
{
using PF = MTL::PixelFormat;

constexpr uint32_t kuNumericColumns = 8;  // numeric 1..7, then "other"
// Also the first channel that kaeAstcTable serves, so channel 27 is index 0 there. If
// kaeFormatTable were given fewer rows than this it would still compile, with zero-valued rows at
// its end.
constexpr uint32_t kuTableChannels = 27;  // channels 0..26
constexpr uint32_t kuCubeFaces = 6;

// Rows are channel formats 0..26, columns numeric formats 1..7 and every other value.
constexpr PF kaeFormatTable[kuTableChannels][kuNumericColumns] = {
    /* 0 */ {PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid},
    /* 1 */ {PF::A8Unorm, PF::R8Snorm, PF::R8Uint, PF::R8Sint, PF::RG11B10Float, PF::RGBA8Unorm_sRGB, PF::RG11B10Float, PF::RG11B10Float},
    /* 2 */ {PF::R8Unorm, PF::R8Snorm, PF::R8Uint, PF::R8Sint, PF::RG11B10Float, PF::RGBA8Unorm_sRGB, PF::RG11B10Float, PF::RG11B10Float},
    /* 3 */ {PF::RG8Unorm, PF::RG8Snorm, PF::RG8Uint, PF::RG8Sint, PF::RG11B10Float, PF::RGBA8Unorm_sRGB, PF::RG11B10Float, PF::RG11B10Float},
    /* 4 */ {PF::RGBA8Unorm, PF::RGBA8Snorm, PF::RGBA8Uint, PF::RGBA8Sint, PF::RG11B10Float, PF::RGBA8Unorm_sRGB, PF::RG11B10Float, PF::RG11B10Float},
    /* 5 */ {PF::BGRA8Unorm, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::BGRA8Unorm_sRGB, PF::RG11B10Float, PF::RG11B10Float},
    /* 6 */ {PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float, PF::RG11B10Float},
    /* 7 */ {PF::RGB10A2Unorm, PF::R16Snorm, PF::RGB10A2Uint, PF::R16Sint, PF::R16Float, PF::BC1_RGBA_sRGB, PF::Depth16Unorm, PF::BC6H_RGBFloat},
    /* 8 */ {PF::R16Unorm, PF::R16Snorm, PF::R16Uint, PF::R16Sint, PF::R16Float, PF::BC1_RGBA_sRGB, PF::Depth16Unorm, PF::BC6H_RGBFloat},
    /* 9 */ {PF::RG16Unorm, PF::RG16Snorm, PF::RG16Uint, PF::RG16Sint, PF::RG16Float, PF::BC1_RGBA_sRGB, PF::Depth32Float, PF::BC6H_RGBFloat},
    /* 10 */ {PF::RGBA16Unorm, PF::RGBA16Snorm, PF::RGBA16Uint, PF::RGBA16Sint, PF::RGBA16Float, PF::BC1_RGBA_sRGB, PF::Depth32Float, PF::BC6H_RGBFloat},
    /* 11 */ {PF::BC1_RGBA, PF::BC4_RSnorm, PF::R32Uint, PF::R32Sint, PF::R32Float, PF::BC1_RGBA_sRGB, PF::Depth32Float, PF::BC6H_RGBFloat},
    /* 12 */ {PF::BC1_RGBA, PF::BC4_RSnorm, PF::RG32Uint, PF::RG32Sint, PF::RG32Float, PF::BC1_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 13 */ {PF::BC1_RGBA, PF::BC4_RSnorm, PF::RGBA32Uint, PF::RGBA32Sint, PF::RGBA32Float, PF::BC1_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 14 */ {PF::BC1_RGBA, PF::BC4_RSnorm, PF::RGBA32Uint, PF::RGBA32Sint, PF::RGBA32Float, PF::BC1_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 15 */ {PF::ASTC_4x4_LDR, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB},
    /* 16 */ {PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float},
    /* 17 */ {PF::BC1_RGBA, PF::BC4_RSnorm, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC1_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 18 */ {PF::BC2_RGBA, PF::BC4_RSnorm, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC2_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 19 */ {PF::BC3_RGBA, PF::BC4_RSnorm, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC3_RGBA_sRGB, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 20 */ {PF::BC4_RUnorm, PF::BC4_RSnorm, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 21 */ {PF::BC5_RGUnorm, PF::BC5_RGSnorm, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 22 */ {PF::BC6H_RGBUfloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 23 */ {PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat, PF::BC6H_RGBFloat},
    /* 24 */ {PF::BC7_RGBAUnorm, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::RGB9E5Float, PF::BC7_RGBAUnorm_sRGB, PF::RGB9E5Float, PF::RGB9E5Float},
    /* 25 */ {PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid, PF::Invalid},
    /* 26 */ {PF::ASTC_4x4_LDR, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB, PF::ASTC_4x4_sRGB},
};

// Channels 27..39: the larger ASTC blocks, as (LDR, sRGB).
constexpr PF kaeAstcTable[][2] = {
    {PF::ASTC_5x4_LDR, PF::ASTC_5x4_sRGB},     {PF::ASTC_5x5_LDR, PF::ASTC_5x5_sRGB},
    {PF::ASTC_6x5_LDR, PF::ASTC_6x5_sRGB},     {PF::ASTC_6x6_LDR, PF::ASTC_6x6_sRGB},
    {PF::ASTC_8x5_LDR, PF::ASTC_8x5_sRGB},     {PF::ASTC_8x6_LDR, PF::ASTC_8x6_sRGB},
    {PF::ASTC_8x8_LDR, PF::ASTC_8x8_sRGB},     {PF::ASTC_10x5_LDR, PF::ASTC_10x5_sRGB},
    {PF::ASTC_10x6_LDR, PF::ASTC_10x6_sRGB},   {PF::ASTC_10x8_LDR, PF::ASTC_10x8_sRGB},
    {PF::ASTC_10x10_LDR, PF::ASTC_10x10_sRGB}, {PF::ASTC_12x10_LDR, PF::ASTC_12x10_sRGB},
    {PF::ASTC_12x12_LDR, PF::ASTC_12x12_sRGB},
};
constexpr uint32_t kuAstcCount = sizeof(kaeAstcTable) / sizeof(kaeAstcTable[0]);
// 27 + 13 = 40, so the last ASTC channel has to be 39. A pair added to or dropped from
// kaeAstcTable stops the build here instead of shifting channels onto the wrong block size.
static_assert(kuTableChannels + kuAstcCount == TOLVA_RUVO_CHANNELFORMAT_ASTC_12x12 + 1);

// Width and height of the description, scaled when it follows dynamic resolution.
void ScaledSize(Tolva_RUVO_SurfaceCreateInfo const& xInfo, uint32_t uScaleIndex, uint64_t& ruWidth, uint64_t& ruHeight)
{
    ruWidth = xInfo.m_uWidth;
    ruHeight = xInfo.m_uHeight;
    // Without the flag uScaleIndex has no effect and the scale table is not read.
    if (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagDynamicResolution)
    {
        // The cast drops the fraction: 1125 texels at a scale of 0.75 are 843.75 and become 843.
        // Width and height have separate scales, so the aspect ratio can change.
        ruWidth = static_cast<uint64_t>(static_cast<float>(xInfo.m_uWidth) * Tolva_RUVO_DRS::GetScaleWidth(uScaleIndex));
        ruHeight =
            static_cast<uint64_t>(static_cast<float>(xInfo.m_uHeight) * Tolva_RUVO_DRS::GetScaleHeight(uScaleIndex));
    }
}
}  // namespace

// Channels 0 to 26 are looked up by row and column, 27 to 39 in the ASTC pairs, and anything
// higher gives Invalid. Rows 0 and 25 give Invalid too, so a channel within range is no promise of
// a usable format.
MTL::PixelFormat mtl::RUVOTextureHelper::TranslateChannelFormat(uint32_t uChannel, uint32_t uNumeric, bool bSwapToRGBA)
{
    if (uChannel < kuTableChannels)
    {
        // Numeric n from 1 to 7 reads column n - 1; 0 and values above 7 share column 7. Channel 4
        // with numeric 6 reads column 5, RGBA8Unorm_sRGB, and with numeric 9 column 7,
        // RG11B10Float. The lower bound also keeps 0 - 1 from wrapping to a huge unsigned index.
        uint32_t const uColumn = (uNumeric >= 1 && uNumeric <= 7) ? uNumeric - 1 : kuNumericColumns - 1;
        PF const eFormat = kaeFormatTable[uChannel][uColumn];
        // The swap looks at the resulting format, not the channel, so just the two BGRA8 forms
        // change. Channel 5 with numeric 1 becomes RGBA8Unorm, while channel 5 with numeric 2
        // stays RG11B10Float.
        if (bSwapToRGBA && eFormat == PF::BGRA8Unorm)
            return PF::RGBA8Unorm;
        if (bSwapToRGBA && eFormat == PF::BGRA8Unorm_sRGB)
            return PF::RGBA8Unorm_sRGB;
        return eFormat;
    }
    // Channel 33 is index 6, the 8 x 8 block. Every numeric format but UNORM selects the sRGB
    // form, as in rows 15 and 26 above, where only the first column is LDR.
    if (uChannel < kuTableChannels + kuAstcCount)
        return kaeAstcTable[uChannel - kuTableChannels][uNumeric == TOLVA_RUVO_NUMERICFORMAT_UNORM ? 0 : 1];
    return PF::Invalid;
}

// The braces hold bytes, then width, then height. To size a surface, round its width and height up
// to whole blocks: 10 x 10 texels of BC1 cover 3 x 3 blocks of 8 bytes, 72 bytes.
mtl::RUVOTextureHelper::FormatBlock mtl::RUVOTextureHelper::GetFormatBlock(MTL::PixelFormat eFormat)
{
    switch (eFormat)
    {
    case PF::A8Unorm:
    case PF::R8Unorm:
    case PF::R8Snorm:
    case PF::R8Uint:
    case PF::R8Sint:
        return {1, 1, 1};
    case PF::RG8Unorm:
    case PF::RG8Snorm:
    case PF::RG8Uint:
    case PF::RG8Sint:
    case PF::R16Unorm:
    case PF::R16Snorm:
    case PF::R16Uint:
    case PF::R16Sint:
    case PF::R16Float:
    case PF::Depth16Unorm:
        return {2, 1, 1};
    case PF::RGBA8Unorm:
    case PF::RGBA8Unorm_sRGB:
    case PF::RGBA8Snorm:
    case PF::RGBA8Uint:
    case PF::RGBA8Sint:
    case PF::BGRA8Unorm:
    case PF::BGRA8Unorm_sRGB:
    // The packed formats share one 32-bit word among their channels, for instance 11 + 11 + 10
    // bits, so they count as 4 bytes like the four-channel 8-bit formats.
    case PF::RG11B10Float:
    case PF::RGB9E5Float:
    case PF::RGB10A2Unorm:
    case PF::RGB10A2Uint:
    case PF::RG16Unorm:
    case PF::RG16Snorm:
    case PF::RG16Uint:
    case PF::RG16Sint:
    case PF::RG16Float:
    case PF::R32Uint:
    case PF::R32Sint:
    case PF::R32Float:
    case PF::Depth32Float:
        return {4, 1, 1};
    case PF::RGBA16Unorm:
    case PF::RGBA16Snorm:
    case PF::RGBA16Uint:
    case PF::RGBA16Sint:
    case PF::RGBA16Float:
    case PF::RG32Uint:
    case PF::RG32Sint:
    case PF::RG32Float:
    // Four bytes of depth and one of stencil, counted as 8 with the padding.
    case PF::Depth32Float_Stencil8:
        return {8, 1, 1};
    case PF::RGBA32Uint:
    case PF::RGBA32Sint:
    case PF::RGBA32Float:
        return {16, 1, 1};
    // BC1 and BC4 pack 16 texels into 8 bytes, half a byte a texel; the other BC formats take
    // twice that.
    case PF::BC1_RGBA:
    case PF::BC1_RGBA_sRGB:
    case PF::BC4_RUnorm:
    case PF::BC4_RSnorm:
        return {8, 4, 4};
    case PF::BC2_RGBA:
    case PF::BC2_RGBA_sRGB:
    case PF::BC3_RGBA:
    case PF::BC3_RGBA_sRGB:
    case PF::BC5_RGUnorm:
    case PF::BC5_RGSnorm:
    case PF::BC6H_RGBFloat:
    case PF::BC6H_RGBUfloat:
    case PF::BC7_RGBAUnorm:
    case PF::BC7_RGBAUnorm_sRGB:
        return {16, 4, 4};
    // Leaves the switch instead of returning, so that ASTC formats, which have no case of their
    // own, reach the search below.
    default:
        break;
    }
    // ASTC: 16-byte blocks of the table's sizes (the channel order of the format).
    static constexpr uint8_t kauAstcBlock[][2] = {{4, 4}, {5, 4},  {5, 5},  {6, 5},   {6, 6},   {8, 5},   {8, 6},
                                                   {8, 8}, {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12}};
    // The bound is the number of rows in kauAstcBlock; a new ASTC channel needs a row there and a
    // higher bound.
    for (uint32_t i = 0; i < 14; ++i)
    {
        uint32_t const uChannel = TOLVA_RUVO_CHANNELFORMAT_ASTC_4x4 + i;
        // Both forms are compared because LDR and sRGB share a block size. ASTC_6x5_sRGB matches
        // at i = 3 and gives 16 bytes for 6 x 5 texels.
        if (eFormat == TranslateChannelFormat(uChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM, false) ||
            eFormat == TranslateChannelFormat(uChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB, false))
            return {16, kauAstcBlock[i][0], kauAstcBlock[i][1]};
    }
    // Reached by Invalid and by formats listed nowhere above. The member defaults give 0 bytes in
    // a 1 x 1 block, so dividing by the block's width or height stays defined, but dividing by its
    // bytes does not.
    return {};
}

// When the result is false reDepth is left untouched, so a caller that reads it regardless must
// set it beforehand.
bool mtl::RUVOTextureHelper::GetDepthFormat(Tolva_RUVO_Format const& xFormat, MTL::PixelFormat& reDepth)
{
    uint32_t const uNumeric = xFormat.m_uNumericFormat;
    uint32_t const uChannel = xFormat.m_uChannelFormat;
    // D32S8 and R32 count as depth under the float numeric format as well as the depth one, so an
    // ordinary R32 float description also answers true.
    if (uNumeric == TOLVA_RUVO_NUMERICFORMAT_FLOAT || uNumeric == TOLVA_RUVO_NUMERICFORMAT_DEPTH)
    {
        if (uChannel == TOLVA_RUVO_CHANNELFORMAT_D32S8)
        {
            reDepth = PF::Depth32Float_Stencil8;
            return true;
        }
        if (uChannel == TOLVA_RUVO_CHANNELFORMAT_R32)
        {
            reDepth = PF::Depth32Float;
            return true;
        }
    }
    // R16 needs the depth numeric format itself: 16-bit float is a colour format here, and the
    // only 16-bit depth format offered is the unorm one.
    if (uNumeric == TOLVA_RUVO_NUMERICFORMAT_DEPTH && uChannel == TOLVA_RUVO_CHANNELFORMAT_R16)
    {
        reDepth = PF::Depth16Unorm;
        return true;
    }
    return false;
}

MTL::TextureDescriptor* mtl::RUVOTextureHelper::Build(Device& xDevice, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                      bool bRenderTarget, uint32_t uScaleIndex)
{
    // Tested before bRenderTarget, so a depth description gets the depth builder whatever the flag
    // says. Only the depth numeric format counts here: an R32 description with the float format
    // goes to one of the colour builders, although GetDepthFormat would accept it.
    if (xInfo.m_xFormat.m_uNumericFormat == TOLVA_RUVO_NUMERICFORMAT_DEPTH)
        return BuildDepthTarget(xDevice, xInfo, uScaleIndex);
    if (bRenderTarget)
        return BuildRenderTarget(xDevice, xInfo, uScaleIndex);
    return BuildTexture(xDevice, xInfo, uScaleIndex);
}

MTL::TextureDescriptor* mtl::RUVOTextureHelper::BuildDepthTarget(Device&, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                 uint32_t uScaleIndex)
{
    auto* pxDesc = new MTL::TextureDescriptor;
    // Starts as Invalid because GetDepthFormat writes nothing for a channel without a depth form;
    // the descriptor then carries Invalid and not an undetermined value.
    PF eFormat = PF::Invalid;
    GetDepthFormat(xInfo.m_xFormat, eFormat);
    pxDesc->pixelFormat = eFormat;
    pxDesc->textureType = MTL::TextureType::Type2D;
    // ScaledSize writes straight into the descriptor through its references, so these fields have
    // to be of type uint64_t.
    ScaledSize(xInfo, uScaleIndex, pxDesc->width, pxDesc->height);
    pxDesc->mipmapLevelCount = xInfo.m_uMipCount;
    // Both usages are declared so that later passes can sample the depth that was drawn.
    pxDesc->usage = MTL::TextureUsageShaderRead | MTL::TextureUsageRenderTarget;
    return pxDesc;
}

MTL::TextureDescriptor* mtl::RUVOTextureHelper::BuildRenderTarget(Device&, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                                  uint32_t uScaleIndex)
{
    auto* pxDesc = new MTL::TextureDescriptor;
    pxDesc->textureType = MTL::TextureType::Type2D;
    // The swap is off, so a blue-first surface keeps its BGRA8 layout; pipelines drawing into it
    // need the same pixel format.
    pxDesc->pixelFormat =
        TranslateChannelFormat(xInfo.m_xFormat.m_uChannelFormat, xInfo.m_xFormat.m_uNumericFormat, false);
    ScaledSize(xInfo, uScaleIndex, pxDesc->width, pxDesc->height);
    pxDesc->mipmapLevelCount = xInfo.m_uMipCount;
    pxDesc->usage = MTL::TextureUsageShaderRead | MTL::TextureUsageRenderTarget;
    // Shader writes are added only on request, on top of the read and render usages set above.
    if (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagShaderWrite)
        pxDesc->usage |= MTL::TextureUsageShaderWrite;
    // Memoryless storage has no backing in system memory: the contents exist only while a render
    // pass runs, so such a target can be neither loaded from nor stored to memory.
    if (xInfo.m_uCreationFlags & Tolva_RUVO_SurfaceCreateInfo::kuFlagMemoryless)
        pxDesc->storageMode = MTL::StorageMode::Memoryless;
    return pxDesc;
}

// The shape is settled in order: arrays, then cubes, then the dimension number, with 1, 2 and 3
// for 1D, 2D and 3D. Six faces make a cube whatever the dimension number says. Array size 4 with
// dimension 2 and one face gives a Type2DArray of length 4.
MTL::TextureDescriptor* mtl::RUVOTextureHelper::BuildTexture(Device&, Tolva_RUVO_SurfaceCreateInfo const& xInfo,
                                                             uint32_t uScaleIndex)
{
    auto* pxDesc = new MTL::TextureDescriptor;
    // The size goes into locals first because the branches copy different parts of it: the 1D
    // shapes take the width alone and leave the height at the descriptor's default.
    uint64_t uWidth = 0;
    uint64_t uHeight = 0;
    ScaledSize(xInfo, uScaleIndex, uWidth, uHeight);
    bool const bCube = xInfo.m_uFaces == kuCubeFaces;
    bool bByteFormat = false;
    // Dimension 5 takes this path even with a single element, so six faces and array size 1 give a
    // TypeCubeArray of length 1 and not a TypeCube. Metal treats the two as different texture
    // types.
    if (xInfo.m_uArraySize > 1 || xInfo.m_uDimension == 5)
    {
        if (bCube)
        {
            pxDesc->textureType = MTL::TextureType::TypeCubeArray;
            pxDesc->width = uWidth;
            pxDesc->height = uHeight;
            // Metal counts whole cubes here, not faces: a length of 3 means 18 faces.
            pxDesc->arrayLength = xInfo.m_uArraySize;
        }
        else if (xInfo.m_uDimension == 2)
        {
            pxDesc->textureType = MTL::TextureType::Type2DArray;
            pxDesc->width = uWidth;
            pxDesc->height = uHeight;
            pxDesc->arrayLength = xInfo.m_uArraySize;
        }
        else if (xInfo.m_uDimension == 1)
        {
            pxDesc->textureType = MTL::TextureType::Type1DArray;
            pxDesc->width = uWidth;
            pxDesc->arrayLength = xInfo.m_uArraySize;
        }
    }
    else if (bCube)
    {
        pxDesc->textureType = MTL::TextureType::TypeCube;
        pxDesc->width = uWidth;
        pxDesc->height = uHeight;
    }
    else if (xInfo.m_uDimension == 1)
    {
        pxDesc->textureType = MTL::TextureType::Type1D;
        pxDesc->width = uWidth;
    }
    else if (xInfo.m_uDimension == 2)
    {
        pxDesc->textureType = MTL::TextureType::Type2D;
        pxDesc->width = uWidth;
        pxDesc->height = uHeight;
    }
    else if (xInfo.m_uDimension == 3)
    {
        pxDesc->textureType = MTL::TextureType::Type3D;
        pxDesc->width = uWidth;
        pxDesc->height = uHeight;
        // Depth is taken as described; dynamic resolution scales width and height only.
        pxDesc->depth = xInfo.m_uDepth;
    }
    else if (xInfo.m_uDimension == 0)
    {
        pxDesc->textureType = MTL::TextureType::Type1D;
        pxDesc->pixelFormat = PF::R8Uint;
        // Keeps the translation below from replacing R8Uint with the format of the description.
        bByteFormat = true;
    }
    if (!bByteFormat)
        pxDesc->pixelFormat =
            TranslateChannelFormat(xInfo.m_xFormat.m_uChannelFormat, xInfo.m_xFormat.m_uNumericFormat, false);
    pxDesc->mipmapLevelCount = xInfo.m_uMipCount;
    // BC4 stores one channel. Without the swizzle a shader would read 0 in green and blue and 1 in
    // alpha; with it all four components carry the red value.
    if (xInfo.m_xFormat.m_uChannelFormat == TOLVA_RUVO_CHANNELFORMAT_BC4)
        pxDesc->swizzle = {MTL::TextureSwizzle::Red, MTL::TextureSwizzle::Red, MTL::TextureSwizzle::Red,
                           MTL::TextureSwizzle::Red};
    return pxDesc;
}
