/*
 * Packs a message into a bit-tight header followed by its payload, and reads such headers back.
 * PackMessageToBuffer works out the full size first, gathers the fields in a HeaderWriter and
 * copies the payload behind them; UnpackBufferToMessageHeader takes the same fields in the same
 * order from a HeaderReader and leaves the payload in place. Field order and widths are spelled
 * out separately in the writer, the reader and GetBytesRequiredForMessage, so a change to one must
 * be made in all three.
 */
#include "Tolva/Independent/Network/Tolva_MessagePacking.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace Tolva_MessagePacking_Local
{
namespace
{
// Indexed by the 2-bit range code; a reader learns a guid's width from that code alone, so both
// ends need the same table.
constexpr unsigned int kuGuidRangeBits[4] = { 2, 12, 18, 24 };
constexpr unsigned int kuMsgIDOffset = 0x7F15;          // 0x8000 packs as 235
constexpr unsigned int kuHighestEngineMsgID = 234;
constexpr unsigned int kuClassificationOffset = 0x7F99; // 0x8000 packs as 103
constexpr unsigned int kuHighestEngineClassification = 102;
// Present in every header: 10 identifier bits, five presence flags and 32 time bits.
constexpr unsigned int kuFixedHeaderBits = 47;
constexpr unsigned int kuSizeFieldBits = 11;

// Identifier and classification codes: values from 0x8000 move down by the
// offset; codes above the highest engine value move back up.
unsigned int ToCode(unsigned int uValue, unsigned int uOffset) { return uValue < 0x8000 ? uValue : uValue - uOffset; }
// Undoes ToCode: code 234 stays 234, while 235 becomes 235 + 0x7F15 = 0x8000. The highest 10-bit
// code, 1023, gives 0x8314.
unsigned short FromCode(unsigned int uCode, unsigned int uHighestEngine, unsigned int uOffset)
{
    return static_cast<unsigned short>(uCode > uHighestEngine ? uCode + uOffset : uCode);
}

unsigned int FloatBits(float f)
{
    unsigned int u;
    std::memcpy(&u, &f, 4);
    return u;
}

// A whole header (at most 119 bits) is assembled and taken apart in one
// 128-bit register, most significant bit first, the same layout the bit
// packer writes.
__extension__ typedef unsigned __int128 HeaderBits;
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the 16-byte header load swaps little-endian words");

// Bits enter at the low end and push earlier ones up, so the first field ends up most significant.
// The longest header is 47 + 8 + 12 + 26 + 26 = 119 bits, which leaves room in the register;
// beyond 128 the first fields would be lost.
class HeaderWriter
{
public:
    void Put(unsigned int uValue, unsigned int uBits)
    {
        // The mask keeps an oversized value from spilling into the fields before it. It is built
        // in 64 bits because shifting a 32-bit one by 32 is undefined.
        m_xBits = (m_xBits << uBits) | (uValue & ((1ull << uBits) - 1));
        m_uCount += uBits;
    }
    void PutGuid(unsigned int uGuid)
    {
        unsigned int const uRange = Tolva_MessagePacking::GetGuidRange(uGuid);
        Put(uRange, 2);
        Put(uGuid, kuGuidRangeBits[uRange]);
    }
    // Writes the whole bytes (zero bits pad the last) and answers how many.
    unsigned int Write(unsigned char* pDest) const
    {
        unsigned int const uBytes = (m_uCount + 7) / 8;
        // Moves the first field up to a byte boundary, leaving the padding at the end: 47 bits
        // fill 6 bytes after a shift by 1.
        HeaderBits const xAligned = m_xBits << (uBytes * 8 - m_uCount);
        for (unsigned int i = 0; i < uBytes; ++i)
            pDest[i] = static_cast<unsigned char>(xAligned >> (8 * (uBytes - 1 - i)));
        return uBytes;
    }

private:
    HeaderBits m_xBits = 0;
    unsigned int m_uCount = 0;
};

// Holds the header left-aligned in the register, so a bit position counts from the first wire bit
// whichever way the bytes were loaded.
class HeaderReader
{
public:
    // uBytes of at most 15 count; bReadSixteen: 16 bytes may be loaded at once.
    HeaderReader(unsigned char const* pSrc, unsigned int uBytes, bool bReadSixteen) : m_uAvailable(uBytes * 8)
    {
        // Loading sixteen bytes at once avoids the loop, but m_uAvailable still comes from uBytes,
        // so Take never hands out bits of the bytes beyond it.
        if (bReadSixteen)
        {
            uint64_t uHigh, uLow;
            std::memcpy(&uHigh, pSrc, 8);
            std::memcpy(&uLow, pSrc + 8, 8);
            m_xBits = (HeaderBits(__builtin_bswap64(uHigh)) << 64) | __builtin_bswap64(uLow);
            return;
        }
        for (unsigned int i = 0; i < uBytes; ++i)
            m_xBits = (m_xBits << 8) | pSrc[i];
        // With no bytes the shift would be 128, which is undefined for this type; the register is
        // then already zero.
        if (uBytes)
            m_xBits <<= 8 * (16 - uBytes);   // at most 15 bytes: a shift of 8 to 120
    }
    // 1 to 32 bits; past the bytes given it answers 0 and marks the header short.
    unsigned int Take(unsigned int uBits)
    {
        // A failed read does not advance, so a later, narrower read may still succeed. The short
        // mark therefore stays set, and one check after the last field is enough.
        if (m_uPosition + uBits > m_uAvailable)
        {
            m_bShort = true;
            return 0;
        }
        // The left shift drops the bits already read and the right shift brings the wanted ones to
        // the bottom. A width of 0 would shift by 128, hence the minimum of 1.
        unsigned int const uValue = static_cast<unsigned int>((m_xBits << m_uPosition) >> (128 - uBits));
        m_uPosition += uBits;
        return uValue;
    }
    unsigned int TakeGuid()
    {
        // Two bits cannot exceed 3, so the table index is in range even when the read came up
        // short and gave 0.
        unsigned int const uRange = Take(2);
        return Take(kuGuidRangeBits[uRange]);
    }
    bool IsShort() const { return m_bShort; }
    unsigned int GetBitPosition() const { return m_uPosition; }

private:
    HeaderBits m_xBits = 0;
    unsigned int m_uAvailable;
    unsigned int m_uPosition = 0;
    bool m_bShort = false;
};
} // namespace
} // namespace Tolva_MessagePacking_Local

unsigned int Tolva_MessagePacking::GetGuidRange(unsigned int uGuid)
{
    // The limits are not all the full capacity of their widths: 3000 would fit 12 bits but goes to
    // range 2 and takes 18.
    return uGuid < 4 ? 0 : uGuid < 2048 ? 1 : uGuid < 0x40000 ? 2 : 3;
}

unsigned int Tolva_MessagePacking::GetBitsRequiredForGuid(unsigned int uGuid)
{
    // The presence flag is already among the fixed bits, so an absent guid adds nothing.
    if (uGuid == kuNoGuid)
        return 0;
    return 2 + Tolva_MessagePacking_Local::kuGuidRangeBits[GetGuidRange(uGuid)];
}

// The time is unnamed because it takes 32 bits whatever its value. Example: classification 5,
// target 3, entity 999 and 10 payload bytes need 47 + 8 + 12 + 4 = 71 bits, so 9 header bytes and
// 19 in all.
unsigned int Tolva_MessagePacking::GetBytesRequiredForMessage(unsigned int uEntityClassification, unsigned int uTargetGuid,
                                                              unsigned int uEntityGuid, float, unsigned int uDataSize)
{
    unsigned int const uBits = Tolva_MessagePacking_Local::kuFixedHeaderBits + (uEntityClassification ? 8u : 0u)
                             + (uDataSize ? 1u + Tolva_MessagePacking_Local::kuSizeFieldBits : 0u)
                             + GetBitsRequiredForGuid(uTargetGuid) + GetBitsRequiredForGuid(uEntityGuid);
    return uDataSize + (uBits + 7) / 8;
}

unsigned int Tolva_MessagePacking::GetBytesRequiredForMessage(Tolva_MessageHeader const& xHeader)
{
    return GetBytesRequiredForMessage(xHeader.usEntityClassification, xHeader.uTargetGuid, xHeader.uEntityGuid, xHeader.fTime,
                                      xHeader.GetDataSize());
}

void Tolva_MessagePacking::PackMsgID(Tolva_BitPacker& rxPacker, unsigned short usMsgID)
{
    using namespace Tolva_MessagePacking_Local;
    rxPacker.Pack(ToCode(usMsgID, kuMsgIDOffset), GetBitsRequiredForMsgID());
}

unsigned short Tolva_MessagePacking::UnpackMsgID(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace Tolva_MessagePacking_Local;
    return FromCode(rxUnpacker.Unpack(GetBitsRequiredForMsgID()), kuHighestEngineMsgID, kuMsgIDOffset);
}

void Tolva_MessagePacking::PackEntityClassification(Tolva_BitPacker& rxPacker, unsigned short usClassification)
{
    using namespace Tolva_MessagePacking_Local;
    rxPacker.Pack(ToCode(usClassification, kuClassificationOffset), GetBitsRequiredForEntityClassification());
}

unsigned short Tolva_MessagePacking::UnpackEntityClassification(Tolva_BitUnpacker& rxUnpacker)
{
    using namespace Tolva_MessagePacking_Local;
    return FromCode(rxUnpacker.Unpack(GetBitsRequiredForEntityClassification()), kuHighestEngineClassification,
                    kuClassificationOffset);
}

// Writes no presence flag and does not treat 999 specially: it goes out as range 1 in 14 bits. A
// caller that wants it left out must write its own flag.
void Tolva_MessagePacking::PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid)
{
    unsigned int const uRange = GetGuidRange(uGuid);
    rxPacker.Pack(uRange, 2);
    rxPacker.Pack(uGuid, Tolva_MessagePacking_Local::kuGuidRangeBits[uRange]);
}

unsigned int Tolva_MessagePacking::UnpackGuid(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uRange = rxUnpacker.Unpack(2);
    return rxUnpacker.Unpack(Tolva_MessagePacking_Local::kuGuidRangeBits[uRange]);
}

unsigned int Tolva_MessagePacking::PackMessageToBuffer(unsigned char* pDest, unsigned int uCapacity, Tolva_Message const& xMessage)
{
    unsigned int const uTotal = GetBytesRequiredForMessage(xMessage.usEntityClassification, xMessage.uTargetGuid,
                                                           xMessage.uEntityGuid, xMessage.fTime, xMessage.uDataSize);
    // Everything is refused before the first write, so a failure leaves pDest untouched. The size
    // field holds at most 2047; 2048 would be cut to 0. That test also catches sizes so large that
    // uTotal wrapped round to a small number.
    if (!pDest || uTotal > uCapacity || (xMessage.uDataSize && !xMessage.pData)
        || xMessage.uDataSize >= (1u << Tolva_MessagePacking_Local::kuSizeFieldBits))
        return 0;

    using Tolva_MessagePacking_Local::HeaderWriter;
    HeaderWriter xWriter;
    unsigned int const uClass = xMessage.usEntityClassification;
    xWriter.Put(Tolva_MessagePacking_Local::ToCode(xMessage.usMsgID, Tolva_MessagePacking_Local::kuMsgIDOffset),
                GetBitsRequiredForMsgID());
    xWriter.Put(uClass ? 1 : 0, 1);
    if (uClass)
        xWriter.Put(Tolva_MessagePacking_Local::ToCode(uClass, Tolva_MessagePacking_Local::kuClassificationOffset),
                    GetBitsRequiredForEntityClassification());
    // Target before entity; the reader tells them apart by this order only.
    for (unsigned int const uGuid : { xMessage.uTargetGuid, xMessage.uEntityGuid })
    {
        xWriter.Put(uGuid != kuNoGuid ? 1 : 0, 1);
        if (uGuid != kuNoGuid)
            xWriter.PutGuid(uGuid);
    }
    xWriter.Put(1, 1);
    xWriter.Put(Tolva_MessagePacking_Local::FloatBits(xMessage.fTime), 32);
    xWriter.Put(xMessage.uDataSize ? 1 : 0, 1);
    if (xMessage.uDataSize)
    {
        // Marks the payload as plain; this writer makes no replicated ones.
        xWriter.Put(0, 1);
        xWriter.Put(xMessage.uDataSize, Tolva_MessagePacking_Local::kuSizeFieldBits);
    }
    unsigned int const uHeaderBytes = xWriter.Write(pDest);
    if (xMessage.uDataSize)
        std::memcpy(pDest + uHeaderBytes, xMessage.pData, xMessage.uDataSize);
    return uHeaderBytes + xMessage.uDataSize;
}

// Reads all fields without stopping at a shortage and judges the result once at the end. After a
// null answer rxOut may be partly filled and is not to be used. A non-null answer vouches for the
// header alone, not for the payload bytes behind it.
unsigned char const* Tolva_MessagePacking::UnpackBufferToMessageHeader(void const* pSrc, unsigned int uAvailable, bool bGuaranteed,
                                                                       Tolva_MessageHeader& rxOut, unsigned int& uPackedSize)
{
    uPackedSize = 0;
    rxOut = Tolva_MessageHeader();
    if (!pSrc)
        return nullptr;
    // No header is longer than 15 bytes, so more is never needed; the sixteenth only decides
    // whether the single load is allowed.
    unsigned int const uHeaderLimit = uAvailable < kuMaxHeaderBytes ? uAvailable : kuMaxHeaderBytes;
    Tolva_MessagePacking_Local::HeaderReader xReader(static_cast<unsigned char const*>(pSrc), uHeaderLimit, uAvailable >= 16);

    using Tolva_MessagePacking_Local::FromCode;
    rxOut.usMsgID = FromCode(xReader.Take(GetBitsRequiredForMsgID()), Tolva_MessagePacking_Local::kuHighestEngineMsgID,
                             Tolva_MessagePacking_Local::kuMsgIDOffset);
    if (xReader.Take(1))
        rxOut.usEntityClassification =
            FromCode(xReader.Take(GetBitsRequiredForEntityClassification()),
                     Tolva_MessagePacking_Local::kuHighestEngineClassification, Tolva_MessagePacking_Local::kuClassificationOffset);
    rxOut.uTargetGuid = xReader.Take(1) ? xReader.TakeGuid() : kuNoGuid;
    rxOut.uEntityGuid = xReader.Take(1) ? xReader.TakeGuid() : kuNoGuid;
    if (xReader.Take(1))
    {
        unsigned int const uTime = xReader.Take(32);
        std::memcpy(&rxOut.fTime, &uTime, 4);
    }
    bool bReplicated = false;
    unsigned int uSize = 0;
    if (xReader.Take(1))
    {
        bReplicated = xReader.Take(1) != 0;
        uSize = xReader.Take(Tolva_MessagePacking_Local::kuSizeFieldBits);
    }
    if (xReader.IsShort())
        return nullptr;
    // Rounds up over the padding bits: a 47-bit header puts the payload at byte 6.
    unsigned int const uBitsAsked = xReader.GetBitPosition();
    // The guaranteed flag is not in the packed bits; the caller supplies it.
    rxOut.uSizeAndFlags = bGuaranteed ? Tolva_MessageHeader::kuGuaranteedBit : 0u;
    if (bReplicated)
        // Replicated record types are not registered in this build: the
        // header's size stays 0 and the packed size tells the caller how far
        // to step over the payload.
        uPackedSize = uSize;
    else
        rxOut.uSizeAndFlags |= uSize;
    return static_cast<unsigned char const*>(pSrc) + (uBitsAsked + 7) / 8;
}
