// The client actor's default analytics at a death: the local player's kill
// of an enemy (the downloadable mission's final-target event for an actor
// marked as the special target) with the hit, the victim and the player;
// the local player's own death with the hit, the player and the killer (the
// attacker's actor, else the indirect attacker's, else the attacker's or
// the indirect attacker's vehicle; nothing of a killer that is none).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

namespace
{
// Every field of an actor's record (bit 16 leaves out nothing).
constexpr unsigned int kuZTKillReportAllFields = 0x10000u;

// The damage record behind the client's view of the killing hit.
ZT_EntityDamage_ApplyToEntity ZTKillReport_DamageRecord(ZT_ClientEntity_Actor const& rxVictim,
                                                        ZT_ClientActor_DamageNeighbours::DamageResult const& rxResult)
{
    ZT_EntityDamage_ApplyToEntity xRecord;
    xRecord.m_uVictimGuid = rxVictim.GetGuid();
    xRecord.m_uDamageTypeHash = rxResult.uDamageType;
    xRecord.m_uItemHash = rxResult.uItemHash;
    xRecord.m_uSourceGuid = rxResult.uSourceGuid;
    xRecord.m_bPlayerOwned = rxResult.bSourceIsPlayer;
    xRecord.m_uInstigatorGuid = rxResult.uInstigatorGuid;
    xRecord.m_uAttackID = rxResult.uAttackID;
    xRecord.m_fDamage = rxResult.fDamage;
    xRecord.m_fDamageDealt = rxResult.fDamageDealt;
    xRecord.m_fHealthAfter = rxResult.fHealthAfterHit;
    xRecord.m_iHitElement = rxResult.iHitBone;
    xRecord.m_fScoringDistance = rxResult.fScoringDistance;
    xRecord.m_usAttackFlags = rxResult.usAttackFlags;
    return xRecord;
}

void ZTKillReport_AddKiller(Tolva_Recon_Report& rxReport, ZT_ClientActor_DamageNeighbours::DamageResult const& rxResult)
{
    ZT_ClientEntity_Actor const* pxKiller = ZT_ClientEntity_Actor::FindActor(rxResult.uSourceGuid);
    if (!pxKiller)
        pxKiller = ZT_ClientEntity_Actor::FindActor(rxResult.uInstigatorGuid);
    if (pxKiller)
    {
        pxKiller->RecordReconData(rxReport, true, kuZTKillReportAllFields);
        return;
    }
    ZT_ClientEntity_Vehicle const* pxVehicle = ZT_ClientEntity_Vehicle::Find(rxResult.uSourceGuid);
    if (!pxVehicle)
        pxVehicle = ZT_ClientEntity_Vehicle::Find(rxResult.uInstigatorGuid);
    if (pxVehicle)
        pxVehicle->RecordReconData(rxReport, true);
}
} // namespace

void ZT_ClientActor_DamageNeighbours::ReportEnemyKilled(ZT_ClientEntity_Actor& rxVictim, DamageResult const& rxResult, bool bSpecialTarget)
{
    ZT_EntityDamage_ApplyToEntity const xRecord = ZTKillReport_DamageRecord(rxVictim, rxResult);
    Tolva_Recon::Report(bSpecialTarget ? ZT_Recon_Event::xTARGET_KILL : ZT_Recon_Event::xENEMY_KILLED, TOLVA_RECON_CATEGORY_GAME,
                        [&rxVictim, &xRecord](Tolva_Recon_Report& rxReport) { rxVictim.RecordEnemyKilledReconData(xRecord, rxReport); });
}

void ZT_ClientActor_DamageNeighbours::ReportPlayerKilled(ZT_ClientEntity_Actor& rxVictim, DamageResult const& rxResult)
{
    ZT_EntityDamage_ApplyToEntity const xRecord = ZTKillReport_DamageRecord(rxVictim, rxResult);
    Tolva_Recon::Report(ZT_Recon_Event::xPLAYER_KILLED, TOLVA_RECON_CATEGORY_GAME,
                        [&rxVictim, &xRecord, &rxResult](Tolva_Recon_Report& rxReport) {
                            xRecord.RecordReconData(rxReport);
                            rxVictim.RecordReconData(rxReport, false, kuZTKillReportAllFields);
                            ZTKillReport_AddKiller(rxReport, rxResult);
                        });
}
