#pragma once
// ZT_Social_Neighbours: what the salute (1084), the dressing-animation
// trigger (1053), the conversation (1079) and the dead-body search (1001)
// read of and ask of the world, behind one installable object. By default
// the built systems answer: the server actors (position, facing, eyes,
// enemy type, brain), the actor brain (salute partner, look), the client
// actor's dressing sequence and flinch handler, the static environment's
// line of sight, the movement behaviour (the conversation's route is the
// from-to path 10 refined by 511, held per soldier by ZT_SoldierSearches),
// the lock space, the actor blueprint, the dialogue manager's active
// conversation (ZT_Dialogue_Manager) and the AI system's investigation
// manager (the dead body a soldier revisits or investigates).
//
//   ZT_Social_Neighbours& rxWorld = ZT_Social_Neighbours::Get();
//   ZT_Social_Neighbours::Actor xPartner;
//   rxWorld.GetActor(uPartner, xPartner);
//
// Threads: the salute, the conversation's and the dead-body search's
// updates on the main thread; the trigger's activation and threaded update
// on the brain's worker (the dressing request is the actor's own queued
// sequence); the conversation's threaded update reads positions and the
// remaining path only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_Social_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Actor
    {
        bool bExists = false;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of the orientation
        Tolva_Vector_3 xEyes;
        int iEnemyType = 0;                         // 2: officer
        bool bBrain = false;
        Tolva_Vector_3 xLook;                       // its brain's look direction
    };

    virtual ~ZT_Social_Neighbours() = default;

    virtual bool GetActor(unsigned int uGuid, Actor& rxOut) const;
    // Nothing of the static environment on the segment (the owner ignored).
    virtual bool IsLineClear(unsigned int uOwner, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength) const;
    virtual unsigned int GetSalutePartner(Kovo_Project_Brain const& rxBrain) const;
    virtual void ClearSalutePartner(Kovo_Project_Brain& rxBrain, bool bRecord);
    virtual Tolva_Vector_3 GetLookDirection(Kovo_Project_Brain const& rxBrain) const;
    virtual void LookAt(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxPosition, bool bForce);
    // The actor blueprint's salute distance (parameter 0xDC1A2914, 8 m without one).
    virtual float GetSaluteDistance(unsigned int uOwner) const;

    // ---- Movement ----
    virtual void StopWork(Kovo_Project_Brain& rxBrain);
    // The stop direction, then the walk stopped (plainly, or with the stop animation).
    virtual void StopWalk(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxFacing, bool bWithAnimation);

    // ---- Dressing ----
    // False when the actor refuses it.
    virtual bool PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    virtual void SetDressingAngle(Kovo_Project_Brain& rxBrain, float fAngle);
    // The client actor exists and its dressing sequence 0x6E772C60 is active.
    virtual bool IsDressingActive(Kovo_Project_Brain const& rxBrain, bool& rbClient) const;
    // The dressing sequence is playing or on its way in.
    virtual bool IsPlayingDressing(Kovo_Project_Brain const& rxBrain) const;
    // A full-body flinch, or a layer animation of the full-body turn layer.
    virtual bool IsFullBodyBusy(Kovo_Project_Brain const& rxBrain) const;

    // ---- Conversation (the dialogue manager's single active conversation) ----
    // False: the soldier is not one of its two actors, or there is none.
    virtual bool SetHasReacted(unsigned int uOwner);
    virtual bool HasPartnerReacted(unsigned int uOwner) const;
    virtual void SetActorReady(unsigned int uOwner);
    // The other actor of the conversation (999: the soldier is not in it).
    virtual unsigned int GetConversationPartner(unsigned int uOwner) const;
    virtual bool HasActiveConversation() const;
    // The two stood between 1 and 3 m apart when it was set up.
    virtual bool IsCloseToPartner() const;
    virtual bool AreBothActorsReady() const;
    virtual Tolva_Vector_3 GetConversationPosition() const;
    // All its lines have been played.
    virtual bool HasConversationFinished() const;
    virtual void EndCurrentConversation();
    virtual void ResetCurrentConversation();
    // The actor blueprint's flag 0x24681B05: salute an officer partner after talking.
    virtual bool SalutesOfficerAfterTalk(unsigned int uOwner) const;
    virtual void SetSalutePartner(Kovo_Project_Brain& rxBrain, unsigned int uPartner);
    // Looks along the direction (not forced).
    virtual void LookAlong(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);

    // ---- Routes and walks ----
    virtual bool HasMovement(Kovo_Project_Brain const& rxBrain) const;
    // A refined from-to route from the soldier to the place under the
    // brain's parameters; false when none could be asked for.
    virtual bool StartRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // Stops the movement's work and lets the held route go.
    virtual void StopRoute(Kovo_Project_Brain& rxBrain);
    // A refined path search to the place: 0 failed, 1 found, 2 searching.
    virtual int FindPathTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    // 0 failed, 1 found, 2 searching.
    virtual int GetSearchStatus(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetPathLength(Kovo_Project_Brain const& rxBrain) const;
    virtual float GetPathRemainingLength(Kovo_Project_Brain const& rxBrain) const;
    struct Walk
    {
        Tolva_Vector_3 xFacing;            // the stop direction; zero: keep fViewDistance of view
        float fViewDistance = 0.0f;
        int iEndStance = -1;               // -1: the movement's own
        float fSpeed = -1.0f;              // -1: the movement's own; 0 walking
    };
    // Walks the found path.
    virtual bool StartWalk(Kovo_Project_Brain& rxBrain, Walk const& rxWalk);
    virtual void StopTraversal(Kovo_Project_Brain& rxBrain, bool bWithAnimation);
    // A link traverser is carrying the soldier along a path.
    virtual bool IsWalking(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool HasMovementFailed(Kovo_Project_Brain const& rxBrain) const;

    // ---- Dead bodies (the investigation manager's assignments) ----
    struct DeadBody
    {
        unsigned int uBody = kuNoGuid;
        Tolva_Vector_3 xRecorded;          // where the body was recorded
    };
    // False: no body assigned to the soldier, or the body has no record.
    virtual bool GetDeadBodyAssignment(unsigned int uOwner, DeadBody& rxOut) const;
    // Moves rxPosition beside the body and off other actors' locks.
    virtual void ResolveDeadBodyPosition(unsigned int uOwner, unsigned int uBody, Tolva_Vector_3& rxPosition) const;
    virtual void SetDeadBodyInvestigated(unsigned int uBody);

    // Null restores the default.
    static void Install(ZT_Social_Neighbours* pxNeighbours);
    static ZT_Social_Neighbours& Get();
};
