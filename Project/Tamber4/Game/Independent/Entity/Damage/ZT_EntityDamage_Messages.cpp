#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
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
using C = ZT_Compression;

// The plain forms' field writer and reader: the same field lists run
// through both (see PlainFields), so the two can never disagree.
class PlainWriter
{
public:
    explicit PlainWriter(unsigned char* pBytes) : m_pBytes(pBytes) {}
    void Field(unsigned int const& uValue)
    {
        for (unsigned int i = 0; i < 4; ++i)
            m_pBytes[m_uAt++] = static_cast<unsigned char>(uValue >> (8 * i));
    }
    void Field(int const& iValue) { Field(static_cast<unsigned int>(iValue)); }
    void Field(float const& fValue)
    {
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
        m_pBytes[m_uAt++] = static_cast<unsigned char>(usValue);
        m_pBytes[m_uAt++] = static_cast<unsigned char>(usValue >> 8);
    }
    void Field(bool const& bValue) { m_pBytes[m_uAt++] = bValue ? 1 : 0; }
    void Field(unsigned char const& ucValue) { m_pBytes[m_uAt++] = ucValue; }
    void Field(signed char const& cValue) { m_pBytes[m_uAt++] = static_cast<unsigned char>(cValue); }
    void Skip(unsigned int uBytes)
    {
        std::memset(m_pBytes + m_uAt, 0, uBytes);
        m_uAt += uBytes;
    }
    unsigned int GetBytes() const { return m_uAt; }

private:
    unsigned char* m_pBytes;
    unsigned int m_uAt = 0;
};

// Reads what PlainWriter wrote; the caller has checked the size first.
class PlainReader
{
public:
    explicit PlainReader(unsigned char const* pBytes) : m_pBytes(pBytes) {}
    void Field(unsigned int& uValue)
    {
        uValue = 0;
        for (unsigned int i = 0; i < 4; ++i)
            uValue |= static_cast<unsigned int>(m_pBytes[m_uAt++]) << (8 * i);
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
        usValue = static_cast<unsigned short>(m_pBytes[m_uAt] | (m_pBytes[m_uAt + 1] << 8));
        m_uAt += 2;
    }
    // Any non-zero byte is true, so a peer's byte never makes an invalid bool.
    void Field(bool& bValue) { bValue = m_pBytes[m_uAt++] != 0; }
    void Field(unsigned char& ucValue) { ucValue = m_pBytes[m_uAt++]; }
    void Field(signed char& cValue) { cValue = static_cast<signed char>(m_pBytes[m_uAt++]); }
    void Skip(unsigned int uBytes) { m_uAt += uBytes; }
    unsigned int GetBytes() const { return m_uAt; }

private:
    unsigned char const* m_pBytes;
    unsigned int m_uAt = 0;
};

// R is the record, const for writing. Base fields first, in declaration order.
template <class IO, class R>
void DamageFields(IO& rxIO, R& rxRecord)
{
    rxIO.Field(rxRecord.m_uDamageTypeHash);
    rxIO.Field(rxRecord.m_uItemHash);
    rxIO.Field(rxRecord.m_uSourceGuid);
    rxIO.Field(rxRecord.m_bPlayerOwned);
    rxIO.Field(rxRecord.m_uInstigatorGuid);
    rxIO.Field(rxRecord.m_uAttackID);
    rxIO.Field(rxRecord.m_fDamage);
}

template <class IO, class R>
void VictimFields(IO& rxIO, R& rxRecord)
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
void DirectionalFields(IO& rxIO, R& rxRecord)
{
    DamageFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_xPosition);
    rxIO.Field(rxRecord.m_xDirection);
    rxIO.Field(rxRecord.m_xNormal);
    rxIO.Field(rxRecord.m_uEffectHash);
}

template <class IO, class R>
void EntityFields(IO& rxIO, R& rxRecord)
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
void ExitFields(IO& rxIO, R& rxRecord)
{
    DirectionalFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uExitEntityGuid);
    rxIO.Field(rxRecord.m_uExitSurfaceHash);
}

template <class IO, class R>
void EnvironmentFields(IO& rxIO, R& rxRecord)
{
    DirectionalFields(rxIO, rxRecord);
    rxIO.Field(rxRecord.m_uMaterialHash);
    rxIO.Field(rxRecord.m_usElement);
    rxIO.Field(rxRecord.m_uCameraShakeHash);
}

template <class IO, class R>
void TrailFields(IO& rxIO, R& rxRecord)
{
    rxIO.Field(rxRecord.m_uPointCount);
    rxIO.Field(rxRecord.m_uRicochetIndex);
    rxIO.Field(rxRecord.m_xOrigin);
    for (auto& rxPoint : rxRecord.m_axPoints)
        rxIO.Field(rxPoint);
    rxIO.Field(rxRecord.m_uTracerEffectHash);
    rxIO.Field(rxRecord.m_uRicochetEffectHash);
    rxIO.Field(rxRecord.m_fMuzzleVelocity);
    rxIO.Field(rxRecord.m_bAllPointsFlagged);
    rxIO.Skip(3);
    rxIO.Field(rxRecord.m_uShooterGuid);
}

template <class TRecord>
bool HasPlainSize(void const* pBytes, unsigned int uBytes)
{
    return pBytes && uBytes == ZT_EntityDamage_Form<TRecord>::kuPlainBytes;
}

bool IsFinite(float f) { return __builtin_isfinite(f); }
bool IsFinite(Tolva_Vector_3 const& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }

bool IsDirectionalSound(ZT_EntityDamage_ApplyDirectional const& r)
{
    return IsFinite(r.m_fDamage) && IsFinite(r.m_xPosition) && IsFinite(r.m_xDirection) && IsFinite(r.m_xNormal);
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
    Tolva_NetMsg_CompressedPositions::ToVector(xRebuilt, uX, uY, uZ);
    return xRebuilt;
}
} // namespace
} // namespace ZT_EntityDamage_Messages_Local

using namespace ZT_EntityDamage_Messages_Local;

Tolva_Vector_3 ZT_EntityDamage_Messages::Normalised(Tolva_Vector_3 const& xVector)
{
    float const fSquare = xVector.Dot(xVector);
    float const fOff = 1.0f - fSquare;
    if ((fOff >= kfNormaliseTolerance || fOff <= -kfNormaliseTolerance) && fSquare != 0.0f)
        return xVector / __builtin_sqrtf(fSquare);
    return xVector;
}

// ---------------------------------------------------------------------------
// Packed layouts

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage const& r)
{
    C::PackDamageHash(p, r.m_uDamageTypeHash);
    C::PackHashID(p, r.m_uItemHash);
    C::PackGuid(p, r.m_uSourceGuid);
    C::PackBool(p, r.m_bPlayerOwned);
    C::PackGuid(p, r.m_uInstigatorGuid);
    C::PackUIntBits(p, r.m_uAttackID, 32);
    C::PackFloat(p, r.m_fDamage);
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage& r)
{
    r.m_uDamageTypeHash = C::UnpackDamageHash(u);
    r.m_uItemHash = C::UnpackHashID(u);
    r.m_uSourceGuid = C::UnpackGuid(u);
    r.m_bPlayerOwned = C::UnpackBool(u);
    r.m_uInstigatorGuid = C::UnpackGuid(u);
    r.m_uAttackID = C::UnpackUIntBits(u, 32);
    r.m_fDamage = C::UnpackFloat(u);
    return !u.HasOverrun();
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_Request const& r)
{
    C::PackHashID(p, r.m_uRequestHash);
    Pack(p, static_cast<ZT_EntityDamage const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_Request& r)
{
    r.m_uRequestHash = C::UnpackHashID(u);
    return Unpack(u, static_cast<ZT_EntityDamage&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_RequestVictim const& r)
{
    C::PackGuid(p, r.m_uVictimGuid);
    C::PackVector(p, r.m_xPosition);
    C::PackUnitVector(p, Normalised(r.m_xDirection));
    C::PackUnitVector(p, Normalised(r.m_xNormal));
    C::PackFloat(p, r.m_fImpulse);
    C::PackHashID(p, r.m_uSurfaceTypeHash);
    C::PackHashID(p, r.m_uEffectHash);
    C::PackInt(p, r.m_iHitElement);
    C::PackInt(p, r.m_iDamageElement);
    C::PackAttachmentID(p, r.m_iAttachment);
    C::PackBool(p, r.m_bSilent);
    C::PackBool(p, r.m_bSoundMasked);
    C::PackBool(p, r.m_bFlag);
    C::PackBool(p, r.m_bScoped);
    C::PackInt(p, r.m_ucAttackType);
    C::PackInt(p, r.m_cShotLocation);
    C::PackFloat(p, r.m_fShotDistance);
    C::PackBool(p, r.m_bForced);
    // The request's own field, written here, just before the common ones.
    Pack(p, static_cast<ZT_EntityDamage_Request const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_RequestVictim& r)
{
    r.m_uVictimGuid = C::UnpackGuid(u);
    r.m_xPosition = C::UnpackVector(u);
    r.m_xDirection = Normalised(C::UnpackUnitVector(u));
    r.m_xNormal = Normalised(C::UnpackUnitVector(u));
    r.m_fImpulse = C::UnpackFloat(u);
    r.m_uSurfaceTypeHash = C::UnpackHashID(u);
    r.m_uEffectHash = C::UnpackHashID(u);
    r.m_iHitElement = C::UnpackInt(u);
    r.m_iDamageElement = C::UnpackInt(u);
    r.m_iAttachment = C::UnpackAttachmentID(u);
    r.m_bSilent = C::UnpackBool(u);
    r.m_bSoundMasked = C::UnpackBool(u);
    r.m_bFlag = C::UnpackBool(u);
    r.m_bScoped = C::UnpackBool(u);
    // Both were sent plus one in 16 bits: minus one, the low 8 bits.
    r.m_ucAttackType = static_cast<unsigned char>(C::UnpackInt(u) & 0xFF);
    r.m_cShotLocation = static_cast<signed char>(static_cast<unsigned char>(C::UnpackInt(u) & 0xFF));
    r.m_fShotDistance = C::UnpackFloat(u);
    r.m_bForced = C::UnpackBool(u);
    return Unpack(u, static_cast<ZT_EntityDamage_Request&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyDirectional const& r)
{
    C::PackVector(p, r.m_xPosition);
    C::PackUnitVector(p, Normalised(r.m_xDirection));
    C::PackUnitVector(p, Normalised(r.m_xNormal));
    C::PackHashID(p, r.m_uEffectHash);
    Pack(p, static_cast<ZT_EntityDamage const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyDirectional& r)
{
    r.m_xPosition = C::UnpackVector(u);
    r.m_xDirection = Normalised(C::UnpackUnitVector(u));
    r.m_xNormal = Normalised(C::UnpackUnitVector(u));
    r.m_uEffectHash = C::UnpackHashID(u);
    return Unpack(u, static_cast<ZT_EntityDamage&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyToEntity const& r)
{
    using R = ZT_EntityDamage_ApplyToEntity;
    C::PackGuid(p, r.m_uVictimGuid);
    C::PackDamageFloat(p, r.m_fHealthAfter);
    C::PackDamageFloat(p, r.m_fDamageDealt);
    C::PackFloat(p, r.m_fImpulse);
    C::PackHashID(p, r.m_uSurfaceTypeHash);
    C::PackInt(p, r.m_iHitElement);
    C::PackInt(p, r.m_iDamageElement);
    C::PackSkinElementFlags(p, r.m_uSkinElementFlags1);
    C::PackSkinElementFlags(p, r.m_uSkinElementFlags2);
    C::PackAttachmentID(p, r.m_iAttachment);
    C::PackFloat(p, r.m_fScoringDistance);
    C::PackBool(p, r.GetFlag(R::kusFlagSilent));
    C::PackBool(p, r.GetFlag(R::kusFlagSoundMasked));
    C::PackBool(p, r.GetFlag(R::kusFlagScoped));
    C::PackBool(p, r.GetFlag(R::kusFlagIncapacitating));
    C::PackInt(p, r.GetAttackType());
    C::PackInt(p, r.GetShotLocation());
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyToEntity& r)
{
    using R = ZT_EntityDamage_ApplyToEntity;
    r.m_uVictimGuid = C::UnpackGuid(u);
    r.m_fHealthAfter = C::UnpackDamageFloat(u);
    r.m_fDamageDealt = C::UnpackDamageFloat(u);
    r.m_fImpulse = C::UnpackFloat(u);
    r.m_uSurfaceTypeHash = C::UnpackHashID(u);
    r.m_iHitElement = C::UnpackInt(u);
    r.m_iDamageElement = C::UnpackInt(u);
    r.m_uSkinElementFlags1 = C::UnpackSkinElementFlags(u);
    r.m_uSkinElementFlags2 = C::UnpackSkinElementFlags(u);
    r.m_iAttachment = C::UnpackAttachmentID(u);
    r.m_fScoringDistance = C::UnpackFloat(u);
    unsigned int uFlags = C::UnpackBool(u) ? R::kusFlagSilent : 0u;
    uFlags |= C::UnpackBool(u) ? R::kusFlagSoundMasked : 0u;
    uFlags |= C::UnpackBool(u) ? R::kusFlagScoped : 0u;
    uFlags |= C::UnpackBool(u) ? R::kusFlagIncapacitating : 0u;
    uFlags |= (static_cast<unsigned int>(C::UnpackInt(u)) & 0xFu) << 4;
    uFlags |= (static_cast<unsigned int>(C::UnpackInt(u)) & 0x3Fu) << 8;
    r.TakeCarriedFlags(static_cast<unsigned short>(uFlags));
    return Unpack(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyExit_ToEntity const& r)
{
    C::PackGuid(p, r.m_uExitEntityGuid);
    C::PackHashID(p, r.m_uExitSurfaceHash);
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyExit_ToEntity& r)
{
    r.m_uExitEntityGuid = C::UnpackGuid(u);
    r.m_uExitSurfaceHash = C::UnpackHashID(u);
    return Unpack(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyToEnvironment const& r)
{
    C::PackHashID(p, r.m_uMaterialHash);
    C::PackUInt(p, r.m_usElement);
    C::PackHashID(p, r.m_uEffectHash);
    C::PackHashID(p, r.m_uCameraShakeHash);
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyToEnvironment& r)
{
    r.m_uMaterialHash = C::UnpackHashID(u);
    r.m_usElement = static_cast<unsigned short>(C::UnpackUInt(u));
    r.m_uEffectHash = C::UnpackHashID(u);
    r.m_uCameraShakeHash = C::UnpackHashID(u);
    // The directional tail carries the effect a second time.
    return Unpack(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_BulletTrail_Data const& r)
{
    // A record past its limits is written within them, so the stream always
    // reads back; Send refuses such a record before it gets here.
    unsigned int const uCount = r.m_uPointCount < ZT_BulletTrail_Data::kuMaxPoints ? r.m_uPointCount
                                                                                   : ZT_BulletTrail_Data::kuMaxPoints;
    unsigned int const uRicochet = r.m_uRicochetIndex < uCount ? r.m_uRicochetIndex : uCount;
    C::PackUIntBits(p, uCount, 6);
    C::PackUIntBits(p, uRicochet, 6);
    C::PackVector(p, r.m_xOrigin);
    Tolva_Vector_3 xPrevious;
    for (unsigned int i = 0; i < uCount; ++i)
        xPrevious = i == 0 ? PackPositionAndRebuild(p, r.m_axPoints[0])
                           : xPrevious + PackPositionAndRebuild(p, r.m_axPoints[i] - xPrevious);
    C::PackHashID(p, r.m_uTracerEffectHash);
    C::PackHashID(p, r.m_uRicochetEffectHash);
    C::PackFloat(p, r.m_fMuzzleVelocity);
    C::PackGuid(p, r.m_uShooterGuid);
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& u, ZT_BulletTrail_Data& r)
{
    // The 6-bit count could say 63: a count past the record's points, or a
    // ricochet past the count, ends the read before any point is written.
    unsigned int const uCount = C::UnpackUIntBits(u, 6);
    unsigned int const uRicochet = C::UnpackUIntBits(u, 6);
    if (u.HasOverrun() || uCount > ZT_BulletTrail_Data::kuMaxPoints || uRicochet > uCount)
        return false;
    r.m_uPointCount = uCount;
    r.m_uRicochetIndex = uRicochet;
    r.m_xOrigin = C::UnpackVector(u);
    for (unsigned int i = 0; i < uCount; ++i)
        r.m_axPoints[i] = i == 0 ? C::UnpackPositionVector(u) : r.m_axPoints[i - 1] + C::UnpackPositionVector(u);
    r.m_uTracerEffectHash = C::UnpackHashID(u);
    r.m_uRicochetEffectHash = C::UnpackHashID(u);
    r.m_fMuzzleVelocity = C::UnpackFloat(u);
    r.m_uShooterGuid = C::UnpackGuid(u);
    return !u.HasOverrun();
}

// ---------------------------------------------------------------------------
// Plain forms

#define ZT_ENTITYDAMAGE_PLAIN_FORM(TRecord, FIELDS)                                                 \
    void ZT_EntityDamage_Messages::WritePlain(unsigned char* pBytes, TRecord const& rxRecord)       \
    {                                                                                               \
        PlainWriter xWriter(pBytes);                                                                \
        FIELDS(xWriter, rxRecord);                                                                  \
    }                                                                                               \
    bool ZT_EntityDamage_Messages::ReadPlain(void const* pBytes, unsigned int uBytes, TRecord& rxRecord) \
    {                                                                                               \
        if (!HasPlainSize<TRecord>(pBytes, uBytes))                                                 \
            return false;                                                                           \
        PlainReader xReader(static_cast<unsigned char const*>(pBytes));                             \
        FIELDS(xReader, rxRecord);                                                                  \
        return true;                                                                                \
    }

ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_RequestVictim, VictimFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyToEntity, EntityFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyExit_ToEntity, ExitFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_EntityDamage_ApplyToEnvironment, EnvironmentFields)
ZT_ENTITYDAMAGE_PLAIN_FORM(ZT_BulletTrail_Data, TrailFields)
#undef ZT_ENTITYDAMAGE_PLAIN_FORM

// ---------------------------------------------------------------------------
// Soundness

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_RequestVictim const& r)
{
    return IsFinite(r.m_fDamage) && IsFinite(r.m_xPosition) && IsFinite(r.m_xDirection) && IsFinite(r.m_xNormal) &&
           IsFinite(r.m_fImpulse) && IsFinite(r.m_fShotDistance);
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEntity const& r)
{
    return IsDirectionalSound(r) && IsFinite(r.m_fHealthAfter) && IsFinite(r.m_fDamageDealt) && IsFinite(r.m_fImpulse) &&
           IsFinite(r.m_fScoringDistance);
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyExit_ToEntity const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEnvironment const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_BulletTrail_Data const& r)
{
    if (r.m_uPointCount > ZT_BulletTrail_Data::kuMaxPoints || r.m_uRicochetIndex > r.m_uPointCount)
        return false;
    if (!IsFinite(r.m_xOrigin) || !IsFinite(r.m_fMuzzleVelocity))
        return false;
    for (unsigned int i = 0; i < r.m_uPointCount; ++i)
        if (!IsFinite(r.m_axPoints[i]))
            return false;
    return true;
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
    if (uBytes && pxMessage->pData)
        std::memcpy(pxMessage->pData, pData, uBytes);
    pxMessage->uTargetGuid = uFirstWord;
    pxMessage->uEntityGuid = uSecondWord;
    return pxMessage;
}
