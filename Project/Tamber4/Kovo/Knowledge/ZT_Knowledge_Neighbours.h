#pragma once
// ZT_Knowledge_Neighbours: what the knowledge systems ask of systems that
// are not built yet, behind one installable object: the vision targets and
// this brain's sightings and timers of them (answered from the built vision
// store) with the last sound heard from each (from the built hearing
// knowledge), the observer's investigation (the built investigation
// manager's) and the target's last-known-position state, squads, goal
// volumes and player infos. With none installed (or the default) the squad
// is the owner actor's (no focus or scripted target; the goal volume its
// members' knowledge remembers), the goal volumes and the actors in them
// the built goal volumes' and the actors' box tree's; the player count and
// a player info's actor answer from the engine lobby and the server player
// infos; the entity lookups (the brain's own actor, physical-object classes,
// actors, positions and eyes) answer from the built server entities. Tests
// install a recording object (docs/ARCHITECTURE.md, the placeholder table).
//
//   ZT_Knowledge_Neighbours::Install(&xFake);
//   ...
//   ZT_Knowledge_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: the knowledge update's thread (main, or a worker for a brain's
// threaded update); answers are read-only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Knowledge_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    // One registered vision target as one observer knows it. Times are local
    // scaled seconds; a sighting time of 0 means none yet.
    struct TargetFacts
    {
        unsigned int uGuid = kuNoGuid;
        // The target actor.
        bool bActor = false;
        bool bActive = false;
        bool bPlayer = false;
        float fHealth = 0.0f;
        unsigned int uAllegiance = 0;
        bool bIncapacitated = false;   // stance 3
        bool bDowned = false;          // marked down by the damage pipeline
        // A sighting this observer was aware of.
        bool bAwareSighting = false;
        bool bCouldSeeNow = false;
        Tolva_Vector_3 xSightingPosition;
        float fLastSightingTime = 0.0f;
        float fLastUnaidedSightingTime = 0.0f;
        float fLastHandledTime = 0.0f;
        // The observer's own investigation.
        bool bInvestigation = false;
        Tolva_Vector_3 xInvestigationPosition;
        float fInvestigationTime = 0.0f;
        // A rousing or acquiring vision timer: progress 1 down to 0.
        bool bTimer = false;
        float fTimerProgress = 1.0f;
        // The last sound heard from this very target.
        bool bHeard = false;
        Tolva_Vector_3 xSoundPosition;
        float fSoundTime = 0.0f;
        // The target's last-known-position validation state (0 none).
        unsigned int uLKPValidationState = 0;
    };

    // The brain's squad.
    struct SquadFacts
    {
        bool bExists = false;
        unsigned int uFocusTarget = kuNoGuid;    // multiplayer focus target
        unsigned int uScriptedTarget = kuNoGuid;
        unsigned int uGoalVolumeGuid = kuNoGuid; // the volume it remembers
    };

    // An actor found inside a goal volume.
    struct GoalVolumeActor
    {
        unsigned int uGuid = kuNoGuid;
        bool bHasProjectBrain = false;
        bool bActive = false;
        bool bPlayer = false;
        float fHealth = 0.0f;
        unsigned int uAllegiance = 0;
        bool bInside = false;
        Tolva_Vector_3 xPosition;
        bool bCoverAnswers = false;   // the brain's cover-peek cover test passes for it
    };

    virtual ~ZT_Knowledge_Neighbours() = default;

    // Vision targets, in collection order, from the built vision store: the
    // target actor from the server entities, this observer's sighting and
    // rousing or acquiring timer from its vision record, the downed mark
    // from the actor's first flag word, the target's validation state from
    // its last-known-position record, the observer's own investigation
    // (the investigation manager's) when it is of this target, and the last
    // sound the observer heard from it.
    virtual unsigned int GetNumVisionTargets() const;
    virtual bool GetVisionTarget(unsigned int uIndex, unsigned int uObserverGuid, TargetFacts& rxFacts) const;
    virtual bool IsVisionTarget(unsigned int uGuid) const;
    // The observer's own actor: its allegiance and position; false without one.
    virtual bool GetOwnActor(unsigned int uGuid, unsigned int& ruAllegiance, Tolva_Vector_3& rxPosition) const;
    // The class identifier of the physical object of a guid; false without one.
    virtual bool FindPhysicalObjectClass(unsigned int uGuid, unsigned short& rusClass) const;
    // Whether the guid is an actor, and whether that actor is a player.
    virtual bool IsActor(unsigned int uGuid, bool& rbPlayer) const;
    // The entity's position; false when the entity is gone, true with
    // rbVector false when it answers no position.
    virtual bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbVector) const;
    // An actor's eyes position; false for anything else.
    virtual bool GetEyesPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;
    // The owner actor's squad (false without one, or when it is gone). The
    // squad keeps no multiplayer focus or scripted target, so both answer
    // none; the goal volume is the one its members' knowledge remembers
    // (ZT_Knowledge_SquadAnswers.cpp, as the goal-volume answers below).
    virtual bool GetSquad(unsigned int uOwnerGuid, SquadFacts& rxFacts) const;
    // The players in the game: the engine lobby's count, 1 without a lobby
    // (ZT_Knowledge_PlayerAnswers.cpp).
    virtual unsigned int GetNumPlayers() const;
    virtual void SetSquadGoalVolume(unsigned int uOwnerGuid, unsigned int uVolumeGuid);
    // Goal volumes in level order (the goal volumes' class list): guid,
    // active, and whether the owner's actor is inside.
    virtual unsigned int GetNumGoalVolumes() const;
    virtual bool GetGoalVolume(unsigned int uIndex, unsigned int uOwnerGuid, unsigned int& ruGuid, bool& rbActive,
                               bool& rbContainsOwner) const;
    // The server actors in a volume's enclosing box, from the actors' box
    // tree (at most uMax); false when the volume is gone or has no shape group. The cover
    // answer is whether the owner brain's cover-peek cover point (none: no)
    // gives cover from the actor's position.
    virtual bool GetGoalVolumeActors(unsigned int uVolumeGuid, unsigned int uOwnerGuid, GoalVolumeActor* pxOut, unsigned int uMax,
                                     unsigned int& ruCount) const;
    // The actor guid a player info (guids 1,000 to 99,999) holds: by default
    // the live server player info's puppet; false without one.
    virtual bool GetPlayerInfoActor(unsigned int uPlayerInfoGuid, unsigned int& ruActorGuid) const;

    static void Install(ZT_Knowledge_Neighbours* pxNeighbours);
    static ZT_Knowledge_Neighbours const& Get();
    static ZT_Knowledge_Neighbours& GetMutable();
};
