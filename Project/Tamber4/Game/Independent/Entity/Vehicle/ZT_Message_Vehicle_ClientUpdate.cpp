/*
 * Describes each vehicle kind's update record to the network layer and fills those records from
 * facts gathered beforehand. Registration and filling never call each other; what ties them is the
 * byte layout, so an offset, an encoding or a field count changed on one side has to match the
 * record struct. Both follow the same path: the common 116-byte vehicle part at offset 0 first,
 * then the kind's own fields from byte 116. Per-player data goes through one slot lookup by guid,
 * used for writing and for reading the acquiring timers. Filling leaves alone whatever the facts
 * don't cover, so it counts on a freshly constructed record for sensible defaults.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

namespace ZT_Message_Vehicle_ClientUpdate_Local
{
namespace
{
typedef ZT_Message_Vehicle_ClientUpdate V;
constexpr Tolva_NetMsg_ThresholdType kxAny = TOLVA_NETMSG_THRESHOLD_ANY_CHANGE;
constexpr Tolva_NetMsg_ThresholdType kxDistance = TOLVA_NETMSG_THRESHOLD_DISTANCE;
// These two are masks tested against uEntityDataFlags, while kuSightingAcquired below is a whole
// state value compared for equality.
constexpr unsigned int kuEntityDataAcquired = 0x08;
constexpr unsigned int kuEntityDataFlag10 = 0x10;
constexpr unsigned int kuSightingAcquired = 3;

// Offsets are in bytes but sizes are in bits: 32 is the float's size in the record, uBits the
// width it is sent with. The range and width together set the precision. Unit's 8 bits over [-1,
// 1] give steps of about 0.008, and Angle's 10 bits over [-7, 7] steps of about 0.014.
bool Ranged(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits, float fMin, float fMax, float fThreshold)
{
    return p->RegisterFloatFieldBits(nullptr, TOLVA_NETMSG_FIELD_RANGED_FLOAT, uOffset, 32, uBits, fMin, fMax, 1, kxAny, fThreshold);
}
bool Unit(Tolva_NetMsg* p, unsigned int uOffset) { return Ranged(p, uOffset, 8, -1.0f, 1.0f, 0.01f); }
bool Int(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits)
{
    return p->RegisterIntFieldBits(nullptr, TOLVA_NETMSG_FIELD_INT_BITS, uOffset, 32, uBits, 1, kxAny);
}
bool Word(Tolva_NetMsg* p, unsigned int uOffset) { return p->RegisterField(nullptr, TOLVA_NETMSG_FIELD_UINT32, uOffset, 32, 1, kxAny, 0.0f); }
// uBits is the number of flags sent, not a mask. The vehicle flags word passes kuFlagBits, 12,
// because its highest flag is bit 11; a new flag at bit 12 needs that count raised too.
bool Bits(Tolva_NetMsg* p, unsigned int uOffset, unsigned int uBits)
{
    return p->RegisterBitfieldFieldBits(nullptr, TOLVA_NETMSG_FIELD_BITFIELD, uOffset, 32, uBits, 0, kxAny, nullptr);
}
// Registers three consecutive floats as one field, hence 96 bits. It counts once towards a
// record's field count, and unlike the other helpers it uses the distance threshold.
bool Direction(Tolva_NetMsg* p, unsigned int uOffset)
{
    return p->RegisterField(nullptr, TOLVA_NETMSG_FIELD_COMPRESSED_POSITION, uOffset, 96, 1, kxDistance, 0.0001f);
}
bool Angle(Tolva_NetMsg* p, unsigned int uOffset) { return Ranged(p, uOffset, 10, -7.0f, 7.0f, 0.01f); }
// The movement angle, target turn direction and brain velocity.
bool Steering(Tolva_NetMsg* p, unsigned int uOffset) { return Angle(p, uOffset) && Direction(p, uOffset + 4) && Direction(p, uOffset + 16); }
// Two fields in 8 bytes, in the order of ZT_Message_Vehicle_TurretAnim: the time, then the left
// word at +4.
bool TurretAnim(Tolva_NetMsg* p, unsigned int uOffset) { return Unit(p, uOffset) && Word(p, uOffset + 4); }
bool Sync(Tolva_NetMsg* p, unsigned int uOffset) { return Word(p, uOffset) && Bits(p, uOffset + 4, 32); }

// Makes the replicated type of (168, class), registers the common fields and
// then the kind's; false for another message id or a refused field.
template <class Kind, class Extension>
bool RegisterKind(unsigned short usMsgID, unsigned short usClassID, Extension&& extension)
{
    // Tested before anything is allocated, so a foreign message id leaves no half-made type
    // behind.
    if (usMsgID != V::kusMsgID)
        return false;
    // kuFieldCount has to equal the number of register calls that follow. The common part makes
    // 24: 8 for the physical object, 6 from speed to flags, 8 for four timer pairs, then alert
    // state and threat guid. A truck adds 3 for steering and 1 for its bit, giving 28.
    Tolva_NetMsg* const pxType = new Tolva_NetMsg(usMsgID, usClassID, Kind::kuFieldCount, sizeof(Kind));
    // The && stops at the first refusal, so the kind's fields are not tried once a common one has
    // failed. EndRegistration still runs in either case, and the result is reported afterwards.
    bool const bOk = V::RegisterFields(pxType) && extension(pxType);
    pxType->EndRegistration();
    return bOk;
}

// With bVelocity false the record keeps the velocity it already had; the angle and turn direction
// are copied regardless.
void FillSteering(ZT_Message_Vehicle_Steering& rxOut, ZT_Message_Vehicle_KindFacts const& rxKind, bool bVelocity)
{
    rxOut.fMovementAngle = rxKind.fMovementAngle;
    rxOut.xTargetTurnDirection = rxKind.xTargetTurnDirection;
    if (bVelocity)
        rxOut.xBrainVelocity = rxKind.xBrainVelocity;
}
void FillTurretAnim(ZT_Message_Vehicle_TurretAnim& rxOut, ZT_Message_Vehicle_KindFacts const& rxKind)
{
    rxOut.fTime = rxKind.fTurretAnimTime;
    rxOut.uLeft = rxKind.uTurretAnimLeft;
}
// uSet must be 0 or 1, the size of both fact arrays. A set that doesn't exist leaves the word
// untouched, which is zero in a fresh record.
void FillSync(ZT_Message_Vehicle_SyncWord& rxOut, ZT_Message_Vehicle_KindFacts const& rxKind, unsigned int uSet)
{
    if (rxKind.abHasSyncSet[uSet])
        rxOut = rxKind.axSync[uSet];
}

// One player's acquiring pair and flags from what the vehicle knows of it.
void FillPlayer(V& rxUpdate, ZT_Message_Vehicle_PlayerFacts const& rxPlayer)
{
    // These defaults stand when neither source below knows the player. SetPlayerAcquiringTimer
    // clamps 1e30 to 1, so such a player is stored as timer 1 with type 4.
    bool bAcquired = false;
    float fTimer = V::kfNoTimer;
    unsigned int uType = V::kuNoTimerType;
    // Entity data marked acquired wins over a sighting record, which is then not consulted. The
    // type stays 4 here, so an acquired player is stored as (0, 4) when it could be seen and (1,
    // 4) when not; kuFlagAcquired tells it from an unknown one.
    if (rxPlayer.bEntityData && (rxPlayer.uEntityDataFlags & kuEntityDataAcquired))
    {
        rxUpdate.uFlags |= V::kuFlagKnowsAPlayer;
        bAcquired = true;
        fTimer = rxPlayer.bCouldSee ? 0.0f : 1.0f;
    }
    else if (rxPlayer.bSightingRecord)
    {
        // Any non-zero state counts as knowing the player, but only state 3 counts as acquired.
        // State 2, for example, sets bit 0 and leaves bit 8 alone.
        if (rxPlayer.uSightingState != 0)
            rxUpdate.uFlags |= V::kuFlagKnowsAPlayer;
        bAcquired = rxPlayer.uSightingState == kuSightingAcquired;
        // The raw state becomes the timer's type, which is sent as a 3-bit integer.
        uType = rxPlayer.uSightingState;
        fTimer = rxPlayer.fSightingTimer;
    }
    // The flag belongs to the vehicle, not to a player: FillPlayer only ever adds bits, so one
    // acquired player is enough to set it and later players can't clear it.
    if (bAcquired)
        rxUpdate.uFlags |= V::kuFlagAcquired;
    // Tested apart from the branches above, so it is set even when the timer came from the
    // sighting record.
    if (rxPlayer.bEntityData && (rxPlayer.uEntityDataFlags & kuEntityDataFlag10))
        rxUpdate.uFlags |= V::kuFlagEntityData10;
    // Only slots 0 to 3 have a could-see bit: a higher index would land on
    // the awareness, driver and moving bits.
    if (rxPlayer.bCouldSee && rxPlayer.iAwarenessIndex >= 0 && rxPlayer.iAwarenessIndex < static_cast<int>(V::kuPlayerSlots))
        rxUpdate.uFlags |= 1u << (V::kuFlagCouldSeeShift + rxPlayer.iAwarenessIndex);
    // The timer's slot comes from the guid, whereas the could-see bit above uses the awareness
    // index. The guid must be a real one: 999, the default in the facts, would overwrite all four
    // slots.
    rxUpdate.SetPlayerAcquiringTimer(fTimer, rxPlayer.uPlayerGuid, uType);
}

unsigned int Bit(bool b, unsigned int uBit) { return b ? uBit : 0u; }

// The common record, then whichever of the kind's fields its record has.
// bVelocity: the steering's brain velocity is written.
template <class Kind>
void FillKind(Kind& r, Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
              ZT_Message_Vehicle_KindFacts const& rxKind, bool bVelocity)
{
    // Each later block is compiled in only if the record has a member of that exact name. A new
    // kind gets its fields filled just by using these names; a member under another name is
    // skipped without an error.
    r.xVehicle.FillVehicle(pxObject, rxFacts);
    if constexpr (requires { r.xSteering; })
        FillSteering(r.xSteering, rxKind, bVelocity);
    if constexpr (requires { r.xTurretAnim; })
        FillTurretAnim(r.xTurretAnim, rxKind);
    if constexpr (requires { r.xMGAimDirection; })
        r.xMGAimDirection = rxKind.xMGAimDirection;
    if constexpr (requires { r.xTurretAimDirection; })
        r.xTurretAimDirection = rxKind.xTurretAimDirection;
    // Stores exactly 0 or 1, matching the single bit registered for this word.
    if constexpr (requires { r.uBits; })
        r.uBits = rxKind.bKindFlag ? 1u : 0u;
    if constexpr (requires { r.xSync; })
        FillSync(r.xSync, rxKind, 0);
    // Records with an array carry both equipment sets; those with a lone xSync carry set 0 only.
    if constexpr (requires { r.axSync; })
    {
        FillSync(r.axSync[0], rxKind, 0);
        FillSync(r.axSync[1], rxKind, 1);
    }
}
} // namespace
} // namespace ZT_Message_Vehicle_ClientUpdate_Local

// Uses offsets within the common record directly on every kind's type. That works because xVehicle
// sits at offset 0 in each kind, and xPhysicalObject at offset 0 in the common record; moving
// either would shift every field registered here.
bool ZT_Message_Vehicle_ClientUpdate::RegisterFields(Tolva_NetMsg* pxType)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    if (!pxType || !ZT_Message_VehiclePhysicalObject_ClientUpdate::RegisterFields(pxType))
        return false;
    bool bOk = Ranged(pxType, offsetof(V, fSpeed), 26, 0.0f, 65535.0f, 0.001f) && Int(pxType, offsetof(V, uMovementState), 3) &&
               Unit(pxType, offsetof(V, fTrackDrive)) && Word(pxType, offsetof(V, uSpareWord)) &&
               Word(pxType, offsetof(V, uPassengerCount)) && Bits(pxType, offsetof(V, uFlags), kuFlagBits);
    for (unsigned int u = 0; bOk && u < kuPlayerSlots; ++u)
    {
        // Each slot is 8 bytes, the timer and then its type at +4. Slot 2 has its timer at 76 + 2
        // * 8 = 92 and its type at 96.
        unsigned int const uOffset = offsetof(V, axAcquiringTimers) + u * sizeof(AcquiringTimer);
        bOk = Unit(pxType, uOffset) && Int(pxType, uOffset + 4, 3);
    }
    return bOk && Int(pxType, offsetof(V, uAlertState), 3) &&
           pxType->RegisterField(nullptr, TOLVA_NETMSG_FIELD_GUID, offsetof(V, uBestThreatGuid), 32, 1, kxAny, 0.0f);
}

bool ZT_Message_Vehicle_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    // The common record has nothing beyond byte 116, so its extension registers nothing and simply
    // succeeds.
    return ZT_Message_Vehicle_ClientUpdate_Local::RegisterKind<ZT_Message_Vehicle_ClientUpdate>(usMsgID, usClassID,
                                                                                               [](Tolva_NetMsg*) { return true; });
}

void ZT_Message_Vehicle_ClientUpdate::FillVehicle(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    // A null object is allowed: its part keeps its present contents and the rest is still filled.
    if (pxObject)
        xPhysicalObject.FillPhysicalObject(pxObject);
    // Without a brain everything from the speed on stays as it was, so a fresh record goes out
    // with zero flags, threat guid 999 and timers of (0, 4).
    if (!rxFacts.bHasBrain)
        return;
    fSpeed = rxFacts.fSpeed;
    fTrackDrive = rxFacts.fTrackDrive;
    uMovementState = rxFacts.uMovementState;
    uSpareWord = rxFacts.uSpareWord;
    uPassengerCount = rxFacts.uPassengerCount;
    // A plain assignment that drops earlier flags, so it has to come before the FillPlayer calls,
    // which add their bits to this word.
    uFlags = Bit(rxFacts.bDriverKilled, kuFlagDriverKilled) | Bit(rxFacts.bMainGunnerKilled, kuFlagMainGunnerKilled) |
             Bit(rxFacts.bAwarenessMeter, kuFlagAwarenessMeter) | Bit(rxFacts.bDestroyed, kuFlagDestroyed);
    uAlertState = rxFacts.uAlertState;
    uBestThreatGuid = rxFacts.uBestThreatGuid;
    // While the target is a shoot-at entity no player is looked at: the timers and the player
    // flags keep the values they have at this point.
    if (!rxFacts.bTargetIsShootAtEntity)
    {
        if (rxFacts.bHasKnowledge)
        {
            // Caps the count at the size of axPlayers, so a count of 6 would read four entries and
            // not run past the array.
            unsigned int const uPlayers = rxFacts.uNumPlayers < ZT_Message_Vehicle_Facts::kuMaxPlayers ? rxFacts.uNumPlayers
                                                                                                      : ZT_Message_Vehicle_Facts::kuMaxPlayers;
            for (unsigned int u = 0; u < uPlayers; ++u)
                FillPlayer(*this, rxFacts.axPlayers[u]);
        }
        else
            SetPlayerAcquiringTimer(kfNoTimer, kuNoGuid, kuNoTimerType);
    }
    // Bit 7 is cleared first, so its final value depends on bMoving alone, whatever was put in the
    // word before.
    uFlags = (uFlags & ~kuFlagMoving) | Bit(rxFacts.bMoving, kuFlagMoving);
}

// Clamps before storing, for one slot or for all: 1.7 becomes 1, -0.2 becomes 0, and the 1e30 of
// kfNoTimer becomes 1. "No timer" can therefore be recognised in the record only by type 4, not by
// the time.
void ZT_Message_Vehicle_ClientUpdate::SetPlayerAcquiringTimer(float fTimer, unsigned int uPlayerGuid, unsigned int uType)
{
    // NaN stays out of the record: it reads as no time at all.
    float const fClamped = fTimer > 1.0f ? 1.0f : fTimer > 0.0f ? fTimer : 0.0f;
    if (uPlayerGuid == kuNoGuid)
    {
        for (AcquiringTimer& rxTimer : axAcquiringTimers)
            rxTimer = AcquiringTimer{fClamped, uType};
        return;
    }
    // A guid whose index is negative or above 3 is dropped silently, which keeps the write inside
    // the four slots.
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
    if (iSlot >= 0 && iSlot < static_cast<int>(kuPlayerSlots))
        axAcquiringTimers[iSlot] = AcquiringTimer{fClamped, uType};
}

// Uses the same guid lookup as the setter, so it reads the slot that was written. Guid 999 gets no
// special treatment here; it goes through the lookup like any other.
ZT_Message_Vehicle_ClientUpdate::AcquiringTimer ZT_Message_Vehicle_ClientUpdate::GetPlayerAcquiringTimer(unsigned int uPlayerGuid) const
{
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uPlayerGuid);
    if (iSlot < 0 || iSlot >= static_cast<int>(kuPlayerSlots))
        return AcquiringTimer{};
    return axAcquiringTimers[iSlot];
}

// -- The kinds ---------------------------------------------------------------------

bool ZT_Message_Truck_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    // Steering takes bytes 116 to 143, so the dismounted bit follows at 144. The literal offsets
    // have to agree with the struct's members.
    return RegisterKind<ZT_Message_Truck_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) { return Steering(p, 116) && Bits(p, 144, 1); });
}

void ZT_Message_Truck_ClientUpdate::FillTruck(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
                                              ZT_Message_Vehicle_KindFacts const& rxKind)
{
    // The truck copies the brain velocity from the facts even when bHasBrain is false.
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, true);
}

bool ZT_Message_PassengerCar_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_PassengerCar_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) { return Steering(p, 116); });
}

void ZT_Message_PassengerCar_ClientUpdate::FillPassengerCar(Tolva_ServerEntity_PhysicalObject const* pxObject,
                                                            ZT_Message_Vehicle_Facts const& rxFacts, ZT_Message_Vehicle_KindFacts const& rxKind)
{
    // Without a brain the velocity is left alone, but the angle and turn direction are still
    // copied.
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, rxFacts.bHasBrain);
}

bool ZT_Message_Motorbike_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_Motorbike_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) { return Steering(p, 116); });
}

void ZT_Message_Motorbike_ClientUpdate::FillMotorbike(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
                                                      ZT_Message_Vehicle_KindFacts const& rxKind)
{
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, rxFacts.bHasBrain);
}

bool ZT_Message_Tank_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_Tank_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) {
        // No steering here, so the turret pair starts right at 116. The MG direction comes before
        // the turret direction, the reverse of the armoured car, and the count is 24 + 2 + 1 + 1 +
        // 1 + 2 + 2 = 33.
        return TurretAnim(p, 116) && Direction(p, 124) && Direction(p, 136) && Bits(p, 148, 1) && Sync(p, 152) && Sync(p, 160);
    });
}

void ZT_Message_Tank_ClientUpdate::FillTank(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
                                            ZT_Message_Vehicle_KindFacts const& rxKind)
{
    // The tank's record has no xSteering, so the false passed for the velocity has no effect.
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, false);
}

bool ZT_Message_ArmouredCar_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_ArmouredCar_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) {
        // The turret direction is at 152 and the MG direction at 164. FillKind assigns them by
        // member name, so the swapped order matters only to these offsets.
        return Steering(p, 116) && TurretAnim(p, 144) && Direction(p, 152) && Direction(p, 164) && Sync(p, 176) && Sync(p, 184);
    });
}

void ZT_Message_ArmouredCar_ClientUpdate::FillArmouredCar(Tolva_ServerEntity_PhysicalObject const* pxObject,
                                                          ZT_Message_Vehicle_Facts const& rxFacts, ZT_Message_Vehicle_KindFacts const& rxKind)
{
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, rxFacts.bHasBrain);
}

bool ZT_Message_HalfTrack_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_HalfTrack_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) {
        // One sync word only, at 164 to 171, which ends the 172-byte record.
        return Steering(p, 116) && TurretAnim(p, 144) && Direction(p, 152) && Sync(p, 164);
    });
}

void ZT_Message_HalfTrack_ClientUpdate::FillHalfTrack(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
                                                      ZT_Message_Vehicle_KindFacts const& rxKind)
{
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, true);
}

bool ZT_Message_AntiGrav_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_AntiGrav_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) {
        // Same as the half-track up to 164, where the off-the-ground word pushes the sync word
        // back to 168.
        return Steering(p, 116) && TurretAnim(p, 144) && Direction(p, 152) && Bits(p, 164, 1) && Sync(p, 168);
    });
}

void ZT_Message_AntiGrav_ClientUpdate::FillAntiGravVehicle(Tolva_ServerEntity_PhysicalObject const* pxObject,
                                                           ZT_Message_Vehicle_Facts const& rxFacts, ZT_Message_Vehicle_KindFacts const& rxKind)
{
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, rxFacts.bHasBrain);
}

bool ZT_Message_GunEmplacement_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    using namespace ZT_Message_Vehicle_ClientUpdate_Local;
    return RegisterKind<ZT_Message_GunEmplacement_ClientUpdate>(usMsgID, usClassID, [](Tolva_NetMsg* p) {
        // The tank's layout up to 152, but with a single sync word, so the record ends at 160
        // bytes and has two fields fewer.
        return TurretAnim(p, 116) && Direction(p, 124) && Direction(p, 136) && Bits(p, 148, 1) && Sync(p, 152);
    });
}

void ZT_Message_GunEmplacement_ClientUpdate::FillGunEmplacement(Tolva_ServerEntity_PhysicalObject const* pxObject,
                                                                ZT_Message_Vehicle_Facts const& rxFacts, ZT_Message_Vehicle_KindFacts const& rxKind)
{
    ZT_Message_Vehicle_ClientUpdate_Local::FillKind(*this, pxObject, rxFacts, rxKind, false);
}

bool ZT_Message_Goliath_ClientUpdate::RegisterFields(unsigned short usMsgID, unsigned short usClassID)
{
    // Registers the type with the common record's size and field count. This holds only while
    // xVehicle is the sole member; a field added to the Goliath needs its own RegisterKind call.
    return ZT_Message_Vehicle_ClientUpdate::RegisterFields(usMsgID, usClassID);
}

// The kind facts are ignored, since the record has nowhere to put them.
void ZT_Message_Goliath_ClientUpdate::FillGoliath(Tolva_ServerEntity_PhysicalObject const* pxObject, ZT_Message_Vehicle_Facts const& rxFacts,
                                                  ZT_Message_Vehicle_KindFacts const&)
{
    xVehicle.FillVehicle(pxObject, rxFacts);
}
