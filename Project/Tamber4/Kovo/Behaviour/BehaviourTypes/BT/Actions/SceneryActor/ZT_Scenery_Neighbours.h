#pragma once
// ZT_Scenery_Neighbours: what the scenery actors (1040 attacker, 1041
// defender) read of and ask of the world, behind one installable object.
// By default the built systems answer: the actor's squad and its assigned
// goal's volume, the AI frame's entity snapshot as the target list (dead:
// unusable, hidden: skipped, vehicles kind 1), the level's cover points and
// the goal volume's tracked ones, the navigation's nearest waypoint, the
// server actor (allegiance, stance, aiming state, team value, the scenery
// cover flag, blueprint), the movement behaviour with a noisy from-to
// search (2009), the actor's fake fire message (0x80ED) and a damage
// request.
//
// Threads: main thread (both nodes update there).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class NavigationFunctor;
}

class ZT_Scenery_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Goal
    {
        bool bSquad = false;
        bool bVolume = false;
        unsigned int uVolumeGuid = kuNoGuid;
        Tolva_Vector_3 xVolumePosition;
    };
    struct Target
    {
        unsigned int uGuid = kuNoGuid;
        unsigned int uAllegiance = 0;
        Tolva_Vector_3 xPosition;
        int iKind = 0;
        bool bUnusable = false;
        bool bSkipped = false;
    };
    struct CoverPoint
    {
        unsigned int uGuid = kuNoGuid;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};  // third column of its orientation
        bool bDisabled = false;
        bool bOccupied = false;
        bool bHasRegion = false;   // it lies on a waypoint
        unsigned int uRegion = 0;
    };

    virtual ~ZT_Scenery_Neighbours() = default;

    // ---- Facts ----
    virtual Goal GetGoal(unsigned int uActor) const;
    virtual bool VolumeContains(unsigned int uVolume, Tolva_Vector_3 const& rxPosition) const;
    virtual void GetTargets(std::vector<Target>& raxOut) const;
    // False when the entry is gone.
    virtual bool GetTarget(unsigned int uGuid, Target& rxOut) const;
    // The level's valid cover points, and those a goal volume tracks.
    virtual void GetCoverPoints(std::vector<CoverPoint>& raxOut) const;
    virtual void GetVolumeCoverPoints(unsigned int uVolume, std::vector<CoverPoint>& raxOut) const;
    // The navigation region of the waypoint nearest to the point; false without one.
    virtual bool GetNearestRegion(Kovo_Project_Brain const& rxBrain, Tolva_Vector_3 const& rxAt, unsigned int& ruRegion) const;
    virtual unsigned int GetAllegiance(unsigned int uActor) const;
    virtual int GetTeamValue(unsigned int uActor) const;
    // The actor of player info 1000 while entities are not being destroyed.
    virtual bool GetPlayerActorPosition(Tolva_Vector_3& rxOut) const;
    virtual float GetBlueprintFloat(unsigned int uActor, unsigned int uHash, float fDefault) const;
    virtual int GetStance(unsigned int uActor) const;
    // One unit draw in [0, 1) of the shared generator.
    virtual float DrawUnit();
    // Whether an actor other than uActor holds the cover point: a scenery
    // node or the cover helper of its brain claims it, or it stands within
    // sqrt 2.5 m of it (in cover there).
    virtual bool IsCoverHeldByAnother(unsigned int uCover, unsigned int uActor) const;

    // ---- The actor ----
    virtual void SetCoverOccupied(unsigned int uCover, bool bOccupied);
    virtual void SetAimingState(unsigned int uActor, int iState);
    virtual void SetStance(unsigned int uActor, int iStance);
    virtual void SetCoverFlag(unsigned int uActor, bool bInCover);
    virtual void SendFakeFire(unsigned int uActor);
    virtual void RequestDamage(unsigned int uActor, float fDamage);
    // Onto the point keeping (or taking) the orientation, with no velocity.
    virtual void TeleportTo(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation);

    // ---- Movement ----
    // Arrival range and speed set, then a queued search to the point; the
    // functor is the caller's until ReleasePath. riStatus: 0 failed, 1
    // ready, 2 pending.
    virtual Tolva_Navigation::NavigationFunctor* StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo,
                                                           float fArrival, float fSpeed, int& riStatus);
    virtual int PollPath(Kovo_Project_Brain const& rxBrain) const;
    virtual void ReleasePath(Kovo_Project_Brain& rxBrain, Tolva_Navigation::NavigationFunctor* pxFunctor);
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain);
    virtual bool IsMovementFinished(Kovo_Project_Brain const& rxBrain) const;
    virtual bool IsMovementPaused(Kovo_Project_Brain const& rxBrain) const;
    virtual void PauseMovement(Kovo_Project_Brain& rxBrain, bool bPause);
    virtual void SetMovementSpeed(Kovo_Project_Brain& rxBrain, float fSpeed);
    virtual void StopMovementWork(Kovo_Project_Brain& rxBrain);

    static void Install(ZT_Scenery_Neighbours* pxNeighbours);
    static ZT_Scenery_Neighbours& Get();
};
