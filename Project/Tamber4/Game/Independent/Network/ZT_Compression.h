#pragma once
// ZT_Compression: the game's typed forms of message fields. Every Pack...
// writes one value onto a bit packer and its Unpack... twin reads exactly
// what it wrote, so sender and receiver agree without a per-field header.
// Special values have a one-bit form (hash 0, guid 999, the zero unit
// vector, attachment -1).
//
//   ZT_Compression::PackGuid(xPacker, uVictim);
//   ZT_Compression::PackUnitVector(xPacker, xDirection);
//   ...
//   unsigned int const uVictim = ZT_Compression::UnpackGuid(xUnpacker);
//
// Forms (bits in the order written):
//   Bool 1 | HashID 0: one 0 bit, else 1 and 32 bits | Guid 999: one 1 bit,
//   else 0 and the packer's guid form | UIntBits the low w bits | Float the
//   packer's self-sizing float | DamageFloat fixed point 10.5 and sign (16) |
//   Vector three Floats | UnitVector (0,0,0): one 0 bit, else 1 and the
//   packer's 17-bit unit vector | PositionVector the network's compressed
//   position | Int value + 1 in 16 bits | UInt the low 16 bits |
//   AttachmentID -1: one 0 bit, else 1 and 32 bits | SkinElementFlags
//   s_uSkinElementBits (none) | DamageHash an index into the damage-type
//   table in s_uDamageIndexBits bits.
//
// Placeholder parts: the damage-type table is not built yet (Initialise does
// nothing, so a damage hash travels as no bits and reads back 0), nor the
// default position compression (the engine's own setting stands).
//
// Threads: main thread only (the table is a static).
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Compression
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuUnitVectorBits = 17;

    static void Initialise() {}
    static void Shutdown() {}
    static void SetDefaultPositionCompression() {}

    static void PackBool(Tolva_BitPacker& rxPacker, bool bValue) { rxPacker.Pack(bValue ? 1u : 0u, 1); }
    static bool UnpackBool(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) != 0; }

    static void PackHashID(Tolva_BitPacker& rxPacker, unsigned int uHash)
    {
        if (uHash == 0)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        rxPacker.Pack(1, 1);
        rxPacker.Pack(uHash, 32);
    }
    static unsigned int UnpackHashID(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) ? rxUnpacker.Unpack(32) : 0u; }

    static void PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid)
    {
        if (uGuid == kuNoGuid)
        {
            rxPacker.Pack(1, 1);
            return;
        }
        rxPacker.Pack(0, 1);
        rxPacker.PackGuid(uGuid);
    }
    static unsigned int UnpackGuid(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) ? kuNoGuid : rxUnpacker.UnpackGuid(); }

    static void PackUIntBits(Tolva_BitPacker& rxPacker, unsigned int uValue, unsigned int uBits) { rxPacker.Pack(uValue, uBits); }
    static unsigned int UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits) { return rxUnpacker.Unpack(uBits); }

    static void PackFloat(Tolva_BitPacker& rxPacker, float fValue) { rxPacker.PackFloat(fValue); }
    static float UnpackFloat(Tolva_BitUnpacker& rxUnpacker)
    {
        float fValue = 0.0f;
        rxUnpacker.UnpackFloat(fValue);
        return fValue;
    }

    // [Limits: |value| <= 1023 + 31/32 to arrive unclamped, in steps of 1/32]
    static void PackDamageFloat(Tolva_BitPacker& rxPacker, float fValue) { rxPacker.PackFloat(fValue, 10, 5, true); }
    static float UnpackDamageFloat(Tolva_BitUnpacker& rxUnpacker)
    {
        float fValue = 0.0f;
        rxUnpacker.UnpackFloat(fValue, 10, 5, true);
        return fValue;
    }

    static void PackVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
    {
        rxPacker.PackFloat(xValue.x);
        rxPacker.PackFloat(xValue.y);
        rxPacker.PackFloat(xValue.z);
    }
    static Tolva_Vector_3 UnpackVector(Tolva_BitUnpacker& rxUnpacker)
    {
        Tolva_Vector_3 xValue;
        rxUnpacker.UnpackFloat(xValue.x);
        rxUnpacker.UnpackFloat(xValue.y);
        rxUnpacker.UnpackFloat(xValue.z);
        return xValue;
    }

    static void PackUnitVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
    {
        if (xValue.x == 0.0f && xValue.y == 0.0f && xValue.z == 0.0f)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        rxPacker.Pack(1, 1);
        rxPacker.PackUnitVector3(xValue, kuUnitVectorBits);
    }
    static Tolva_Vector_3 UnpackUnitVector(Tolva_BitUnpacker& rxUnpacker)
    {
        Tolva_Vector_3 xValue;
        if (rxUnpacker.Unpack(1))
            rxUnpacker.UnpackUnitVector3(xValue, kuUnitVectorBits);
        return xValue;
    }

    static void PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue);
    static Tolva_Vector_3 UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker);

    static void PackInt(Tolva_BitPacker& rxPacker, int iValue) { rxPacker.Pack(static_cast<unsigned int>(iValue) + 1u, 16); }
    static int UnpackInt(Tolva_BitUnpacker& rxUnpacker) { return static_cast<int>(rxUnpacker.Unpack(16)) - 1; }

    static void PackUInt(Tolva_BitPacker& rxPacker, unsigned int uValue) { rxPacker.Pack(uValue, 16); }
    static unsigned int UnpackUInt(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(16); }

    static void PackAttachmentID(Tolva_BitPacker& rxPacker, int iID)
    {
        if (iID == -1)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        rxPacker.Pack(1, 1);
        rxPacker.Pack(static_cast<unsigned int>(iID), 32);
    }
    static int UnpackAttachmentID(Tolva_BitUnpacker& rxUnpacker)
    {
        return rxUnpacker.Unpack(1) ? static_cast<int>(rxUnpacker.Unpack(32)) : -1;
    }

    static void PackSkinElementFlags(Tolva_BitPacker& rxPacker, unsigned int uFlags) { rxPacker.Pack(uFlags, s_uSkinElementBits); }
    static unsigned int UnpackSkinElementFlags(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(s_uSkinElementBits); }

    static void PackDamageHash(Tolva_BitPacker& rxPacker, unsigned int uHash)
    {
        rxPacker.Pack(ConvertDamageHashToIndex(uHash), s_uDamageIndexBits);
    }
    static unsigned int UnpackDamageHash(Tolva_BitUnpacker& rxUnpacker)
    {
        return ConvertIndexToDamageHash(rxUnpacker.Unpack(s_uDamageIndexBits));
    }

    // Without a table every hash is index 0 and every index reads back 0;
    // hash 0 is index N; a hash not in the table is index 0.
    static unsigned int ConvertDamageHashToIndex(unsigned int uHash)
    {
        if (!s_puHashIDs)
            return 0;
        if (uHash == 0)
            return s_uNumDamageTypes;
        for (unsigned int i = 0; i < s_uNumDamageTypes; ++i)
            if (s_puHashIDs[i] == uHash)
                return i;
        return 0;
    }
    static unsigned int ConvertIndexToDamageHash(unsigned int uIndex)
    {
        return (s_puHashIDs && uIndex < s_uNumDamageTypes) ? s_puHashIDs[uIndex] : 0u;
    }

    static unsigned int GetDamageIndexBits() { return s_uDamageIndexBits; }
    static unsigned int GetSkinElementBits() { return s_uSkinElementBits; }

private:
    static inline unsigned int const* s_puHashIDs = nullptr;
    static inline unsigned int s_uNumDamageTypes = 0;
    static inline unsigned int s_uDamageIndexBits = 0;
    static inline unsigned int s_uSkinElementBits = 0;
};
