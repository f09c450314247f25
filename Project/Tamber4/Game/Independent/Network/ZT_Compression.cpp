#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <cstring>

namespace ZT_Compression_Local
{
namespace
{
constexpr unsigned int kuNoGuid = 999;

// The low uBits bits of a field read back as a signed value.
int SignExtend(unsigned int uField, unsigned int uBits)
{
    if (uBits == 0 || uBits >= 32)
        return static_cast<int>(uField);
    unsigned int const uSign = 1u << (uBits - 1);
    return static_cast<int>((uField ^ uSign) - uSign);
}
} // namespace
} // namespace ZT_Compression_Local

void ZT_Compression::PackBool(Tolva_BitPacker& rxPacker, bool bValue) { rxPacker.Pack(bValue ? 1u : 0u, 1); }

bool ZT_Compression::UnpackBool(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) != 0; }

void ZT_Compression::PackHashID(Tolva_BitPacker& rxPacker, unsigned int uHash)
{
    rxPacker.Pack(uHash != 0 ? 1u : 0u, 1);
    if (uHash != 0)
        rxPacker.Pack(uHash, 32);
}

unsigned int ZT_Compression::UnpackHashID(Tolva_BitUnpacker& rxUnpacker)
{
    return rxUnpacker.Unpack(1) != 0 ? rxUnpacker.Unpack(32) : 0u;
}

void ZT_Compression::PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid)
{
    bool const bNone = uGuid == ZT_Compression_Local::kuNoGuid;
    rxPacker.Pack(bNone ? 1u : 0u, 1);
    if (!bNone)
        rxPacker.PackGuid(uGuid);
}

unsigned int ZT_Compression::UnpackGuid(Tolva_BitUnpacker& rxUnpacker)
{
    if (rxUnpacker.GetBitsRemaining() == 0)
        return ZT_Compression_Local::kuNoGuid;
    return rxUnpacker.Unpack(1) != 0 ? ZT_Compression_Local::kuNoGuid : rxUnpacker.UnpackGuid();
}

void ZT_Compression::PackUIntBits(Tolva_BitPacker& rxPacker, unsigned int uValue, unsigned int uBits) { rxPacker.Pack(uValue, uBits); }

unsigned int ZT_Compression::UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits) { return rxUnpacker.Unpack(uBits); }

void ZT_Compression::PackIntBits(Tolva_BitPacker& rxPacker, int iValue, unsigned int uBits)
{
    rxPacker.Pack(static_cast<unsigned int>(iValue), uBits);
}

int ZT_Compression::UnpackIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits)
{
    return ZT_Compression_Local::SignExtend(rxUnpacker.Unpack(uBits), uBits);
}

void ZT_Compression::PackShortBits(Tolva_BitPacker& rxPacker, short sValue, unsigned int uBits)
{
    rxPacker.Pack(static_cast<unsigned int>(static_cast<unsigned short>(sValue)), uBits);
}

short ZT_Compression::UnpackShortBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits)
{
    return static_cast<short>(ZT_Compression_Local::SignExtend(rxUnpacker.Unpack(uBits), uBits));
}

void ZT_Compression::PackUCharBits(Tolva_BitPacker& rxPacker, unsigned char ucValue, unsigned int uBits) { rxPacker.Pack(ucValue, uBits); }

unsigned char ZT_Compression::UnpackUCharBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits)
{
    return static_cast<unsigned char>(rxUnpacker.Unpack(uBits));
}

void ZT_Compression::PackFloat(Tolva_BitPacker& rxPacker, float fValue)
{
    unsigned int uBits = 0;
    std::memcpy(&uBits, &fValue, 4);
    rxPacker.Pack(uBits, 32);
}

float ZT_Compression::UnpackFloat(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uBits = rxUnpacker.Unpack(32);
    float fValue = 0.0f;
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

void ZT_Compression::PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xPosition)
{
    Tolva_NetMsg_System::CompressPosition(xPosition, rxPacker);
}

void ZT_Compression::UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxPosition)
{
    Tolva_NetMsg_System::UncompressPosition(rxPosition, rxUnpacker);
}

void ZT_Compression::PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& xRotation) { rxPacker.PackQuat(xRotation); }

void ZT_Compression::UnpackQuat(Tolva_BitUnpacker& rxUnpacker, Tolva_Quat& rxRotation) { rxUnpacker.UnpackQuat(rxRotation); }
