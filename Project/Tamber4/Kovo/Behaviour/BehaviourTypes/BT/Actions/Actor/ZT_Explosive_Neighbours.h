#pragma once
// ZT_Explosive_Neighbours: what the heard-TNT reaction (1078, record 1077)
// reads of and asks of the world, behind one installable object. By default
// the built systems answer through the grenade reaction's world (hearing,
// the generic projectiles and the server traps, the actors, the movement
// behaviour) and the combat reactions' world (looks, traversal), and the
// AI system's investigation manager. Barks are not built yet and play
// nothing (the dialogue manager).
//
//   ZT_Explosive_Neighbours& rxWorld = ZT_Explosive_Neighbours::Get();
//   ZT_Explosive_Neighbours::Charge xCharge;
//   if (rxWorld.GetCharge(uGuid, bProjectile, xCharge) && xCharge.bAsleep) ...
//
// Threads: the main thread (the node has no threaded update).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class SearchFunctor;
class AwayFromPathFindFunctor;
}

class ZT_Explosive_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Sound
    {
        Tolva_Vector_3 xPosition;
        unsigned int uSource = kuNoGuid;
    };
    struct Charge
    {
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bAsleep = true;      // the physics object has come to rest
        bool bClaimed = false;    // another soldier defuses it
        bool bDisarmed = false;   // projectiles only
    };
    struct Soldier
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};
        bool bClient = false;
        bool bClientBusy = false;       // the client plays a sequence that blocks the AI
        bool bDressingActive = false;   // the dressing sequence 0x6E772C60 plays
        bool bOutOfAction = false;      // carried by the player, incapacitated or downed
    };
    struct Movement
    {
        bool bActive = false;
        bool bFinished = false;
        bool bFailed = false;
        bool bCanTerminate = true;
        bool bCanPause = true;
        int iSearchStatus = 1;          // 0 failed, 1 found, 2 running
    };

    virtual ~ZT_Explosive_Neighbours() = default;

    // ---- Hearing and charges ----
    virtual bool GetMostRecentSound(unsigned int uHearer, unsigned int uType, Sound& rxOut) const;
    virtual float GetHearingRange(Kovo_Project_Brain const& rxBrain, unsigned int uType) const;
    virtual bool IsTrap(unsigned int uGuid) const;
    virtual bool IsProjectile(unsigned int uGuid) const;
    // The trap (bProjectile false) or the projectile; false once it is gone.
    virtual bool GetCharge(unsigned int uGuid, bool bProjectile, Charge& rxOut) const;
    virtual void Claim(unsigned int uGuid, bool bProjectile);
    virtual void Disarm(unsigned int uProjectile);
    // Game message 0x812B to the trap, the soldier's guid its payload.
    virtual void SendTrapDefused(unsigned int uTrap, unsigned int uSoldier);
    // The defuse blueprint's bounds (0 and 10 without it), as the data gives them.
    virtual void GetDefuseTimeBounds(float& rfLower, float& rfUpper) const;
    // Uniform in [fLower, fUpper].
    virtual float Draw(Kovo_Project_Brain& rxBrain, float fLower, float fUpper);

    // ---- The brain and the investigations ----
    virtual bool IsInCombat(Kovo_Project_Brain const& rxBrain) const;
    virtual bool CanSeeAnyTarget(Kovo_Project_Brain const& rxBrain) const;
    // The validation state (ZT_LKP_VALIDATION_STATE) of the best threat's
    // last-known-position record when the soldier has a squad; -1 without
    // squad, threat or record.
    virtual int GetThreatVisionState(Kovo_Project_Brain const& rxBrain) const;
    // The AI system's investigation manager's: any investigation, and the
    // soldier's of that detection cause (ZT_Investigation_BehaviourAnswers.cpp).
    virtual bool IsAnyInvestigationRegistered() const;
    virtual bool IsInvestigating(Kovo_Project_Brain const& rxBrain, int iKind) const;
    virtual bool IsAssignedInvestigator(Kovo_Project_Brain const& rxBrain, int iKind) const;
    virtual void FinishInvestigation(Kovo_Project_Brain& rxBrain);
    // The brain's sticky alert, set when the soldier commits and cleared
    // when the reaction ends or is deactivated.
    virtual void SetStickyAlert(Kovo_Project_Brain& rxBrain);
    virtual void ClearStickyAlert(Kovo_Project_Brain& rxBrain);
    virtual void SetReactingToGrenade(Kovo_Project_Brain& rxBrain, bool bReacting);
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory); // the dialogue manager's
    virtual void LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    // The soldier's eyes (or first valid viewpoint); false without a proxy record.
    virtual bool GetEyes(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;

    // ---- The actor ----
    virtual bool GetSoldier(Kovo_Project_Brain const& rxBrain, Soldier& rxOut) const;
    virtual void PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void StowCurrent(Kovo_Project_Brain& rxBrain);
    virtual void UnstowWeapon(Kovo_Project_Brain& rxBrain);
    virtual void DefuseComplete(Kovo_Project_Brain& rxBrain);
    virtual void StopActorMoving(Kovo_Project_Brain& rxBrain);
    // The object-interaction context sequence (type 140, sequence 0x80020F63)
    // of a defuse: its context hash and interact state.
    virtual void SendDefuseSequence(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxDirection,
                                    unsigned int uContext, int iState);

    // ---- Satchels (on containers and vehicles) ----
    static constexpr unsigned int kuSatchelLocatorMarker = 0x7F013C03u;
    static constexpr unsigned int kuSatchelHeightMarker = 0x4792ABABu;
    // While the charge's renderable entity exists.
    virtual bool SatchelExists(unsigned int uGuid) const;
    // The locator: the game client container's or client vehicle's marker
    // location 0x7F013C03; false for anything else or without the marker.
    virtual bool GetSatchelLocator(unsigned int uGuid, Tolva_Vector_3& rxAt, Tolva_Matrix_3x3& rxOrientation) const;
    // The y of that container's or vehicle's marker position 0x4792ABAB (0 without one).
    virtual float GetSatchelMarkerHeight(unsigned int uGuid) const;
    // Onto the first surface a ray 2.5 m down from 1.5 m above meets (the soldier ignored).
    virtual void DropOntoGround(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxAt) const;
    // With an active movement: the lock as StartRouteTo, then a from-to
    // search (kind 10) from the soldier to the place itself (its destination
    // kept where it is, not resolved onto a valid position) under the
    // brain's parameters, ending facing the orientation (speed 1.0, arrival
    // 0.1, kept velocity). The search is the caller's (rpxRoute, released
    // first); without one the movement's search fails.
    virtual void StartRouteToLocator(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, Tolva_Matrix_3x3 const& rxOrientation,
                                     unsigned int& ruLock, Tolva_Navigation::SearchFunctor*& rpxRoute);

    // ---- The place ----
    // The test point lies in waypoint space (the default test parameters).
    virtual bool CanStandAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    // The server actor's collision shape placed at the point, against the
    // environment and static bodies (his own body ignored): kNoShape
    // without an actor, a body or a shape.
    enum class Fit
    {
        kNoShape,
        kBlocked,
        kFits,
    };
    virtual Fit FitSoldierAt(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt) const;
    // The candidate dropped onto the ground below rxAbove (ray 1.2 m down),
    // in waypoint space 0.6 m above, and nothing but the charge between 0.6 m
    // above the charge and it; false otherwise.
    virtual bool SettleDefuseCandidate(unsigned int uCharge, Tolva_Vector_3 const& rxChargeAt, Tolva_Vector_3 const& rxAbove,
                                       Tolva_Vector_3& rxCandidate) const;

    // ---- Movement ----
    virtual bool GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain, float fSpeed);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain);
    virtual void StopSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor const* pxOnly);
    // With an active movement: the old lock kept 120 s, a new lock at the
    // unoccupied place nearest the target, then the search to the target
    // itself (arrival 0.5, no arrive-within-range, kept velocity).
    virtual void StartRouteTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo, unsigned int& ruLock);
    virtual void StartSearch(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor* pxSearch);
    // The found path's position 2 m on from its first point; rbEnds when the path ends there.
    virtual bool GetFlightPoint(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut, bool& rbEnds) const;
    virtual void RemoveLock(unsigned int& ruLock);

    // ---- Shared by both reactions ----
    // The owner's latest sound of the type, heard closer than his hearing
    // range for it (20 m when the settings give none or less).
    bool GetHeardCharge(Kovo_Project_Brain const& rxBrain, unsigned int uType, Sound& rxOut) const;
    // The away-from search (kind 52) from the soldier fleeing the charge
    // over 10 m, in the direction from the charge to him; the functor is the
    // caller's (released first). False when the brain makes no such search.
    bool StartFlight(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxCharge, Tolva_Navigation::AwayFromPathFindFunctor*& rpxFunctor);
    void ReleaseFlight(Kovo_Project_Brain& rxBrain, Tolva_Navigation::AwayFromPathFindFunctor*& rpxFunctor);
    void ReleaseRoute(Kovo_Project_Brain& rxBrain, Tolva_Navigation::SearchFunctor*& rpxFunctor);
    // The reactions' CanTerminate (bPause false) and CanPause: true without a
    // brain or movement, or once it has finished; else what the movement says.
    bool MovementLets(Kovo_Project_Brain const* pxBrain, bool bPause) const;
    // What the found flight path says: run while the reaction is young
    // (at most 5 s), unflagged and the client free; cower without a path, on
    // failure, when it ends at once or leads toward the charge; otherwise
    // flinch along rxAvoid.
    enum class Flight
    {
        kWait,
        kCower,
        kRun,
        kFlinch,
    };
    Flight ChooseFlight(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxCharge, float fReactionTime, bool bThreatFlagged,
                        Tolva_Vector_3& rxAvoid) const;

    // Null restores the default.
    static void Install(ZT_Explosive_Neighbours* pxNeighbours);
    static ZT_Explosive_Neighbours& Get();

private:
    // The old lock kept 120 s, a new one at the unoccupied place nearest rxTo.
    static void RenewLock(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxTo, unsigned int& ruLock);
};
