#pragma once
// ZT_Compression: the game's typed bit packing on a Tolva_BitPacker /
// Tolva_BitUnpacker. Every Pack form has an Unpack twin that reads exactly
// what it wrote:
//
//   PackBool            1 bit
//   PackUIntBits(n)     the low n bits (PackUCharBits, PackUShortBits: the same)
//   PackIntBits(n)      1 bit set when not negative, then |value| in n - 1 bits
//                       (PackShortBits, PackCharBits: the same)
//   PackHashID          a 0 bit for hash 0, else a 1 bit and the 32-bit hash
//   PackGuid            a 1 bit for guid 999, else a 0 bit and the packer's guid form
//   PackFloat           the packer's self-sizing float
//   PackQuat            the packer's 32-bit quaternion
//   PackPositionVector  the network's compressed position (Tolva_NetMsg_System)
//
// The Unpack forms answer false, leaving their output untouched and the
// reader with nothing left, when the bits run out before the field is whole:
// a reader of a stream cut short stops at the first field it cannot finish.
//
// The damage-type table (Initialise, at the common initialisation; Shutdown
// frees it) and the default position compression (set each time the network
// starts) are not built yet: they do nothing.
//
// Threads: the packing forms keep no state; any thread on its own packer.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Quat;
class Tolva_Vector_3;

class ZT_Compression
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    static void Initialise() {}
    static void Shutdown() {}
    static void SetDefaultPositionCompression() {}

    static void PackBool(Tolva_BitPacker& rxPacker, bool bValue);
    static void PackUIntBits(Tolva_BitPacker& rxPacker, unsigned int uValue, unsigned int uBits);
    static void PackUCharBits(Tolva_BitPacker& rxPacker, unsigned char ucValue, unsigned int uBits) { PackUIntBits(rxPacker, ucValue, uBits); }
    static void PackUShortBits(Tolva_BitPacker& rxPacker, unsigned short usValue, unsigned int uBits) { PackUIntBits(rxPacker, usValue, uBits); }
    // [Limit: 2 <= uBits <= 32; the magnitude keeps its low uBits - 1 bits]
    static void PackIntBits(Tolva_BitPacker& rxPacker, int iValue, unsigned int uBits);
    static void PackShortBits(Tolva_BitPacker& rxPacker, short sValue, unsigned int uBits) { PackIntBits(rxPacker, sValue, uBits); }
    static void PackCharBits(Tolva_BitPacker& rxPacker, signed char cValue, unsigned int uBits) { PackIntBits(rxPacker, cValue, uBits); }
    static void PackHashID(Tolva_BitPacker& rxPacker, unsigned int uHash);
    static void PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid);
    static void PackFloat(Tolva_BitPacker& rxPacker, float fValue);
    static void PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& rxValue);
    static void PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& rxValue);

    static bool UnpackBool(Tolva_BitUnpacker& rxUnpacker, bool& rbValue);
    static bool UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruValue, unsigned int uBits);
    static bool UnpackUCharBits(Tolva_BitUnpacker& rxUnpacker, unsigned char& rucValue, unsigned int uBits);
    static bool UnpackUShortBits(Tolva_BitUnpacker& rxUnpacker, unsigned short& rusValue, unsigned int uBits);
    static bool UnpackIntBits(Tolva_BitUnpacker& rxUnpacker, int& riValue, unsigned int uBits);
    static bool UnpackShortBits(Tolva_BitUnpacker& rxUnpacker, short& rsValue, unsigned int uBits);
    static bool UnpackHashID(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruHash);
    static bool UnpackGuid(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruGuid);
    static bool UnpackFloat(Tolva_BitUnpacker& rxUnpacker, float& rfValue);
    static bool UnpackQuat(Tolva_BitUnpacker& rxUnpacker, Tolva_Quat& rxValue);
    static bool UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxValue);

    // A reader's remaining bits cannot hold uBits: it is emptied (so every
    // later read fails too) and the answer is true.
    static bool IsCut(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);
};
