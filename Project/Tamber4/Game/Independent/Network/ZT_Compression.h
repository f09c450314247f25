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
// Every form also has a checked Unpack twin taking its output by reference:
// it answers false, leaving the output untouched and the reader with nothing
// left, when the bits run out before the field is whole (a reader of a
// stream cut short stops at the first field it cannot finish). The signed
// bit fields (IntBits, ShortBits, CharBits) are a sign bit (1 = not
// negative), then the magnitude in w - 1 bits; Quat is the packer's 32-bit
// quaternion.
//
// The damage-type table (Initialise, once the shared blueprints are loaded)
// holds the hashes of the direct children of the damage type "base", then
// "base" itself; a hash travels as its index in the smallest width that holds
// every index up to N (N itself stands for hash 0). Before Initialise the
// width is 0, so a damage hash travels as no bits and reads back 0.
// SetDefaultPositionCompression hands the game's world bounds (16384 on x,
// 4096 on y, 8192 on z, steps of 1/64: 60 bits a position) to the network.
//
// Threads: main thread only (the table is a static).
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"

// The game's position bounds: integer bits of x, y and z, then the shared
// fraction bits.
inline constexpr Tolva_NetMsg_CompressedPositionSettings ZT_NetMsg_CompressedPositionSettings_Normal = {14, 12, 13, 6};

class Tolva_Euler_3;
class Tolva_Quat;
struct ZT_Equipment_SyncData;
struct ZT_Ballistics_PathNodeExtended;

class ZT_Compression
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuUnitVectorBits = 17;

    static constexpr unsigned int kuDamageTypeBlueprintType = 0x9643CB29u;

    // Builds the damage-type table (nothing when it exists); a child the
    // blueprint system cannot hand back leaves its entry 0.
    static void Initialise();
    static void Shutdown();
    static void SetDefaultPositionCompression();

    // z becomes z * sqrt(max(0, 1 - x^2 - y^2)); the caller set z to +-1.
    static void RestoreNormal(Tolva_Vector_3& rxVector);
    // Inside the current position bounds (exclusive) on every axis.
    static bool IsInsideWorldBounds(Tolva_Vector_3 const& rxPoint);
    // Shortens the line in place on rxEnd so that it ends within the bounds
    // less 0.1; a line leaving them on an axis where it does not move is
    // left as it is.
    static void ClampLineToWorldBounds(Tolva_Vector_3 const& rxStart, Tolva_Vector_3& rxEnd);

    // A time stamp: its 32-bit pattern as a hash (one bit for +0.0).
    static void PackTimestampFloat(Tolva_BitPacker& rxPacker, float fValue)
    {
        PackHashID(rxPacker, __builtin_bit_cast(unsigned int, fValue));
    }
    static float UnpackTimestampFloat(Tolva_BitUnpacker& rxUnpacker)
    {
        return __builtin_bit_cast(float, UnpackHashID(rxUnpacker));
    }

    // An enumeration up to uLargest: a sign bit (1 = not negative), then the
    // magnitude in the smallest width b with 2^b >= uLargest + 1.
    static constexpr unsigned int EnumBits(unsigned int uLargest)
    {
        unsigned int uBits = 0;
        while (uBits < 31 && (1u << uBits) < uLargest + 1u)
            ++uBits;
        return uBits;
    }
    template <class TEnum>
    static void PackEnum(Tolva_BitPacker& rxPacker, TEnum eValue, unsigned int uLargest)
    {
        PackIntBits(rxPacker, static_cast<int>(eValue), EnumBits(uLargest) + 1);
    }
    template <class TEnum>
    static bool UnpackEnum(Tolva_BitUnpacker& rxUnpacker, TEnum& reValue, unsigned int uLargest)
    {
        int iValue = 0;
        if (!UnpackIntBits(rxUnpacker, iValue, EnumBits(uLargest) + 1))
            return false;
        reValue = static_cast<TEnum>(iValue);
        return true;
    }

    [[gnu::always_inline]] static void PackBool(Tolva_BitPacker& rxPacker, bool bValue) { rxPacker.Pack(bValue ? 1u : 0u, 1); }
    [[gnu::always_inline]] static bool UnpackBool(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) != 0; }

    [[gnu::always_inline]] static void PackHashID(Tolva_BitPacker& rxPacker, unsigned int uHash)
    {
        if (uHash == 0)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        rxPacker.PackWide((1ull << 32) | uHash, 33); // the 1 bit, then the hash
    }
    [[gnu::always_inline]] static unsigned int UnpackHashID(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(1) ? rxUnpacker.Unpack(32) : 0u; }

    // The packer's guid form inline: a 2-bit class, then 2, 12, 18 or 24 bits.
    static constexpr unsigned int kauGuidBits[4] = {2, 12, 18, 24};
    [[gnu::always_inline]] static void PackGuid(Tolva_BitPacker& rxPacker, unsigned int uGuid)
    {
        if (uGuid == kuNoGuid)
        {
            rxPacker.Pack(1, 1);
            return;
        }
        unsigned int const uClass = (uGuid < 4) ? 0 : (uGuid < 2048) ? 1 : (uGuid < 262144) ? 2 : 3;
        unsigned int const uBits = kauGuidBits[uClass];
        // The 0 bit, the class and the guid's low bits as one field.
        rxPacker.Pack((uClass << uBits) | (uGuid & ((1u << uBits) - 1u)), 3 + uBits);
    }
    [[gnu::always_inline]] static unsigned int UnpackGuid(Tolva_BitUnpacker& rxUnpacker)
    {
        if (rxUnpacker.Unpack(1))
            return kuNoGuid;
        return rxUnpacker.Unpack(kauGuidBits[rxUnpacker.Unpack(2)]);
    }

    [[gnu::always_inline]] static void PackUIntBits(Tolva_BitPacker& rxPacker, unsigned int uValue, unsigned int uBits) { rxPacker.Pack(uValue, uBits); }
    [[gnu::always_inline]] static unsigned int UnpackUIntBits(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits) { return rxUnpacker.Unpack(uBits); }

    // The packer's self-sizing float (Tolva_BitPacker::PackFloat(float)),
    // bit for bit, inline: damage messages carry a dozen of them.
    [[gnu::always_inline]] static void PackFloat(Tolva_BitPacker& rxPacker, float fValue)
    {
        unsigned int uBits;
        unsigned int const uField = FloatField(fValue, uBits);
        rxPacker.Pack(uField, uBits);
    }
    // The self-sizing float as one field: the 2-bit class above the payload
    // (13 to 23 bits in all, in ruBits).
    [[gnu::always_inline]] static unsigned int FloatField(float fValue, unsigned int& ruBits)
    {
        float const a = __builtin_fabsf(fValue);
        unsigned int const uClass = (a < 1.0f) ? 0 : (a < 16.0f) ? 1 : (a < 512.0f) ? 2 : 3;
        unsigned int const uWholeBits = Tolva_BitPacker::kauFloatWholeBits[uClass];
        unsigned int const uFractionBits = Tolva_BitPacker::kauFloatFractionBits[uClass];
        unsigned int uWhole = 0, uFraction = 0;
        if (__builtin_isfinite(a))
        {
            // a - floor(a) and its scaling by a power of two are exact in floats.
            float const fWhole = __builtin_floorf(a);
            unsigned int const uMax = (1u << uWholeBits) - 1;
            uWhole = fWhole >= float(uMax) ? uMax : static_cast<unsigned int>(fWhole);
            uFraction = static_cast<unsigned int>((a - fWhole) * float(1u << uFractionBits));
        }
        else if (a == a)
            uWhole = (1u << uWholeBits) - 1; // infinity saturates, NaN is 0
        unsigned int const uSign = fValue < 0.0f ? 1u : 0u;
        unsigned int const uPayloadBits = uWholeBits + uFractionBits + 1;
        ruBits = uPayloadBits + 2;
        return (uClass << uPayloadBits) | (((uWhole << (uFractionBits + 1)) | (uFraction << 1) | uSign) & ((1u << uPayloadBits) - 1));
    }
    [[gnu::always_inline]] static float UnpackFloat(Tolva_BitUnpacker& rxUnpacker)
    {
        static constexpr float kafScale[4] = {1.0f / 1024.0f, 1.0f / 256.0f, 1.0f / 64.0f, 1.0f / 16.0f};
        unsigned int const uClass = rxUnpacker.Unpack(2);
        unsigned int const uFractionBits = Tolva_BitPacker::kauFloatFractionBits[uClass];
        unsigned int const uWord = rxUnpacker.Unpack(Tolva_BitPacker::kauFloatWholeBits[uClass] + uFractionBits + 1);
        float const fValue = float(uWord >> (uFractionBits + 1)) +
                             float((uWord >> 1) & ((1u << uFractionBits) - 1)) * kafScale[uClass];
        return (uWord & 1) ? -fValue : fValue;
    }

    // [Limits: |value| <= 1023 + 31/32 to arrive unclamped, in steps of 1/32]
    // The packer's fixed-point form (10 whole bits, 5 fraction bits, sign)
    // inline, bit for bit; a non-finite value goes through the packer's own.
    [[gnu::always_inline]] static void PackDamageFloat(Tolva_BitPacker& rxPacker, float fValue)
    {
        float const a = __builtin_fabsf(fValue);
        if (!__builtin_isfinite(a)) [[unlikely]]
        {
            rxPacker.PackFloat(fValue, 10, 5, true);
            return;
        }
        // a - floor(a) and its scaling by 32 are exact in floats.
        float const fWhole = __builtin_floorf(a);
        unsigned int const uWhole = fWhole >= 1023.0f ? 1023u : static_cast<unsigned int>(fWhole);
        unsigned int const uFraction = static_cast<unsigned int>((a - fWhole) * 32.0f) & 31u;
        rxPacker.Pack((uWhole << 6) | (uFraction << 1) | (fValue < 0.0f ? 1u : 0u), 16);
    }
    [[gnu::always_inline]] static float UnpackDamageFloat(Tolva_BitUnpacker& rxUnpacker)
    {
        unsigned int const uWord = rxUnpacker.Unpack(16);
        float const fValue = float(uWord >> 6) + float((uWord >> 1) & 31u) * (1.0f / 32.0f);
        return (uWord & 1) ? -fValue : fValue;
    }

    [[gnu::always_inline]] static void PackVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
    {
        // x and y in one word (at most 46 bits), then z.
        unsigned int uBitsX, uBitsY, uBitsZ;
        unsigned long long const uX = FloatField(xValue.x, uBitsX);
        unsigned int const uY = FloatField(xValue.y, uBitsY);
        unsigned int const uZ = FloatField(xValue.z, uBitsZ);
        rxPacker.PackWide((uX << uBitsY) | uY, uBitsX + uBitsY);
        rxPacker.Pack(uZ, uBitsZ);
    }
    [[gnu::always_inline]] static Tolva_Vector_3 UnpackVector(Tolva_BitUnpacker& rxUnpacker)
    {
        float const fX = UnpackFloat(rxUnpacker);
        float const fY = UnpackFloat(rxUnpacker);
        return Tolva_Vector_3(fX, fY, UnpackFloat(rxUnpacker));
    }

    // The packer's 17-bit unit vector (Tolva_BitPacker::PackUnitVector3),
    // bit for bit, inline: x and z as ranged floats over [-1, 1] in 8 bits
    // each, then the sign of y.
    [[gnu::always_inline]] static void PackUnitVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue)
    {
        if (xValue.x == 0.0f && xValue.y == 0.0f && xValue.z == 0.0f)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        // The 1 bit, x, z and the sign of y as one field.
        rxPacker.Pack((1u << 17) | ((UnitComponentCode(xValue.x) & 0xFFu) << 9) | ((UnitComponentCode(xValue.z) & 0xFFu) << 1) |
                          (xValue.y < 0.0f ? 1u : 0u),
                      18);
    }
    [[gnu::always_inline]] static Tolva_Vector_3 UnpackUnitVector(Tolva_BitUnpacker& rxUnpacker)
    {
        if (!rxUnpacker.Unpack(1))
            return Tolva_Vector_3();
        // x, z and the sign of y as one field.
        unsigned int const uWord = rxUnpacker.Unpack(17);
        float const fX = -1.0f + 2.0f * float(uWord >> 9) / 255.0f;
        float const fZ = -1.0f + 2.0f * float((uWord >> 1) & 0xFFu) / 255.0f;
        float const fSquare = 1.0f - fX * fX - fZ * fZ - 0.0f * 0.0f;
        float const fY = fSquare > 0.0f ? __builtin_sqrtf(fSquare) : 0.0f;
        return Tolva_Vector_3(fX, (uWord & 1u) ? -fY : fY, fZ);
    }

    static void PackPositionVector(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xValue);
    static Tolva_Vector_3 UnpackPositionVector(Tolva_BitUnpacker& rxUnpacker);

    [[gnu::always_inline]] static void PackInt(Tolva_BitPacker& rxPacker, int iValue) { rxPacker.Pack(static_cast<unsigned int>(iValue) + 1u, 16); }
    [[gnu::always_inline]] static int UnpackInt(Tolva_BitUnpacker& rxUnpacker) { return static_cast<int>(rxUnpacker.Unpack(16)) - 1; }

    [[gnu::always_inline]] static void PackUInt(Tolva_BitPacker& rxPacker, unsigned int uValue) { rxPacker.Pack(uValue, 16); }
    [[gnu::always_inline]] static unsigned int UnpackUInt(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(16); }

    [[gnu::always_inline]] static void PackAttachmentID(Tolva_BitPacker& rxPacker, int iID)
    {
        if (iID == -1)
        {
            rxPacker.Pack(0, 1);
            return;
        }
        rxPacker.PackWide((1ull << 32) | static_cast<unsigned int>(iID), 33);
    }
    [[gnu::always_inline]] static int UnpackAttachmentID(Tolva_BitUnpacker& rxUnpacker)
    {
        return rxUnpacker.Unpack(1) ? static_cast<int>(rxUnpacker.Unpack(32)) : -1;
    }

    [[gnu::always_inline]] static void PackSkinElementFlags(Tolva_BitPacker& rxPacker, unsigned int uFlags)
    {
        if (s_uSkinElementBits)
            rxPacker.Pack(uFlags, s_uSkinElementBits);
    }
    [[gnu::always_inline]] static unsigned int UnpackSkinElementFlags(Tolva_BitUnpacker& rxUnpacker) { return rxUnpacker.Unpack(s_uSkinElementBits); }

    [[gnu::always_inline]] static void PackDamageHash(Tolva_BitPacker& rxPacker, unsigned int uHash)
    {
        if (s_uDamageIndexBits)
            rxPacker.Pack(ConvertDamageHashToIndex(uHash), s_uDamageIndexBits);
    }
    [[gnu::always_inline]] static unsigned int UnpackDamageHash(Tolva_BitUnpacker& rxUnpacker)
    {
        return ConvertIndexToDamageHash(rxUnpacker.Unpack(s_uDamageIndexBits));
    }

    // Without a table every hash is index 0 and every index reads back 0;
    // hash 0 is index N; a hash not in the table is index 0.
    [[gnu::always_inline]] static unsigned int ConvertDamageHashToIndex(unsigned int uHash)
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
    [[gnu::always_inline]] static unsigned int ConvertIndexToDamageHash(unsigned int uIndex)
    {
        return (s_puHashIDs && uIndex < s_uNumDamageTypes) ? s_puHashIDs[uIndex] : 0u;
    }

    static void PackUCharBits(Tolva_BitPacker& rxPacker, unsigned char ucValue, unsigned int uBits) { PackUIntBits(rxPacker, ucValue, uBits); }
    static void PackUShortBits(Tolva_BitPacker& rxPacker, unsigned short usValue, unsigned int uBits) { PackUIntBits(rxPacker, usValue, uBits); }
    // [Limit: 2 <= uBits <= 32; the magnitude keeps its low uBits - 1 bits]
    static void PackIntBits(Tolva_BitPacker& rxPacker, int iValue, unsigned int uBits);
    static void PackShortBits(Tolva_BitPacker& rxPacker, short sValue, unsigned int uBits) { PackIntBits(rxPacker, sValue, uBits); }
    static void PackCharBits(Tolva_BitPacker& rxPacker, signed char cValue, unsigned int uBits) { PackIntBits(rxPacker, cValue, uBits); }
    static void PackQuat(Tolva_BitPacker& rxPacker, Tolva_Quat const& rxValue);

    // The equipment sync record: the on-hand hash, on-hand state bits 0,
    // 1-5, 6-9, 11-18, the low 2 bits of the 19-26 field, 27, 28-30, the
    // off-hand slot (bits 17-19) as a signed 5-bit field, the off-hand hash
    // and off-hand bits 0, 1-5, 6-7. Unpacking leaves the bits that do not
    // travel (on-hand 10 and 31, off-hand 8-16 and 20-31) as they were in
    // rxValue; it answers false, rxValue untouched, when the bits run out.
    static void PackEquipmentSyncData(Tolva_BitPacker& rxPacker, ZT_Equipment_SyncData const& rxValue);
    static bool UnpackEquipmentSyncData(Tolva_BitUnpacker& rxUnpacker, ZT_Equipment_SyncData& rxValue);

    // A shot's path node, bits in order: position (compressed), hit part
    // (m_iBoneIndex) as a sign and 7 bits, a 1 bit and the low 9 type bits,
    // the reduced flag, mark bit 0, the entity Guid, the full form's material
    // HashID, a hit-record bit and (with a record) its entity position, then
    // the full form's six record values as HashIDs and its bone intersections
    // or the reduced form's attachment and final-attachment bone only, the
    // kill zone as Int, the look-ahead index (8 bits), the distance Float,
    // hit-detail bits 0-4, the message offset (16 bits), the bullet-camera
    // blueprint HashID and the container camera switch. The reader follows
    // the form the reduced flag names, clears the mark bits it does not
    // read and the hit-detail bits above 4, and keeps the fields that do
    // not travel. A hit record is made only when the node owns none (an
    // owned one is overwritten); a node read without one, or a read that
    // fails (cut short, damaged intersections), owns none afterwards.
    static void PackBallisticsPathNode(Tolva_BitPacker& rxPacker, ZT_Ballistics_PathNodeExtended const& rxNode, bool bReduced);
    static bool UnpackBallisticsPathNode(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_PathNodeExtended& rxNode);

    // Animation snapshots: a parametric value (fixed point, 1 whole and 6
    // fraction bits and a sign, 8 bits), a controller priority (5-bit index
    // of the first priority-table entry not below it; the last entry for
    // anything larger), a duration (one 0 bit when not above 0, else a 1 bit
    // and the self-sizing float: a 0 bit leaves the destination as it was)
    // and three angles as self-sizing floats. Their Unpack forms are checked:
    // a priority index past the table is refused like a cut record.
    static constexpr unsigned int kuAnimControllerPriorities = 26;
    static constexpr unsigned int kauAnimControllerPriorities[kuAnimControllerPriorities] = {
        128, 256, 384, 512, 768, 1024, 8192, 10240, 12288, 12800, 13056, 13312, 14336,
        20480, 24576, 28672, 32768, 49152, 53248, 65536, 81920, 131072, 163840, 180224, 196608, 196609};
    static void PackParametricFloat(Tolva_BitPacker& rxPacker, float fValue) { rxPacker.PackFloat(fValue, 1, 6, true); }
    static bool UnpackParametricFloat(Tolva_BitUnpacker& rxUnpacker, float& rfValue);
    // The wider parametric value: 2 whole and 5 fraction bits and a sign.
    static void PackParametricFloat2(Tolva_BitPacker& rxPacker, float fValue) { rxPacker.PackFloat(fValue, 2, 5, true); }
    static bool UnpackParametricFloat2(Tolva_BitUnpacker& rxUnpacker, float& rfValue);
    // A small angle: 0 to 0.1 radians in 16 bits (values outside are held to
    // the range, a non-finite one is 0).
    static constexpr unsigned int kuSmallAngleBits = 16;
    static constexpr float kfSmallAngleMax = 0.1f;
    static void PackPreciseSmallAngle(Tolva_BitPacker& rxPacker, float fValue);
    static bool UnpackPreciseSmallAngle(Tolva_BitUnpacker& rxUnpacker, float& rfValue);
    static void PackAnimControllerPriority(Tolva_BitPacker& rxPacker, unsigned int uPriority);
    static bool UnpackAnimControllerPriority(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruPriority);
    static void PackAnimDuration(Tolva_BitPacker& rxPacker, float fDuration);
    static bool UnpackAnimDuration(Tolva_BitUnpacker& rxUnpacker, float& rfDuration);
    static void PackEuler3(Tolva_BitPacker& rxPacker, Tolva_Euler_3 const& rxValue);
    static bool UnpackEuler3(Tolva_BitUnpacker& rxUnpacker, Tolva_Euler_3& rxValue);

    // The checked forms (see above).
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
    static bool UnpackUnitVector(Tolva_BitUnpacker& rxUnpacker, Tolva_Vector_3& rxValue);
    static bool UnpackUInt(Tolva_BitUnpacker& rxUnpacker, unsigned int& ruValue);

    // A reader's remaining bits cannot hold uBits: it is emptied (so every
    // later read fails too) and the answer is true.
    static bool IsCut(Tolva_BitUnpacker& rxUnpacker, unsigned int uBits);

    static unsigned int GetDamageIndexBits() { return s_uDamageIndexBits; }
    static unsigned int GetNumDamageTypes() { return s_uNumDamageTypes; }
    static unsigned int GetSkinElementBits() { return s_uSkinElementBits; }

private:
    // (c + 1) * 255 / 2 rounded half away from zero, low 8 bits; NaN is 0.
    [[gnu::always_inline]] static unsigned int UnitComponentCode(float fComponent)
    {
        float const q = (fComponent - -1.0f) * 255.0f / 2.0f;
        if (!(q > -1e9f && q < 1e9f))
            return 0;
        // |q| < 2^22 keeps q +- 0.5 exact in floats.
        return static_cast<unsigned int>(static_cast<int>(q > 0.0f ? q + 0.5f : q - 0.5f));
    }

    static inline unsigned int* s_puHashIDs = nullptr;
    static inline unsigned int s_uNumDamageTypes = 0;
    static inline unsigned int s_uDamageIndexBits = 0;
    static inline unsigned int s_uSkinElementBits = 0;
};
