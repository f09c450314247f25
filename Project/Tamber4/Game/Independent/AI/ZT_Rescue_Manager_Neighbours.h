#pragma once
// ZT_Rescue_Manager_Neighbours: what the rescue manager reads of and does to
// the actors, behind one installable object. By default the game's server
// and client actors answer: existence, health, the rescuer's tests, the
// actor tree's box query, the stand-nearby positions beside the wounded,
// the brain's rescue reaction, the stance, the damage, the rescue flags on
// both halves, the pickup and drop sequences the client halves' layers
// play and the cancelled drop (its sequence state and the sequence's
// cancel). Not built yet (neutral): the fall's settling (settled as soon
// as the client half exists), the bleed-out pause (never paused), the
// salute flag (never) and the squad's bark (nothing done). A dropped
// wounded who is dead falls as his client half's ragdoll. Standing up is forced (a downed AI actor leaves his stance only
// so), ends his AI-incapacitated mark and brings his weapon back to the
// hand (the actor's own return to idle: the master copy idles its current
// item, or unstows without one).
//
//   ZT_Rescue_Manager_Neighbours::Install(&xFake);
//   ...
//   ZT_Rescue_Manager_Neighbours::Install(nullptr);   // the default again
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_RescueFlags.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Rescue_Manager_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Actor
    {
        bool bServer = false;
        bool bClient = false;
        float fHealth = 0.0f;             // the server half's
        float fMaxHealth = 0.0f;
        float fClientHealth = 0.0f;
        Tolva_Vector_3 xPosition;
        // The rescuer's tests.
        bool bPlayer = false;
        bool bActive = false;
        bool bBrainWithKnowledge = false;
        bool bOnGamescene = false;
        unsigned int uMountedGuid = kuNoGuid;
        unsigned int uTurretGuid = kuNoGuid;
        int iStance = 0;                  // 3 incapacitated
        unsigned int uEnemyType = 0;      // 1 sniper
        bool bSaluted = false;            // the state flag that makes soldiers salute
        bool bHasRescueReaction = false;  // in the brain's reaction map
        int iRunningReactions = 0;
        // The client half's animation.
        bool bFallSettled = false;
        bool bBleedOutPaused = false;
        bool bPlayingPickup = false;      // the pickup sequence
        bool bPlayingDrop = false;        // the drop sequence
        bool bRagdoll = false;
    };

    // The flags one half of an actor carries.
    using Flags = ZT_Actor_RescueFlags;

    virtual ~ZT_Rescue_Manager_Neighbours() = default;

    // False (rxOut cleared) when neither half exists.
    virtual bool GetActor(unsigned int uGuid, Actor& rxOut) const;
    // The actor's box (false without a server half).
    virtual bool GetBox(unsigned int uGuid, Tolva_Vector_3& rxMin, Tolva_Vector_3& rxMax) const;
    // The server actors touching the box, at most uMax of them.
    virtual unsigned int QueryActors(Tolva_Vector_3 const& rxMin, Tolva_Vector_3 const& rxMax, unsigned int* auOut,
                                     unsigned int uMax) const;
    // A standing place beside the wounded for the pickup side (0 left, 1
    // right); false when none resolves.
    virtual bool ResolvePickupPosition(unsigned int uWounded, int iSide, Tolva_Vector_3& rxOut) const;
    // The reaction on the actor's brain, not forced: false when refused or
    // without a brain.
    virtual bool TriggerReaction(unsigned int uGuid, unsigned int uReaction);
    virtual void PlayBark(unsigned int uWounded, unsigned int uCategory); // the dialogue manager's
    // Damage of the actor's maximum health, no attacker, a new shot
    // ticket, counted as an attack of kind 3.
    virtual void Kill(unsigned int uGuid);
    // The client half made a ragdoll with that impact-bone factor (nothing
    // without one, or while it cannot ragdoll).
    virtual void MakeRagdoll(unsigned int uGuid, float fImpactBoneFactor);
    // The rescuer's drop sequence: its client half's rescue sequence state
    // set to 5 and the sequence cancelled.
    virtual void CancelDrop(unsigned int uGuid);
    // Standing again, forced, no longer marked AI-incapacitated, with the
    // weapon back in the hand when the equipment is the master copy.
    virtual void StandUp(unsigned int uGuid);
    // The rescue flags on the server half or the client half (a missing
    // half is left alone).
    virtual void SetFlags(unsigned int uGuid, bool bClientHalf, Flags const& rxFlags);
    virtual float GetTime() const;

    // Null restores the default.
    static void Install(ZT_Rescue_Manager_Neighbours* pxNeighbours);
    static ZT_Rescue_Manager_Neighbours& Get();
};
