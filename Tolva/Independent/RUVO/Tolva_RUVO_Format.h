#pragma once
// Tolva_RUVO_Format: the platform-independent format of a texture or render
// target, a channel layout and a numeric interpretation (two bytes, stored in
// this form in files; as a 16-bit value channel | numeric << 8), with the size
// arithmetic over it. Block formats: BC1 to BC7 (channels 17 to 24, 4x4
// blocks of 8 or 16 bytes) and ASTC (26 to 39, 16-byte blocks of 4x4 up to
// 12x12 texels).
//
// Threads: no shared state; any thread may use its own values.
#include <cstdint>

enum TOLVA_RUVO_CHANNELFORMAT : uint8_t
{
    TOLVA_RUVO_CHANNELFORMAT_NONE = 0,
    TOLVA_RUVO_CHANNELFORMAT_A8 = 1,
    TOLVA_RUVO_CHANNELFORMAT_R8 = 2,
    TOLVA_RUVO_CHANNELFORMAT_R8G8 = 3,
    TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8 = 4,
    TOLVA_RUVO_CHANNELFORMAT_B8G8R8A8 = 5,
    TOLVA_RUVO_CHANNELFORMAT_R11G11B10 = 6,
    TOLVA_RUVO_CHANNELFORMAT_R10G10B10A2 = 7,
    TOLVA_RUVO_CHANNELFORMAT_R16 = 8,
    TOLVA_RUVO_CHANNELFORMAT_R16G16 = 9,
    TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16 = 10,
    TOLVA_RUVO_CHANNELFORMAT_R32 = 11,
    TOLVA_RUVO_CHANNELFORMAT_R32G32 = 12,
    TOLVA_RUVO_CHANNELFORMAT_R32G32B32 = 13,
    TOLVA_RUVO_CHANNELFORMAT_R32G32B32A32 = 14,
    TOLVA_RUVO_CHANNELFORMAT_D32S8 = 15,
    TOLVA_RUVO_CHANNELFORMAT_24BIT = 16,
    TOLVA_RUVO_CHANNELFORMAT_BC1 = 17,
    TOLVA_RUVO_CHANNELFORMAT_BC2 = 18,
    TOLVA_RUVO_CHANNELFORMAT_BC3 = 19,
    TOLVA_RUVO_CHANNELFORMAT_BC4 = 20,
    TOLVA_RUVO_CHANNELFORMAT_BC5 = 21,
    TOLVA_RUVO_CHANNELFORMAT_BC6H_UF16 = 22,
    TOLVA_RUVO_CHANNELFORMAT_BC6H_SF16 = 23,
    TOLVA_RUVO_CHANNELFORMAT_BC7 = 24,
    TOLVA_RUVO_CHANNELFORMAT_48BIT = 25,
    TOLVA_RUVO_CHANNELFORMAT_ASTC_4x4 = 26,
    TOLVA_RUVO_CHANNELFORMAT_ASTC_12x12 = 39,
};

enum TOLVA_RUVO_NUMERICFORMAT : uint8_t
{
    TOLVA_RUVO_NUMERICFORMAT_TYPELESS = 0,
    TOLVA_RUVO_NUMERICFORMAT_UNORM = 1,
    TOLVA_RUVO_NUMERICFORMAT_SNORM = 2,
    TOLVA_RUVO_NUMERICFORMAT_UINT = 3,
    TOLVA_RUVO_NUMERICFORMAT_SINT = 4,
    TOLVA_RUVO_NUMERICFORMAT_FLOAT = 5,
    TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB = 6,
    TOLVA_RUVO_NUMERICFORMAT_DEPTH = 7,
};

struct Tolva_RUVO_Format
{
    uint8_t m_uChannelFormat = 0;
    uint8_t m_uNumericFormat = 0;

    static Tolva_RUVO_Format Make(unsigned uChannel, unsigned uNumeric)
    {
        return {static_cast<uint8_t>(uChannel), static_cast<uint8_t>(uNumeric)};
    }
    uint16_t AsU16() const { return static_cast<uint16_t>(m_uChannelFormat | m_uNumericFormat << 8); }
    bool operator==(Tolva_RUVO_Format const&) const = default;

    // Bits per texel; for block formats 16 x bits / 8 is the bytes of a block.
    unsigned GetBitsPerElement() const;
    bool IsBlockFormat() const;
    // Texels across and down one block (1 x 1 for plain formats).
    unsigned GetBlockWidth() const;
    unsigned GetBlockHeight() const;
    unsigned GetBytesPerBlock() const;

    unsigned GetRowLengthInBytes(unsigned uWidth) const;
    unsigned GetNumberOfRows(unsigned uHeight) const;
    uint64_t GetTextureSurfaceSize(unsigned uWidth, unsigned uHeight) const;
};
static_assert(sizeof(Tolva_RUVO_Format) == 2);
