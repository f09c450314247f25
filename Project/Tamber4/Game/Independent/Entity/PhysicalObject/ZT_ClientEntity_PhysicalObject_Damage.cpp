#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ComputeDamageResults.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

namespace ZT_ClientEntity_PhysicalObject_Damage_Local
{
namespace
{
constexpr unsigned int kuParamIsExplosive = 0xE2AF55FBu;
constexpr unsigned short kusPickupClassID = 0x005C;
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

// The game has no actor kind yet: every object here is a plain body, so
// the actor's incapacitation, downing and immunity rules never apply.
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
    rxResults.m_bExplosive = false;
    rxResults.m_bIncapacitate = false;
    rxResults.m_bDowned = false;
    rxResults.m_fDamage = 0.0f;
    Tolva_Blueprint const* const pxDamageType =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, rxRequest.m_uDamageTypeHash);
    if (pxDamageType)
        rxResults.m_bExplosive = pxDamageType->GetParameterAsBool(kuParamIsExplosive, false);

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
    if (rxRequest.m_iAttachment != -1)
    {
        rxResults.m_uKillerGuid = rxRequest.m_uSourceGuid;
        if (!rxRequest.m_bPlayerOwned)
        {
            // Not an AI actor (there is no actor kind): a stray hit on an item changes nothing.
            rxResults.m_bApply = false;
            rxResults.m_bKillerIsPlayerOwned = false;
            return true;
        }
        bool const bPickup = GetClassID() == kusPickupClassID;
        rxResults.m_bApply = bPickup;
        rxResults.m_bItemHit = !bPickup;
        rxResults.m_fDamage = rxRequest.m_fDamage;
        rxResults.m_bKillerIsPlayerOwned = true;
        return true;
    }
    if (rxRequest.m_uInstigatorGuid != ZT_EntityDamage::kuNoGuid)
        rxResults.m_uKillerGuid = rxRequest.m_uInstigatorGuid;
    else
    {
        rxResults.m_uKillerGuid = rxRequest.m_uSourceGuid;
        rxResults.m_bKillerIsPlayerOwned = rxRequest.m_bPlayerOwned;
    }
    rxResults.m_fDamage = rxRequest.m_fDamage;
    rxResults.m_bFatal = bForceFatal || bBypass || fHealth <= rxResults.m_fDamage;
    // A fatal hit never takes less than what is left.
    if (rxResults.m_bFatal && rxResults.m_fDamage < fHealth)
        rxResults.m_fDamage = fHealth;
    return true;
}
