#pragma once
// Tolva_MessageHeader: the fixed 20-byte header of an engine message sent
// alone, little-endian on the wire:
//   0 u16 message identifier   2 u16 entity classification
//   4 u32 target guid          8 u32 entity guid
//  12 u32 time (bits of the float)
//  16 u32 bits 0-30 payload size in bytes, bit 31 guaranteed
// The wire form is always little-endian, so ChangeByteOrder has nothing to do.
//
// Threads: a plain value.
#include <cstdint>

class Tolva_MessageHeader
{
public:
    static constexpr unsigned int kuBytes = 20;
    static constexpr uint32_t kuGuaranteedBit = 0x80000000u;
    static constexpr uint32_t kuSizeMask = 0x7FFFFFFFu;

    uint16_t usMsgID = 0;
    uint16_t usEntityClassification = 0;
    uint32_t uTargetGuid = 999;
    uint32_t uEntityGuid = 999;
    float fTime = 0.0f;
    uint32_t uSizeAndFlags = 0;

    unsigned int GetDataSize() const { return uSizeAndFlags & kuSizeMask; }
    bool IsGuaranteed() const { return (uSizeAndFlags & kuGuaranteedBit) != 0; }
    void ChangeByteOrder() {}

    // The 20 wire bytes; FromBytes needs kuBytes readable bytes.
    void ToBytes(unsigned char* pDest) const;
    static Tolva_MessageHeader FromBytes(unsigned char const* pSrc);
};
static_assert(sizeof(Tolva_MessageHeader) == Tolva_MessageHeader::kuBytes);
