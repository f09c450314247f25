/*
 * Applies one damage request to a server physical object, from the filter down to the message its
 * clients receive. TakeDamageExtended drives it: the client-side counterpart computes the numbers,
 * and a local Hit record then passes through the helpers, which read and change it in turn. Item
 * and attachment damage comes first because it can turn the hit into a fatal one for the object
 * itself. Actor states, death and health follow, then the network result, the push on the body and
 * the statistics. The killer and its status flag live on the object and are seeded into the
 * computation and written back after it.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerEntity_PhysicalObject_Damage_Local
{
namespace
{
using Request = ZT_EntityDamage_RequestVictim;
using Actor = ZT_EntityDamage_IntakeActor;
using ItemType = ZT_EntityDamage_IntakeItemType;

// Handed to the damage message's Send as its destination by SendDamageMessageToClient.
constexpr unsigned int kuDestinationClients = 2;
// An actor's incapacitation (payload 0) or downing (payload 1), to its clients.
constexpr unsigned short kusMsgActorDowned = 0x8090;
// Blueprint parameters of explosive attachments and their item types.
constexpr unsigned int kuParamDetonateOnHit = 0x0316D11Du;
// Used twice in IsPassThrough: as the blueprint type to search and as the parameter on the
// attachment that holds the blueprint's hash.
constexpr unsigned int kuParamPassThrough = 0xF6388455u;
constexpr unsigned int kuParamPassThroughEnabled = 0x9ABFCA52u;
constexpr unsigned int kuParamDirectHitShare = 0x15AE390Au;

// What one hit works with from step to step.
struct Hit
{
    // Filled by ComputeDamage, then changed by HandleExplosiveAttachment, so the steps after the
    // item damage must read it from here and not from an earlier copy.
    ZT_ComputeDamageResults xResults;
    // Actor data fetched before the hit is applied. Its stance is therefore the one from before
    // this hit, which MakeResult relies on. Meaningful when bActor is true.
    Actor xActor;
    bool bActor = false;
    // Who gets the credit: the request's instigator if it names one, else its source.
    unsigned int uCredited = ZT_EntityDamage::kuNoGuid;
    // Health of whatever was hit: the item's for an item hit whose health can be read, otherwise
    // the object's. A negative value means it was already past dead, and no kill is reported.
    float fHealthBefore = 0.0f;
    float fHealthAfter = 0.0f;
    float fScoringDistance = 0.0f;
};

// A co-operative game's invulnerable player ignores bullets, environment
// and explosions unless the request is forced, a fall or a vehicle hit.
bool IsFilteredOut(ZT_ServerEntity_PhysicalObject const& rxObject, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    // The filter needs all three conditions at once; outside co-operative games an invulnerable
    // object's request goes on to ComputeDamage.
    if (!rxObject.IsInvulnerable() || !rxObject.IsPlayer() || !ZT_Settings::IsCoop())
        return false;
    // These exceptions must be tested before the type switches below, or a forced bullet or
    // explosion would be dropped with the rest.
    if (rxRequest.m_bForced || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_FALL_TO_DEATH ||
        rxRequest.m_uDamageTypeHash == Request::kuVehicleCollisionDamage)
        return false;
    unsigned int const uType = rxRequest.m_uDamageTypeHash;
    return Request::GetDamageTypeSwitch(uType, Request::kuParamIsBulletDamage) ||
           Request::GetDamageTypeSwitch(uType, Request::kuParamIsEnvironmentalDamage) ||
           Request::GetDamageTypeSwitch(uType, Request::kuParamIsExplosive);
}

// A player object: the object says so, or its actor is a player.
bool IsPlayerObject(ZT_ServerEntity_PhysicalObject const& rxObject)
{
    Actor xActor;
    return rxObject.IsPlayer() || (ZT_EntityDamage_IntakeNeighbours::Get().FindActor(rxObject.GetGuid(), false, xActor) && xActor.bPlayer);
}

// The one-byte payload tells the two states apart: ApplyActorStates sends 0 for an incapacitated
// player and 1 for a downed actor. If no message can be created, the server state stands and the
// clients hear nothing from here.
void SendActorDowned(ZT_ServerEntity_PhysicalObject const& rxObject, unsigned char ucPayload)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgActorDowned, 1, rxObject.GetClassID(), nullptr);
    if (!pxMessage)
        return;
    *static_cast<unsigned char*>(pxMessage->pData) = ucPayload;
    pxMessage->bGuaranteed = true;
    rxObject.Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// While the bullet camera runs, an attachment without a blueprint of its own falls back to the
// camera's explosive one. Outside it the result may be null, which HandleExplosiveAttachment takes
// as nothing to set off.
Tolva_Blueprint const* FindAttachmentBP(ZT_ServerEntity_PhysicalObject const& rxObject, int iAttachment)
{
    ZT_EntityDamage_IntakeNeighbours const& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    Tolva_Blueprint const* pxBP = rxNeighbours.GetAttachmentBP(rxObject.GetGuid(), iAttachment);
    if (!pxBP && rxNeighbours.IsBulletCamActive())
        pxBP = rxNeighbours.GetBulletCamExplosiveAttachmentBP();
    return pxBP;
}

// A pass-through attachment on an aiming victim actor whose probe behind the
// hit finds the victim itself.
bool IsPassThrough(Tolva_Blueprint const& rxAttachment, Request const& rxRequest)
{
    Tolva_Blueprint const* const pxPassThrough =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuParamPassThrough, rxAttachment.GetParameterAsHash(kuParamPassThrough, 0u));
    if (!pxPassThrough || !pxPassThrough->GetParameterAsBool(kuParamPassThroughEnabled, false))
        return false;
    ZT_EntityDamage_IntakeNeighbours const& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    Actor xVictim;
    // The probe stands last so that it runs just for an aiming victim with on-hand slot 0; the
    // cheaper tests rule out the rest.
    return rxNeighbours.FindActor(rxRequest.m_uVictimGuid, false, xVictim) && xVictim.iAimingState != 0 &&
           xVictim.iOnHandInventorySlot == 0 && rxNeighbours.ProbePassThrough(rxRequest);
}

// The blast of an explosive attachment, sent as a radial request.
void SendAttachmentBlast(ZT_ServerEntity_PhysicalObject const& rxObject, Request const& rxRequest, ItemType const& rxType,
                         ZT_ServerEntity_PhysicalObject const* pxSource, bool bPassThrough)
{
    // The blast keeps the source, ownership and attack ID of the hit that caused it, so its damage
    // can be traced to the same attack. Size, strength and looks come from the item type.
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = rxType.uExplosionDamageType;
    xBlast.m_uItemHash = rxType.uHash;
    xBlast.m_uSourceGuid = rxRequest.m_uSourceGuid;
    xBlast.m_bPlayerOwned = rxRequest.m_bPlayerOwned;
    xBlast.m_uInstigatorGuid = rxObject.GetInstigator();
    xBlast.m_uAttackID = rxRequest.m_uAttackID;
    xBlast.m_fDamage = rxType.fExplosionDamage;
    xBlast.m_fImpulse = rxType.fExplosionImpulse;
    xBlast.m_uIgnoredGuid = 0;
    // A pass-through blast goes out without an effect hash; its damage, impulse and radii are
    // unchanged.
    xBlast.m_uEffectHash = bPassThrough ? 0u : rxType.uExplosionEffect;
    xBlast.m_fInnerRadius = rxType.fExplosionInnerRadius;
    xBlast.m_fOuterRadius = rxType.fExplosionOuterRadius;
    // The blast is centred on the point of the hit, not on the object's origin.
    xBlast.m_xCentre = rxRequest.m_xPosition;
    xBlast.m_uCameraShakeHash = rxType.uExplosionCameraShake;
    xBlast.m_bLOSTest = true;
    xBlast.m_uDirectHitVictim = pxSource ? pxSource->GetGuid() : ZT_EntityDamage::kuNoGuid;
    // Without a blueprint, or without the parameter in it, the share is 1, the full amount.
    float const fShare = rxType.pxBlueprint ? rxType.pxBlueprint->GetParameterAsFloat(kuParamDirectHitShare, 1.0f) : 1.0f;
    xBlast.m_fDirectHitDamage = pxSource ? fShare * pxSource->GetMaxHealth() : 0.0f;
    xBlast.m_uSecondIgnoredGuid = ZT_EntityDamage::kuNoGuid;
    ZT_EntityDamage_IntakeNeighbours::Get().SendRadialRequest(xBlast, rxRequest.m_uSourceGuid);
}

// An attachment the hit may set off. The bullet camera, and a hit that
// passes through to its victim, kill outright (the hit then applies to the
// object itself, or nothing would die); otherwise the item type's explosion
// is sent as a blast.
void HandleExplosiveAttachment(ZT_ServerEntity_PhysicalObject const& rxObject, Request const& rxRequest, Hit& rxHit)
{
    // Attachment -1 means the hit touched no attachment, so no lookup is made.
    Tolva_Blueprint const* const pxAttachment = rxRequest.m_iAttachment != -1 ? FindAttachmentBP(rxObject, rxRequest.m_iAttachment) : nullptr;
    if (!pxAttachment)
        return;
    ItemType xType;
    bool const bFound = ZT_EntityDamage_IntakeNeighbours::Get().FindAttachmentItemType(*pxAttachment, xType);
    ZT_ServerEntity_PhysicalObject const* const pxSource = ZT_ServerEntity_PhysicalObject::Find(rxRequest.m_uSourceGuid);
    // Nothing is set off by an unknown item type, a negative gate, a type without the explosive
    // flag, or a non-player source hitting a player's object. A source that can't be found does
    // not block the last case, since pxSource is then null.
    if (!bFound || xType.fExplosiveAttachmentGate < 0.0f || !(xType.uTypeFlags & ItemType::kuFlagExplosive) ||
        (IsPlayerObject(rxObject) && pxSource && !IsPlayerObject(*pxSource)))
    {
        // A vehicle passenger's item hit does not count as one.
        if (rxHit.bActor && rxHit.xActor.uPassengerGuid != ZT_EntityDamage::kuNoGuid)
            rxHit.xResults.m_bItemHit = false;
        // With the item flag cleared for a passenger, TakeDamageExtended sends a result just when
        // the hit applies to the object, and RecordAccuracy no longer skips it.
        return;
    }
    ZT_EntityDamage_IntakeNeighbours& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    bool const bDetonateOnHit = xType.pxBlueprint && xType.pxBlueprint->GetParameterAsBool(kuParamDetonateOnHit, false);
    bool const bPassThrough = IsPassThrough(*pxAttachment, rxRequest);
    bool const bBulletCam = rxNeighbours.IsBulletCamActive();
    // The score node is left out in one case: the parameter is set and neither the bullet camera
    // nor pass-through is in play. Such a hit also falls through both branches below and leaves
    // rxHit as it was.
    if (bBulletCam || !bDetonateOnHit || bPassThrough)
        rxNeighbours.SetExplosiveAttachmentHitForScoreNode(rxRequest.m_uAttackID, xType.uHash);
    // This test comes before the outright kill, so a pass-through hit on a type with an explosion
    // ends here with an effectless blast. Under the bullet camera the branch is skipped and the
    // kill below applies.
    if (!bBulletCam && xType.bHasExplosion && !bDetonateOnHit)
    {
        SendAttachmentBlast(rxObject, rxRequest, xType, pxSource, bPassThrough);
        return;
    }
    if (bBulletCam || bPassThrough)
    {
        // m_bApply has to be set along with m_bFatal, because TakeDamageExtended calls
        // ApplyToObject on that flag. The damage is the full maximum health, so an object with 40
        // of 100 left still takes 100.
        rxHit.xResults.m_bFatal = true;
        rxHit.xResults.m_bApply = true;
        rxHit.xResults.m_fDamage = rxObject.GetMaxHealth();
    }
}

// Packs the flags the clients receive: attack type in bits 4 to 7, shot location in bits 8 to 13.
// Attack type 3 gives 0x0030 and shot location 5 gives 0x0500. Larger values lose their upper bits
// to the masks.
unsigned short MakeAttackFlags(ZT_EntityDamage_RequestVictim const& rxRequest, bool bIncapacitate)
{
    unsigned int uFlags = 0;
    uFlags |= rxRequest.m_bSilent ? ZT_EntityDamage_ApplyToEntity::kusFlagSilent : 0u;
    uFlags |= rxRequest.m_bSoundMasked ? ZT_EntityDamage_ApplyToEntity::kusFlagSoundMasked : 0u;
    uFlags |= rxRequest.m_bScoped ? ZT_EntityDamage_ApplyToEntity::kusFlagScoped : 0u;
    uFlags |= bIncapacitate ? ZT_EntityDamage_ApplyToEntity::kusFlagIncapacitating : 0u;
    uFlags |= (static_cast<unsigned int>(rxRequest.m_ucAttackType) & 0xFu) << 4;
    // The cast through unsigned char keeps a negative location from spreading its sign: -1 becomes
    // 0xFF and is masked to 0x3F, giving 0x3F00.
    uFlags |= (static_cast<unsigned int>(static_cast<unsigned char>(rxRequest.m_cShotLocation)) & 0x3Fu) << 8;
    return static_cast<unsigned short>(uFlags);
}

// Item and explosive damage: the equipment takes it first; an attachment
// hit it did not consume may set the attachment off.
void ApplyItemDamage(ZT_ServerEntity_PhysicalObject& rxObject, Request const& rxRequest, Hit& rxHit)
{
    ZT_EntityDamage_IntakeNeighbours& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    rxObject.SetItemDamager(rxHit.xResults.m_uKillerGuid, rxRequest.m_uAttackID);
    bool bConsumed = false;
    // Explosive damage takes this branch even when it is also an item hit, and its return value is
    // not used, so the attachment check below still runs for it.
    if (rxHit.xResults.m_bExplosive)
        rxNeighbours.EquipmentTakeDamage(rxObject, rxRequest, rxHit.xResults);
    else if (float fItemHealth = 0.0f; rxNeighbours.GetItemHealth(rxObject, rxRequest.m_iAttachment, fItemHealth))
    {
        bConsumed = rxNeighbours.EquipmentTakeDamage(rxObject, rxRequest, rxHit.xResults);
        // Read again after the equipment took its damage, so the clients get the item's remaining
        // health. If the first read failed, fHealthAfter stays equal to fHealthBefore.
        rxNeighbours.GetItemHealth(rxObject, rxRequest.m_iAttachment, rxHit.fHealthAfter);
    }
    rxObject.RegisterDamageAsKnowledge(rxRequest, rxHit.xResults);
    if (!bConsumed)
        HandleExplosiveAttachment(rxObject, rxRequest, rxHit);
}

// A request whose shot distance is the scoring distance, for the statistics.
Request WithScoringDistance(Request const& rxRequest, float fScoringDistance)
{
    // The request is const and is still needed with its true shot distance, hence the copy.
    Request xCopy(rxRequest);
    xCopy.m_fShotDistance = fScoringDistance;
    return xCopy;
}

// Incapacitation and downing of the object's actor.
void ApplyActorStates(ZT_ServerEntity_PhysicalObject& rxObject, Request const& rxRequest, Hit const& rxHit)
{
    ZT_EntityDamage_IntakeNeighbours& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    unsigned int const uGuid = rxObject.GetGuid();
    // Players and AI actors take different paths: a player gets a state and a message, an AI actor
    // is recorded, incapacitated and marked in the object's status bits.
    if (rxHit.xResults.m_bIncapacitate && rxHit.bActor && rxHit.xActor.bPlayer)
    {
        rxNeighbours.SetupPlayerIncapacitationState(uGuid);
        SendActorDowned(rxObject, 0);
    }
    else if (rxHit.xResults.m_bIncapacitate && rxHit.bActor)
    {
        rxNeighbours.RecordIncapacitation(rxRequest);
        rxNeighbours.IncapacitateAIActor(uGuid);
        rxObject.SetStatusBits(rxObject.GetStatusBits() | ZT_ServerEntity_PhysicalObject::kuStatusAIIncapacitated);
        ZT_Game_Core::SetTimeSinceAIIncapacitated(0.0f);
    }
    // Independent of the branches above, so one hit can both incapacitate and down an actor; the
    // clients then get two messages for a player.
    if (rxHit.xResults.m_bDowned && rxHit.bActor)
    {
        rxNeighbours.SetActorDowned(uGuid);
        SendActorDowned(rxObject, 1);
    }
}

// The credited server actor's player info records the share of the
// victim's health it took.
void RecordEnemyDamaged(ZT_ServerEntity_PhysicalObject const& rxObject, unsigned int uCredited, float fDamage)
{
    Actor xCredited;
    // Written as a negated comparison so that zero maximum health never reaches the division. A
    // hit of 25 on a maximum of 100 records 0.25.
    if (!(rxObject.GetMaxHealth() > 0.0f) || !ZT_EntityDamage_IntakeNeighbours::Get().FindActor(uCredited, false, xCredited))
        return;
    if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(xCredited.uPlayerInfoGuid, true))
        pxInfo->RecordEnemyDamaged(rxObject.GetGuid(), fDamage / rxObject.GetMaxHealth());
}

// The hit on the object itself: its actor's states, death, health.
void ApplyToObject(ZT_ServerEntity_PhysicalObject& rxObject, Request const& rxRequest, Hit& rxHit)
{
    ApplyActorStates(rxObject, rxRequest, rxHit);
    if (rxHit.xResults.m_bFatal)
    {
        // A fatal hit sets the same status bit on an AI actor as an incapacitating one, whether
        // the object or the actor data identifies it.
        if (rxObject.IsAIActor() || (rxHit.bActor && !rxHit.xActor.bPlayer))
            rxObject.SetStatusBits(rxObject.GetStatusBits() | ZT_ServerEntity_PhysicalObject::kuStatusAIIncapacitated);
        // Runs before TakeDamage lowers the health, so BeforeDeath still sees the object with its
        // old value.
        rxObject.BeforeDeath(rxHit.uCredited);
        // An object whose health was already negative is not counted as killed again.
        if (rxHit.fHealthBefore >= 0.0f)
            ZT_EntityDamage_IntakeNeighbours::Get().RecordKill(WithScoringDistance(rxRequest, rxHit.fScoringDistance),
                                                               rxHit.fScoringDistance);
    }
    if (rxHit.xResults.m_fDamage > 0.0f)
    {
        rxObject.TakeDamage(rxHit.xResults.m_fDamage);
        // Replaces an item's health if one was stored: once the object itself is damaged, the
        // clients are sent the object's health.
        rxHit.fHealthAfter = rxObject.GetHealth();
        RecordEnemyDamaged(rxObject, rxHit.uCredited, rxHit.xResults.m_fDamage);
    }
    rxObject.RegisterDamageAsKnowledge(rxRequest, rxHit.xResults);
}

// The result the clients are sent.
ZT_EntityDamage_ApplyToEntity MakeResult(ZT_ServerEntity_PhysicalObject const& rxObject, Request const& rxRequest, Hit const& rxHit)
{
    ZT_EntityDamage_ApplyToEntity xResult;
    // Copies the base part shared by request and result. It must come first, since the lines below
    // overwrite some of those fields, such as the damage.
    static_cast<ZT_EntityDamage&>(xResult) = rxRequest;
    // An incapacitated AI actor's killer takes the credit.
    if (rxHit.bActor && !rxHit.xActor.bPlayer && rxHit.xActor.iStance == Actor::kiStanceIncapacitated)
    {
        xResult.m_uSourceGuid = rxObject.GetKiller();
        xResult.m_uInstigatorGuid = ZT_EntityDamage::kuNoGuid;
    }
    xResult.m_fDamage = rxHit.xResults.m_fDamage;
    xResult.m_xPosition = rxRequest.m_xPosition;
    xResult.m_xDirection = rxRequest.m_xDirection;
    xResult.m_xNormal = rxRequest.m_xNormal;
    xResult.m_uEffectHash = rxRequest.m_uEffectHash;
    xResult.m_uVictimGuid = rxObject.GetGuid();
    xResult.m_fHealthAfter = rxHit.fHealthAfter;
    xResult.m_fDamageDealt = rxHit.xResults.m_fDamage;
    xResult.m_uSurfaceTypeHash = rxRequest.m_uSurfaceTypeHash;
    xResult.m_fImpulse = rxRequest.m_fImpulse;
    xResult.m_iHitElement = rxRequest.m_iHitElement;
    // A negative damage element means none was given and the hit element stands in: -1 with hit
    // element 4 sends 4, while 0 is kept as 0.
    xResult.m_iDamageElement = rxRequest.m_iDamageElement < 0 ? rxRequest.m_iHitElement : rxRequest.m_iDamageElement;
    xResult.m_iAttachment = rxRequest.m_iAttachment;
    xResult.m_fScoringDistance = rxHit.fScoringDistance;
    xResult.TakeCarriedFlags(MakeAttackFlags(rxRequest, rxHit.xResults.m_bIncapacitate));
    return xResult;
}

void PushBody(ZT_ServerEntity_PhysicalObject& rxObject, Request const& rxRequest)
{
    if (!rxObject.GetPhysicsObject() || rxRequest.m_fImpulse == 0.0f)
        return;
    Tolva_Vector_3 xDirection = rxRequest.m_xDirection;
    float const fLength = xDirection.Magnitude();
    // The direction may have any length, so it is scaled to 1 and m_fImpulse alone sets the
    // strength. A zero direction stays zero, which avoids a division by zero and yields a zero
    // impulse.
    if (fLength > 0.0f)
        xDirection = xDirection * (1.0f / fLength);
    rxObject.ApplyImpulse(xDirection * rxRequest.m_fImpulse, rxRequest.m_xPosition, false);
}

void RecordAccuracy(Request const& rxRequest, Hit const& rxHit)
{
    // The test uses the damage requested, not the damage dealt, so a hit that was computed but not
    // applied still counts.
    if (rxHit.xResults.m_bItemHit || !(rxRequest.m_fDamage > 0.0f))
        return;
    ZT_EntityDamage_IntakeNeighbours& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    rxNeighbours.RecordEntityTakeDamageForAccuracy(WithScoringDistance(rxRequest, rxHit.fScoringDistance), false);
    if (rxHit.bActor && rxHit.xActor.bPlayer)
        rxNeighbours.RecordPlayerTakeDamage(rxHit.xActor.uPlayerInfoGuid);
}
} // namespace
} // namespace ZT_ServerEntity_PhysicalObject_Damage_Local

void ZT_ServerEntity_PhysicalObject::SendDamageMessageToClient(ZT_EntityDamage_ApplyToEntity const& rxResult, bool bKilled)
{
    ZT_Message_EntityDamage_ApplyToEntity::Send(rxResult, GetGuid(), ZT_ServerEntity_PhysicalObject_Damage_Local::kuDestinationClients,
                                                bKilled);
}

// Returns false when the request is filtered out, no client counterpart exists or ComputeDamage
// refuses it; nothing on the object has been written by then. Otherwise it returns true, even if
// the hit took no health.
bool ZT_ServerEntity_PhysicalObject::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool)
{
    using namespace ZT_ServerEntity_PhysicalObject_Damage_Local;
    if (IsFilteredOut(*this, rxRequest))
        return false;
    Hit xHit;
    xHit.uCredited = rxRequest.m_uInstigatorGuid != ZT_EntityDamage::kuNoGuid ? rxRequest.m_uInstigatorGuid : rxRequest.m_uSourceGuid;
    ZT_EntityDamage_IntakeNeighbours& rxNeighbours = ZT_EntityDamage_IntakeNeighbours::Get();
    // Passed to ComputeDamage as its bypass argument: for certain credited sources, for instant
    // death, and for vehicle collisions with a player in a co-operative game.
    bool const bBypass = rxNeighbours.IsBypassingDamageSource(xHit.uCredited) || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_INSTANT_DEATH ||
                         (IsPlayer() && ZT_Settings::IsCoop() && rxRequest.m_uDamageTypeHash == Request::kuVehicleCollisionDamage);
    // The present killer goes in as the starting value, because whatever the results hold
    // afterwards is written back to the object below.
    xHit.xResults.m_uKillerGuid = m_uKiller;
    xHit.xResults.m_bKillerIsPlayerOwned = (m_uStatusBits & kuStatusKillerFlag) != 0;
    ZT_ClientEntity_PhysicalObject* const pxClient = ZT_ClientEntity_PhysicalObject::Find(GetGuid());
    if (!pxClient || !pxClient->ComputeDamage(rxRequest, bForceFatal, bBypass, xHit.xResults))
        return false;

    xHit.bActor = rxNeighbours.FindActor(GetGuid(), rxRequest.m_bForced, xHit.xActor);
    xHit.fHealthBefore = GetHealth();
    if (float fItemHealth = 0.0f; xHit.xResults.m_bItemHit && rxNeighbours.GetItemHealth(*this, rxRequest.m_iAttachment, fItemHealth))
        xHit.fHealthBefore = fItemHealth;
    xHit.fHealthAfter = xHit.fHealthBefore;
    // Stored before any damage is applied, so the death handling and MakeResult work with the
    // killer of this hit.
    m_uKiller = xHit.xResults.m_uKillerGuid;
    m_uStatusBits = xHit.xResults.m_bKillerIsPlayerOwned ? (m_uStatusBits | kuStatusKillerFlag) : (m_uStatusBits & ~kuStatusKillerFlag);
    // Must precede the m_bApply test: an explosive attachment can set that flag, the fatal flag
    // and the damage.
    if (xHit.xResults.m_bExplosive || xHit.xResults.m_bItemHit)
        ApplyItemDamage(*this, rxRequest, xHit);

    // Melee scores at distance 0. Computed before ApplyToObject, which hands it to the kill
    // record.
    xHit.fScoringDistance =
        rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_MELEE ? 0.0f : rxNeighbours.FindScoringDistance(rxRequest, GetPosition());
    if (xHit.xResults.m_bApply)
        ApplyToObject(*this, rxRequest, xHit);
    if (xHit.xResults.m_bApply || xHit.xResults.m_bItemHit)
    {
        ZT_EntityDamage_ApplyToEntity const xResult = MakeResult(*this, rxRequest, xHit);
        // The killed flag needs health at or below zero now and not negative before. From 30 to -5
        // is a kill; from -5 to -20 is not.
        SendDamageMessageToClient(xResult, !(xHit.fHealthAfter > 0.0f) && xHit.fHealthBefore >= 0.0f);
        // A sleeping body would not react, so it is woken, except where the object's resistance
        // value for this damage type is zero.
        if (Tolva_Physics_Object* const pxBody = GetPhysicsObject(); pxBody && pxBody->IsAsleep() &&
            Request::GetDamageResistanceForEntity(GetGuid(), rxRequest.m_uDamageTypeHash, rxRequest.m_iAttachment) != 0.0f)
            pxBody->WakeUp();
        // The server handles the same result that was sent to the clients.
        OnApplyDamage(xResult);
    }
    // Outside the block above on purpose of the flow: a computed hit pushes the body and reaches
    // the statistics even when no result was sent.
    PushBody(*this, rxRequest);
    RecordAccuracy(rxRequest, xHit);
    return true;
}
