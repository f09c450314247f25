#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace ZT_ClientEntity_PhysicalObject_Damage_Local
{
namespace
{
using Request = ZT_EntityDamage_RequestVictim;
using Actor = ZT_EntityDamage_IntakeActor;

constexpr unsigned short kusPickupClassID = 0x005C;
// What a co-operative player keeps when a fatal hit only downs them.
constexpr float kfDownedHealth = 0.1f;
// The game mode whose co-operative games never incapacitate ("OVRW").
constexpr unsigned int kuOverwatchMode = 3;

// An attachment (item) hit: a stray hit on an item of anything but an AI
// actor changes nothing; a pickup takes the damage itself.
void ComputeAttachmentHit(Request const& rxRequest, bool bAIActor, unsigned short usClassID, ZT_ComputeDamageResults& rxResults)
{
    rxResults.m_uKillerGuid = rxRequest.m_uSourceGuid;
    if (!rxRequest.m_bPlayerOwned && !bAIActor)
    {
        rxResults.m_bApply = false;
        rxResults.m_bKillerIsPlayerOwned = false;
        return;
    }
    bool const bPickup = usClassID == kusPickupClassID;
    rxResults.m_bApply = bPickup;
    rxResults.m_bItemHit = !bPickup;
    rxResults.m_fDamage = rxRequest.m_fDamage;
    rxResults.m_bKillerIsPlayerOwned = rxRequest.m_bPlayerOwned;
}

// A co-operative game with another player, where a player's fatal hit
// incapacitates instead.
bool CanIncapacitatePlayers()
{
    if (ZT_EntityDamage_IntakeNeighbours::Get().GetNetworkPlayerCount() < 2)
        return false;
    return (ZT_Settings::IsCoop() && ZT_Settings::GetGameMode() != kuOverwatchMode) || ZT_Settings::IsCampaignCOOPWithClient();
}

// A fatal hit on an actor: a player may be incapacitated, or downed with a
// little health, instead of killed.
void ComputeFatalActorHit(Actor const& rxActor, float fHealth, ZT_ComputeDamageResults& rxResults)
{
    if (!rxActor.bPlayer)
        return;
    if (rxActor.bIncapacitated)
    {
        if (rxActor.bDowned || !ZT_Settings::IsCoop())
            return;
        rxResults.m_fDamage = fHealth - kfDownedHealth;
        rxResults.m_bFatal = false;
        rxResults.m_bDowned = true;
        return;
    }
    if (!(rxActor.fIncapacitationAllowance > 0.0f) || !CanIncapacitatePlayers())
        return;
    rxResults.m_fDamage = 0.0f;
    rxResults.m_bFatal = false;
    rxResults.m_bIncapacitate = true;
    rxResults.m_bDowned = !rxActor.bInTraversal && !rxActor.bCanGoProneWhereItStands;
}

// A hit on the body: the killer, the damage (a player's explosive damage
// divided), fatal or not, and what the actor's rules make of it.
void ComputeBodyHit(Request const& rxRequest, bool bForceFatal, bool bBypass, float fHealth, Actor const* pxActor,
                    ZT_ComputeDamageResults& rxResults)
{
    if (!pxActor || !pxActor->bIncapacitated)
    {
        rxResults.m_uKillerGuid = rxRequest.m_uInstigatorGuid;
        if (rxRequest.m_uInstigatorGuid == ZT_EntityDamage::kuNoGuid)
        {
            rxResults.m_uKillerGuid = rxRequest.m_uSourceGuid;
            rxResults.m_bKillerIsPlayerOwned = rxRequest.m_bPlayerOwned;
        }
    }
    rxResults.m_fDamage = rxRequest.m_fDamage;
    if (pxActor && pxActor->bPlayer && rxResults.m_bExplosive && pxActor->fExplosiveDamageDivisor > 0.0f)
        rxResults.m_fDamage /= pxActor->fExplosiveDamageDivisor;
    rxResults.m_bFatal = bForceFatal || bBypass || fHealth <= rxResults.m_fDamage;
    bool const bImmune = pxActor && !bBypass && pxActor->bImmuneToRegularDamage;
    if (bImmune)
    {
        rxResults.m_fDamage = 0.0f;
        rxResults.m_bFatal = false;
    }
    else if (rxResults.m_bFatal)
    {
        // A fatal hit never takes less than what is left.
        if (rxResults.m_fDamage < fHealth)
            rxResults.m_fDamage = fHealth;
        if (pxActor && !bBypass)
            ComputeFatalActorHit(*pxActor, fHealth, rxResults);
        return;
    }
    // Not fatal: an AI actor hit in the gut is incapacitated.
    if (pxActor && !pxActor->bPlayer && !pxActor->bIncapacitationExcluded && rxRequest.m_cShotLocation == ZT_SHOT_LOCATION_GUT)
        rxResults.m_bIncapacitate = true;
}
} // namespace
} // namespace ZT_ClientEntity_PhysicalObject_Damage_Local

bool ZT_ClientEntity_PhysicalObject::IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass)
{
    if (!ShouldHandleDamage(rxRequest, true))
        return false;
    ZT_ComputeDamageResults xResults;
    ComputeDamage(rxRequest, bForceFatal, bBypass, xResults);
    return xResults.m_bFatal;
}

// The actor of the same guid, when there is one, adds its rules: a player's
// explosive divisor, immunity, incapacitation and downing in co-operative
// games, and an AI actor's incapacitation by a gut shot.

bool ZT_ClientEntity_PhysicalObject::ComputeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass,
                                                   ZT_ComputeDamageResults& rxResults)
{
    using namespace ZT_ClientEntity_PhysicalObject_Damage_Local;
    if (!IsEntityActive() || !ShouldTakeDamage(rxRequest))
    {
        if (rxRequest.m_iAttachment != -1)
        {
            rxResults.m_bItemHit = true;
            rxResults.m_fDamage = rxRequest.m_fDamage;
        }
        return false;
    }
    rxResults.m_bFatal = false;
    rxResults.m_bApply = true;
    rxResults.m_bItemHit = false;
    rxResults.m_bIncapacitate = false;
    rxResults.m_bDowned = false;
    rxResults.m_fDamage = 0.0f;
    rxResults.m_bExplosive = Request::GetDamageTypeSwitch(rxRequest.m_uDamageTypeHash, Request::kuParamIsExplosive);

    float const fHealth = GetHealth();
    bool const bDamageable = HasState(kusStateDamageEnabled) && fHealth > 0.0f && !IsDestroyed() &&
                             !Tolva_Entity_System::IsCurrentlyDestroyingAllEntities();
    if (!bDamageable)
    {
        if (rxRequest.m_iAttachment != -1)
        {
            rxResults.m_bApply = false;
            rxResults.m_bItemHit = true;
            rxResults.m_fDamage = rxRequest.m_fDamage;
        }
        return true;
    }
    Actor xActor;
    bool const bActor = ZT_EntityDamage_IntakeNeighbours::Get().FindActor(GetGuid(), rxRequest.m_bForced, xActor);
    if (rxRequest.m_iAttachment != -1)
        ComputeAttachmentHit(rxRequest, bActor && !xActor.bPlayer, GetClassID(), rxResults);
    else
        ComputeBodyHit(rxRequest, bForceFatal, bBypass, fHealth, bActor ? &xActor : nullptr, rxResults);
    return true;
}

bool ZT_ClientPhysicalObject_Neighbours::ReadDamageResult(Tolva_Message const* pxMessage, DamageResult& rxResult)
{
    if (!pxMessage)
        return false;
    ZT_EntityDamage_ApplyToEntity xRead;
    if (!ZT_Message_EntityDamage_ApplyToEntity::Receive(xRead, pxMessage->pData, pxMessage->pData ? pxMessage->uDataSize : 0u))
        return false;
    rxResult.uDamageType = xRead.m_uDamageTypeHash;
    rxResult.uSourceGuid = xRead.m_uSourceGuid;
    rxResult.fHealthAfterHit = xRead.m_fHealthAfter;
    rxResult.iAttachment = xRead.m_iAttachment;
    rxResult.xPosition = xRead.m_xPosition;
    rxResult.xDirection = xRead.m_xDirection;
    rxResult.xNormal = xRead.m_xNormal;
    rxResult.uEffect = xRead.m_uEffectHash;
    rxResult.uSurfaceType = xRead.m_uSurfaceTypeHash;
    rxResult.uInstigatorGuid = xRead.m_uInstigatorGuid;
    rxResult.bSourceIsPlayer = xRead.m_bPlayerOwned;
    rxResult.uItemHash = xRead.m_uItemHash;
    rxResult.uAttackID = xRead.m_uAttackID;
    rxResult.fDamage = xRead.m_fDamage;
    rxResult.fDamageDealt = xRead.m_fDamageDealt;
    rxResult.fImpulse = xRead.m_fImpulse;
    rxResult.iHitBone = xRead.m_iHitElement;
    rxResult.fScoringDistance = xRead.m_fScoringDistance;
    rxResult.usAttackFlags = static_cast<unsigned short>(xRead.m_usAttackFlags & ZT_EntityDamage_ApplyToEntity::kusCarriedFlags);
    return true;
}
