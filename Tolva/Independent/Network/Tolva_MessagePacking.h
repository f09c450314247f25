#pragma once
// Tolva_MessagePacking: the bit-packed header of a batched engine message,
// most significant bit first, padded with zero bits to a whole byte, the
// payload bytes following at once:
//   10 bits identifier code (below 0x8000 as is, from 0x8000 minus 0x7F15)
//    1 bit  classification present, then 8 bits its code (below 0x8000 as
//           is, from 0x8000 minus 0x7F99)
//    1 bit  target guid present (not 999), then the guid in guid form
//    1 bit  entity guid present (not 999), then the guid in guid form
//    1 bit  time present (always 1), then 32 bits of the float
//    1 bit  size present (not 0), then 1 bit replicated payload and 11 bits
//           the size (for a replicated payload its packed size)
// Guid form: a 2-bit range code and 2, 12, 18 or 24 value bits (guids below
// 4, 2048, 0x40000, otherwise). Headers are 6 (47 bits) to 15 bytes.
// Identifiers outside 0-234 and 0x8000-0x8314, classifications outside
// 0-102 and 0x8000-0x8098 and guids from 2^24 do not survive packing.
//
//   unsigned uBytes = Tolva_MessagePacking::PackMessageToBuffer(pDest, uFree, *pxMessage);  // 0: no room
//
// Threads: no shared state.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Message;
class Tolva_MessageHeader;

class Tolva_MessagePacking
{
public:
    static constexpr unsigned int kuMaxHeaderBytes = 15;
    static constexpr unsigned int kuNoGuid = 999;

    // The packed header and the payload, or 0 (nothing written) when they
    // need more than uCapacity bytes.
    static unsigned int PackMessageToBuffer(unsigned char* pDest, unsigned int uCapacity, Tolva_Message const& xMessage);
    // Reads one packed header from the uAvailable bytes at pSrc and answers
    // the payload's address, or null when the header does not fit in the
    // bytes given. The header's size is the plain payload size; uPackedSize is
    // 0 for a plain payload and, for a replicated one, the bytes it takes in
    // the buffer (its type is not known here: the header's size stays 0).
    static unsigned char const* UnpackBufferToMessageHeader(void const* pSrc, unsigned int uAvailable, bool bGuaranteed,
                                                            Tolva_MessageHeader& rxOut, unsigned int& uPackedSize);

    static unsigned int GetBytesRequiredForMessage(unsigned int uEntityClassification, unsigned int uTargetGuid,
                                                   unsigned int uEntityGuid, float fTime, unsigned int uDataSize);
    static unsigned int GetBytesRequiredForMessage(Tolva_MessageHeader const& xHeader);
    // 0 for 999, else 2 plus the range's value bits.
    static unsigned int GetBitsRequiredForGuid(unsigned int uGuid);
    static unsigned int GetGuidRange(unsigned int uGuid);
    static constexpr unsigned int GetBitsRequiredForMsgID() { return 10; }
    static constexpr unsigned int GetBitsRequiredForEntityClassification() { return 8; }

    static void PackMsgID(Tolva_BitPacker& rxPacker, unsigned short usMsgID);
    static unsigned short UnpackMsgID(Tolva_BitUnpacker& rxUnpacker);
    static void PackEntityClassification(Tolva_BitPacker& rxPacker, unsigned short usClassification);
    static unsigned short UnpackEntityClassification(Tolva_BitUnpacker& rxUnpacker);
    static void PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid);
    static unsigned int UnpackGuid(Tolva_BitUnpacker& rxUnpacker);
};
