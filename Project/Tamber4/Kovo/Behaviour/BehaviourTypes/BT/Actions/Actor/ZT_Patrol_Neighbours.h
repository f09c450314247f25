#pragma once
// ZT_Patrol_Neighbours: what the location patrol (1064) reads and asks of
// the world, behind one installable object. By default the built systems
// answer: the gamescene nodes and splines, the gamescene actor's network
// occupation, the brain's node use test, the squad, its goal and the goal
// volume's tracked nodes, the server actor, the markup volumes' ice flag and
// the movement behaviour; barks and conversations are the dialogue
// manager's (ZT_Dialogue_Manager); the witnessing player is the local
// player's actor seen through the current camera, the actor searches are the
// server actors' box tree and a reaction is the actor brain's; the line of
// sight to an officer runs between their snapshot records.
//
//   ZT_Patrol_Neighbours& rxWorld = ZT_Patrol_Neighbours::Get();
//   ZT_Patrol_Neighbours::Node xNode;
//   if (rxWorld.FindNode(uGuid, xNode) && xNode.bActive) rxWorld.SetNodeOccupied(uGuid, true);
//
// Threads: main thread only (the patrol has no threaded update; the
// network walks use the visited marks every brain shares).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;

class ZT_Patrol_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Node
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};  // the orientation's third column
        bool bActive = true;
        bool bAttractor = false;
        unsigned int uEndStance = 0;
        unsigned int uEndSpeed = 0;
    };
    struct Spline
    {
        bool bActive = true;
        unsigned int uEndNode = kuNoGuid;
    };
    struct Squad
    {
        bool bAlerted = false;        // the squad's alerted flag
        bool bHasBeenAlerted = false;
        bool bThreatConfirmed = false;
        bool bHasVIP = false;
        unsigned int uMembers = 0;
    };
    // The squad's current goal volume.
    struct GoalPatrol
    {
        std::vector<unsigned int> auEntryNodes;   // its active entry patrol nodes
        std::vector<unsigned int> auAttractors;   // the active attractors it tracks
        unsigned int uNumEntryPatrolNodes = 0;
        bool bNodeNamesActor = false;             // an entry node has a guid criterion naming the actor
    };
    struct Actor
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // the orientation's third column
        Tolva_Vector_3 xLook{0.0f, 0.0f, 1.0f};     // the brain's look direction
        unsigned int uAnimAlertState = 0;
        float fHealth = 1.0f;
        bool bPlayer = false;
        bool bActive = true;
        bool bHasBrain = true;
        bool bOfficer = false;         // enemy type 2 or the acts-as-officer flag
        bool bNoSalute = false;
        bool bPlayingSequence = false;
        bool bPlayingDialogue = false;
        bool bDressingPlaying = false; // a behaviour dressing animation plays
    };
    struct Movement
    {
        int iSearchStatus = 1;   // 0 failed, 1 found, 2 working
        bool bMoving = false;    // walking a path
        bool bStartPending = false;
        bool bFullyIdle = true;
    };
    // What IsBusy reads of a brain's tree.
    struct Tree
    {
        bool bHasRoot = false;
        bool bOnGamesceneNode = false;   // a type-7 behaviour below the root
        bool bOnSpline = false;          // a type-8 behaviour whose actor is on a spline
        Tolva_Vector_3 axSplineEnds[2];
    };

    virtual ~ZT_Patrol_Neighbours() = default;

    // ---- Gamescene markup ----
    virtual bool FindNode(unsigned int uGuid, Node& rxOut) const;
    virtual bool FindSpline(unsigned int uGuid, Spline& rxOut) const;
    virtual std::vector<unsigned int> GetOutgoingSplines(unsigned int uNode) const;
    virtual bool IsNodeAvailableFor(unsigned int uNode, unsigned int uActor) const;
    virtual bool CanUseNode(Kovo_Project_Brain const& rxBrain, unsigned int uNode, bool bGuidOnly) const;
    virtual void SetNodeOccupied(unsigned int uNode, bool bOccupied);
    virtual void SetNetworkOccupied(unsigned int uActor, unsigned int uNode);
    virtual void SetNetworkUnoccupied(unsigned int uNode);
    // The attractor's occupant; bResetTimer restarts its use timer.
    virtual void SetAttractorOccupant(unsigned int uNode, unsigned int uOccupant, bool bResetTimer);

    // ---- The squad and its goal ----
    virtual bool GetSquad(unsigned int uActor, Squad& rxOut) const;
    virtual bool GetGoalPatrol(Kovo_Project_Brain const& rxBrain, GoalPatrol& rxOut) const;
    virtual bool GoalContains(unsigned int uActor, Tolva_Vector_3 const& rxPosition) const;

    // ---- Actors ----
    virtual bool GetActor(unsigned int uGuid, Actor& rxOut) const;
    virtual bool GetTree(unsigned int uGuid, Tree& rxOut) const;
    // The actor blueprint's salute depth (0xDC1A2914) and salute switch
    // (0x24681B05); left as they are without a blueprint.
    virtual void GetSaluteSettings(unsigned int uActor, float& rfDistance, bool& rbSalutes) const;
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void StopFiring(Kovo_Project_Brain& rxBrain);
    virtual bool PlayDressing(Kovo_Project_Brain& rxBrain, int iAnimation, float fAngle, bool bForce);
    virtual void CancelDressing(Kovo_Project_Brain& rxBrain);
    // Puts the actor at the node, oriented as it is.
    virtual void TurnToNode(Kovo_Project_Brain& rxBrain, unsigned int uNode);
    // The icy markup volume holding the position; kuNoGuid none.
    virtual unsigned int FindIcyVolume(Tolva_Vector_3 const& rxPosition) const;
    // Line of sight from the actor's first valid sight point to the target's
    // sight position: by default, with both in the AI snapshot, from the
    // first active viewpoint of the actor's record to the target record's
    // chest, clear of the environment (the actor's own body left out).
    virtual bool HasLineOfSight(unsigned int uFrom, unsigned int uTo) const;
    // The position of the local player's actor; false without one.
    virtual bool GetPlayerPosition(Tolva_Vector_3& rxOut) const;
    // The current camera sees the position: in front of it, inside its view
    // frustum, and nothing of the environment between the camera and it
    // (the player's own actor left out).
    virtual bool IsSeenByCamera(Tolva_Vector_3 const& rxPosition) const;
    // The actor tree's box query (centre and half extents): every server
    // actor whose box meets it, unordered; the callers sift them.
    virtual std::vector<unsigned int> FindActorsNear(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxHalfExtents) const;

    // ---- Dialogue (by default the dialogue manager's) ----
    virtual void Bark(Kovo_Project_Brain& rxBrain, unsigned int uCategory);
    // No conversation runs or cools down and no dialogue graph executes.
    virtual bool IsDialogueFree() const;
    virtual bool SetupConversation(unsigned int uFirst, unsigned int uSecond);
    // The actor's brain starts the reaction of the event, forced.
    virtual void TriggerReaction(unsigned int uActor, unsigned int uReaction);

    // ---- The movement behaviour ----
    virtual bool GetMovement(Kovo_Project_Brain const& rxBrain, Movement& rxOut) const;
    // A path search to the node (arrival within 0.15 m), taking the node's
    // end stance and speed and leaving follow mode. By default the from-to
    // path (10) refined by 511 on the movement, made through the brain
    // under a copy of its test parameters with link weights taken as cost
    // and the destination not resolved, and held here until StopRoute.
    virtual void StartRoute(Kovo_Project_Brain& rxBrain, Node const& rxNode);
    // Stops the movement's work, then lets the route go.
    virtual void StopRoute(Kovo_Project_Brain& rxBrain);
    // Speed 0, the node's orientation as the stop orientation, then the walk.
    virtual void StartWalk(Kovo_Project_Brain& rxBrain, Node const& rxNode);
    virtual void StopWithAnimation(Kovo_Project_Brain& rxBrain);

    // Null restores the default.
    static void Install(ZT_Patrol_Neighbours* pxNeighbours);
    static ZT_Patrol_Neighbours& Get();
};
