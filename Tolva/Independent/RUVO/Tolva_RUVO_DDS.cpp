/*
 * Maps the two ways a DDS file names its pixel layout onto the renderer's channel and numeric
 * pair. A DXGI number below 100 is looked up in a table, and the ASTC range is computed from its
 * regular numbering. A legacy record is matched by its flags in a fixed order (RGB, luminance,
 * alpha, fourCC), and the first flag found set decides which fields are read. Both paths answer
 * format 0 where nothing matches, so callers need to test for that value.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_DDS.h"

namespace Tolva_RUVO_DDS_Local
{
namespace
{
// DXGI values 0 .. 99: channel, numeric; {0, 0} where the renderer has no format.
constexpr uint8_t kauDxgi[100][2] = {
    {0, 0},                                                      // 0 unknown
    {14, 0}, {14, 5}, {14, 3}, {14, 4},                          // 1-4 R32G32B32A32
    {13, 0}, {13, 5}, {13, 3}, {13, 4},                          // 5-8 R32G32B32
    {10, 0}, {10, 5}, {10, 1}, {10, 3}, {10, 2}, {10, 4},        // 9-14 R16G16B16A16
    {12, 0}, {12, 5}, {12, 3}, {12, 4},                          // 15-18 R32G32
    {0, 0},  {0, 0},  {0, 0},  {0, 0},                           // 19-22 32-bit depth with 8-bit stencil
    {7, 0},  {7, 1},  {7, 3},                                    // 23-25 R10G10B10A2
    {6, 5},                                                      // 26 R11G11B10_FLOAT
    {4, 0},  {4, 1},  {4, 6}, {4, 3}, {4, 2}, {4, 4},            // 27-32 R8G8B8A8
    {9, 0},  {9, 5},  {9, 1}, {9, 3}, {9, 2}, {9, 4},            // 33-38 R16G16
    {11, 0}, {11, 5}, {11, 5}, {11, 3}, {11, 4},                 // 39-43 R32, D32_FLOAT
    {0, 0},  {0, 0},  {0, 0},  {0, 0},                           // 44-47 R24G8 family
    {3, 0},  {3, 1},  {3, 3}, {3, 2}, {3, 4},                    // 48-52 R8G8
    {8, 0},  {8, 5},  {8, 1}, {8, 1}, {8, 3}, {8, 2}, {8, 4},    // 53-59 R16, D16_UNORM
    {2, 0},  {2, 1},  {2, 3}, {2, 2}, {2, 4},                    // 60-64 R8
    {1, 1},                                                      // 65 A8_UNORM
    {0, 0},  {0, 0},  {0, 0},  {0, 0},                           // 66-69 R1, R9G9B9E5, packed 4:2:2
    {17, 0}, {17, 1}, {17, 1},                                   // 70-72 BC1
    {18, 0}, {18, 1}, {18, 1},                                   // 73-75 BC2
    {19, 0}, {19, 1}, {19, 1},                                   // 76-78 BC3
    {20, 0}, {20, 1}, {20, 2},                                   // 79-81 BC4
    {21, 0}, {21, 1}, {21, 2},                                   // 82-84 BC5
    {0, 0},  {0, 0},                                             // 85-86 B5G6R5, B5G5R5A1
    {5, 1},  {5, 1},                                             // 87-88 B8G8R8A8 / X8 UNORM
    {0, 0},                                                      // 89 XR-bias layout
    {5, 0},  {5, 1},  {5, 0}, {5, 1},                            // 90-93 B8G8R8A8/X8 TYPELESS, UNORM_SRGB
    {22, 0}, {22, 5}, {23, 5},                                   // 94-96 BC6H
    {24, 0}, {24, 1}, {24, 1},                                   // 97-99 BC7
};
constexpr uint32_t kuAstcFirst = 133;  // 4x4 typeless; each block size takes four values
// Fourteen block sizes at four values each: 187 is step 54, block 54 / 4 = 13, channel 26 + 13 =
// 39 (12x12), and 54 % 4 = 2 is its sRGB value.
constexpr uint32_t kuAstcLast = 187;
}  // namespace
}  // namespace Tolva_RUVO_DDS_Local

Tolva_RUVO_Format Tolva_RUVO_DDS::GetFormatFromDXGI(DDS_DXGI_FORMAT uFormat, bool)
{
    using Tolva_RUVO_DDS_Local::kauDxgi;
    // The limit equals the table's row count, so the index stays inside it; a {0, 0} row gives the
    // same format 0 as an unknown number.
    if (uFormat < 100)
        return Tolva_RUVO_Format::Make(kauDxgi[uFormat][0], kauDxgi[uFormat][1]);
    if (uFormat > Tolva_RUVO_DDS_Local::kuAstcFirst && uFormat <= Tolva_RUVO_DDS_Local::kuAstcLast)
    {
        uint32_t const uStep = uFormat - Tolva_RUVO_DDS_Local::kuAstcFirst;
        // The sum relies on the channel codes running in the same block order as the DXGI numbers:
        // 138 is step 5, channel 26 + 1 = 27, remainder 1, so 5x4 UNORM.
        unsigned const uChannel = TOLVA_RUVO_CHANNELFORMAT_ASTC_4x4 + uStep / 4;
        if (uStep % 4 == 1)
            return Tolva_RUVO_Format::Make(uChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM);
        if (uStep % 4 == 2)
            return Tolva_RUVO_Format::Make(uChannel, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    }
    return {};
}

Tolva_RUVO_Format Tolva_RUVO_DDS::GetFormatFromDDS(Tolva_DDS_PixelFormat const& x, bool)
{
    using PF = Tolva_DDS_PixelFormat;
    auto const Masks = [&x](uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
        return x.m_uRBitMask == r && x.m_uGBitMask == g && x.m_uBBitMask == b && x.m_uABitMask == a;
    };
    // Once this flag is set the record is settled in this branch: unmatched masks return format 0
    // and never reach the fourCC switch, even if that flag is set too.
    if (x.m_uFlags & PF::kuFlagRGB)
    {
        if (x.m_uRGBBitCount != 32)
            return {};
        // Masks name bits of the little-endian 32-bit texel, so red at 0xFF is the first byte in
        // memory. A zero alpha mask maps to the same four-channel format.
        if (Masks(0xFF, 0xFF00, 0xFF0000, 0xFF000000) || Masks(0xFF, 0xFF00, 0xFF0000, 0))
            return Tolva_RUVO_Format::Make(4, 1);
        if (Masks(0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000))
            return Tolva_RUVO_Format::Make(7, 1);
        // Masks carry no numeric type; 11, 11 and 10 bits are taken as float, as the table does
        // for DXGI 26.
        if (Masks(0x7FF, 0x1FF800, 0xFFC00000, 0))
            return Tolva_RUVO_Format::Make(6, 5);
        if (Masks(0xFFFF, 0xFFFF0000, 0, 0))
            return Tolva_RUVO_Format::Make(9, 1);
        if (Masks(0xFF0000, 0xFF00, 0xFF, 0xFF000000) || Masks(0xFF0000, 0xFF00, 0xFF, 0))
            return Tolva_RUVO_Format::Make(5, 1);
        if (Masks(0xFFFFFFFF, 0, 0, 0))
            return Tolva_RUVO_Format::Make(11, 5);
        return {};
    }
    if (x.m_uFlags & PF::kuFlagLuminance)
    {
        // Luminance lands in the red channel and alpha in green.
        if (x.m_uRGBBitCount == 16 && Masks(0xFF, 0, 0, 0xFF00))
            return Tolva_RUVO_Format::Make(3, 1);
        if (x.m_uRGBBitCount == 16 && Masks(0xFFFF, 0, 0, 0))
            return Tolva_RUVO_Format::Make(8, 1);
        if (x.m_uRGBBitCount == 8 && Masks(0xFF, 0, 0, 0))
            return Tolva_RUVO_Format::Make(2, 1);
        return {};
    }
    if (x.m_uFlags & PF::kuFlagAlpha)
        return x.m_uRGBBitCount == 8 ? Tolva_RUVO_Format::Make(1, 1) : Tolva_RUVO_Format{};
    if (!(x.m_uFlags & PF::kuFlagFourCC))
        return {};
    // The field holds either four characters, the first in the lowest byte, or a plain number; 111
    // to 116 give float formats of one, two and four channels, first with 16 bits each, then with
    // 32.
    switch (x.m_uFourCC)
    {
    case 36:
        return Tolva_RUVO_Format::Make(10, 1);
    case 110:
        return Tolva_RUVO_Format::Make(10, 2);
    case 111:
        return Tolva_RUVO_Format::Make(8, 5);
    case 112:
        return Tolva_RUVO_Format::Make(9, 5);
    case 113:
        return Tolva_RUVO_Format::Make(10, 5);
    case 114:
        return Tolva_RUVO_Format::Make(11, 5);
    case 115:
        return Tolva_RUVO_Format::Make(12, 5);
    case 116:
        return Tolva_RUVO_Format::Make(14, 5);
    case PF::MakeFourCC('A', 'T', 'I', '1'):
    case PF::MakeFourCC('B', 'C', '4', 'U'):
        return Tolva_RUVO_Format::Make(20, 1);
    case PF::MakeFourCC('D', 'X', 'T', '1'):
        return Tolva_RUVO_Format::Make(17, 1);
    case PF::MakeFourCC('D', 'X', 'T', '3'):
        return Tolva_RUVO_Format::Make(18, 1);
    case PF::MakeFourCC('D', 'X', 'T', '5'):
        return Tolva_RUVO_Format::Make(19, 1);
    // Accepted as BC5 only if the bit count field holds a second fourCC, A2XY; with other contents
    // the answer is format 0.
    case PF::MakeFourCC('A', 'T', 'I', '2'):
        return x.m_uRGBBitCount == PF::MakeFourCC('A', '2', 'X', 'Y') ? Tolva_RUVO_Format::Make(21, 1)
                                                                      : Tolva_RUVO_Format{};
    case PF::MakeFourCC('R', 'G', 'B', 'G'):
        return Tolva_RUVO_Format::Make(4, 1);
    default:
        return {};
    }
}
