#pragma once
// ZT_AggressiveSearch_World: what the aggressive search asks of the soldier
// whose brain runs it and of the systems round it: its threat knowledge, its
// squad's search board, the investigation query, its movement, animation,
// aim and weapon, and the cover points near it. Installable; by default the
// built systems answer:
//   - the soldier: its server actor (position, facing, stance, dressing
//     animations), its client half (sequences, animation flags) and its
//     brain (best threat, awareness, reactions, look and aim through the
//     fire-weapon node, the cover peek helper, the weapon-change node);
//   - the threat: its vision record (ZT_Knowledge_Vision: the detection
//     ratio as its vision level, the last known position, the soldier's own
//     last sighting time as its sighting) and the brain's known
//     last-known-position state;
//   - the squad: its board while the squad search is the squad's current
//     tracked behaviour, its goal's volume, flags and members, and the
//     waypoint line-of-fire data between members;
//   - the investigation query: a navigation functor of kind 2012 made
//     through the brain and searched on the navigation update; the walk: the
//     brain's movement behaviour with a 2009 or 2011 search and a 511
//     refinement, both made through the brain and held here per soldier
//     until the search asks them back (ClearQueries).
// Locks go to the built ZT_LockSpace, barks and the enemy type to
// ZT_WeaponHands.
//
//   ZT_AggressiveSearch_World& rxWorld = ZT_AggressiveSearch_World::Get();
//   if (rxWorld.StartQuery(uSoldier, xQuery)) ... rxWorld.PollQuery(uSoldier, xAt, xAttractor) ...
//   rxWorld.ClearQueries(uSoldier);
//
// Threads: main thread (the node's main-thread update), except StopAiming,
// which the node's threaded update calls (a request on the brain's own
// fire-weapon node).
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class ZT_Behaviour_BTA_SquadSearch;

class ZT_AggressiveSearch_World
{
public:
    // The investigation query (navigation functor 2012) as the search asks it.
    struct Query
    {
        Tolva_Vector_3 xStart;
        Tolva_Vector_3 xPreferredDirection;
        float fMinTravel = 0.0f;
        float fRange = 0.0f;
        unsigned int uGoalVolumeGuid = 999; // 999: none
        bool bRootBounded = false;
        float fRootRange = 0.0f;
        Tolva_Vector_3 xRoot;
    };
    enum QueryStatus : int
    {
        QUERY_NONE = 0,
        QUERY_FOUND = 1,
        QUERY_SEARCHING = 2,
    };
    // One cover point near a searcher (the node tree's cover-point nodes).
    struct CoverPoint
    {
        Tolva_Vector_3 xPosition;
        bool bCoverPointClass = true;
        bool bOccupied = false;
        bool bCoversSearcher = false; // ProvidesCoverFrom(searcher, false)
    };

    virtual ~ZT_AggressiveSearch_World() = default;

    // The soldier.
    // By default from the built server actor (zero without one).
    virtual Tolva_Vector_3 GetPosition(unsigned int uOwner) const;
    virtual Tolva_Vector_3 GetForward(unsigned int uOwner) const;
    // Threat knowledge: the best threat's vision record, its level and
    // sighting field, and the last-known-position state the brain knows of
    // it (-1 without a record or with none known).
    virtual bool HasThreatVisionRecord(unsigned int uOwner) const;
    virtual float GetThreatVisionLevel(unsigned int uOwner) const;
    virtual float GetThreatSighting(unsigned int uOwner) const;
    virtual int GetThreatLastKnownState(unsigned int uOwner) const;
    virtual Tolva_Vector_3 GetThreatVisionPosition(unsigned int uOwner) const;
    // The threat actor's own position; false without one.
    virtual bool GetThreatActorPosition(unsigned int uOwner, Tolva_Vector_3& rxPosition) const;
    // By default the actor brain's best threat (999, zero without a brain).
    virtual unsigned int GetBestThreatGuid(unsigned int uOwner) const;
    virtual Tolva_Vector_3 GetBestThreatPosition(unsigned int uOwner) const;
    // Any vision target the soldier sees this frame (the vision records are
    // walked behind their collection gate).
    virtual bool CanSeeAnyThreat(unsigned int uOwner) const;
    virtual bool IsAwareOfAnyThreat(unsigned int uOwner) const;
    virtual bool IsReacting(unsigned int uOwner) const;
    // The squad: its search board while it is the squad's current tracked
    // behaviour, its goal volume (999: none), flag word and member guids. By
    // default the board, flags, threat and members of the actor's built squad.
    virtual ZT_Behaviour_BTA_SquadSearch* GetSquadSearch(unsigned int uOwner) const;
    virtual unsigned int GetSquadGoalVolume(unsigned int uOwner) const;
    virtual float GetGoalVolumeRadius(unsigned int uVolume) const;
    virtual unsigned int GetSquadFlags(unsigned int uOwner) const;
    virtual unsigned int GetSquadThreatGuid(unsigned int uOwner) const;
    // The members in squad order; empty without a squad.
    virtual void GetSquadMembers(unsigned int uOwner, std::vector<unsigned int>& rxMembers) const;
    // Whether the owner's current waypoint sees the member's (line-of-fire data).
    virtual bool WaypointSeesMember(unsigned int uOwner, unsigned int uMember) const;
    virtual float GetSearchRootRange() const { return 30.0f; }
    // The longest path a member of the board's squad has still to walk.
    virtual float GetMaxMemberPathRemaining(ZT_Behaviour_BTA_SquadSearch const& rxBoard) const;
    // The investigation query; Poll fills the result while it answers found.
    // StartQuery answers false when no query could be made (Poll then
    // answers none).
    virtual bool StartQuery(unsigned int uOwner, Query const& rxQuery);
    virtual int PollQuery(unsigned int uOwner, Tolva_Vector_3& rxResult,
                          ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData& rxAttractor);
    // Gives back the soldier's query and path functors (the movement's
    // search of them is stopped first).
    virtual void ClearQueries(unsigned int uOwner);
    // Movement. RequestPath answers 1 found, 2 searching, else failed;
    // PollPath 0 none, 1 found, 2 searching.
    virtual bool HasMovement(unsigned int uOwner) const;
    virtual bool IsMovementFinished(unsigned int uOwner) const;
    virtual bool CanMovementTerminate(unsigned int uOwner) const;
    virtual bool CanMovementPause(unsigned int uOwner) const;
    // bOption: the search's context-move penalty; bPlainPath: the noisy
    // search (2009) rather than the plain one (2011).
    virtual int RequestPath(unsigned int uOwner, Tolva_Vector_3 const& rxTarget, bool bOption, bool bPlainPath);
    virtual int PollPath(unsigned int uOwner);
    virtual bool HasPathFunctor(unsigned int uOwner) const;
    virtual float GetPathLength(unsigned int uOwner) const;
    // Starts along the found path; a zero stop direction stops facing 15 m
    // ahead along the path.
    virtual void BeginTraversal(unsigned int uOwner, float fSpeedFraction, Tolva_Vector_3 const& rxStopDirection);
    // Animation and stance.
    virtual void PlayDressing(unsigned int uOwner, int iAnimation, float fAngle);
    virtual void CancelDressing(unsigned int uOwner);
    virtual bool IsDressingRunning(unsigned int uOwner) const;
    virtual bool IsSequencePlaying(unsigned int uOwner) const;
    virtual bool IsInDesiredState(unsigned int uOwner) const;
    virtual bool IsStanding(unsigned int uOwner) const;
    virtual void StandUp(unsigned int uOwner);
    // False without a client actor.
    virtual bool GetClientAnimationFlags(unsigned int uOwner, unsigned int& ruFlags) const;
    // Aim and weapon.
    virtual void StopAiming(unsigned int uOwner);
    virtual void CancelAimOver(unsigned int uOwner);
    virtual void ResetCoverPeek(unsigned int uOwner);
    // Weapon uWeapon of the weapon-change node (its inventory slot).
    virtual void RequestWeapon(unsigned int uOwner, unsigned int uWeapon);
    virtual void CancelWeaponChange(unsigned int uOwner);
    virtual void SwapToLastWeapon(unsigned int uOwner);
    // Visits the cover points within fRadius of the position; the callback
    // answers false to stop.
    template <typename F>
    void ForEachCoverPoint(Tolva_Vector_3 const& rxPosition, float fRadius, F&& rxVisit) const
    {
        VisitCoverPoints(rxPosition, fRadius, &rxVisit, [](void* pContext, CoverPoint const& rxPoint) {
            return (*static_cast<F*>(pContext))(rxPoint);
        });
    }
    // By default the cover-point nodes of the node k-d tree.
    virtual void VisitCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, void* pContext,
                                  bool (*pfVisit)(void*, CoverPoint const&)) const;
    // Whether an attractor lies within fRadius of the position.
    virtual bool IsAttractorNear(Tolva_Vector_3 const& rxPosition, float fRadius) const;
    // Locks the attractors in the box position +- radius for the owner.
    virtual void LockAttractors(unsigned int uOwner, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, float fRadius);
    // Uniform in [0, 1) from the engine's shared generator.
    virtual float Random01();

    static void Install(ZT_AggressiveSearch_World* pxWorld) { s_pxCurrent = pxWorld; }
    static ZT_AggressiveSearch_World& Get();

private:
    static inline ZT_AggressiveSearch_World* s_pxCurrent = nullptr;
};
