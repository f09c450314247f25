#pragma once
// ZT_Compression: the game's compressed forms of positions and other message
// fields, written over the engine's bit packer and read back over its
// unpacker in the same order (each Unpack... reads its Pack... form):
//
//   PackBool        1 bit
//   PackHashID      1 bit 0 for 0, else 1 bit 1 and the 32 bits
//   PackGuid        1 bit 1 for 999, else 1 bit 0 and the packer's guid form
//   PackUIntBits    the low `bits` bits (PackIntBits, PackShortBits and
//                   PackUCharBits likewise, of their types)
//   PackFloat       the 32 bits of the float
//   PackPositionVector  the network layer's compressed position
//   PackQuat        the packer's 32-bit quaternion
//
//   Tolva_BitPacker xPacker(64);
//   ZT_Compression::PackHashID(xPacker, uHash);
//   Tolva_BitUnpacker xUnpacker(pData, uBytes);
//   unsigned int const uRead = ZT_Compression::UnpackHashID(xUnpacker);
//
// A read past the end of the data answers 0 (false, 0.0) as the unpacker
// does; callers check the bits left where it matters.
//
// Placeholder for the rest: the game core builds its damage-type table once
// the shared archive is in (Initialise, from the common initialisation;
// Shutdown frees it), sets the default position compression each time the
// network starts, and neither does anything yet.
//
// Threads: the packing functions keep no state (any thread, one packer per
// thread); the life cycle on the main thread only.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Quat;
class Tolva_Vector_3;

class ZT_Compression
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void SetDefaultPositionCompression() {}

    static void PackBool(Tolva_BitPacker& rxPacker, bool bValue);
    static bool UnpackBool(Tolva_BitUnpacker& rxUnpacker);
    static void PackHashID(Tolva_BitPacker& rxPacker, unsigned int uHash);
    static unsigned int UnpackHashID(Tolva_BitUnpacker& rxUnpacker);
    static void PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid);
    static unsigned int UnpackGuid(Tolva_BitUnpacker& rxUnpacker);
    // [Limit: 1 <= bits <= 32]
    static void PackUIntBits(Tolva_BitPacker& rxPacker, unsigned int uValue, unsigned int uBits);
    static unsigned int UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);
    // Signed values travel as their low bits and come back sign-extended.
    static void PackIntBits(Tolva_BitPacker& rxPacker, int iValue, unsigned int uBits);
    static int UnpackIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);
    static void PackShortBits(Tolva_BitPacker& rxPacker, short sValue, unsigned int uBits);
    static short UnpackShortBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);
    static void PackUCharBits(Tolva_BitPacker& rxPacker, unsigned char ucValue, unsigned int uBits);
    static unsigned char UnpackUCharBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);
    static void PackFloat(Tolva_BitPacker& rxPacker, float fValue);
    static float UnpackFloat(Tolva_BitUnpacker& rxUnpacker);
    static void PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xPosition);
    static void UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxPosition);
    static void PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& xRotation);
    static void UnpackQuat(Tolva_BitUnpacker& rxUnpacker, Tolva_Quat& rxRotation);
};
