/*
 * Builds a client vehicle from its create data and blueprint, keeps it in a table by guid, and
 * answers damage, awareness and turret queries from the state it holds. The create stream fills
 * the flags, weak spots and passengers; PostCreateInitialise then reads them to decide on body,
 * animation handler, attachments, movement effect and sounds, so it has to come after. A destroyed
 * vehicle stays registered but is hidden and gets no attachments, effect or sounds. Guid 999
 * stands for nobody, and a handle of -1 for an effect not made.
 */
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientVehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationHandler.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace ZT_ClientEntity_Vehicle_Local
{
namespace
{
// Large but finite on purpose: IsFinite accepts it, and weighting it by 0 while blending gives 0,
// where infinity would give NaN.
constexpr float kfNoTimer = 1e30f;

// Built on first use, so a vehicle constructed before this file's statics are set up still finds
// its table.
Tolva_EntityHashTable<ZT_ClientEntity_Vehicle>& Vehicles()
{
    // Never destroyed: entities may outlive the statics of this file.
    static Tolva_EntityHashTable<ZT_ClientEntity_Vehicle>* const s_pxList = new Tolva_EntityHashTable<ZT_ClientEntity_Vehicle>(16);
    return *s_pxList;
}

} // namespace
} // namespace ZT_ClientEntity_Vehicle_Local

// Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so the most derived class
// initialises them. Each kind therefore repeats both with its own class ID, and the values given
// here count only for a plain vehicle.
ZT_ClientEntity_Vehicle::ZT_ClientEntity_Vehicle(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), ZT_ClientEntity_PhysicalObject(usClassID, uGuid)
{
    SetBlueprint(kuBlueprintType, 0);
    using ZT_ClientEntity_Vehicle_Local::kfNoTimer;
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Starts the timers from one "no timer" sample, so a read before the first update finds 1e30
    // in all four slots. A clock that is negative or NaN fails the comparison and starts at 0.
    m_xTimerInterpolator.ResetTo(TimerSet{{kfNoTimer, kfNoTimer, kfNoTimer, kfNoTimer}}, fNow > 0.0f ? fNow : 0.0f);
    CreateAttachmentManager();
    ZT_ClientEntity_Vehicle_Local::Vehicles().AddEntity(this);
}

bool ZT_ClientEntity_Vehicle::TimerSet::IsFinite() const
{
    // One bad timer condemns the whole set, since the four are sampled and blended together.
    return std::isfinite(afTimers[0]) && std::isfinite(afTimers[1]) && std::isfinite(afTimers[2]) && std::isfinite(afTimers[3]);
}

ZT_ClientEntity_Vehicle::~ZT_ClientEntity_Vehicle()
{
    StopAllSounds();
    m_pxAnimationHandler.reset();
    StopShake();
    // Only a handle of 0 or more names an effect; -1 means none was made, for instance because the
    // marker was not found.
    if (m_iMovementEffect >= 0)
        ZT_ClientVehicle_Neighbours::Get().DestroyEffect(m_iMovementEffect);
    ZT_ClientEntity_Vehicle_Local::Vehicles().InternalErase(GetGuid(), this);
}

// Returns null for a message other than the create message, for one without payload, and when the
// allocation fails, so the caller has to test the result.
Tolva_Entity* ZT_ClientEntity_Vehicle::Create(unsigned short usClassID, Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_Vehicle* const pxVehicle = new (std::nothrow) ZT_ClientEntity_Vehicle(usClassID, pxMessage->uEntityGuid);
    if (pxVehicle)
        pxVehicle->HandleMessage(pxMessage);
    return pxVehicle;
}

ZT_ClientEntity_Vehicle* ZT_ClientEntity_Vehicle::Find(unsigned int uGuid) { return ZT_ClientEntity_Vehicle_Local::Vehicles().FindEntity(uGuid, true); }

Tolva_EntityHashTable<ZT_ClientEntity_Vehicle> const& ZT_ClientEntity_Vehicle::GetList() { return ZT_ClientEntity_Vehicle_Local::Vehicles(); }

void ZT_ClientEntity_Vehicle::ListGuids(std::vector<unsigned int>& rauOut)
{
    rauOut.clear();
    ZT_ClientEntity_Vehicle_Local::Vehicles().ForEach([&rauOut](ZT_ClientEntity_Vehicle* pxVehicle) { rauOut.push_back(pxVehicle->GetGuid()); });
}

void ZT_ClientEntity_Vehicle::UpdateMaterialResponseOverrides()
{
    for (Tolva_EntityHashTable_It<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle_Local::Vehicles(), true); xIt.GetCurrent(); xIt.Next())
        xIt.GetCurrent()->RefreshMaterialResponseOverrides();
}

// -- Creation ---------------------------------------------------------------------

bool ZT_ClientEntity_Vehicle::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // The stream holds a byte count, that many bytes for the physical object, then the vehicle's
    // record. All of it is read into locals before any member is touched, which is how a stream
    // cut short leaves the vehicle unchanged.
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    ZT_Vehicle_ClientCreateData xData;
    // The count is checked against the stream before the buffer is sized by it; otherwise a
    // damaged count such as 0xFFFFFFFF would ask for 4 GB.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xData.Read(xIn);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: create data cut short or damaged; vehicle unchanged\n", GetGuid());
        return false;
    }
    // A count of 0 means there is no physical-object part; the base is then not asked and the
    // vehicle's record still applies.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    // Comes last so that a refusal by the base leaves the vehicle's own fields as they were.
    ApplyCreateData(xData);
    return true;
}

void ZT_ClientEntity_Vehicle::ApplyCreateData(ZT_Vehicle_ClientCreateData const& rxData)
{
    m_bDestroyed = rxData.bDestroyed;
    // Despite its name, uSpareWord holds the destroyed-wheels mask, one bit per entry of
    // kauWheelAttachHashes: 5 marks wheels 0 and 2.
    m_uDestroyedWheels = rxData.uSpareWord;
    m_bDriverKilled = rxData.bDriverKilled;
    m_bMainGunnerKilled = rxData.bMainGunnerKilled;
    m_bStatic = rxData.bStatic;
    m_bHatchOpen = rxData.bHatchOpen;
    m_bViewSlotOpen = rxData.bViewSlotOpen;
    // Emptied first so that applying create data again replaces the weak spots instead of adding a
    // second set.
    m_axWeakSpots.clear();
    for (ZT_Vehicle_ClientCreateData::WeakSpot const& rxSpot : rxData.axWeakSpots)
        m_axWeakSpots.push_back(WeakSpot{rxSpot.uHash, rxSpot.uContainerState, rxSpot.fHealth});
    // The size is that of the destination, so the record's array must stay at least as long; the
    // same holds for the two copies below.
    std::memcpy(m_abWheelDestroyedOnCreation, rxData.abWheelDestroyed, sizeof m_abWheelDestroyedOnCreation);
    m_bForcedTurret = rxData.bForcedTurret;
    std::memcpy(m_afForcedTurretTimes, rxData.afForcedTurretTimes, sizeof m_afForcedTurretTimes);
    m_bUsingIdleBehaviour = rxData.bUsingIdleBehaviour;
    std::memcpy(m_auPassengerGuids, rxData.auPassengerGuids, sizeof m_auPassengerGuids);
    // A vehicle that arrives already destroyed needs no updates and must not show. Render and
    // PostCreateInitialise test the same flag.
    if (m_bDestroyed)
    {
        RemoveFromUpdateableList();
        SetInvisibleFlag(true);
    }
}

void ZT_ClientEntity_Vehicle::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ClientEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    // Only the low eight bits are kept, so a blueprint value of 260 would become type 4.
    m_ucVehicleType = static_cast<unsigned char>(rxBlueprint.GetParameterAsInt(kuParamVehicleType, 0));
    m_uEnemyTitle = rxBlueprint.GetParameterAsHash(kuParamEnemyTitle, 0);
    m_uShakeHash = rxBlueprint.GetParameterAsHash(kuParamShake, 0);
    SetEnemyType(static_cast<unsigned char>(rxBlueprint.GetParameterAsInt(kuParamEnemyType, 8)));
    // These fallbacks equal the members' initial values, so a blueprint without the parameters
    // leaves the limits at 10, 1 and 1. Change both places together.
    m_fMaxVelocity = rxBlueprint.GetParameterAsFloat(kuParamMaxVelocity, 10.0f);
    m_fMaxAngularVelocity = rxBlueprint.GetParameterAsFloat(kuParamMaxAngularVelocity, 1.0f);
    m_fFullLoadTurnRate = rxBlueprint.GetParameterAsFloat(kuParamFullLoadTurnRate, 1.0f);
    m_fEngineSoundOffset = rxBlueprint.GetParameterAsFloat(kuParamEngineSoundOffset, 0.0f);
    m_uEB170619 = rxBlueprint.GetParameterAsHash(kuParamEB170619, 0);
    m_bAlwaysCompoundPhysics = rxBlueprint.GetParameterAsBool(kuParamUseCompoundPhysics, false);
    m_bCompoundPhysicsAllowed = rxBlueprint.GetParameterAsBool(kuParamCompoundPhysicsAllowed, false);
    m_bHasActorDriver = rxBlueprint.GetParameterAsBool(kuParamHasActorDriver, false);
    m_bHasActorMainGunner = rxBlueprint.GetParameterAsBool(kuParamHasActorMainGunner, false);
    m_uMovementEffectHash = rxBlueprint.GetParameterAsHash(kuParamMovementEffect, 0);
    m_uMovementEffectMarker = rxBlueprint.GetParameterAsHash(kuParamMovementEffectMarker, 0);
    // Slot u takes the event named by entry u of kauVehicleSoundHashIDs, so the order of that
    // table fixes which sound a slot plays.
    for (unsigned int u = 0; u < kuNumSoundSlots; ++u)
        m_auSoundEvents[u] = rxBlueprint.GetParameterAsHash(kauVehicleSoundHashIDs[u], 0);
    m_uHornSound = rxBlueprint.GetParameterAsHash(kuParamHornSound, 0);
    m_uDriverKilledSound = rxBlueprint.GetParameterAsHash(kuParamDriverKilledSound, 0);
}

void ZT_ClientEntity_Vehicle::PostCreateInitialise()
{
    // Without a server here, the vehicle's body is its own.
    if (IsClientOnlyProcess() && !m_bDestroyed)
    {
        // The guards here and on the animation handler below let a second call keep what the first
        // one made.
        if (!m_pxPhysicsHandler)
            SetupPhysics();
        m_pxDefaultCollision = GetDefaultCollisionObject();
        // Without a descriptor box the body keeps the shape it was set up with.
        if (Tolva_Physics_Object* const pxBody = m_pxDefaultCollision ? GetClientPhysicsObject() : nullptr)
            pxBody->SetCollisionObject(m_pxDefaultCollision, false);
    }
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    if (!m_pxAnimationHandler)
    {
        // A kind may answer null, so later uses of the handler test for it.
        m_pxAnimationHandler.reset(CreateVehicleAnimationHandler());
        if (m_pxAnimationHandler)
            m_pxAnimationHandler->Initialise();
    }
    // A vehicle can appear when it is already tagged or while binoculars are up. No change would
    // then follow to trigger the overrides, so they are switched on here.
    if (GetAnimation() && (ZT_Settings::Neighbours().IsInBinoculars() || HasState(kusStateTagged)))
        SetRespectMaterialOverridesOnVehicleAndWeakSpotAttachments(true);
    // A destroyed vehicle stops here: it has its animation handler, but no attachments, movement
    // effect or sounds.
    if (m_bDestroyed)
        return;
    AddStandardVehicleAttachments();
    if (m_pxAnimationHandler)
    {
        // Follows the attachments, so the skin is updated with them already added.
        m_pxAnimationHandler->UpdateSkin();
        if (m_bForcedTurret)
            m_pxAnimationHandler->ForceTurret(m_afForcedTurretTimes[0], m_afForcedTurretTimes[1], m_afForcedTurretTimes[2]);
    }
    // A hatch that was open before the vehicle appeared is set open at once rather than played
    // opening, and the request flag is raised to agree with it.
    if (m_bHatchOpen)
    {
        m_bOpenHatchRequested = true;
        if (m_pxAnimationHandler)
            m_pxAnimationHandler->TeleportHatchOpen();
    }
    // The movement effect is made once at its marker, stopped until the vehicle moves.
    Tolva_Vector_3 xMarker;
    // The handle test keeps a repeated call from making a second effect. If the marker is not
    // found the handle stays -1 and the vehicle has no movement effect.
    if (m_uMovementEffectHash != 0 && m_iMovementEffect < 0 && GetWorldSpaceMarkerPoint(m_uMovementEffectMarker, &xMarker, nullptr))
    {
        m_iMovementEffect = ZT_ClientVehicle_Neighbours::Get().CreateEffect(m_uMovementEffectHash, xMarker, 143);
        if (m_iMovementEffect >= 0)
            ZT_ClientVehicle_Neighbours::Get().SetEffectRunning(m_iMovementEffect, false);
    }
    CreateSounds();
}

void ZT_ClientEntity_Vehicle::PreDestructionShutdown()
{
    // Passengers still riding are let go where they are.
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Slots holding 999 are empty. A listed passenger is unlinked only while its parent is still
    // this vehicle; one who has since moved to another parent is left there.
    for (unsigned int const uPassenger : m_auPassengerGuids)
        if (ZT_ClientEntity_Actor* pxPassenger = uPassenger != 999u ? ZT_ClientEntity_Actor::FindActor(uPassenger) : nullptr)
            if (pxPassenger->GetParentGuid() == GetGuid())
                pxPassenger->UnlinkFromParent(fNow);
    StopShake();
    // Only shut down here; the handler object itself lives until the destructor, so calls in
    // between still find it.
    if (m_pxAnimationHandler)
        m_pxAnimationHandler->Shutdown();
    ZT_ClientEntity_PhysicalObject::PreDestructionShutdown();
    DeletePhysicsHandler();
}

void ZT_ClientEntity_Vehicle::Render()
{
    if (!m_bDestroyed)
        ZT_ClientEntity_PhysicalObject::Render();
}

// -- Damage and queries -----------------------------------------------------------------

bool ZT_ClientEntity_Vehicle::IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass)
{
    // Written as "not less" so that damage equal to the health kills: at health 50, a hit of 50 is
    // fatal and one of 49 is left to the base. A NaN on either side also counts as fatal.
    if (bForceFatal || !(rxRequest.m_fDamage < GetHealth()))
        return true;
    return ZT_ClientEntity_PhysicalObject::IsDamageFatal(rxRequest, false, bBypass);
}

bool ZT_ClientEntity_Vehicle::ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool) const
{
    // During the teardown of all entities no vehicle takes damage, so none starts a destruction of
    // its own then.
    if (m_bDestroyed || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return false;
    ZT_ClientEntity_PhysicalObject const* const pxAttacker = ZT_ClientEntity_PhysicalObject::Find(rxRequest.m_uSourceGuid);
    // A source that cannot be found has no allegiance to compare, so its damage is accepted. Only
    // a known attacker of the vehicle's own allegiance is turned away.
    return !pxAttacker || pxAttacker->GetAllegianceID() != GetAllegianceID();
}

unsigned int ZT_ClientEntity_Vehicle::GetDamageResistanceID(unsigned int uPart) const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return 0;
    // uPart is the name of a parameter, whose value is the hash of the part's blueprint. The
    // vehicle's blueprint steps in only when that blueprint is not found; a part that exists but
    // lacks a resistance answers 0.
    Tolva_Blueprint const* const pxPart = Tolva_Blueprint_System::GetBlueprintByHashID(kuBlueprintType, pxBlueprint->GetParameterAsHash(uPart, 0));
    return (pxPart ? pxPart : pxBlueprint)->GetParameterAsHash(kuParamDamageResistance, 0);
}

void ZT_ClientEntity_Vehicle::OnApplyDamage(DamageResult const& rxResult, bool bKilled)
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // The 999 test matters when the player has no actor: two guids of 999 would otherwise match
    // and a hit from nobody would ask for the tutorial.
    if (pxPlayer && rxResult.uSourceGuid != 999u && rxResult.uSourceGuid == pxPlayer->GetActorGuid())
        ZT_ClientVehicle_Neighbours::Get().RequestVehicleTutorial(m_ucVehicleType);
    ZT_ClientEntity_PhysicalObject::OnApplyDamage(rxResult, bKilled);
}

void ZT_ClientEntity_Vehicle::RecordReconData(Tolva_Recon_Report& rxReport, bool bAsEnemy) const
{
    typedef ZT_Recon_Param P;
    rxReport.AddInt(bAsEnemy ? P::xENEMY_GUID : P::xGUID, static_cast<unsigned long long>(GetGuid()));
    rxReport.AddStaticString(bAsEnemy ? P::xENEMY_AI_TYPE : P::xAI_TYPE, GetBlueprintHash());
    rxReport.AddVector(bAsEnemy ? P::xENEMY_POS : Tolva_Recon_Param::xPLAYER_POS, GetCurrentPosition());
    rxReport.AddFloat(bAsEnemy ? P::xENEMY_HEALTH : P::xHEALTH, GetHealth());
}

void ZT_ClientEntity_Vehicle::UpdateAnimation()
{
    // While the bullet camera holds the vehicle, the normal animation update is left out.
    if (!IsBulletCamControlled())
        ZT_ClientEntity_PhysicalObject::UpdateAnimation();
}

bool ZT_ClientEntity_Vehicle::AlliegenceAllowsDamage(ZT_ClientEntity_PhysicalObject const* pxOther) const
{
    // The same allegiance rule as in ShouldHandleDamage: a null other is allowed.
    return !pxOther || pxOther->GetAllegianceID() != GetAllegianceID();
}

bool ZT_ClientEntity_Vehicle::CanSeePlayer(unsigned int uGuid) const
{
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uGuid);
    // The range is tested before the shift, because shifting by a negative count is undefined. A
    // mask of 5 means the players in slots 0 and 2 are seen.
    return iSlot >= 0 && iSlot < 4 && (m_uSeenByPlayers >> iSlot) & 1u;
}

ZT_ClientEntity_Vehicle::AcquiringTimer ZT_ClientEntity_Vehicle::GetCurrentAcquiringTimerPair(unsigned int uGuid) const
{
    if (uGuid == 999)
    {
        int iBest = -1;
        // The strict comparison keeps the lower slot on a tie: timers 0, 0.4, 0.7, 0.7 pick slot
        // 2. A timer of 0 is never picked.
        for (int i = 0; i < 4; ++i)
            if (m_axTimers[i].fTimer > 0.0f && (iBest < 0 || m_axTimers[i].fTimer > m_axTimers[iBest].fTimer))
                iBest = i;
        return iBest < 0 ? AcquiringTimer{} : m_axTimers[iBest];
    }
    int const iSlot = ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(uGuid);
    return iSlot >= 0 && iSlot < 4 ? m_axTimers[iSlot] : AcquiringTimer{};
}

bool ZT_ClientEntity_Vehicle::IsCurrentlyRousing() const
{
    bool bAny = false;
    for (AcquiringTimer const& rxTimer : m_axTimers)
    {
        // One timer of any other type settles the answer as no. With type 0 in one slot and no
        // timer in the rest the result is true; with no timer in all four it is false.
        if (rxTimer.uType != 0 && rxTimer.uType != ZT_Message_Vehicle_ClientUpdate::kuNoTimerType)
            return false;
        bAny |= rxTimer.uType == 0;
    }
    return bAny;
}

bool ZT_ClientEntity_Vehicle::IsTurretRotating() const
{
    if (m_bDestroyed || m_bMainGunnerKilled)
        return false;
    // Left unset, so every override of GetTurretParametricTimes has to write all four values.
    float a, b, c, d;
    GetTurretParametricTimes(a, b, c, d);
    // The first pair belongs to rotation, the second to elevation. The turret counts as moving
    // while the two times of a pair differ at all; without an animation handler both are 0 and the
    // answer is false.
    return a != b;
}

bool ZT_ClientEntity_Vehicle::IsTurretElevating() const
{
    if (m_bDestroyed || m_bMainGunnerKilled)
        return false;
    float a, b, c, d;
    GetTurretParametricTimes(a, b, c, d);
    return c != d;
}

void ZT_ClientEntity_Vehicle::RegisterControlledByBulletCam(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bOption,
                                                            bool b2, bool bForce, bool b4)
{
    // Counted even when the call returns early below, so each registration needs its own
    // unregistration.
    ++m_uBulletCamRegistrations;
    // A later registration leaves the first one's pose in charge unless it is forced.
    if (m_uBulletCamRegistrations >= 2 && !bForce)
        return;
    ZT_ClientEntity_PhysicalObject::RegisterControlledByBulletCam(xPosition, xOrientation, bOption, b2, bForce, b4);
    TeleportTo(xPosition, xOrientation);
}

void ZT_ClientEntity_Vehicle::UnregisterControlledByBulletCam()
{
    // Guarded because the count is unsigned: going below 0 would wrap to a huge value and the
    // vehicle would never be released.
    if (m_uBulletCamRegistrations > 0)
        --m_uBulletCamRegistrations;
    // Control ends with the last registration: after two registrations, the first unregistration
    // leaves 1 and the vehicle stays held.
    if (m_uBulletCamRegistrations == 0)
        ZT_ClientEntity_PhysicalObject::UnregisterControlledByBulletCam();
}

void ZT_ClientEntity_Vehicle::OnEntityDeactivate()
{
    // Stopped here too because a deactivated vehicle may live on without reaching
    // PreDestructionShutdown or the destructor, which also stop the shake.
    StopShake();
    ZT_ClientEntity_PhysicalObject::OnEntityDeactivate();
}
