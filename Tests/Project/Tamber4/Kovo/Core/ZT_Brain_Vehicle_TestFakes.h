#pragma once
// Fakes shared by the vehicle brain's and its knowledge's tests: the
// vehicle's facts, shoot-at entities, scenery and the recorded events and
// barks; the knowledge's candidate facts; the owner; sightings written
// straight into the vision store.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace zt_brain_vehicle_fakes
{
constexpr unsigned int kuVehicle = 60;

struct Owner final : Kovo_Brain_OwnerInterface
{
    Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int) const override { rxPosition = xPosition; }
    unsigned int GetOwnerGuid() const override { return kuVehicle; }
};

struct Vehicle final : ZT_Brain_Vehicle_Neighbours
{
    Vehicle() { xVehicle.bHasPassengers = true; }
    bool GetVehicle(Kovo_Brain const&, ZT_Brain_Vehicle_Neighbours::Vehicle& rxOut) const override
    {
        rxOut = xVehicle;
        return true;
    }
    bool GetAvoiderFacts(Kovo_Brain const&, AvoiderFacts& rxOut) const override
    {
        rxOut = xAvoiderFacts;
        return bHasAvoiderFacts;
    }
    bool SupportsDualWeapon(Kovo_Brain const&) const override { return bDualWeapon; }
    bool IsSurvival() const override { return bSurvival; }
    Proxy GetProxy(unsigned int) const override { return xProxy; }
    bool FindShootAtEntity(unsigned int uGuid, ShootAt& rxOut) const override
    {
        auto const it = xShootAts.find(uGuid);
        if (it == xShootAts.end())
            return false;
        rxOut = it->second;
        return true;
    }
    void RegisterVisionTarget(unsigned int uGuid) override { axRegistered.push_back(uGuid); }
    void UnregisterVisionTarget(unsigned int uGuid) override { axUnregistered.push_back(uGuid); }
    bool HitsNearbyEnvironment(Kovo_Brain const&, Tolva_Vector_3 const&, float) const override { return bSceneryEverywhere; }
    void SendMessagesForEvent(Kovo_Brain&, int iEvent) override { aiEvents.push_back(iEvent); }
    void OnVehicleDeescalated(unsigned int uOwner) override { auDeescalated.push_back(uOwner); }
    void PlayBark(unsigned int uActor, unsigned int uCategory) override { axBarks.emplace_back(uActor, uCategory); }
    bool IsLineClear(Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, unsigned int) const override { return true; }
    unsigned int GetTurretOccupant(unsigned int uTurret) const override
    {
        auto const it = xTurretOccupants.find(uTurret);
        return it == xTurretOccupants.end() ? kuNoGuid : it->second;
    }

    ZT_Brain_Vehicle_Neighbours::Vehicle xVehicle;
    AvoiderFacts xAvoiderFacts;
    bool bHasAvoiderFacts = false;
    Proxy xProxy;
    bool bDualWeapon = false;
    bool bSurvival = false;
    bool bSceneryEverywhere = false;
    std::map<unsigned int, ShootAt> xShootAts;
    std::map<unsigned int, unsigned int> xTurretOccupants;
    std::vector<unsigned int> axRegistered;
    std::vector<unsigned int> axUnregistered;
    std::vector<int> aiEvents;
    std::vector<unsigned int> auDeescalated;
    std::vector<std::pair<unsigned int, unsigned int>> axBarks;
};

// Candidate actors: facts by guid (in the vision store's order of
// registration), exact positions on the x axis at the guid's distance.
struct Candidates final : ZT_Knowledge_Neighbours
{
    unsigned int GetNumVisionTargets() const override { return static_cast<unsigned int>(axTargets.size()); }
    bool GetVisionTarget(unsigned int u, unsigned int, TargetFacts& rxOut) const override
    {
        if (u >= axTargets.size())
            return false;
        rxOut = axTargets[u];
        return true;
    }
    bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxOut, bool& rbVector) const override
    {
        rxOut = Tolva_Vector_3(static_cast<float>(uGuid), 0.0f, 0.0f);
        rbVector = true;
        return true;
    }
    TargetFacts& AddActor(unsigned int uGuid)
    {
        TargetFacts xFacts;
        xFacts.uGuid = uGuid;
        xFacts.bActor = xFacts.bActive = true;
        xFacts.fHealth = 100.0f;
        axTargets.push_back(xFacts);
        ZT_Knowledge_Vision::RegisterTarget(uGuid);
        return axTargets.back();
    }
    std::vector<TargetFacts> axTargets;
};

// The knowledge records' pool (kept for later tests once made).
inline void EnsureKnowledgeStorage()
{
    if (!Kovo_Knowledge_System<ZT_Knowledge>::HasStorage())
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
}

// A sighting of the target by the vehicle at the place; seen (unaided) and
// aware at fAge seconds before the handled time 100.
inline ZT_Knowledge_Vision::SightingKnowledge* Sight(unsigned int uTarget, Tolva_Vector_3 const& rxAt, float fAge, bool bAware)
{
    ZT_Knowledge_Vision::RegisterTarget(uTarget);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(uTarget);
    ZT_Knowledge_Vision::SightingKnowledge* pxSighting = pxRecord->GetSighting(kuVehicle);
    if (!pxSighting)
        pxSighting = pxRecord->AllocateSightingKnowledge(kuVehicle);
    pxSighting->xPosition = rxAt;
    pxSighting->fLastHandledTime = 100.0f;
    pxSighting->fLastUnaidedSightingTime = 100.0f - fAge;
    // Aware within its window: a sighting time no older than 1 s.
    pxSighting->fLastSightingTime = bAware ? 100.0f - std::min(fAge, 1.0f) : 0.0f;
    return pxSighting;
}
} // namespace zt_brain_vehicle_fakes
