#include "Tolva/Independent/Network/Tolva_MessagePacking.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"

#include <cstring>

namespace Tolva_MessagePacking_Local
{
namespace
{
constexpr unsigned int kuGuidRangeBits[4] = { 2, 12, 18, 24 };
constexpr unsigned int kuMsgIDOffset = 0x7F15;          // 0x8000 packs as 235
constexpr unsigned int kuHighestEngineMsgID = 234;
constexpr unsigned int kuClassificationOffset = 0x7F99; // 0x8000 packs as 103
constexpr unsigned int kuHighestEngineClassification = 102;
constexpr unsigned int kuFixedHeaderBits = 47;
constexpr unsigned int kuSizeFieldBits = 11;

unsigned int FloatBits(float f)
{
    unsigned int u;
    std::memcpy(&u, &f, 4);
    return u;
}
} // namespace
} // namespace Tolva_MessagePacking_Local

unsigned int Tolva_MessagePacking::GetGuidRange(unsigned int uGuid)
{
    return uGuid < 4 ? 0 : uGuid < 2048 ? 1 : uGuid < 0x40000 ? 2 : 3;
}

unsigned int Tolva_MessagePacking::GetBitsRequiredForGuid(unsigned int uGuid)
{
    if (uGuid == kuNoGuid)
        return 0;
    return 2 + Tolva_MessagePacking_Local::kuGuidRangeBits[GetGuidRange(uGuid)];
}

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
    unsigned int const uCode = usMsgID < 0x8000 ? usMsgID : usMsgID - Tolva_MessagePacking_Local::kuMsgIDOffset;
    rxPacker.Pack(uCode, GetBitsRequiredForMsgID());
}

unsigned short Tolva_MessagePacking::UnpackMsgID(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uCode = rxUnpacker.Unpack(GetBitsRequiredForMsgID());
    return static_cast<unsigned short>(uCode > Tolva_MessagePacking_Local::kuHighestEngineMsgID
                                           ? uCode + Tolva_MessagePacking_Local::kuMsgIDOffset
                                           : uCode);
}

void Tolva_MessagePacking::PackEntityClassification(Tolva_BitPacker& rxPacker, unsigned short usClassification)
{
    unsigned int const uCode =
        usClassification < 0x8000 ? usClassification : usClassification - Tolva_MessagePacking_Local::kuClassificationOffset;
    rxPacker.Pack(uCode, GetBitsRequiredForEntityClassification());
}

unsigned short Tolva_MessagePacking::UnpackEntityClassification(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uCode = rxUnpacker.Unpack(GetBitsRequiredForEntityClassification());
    return static_cast<unsigned short>(uCode > Tolva_MessagePacking_Local::kuHighestEngineClassification
                                           ? uCode + Tolva_MessagePacking_Local::kuClassificationOffset
                                           : uCode);
}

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
    if (!pDest || uTotal > uCapacity || (xMessage.uDataSize && !xMessage.pData)
        || xMessage.uDataSize >= (1u << Tolva_MessagePacking_Local::kuSizeFieldBits))
        return 0;

    unsigned char aucHeader[kuMaxHeaderBytes];
    Tolva_BitPacker xPacker(aucHeader, kuMaxHeaderBytes);
    PackMsgID(xPacker, xMessage.usMsgID);
    xPacker.Pack(xMessage.usEntityClassification ? 1 : 0, 1);
    if (xMessage.usEntityClassification)
        PackEntityClassification(xPacker, xMessage.usEntityClassification);
    for (unsigned int const uGuid : { xMessage.uTargetGuid, xMessage.uEntityGuid })
    {
        xPacker.Pack(uGuid != kuNoGuid ? 1 : 0, 1);
        if (uGuid != kuNoGuid)
            PackGuid(xPacker, uGuid);
    }
    xPacker.Pack(1, 1);
    xPacker.Pack(Tolva_MessagePacking_Local::FloatBits(xMessage.fTime), 32);
    xPacker.Pack(xMessage.uDataSize ? 1 : 0, 1);
    if (xMessage.uDataSize)
    {
        xPacker.Pack(0, 1);
        xPacker.Pack(xMessage.uDataSize, Tolva_MessagePacking_Local::kuSizeFieldBits);
    }
    unsigned int const uHeaderBytes = xPacker.GetBytesUsed();
    std::memcpy(pDest, aucHeader, uHeaderBytes);
    if (xMessage.uDataSize)
        std::memcpy(pDest + uHeaderBytes, xMessage.pData, xMessage.uDataSize);
    return uHeaderBytes + xMessage.uDataSize;
}

unsigned char const* Tolva_MessagePacking::UnpackBufferToMessageHeader(void const* pSrc, unsigned int uAvailable, bool bGuaranteed,
                                                                       Tolva_MessageHeader& rxOut, unsigned int& uPackedSize)
{
    uPackedSize = 0;
    rxOut = Tolva_MessageHeader();
    if (!pSrc)
        return nullptr;
    unsigned int const uHeaderLimit = uAvailable < kuMaxHeaderBytes ? uAvailable : kuMaxHeaderBytes;
    Tolva_BitUnpacker xUnpacker(pSrc, uHeaderLimit);
    unsigned int uBitsAsked = GetBitsRequiredForMsgID() + 1;

    rxOut.usMsgID = UnpackMsgID(xUnpacker);
    if (xUnpacker.Unpack(1))
    {
        rxOut.usEntityClassification = UnpackEntityClassification(xUnpacker);
        uBitsAsked += GetBitsRequiredForEntityClassification();
    }
    uint32_t* const apuGuids[2] = { &rxOut.uTargetGuid, &rxOut.uEntityGuid };
    for (uint32_t* puGuid : apuGuids)
    {
        ++uBitsAsked;
        *puGuid = kuNoGuid;
        if (xUnpacker.Unpack(1))
        {
            unsigned int const uRange = xUnpacker.Unpack(2);
            *puGuid = xUnpacker.Unpack(Tolva_MessagePacking_Local::kuGuidRangeBits[uRange]);
            uBitsAsked += 2 + Tolva_MessagePacking_Local::kuGuidRangeBits[uRange];
        }
    }
    ++uBitsAsked;
    if (xUnpacker.Unpack(1))
    {
        unsigned int const uTime = xUnpacker.Unpack(32);
        std::memcpy(&rxOut.fTime, &uTime, 4);
        uBitsAsked += 32;
    }
    ++uBitsAsked;
    bool bReplicated = false;
    unsigned int uSize = 0;
    if (xUnpacker.Unpack(1))
    {
        bReplicated = xUnpacker.Unpack(1) != 0;
        uSize = xUnpacker.Unpack(Tolva_MessagePacking_Local::kuSizeFieldBits);
        uBitsAsked += 1 + Tolva_MessagePacking_Local::kuSizeFieldBits;
    }
    // A read past the bytes given leaves the position short of what was asked.
    if (xUnpacker.GetBitPosition() != uBitsAsked)
        return nullptr;
    rxOut.uSizeAndFlags = bGuaranteed ? Tolva_MessageHeader::kuGuaranteedBit : 0u;
    if (bReplicated)
    {
        // Replicated record types are not registered in this build: the
        // payload's packed size is still known, so a caller can step over it.
        uPackedSize = uSize;
        return nullptr;
    }
    rxOut.uSizeAndFlags |= uSize;
    return static_cast<unsigned char const*>(pSrc) + (uBitsAsked + 7) / 8;
}
