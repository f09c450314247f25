/*
 * Turns damage records into bytes and back in two forms, plain (whole bytes, fixed size) and
 * packed (bit fields), and tests and wraps them for sending. A record's field list is a template
 * that runs with a writer to encode and with a reader to decode; the macros further down make the
 * public overloads from these lists. Changing a list changes both directions at once, so both ends
 * of a connection must run the same lists. The packed bullet trail is written by hand instead,
 * because its point count decides how much follows.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_CompressedPositions.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_EntityDamage_Messages_Local
{
namespace
{
using ZTC = ZT_Compression;

// The plain forms' field writer and reader: the same field lists run
// through both (see PlainFields), so the two can never disagree.
// Each field takes its place first (Take) and then its bytes: a byte store
// may alias the writer's own count, so counting byte by byte would reload
// it after every byte; this way the bytes of a word merge into one store.
class DamagePlainWriter
{
public:
    // There is no end check in the writer, so pBytes must have room for the whole plain form of
    // the record being written.
    explicit DamagePlainWriter(unsigned char* pBytes) : m_pBytes(pBytes) {}
    void Field(unsigned int const& uValue)
    {
        // The value is copied before the first byte goes out, so no byte store can force it to be
        // read again. The low byte goes first whatever the machine's own order: 0x11223344 becomes
        // 44 33 22 11.
        unsigned int const uCopy = uValue;
        unsigned char* const p = Take(4);
        p[0] = static_cast<unsigned char>(uCopy);
        p[1] = static_cast<unsigned char>(uCopy >> 8);
        p[2] = static_cast<unsigned char>(uCopy >> 16);
        p[3] = static_cast<unsigned char>(uCopy >> 24);
    }
    void Field(int const& iValue) { Field(static_cast<unsigned int>(iValue)); }
    void Field(float const& fValue)
    {
        // The float's bits go out unchanged through the integer form, so nothing is rounded: 1.0f
        // is 0x3F800000 and becomes 00 00 80 3F. The memcpy avoids reading a float through an
        // integer pointer.
        unsigned int uBits;
        std::memcpy(&uBits, &fValue, 4);
        Field(uBits);
    }
    void Field(Tolva_Vector_3 const& xValue)
    {
        Field(xValue.x);
        Field(xValue.y);
        Field(xValue.z);
    }
    void Field(unsigned short const& usValue)
    {
        unsigned short const usCopy = usValue;
        unsigned char* const p = Take(2);
        p[0] = static_cast<unsigned char>(usCopy);
        p[1] = static_cast<unsigned char>(usCopy >> 8);
    }
    void Field(bool const& bValue)
    {
        unsigned char const uc = bValue ? 1 : 0;
        *Take(1) = uc;
    }
    void Field(unsigned char const& ucValue)
    {
        unsigned char const uc = ucValue;
        *Take(1) = uc;
    }
    void Field(signed char const& cValue)
    {
        unsigned char const uc = static_cast<unsigned char>(cValue);
        *Take(1) = uc;
    }
    // Padding is zeroed, not left as it was, so the same record gives the same bytes each time.
    void Skip(unsigned int uBytes) { std::memset(Take(uBytes), 0, uBytes); }
    unsigned int GetBytes() const { return m_uAt; }

private:
    // Claims the next uBytes and moves the count past them; every Field and Skip ends up here,
    // which is why GetBytes gives the size of the form.
    unsigned char* Take(unsigned int uBytes)
    {
        unsigned char* const p = m_pBytes + m_uAt;
        m_uAt += uBytes;
        return p;
    }
    unsigned char* m_pBytes;
    unsigned int m_uAt = 0;
};

// Reads what DamagePlainWriter wrote; the caller has checked the size first.
class DamagePlainReader
{
public:
    explicit DamagePlainReader(unsigned char const* pBytes) : m_pBytes(pBytes) {}
    void Field(unsigned int& uValue)
    {
        unsigned char const* const p = Take(4);
        // Each byte is widened to unsigned before its shift: a top byte of 0x80 or more, shifted
        // by 24 as an int, would run into the sign bit.
        uValue = static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) | (static_cast<unsigned int>(p[2]) << 16) |
                 (static_cast<unsigned int>(p[3]) << 24);
    }
    void Field(int& iValue)
    {
        unsigned int uValue;
        Field(uValue);
        iValue = static_cast<int>(uValue);
    }
    void Field(float& fValue)
    {
        unsigned int uBits;
        Field(uBits);
        std::memcpy(&fValue, &uBits, 4);
    }
    void Field(Tolva_Vector_3& xValue)
    {
        Field(xValue.x);
        Field(xValue.y);
        Field(xValue.z);
    }
    void Field(unsigned short& usValue)
    {
        unsigned char const* const p = Take(2);
        usValue = static_cast<unsigned short>(p[0] | (p[1] << 8));
    }
    // Any non-zero byte is true, so a peer's byte never makes an invalid bool.
    void Field(bool& bValue) { bValue = *Take(1) != 0; }
    void Field(unsigned char& ucValue) { ucValue = *Take(1); }
    void Field(signed char& cValue) { cValue = static_cast<signed char>(*Take(1)); }
    // Passes over the padding without looking at it, so a sender's padding bytes have no effect
    // here.
    void Skip(unsigned int uBytes) { m_uAt += uBytes; }

private:
    // The place first, then the value: a field stored may alias the count.
    unsigned char const* Take(unsigned int uBytes)
    {
        unsigned char const* const p = m_pBytes + m_uAt;
        m_uAt += uBytes;
        return p;
    }
    unsigned char const* m_pBytes;
    unsigned int m_uAt = 0;
};

// R is the record, const for writing. Base fields first, in declaration order.
// The lists are inlined into each WritePlain / ReadPlain, where the writer
// or reader is a local whose count then stays in a register (through a
// reference, every byte stored may alias the count).
template <class IO, class R>
[[gnu::always_inline]] inline void DamageFields(IO& rxIO, R& rxRecord)
{
    // These seven fields take 25 bytes: six of four bytes and one bool. The bool leaves the
    // instigator guid at offset 13, off any four-byte boundary; writer and reader work byte by
    // byte, so it does not matter.
    rxIO.Field(rxRecord.m_uDamageTypeHash);
    rxIO.Field(rxRecord.m_uItemHash);
    rxIO.Field(rxRecord.m_uSourceGuid);
    rxIO.Field(rxRecord.m_bPlayerOwned);
    rxIO.Field(rxRecord.m_uInstigatorGuid);
    rxIO.Field(rxRecord.m_uAttackID);
    rxIO.Field(rxRecord.m_fDamage);
}

template <class IO, class R>
[[gnu::always_inline]] inline void VictimFields(IO& rxIO, R& rxRecord)
{
    DamageFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uRequestHash);
    rxIO.Field(rxRecord.m_uVictimGuid);
    rxIO.Field(rxRecord.m_xPosition);
    rxIO.Field(rxRecord.m_xDirection);
    rxIO.Field(rxRecord.m_xNormal);
    rxIO.Field(rxRecord.m_fImpulse);
    rxIO.Field(rxRecord.m_uSurfaceTypeHash);
    rxIO.Field(rxRecord.m_uEffectHash);
    rxIO.Field(rxRecord.m_iHitElement);
    rxIO.Field(rxRecord.m_iDamageElement);
    rxIO.Field(rxRecord.m_iAttachment);
    rxIO.Field(rxRecord.m_bSilent);
    rxIO.Field(rxRecord.m_bSoundMasked);
    rxIO.Field(rxRecord.m_bFlag);
    rxIO.Field(rxRecord.m_bScoped);
    rxIO.Field(rxRecord.m_ucAttackType);
    rxIO.Field(rxRecord.m_cShotLocation);
    rxIO.Field(rxRecord.m_fShotDistance);
    rxIO.Field(rxRecord.m_bForced);
}

template <class IO, class R>
[[gnu::always_inline]] inline void DirectionalFields(IO& rxIO, R& rxRecord)
{
    // Shared head of the three results: 25 common bytes, three vectors of 12 and the effect hash
    // make 65.
    DamageFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_xPosition);
    rxIO.Field(rxRecord.m_xDirection);
    rxIO.Field(rxRecord.m_xNormal);
    rxIO.Field(rxRecord.m_uEffectHash);
}

template <class IO, class R>
[[gnu::always_inline]] inline void EntityFields(IO& rxIO, R& rxRecord)
{
    DirectionalFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uVictimGuid);
    rxIO.Field(rxRecord.m_fHealthAfter);
    rxIO.Field(rxRecord.m_fDamageDealt);
    rxIO.Field(rxRecord.m_uSurfaceTypeHash);
    rxIO.Field(rxRecord.m_fImpulse);
    rxIO.Field(rxRecord.m_iHitElement);
    rxIO.Field(rxRecord.m_iDamageElement);
    rxIO.Field(rxRecord.m_uSkinElementFlags1);
    rxIO.Field(rxRecord.m_uSkinElementFlags2);
    rxIO.Field(rxRecord.m_iAttachment);
    rxIO.Field(rxRecord.m_fScoringDistance);
    rxIO.Field(rxRecord.m_usAttackFlags);
}

template <class IO, class R>
[[gnu::always_inline]] inline void ExitFields(IO& rxIO, R& rxRecord)
{
    DirectionalFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uExitEntityGuid);
    rxIO.Field(rxRecord.m_uExitSurfaceHash);
}

template <class IO, class R>
[[gnu::always_inline]] inline void EnvironmentFields(IO& rxIO, R& rxRecord)
{
    DirectionalFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uMaterialHash);
    rxIO.Field(rxRecord.m_usElement);
    rxIO.Field(rxRecord.m_uCameraShakeHash);
}

template <class IO, class R>
[[gnu::always_inline]] inline void TrailFields(IO& rxIO, R& rxRecord)
{
    rxIO.Field(rxRecord.m_uPointCount);
    rxIO.Field(rxRecord.m_uRicochetIndex);
    rxIO.Field(rxRecord.m_xDirection);
    // Every slot of the array is sent, also those past m_uPointCount, so the form has one size for
    // HasPlainSize to compare with.
    for (auto& rxPoint : rxRecord.m_axPoints)
        rxIO.Field(rxPoint);
    rxIO.Field(rxRecord.m_uTracerEffectHash);
    rxIO.Field(rxRecord.m_uRicochetEffectHash);
    rxIO.Field(rxRecord.m_fMuzzleVelocity);
    rxIO.Field(rxRecord.m_bAllPointsFlagged);
    // Three bytes fill up the word that the flag began, so the shooter guid starts on a multiple
    // of four: the fields before the flag take 32 bytes plus 12 for each point slot.
    rxIO.Skip(3);
    rxIO.Field(rxRecord.m_uShooterGuid);
}

template <class IO, class R>
[[gnu::always_inline]] inline void SpatialFields(IO& rxIO, R& rxRecord)
{
    DamageFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uRequestHash);
    rxIO.Field(rxRecord.m_fImpulse);
    rxIO.Field(rxRecord.m_uIgnoredGuid);
    rxIO.Field(rxRecord.m_uEffectHash);
}

template <class IO, class R>
[[gnu::always_inline]] inline void RadialFields(IO& rxIO, R& rxRecord)
{
    SpatialFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_fInnerRadius);
    rxIO.Field(rxRecord.m_fOuterRadius);
    rxIO.Field(rxRecord.m_xCentre);
    rxIO.Field(rxRecord.m_uCameraShakeHash);
    rxIO.Field(rxRecord.m_bLOSTest);
    rxIO.Field(rxRecord.m_bScoped);
    rxIO.Field(rxRecord.m_bStatisticsFlag);
    rxIO.Field(rxRecord.m_uDirectHitVictim);
    rxIO.Field(rxRecord.m_fDirectHitDamage);
    rxIO.Field(rxRecord.m_uSecondIgnoredGuid);
}

template <class IO, class R>
[[gnu::always_inline]] inline void CylindricalFields(IO& rxIO, R& rxRecord)
{
    // A cylinder is laid out as a whole radial request with the half height added at its end; a
    // field added to RadialFields moves the half height too.
    RadialFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_fHalfHeight);
}

template <class TRecord>
bool HasPlainSize(void const* pBytes, unsigned int uBytes)
{
    // The size must match exactly: a short and a long buffer are both refused, as is a null
    // pointer. This is the one bounds check the plain readers have, since they take their fields
    // without looking for the end.
    return pBytes && uBytes == ZT_EntityDamage_Form<TRecord>::kuPlainBytes;
}

// False for infinities and for NaN, which a test written as "refuse if above the limit" would let
// through.
bool IsFiniteValue(float f) { return __builtin_isfinite(f); }
bool IsFiniteValue(Tolva_Vector_3 const& v) { return IsFiniteValue(v.x) && IsFiniteValue(v.y) && IsFiniteValue(v.z); }

bool IsDirectionalSound(ZT_EntityDamage_ApplyDirectional const& r)
{
    return IsFiniteValue(r.m_fDamage) && IsFiniteValue(r.m_xPosition) && IsFiniteValue(r.m_xDirection) && IsFiniteValue(r.m_xNormal);
}

// Packs one compressed position and answers the position the receiver
// rebuilds from it, so a trail's differences are taken from what the
// receiver has and its rounding never adds up along the points.
Tolva_Vector_3 PackPositionAndRebuild(Tolva_BitPacker& rxPacker, Tolva_Vector_3 const& xPosition)
{
    unsigned int uX = 0, uY = 0, uZ = 0;
    Tolva_NetMsg_CompressedPositions::FromVector(xPosition, uX, uY, uZ);
    rxPacker.Pack(uX, Tolva_NetMsg_CompressedPositions::GetBitsX());
    rxPacker.Pack(uY, Tolva_NetMsg_CompressedPositions::GetBitsY());
    rxPacker.Pack(uZ, Tolva_NetMsg_CompressedPositions::GetBitsZ());
    Tolva_Vector_3 xRebuilt;
    // Rebuilt from the packed whole numbers, not returned from xPosition: the rounding error has
    // to be in the answer for the next difference to correct it.
    Tolva_NetMsg_CompressedPositions::ToVector(xRebuilt, uX, uY, uZ);
    return xRebuilt;
}
} // namespace
} // namespace ZT_EntityDamage_Messages_Local

using namespace ZT_EntityDamage_Messages_Local;

Tolva_Vector_3 ZT_EntityDamage_Messages::Normalised(Tolva_Vector_3 const& xVector)
{
    float const fSquare = xVector.Dot(xVector);
    // Works on the squared length, so that a vector already near length one costs no square root
    // and comes back bit for bit the same.
    float const fOff = 1.0f - fSquare;
    // For a tolerance below 24, (3, 0, 4) has square 25, so fOff is -24 and the result is (0.6, 0,
    // 0.8). A zero vector passes through as zero, since dividing by its length would give NaN.
    if ((fOff >= kfNormaliseTolerance || fOff <= -kfNormaliseTolerance) && fSquare != 0.0f)
        return xVector / __builtin_sqrtf(fSquare);
    return xVector;
}

// ---------------------------------------------------------------------------
// Packed layouts

namespace ZT_EntityDamage_Messages_Local
{
namespace
{
using ZTM = ZT_EntityDamage_Messages;

// The packed forms' field writer and reader, one call per ZT_Compression
// form: the same field lists (below) run through both, as for the plain
// forms. Each call is inlined, so a record packs as one straight run.
class DamagePackedWriter
{
public:
    explicit DamagePackedWriter(Tolva_BitPacker& rxPacker) : p(rxPacker) {}
    [[gnu::always_inline]] void DamageHash(unsigned int const& v) { ZTC::PackDamageHash(p, v); }
    [[gnu::always_inline]] void HashID(unsigned int const& v) { ZTC::PackHashID(p, v); }
    [[gnu::always_inline]] void Guid(unsigned int const& v) { ZTC::PackGuid(p, v); }
    [[gnu::always_inline]] void Bool(bool const& v) { ZTC::PackBool(p, v); }
    [[gnu::always_inline]] void Bits32(unsigned int const& v) { ZTC::PackUIntBits(p, v, 32); }
    [[gnu::always_inline]] void Float(float const& v) { ZTC::PackFloat(p, v); }
    [[gnu::always_inline]] void DamageFloat(float const& v) { ZTC::PackDamageFloat(p, v); }
    [[gnu::always_inline]] void Vector(Tolva_Vector_3 const& v) { ZTC::PackVector(p, v); }
    // Direction vectors are brought to length one before they are packed, and the reader does it
    // again after unpacking: a rounded vector need not have length one any more.
    [[gnu::always_inline]] void UnitVector(Tolva_Vector_3 const& v) { ZTC::PackUnitVector(p, ZTM::Normalised(v)); }
    void PositionVector(Tolva_Vector_3 const& v) { ZTC::PackPositionVector(p, v); }
    [[gnu::always_inline]] void Int(int const& v) { ZTC::PackInt(p, v); }
    template <class T>
    [[gnu::always_inline]] void Int8(T const& v) { ZTC::PackInt(p, v); }
    [[gnu::always_inline]] void UInt(unsigned short const& v) { ZTC::PackUInt(p, v); }
    [[gnu::always_inline]] void AttachmentID(int const& v) { ZTC::PackAttachmentID(p, v); }
    [[gnu::always_inline]] void SkinElementFlags(unsigned int const& v) { ZTC::PackSkinElementFlags(p, v); }
    // A result's attack flags: four bools, then the attack type and shot location.
    [[gnu::always_inline]] void AttackFlags(ZT_EntityDamage_ApplyToEntity const& r)
    {
        using R = ZT_EntityDamage_ApplyToEntity;
        // The order here must stay the order in which the reader's AttackFlags takes them; no
        // field list ties these two together.
        ZTC::PackBool(p, r.GetFlag(R::kusFlagSilent));
        ZTC::PackBool(p, r.GetFlag(R::kusFlagSoundMasked));
        ZTC::PackBool(p, r.GetFlag(R::kusFlagScoped));
        ZTC::PackBool(p, r.GetFlag(R::kusFlagIncapacitating));
        ZTC::PackInt(p, r.GetAttackType());
        ZTC::PackInt(p, r.GetShotLocation());
    }

private:
    Tolva_BitPacker& p;
};

// Mirror of DamagePackedWriter: each method has the writer's name, because the field lists call
// both by name, and must use the matching unpack form. An overrun is not looked for here;
// ReadRecord asks for it once at the end.
class DamagePackedReader
{
public:
    explicit DamagePackedReader(Tolva_BitUnpacker& rxUnpacker) : u(rxUnpacker) {}
    [[gnu::always_inline]] void DamageHash(unsigned int& v) { v = ZTC::UnpackDamageHash(u); }
    [[gnu::always_inline]] void HashID(unsigned int& v) { v = ZTC::UnpackHashID(u); }
    [[gnu::always_inline]] void Guid(unsigned int& v) { v = ZTC::UnpackGuid(u); }
    [[gnu::always_inline]] void Bool(bool& v) { v = ZTC::UnpackBool(u); }
    [[gnu::always_inline]] void Bits32(unsigned int& v) { v = ZTC::UnpackUIntBits(u, 32); }
    [[gnu::always_inline]] void Float(float& v) { v = ZTC::UnpackFloat(u); }
    [[gnu::always_inline]] void DamageFloat(float& v) { v = ZTC::UnpackDamageFloat(u); }
    [[gnu::always_inline]] void Vector(Tolva_Vector_3& v) { v = ZTC::UnpackVector(u); }
    [[gnu::always_inline]] void UnitVector(Tolva_Vector_3& v) { v = ZTM::Normalised(ZTC::UnpackUnitVector(u)); }
    void PositionVector(Tolva_Vector_3& v) { v = ZTC::UnpackPositionVector(u); }
    [[gnu::always_inline]] void Int(int& v) { v = ZTC::UnpackInt(u); }
    // Sent plus one in 16 bits: minus one, the low 8 bits.
    template <class T>
    [[gnu::always_inline]] void Int8(T& v) { v = static_cast<T>(static_cast<unsigned char>(ZTC::UnpackInt(u) & 0xFF)); }
    [[gnu::always_inline]] void UInt(unsigned short& v) { v = static_cast<unsigned short>(ZTC::UnpackUInt(u)); }
    [[gnu::always_inline]] void AttachmentID(int& v) { v = ZTC::UnpackAttachmentID(u); }
    [[gnu::always_inline]] void SkinElementFlags(unsigned int& v) { v = ZTC::UnpackSkinElementFlags(u); }
    [[gnu::always_inline]] void AttackFlags(ZT_EntityDamage_ApplyToEntity& r)
    {
        using R = ZT_EntityDamage_ApplyToEntity;
        unsigned int uFlags = ZTC::UnpackBool(u) ? R::kusFlagSilent : 0u;
        uFlags |= ZTC::UnpackBool(u) ? R::kusFlagSoundMasked : 0u;
        uFlags |= ZTC::UnpackBool(u) ? R::kusFlagScoped : 0u;
        uFlags |= ZTC::UnpackBool(u) ? R::kusFlagIncapacitating : 0u;
        // The low four bits of the attack type land in bits 4 to 7 and the low six of the shot
        // location in bits 8 to 13. Attack type 3 and shot location 5 give 0x30 and 0x500,
        // together 0x530. The masks keep an oversized number from spilling into its neighbours.
        uFlags |= (static_cast<unsigned int>(ZTC::UnpackInt(u)) & 0xFu) << 4;
        uFlags |= (static_cast<unsigned int>(ZTC::UnpackInt(u)) & 0x3Fu) << 8;
        r.TakeCarriedFlags(static_cast<unsigned short>(uFlags));
    }

private:
    Tolva_BitUnpacker& u;
};

// The packed field lists: a record's own fields, then its base's. R is the
// record, const for writing.
template <class IO, class R>
[[gnu::always_inline]] inline void PackedDamage(IO& io, R& r)
{
    io.DamageHash(r.m_uDamageTypeHash);
    io.HashID(r.m_uItemHash);
    io.Guid(r.m_uSourceGuid);
    io.Bool(r.m_bPlayerOwned);
    io.Guid(r.m_uInstigatorGuid);
    io.Bits32(r.m_uAttackID);
    io.Float(r.m_fDamage);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedRequest(IO& io, R& r)
{
    io.HashID(r.m_uRequestHash);
    PackedDamage(io, r);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedVictim(IO& io, R& r)
{
    // Own fields first, then the request hash and the common fields, while VictimFields starts
    // with the common ones. The two forms are separate lists, so a new field has to be added to
    // both.
    io.Guid(r.m_uVictimGuid);
    io.Vector(r.m_xPosition);
    io.UnitVector(r.m_xDirection);
    io.UnitVector(r.m_xNormal);
    io.Float(r.m_fImpulse);
    io.HashID(r.m_uSurfaceTypeHash);
    io.HashID(r.m_uEffectHash);
    io.Int(r.m_iHitElement);
    io.Int(r.m_iDamageElement);
    io.AttachmentID(r.m_iAttachment);
    io.Bool(r.m_bSilent);
    io.Bool(r.m_bSoundMasked);
    io.Bool(r.m_bFlag);
    io.Bool(r.m_bScoped);
    io.Int8(r.m_ucAttackType);
    io.Int8(r.m_cShotLocation);
    io.Float(r.m_fShotDistance);
    io.Bool(r.m_bForced);
    // The request's own field, just before the common ones.
    PackedRequest(io, r);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedDirectional(IO& io, R& r)
{
    io.Vector(r.m_xPosition);
    io.UnitVector(r.m_xDirection);
    io.UnitVector(r.m_xNormal);
    io.HashID(r.m_uEffectHash);
    PackedDamage(io, r);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedEntity(IO& io, R& r)
{
    io.Guid(r.m_uVictimGuid);
    // Health and damage dealt use the damage float form, while the requested damage in
    // PackedDamage uses the plain float form. Moving a field from one form to the other changes
    // the stream, so both ends have to change together.
    io.DamageFloat(r.m_fHealthAfter);
    io.DamageFloat(r.m_fDamageDealt);
    io.Float(r.m_fImpulse);
    io.HashID(r.m_uSurfaceTypeHash);
    io.Int(r.m_iHitElement);
    io.Int(r.m_iDamageElement);
    io.SkinElementFlags(r.m_uSkinElementFlags1);
    io.SkinElementFlags(r.m_uSkinElementFlags2);
    io.AttachmentID(r.m_iAttachment);
    io.Float(r.m_fScoringDistance);
    // Takes the whole record, not a field, since the flags are read through GetFlag and stored
    // through TakeCarriedFlags.
    io.AttackFlags(r);
    PackedDirectional(io, r);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedExit(IO& io, R& r)
{
    io.Guid(r.m_uExitEntityGuid);
    io.HashID(r.m_uExitSurfaceHash);
    PackedDirectional(io, r);
}

template <class IO, class R>
inline void PackedSpatial(IO& io, R& r)
{
    // Impulse uses the damage float form here but the plain float form in PackedVictim, so the two
    // kinds of request cannot share one list for it.
    io.DamageFloat(r.m_fImpulse);
    io.Guid(r.m_uIgnoredGuid);
    io.HashID(r.m_uEffectHash);
    io.HashID(r.m_uRequestHash);
    PackedDamage(io, r);
}

// The fields both area requests begin with.
template <class IO, class R>
inline void PackedAreaHead(IO& io, R& r)
{
    io.Float(r.m_fInnerRadius);
    io.Float(r.m_fOuterRadius);
    io.Bool(r.m_bLOSTest);
    io.PositionVector(r.m_xCentre);
    io.Bool(r.m_bScoped);
    io.HashID(r.m_uCameraShakeHash);
}

template <class IO, class R>
inline void PackedRadial(IO& io, R& r)
{
    PackedAreaHead(io, r);
    io.Guid(r.m_uDirectHitVictim);
    io.Float(r.m_fDirectHitDamage);
    io.Guid(r.m_uSecondIgnoredGuid);
    PackedSpatial(io, r);
}

template <class IO, class R>
inline void PackedCylindrical(IO& io, R& r)
{
    PackedAreaHead(io, r);
    // The half height sits where a radial request has its direct hit victim, so the two packed
    // streams part after the area head and cannot be read as one another.
    io.Float(r.m_fHalfHeight);
    PackedSpatial(io, r);
}

template <class IO, class R>
[[gnu::always_inline]] inline void PackedEnvironment(IO& io, R& r)
{
    io.HashID(r.m_uMaterialHash);
    io.UInt(r.m_usElement);
    io.HashID(r.m_uEffectHash);
    io.HashID(r.m_uCameraShakeHash);
    // The directional tail carries the effect a second time.
    PackedDirectional(io, r);
}

[[gnu::always_inline]] inline bool ReadTrail(Tolva_BitUnpacker& u, ZT_BulletTrail_Data& r)
{
    // The 6-bit count could say 63: a count past the record's points, or a
    // ricochet past the count, ends the read before any point is written.
    unsigned int const uCount = ZTC::UnpackUIntBits(u, 6);
    unsigned int const uRicochet = ZTC::UnpackUIntBits(u, 6);
    // Five points with ricochet 5 pass; ricochet 6 is refused, and so is a count of 63. The record
    // is still untouched on this way out.
    if (u.HasOverrun() || uCount > ZT_BulletTrail_Data::kuMaxPoints || uRicochet > uCount)
        return false;
    r.m_uPointCount = uCount;
    r.m_uRicochetIndex = uRicochet;
    r.m_xDirection = ZTC::UnpackVector(u);
    // The first point is absolute and each later one is a step from the rebuilt point before it:
    // 10, then steps of 2 and 3, give 10, 12 and 15. Points from uCount on keep what the record
    // held before.
    for (unsigned int i = 0; i < uCount; ++i)
        r.m_axPoints[i] = i == 0 ? ZTC::UnpackPositionVector(u) : r.m_axPoints[i - 1] + ZTC::UnpackPositionVector(u);
    r.m_uTracerEffectHash = ZTC::UnpackHashID(u);
    r.m_uRicochetEffectHash = ZTC::UnpackHashID(u);
    r.m_fMuzzleVelocity = ZTC::UnpackFloat(u);
    r.m_uShooterGuid = ZTC::UnpackGuid(u);
    // By now the record has been written, so after false its content is not to be used.
    return !u.HasOverrun();
}

// Reads a record through a local copy of the reader, which stays in
// registers over the whole record; false when the data ran out.
template <class R, class F>
[[gnu::always_inline]] inline bool ReadRecord(Tolva_BitUnpacker& rxUnpacker, R& rxRecord, F fnFields)
{
    Tolva_BitUnpacker xReader = rxUnpacker;
    DamagePackedReader xIO(xReader);
    fnFields(xIO, rxRecord);
    // Copied back on success and failure alike; without this the caller's next read would start
    // again at this record's first bit. After a failure the record may be partly filled.
    rxUnpacker = xReader;
    return !xReader.HasOverrun();
}
} // namespace
} // namespace ZT_EntityDamage_Messages_Local

// Makes the Pack and Unpack overloads of one record from its field list. The lambda is needed
// because FIELDS names a template, which cannot be passed on as a value until its types are
// chosen; inside the lambda they follow from the arguments.
#define ZT_ENTITYDAMAGE_PACKED_FORM(TRecord, FIELDS)                                                 \
    void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& rxPacker, TRecord const& rxRecord)          \
    {                                                                                                \
        DamagePackedWriter xWriter(rxPacker);                                                        \
        FIELDS(xWriter, rxRecord);                                                                   \
    }                                                                                                \
    bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, TRecord& rxRecord)          \
    {                                                                                                \
        return ReadRecord(rxUnpacker, rxRecord, [](DamagePackedReader& rxIO, TRecord& rxRead) { FIELDS(rxIO, rxRead); }); \
    }

// Base and derived records each have their own overload, so a call picks the list by the static
// type of its argument: a victim request passed as a ZT_EntityDamage const& would send the common
// fields only.
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage, PackedDamage)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_Request, PackedRequest)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_RequestVictim, PackedVictim)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_ApplyDirectional, PackedDirectional)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_ApplyToEntity, PackedEntity)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_ApplyExit_ToEntity, PackedExit)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_ApplyToEnvironment, PackedEnvironment)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_RequestRadial, PackedRadial)
ZT_ENTITYDAMAGE_PACKED_FORM(ZT_EntityDamage_RequestCylindrical, PackedCylindrical)
#undef ZT_ENTITYDAMAGE_PACKED_FORM

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_BulletTrail_Data const& r)
{
    // A record past its limits is written within them, so the stream always
    // reads back; Send refuses such a record before it gets here.
    unsigned int const uCount = r.m_uPointCount < ZT_BulletTrail_Data::kuMaxPoints ? r.m_uPointCount
                                                                                   : ZT_BulletTrail_Data::kuMaxPoints;
    // Held against the limited count, not the record's own, since the reader refuses a ricochet
    // past the count: 5 points with ricochet 9 go out as 5 and 5.
    unsigned int const uRicochet = r.m_uRicochetIndex < uCount ? r.m_uRicochetIndex : uCount;
    // Six bits hold 0 to 63; a kuMaxPoints above 63 would need wider fields here and in ReadTrail.
    ZTC::PackUIntBits(p, uCount, 6);
    ZTC::PackUIntBits(p, uRicochet, 6);
    ZTC::PackVector(p, r.m_xDirection);
    // Holds the last point as the receiver will have it. With positions rounded to the nearest
    // 0.25, points at 0, 0.1, 0.2 and 0.3 sent as steps of 0.1 would all arrive at 0; measured
    // from this point, the step to the third is 0.2, goes as 0.25, and the last two arrive at
    // 0.25.
    Tolva_Vector_3 xPrevious;
    for (unsigned int i = 0; i < uCount; ++i)
        xPrevious = i == 0 ? PackPositionAndRebuild(p, r.m_axPoints[0])
                           : xPrevious + PackPositionAndRebuild(p, r.m_axPoints[i] - xPrevious);
    // From here the order is that of ReadTrail, which is written separately; a change in one needs
    // the same change in the other.
    ZTC::PackHashID(p, r.m_uTracerEffectHash);
    ZTC::PackHashID(p, r.m_uRicochetEffectHash);
    ZTC::PackFloat(p, r.m_fMuzzleVelocity);
    ZTC::PackGuid(p, r.m_uShooterGuid);
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_BulletTrail_Data& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadTrail(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

// ---------------------------------------------------------------------------
// Plain forms

#define ZT_ENTITYDAMAGE_PLAIN_FORM(TRecord, FIELDS)                                                 \
    unsigned int ZT_EntityDamage_Messages::WritePlain(unsigned char* pBytes, TRecord const& rxRecord) \
    {                                                                                               \
        DamagePlainWriter xWriter(pBytes);                                                                \
        FIELDS(xWriter, rxRecord);                                                                  \
        return xWriter.GetBytes();                                                                  \
    }                                                                                               \
    bool ZT_EntityDamage_Messages::ReadPlain(void const* pBytes, unsigned int uBytes, TRecord& rxRecord) \
    {                                                                                               \
        if (!HasPlainSize<TRecord>(pBytes, uBytes))                                                 \
            return false;                                                                           \
        DamagePlainReader xReader(static_cast<unsigned char const*>(pBytes));                             \
        FIELDS(xReader, rxRecord);                                                                  \
        return true;                                                                                \
    }

// ReadPlain leaves the record untouched when the size is wrong. It judges the size only: whether
// the values are usable is for IsSound to tell.
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_RequestVictim, VictimFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyToEntity, EntityFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyExit_ToEntity, ExitFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyToEnvironment, EnvironmentFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_BulletTrail_Data, TrailFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_RequestRadial, RadialFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_RequestCylindrical, CylindricalFields)
#undef ZT_ENTITYDAMAGE_PLAIN_FORM

// ---------------------------------------------------------------------------
// Soundness

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_RequestVictim const& r)
{
    // Every float of the request is tested, so one NaN refuses the whole of it; hashes, guids and
    // element numbers are not judged.
    return IsFiniteValue(r.m_fDamage) && IsFiniteValue(r.m_xPosition) && IsFiniteValue(r.m_xDirection) && IsFiniteValue(r.m_xNormal) &&
           IsFiniteValue(r.m_fImpulse) && IsFiniteValue(r.m_fShotDistance);
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEntity const& r)
{
    return IsDirectionalSound(r) && IsFiniteValue(r.m_fHealthAfter) && IsFiniteValue(r.m_fDamageDealt) && IsFiniteValue(r.m_fImpulse) &&
           IsFiniteValue(r.m_fScoringDistance);
}

// Exit and environment results add only hashes, a guid or an element number to the directional
// fields, so the shared test covers all their floats.
bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyExit_ToEntity const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEnvironment const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_BulletTrail_Data const& r)
{
    // The counts come first because the loop below uses m_uPointCount to index the array. A
    // ricochet equal to the count is allowed, as in ReadTrail.
    if (r.m_uPointCount > ZT_BulletTrail_Data::kuMaxPoints || r.m_uRicochetIndex > r.m_uPointCount)
        return false;
    if (!IsFiniteValue(r.m_xDirection) || !IsFiniteValue(r.m_fMuzzleVelocity))
        return false;
    for (unsigned int i = 0; i < r.m_uPointCount; ++i)
        if (!IsFiniteValue(r.m_axPoints[i]))
            return false;
    return true;
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_RequestRadial const& r) { return r.IsValid(); }

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_RequestCylindrical const& r)
{
    // A half height of 0 passes; a negative or infinite one does not.
    return r.IsValid() && IsFiniteValue(r.m_fHalfHeight) && r.m_fHalfHeight >= 0.0f;
}

// ---------------------------------------------------------------------------

bool ZT_EntityDamage_Messages::UsePackedForm() { return ZT_Game_Core::ShouldCompressDamageMessages(); }

void ZT_EntityDamage_Messages::ReportRefused(unsigned short usMessageID, char const* szWhy)
{
    Tolva_CommandConsole::Printf("Damage message 0x%04X refused: %s\n", usMessageID, szWhy);
}

Tolva_Message* ZT_EntityDamage_Messages::CreateEngineMessage(unsigned short usMessageID, void const* pData,
                                                            unsigned int uBytes, unsigned int uFirstWord,
                                                            unsigned int uSecondWord)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMessageID, uBytes, 0, nullptr);
    if (!pxMessage)
        return nullptr;
    // The copy is skipped for an empty message, so pData may be null when uBytes is 0, and also
    // for a message that came without a buffer.
    if (uBytes && pxMessage->pData)
        std::memcpy(pxMessage->pData, pData, uBytes);
    // Both words are plain unsigned ints, so swapped arguments would compile: the first becomes
    // the target guid, the second the entity guid.
    pxMessage->uTargetGuid = uFirstWord;
    pxMessage->uEntityGuid = uSecondWord;
    return pxMessage;
}
