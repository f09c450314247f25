/*
 * Answers the vehicle weapon actions from plain public fields, behind the
 * ZT_VehicleWeapons_Neighbours interface. A test sets the fields first, the code under test then
 * reads them through the const overrides, and its requests land in the vectors in call order for
 * the test to compare. Requests do not feed back into the answers: after RequestFire the weapon in
 * that slot reads as before until the test changes it. ClearTargetChanged is the exception, as it
 * lowers the flag that IsTargetChanged reports. The brain argument is ignored throughout, so one
 * instance speaks for one vehicle whichever brain asks.
 */
#pragma once
// A recording vehicle for the vehicle weapon actions' tests: markers,
// knowledge and switches the test sets, and every request counted.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"

#include <map>
#include <vector>

namespace zt_vehicleweapons_test
{
// The defaults describe an intact vehicle with a living crew and nothing to shoot at (both target
// guids are kuNoGuid), so a test states only what differs from that.
struct Vehicle : ZT_VehicleWeapons_Neighbours
{
    std::map<unsigned int, Marker> xMarkers;
    bool bIntact = true, bMainGunner = true, bGunnerKilled = false, bDriverDead = false, bMGGunner = true, bMGActive = true;
    unsigned int uTurretTarget = kuNoGuid, uThreatTarget = kuNoGuid;
    bool bThreatKnowledge = false, bShouldFire = false, bBarredAngle = false, bSearch = false, bCategory7 = false, bDual = false;
    bool bTargetChanged = false;
    // Returned by GetTurretAimAtPosition on its own: xAimPoint is copied out even when this is
    // false, so a caller has to heed the result and not the vector.
    bool bAimPoint = false;
    Tolva_Vector_3 xAimPoint;
    Tolva_Vector_3 xMGAimPoint;
    float fFireDelay = 0.5f, fReloadTime = 2.0f, fHoldFire = 0.0f;
    // GetWeapon and Arm index this array directly, so a slot must be 0, 1 or 2.
    Weapon axWeapons[3];
    bool bMGGunnerDead = false, bVision = false, bCanSee = false, bSearchThreat = false;
    Knowledge xMGKnowledge, xTurretKnowledge;
    unsigned int uMGShootAt = kuNoGuid;
    float fMinPause = 1.0f, fMaxPause = 2.0f;
    Target xTarget;
    // What was asked for.
    std::vector<int> aiFires, aiReloads, aiIdles;
    std::vector<unsigned int> auEvents;
    std::vector<Tolva_Vector_3> axTurretAims, axMGAims;
    // A count is enough here, since CancelBurst names no slot.
    unsigned int uBurstCancels = 0;

    bool GetMarker(Kovo_Brain const&, unsigned int uHash, Marker& rxOut) const override
    {
        // A lookup with find keeps the map unchanged, which operator[] would not, and leaves rxOut
        // untouched when the marker is missing.
        auto const it = xMarkers.find(uHash);
        if (it == xMarkers.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool IsIntact(Kovo_Brain const&) const override { return bIntact; }
    void SetTurretAimDirection(Kovo_Brain&, Tolva_Vector_3 const& rxDirection) override { axTurretAims.push_back(rxDirection); }
    void SetMGAimDirection(Kovo_Brain&, Tolva_Vector_3 const& rxDirection) override { axMGAims.push_back(rxDirection); }
    bool SupportsDualWeapon(Kovo_Brain const&) const override { return bDual; }
    void SendMessagesForEvent(Kovo_Brain&, unsigned int uEvent) override { auEvents.push_back(uEvent); }
    bool HasMainGunner(Kovo_Brain const&) const override { return bMainGunner; }
    bool IsMainGunnerKilled(Kovo_Brain const&) const override { return bGunnerKilled; }
    bool IsDriverDead(Kovo_Brain const&) const override { return bDriverDead; }
    bool HasMGGunner(Kovo_Brain const&) const override { return bMGGunner; }
    bool IsMGGunnerActive(Kovo_Brain const&) const override { return bMGActive; }
    unsigned int GetBestTurretTarget(Kovo_Brain const&) const override { return uTurretTarget; }
    unsigned int GetBestTurretOrMGTarget(Kovo_Brain const&) const override { return uThreatTarget; }
    bool HasThreatKnowledgeForTurretToAimAt(Kovo_Brain const&) const override { return bThreatKnowledge; }
    bool ShouldFireAtThreat(Kovo_Brain const&) const override { return bShouldFire; }
    bool IsMainWeaponFiringDisabledInCurrentAimingAngle(Kovo_Brain const&) const override { return bBarredAngle; }
    bool GetTurretAimAtPosition(Kovo_Brain const&, unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3& rxOut) const override
    {
        rxOut = xAimPoint;
        return bAimPoint;
    }
    Tolva_Vector_3 GetAimAtPositionForTargetAndSetBulletSpread(Kovo_Brain&, unsigned int) const override { return xMGAimPoint; }
    bool IsTargetChanged(Kovo_Brain const&) const override { return bTargetChanged; }
    void ClearTargetChanged(Kovo_Brain&) override { bTargetChanged = false; }
    bool IsTurretSearchOn(Kovo_Brain const&) const override { return bSearch; }
    bool IsCategory7On(Kovo_Brain const&) const override { return bCategory7; }
    float GetTurretFireDelay(Kovo_Brain const&) const override { return fFireDelay; }
    float GetTurretReloadTime(Kovo_Brain const&) const override { return fReloadTime; }
    float GetHoldFireTime(unsigned int) const override { return fHoldFire; }
    Weapon GetWeapon(Kovo_Brain const&, int iSlot) const override { return axWeapons[iSlot]; }
    void RequestFire(Kovo_Brain&, int iSlot) override { aiFires.push_back(iSlot); }
    void RequestReload(Kovo_Brain&, int iSlot) override { aiReloads.push_back(iSlot); }
    void RequestIdle(Kovo_Brain&, int iSlot) override { aiIdles.push_back(iSlot); }
    void CancelBurst(Kovo_Brain&) override { ++uBurstCancels; }

    bool GetOrientation(Kovo_Brain const&, Tolva_Matrix_3x3& rxOut) const override
    {
        // With a default matrix as the orientation, directions relative to the vehicle and world
        // directions have the same numbers, which keeps expected aims easy to work out.
        rxOut = Tolva_Matrix_3x3();
        return true;
    }
    bool IsMGGunnerDead(Kovo_Brain const&) const override { return bMGGunnerDead; }
    Knowledge GetBestMGKnowledge(Kovo_Brain const&) const override { return xMGKnowledge; }
    Knowledge GetBestTurretKnowledge(Kovo_Brain const&) const override { return xTurretKnowledge; }
    bool HasVisionKnowledgeOfThreat(Kovo_Brain const&) const override { return bVision; }
    // One answer serves every guid and distance; GetTarget likewise returns the same xTarget for
    // any guid.
    bool CanSee(Kovo_Brain const&, unsigned int, float) const override { return bCanSee; }
    bool ShouldSearchForThreat(Kovo_Brain const&) const override { return bSearchThreat; }
    unsigned int GetMGBodyShootAtGuid(Kovo_Brain const&) const override { return uMGShootAt; }
    Target GetTarget(unsigned int) const override { return xTarget; }
    // Reports success without writing the float, so the caller goes on with whatever value it put
    // there beforehand.
    bool GetBlueprintFloat(Kovo_Brain const&, unsigned int, float&) const override { return true; }
    float GetMinBurstPause(Kovo_Brain const&) const override { return fMinPause; }
    float GetMaxBurstPause(Kovo_Brain const&) const override { return fMaxPause; }

    // A marker at the place facing +z (identity orientation).
    void Place(unsigned int uHash, Tolva_Vector_3 const& rxAt) { xMarkers[uHash] = Marker{rxAt, Tolva_Matrix_3x3()}; }
    // An idle loaded weapon of the category in the slot.
    void Arm(int iSlot, int iCategory) { axWeapons[iSlot] = Weapon{true, iCategory, true, false, true}; }
};
} // namespace zt_vehicleweapons_test
