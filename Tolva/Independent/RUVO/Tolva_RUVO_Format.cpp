/*
 * Computes bits, block dimensions and byte sizes from the channel code alone; the numeric format
 * plays no part. Row length and row count are the base: both round up to whole blocks for block
 * formats, and GetTextureSurfaceSize multiplies them. Codes past 39 count as plain formats of 0
 * bits, so their surface size is 0.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

namespace Tolva_RUVO_Format_Local
{
namespace
{
// Bits per element by channel code 0 .. 25; ASTC (26 .. 39) has 8.
constexpr unsigned char kauBits[26] = {0,  8,  8,  16, 32, 32, 32, 32, 16, 32, 64, 32, 64,
                                       96, 128, 40, 24, 4,  8,  8,  4,  8,  8,  8,  8,  48};
// ASTC block width and height by channel code - 26.
constexpr unsigned char kauAstcBlock[14][2] = {{4, 4},  {5, 4},  {5, 5},  {6, 5},   {6, 6},   {8, 5},   {8, 6},
                                               {8, 8},  {10, 5}, {10, 6}, {10, 8},  {10, 10}, {12, 10}, {12, 12}};
bool IsAstc(unsigned uChannel) { return uChannel >= 26 && uChannel <= 39; }
bool IsBc(unsigned uChannel) { return uChannel >= 17 && uChannel <= 24; }
}  // namespace
}  // namespace Tolva_RUVO_Format_Local

unsigned Tolva_RUVO_Format::GetBitsPerElement() const
{
    using namespace Tolva_RUVO_Format_Local;
    if (m_uChannelFormat < 26)
        return kauBits[m_uChannelFormat];
    return IsAstc(m_uChannelFormat) ? 8 : 0;
}

bool Tolva_RUVO_Format::IsBlockFormat() const
{
    return Tolva_RUVO_Format_Local::IsBc(m_uChannelFormat) || Tolva_RUVO_Format_Local::IsAstc(m_uChannelFormat);
}

unsigned Tolva_RUVO_Format::GetBlockWidth() const
{
    if (Tolva_RUVO_Format_Local::IsAstc(m_uChannelFormat))
        return Tolva_RUVO_Format_Local::kauAstcBlock[m_uChannelFormat - 26][0];
    return Tolva_RUVO_Format_Local::IsBc(m_uChannelFormat) ? 4 : 1;
}

unsigned Tolva_RUVO_Format::GetBlockHeight() const
{
    if (Tolva_RUVO_Format_Local::IsAstc(m_uChannelFormat))
        return Tolva_RUVO_Format_Local::kauAstcBlock[m_uChannelFormat - 26][1];
    return Tolva_RUVO_Format_Local::IsBc(m_uChannelFormat) ? 4 : 1;
}

unsigned Tolva_RUVO_Format::GetBytesPerBlock() const
{
    // An ASTC block takes 16 bytes whatever its dimensions, so the 8 bits from GetBitsPerElement
    // are a texel's true share only at 4x4.
    if (Tolva_RUVO_Format_Local::IsAstc(m_uChannelFormat))
        return 16;
    // Counts the 16 texels of a 4x4 block: BC1 has 4 bits each, so 8 bytes.
    return 16 * GetBitsPerElement() / 8;
}

unsigned Tolva_RUVO_Format::GetRowLengthInBytes(unsigned uWidth) const
{
    // Rounds up to whole blocks: BC1 at width 10 gives 13 / 4 = 3 blocks, 24 bytes.
    if (IsBlockFormat())
        return (uWidth + GetBlockWidth() - 1) / GetBlockWidth() * GetBytesPerBlock();
    return static_cast<unsigned>((static_cast<uint64_t>(uWidth) * GetBitsPerElement() + 7) / 8);
}

unsigned Tolva_RUVO_Format::GetNumberOfRows(unsigned uHeight) const
{
    if (IsBlockFormat())
        return (uHeight + GetBlockHeight() - 1) / GetBlockHeight();
    return uHeight;
}

uint64_t Tolva_RUVO_Format::GetTextureSurfaceSize(unsigned uWidth, unsigned uHeight) const
{
    // Widened before the multiplication, so a large surface does not overflow 32 bits.
    return static_cast<uint64_t>(GetNumberOfRows(uHeight)) * GetRowLengthInBytes(uWidth);
}
