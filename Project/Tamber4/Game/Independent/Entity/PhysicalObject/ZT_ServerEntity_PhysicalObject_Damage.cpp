#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerEntity_PhysicalObject_Damage_Local
{
namespace
{
constexpr unsigned int kuVehicleCollisionDamage = 0x9E500986u;
constexpr unsigned int kuParamIsBulletDamage = 0x078D451Bu;
constexpr unsigned int kuParamIsEnvironmentalDamage = 0x7EB4F903u;
constexpr unsigned int kuParamIsExplosive = 0xE2AF55FBu;
constexpr unsigned int kuDestinationClients = 2;

// A co-operative game's invulnerable player ignores bullets, environment
// and explosions unless the request is forced, a fall or a vehicle hit.
bool IsFilteredOut(ZT_ServerEntity_PhysicalObject const& rxObject, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    if (!rxObject.IsInvulnerable() || !rxObject.IsPlayer() || !ZT_Settings::IsCoop())
        return false;
    if (rxRequest.m_bForced || rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_FALL_TO_DEATH ||
        rxRequest.m_uDamageTypeHash == kuVehicleCollisionDamage)
        return false;
    Tolva_Blueprint const* const pxType =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, rxRequest.m_uDamageTypeHash);
    return pxType && (pxType->GetParameterAsBool(kuParamIsBulletDamage, false) ||
                      pxType->GetParameterAsBool(kuParamIsEnvironmentalDamage, false) ||
                      pxType->GetParameterAsBool(kuParamIsExplosive, false));
}

unsigned short MakeAttackFlags(ZT_EntityDamage_RequestVictim const& rxRequest, bool bIncapacitate)
{
    unsigned int uFlags = 0;
    uFlags |= rxRequest.m_bSilent ? ZT_EntityDamage_ApplyToEntity::kusFlagSilent : 0u;
    uFlags |= rxRequest.m_bSoundMasked ? ZT_EntityDamage_ApplyToEntity::kusFlagSoundMasked : 0u;
    uFlags |= rxRequest.m_bScoped ? ZT_EntityDamage_ApplyToEntity::kusFlagScoped : 0u;
    uFlags |= bIncapacitate ? ZT_EntityDamage_ApplyToEntity::kusFlagIncapacitating : 0u;
    uFlags |= (static_cast<unsigned int>(rxRequest.m_ucAttackType) & 0xFu) << 4;
    uFlags |= (static_cast<unsigned int>(static_cast<unsigned char>(rxRequest.m_cShotLocation)) & 0x3Fu) << 8;
    return static_cast<unsigned short>(uFlags);
}
} // namespace
} // namespace ZT_ServerEntity_PhysicalObject_Damage_Local

void ZT_ServerEntity_PhysicalObject::SendDamageMessageToClient(ZT_EntityDamage_ApplyToEntity const& rxResult, bool bKilled)
{
    ZT_Message_EntityDamage_ApplyToEntity::Send(rxResult, GetGuid(), ZT_ServerEntity_PhysicalObject_Damage_Local::kuDestinationClients,
                                                bKilled);
}

bool ZT_ServerEntity_PhysicalObject::TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool)
{
    using namespace ZT_ServerEntity_PhysicalObject_Damage_Local;
    if (IsFilteredOut(*this, rxRequest))
        return false;
    unsigned int const uCredited =
        rxRequest.m_uInstigatorGuid != ZT_EntityDamage::kuNoGuid ? rxRequest.m_uInstigatorGuid : rxRequest.m_uSourceGuid;
    bool const bBypass = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_INSTANT_DEATH ||
                         (IsPlayer() && ZT_Settings::IsCoop() && rxRequest.m_uDamageTypeHash == kuVehicleCollisionDamage);
    ZT_ComputeDamageResults xResults;
    xResults.m_uKillerGuid = m_uKiller;
    xResults.m_bKillerIsPlayerOwned = (m_uStatusBits & kuStatusKillerFlag) != 0;
    ZT_ClientEntity_PhysicalObject* const pxClient = ZT_ClientEntity_PhysicalObject::Find(GetGuid());
    if (!pxClient || !pxClient->ComputeDamage(rxRequest, bForceFatal, bBypass, xResults))
        return false;

    float const fHealthBefore = GetHealth();
    float fHealthAfter = fHealthBefore;
    m_uKiller = xResults.m_uKillerGuid;
    m_uStatusBits = xResults.m_bKillerIsPlayerOwned ? (m_uStatusBits | kuStatusKillerFlag) : (m_uStatusBits & ~kuStatusKillerFlag);
    if (xResults.m_bExplosive || xResults.m_bItemHit)
        RegisterDamageAsKnowledge(rxRequest, xResults);

    float const fScoringDistance = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_MELEE ? 0.0f : rxRequest.m_fShotDistance;
    if (xResults.m_bApply)
    {
        if (xResults.m_bFatal)
            BeforeDeath(uCredited);
        if (xResults.m_fDamage > 0.0f)
        {
            TakeDamage(xResults.m_fDamage);
            fHealthAfter = GetHealth();
        }
        RegisterDamageAsKnowledge(rxRequest, xResults);
    }
    if (xResults.m_bApply || xResults.m_bItemHit)
    {
        ZT_EntityDamage_ApplyToEntity xResult;
        static_cast<ZT_EntityDamage&>(xResult) = rxRequest;
        xResult.m_fDamage = xResults.m_fDamage;
        xResult.m_xPosition = rxRequest.m_xPosition;
        xResult.m_xDirection = rxRequest.m_xDirection;
        xResult.m_xNormal = rxRequest.m_xNormal;
        xResult.m_uEffectHash = rxRequest.m_uEffectHash;
        xResult.m_uVictimGuid = GetGuid();
        xResult.m_fHealthAfter = fHealthAfter;
        xResult.m_fDamageDealt = xResults.m_fDamage;
        xResult.m_uSurfaceTypeHash = rxRequest.m_uSurfaceTypeHash;
        xResult.m_fImpulse = rxRequest.m_fImpulse;
        xResult.m_iHitElement = rxRequest.m_iHitElement;
        xResult.m_iDamageElement = rxRequest.m_iDamageElement < 0 ? rxRequest.m_iHitElement : rxRequest.m_iDamageElement;
        xResult.m_iAttachment = rxRequest.m_iAttachment;
        xResult.m_fScoringDistance = fScoringDistance;
        xResult.TakeCarriedFlags(MakeAttackFlags(rxRequest, xResults.m_bIncapacitate));
        SendDamageMessageToClient(xResult, !(fHealthAfter > 0.0f) && fHealthBefore >= 0.0f);
        if (Tolva_Physics_Object* const pxBody = GetPhysicsObject(); pxBody && pxBody->IsAsleep() &&
            ZT_EntityDamage_RequestVictim::GetDamageResistanceFromBP(0u, rxRequest.m_uDamageTypeHash) != 0.0f)
            pxBody->WakeUp();
        OnApplyDamage(xResult);
    }
    if (GetPhysicsObject() && rxRequest.m_fImpulse != 0.0f)
    {
        Tolva_Vector_3 xDirection = rxRequest.m_xDirection;
        float const fLength = xDirection.Magnitude();
        if (fLength > 0.0f)
            xDirection = xDirection * (1.0f / fLength);
        ApplyImpulse(xDirection * rxRequest.m_fImpulse, rxRequest.m_xPosition, false);
    }
    return true;
}
