/*
 * Stands in for the grenade world and the brain, so that throw and reaction code can run without
 * equipment, actors or navigation. A test sets the answer fields first, runs the code, then reads
 * the counters and lists. Requests never change the answers: asking for a swap does not fill the
 * off hand, so a test moves the situation on itself between steps. The brain half supplies a fixed
 * owner and counts the escape searches it makes and destroys.
 */
#pragma once
// A recording grenade world for the throw and reaction tests: every answer
// is a field, every request is counted or kept.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include <map>
#include <set>
#include <vector>

namespace zt_grenade_test
{
struct World : ZT_Grenade_Neighbours
{
    // Equipment.
    bool bHands = true;
    unsigned int uGrenade = 0x6A3u;
    bool bSwapping = false;
    unsigned int uOffHand = 0;
    bool bThrowing = false;
    // With xProjectiles empty this guid finds nothing; a test that wants a thrown grenade to be
    // found adds an entry under the same number.
    unsigned int uLastCreated = 999;
    bool bDrawn = true;
    bool bMayThrow = true;
    std::vector<unsigned int> auSwaps;
    std::vector<Tolva_Vector_3> axThrows;
    unsigned int uCleared = 0, uDraws = 0;
    // World.
    std::map<unsigned int, Projectile> xProjectiles;
    // Keyed by sound type alone, so every listener hears the same sound.
    std::map<unsigned int, Sound> xSounds;
    float fHearingRange = 0.0f;
    std::set<unsigned int> xFriends;
    unsigned int uStrikes = 0;
    // The member order matters: RegisterGrenadeSound fills this by position, and swapping the two
    // guids would still compile.
    struct Registered
    {
        unsigned int uProjectile, uThrower;
        Tolva_Vector_3 xAt;
    };
    std::vector<Registered> axSounds;
    std::vector<unsigned int> auBarks;
    // Actor.
    bool bActor = true;
    Actor xActor;
    std::vector<int> aiDressings;
    unsigned int uDressingCancels = 0, uAimCancels = 0, uStands = 0, uStopFiring = 0;
    float fDressingAngle = 0.0f;
    bool bSeesThreat = false;
    // Movement.
    bool bMovement = true;
    Movement xMovement;
    bool bPath = true;
    Tolva_Vector_3 xAhead;
    bool bPathEnds = false;
    unsigned int uSearches = 0, uSearchStops = 0, uStopsWithAnimation = 0;
    // Kept for comparing addresses only, since the brain may already have deleted the functor by
    // the time a test looks.
    std::vector<Tolva_Navigation::SearchFunctor const*> apxStoppedOnly; // null: any search
    Tolva_Vector_3 xStopFacing;

    bool HasMasterEquipmentAndInventory(Kovo_Project_Brain const&) const override { return bHands; }
    unsigned int GetGrenadeItem(Kovo_Project_Brain const&) const override { return uGrenade; }
    // Only the request is noted. The test sets bSwapping and uOffHand to play a swap that is under
    // way, done or stuck.
    void SwapOffHandTo(Kovo_Project_Brain&, unsigned int uItem) override { auSwaps.push_back(uItem); }
    bool IsSwappingOffHandTo(Kovo_Project_Brain const&, unsigned int) const override { return bSwapping; }
    unsigned int GetOffHandItem(Kovo_Project_Brain const&) const override { return uOffHand; }
    // Neither bThrowing nor uLastCreated follows from a throw; the test sets them to show the
    // throw running and the grenade appearing.
    void Throw(Kovo_Project_Brain&, Tolva_Vector_3 const& rxTarget) override { axThrows.push_back(rxTarget); }
    void ClearProjectileTarget(Kovo_Project_Brain&) override { ++uCleared; }
    bool IsThrowing(Kovo_Project_Brain const&) const override { return bThrowing; }
    unsigned int GetLastCreatedEntity(Kovo_Project_Brain const&) const override { return uLastCreated; }
    bool IsWeaponDrawn(Kovo_Project_Brain const&) const override { return bDrawn; }
    void DrawWeapon(Kovo_Project_Brain&) override { ++uDraws; }
    bool MayThrowAt(Kovo_Project_Brain const&, Tolva_Vector_3 const&) const override { return bMayThrow; }

    // An unknown guid returns false and leaves rxOut untouched, so stale contents in the caller's
    // variable stay visible.
    bool FindProjectile(unsigned int uGuid, Projectile& rxOut) const override
    {
        auto const it = xProjectiles.find(uGuid);
        if (it == xProjectiles.end())
            return false;
        rxOut = it->second;
        return true;
    }
    bool GetMostRecentSound(unsigned int, unsigned int uType, Sound& rxOut) const override
    {
        auto const it = xSounds.find(uType);
        if (it == xSounds.end())
            return false;
        rxOut = it->second;
        return true;
    }
    float GetHearingRange(Kovo_Project_Brain const&, unsigned int) const override { return fHearingRange; }
    // Friendship is membership of one group: with {1, 2} in the set, 1 and 2 are friends, while 1
    // and 3 are not.
    bool AreFriends(unsigned int uA, unsigned int uB) const override { return xFriends.count(uA) && xFriends.count(uB); }
    unsigned int GetNumArtilleryStrikes() const override { return uStrikes; }
    void RegisterGrenadeSound(unsigned int uProjectile, unsigned int uThrower, Tolva_Vector_3 const& rxAt) override
    {
        axSounds.push_back({uProjectile, uThrower, rxAt});
    }
    void Bark(Kovo_Project_Brain&, unsigned int uCategory) override { auBarks.push_back(uCategory); }

    // rxOut is filled even when the answer is false, unlike in FindProjectile, so a caller has to
    // go by the return value. GetMovement and GetPathAhead behave the same way.
    bool GetActor(Kovo_Project_Brain const&, Actor& rxOut) const override
    {
        rxOut = xActor;
        return bActor;
    }
    // The animation number is kept in call order; the parameter and the flag are dropped, so tests
    // cannot check them here.
    void PlayDressing(Kovo_Project_Brain&, int iAnimation, float, bool) override { aiDressings.push_back(iAnimation); }
    void CancelDressing(Kovo_Project_Brain&) override { ++uDressingCancels; }
    void CancelAimMove(Kovo_Project_Brain&) override { ++uAimCancels; }
    void Stand(Kovo_Project_Brain&) override { ++uStands; }
    void SetDressingAngle(Kovo_Project_Brain&, float fAngle) override { fDressingAngle = fAngle; }
    bool CanSeeThreat(Kovo_Project_Brain const&) const override { return bSeesThreat; }
    void StopFiringAndLeaveCover(Kovo_Project_Brain&) override { ++uStopFiring; }

    bool GetMovement(Kovo_Project_Brain const&, Movement& rxOut) const override
    {
        rxOut = xMovement;
        return bMovement;
    }
    bool GetPathAhead(Kovo_Project_Brain const&, Tolva_Vector_3 const&, float, Tolva_Vector_3& rxAhead, bool& rbEnd) const override
    {
        rxAhead = xAhead;
        rbEnd = bPathEnds;
        return bPath;
    }
    // The functor is neither run nor kept nor deleted, so it remains for the brain's
    // DestroyNavigationFunctor to release.
    void StartSearch(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor*) override { ++uSearches; }
    void StopSearch(Kovo_Project_Brain&, Tolva_Navigation::SearchFunctor const* pxOnly) override
    {
        ++uSearchStops;
        apxStoppedOnly.push_back(pxOnly);
    }
    // A null facing is stored as a default vector, which also wipes the facing of an earlier call.
    // The counter, not the vector, tells whether a stop was requested.
    void StopWithAnimation(Kovo_Project_Brain&, Tolva_Vector_3 const* pxFacing) override
    {
        ++uStopsWithAnimation;
        xStopFacing = pxFacing ? *pxFacing : Tolva_Vector_3();
    }
};

// The soldier the brain runs.
struct Owner : Kovo_Brain_OwnerInterface
{
    static constexpr unsigned int kuGuid = 8100;
    unsigned int GetOwnerGuid() const override { return kuGuid; }
};

// A brain whose escape searches are plain objects it counts.
struct Brain : Kovo_Project_Brain
{
    // The owner is static, so it exists before the base constructor receives its address and
    // outlives each brain. Sharing it between brains is harmless because it holds no state.
    Brain() : Kovo_Project_Brain(&s_xOwner) {}
    static inline Owner s_xOwner;
    // Makes only the away-from-in-direction search and answers null for other kinds. The count
    // rises either way, so uMade is the number of requests, not of objects.
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType) override
    {
        ++uMade;
        return iType == Tolva_Navigation::AwayFromInDirectionPathFindFunctor::kiKind ? new Tolva_Navigation::AwayFromInDirectionPathFindFunctor()
                                                                                      : nullptr;
    }
    // Matches the plain new above. A null functor is counted too, though deleting it does nothing;
    // a test for leaks can compare uDestroyed with uMade when only the supported kind was
    // requested.
    void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor) override
    {
        ++uDestroyed;
        delete pxFunctor;
    }
    unsigned int uMade = 0, uDestroyed = 0;
};
} // namespace zt_grenade_test
