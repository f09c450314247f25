/*
 * Implements the out-of-line field writers and the readers that answer false when the bits run
 * out. A reader asks IsCut whether the field fits before it consumes anything. Where the length
 * depends on a prefix, it peeks at the prefix, checks the full length and only then reads. Writer
 * and reader share no header on the wire, so a width changed on one side must be changed on the
 * other.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

namespace ZT_Compression_Local
{
namespace
{
// Payload widths of the packer's self-sizing float and guid forms, by class.
constexpr unsigned int kauFloatPayloadBits[4] = {11, 13, 16, 21};
// These must equal kauGuidBits, by which PackGuid writes; otherwise the length check would not
// match the field. Class 1 takes 3 + 12 = 15 bits in all.
constexpr unsigned int kauGuidPayloadBits[4] = {2, 12, 18, 24};
} // namespace
} // namespace ZT_Compression_Local

bool ZT_Compression::IsCut(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits)
{
    // An exact fit is not a cut: 8 bits left satisfy an 8-bit field.
    if (rxUnpacker.GetBitsRemaining() >= uBits)
        return false;
    // An over-long read empties the reader.
    rxUnpacker.Unpack(32);
    // The second read serves a reader that still held 32 bits or more: with 59 left of a 60-bit
    // position, the first takes 32 and the second asks for more than the 27 remaining.
    rxUnpacker.Unpack(32);
    return true;
}



void ZT_Compression::PackIntBits(Tolva_BitPacker& rxPacker, int iValue, unsigned int uBits)
{
    // Negating as unsigned avoids the signed overflow that the lowest int would cause. In 5 bits,
    // -3 becomes sign bit 0 and magnitude 0011.
    unsigned int const uMagnitude = iValue < 0 ? 0u - static_cast<unsigned int>(iValue) : static_cast<unsigned int>(iValue);
    rxPacker.Pack(iValue < 0 ? 0u : 1u, 1);
    rxPacker.Pack(uMagnitude, uBits - 1);
}




void ZT_Compression::PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& rxValue) { rxPacker.PackQuat(rxValue); }


bool ZT_Compression::UnpackParametricFloat(Tolva_BitUnpacker& rxUnpacker, float& rfValue)
{
    // 8 is the sum of the form below, 1 whole bit, 6 fraction bits and a sign, as
    // PackParametricFloat writes it.
    if (IsCut(rxUnpacker, 8))
        return false;
    rxUnpacker.UnpackFloat(rfValue, 1, 6, true);
    return true;
}

void ZT_Compression::PackPreciseSmallAngle(Tolva_BitPacker& rxPacker, float fValue)
{
    // Written so that NaN fails the first comparison and becomes 0. A value of 0.25 is held at
    // 0.1.
    float const fHeld = fValue > 0.0f ? (fValue < kfSmallAngleMax ? fValue : kfSmallAngleMax) : 0.0f;
    rxPacker.PackFloat(fHeld, 0.0f, kfSmallAngleMax, kuSmallAngleBits);
}

bool ZT_Compression::UnpackPreciseSmallAngle(Tolva_BitUnpacker& rxUnpacker, float& rfValue)
{
    if (IsCut(rxUnpacker, kuSmallAngleBits))
        return false;
    rfValue = rxUnpacker.UnpackFloat(0.0f, kfSmallAngleMax, kuSmallAngleBits);
    return true;
}

void ZT_Compression::PackAnimControllerPriority(Tolva_BitPacker& rxPacker, unsigned int uPriority)
{
    unsigned int uIndex = 0;
    // Rounds up to a table entry and stops at the last one: 300 passes 128 and 256, gives index 2
    // and reads back as 384, while 200000 gives index 25 and reads back as 196609.
    while (uIndex + 1 < kuAnimControllerPriorities && kauAnimControllerPriorities[uIndex] < uPriority)
        ++uIndex;
    rxPacker.Pack(uIndex, 5);
}

bool ZT_Compression::UnpackAnimControllerPriority(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruPriority)
{
    unsigned int uIndex = 0;
    if (!UnpackUIntBits(rxUnpacker, uIndex, 5))
        return false;
    // Five bits can express 0 to 31 but the table ends at 25, so 26 to 31 must be refused before
    // they are used as an index.
    if (uIndex >= kuAnimControllerPriorities)
    {
        IsCut(rxUnpacker, ~0u);
        return false;
    }
    ruPriority = kauAnimControllerPriorities[uIndex];
    return true;
}

void ZT_Compression::PackAnimDuration(Tolva_BitPacker& rxPacker, float fDuration)
{
    // The negated test also catches NaN, which is sent as the single 0 bit like zero and negative
    // durations.
    if (!(fDuration > 0.0f))
    {
        rxPacker.Pack(0, 1);
        return;
    }
    rxPacker.Pack(1, 1);
    PackFloat(rxPacker, fDuration);
}

bool ZT_Compression::UnpackAnimDuration(Tolva_BitUnpacker& rxUnpacker, float& rfDuration)
{
    bool bPresent = false;
    if (!UnpackBool(rxUnpacker, bPresent))
        return false;
    // An absent duration is a success that does not write rfDuration, so the caller must set its
    // default beforehand.
    return !bPresent || UnpackFloat(rxUnpacker, rfDuration);
}

void ZT_Compression::PackEuler3(Tolva_BitPacker& rxPacker, Tolva_Euler_3 const& rxValue)
{
    PackFloat(rxPacker, rxValue.x);
    PackFloat(rxPacker, rxValue.y);
    PackFloat(rxPacker, rxValue.z);
}

bool ZT_Compression::UnpackEuler3(Tolva_BitUnpacker& rxUnpacker, Tolva_Euler_3& rxValue)
{
    // The chain reads x, y and z in the order written and stops at the first field that is cut.
    return UnpackFloat(rxUnpacker, rxValue.x) && UnpackFloat(rxUnpacker, rxValue.y) && UnpackFloat(rxUnpacker, rxValue.z);
}

bool ZT_Compression::UnpackBool(Tolva_BitUnpacker& rxUnpacker, bool& rbValue)
{
    if (IsCut(rxUnpacker, 1))
        return false;
    rbValue = rxUnpacker.Unpack(1) != 0;
    return true;
}

bool ZT_Compression::UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruValue, unsigned int uBits)
{
    if (IsCut(rxUnpacker, uBits))
        return false;
    ruValue = rxUnpacker.Unpack(uBits);
    return true;
}

bool ZT_Compression::UnpackUCharBits(Tolva_BitUnpacker& rxUnpacker, unsigned char& rucValue, unsigned int uBits)
{
    // Reading into a local leaves the caller's value alone on failure. The cast keeps the low 8
    // bits, so wider fields lose their upper part.
    unsigned int u = 0;
    if (!UnpackUIntBits(rxUnpacker, u, uBits))
        return false;
    rucValue = static_cast<unsigned char>(u);
    return true;
}

bool ZT_Compression::UnpackUShortBits(Tolva_BitUnpacker& rxUnpacker, unsigned short& rusValue, unsigned int uBits)
{
    unsigned int u = 0;
    if (!UnpackUIntBits(rxUnpacker, u, uBits))
        return false;
    rusValue = static_cast<unsigned short>(u);
    return true;
}

bool ZT_Compression::UnpackIntBits(Tolva_BitUnpacker& rxUnpacker, int& riValue, unsigned int uBits)
{
    // The width test comes first so that uBits - 1 below is at least 1; a refusal on width
    // consumes nothing.
    if (uBits < 2 || IsCut(rxUnpacker, uBits))
        return false;
    bool const bNotNegative = rxUnpacker.Unpack(1) != 0;
    unsigned int const uMagnitude = rxUnpacker.Unpack(uBits - 1);
    riValue = bNotNegative ? static_cast<int>(uMagnitude) : static_cast<int>(0u - uMagnitude);
    return true;
}

bool ZT_Compression::UnpackShortBits(Tolva_BitUnpacker& rxUnpacker, short& rsValue, unsigned int uBits)
{
    int i = 0;
    if (!UnpackIntBits(rxUnpacker, i, uBits))
        return false;
    rsValue = static_cast<short>(i);
    return true;
}

bool ZT_Compression::UnpackHashID(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruHash)
{
    if (IsCut(rxUnpacker, 1))
        return false;
    // Peeking leaves the flag unread, so the 33 checked below covers the flag and the 32 hash bits
    // together.
    if (rxUnpacker.Peek(1) == 0)
    {
        rxUnpacker.Unpack(1);
        ruHash = 0;
        return true;
    }
    if (IsCut(rxUnpacker, 33))
        return false;
    rxUnpacker.Unpack(1);
    ruHash = rxUnpacker.Unpack(32);
    return true;
}

bool ZT_Compression::UnpackGuid(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruGuid)
{
    if (IsCut(rxUnpacker, 1))
        return false;
    if (rxUnpacker.Peek(1) != 0)
    {
        rxUnpacker.Unpack(1);
        ruGuid = kuNoGuid;
        return true;
    }
    if (IsCut(rxUnpacker, 3))
        return false;
    // The three peeked bits are the leading 0 and the class; the mask keeps the class. Class 2
    // then needs 3 + 18 = 21 bits.
    unsigned int const uClass = rxUnpacker.Peek(3) & 3u;
    if (IsCut(rxUnpacker, 3 + ZT_Compression_Local::kauGuidPayloadBits[uClass]))
        return false;
    // Only the leading 0 is taken here, because the unpacker's own guid form starts at the class.
    rxUnpacker.Unpack(1);
    ruGuid = rxUnpacker.UnpackGuid();
    return true;
}

bool ZT_Compression::UnpackFloat(Tolva_BitUnpacker& rxUnpacker, float& rfValue)
{
    if (IsCut(rxUnpacker, 2))
        return false;
    unsigned int const uClass = rxUnpacker.Peek(2);
    // Class 3 is the longest, 2 + 21 = 23 bits. The class was only peeked, so UnpackFloat below
    // reads it again.
    if (IsCut(rxUnpacker, 2 + ZT_Compression_Local::kauFloatPayloadBits[uClass]))
        return false;
    rxUnpacker.UnpackFloat(rfValue);
    return true;
}

bool ZT_Compression::UnpackQuat(Tolva_BitUnpacker& rxUnpacker, Tolva_Quat& rxValue)
{
    if (IsCut(rxUnpacker, 32))
        return false;
    rxUnpacker.UnpackQuat(rxValue);
    return true;
}

// This overload cannot report a short reader; use the bool overload where the stream may be cut.
Tolva_Vector_3 ZT_Compression::UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker)
{
    Tolva_Vector_3 xValue;
    Tolva_NetMsg_System::UncompressPosition(xValue, rxUnpacker);
    return xValue;
}

void ZT_Compression::PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
{
    Tolva_NetMsg_System::CompressPosition(xValue, rxPacker);
}

bool ZT_Compression::UnpackUnitVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxValue)
{
    if (IsCut(rxUnpacker, 1))
        return false;
    if (rxUnpacker.Peek(1) != 0 && IsCut(rxUnpacker, kuUnitVectorBits))
        return false;
    rxValue = UnpackUnitVector(rxUnpacker);
    return true;
}

bool ZT_Compression::UnpackUInt(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruValue)
{
    // Only 16 bits travel, so 70000 packed by PackUInt comes back as 4464.
    return UnpackUIntBits(rxUnpacker, ruValue, 16);
}

bool ZT_Compression::UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxValue)
{
    // The width is summed from the current settings on each call, so the check follows the bounds
    // in force; both ends must use the same ones.
    unsigned int const uBits = Tolva_NetMsg_CompressedPositions::GetBitsX() + Tolva_NetMsg_CompressedPositions::GetBitsY() +
                               Tolva_NetMsg_CompressedPositions::GetBitsZ();
    if (IsCut(rxUnpacker, uBits))
        return false;
    Tolva_NetMsg_System::UncompressPosition(rxValue, rxUnpacker);
    return true;
}
