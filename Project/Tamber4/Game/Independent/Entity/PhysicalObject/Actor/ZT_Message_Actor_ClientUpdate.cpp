/*
 * Declares the replicated layout of an actor's client update and reads or writes two of its
 * values. Registration goes from the id check to a new Tolva_NetMsg, then through the
 * physical-object part, movement, timers and status in that order, each step running only if the
 * one before succeeded. The fields are described by byte offset into the record, so member layout
 * and registration must change together. The timer accessors share the per-player slots, and
 * RestoreDirection rebuilds a component that is not registered.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <cmath>

namespace ZT_Message_Actor_ClientUpdate_Local
{
namespace
{
typedef ZT_Message_Actor_ClientUpdate U;
constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
constexpr Tolva_NetMsg_ThresholdType kxDistance = TOLVA_NETMSG_THRESHOLD_DISTANCE;
constexpr float kfPi = 3.1415927f;

// One direction component in 8 bits over [-1, 1]. Spread evenly that is a step of about 0.008, so
// a rebuilt direction is only approximately the stored one.
bool Unit(Tolva_NetMsg* p, unsigned int uOffset)
{
    return p->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, uOffset, 32, 8, -1.0f, 1.0f, 1, kxDistance, 0.001f);
}
bool Ranged(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits, float fMin, float fMax, Tolva_NetMsg_ThresholdType e, float fThreshold)
{
    return p->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, uOffset, 32, uBits, fMin, fMax, 1, e, fThreshold);
}
// Spread evenly, 26 bits over 65535 give steps of about 0.001, in line with the threshold.
bool Time(Tolva_NetMsg* p, unsigned int uOffset) { return Ranged(p, uOffset, 26, 0.0f, 65535.0f, kxAny, 0.001f); }
// uMemoryBits is the member's width in the record, uBits the width registered for it. The unsigned
// char members pass 8, because 32 would also cover the bytes beside them.
bool Int(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits, unsigned int uMemoryBits = 32)
{
    return p->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, uOffset, uMemoryBits, uBits, 1, kxAny);
}
bool Bits(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits)
{
    return p->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, uOffset, 32, uBits, 0, kxAny, nullptr);
}
bool Guid(Tolva_NetMsg* p, unsigned int uOffset) { return p->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, uOffset, 32, 1, kxAny, 0.0f); }
bool Word(Tolva_NetMsg* p, unsigned int uOffset) { return p->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, uOffset, 32, 1, kxAny, 0.0f); }

// Fields 1-22: directions, movement, aim move, state bits, times, guid.
bool RegisterMovement(Tolva_NetMsg* p)
{
    // The order of this chain is the field order, and the first refusal ends it. Offset + 4 is a
    // vector's y and + 8 its z, which is why the facing line differs. The bit counts limit the
    // values: a movement speed has 2 bits, so 0 to 3, and state bits C has 13, so a flag at bit 13
    // or above needs a larger count here.
    return Unit(p, offsetof(U, m_xAimDirection)) && Unit(p, offsetof(U, m_xAimDirection) + 4) &&
           Unit(p, offsetof(U, m_xCameraDirection)) && Unit(p, offsetof(U, m_xCameraDirection) + 4) &&
           Unit(p, offsetof(U, m_xMovementDirection)) && Unit(p, offsetof(U, m_xMovementDirection) + 4) &&
           Unit(p, offsetof(U, m_xFacingDirection)) && Unit(p, offsetof(U, m_xFacingDirection) + 8) &&
           Int(p, offsetof(U, m_uMovementSpeed), 2) && Int(p, offsetof(U, m_uCoverState), 3) &&
           Int(p, offsetof(U, m_uDressingAnimation), 6) && Int(p, offsetof(U, m_uAimMoveVariant), 2) &&
           Ranged(p, offsetof(U, m_fAimMoveAngle), 9, -kfPi, kfPi, kxDistance, 0.015f) &&
           Unit(p, offsetof(U, m_fSlopeOrPitch)) && Bits(p, offsetof(U, m_uStateBitsA), 32) &&
           Bits(p, offsetof(U, m_uStateBitsB), 31) && Bits(p, offsetof(U, m_uStateBitsC), 13) &&
           Bits(p, offsetof(U, m_uDesignerFlags), 5) && Int(p, offsetof(U, m_ucControlBits), 2, 8) &&
           Time(p, offsetof(U, m_fCommandTime)) && Guid(p, offsetof(U, m_uPlayerInfoGuid)) &&
           Int(p, offsetof(U, m_uAlertState), 3);
}

// Fields 23-30: the four acquiring-timer pairs.
bool RegisterTimers(Tolva_NetMsg* p)
{
    for (unsigned int u = 0; u < U::kuPlayerSlots; ++u)
    {
        // Slot 2, for example, starts at 168 + 2 * 8 = 184, with its type 4 bytes later at 188.
        // Three bits hold types 0 to 7, which leaves room for the "none" type 4.
        unsigned int const uOffset = offsetof(U, m_axAcquiringTimers) + u * sizeof(U::AcquiringTimer);
        if (!Ranged(p, uOffset, 8, -1.0f, 1.0f, kxAny, 0.01f) || !Int(p, uOffset + 4, 3))
            return false;
    }
    return true;
}

// Fields 31-47: visibility, revival, head look and the equipment record.
bool RegisterStatus(Tolva_NetMsg* p)
{
    // The equipment record is registered as four 32-bit pieces at 252, 256, 260 and 264. They end
    // at 268, where the unregistered dressing parameter begins, so a change to that record's
    // layout must be matched here.
    unsigned int const uSync = offsetof(U, m_xSyncData);
    return Time(p, offsetof(U, m_fFlagPickUpTime)) && Ranged(p, offsetof(U, m_fLightScale), 10, -7.0f, 7.0f, kxAny, 0.01f) &&
           Ranged(p, offsetof(U, m_fLowVisibilityScale), 8, -1.0f, 1.0f, kxAny, 0.01f) &&
           Ranged(p, offsetof(U, m_fAwareness), 8, -1.0f, 1.0f, kxAny, 0.01f) && Guid(p, offsetof(U, m_uBestThreatGuid)) &&
           Time(p, offsetof(U, m_fBleedOutEndTime)) && Time(p, offsetof(U, m_fReviveEndTime)) &&
           Int(p, offsetof(U, m_uReviveVariation), 7) && Guid(p, offsetof(U, m_uReviverGuid)) &&
           Int(p, offsetof(U, m_ucVariation), 8, 8) && Int(p, offsetof(U, m_ucLastKnownPositionState), 3, 8) &&
           Int(p, offsetof(U, m_uHeadLookState), 3) &&
           p->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, offsetof(U, m_xHeadLookDirection), 96, 1, kxDistance, 0.0001f) &&
           Word(p, uSync) && Bits(p, uSync + 4, 32) && Word(p, uSync + 8) && Bits(p, uSync + 12, 32);
}
} // namespace
} // namespace ZT_Message_Actor_ClientUpdate_Local

bool ZT_Message_Actor_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usSubID)
{
    if (usMsgID != kusMsgID)
        return false;
    auto* const pxType = new Tolva_NetMsg(usMsgID, usSubID, kuFieldSlots, kuPayloadBytes);
    bool const bRegistered = RegisterFields(pxType);
    // Registration is closed even when a field was refused; the result was kept beforehand and is
    // still returned.
    pxType->EndRegistration();
    return bRegistered;
}

bool ZT_Message_Actor_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using namespace ZT_Message_Actor_ClientUpdate_Local;
    // The null test must come first, as the later calls use the pointer. The physical-object part
    // lies at offset 0, so offsets counted from its own start also hold in the whole record.
    return pxType && ZT_Message_ActorPhysicalObject_ClientUpdate::RegisterFields(pxType) && RegisterMovement(pxType) &&
           RegisterTimers(pxType) && RegisterStatus(pxType);
}

// The type is stored unchecked, while its field has only 3 bits, so callers must keep it within 0
// to 7. A call with (1.5, 999, 2) stores (1.0, 2) in all four slots.
void ZT_Message_Actor_ClientUpdate::SetPlayerAcquiringTimer(float fTimer, unsigned int uPlayerGuid, unsigned int uType)
{
    // NaN stays out of the record: it reads as no time at all.
    float const fClamped = fTimer > 1.0f ? 1.0f : fTimer > 0.0f ? fTimer : 0.0f;
    if (uPlayerGuid == kuNoGuid)
    {
        for (AcquiringTimer& rxTimer : m_axAcquiringTimers)
            rxTimer = AcquiringTimer{fClamped, uType};
        return;
    }
    // The index is tested at both ends before use, since a negative one would otherwise address
    // memory ahead of the array.
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
    if (iSlot >= 0 && iSlot < static_cast<int>(kuPlayerSlots))
        m_axAcquiringTimers[iSlot] = AcquiringTimer{fClamped, uType};
}

ZT_Message_Actor_ClientUpdate::AcquiringTimer ZT_Message_Actor_ClientUpdate::GetPlayerAcquiringTimer(unsigned int uPlayerGuid) const
{
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
    if (iSlot < 0 || iSlot >= static_cast<int>(kuPlayerSlots))
        return AcquiringTimer{};
    return m_axAcquiringTimers[iSlot];
}

// For x = 0.6 and y = 0 the square left over is 0.64, so z is 0.8, or -0.8 when the flag is false.
Tolva_Vector_3 ZT_Message_Actor_ClientUpdate::RestoreDirection(float fX, float fY, bool bZNotNegative)
{
    float const fSquare = 1.0f - fX * fX - fY * fY;
    // Rounded inputs can exceed unit length: 0.8 and 0.61 leave -0.0121, whose root would be NaN,
    // so z becomes 0 instead.
    float const fZ = fSquare > 0.0f ? std::sqrt(fSquare) : 0.0f;
    return Tolva_Vector_3(fX, fY, bZNotNegative ? fZ : -fZ);
}
