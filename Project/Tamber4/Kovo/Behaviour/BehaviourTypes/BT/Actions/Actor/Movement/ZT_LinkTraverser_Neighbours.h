#pragma once
// ZT_LinkTraverser_Neighbours: what the ladder, environment-hook and flinch
// traversers read of and ask of their actor and the world, behind one
// installable object. By default the built systems answer: the server and
// client actors and the client's animation layer handler, the brain's
// sequences, animation velocity and alert state, the tuning blueprint
// (type 0x43563E73, name 0xCB825BC4), the actor's context moves
// (ZT_Actor_MoveTestsHandler::AIContextMoveRequest), its obstacle
// traversal state (the client's UpdateAIObstacleTraversal, copied to the
// server actor), the move tests' box probe, the teleport, stance and
// equipment of the server actor.
//
//   ZT_LinkTraverser_Neighbours::Actor xActor;
//   if (ZT_LinkTraverser_Neighbours::Get().GetActor(rxBrain, xActor)) ...
//
// Threads: the facts, the context move (queued through the brains' queue),
// the traversal state, the speed and the box probe come from the brain's
// AI worker; the teleport, stance and equipment requests change the actor's
// physics and network state and come from the main thread only (the
// traversers keep them for ZT_Behaviour_Movement::ApplyTraverserRequests).
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_LinkTraverser_Neighbours
{
public:
    static constexpr unsigned int kuTuningType = 0x43563E73u;
    static constexpr unsigned int kuTuningName = 0xCB825BC4u;
    static constexpr int kiSpeedIdle = 0;
    static constexpr int kiSpeedWalk = 1;
    static constexpr int kiStanceStand = 2;

    struct Actor
    {
        bool bServer = false;            // the server actor exists
        int iSpeed = kiSpeedIdle;        // its movement speed
        float fHealth = 0.0f;
        int iDressing = 0;               // its behaviour dressing animation
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        unsigned int uCollisionHandle = 0xFFFFFFFFu; // its own physics object (-1 none)
        bool bClient = false;            // the client half exists
        bool bLayerHandler = false;      // and has an animation layer handler
        bool bPlaysSequence = false;     // which plays a sequence
        bool bUnnamedSequence = false;   // whose state is still 0xFFFF
        bool bDesiredState = false;      // the handler is in its desired state
    };
    // A context move for the actor's move tests.
    struct ContextMove
    {
        int iMove = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing;
        Tolva_Vector_3 xExtra;           // the ladder's offset or the hook's direction
        unsigned int uAttractor = 0;
        float fHeight = 0.0f;
    };
    // A box in the frame of an orientation, placed at a position.
    struct Box
    {
        Tolva_Vector_3 xMin;
        Tolva_Vector_3 xMax;
    };

    virtual ~ZT_LinkTraverser_Neighbours() = default;

    // ---- Facts ----
    virtual bool GetActor(Kovo_Project_Brain const& rxBrain, Actor& rxOut) const;
    // The brain plays its start movement-transition sequence (0x96625E49).
    virtual bool IsPlayingStartTransition(Kovo_Project_Brain const& rxBrain) const;
    // The brain plays a behaviour dressing animation.
    virtual bool IsPlayingDressing(Kovo_Project_Brain const& rxBrain) const;
    // The client actor flinches (false without one).
    virtual bool IsClientFlinching(Kovo_Project_Brain const& rxBrain) const;
    virtual bool GetAnimVelocity(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3& rxOut) const;
    virtual unsigned int GetAnimAlertState(Kovo_Project_Brain const& rxBrain) const;
    // The actor's bounding box in its own frame; false without one.
    virtual bool GetBoundingBox(Kovo_Project_Brain const& rxBrain, Box& rxOut) const;
    // Whether the box is free of static, dynamic and externally controlled
    // objects and the environment (not actors, not render meshes, not faces
    // 0x904), ignoring the actor's own physics object; group 4 against
    // groups 0xFFFFF643.
    virtual bool IsBoxFree(Box const& rxBox, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxAt,
                           unsigned int uIgnoreHandle) const;
    // The tuning blueprint and its float parameter (the default without it).
    virtual bool HasTuning() const;
    virtual float GetTuning(unsigned int uParameter, float fDefault) const;

    // ---- Requests from the worker ----
    virtual bool RequestContextMove(Kovo_Project_Brain& rxBrain, ContextMove const& rxMove);
    virtual void UpdateObstacleTraversal(Kovo_Project_Brain& rxBrain);
    virtual void SetMovementSpeed(Kovo_Project_Brain& rxBrain, int iSpeed);

    // ---- Requests from the main thread ----
    virtual void SetStance(Kovo_Project_Brain& rxBrain, int iStance);
    virtual void Teleport(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    virtual void StowCurrent(Kovo_Project_Brain& rxBrain);
    virtual void UnstowWeapon(Kovo_Project_Brain& rxBrain);

    // Installs neighbours (null: the built defaults again). Main thread,
    // while no brain updates.
    static void Install(ZT_LinkTraverser_Neighbours* pxNeighbours);
    static ZT_LinkTraverser_Neighbours& Get() { return *s_pxInstalled; }

private:
    static ZT_LinkTraverser_Neighbours* s_pxInstalled;
};

class Kovo_Behaviour_Movement;
class ZT_Behaviour_Movement;

// What the special-link traversers share about the path and its links.
namespace ZT_LinkTraverser_Links
{
// A traverser's owner as the game's movement (null for another owner) and
// its actor brain, found once per owner.
struct GameOwner
{
    ZT_Behaviour_Movement* Get(Kovo_Behaviour_Movement* pxOwner) { return pxOwner == pxSeen ? pxGame : Resolve(pxOwner); }
    ZT_Behaviour_Movement* Resolve(Kovo_Behaviour_Movement* pxOwner);
    Kovo_Project_Brain* GetBrain(Kovo_Behaviour_Movement* pxOwner)
    {
        Get(pxOwner);
        return pxBrain;
    }
    Kovo_Behaviour_Movement* pxSeen = nullptr;
    ZT_Behaviour_Movement* pxGame = nullptr;
    Kovo_Project_Brain* pxBrain = nullptr;
};
constexpr unsigned short kusSpecialPointFlag = 0x100;
// The actor's facts, when the brain plays no start transition and the
// actor exists (the detection's first steps); false otherwise.
bool ReadActorForDetection(Kovo_Project_Brain const& rxBrain, ZT_LinkTraverser_Neighbours::Actor& rxOut);
// The attractor move type of the waypoint pair (0 without one).
int GetMoveType(unsigned int uFrom, unsigned int uTo);
// The waypoint's position; false for a waypoint that does not exist.
bool GetWaypointPosition(unsigned int uWaypoint, Tolva_Vector_3& rxOut);
// The path point's waypoint has flag 0x100.
bool IsSpecialPoint(Tolva_Navigation::PathElt const* pxElement);
// The link from the point's waypoint to the next point's, when both exist
// and its flags have one of usFlags.
bool HasSpecialLinkToNext(Tolva_Navigation::PathElt const* pxElement, unsigned short usFlags);
// A context move over the waypoint pair: its move type, the attractor's
// move position and identifier, and the move normal and both waypoints'
// positions for the caller's facing; false for move type 0 or a missing
// waypoint.
bool BeginContextMove(unsigned int uFrom, unsigned int uTo, ZT_LinkTraverser_Neighbours::ContextMove& rxMove, Tolva_Vector_3& rxNormal,
                      Tolva_Vector_3& rxFrom, Tolva_Vector_3& rxTo);
// The point that starts the segment reached fLookAhead past the position's
// nearest point on the path from pxFrom (null for none).
Tolva_Navigation::PathElt* FindLookAheadElement(Tolva_Navigation::PathElt* pxFrom, Tolva_Vector_3 const& rxPosition, float fLookAhead,
                                                Tolva_Vector_3& rxReached);
} // namespace ZT_LinkTraverser_Links
