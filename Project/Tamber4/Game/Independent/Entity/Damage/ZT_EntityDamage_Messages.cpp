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
using ZTC = ZT_Compression;

// The plain forms' field writer and reader: the same field lists run
// through both (see PlainFields), so the two can never disagree.
class DamagePlainWriter
{
public:
    explicit DamagePlainWriter(unsigned char* pBytes) : m_pBytes(pBytes) {}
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

// Reads what DamagePlainWriter wrote; the caller has checked the size first.
class DamagePlainReader
{
public:
    explicit DamagePlainReader(unsigned char const* pBytes) : m_pBytes(pBytes) {}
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

namespace ZT_EntityDamage_Messages_Local
{
namespace
{
using ZTM = ZT_EntityDamage_Messages;

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage& r)
{
    r.m_uDamageTypeHash = ZTC::UnpackDamageHash(u);
    r.m_uItemHash = ZTC::UnpackHashID(u);
    r.m_uSourceGuid = ZTC::UnpackGuid(u);
    r.m_bPlayerOwned = ZTC::UnpackBool(u);
    r.m_uInstigatorGuid = ZTC::UnpackGuid(u);
    r.m_uAttackID = ZTC::UnpackUIntBits(u, 32);
    r.m_fDamage = ZTC::UnpackFloat(u);
    return !u.HasOverrun();
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_Request& r)
{
    r.m_uRequestHash = ZTC::UnpackHashID(u);
    return ReadFields(u, static_cast<ZT_EntityDamage&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_RequestVictim& r)
{
    r.m_uVictimGuid = ZTC::UnpackGuid(u);
    r.m_xPosition = ZTC::UnpackVector(u);
    r.m_xDirection = ZTM::Normalised(ZTC::UnpackUnitVector(u));
    r.m_xNormal = ZTM::Normalised(ZTC::UnpackUnitVector(u));
    r.m_fImpulse = ZTC::UnpackFloat(u);
    r.m_uSurfaceTypeHash = ZTC::UnpackHashID(u);
    r.m_uEffectHash = ZTC::UnpackHashID(u);
    r.m_iHitElement = ZTC::UnpackInt(u);
    r.m_iDamageElement = ZTC::UnpackInt(u);
    r.m_iAttachment = ZTC::UnpackAttachmentID(u);
    r.m_bSilent = ZTC::UnpackBool(u);
    r.m_bSoundMasked = ZTC::UnpackBool(u);
    r.m_bFlag = ZTC::UnpackBool(u);
    r.m_bScoped = ZTC::UnpackBool(u);
    // Both were sent plus one in 16 bits: minus one, the low 8 bits.
    r.m_ucAttackType = static_cast<unsigned char>(ZTC::UnpackInt(u) & 0xFF);
    r.m_cShotLocation = static_cast<signed char>(static_cast<unsigned char>(ZTC::UnpackInt(u) & 0xFF));
    r.m_fShotDistance = ZTC::UnpackFloat(u);
    r.m_bForced = ZTC::UnpackBool(u);
    return ReadFields(u, static_cast<ZT_EntityDamage_Request&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyDirectional& r)
{
    r.m_xPosition = ZTC::UnpackVector(u);
    r.m_xDirection = ZTM::Normalised(ZTC::UnpackUnitVector(u));
    r.m_xNormal = ZTM::Normalised(ZTC::UnpackUnitVector(u));
    r.m_uEffectHash = ZTC::UnpackHashID(u);
    return ReadFields(u, static_cast<ZT_EntityDamage&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyToEntity& r)
{
    using R = ZT_EntityDamage_ApplyToEntity;
    r.m_uVictimGuid = ZTC::UnpackGuid(u);
    r.m_fHealthAfter = ZTC::UnpackDamageFloat(u);
    r.m_fDamageDealt = ZTC::UnpackDamageFloat(u);
    r.m_fImpulse = ZTC::UnpackFloat(u);
    r.m_uSurfaceTypeHash = ZTC::UnpackHashID(u);
    r.m_iHitElement = ZTC::UnpackInt(u);
    r.m_iDamageElement = ZTC::UnpackInt(u);
    r.m_uSkinElementFlags1 = ZTC::UnpackSkinElementFlags(u);
    r.m_uSkinElementFlags2 = ZTC::UnpackSkinElementFlags(u);
    r.m_iAttachment = ZTC::UnpackAttachmentID(u);
    r.m_fScoringDistance = ZTC::UnpackFloat(u);
    unsigned int uFlags = ZTC::UnpackBool(u) ? R::kusFlagSilent : 0u;
    uFlags |= ZTC::UnpackBool(u) ? R::kusFlagSoundMasked : 0u;
    uFlags |= ZTC::UnpackBool(u) ? R::kusFlagScoped : 0u;
    uFlags |= ZTC::UnpackBool(u) ? R::kusFlagIncapacitating : 0u;
    uFlags |= (static_cast<unsigned int>(ZTC::UnpackInt(u)) & 0xFu) << 4;
    uFlags |= (static_cast<unsigned int>(ZTC::UnpackInt(u)) & 0x3Fu) << 8;
    r.TakeCarriedFlags(static_cast<unsigned short>(uFlags));
    return ReadFields(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyExit_ToEntity& r)
{
    r.m_uExitEntityGuid = ZTC::UnpackGuid(u);
    r.m_uExitSurfaceHash = ZTC::UnpackHashID(u);
    return ReadFields(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_EntityDamage_ApplyToEnvironment& r)
{
    r.m_uMaterialHash = ZTC::UnpackHashID(u);
    r.m_usElement = static_cast<unsigned short>(ZTC::UnpackUInt(u));
    r.m_uEffectHash = ZTC::UnpackHashID(u);
    r.m_uCameraShakeHash = ZTC::UnpackHashID(u);
    // The directional tail carries the effect a second time.
    return ReadFields(u, static_cast<ZT_EntityDamage_ApplyDirectional&>(r));
}

[[gnu::always_inline]] inline bool ReadFields(Tolva_BitUnpacker& u, ZT_BulletTrail_Data& r)
{
    // The 6-bit count could say 63: a count past the record's points, or a
    // ricochet past the count, ends the read before any point is written.
    unsigned int const uCount = ZTC::UnpackUIntBits(u, 6);
    unsigned int const uRicochet = ZTC::UnpackUIntBits(u, 6);
    if (u.HasOverrun() || uCount > ZT_BulletTrail_Data::kuMaxPoints || uRicochet > uCount)
        return false;
    r.m_uPointCount = uCount;
    r.m_uRicochetIndex = uRicochet;
    r.m_xOrigin = ZTC::UnpackVector(u);
    for (unsigned int i = 0; i < uCount; ++i)
        r.m_axPoints[i] = i == 0 ? ZTC::UnpackPositionVector(u) : r.m_axPoints[i - 1] + ZTC::UnpackPositionVector(u);
    r.m_uTracerEffectHash = ZTC::UnpackHashID(u);
    r.m_uRicochetEffectHash = ZTC::UnpackHashID(u);
    r.m_fMuzzleVelocity = ZTC::UnpackFloat(u);
    r.m_uShooterGuid = ZTC::UnpackGuid(u);
    return !u.HasOverrun();
}
} // namespace
} // namespace ZT_EntityDamage_Messages_Local


void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage const& r)
{
    ZTC::PackDamageHash(p, r.m_uDamageTypeHash);
    ZTC::PackHashID(p, r.m_uItemHash);
    ZTC::PackGuid(p, r.m_uSourceGuid);
    ZTC::PackBool(p, r.m_bPlayerOwned);
    ZTC::PackGuid(p, r.m_uInstigatorGuid);
    ZTC::PackUIntBits(p, r.m_uAttackID, 32);
    ZTC::PackFloat(p, r.m_fDamage);
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_Request const& r)
{
    ZTC::PackHashID(p, r.m_uRequestHash);
    Pack(p, static_cast<ZT_EntityDamage const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_Request& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_RequestVictim const& r)
{
    ZTC::PackGuid(p, r.m_uVictimGuid);
    ZTC::PackVector(p, r.m_xPosition);
    ZTC::PackUnitVector(p, Normalised(r.m_xDirection));
    ZTC::PackUnitVector(p, Normalised(r.m_xNormal));
    ZTC::PackFloat(p, r.m_fImpulse);
    ZTC::PackHashID(p, r.m_uSurfaceTypeHash);
    ZTC::PackHashID(p, r.m_uEffectHash);
    ZTC::PackInt(p, r.m_iHitElement);
    ZTC::PackInt(p, r.m_iDamageElement);
    ZTC::PackAttachmentID(p, r.m_iAttachment);
    ZTC::PackBool(p, r.m_bSilent);
    ZTC::PackBool(p, r.m_bSoundMasked);
    ZTC::PackBool(p, r.m_bFlag);
    ZTC::PackBool(p, r.m_bScoped);
    ZTC::PackInt(p, r.m_ucAttackType);
    ZTC::PackInt(p, r.m_cShotLocation);
    ZTC::PackFloat(p, r.m_fShotDistance);
    ZTC::PackBool(p, r.m_bForced);
    // The request's own field, written here, just before the common ones.
    Pack(p, static_cast<ZT_EntityDamage_Request const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_RequestVictim& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyDirectional const& r)
{
    ZTC::PackVector(p, r.m_xPosition);
    ZTC::PackUnitVector(p, Normalised(r.m_xDirection));
    ZTC::PackUnitVector(p, Normalised(r.m_xNormal));
    ZTC::PackHashID(p, r.m_uEffectHash);
    Pack(p, static_cast<ZT_EntityDamage const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyDirectional& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyToEntity const& r)
{
    using R = ZT_EntityDamage_ApplyToEntity;
    ZTC::PackGuid(p, r.m_uVictimGuid);
    ZTC::PackDamageFloat(p, r.m_fHealthAfter);
    ZTC::PackDamageFloat(p, r.m_fDamageDealt);
    ZTC::PackFloat(p, r.m_fImpulse);
    ZTC::PackHashID(p, r.m_uSurfaceTypeHash);
    ZTC::PackInt(p, r.m_iHitElement);
    ZTC::PackInt(p, r.m_iDamageElement);
    ZTC::PackSkinElementFlags(p, r.m_uSkinElementFlags1);
    ZTC::PackSkinElementFlags(p, r.m_uSkinElementFlags2);
    ZTC::PackAttachmentID(p, r.m_iAttachment);
    ZTC::PackFloat(p, r.m_fScoringDistance);
    ZTC::PackBool(p, r.GetFlag(R::kusFlagSilent));
    ZTC::PackBool(p, r.GetFlag(R::kusFlagSoundMasked));
    ZTC::PackBool(p, r.GetFlag(R::kusFlagScoped));
    ZTC::PackBool(p, r.GetFlag(R::kusFlagIncapacitating));
    ZTC::PackInt(p, r.GetAttackType());
    ZTC::PackInt(p, r.GetShotLocation());
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyToEntity& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyExit_ToEntity const& r)
{
    ZTC::PackGuid(p, r.m_uExitEntityGuid);
    ZTC::PackHashID(p, r.m_uExitSurfaceHash);
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyExit_ToEntity& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_EntityDamage_ApplyToEnvironment const& r)
{
    ZTC::PackHashID(p, r.m_uMaterialHash);
    ZTC::PackUInt(p, r.m_usElement);
    ZTC::PackHashID(p, r.m_uEffectHash);
    ZTC::PackHashID(p, r.m_uCameraShakeHash);
    Pack(p, static_cast<ZT_EntityDamage_ApplyDirectional const&>(r));
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_EntityDamage_ApplyToEnvironment& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
    rxUnpacker = xReader;
    return bRead;
}

void ZT_EntityDamage_Messages::Pack(Tolva_BitPacker& p, ZT_BulletTrail_Data const& r)
{
    // A record past its limits is written within them, so the stream always
    // reads back; Send refuses such a record before it gets here.
    unsigned int const uCount = r.m_uPointCount < ZT_BulletTrail_Data::kuMaxPoints ? r.m_uPointCount
                                                                                   : ZT_BulletTrail_Data::kuMaxPoints;
    unsigned int const uRicochet = r.m_uRicochetIndex < uCount ? r.m_uRicochetIndex : uCount;
    ZTC::PackUIntBits(p, uCount, 6);
    ZTC::PackUIntBits(p, uRicochet, 6);
    ZTC::PackVector(p, r.m_xOrigin);
    Tolva_Vector_3 xPrevious;
    for (unsigned int i = 0; i < uCount; ++i)
        xPrevious = i == 0 ? PackPositionAndRebuild(p, r.m_axPoints[0])
                           : xPrevious + PackPositionAndRebuild(p, r.m_axPoints[i] - xPrevious);
    ZTC::PackHashID(p, r.m_uTracerEffectHash);
    ZTC::PackHashID(p, r.m_uRicochetEffectHash);
    ZTC::PackFloat(p, r.m_fMuzzleVelocity);
    ZTC::PackGuid(p, r.m_uShooterGuid);
}

bool ZT_EntityDamage_Messages::Unpack(Tolva_BitUnpacker& rxUnpacker, ZT_BulletTrail_Data& rxRecord)
{
    // A local reader stays in registers over the whole record.
    Tolva_BitUnpacker xReader = rxUnpacker;
    bool const bRead = ReadFields(xReader, rxRecord);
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
    return IsFiniteValue(r.m_fDamage) && IsFiniteValue(r.m_xPosition) && IsFiniteValue(r.m_xDirection) && IsFiniteValue(r.m_xNormal) &&
           IsFiniteValue(r.m_fImpulse) && IsFiniteValue(r.m_fShotDistance);
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEntity const& r)
{
    return IsDirectionalSound(r) && IsFiniteValue(r.m_fHealthAfter) && IsFiniteValue(r.m_fDamageDealt) && IsFiniteValue(r.m_fImpulse) &&
           IsFiniteValue(r.m_fScoringDistance);
}

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyExit_ToEntity const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_EntityDamage_ApplyToEnvironment const& r) { return IsDirectionalSound(r); }

bool ZT_EntityDamage_Messages::IsSound(ZT_BulletTrail_Data const& r)
{
    if (r.m_uPointCount > ZT_BulletTrail_Data::kuMaxPoints || r.m_uRicochetIndex > r.m_uPointCount)
        return false;
    if (!IsFiniteValue(r.m_xOrigin) || !IsFiniteValue(r.m_fMuzzleVelocity))
        return false;
    for (unsigned int i = 0; i < r.m_uPointCount; ++i)
        if (!IsFiniteValue(r.m_axPoints[i]))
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
