#pragma once
// ZT_Vehicle_Damage: how a server vehicle takes damage. Its weak spots
// (wheels, tracks, viewports, radio, exhaust, satchel charge: the kind's
// list) each carry a container state and a health; a hit that destroys a
// fatal weak spot wrecks the vehicle after a short delay, a fatal hit on the
// body wrecks it at once. The wreck is a container that replaces the
// vehicle; after its phases (the pending delay, then the clean-up delay) the
// vehicle stops updating. Actors the moving vehicle runs into are hurt.
//
// Weak-spot blueprint (named by the vehicle blueprint's hash under the weak
// spot's own hash; same blueprint type): health 0xB735025C, fatal
// 0x9991FD9B, has a damaged state 0x33E5EB76, bullets hit it 0x37A78B84,
// only hostile shooters 0x23ABA0FF, hit-zone marker 0x05CBC1D5 and radius
// 0xBEB914F3, statistics kind 0x5CFD0172, the hit markers
// "HitMarkerPoint<n>" with their "DestroyedState" states, the pending-delay
// bounds 0x636714C1 (0.25 s) and 0xCD45B0EF (1 s), and wreck-state variants
// (the hash 0xFC024A3E continued with ".01", ".02", ...).
//
// Damage amounts that are not finite or are negative are refused with a
// console line: they would heal a weak spot or poison the body's health.
//
// Threads: main thread, except ThreadedProcessCollisions (a worker: it
// reads the vehicle and the actors' published poses and queues run-overs).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Blueprint;
class ZT_EntityDamage_RequestVictim;
class ZT_ServerEntity_Vehicle;

class ZT_Vehicle_Damage
{
public:
    // Container states.
    static constexpr unsigned int kuStateAttached = 0x201C7DA4u;
    static constexpr unsigned int kuStateDamaged = 0x55A2E2D5u;
    static constexpr unsigned int kuStateSatchelArmed = 0xC5969DC5u;
    static constexpr unsigned int kuStateGhost = 0x05DC6A8Fu;
    static constexpr unsigned int kuStateInRange = 0x74979B38u;
    static constexpr unsigned int kuStateRadioCalled = 0xF9864D9Eu;
    static constexpr unsigned int kuStateSatchelDefused = 0x4D48E03Du;
    static constexpr unsigned int kuStateDestroyed = 0x766B9619u;

    // Weak spots.
    static constexpr unsigned int kauWheels[6] = {0xE9D961A8u, 0x51A9349Bu, 0x8EEE4832u, 0x4F311F51u, 0x0324253Du, 0xA56C05BEu};
    static constexpr unsigned int kuTrackFirst = 0x4639548Fu;
    static constexpr unsigned int kuTrackSecond = 0x81479E94u;
    static constexpr unsigned int kuViewportDriver = 0xF9C500C7u;
    static constexpr unsigned int kuViewportMainGunner = 0xFF0FF8FAu;
    static constexpr unsigned int kuRadio = 0x3FB56712u;
    static constexpr unsigned int kuExhaust = 0x9FBB3E81u;
    static constexpr unsigned int kuSatchel = 0x21338DFDu;
    static constexpr unsigned int kuSatchelMarker = 0x7F013C03u;

    // Weak-spot blueprint parameters.
    static constexpr unsigned int kuParamHealth = 0xB735025Cu;
    static constexpr unsigned int kuParamFatal = 0x9991FD9Bu;
    static constexpr unsigned int kuParamHasDamagedState = 0x33E5EB76u;
    static constexpr unsigned int kuParamBulletsHit = 0x37A78B84u;
    static constexpr unsigned int kuParamHostileOnly = 0x23ABA0FFu;
    static constexpr unsigned int kuParamHitZoneMarker = 0x05CBC1D5u;
    static constexpr unsigned int kuParamHitZoneRadius = 0xBEB914F3u;
    static constexpr unsigned int kuParamStatisticsKind = 0x5CFD0172u;
    static constexpr unsigned int kuParamDelayMin = 0x636714C1u;
    static constexpr unsigned int kuParamDelayMax = 0xCD45B0EFu;
    static constexpr unsigned int kuWreckStatePrefix = 0xFC024A3Eu;
    static constexpr float kfDefaultDelayMin = 0.25f;
    static constexpr float kfDefaultDelayMax = 1.0f;

    // Vehicle blueprint parameters.
    static constexpr unsigned int kuParamWreckContainer = 0x5CEA8288u;
    static constexpr unsigned int kuParamWreckInitialState = 0xFE358195u;
    static constexpr unsigned int kuParamFatalSpotState = 0xEB170619u;
    static constexpr unsigned int kuParamWreckPhase = 0x39E9EFA1u;
    static constexpr float kfBodyWreckPhase = 7.5f;
    static constexpr float kfSpotWreckPhase = 20.0f;

    static constexpr unsigned int kuParamRadialMarker = 0x0E875596u;
    static constexpr unsigned int kuParamRadioOutOfRange = 0x2F00540Eu;

    // Damage types.
    static constexpr unsigned int kuParamBulletAmountToWeakSpot = 0x0A281DBCu;

    // Messages and events.
    static constexpr unsigned short kusMsgChangeContainerState = 0x8048;
    static constexpr unsigned short kusMsgWreckTakesOver = 0x80D3;
    static constexpr unsigned short kusMsgDestroyTrack = 0x80EE;
    static constexpr unsigned short kusMsgOpenViewSlot = 0x80F3;
    static constexpr unsigned short kusMsgWeakSpotHealth = 0x80F5;
    static constexpr unsigned short kusMsgBodyDamaged = 0x80F6;
    static constexpr int kiEventDestroyed = 3;
    static constexpr int kiEventDestroyedToo = 15;
    static constexpr int kiEventWheelDestroyed = 10008;
    static constexpr int kiEventDriverKilled = 10027;
    static constexpr int kiEventIncapacitated = 10059;
    static constexpr int kiEventWeakSpotDamaged = 10060;
    static constexpr int kiEventWreckTakesOver = 10070;
    static constexpr int kiEventDestroyedByContainer = 10093;
    // Wreck: its damageable (0x10) and pending-velocity (0x08) flags go.
    static constexpr unsigned short kusWreckClearedFlags = 0x18;
    // A survival vehicle of type 3 counts twice among the enemies left.
    static constexpr int kiSurvivalVehicleType = 3;
    static constexpr int kiSurvivalEnemyCount = 2;
    static constexpr float kfPickupWakeRangeSqd = 16.0f;

    // Run-overs.
    static constexpr float kfRunOverMinSpeed = 0.5f;
    static constexpr float kfFrontRunOverDamage = 1000.0f;
    static constexpr float kfRunOverImpulse = 5.0f;

    static bool IsWeakSpotDestroyedState(unsigned int uState);
    static bool IsThisWeakSpotAWheel(unsigned int uHash);
    static unsigned int GetWheelAttachHash(unsigned int uIndex);
    static Tolva_Blueprint const* GetWeakSpotBP(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash);

    static unsigned int GetWeakSpotContainerState(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash);
    static void SetWeakSpotContainerState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uHash, unsigned int uState);
    static float GetWeakSpotHealth(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash);
    static void SetWeakSpotHealth(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uHash, float fHealth);
    static void InitialiseWeakSpotHealthArrayFromWeakSpotBPs(ZT_ServerEntity_Vehicle& rxVehicle);
    static bool HasThisDestroyedWeakSpot(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash);
    static bool IsWeakSpotDestroyable(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uHash);
    static unsigned int GetNumDestroyedWheels(ZT_ServerEntity_Vehicle const& rxVehicle);

    static bool IsWeakSpotHit(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bBullet,
                              bool bExplosive);
    // False for a refused request (not finite, negative) or one not taken.
    static bool TakeDamageExtended(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal);
    static unsigned int GetWeakSpotDestroyedContainerState(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest);
    // 1 + (r >> 1) mod n of the n variants of the weak spot's blueprint,
    // else of the vehicle blueprint's, else 0.
    static unsigned int GetDestroyedStateForDestroyedContainer(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uWeakSpot);
    static unsigned int GetNumDestroyedStateVariants(Tolva_Blueprint const& rxBlueprint);
    static void OnIncapacitated(ZT_ServerEntity_Vehicle& rxVehicle);
    static void UpdateDestroyedContainerState(ZT_ServerEntity_Vehicle& rxVehicle);
    static void ChangeSatchelChargeContainerToNewState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uState, unsigned int uInstigator);
    static void ChangeWeakSpotContainerState(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot, unsigned int uState);
    static void HandleSpecificAttachmentDestroyedResponse(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot,
                                                          ZT_EntityDamage_RequestVictim const& rxRequest);

    // The parts of the vehicle a blast of that centre reaches: first the
    // whole (hash 0, the squared distance to the vehicle's position), then
    // each destroyable weak spot whose radial marker the client half finds,
    // as the segment along the marker's first axis over the body's height,
    // when it lies within the radius. At most uCapacity; the count. Nothing
    // without the client half or the collision box.
    static unsigned int GetRadialDamageWeakspots(ZT_ServerEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& xCentre, float fRadiusSqd,
                                                 unsigned int* puHashes, float* pfDistancesSqd, unsigned int uCapacity);

    // Radio: the tower holding the vehicle becomes its nearest one and the
    // radio goes "InRange" (else no tower and the blueprint's state); only
    // while nothing was requested and the radio exists intact.
    static void UpdateNearestRelayTowerAndRadioContainerState(ZT_ServerEntity_Vehicle& rxVehicle);
    // A tower is known, the radio is intact and another weak spot is destroyed.
    static bool ShouldRequestReinforcements(ZT_ServerEntity_Vehicle const& rxVehicle);
    // Once, through the known tower: 0x8121, the radio's called state, 0x8061.
    static void RequestReinforcements(ZT_ServerEntity_Vehicle& rxVehicle);
    // Every pickup body within 4 m of the vehicle is no longer ignored and wakes.
    static void WakeUpPickupsPhysicsObjectNearVehicle(ZT_ServerEntity_Vehicle const& rxVehicle);

    static void ThreadedProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle);
    static void ProcessCollisions(ZT_ServerEntity_Vehicle& rxVehicle);
    // The sector an actor at that direction (unit, from the vehicle) is in:
    // 1 front, 2 side, 0 none; F the vehicle's forward axis, the cosines of
    // the front cone and the side limit.
    static int ClassifyRunOver(float fDot, float fFrontCos, float fSideCos, bool bReversing);

    // The main gunner's viewport kills the main gunner; the driver's, the driver.
    static void HandleViewportDestroyed(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest);
    static void SendToClients(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned short usMsgID, void const* pData, unsigned int uSize);

private:
    static void Destroy(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest, bool bHit, unsigned int uWeakSpot,
                        unsigned int uInstigator);
    static void ShutDownForWreck(ZT_ServerEntity_Vehicle& rxVehicle);
};
