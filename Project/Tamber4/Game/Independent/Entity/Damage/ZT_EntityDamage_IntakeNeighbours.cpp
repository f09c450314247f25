/*
 * Answers the damage intake's questions from the live game systems, mostly by passing one call on
 * and turning a missing object into false, null or 0. The only state is the pointer
 * g_pxNeighbours: it starts at the default object, Install swaps it and Get reads it afresh at
 * each call, so a swap takes effect at the next Get. It is never null, which is why callers need
 * no check. The item look-ups build on each other: FindAttachmentItemType goes through the virtual
 * GetItemType, so an installed object that overrides the latter changes both.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_IntakeNeighbours.h"

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_EntityDamage_IntakeNeighbours_Local
{
namespace
{
// Where the probe behind an explosive attachment starts past the hit, and how far it looks.
constexpr float kfPassThroughOffset = 0.2f;
// With a direction of length one the probe covers 0.2 to 0.7 past the hit.
constexpr float kfPassThroughLength = 0.5f;

ZT_EntityDamage_IntakeNeighbours g_xDefaultNeighbours;
// Not owned: an installed object has to live until another Install takes its place.
ZT_EntityDamage_IntakeNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;
} // namespace
} // namespace ZT_EntityDamage_IntakeNeighbours_Local

unsigned int ZT_EntityDamage_IntakeNeighbours::GetNetworkPlayerCount() const
{
    // Summed over the machines: two machines with 2 and 1 players give 3, and no machine gives 0.
    unsigned int uPlayers = 0;
    for (unsigned int uMachine = 0; uMachine < Tolva_Network::GetNumberOfMachines(); ++uMachine)
        uPlayers += Tolva_Network::GetNumPlayersOnMachine(static_cast<int>(uMachine));
    return uPlayers;
}

bool ZT_EntityDamage_IntakeNeighbours::GetItemHealth(ZT_ServerEntity_PhysicalObject const& rxObject, int iAttachment,
                                                     float& rfHealth) const
{
    // Without an inventory rfHealth keeps the caller's value, so it may be read only after true.
    ZT_Inventory_Interface const& rxInventory = rxObject.GetInventory();
    if (!rxInventory.Exists())
        return false;
    rfHealth = rxInventory.GetItemHealth(static_cast<unsigned int>(iAttachment));
    return true;
}

bool ZT_EntityDamage_IntakeNeighbours::EquipmentTakeDamage(ZT_ServerEntity_PhysicalObject& rxObject,
                                                           ZT_EntityDamage_RequestVictim const& rxRequest,
                                                           ZT_ComputeDamageResults const& rxResults)
{
    // The count is tested first, as GetEquipment(0) needs an entry to exist. An object without
    // equipment answers false, so the hit counts as not consumed.
    return rxObject.GetEquipmentCount() > 0 && rxObject.GetEquipment(0).TakeDamage(rxRequest, rxResults);
}

bool ZT_EntityDamage_IntakeNeighbours::GetItemType(unsigned int uHash, ZT_EntityDamage_IntakeItemType& rxOut) const
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uHash);
    if (!pxType)
        return false;
    // Cleared first, because the explosion fields are filled only for a type with an explosive
    // record and FindAttachmentItemType may pass the same struct twice; values of the first type
    // would otherwise stay in it. An unknown hash returns before this and leaves rxOut as it was.
    rxOut = ZT_EntityDamage_IntakeItemType{};
    rxOut.uHash = pxType->GetTypeID();
    // The flag comes from the component and bHasExplosion from the record, so callers test the one
    // they mean.
    rxOut.uTypeFlags = pxType->HasComponent(ZT_ITEMCOMPONENT_EXPLOSIVE) ? ZT_EntityDamage_IntakeItemType::kuFlagExplosive : 0u;
    rxOut.fExplosiveAttachmentGate = pxType->GetMaxHealth();
    rxOut.pxBlueprint = pxType->GetBlueprint();
    ZT_ItemType_Explosive const* const pxBlast = pxType->GetExplosive();
    rxOut.bHasExplosion = pxBlast != nullptr;
    if (!pxBlast)
        return true;
    rxOut.uExplosionDamageType = pxBlast->m_uDamageType;
    rxOut.fExplosionDamage = pxBlast->m_fDamage;
    rxOut.fExplosionImpulse = pxBlast->m_fImpulse;
    rxOut.uExplosionEffect = pxBlast->m_uCollisionEffect;
    rxOut.fExplosionInnerRadius = pxBlast->m_fRangeNear;
    rxOut.fExplosionOuterRadius = pxBlast->m_fRangeFar;
    rxOut.uExplosionCameraShake = pxBlast->m_uCameraShake;
    return true;
}

bool ZT_EntityDamage_IntakeNeighbours::IsBulletCamActive() const { return ZT_Game_Core::IsBulletCamActive(); }

Tolva_Blueprint const* ZT_EntityDamage_IntakeNeighbours::GetBulletCamExplosiveAttachmentBP() const
{
    // Each step is taken only if the one before gave something, and the section is asked for only
    // while the camera is active; a gap anywhere ends in null.
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    ZT_BulletCam2 const* const pxCamera = pxPlayer ? pxPlayer->GetBulletCam() : nullptr;
    ZT_BulletCam2_Guaranteed_Section const* const pxSection =
        pxCamera && pxCamera->IsActive() ? pxCamera->GetCurrentGuaranteedSection() : nullptr;
    return pxSection ? pxSection->GetExplosiveAttachmentBP() : nullptr;
}

bool ZT_EntityDamage_IntakeNeighbours::FindAttachmentItemType(Tolva_Blueprint const& rxAttachment,
                                                               ZT_EntityDamage_IntakeItemType& rxType) const
{
    constexpr unsigned int kuParamAttachmentItemType = 0x22A5B7D3u;
    Tolva_Value const* const pxFirst = rxAttachment.GetParameterValueByIndex(0);
    bool bFound = pxFirst && GetItemType(pxFirst->GetHash(), rxType);
    if (!bFound || !(rxType.uTypeFlags & ZT_EntityDamage_IntakeItemType::kuFlagExplosive))
    {
        // A parameter of 0 keeps the first answer, so a non-explosive type can still be returned.
        // Any other hash replaces that answer: if it is unknown the result is false, although
        // rxType may still hold the first type, so rxType counts only after true.
        unsigned int const uOther = rxAttachment.GetParameterAsHash(kuParamAttachmentItemType, 0u);
        if (uOther != 0)
            bFound = GetItemType(uOther, rxType);
    }
    return bFound;
}

Tolva_Blueprint const* ZT_EntityDamage_IntakeNeighbours::GetAttachmentBP(unsigned int uGuid, int iAttachment) const
{
    ZT_ClientEntity_PhysicalObject const* const pxClient = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    // Asked of the client half, so a guid without one, or one without an attachment manager, gives
    // null.
    Tolva_PhysicalObject_AttachmentManager const* const pxManager = pxClient ? pxClient->GetAttachmentManager() : nullptr;
    return pxManager ? pxManager->GetAttachmentBP(static_cast<unsigned int>(iAttachment)) : nullptr;
}

bool ZT_EntityDamage_IntakeNeighbours::IsBypassingDamageSource(unsigned int uGuid) const
{
    // An unknown guid and a volume that is not a kill volume both answer false.
    ZT_ServerEntity_MultiDamageVolume const* const pxVolume = ZT_ServerEntity_MultiDamageVolume::GetList().FindEntity(uGuid, true);
    return pxVolume && pxVolume->IsKillVolume();
}

bool ZT_EntityDamage_IntakeNeighbours::ProbePassThrough(ZT_EntityDamage_RequestVictim const& rxRequest) const
{
    using namespace ZT_EntityDamage_IntakeNeighbours_Local;
    Tolva_LOS_InputData xQuery;
    // Starting past the hit keeps the probe from finding the struck face again, which could be
    // taken for a way through.
    xQuery.Initialise(rxRequest.m_xPosition + rxRequest.m_xDirection * kfPassThroughOffset, rxRequest.m_xDirection, 0u,
                      kfPassThroughLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(kfPassThroughLength);
    Tolva_LOS::TestAgainstEntities(&xQuery, &xHit);
    // Both parts are needed: a distance of 0.3 with the victim's guid is true, the same distance
    // with another guid is false, and a distance of 0.5 counts as nothing hit.
    return xHit.fHitDistance < kfPassThroughLength && xHit.uHitGuid == rxRequest.m_uVictimGuid;
}

void ZT_EntityDamage_IntakeNeighbours::SendRadialRequest(ZT_EntityDamage_RequestRadial const& rxRadial, unsigned int uSourceGuid)
{
    ZT_Message_EntityDamage_RequestRadial::Send(rxRadial, uSourceGuid, 0.0f, 0);
}

void ZT_EntityDamage_IntakeNeighbours::SetExplosiveAttachmentHitForScoreNode(unsigned int uAttackID, unsigned int uItemTypeHash)
{
    ZT_StatTracker::SetExplosiveAttachmentHitForScoreNode(uAttackID, uItemTypeHash);
}

float ZT_EntityDamage_IntakeNeighbours::FindScoringDistance(ZT_EntityDamage_RequestVictim const& rxRequest,
                                                            Tolva_Vector_3 const& xPoint) const
{
    float const afPoint[3] = {xPoint.x, xPoint.y, xPoint.z};
    return ZT_StatTracker::FindScoringDistance(rxRequest, afPoint);
}

void ZT_EntityDamage_IntakeNeighbours::RecordIncapacitation(ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_StatTracker::RecordIncapacitation(rxRequest);
}

void ZT_EntityDamage_IntakeNeighbours::RecordKill(ZT_EntityDamage_RequestVictim const& rxRequest, float& rfScoringDistance)
{
    ZT_StatTracker::RecordKill(rxRequest, rfScoringDistance);
}

void ZT_EntityDamage_IntakeNeighbours::RecordEntityTakeDamageForAccuracy(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForce)
{
    ZT_StatTracker::RecordEntityTakeDamageForAccuracy(rxRequest, bForce);
}

void ZT_EntityDamage_IntakeNeighbours::RecordPlayerTakeDamage(unsigned int uPlayerInfoGuid)
{
    ZT_StatTracker::RecordPlayerTakeDamage(uPlayerInfoGuid);
}

void ZT_EntityDamage_IntakeNeighbours::Install(ZT_EntityDamage_IntakeNeighbours* pxNeighbours)
{
    using namespace ZT_EntityDamage_IntakeNeighbours_Local;
    // The object replaced is not remembered, so null leads back to the default and not to an
    // earlier installed one.
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_EntityDamage_IntakeNeighbours& ZT_EntityDamage_IntakeNeighbours::Get() { return *ZT_EntityDamage_IntakeNeighbours_Local::g_pxNeighbours; }
