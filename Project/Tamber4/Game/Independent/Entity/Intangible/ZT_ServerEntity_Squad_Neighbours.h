#pragma once
// ZT_Squad_Neighbours: what a squad asks of the systems around it that are
// not built yet, or that tests replace with recording fakes. Installable;
// the defaults answer from the built systems where there are any (the actor
// brain, its knowledge, vision knowledge, goals, barks) and are neutral elsewhere:
//   - actor facts: the server actor's cheap-AI, co-operative-only and
//     VIP-escort marks, busy byte and character category (the escort mark
//     set by the squad, the others clear: nothing sets them); the VIP is the
//     actor's VIP flag, the mounted object the actor's turret;
//   - the member brains' tree restart (a brain not busy takes its own
//     root's tree as its pending tree), squad-flag mirror (the brain is
//     marked alerted), movement (its movement behaviour traverses) and
//     awareness (aware of its threat); the cover-peek reset is the actor
//     brain's helper's;
//   - investigations, the escalated-entity set, search lights and vehicles
//     (nobody investigates, nothing kept, nothing de-escalated);
//   - the squad behaviours a squad tracks (told nothing; the squad brain
//     names no tracked behaviour);
//   - the assigned AI goal (ZT_AIGoal: its current state, its unassignment;
//     the goal volumes answer through ZT_AIGoal_Neighbours);
//   - the squad's barks (its embedded ZT_SquadBarkHandler);
//   - casualty dialogue, carried bodies, command posts and shoot-at markers
//     (nothing played, none carried, none found);
//   - the squad brain's owner interface (ZT_Squad_BrainInterface).
//
// Threads: the member and brain facts are asked on worker threads too (the
// squad's threaded update); the rest on the main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Behaviour;
class Kovo_Brain_OwnerInterface;
class ZT_AIGoal;
class ZT_Brain_Squad;
class ZT_ServerEntity_Actor;
class ZT_ServerEntity_Squad;

class ZT_Squad_Neighbours
{
public:
    virtual ~ZT_Squad_Neighbours() = default;

    // Actor facts.
    virtual bool IsCheapAI(ZT_ServerEntity_Actor const& rxActor) const;
    // The actor's VIP flag (its blueprint's IsVIP switch).
    virtual bool IsVIP(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void SetVIPEscort(ZT_ServerEntity_Actor& rxActor, bool bEscort);
    virtual bool IsCoopOnly(ZT_ServerEntity_Actor const& rxActor) const;
    virtual unsigned int GetCharacterCategory(ZT_ServerEntity_Actor const& rxActor) const;
    virtual unsigned int GetMountedGuid(ZT_ServerEntity_Actor const& rxActor) const;
    virtual unsigned int GetBusyByte(ZT_ServerEntity_Actor const& rxActor) const;
    virtual bool IsCoopGame() const;

    // Member brains (the actor brain and its knowledge by default). A member
    // without a brain answers false / 999 / 0.
    virtual bool HasBrain(ZT_ServerEntity_Actor const& rxActor) const;
    virtual bool GetAlertState(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruState) const;
    virtual unsigned int GetBestThreat(ZT_ServerEntity_Actor const& rxActor) const;
    virtual unsigned int GetKnownLKPState(ZT_ServerEntity_Actor const& rxActor, unsigned int uTarget) const;
    virtual void SetKnownLKPState(ZT_ServerEntity_Actor& rxActor, unsigned int uTarget, unsigned int uState);
    virtual void StopCurrentReaction(ZT_ServerEntity_Actor& rxActor, bool bOnlyImportant);
    virtual void DestroyAllBehaviours(ZT_ServerEntity_Actor& rxActor);
    virtual void UpdateBestKnowledge(ZT_ServerEntity_Actor& rxActor);
    virtual void PostLoadKnowledge(ZT_ServerEntity_Actor& rxActor);
    virtual bool IsInCombat(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void RestartTree(ZT_ServerEntity_Actor& rxActor);
    virtual void MirrorSquadFlag(ZT_ServerEntity_Actor& rxActor);
    // By default the actor brain's cover peek helper's Reset
    // (ZT_Behaviour_Helper_CoverPeek.cpp).
    virtual void ResetCoverPeek(ZT_ServerEntity_Actor& rxActor);
    virtual bool IsMoving(ZT_ServerEntity_Actor const& rxActor) const;
    virtual bool IsAwareOfTarget(ZT_ServerEntity_Actor const& rxActor) const;

    // Investigations, the escalated set, search lights and vehicles.
    // The AI system's investigation manager's (ZT_Investigation_BehaviourAnswers.cpp).
    virtual bool IsInvestigating(unsigned int uGuid) const;
    virtual void ClearSearchPositions() {}
    virtual void RemoveEscalated(unsigned int /*uGuid*/) {}
    // Every live, active vehicle with a vehicle brain de-escalates that
    // brain (its best threat's known state to 0, the investigations told).
    virtual void DeescalateSearchLightsAndVehicles();

    // Vision knowledge of a target (ZT_Knowledge_Vision by default).
    struct ThreatKnowledge
    {
        Tolva_Vector_3 xLastKnownPosition;
        float fFirstRatio = 0.0f;
        float fSecondRatio = 0.0f;
        bool bSighting = false;
    };
    virtual bool GetThreatKnowledge(unsigned int uTarget, ThreatKnowledge& rxOut) const;
    virtual void RegisterVisionTarget(unsigned int uGuid);
    virtual void UnregisterVisionTarget(unsigned int uGuid);
    // Marks the target's record cooled down and clears its last sighting;
    // false without a record.
    virtual bool CoolDownTarget(unsigned int uTarget);
    virtual bool AreAllLKPsValidated() const;

    // Squad behaviours.
    // The tracked squad action's member hooks (ZT_Behaviour_BTA_SquadBase;
    // another kind of node is told nothing).
    virtual void OnMemberAdded(Kovo_Behaviour& rxBehaviour, unsigned int uGuid);
    virtual void OnMemberDeath(Kovo_Behaviour& rxBehaviour, unsigned int uGuid);
    // The squad brain's running reaction (null when none runs).
    virtual Kovo_Behaviour* GetBrainTrackedBehaviour(ZT_Brain_Squad const& rxBrain) const;

    // AI goals.
    struct GoalState
    {
        int iType = 0;
        bool bPreAssignedSquadAssigned = false;
        unsigned int uGoalVolume = 999;
    };
    // The goal's current state (false without one), and the goal taking the
    // squad off (ZT_AIGoal by default).
    virtual bool GetGoalState(ZT_AIGoal const& rxGoal, GoalState& rxOut) const;
    virtual void UnassignGoal(ZT_AIGoal& rxGoal, ZT_ServerEntity_Squad& rxSquad);
    // False when the volume does not exist (the goals' volume test by default).
    virtual bool IsInVolume(unsigned int uVolume, Tolva_Vector_3 const& rxPosition, bool& rbInside) const;

    // Barks (the squad's own bark handler by default), dialogue, rescues,
    // command posts, shoot-at markers.
    virtual void SetBarksEnabled(ZT_ServerEntity_Squad& rxSquad, bool bEnabled);
    virtual void UpdateBarks(ZT_ServerEntity_Squad& rxSquad);
    virtual void ShutdownBarks(ZT_ServerEntity_Squad& rxSquad);
    virtual void PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor& rxActor); // the dialogue manager's
    // The rescue manager's (ZT_Rescue_Manager_Callers.cpp).
    virtual bool IsBeingCarried(unsigned int uGuid) const;
    // A victim of category 2 whose blueprint is not of the plain actor family.
    virtual bool IsSpecialVictimBlueprint(ZT_ServerEntity_Actor const&) const { return false; }
    // The post no longer has a squad sent to capture it; false when the
    // guid names no command post.
    virtual bool FreeCommandPost(unsigned int uGuid);
    // False when the marker is missing or ignored; else the target to shoot
    // (by default the shoot-at marker's aim: its redirect guid when it
    // redirects, else the marker itself, G/Entity/Locations).
    virtual bool ResolveShootAtMarker(unsigned int uMarker, unsigned int& ruTarget) const;

    // The squad brain's owner (owned by the squad).
    virtual Kovo_Brain_OwnerInterface* CreateBrainOwner(ZT_ServerEntity_Squad& rxSquad);

    static void Install(ZT_Squad_Neighbours* pxNeighbours);
    static ZT_Squad_Neighbours& Get();

private:
    static inline ZT_Squad_Neighbours* s_pxCurrent = nullptr;
};
