#pragma once
// ZT_MountSearchLight_Neighbours: what the mount-search-light node (1069)
// reads of and asks of the world, behind one installable object. By default
// the built systems answer: the search light entities (the light its
// operator guid names, its mount marker, orientation and point-at
// direction, its pause message), the ground below the mount point, the
// soldier's movement behaviour (a from-to search refined by 511), its
// brain's awareness and look, and its aim moves. Not built yet, so neutral
// by default: the light's client half plays no animations (a light with a
// client half counts as ready) and the light keeps no operated flag; the
// squad's search-light-manned flag is the squad entity's; the light's search-light brain tells whether
// the player is out of range, and a soldier investigating is disturbed (the
// AI system's investigation manager answers).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;

class ZT_MountSearchLight_Neighbours
{
public:
    static constexpr unsigned int kuNoGuid = 999;

    struct Light
    {
        Tolva_Vector_3 xMount;
        Tolva_Matrix_3x3 xOrientation;
        Tolva_Vector_3 xPointAt;
        bool bClientReady = false;  // the client half's animation has flag 0x100
        // Its search-light brain active and not paused: the light sweeps, as
        // only its operator at work lets it.
        bool bSearchRunning = false;
    };

    virtual ~ZT_MountSearchLight_Neighbours() = default;

    // The light whose operator is the actor; 999 for none.
    virtual unsigned int FindLightOperatedBy(unsigned int uActor) const;
    // False when the light is gone or flagged as removed.
    virtual bool GetLight(unsigned int uLight, Light& rxOut) const;
    virtual void PauseLightSearch(unsigned int uLight, bool bPause);
    virtual void ClearLightOperated(unsigned int /*uLight*/) {}
    // The light's search-light brain's answer (false without one).
    virtual bool IsPlayerOutOfRange(unsigned int uLight) const;
    // The actor's squad's flag (nothing without a squad).
    virtual void SetSquadSearchLightManned(unsigned int uActor, bool bManned);
    // Moves the point onto the ground along the axis when a surface is found.
    virtual void FollowSurface(Tolva_Vector_3& rxPoint, Tolva_Vector_3 const& rxAxis) const;
    // Investigating or aware of anything.
    virtual bool IsDisturbed(Kovo_Project_Brain const& rxBrain) const;
    virtual void SetLookDirection(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxDirection);
    virtual void PlayAimMove(unsigned int uActor, unsigned int uMove);
    virtual void CancelAimMove(unsigned int uActor);

    // ---- Movement ----
    // A pending search stopped, arrival range 0.15, then a queued search to
    // the point, standing and walking at the end: 0 failed, 1 ready, 2 pending.
    virtual int StartPath(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxTo);
    virtual int PollPath(Kovo_Project_Brain const& rxBrain) const;
    virtual void StartTraversal(Kovo_Project_Brain& rxBrain, Tolva_Matrix_3x3 const& rxStopOrientation);
    virtual bool HasStoppedMoving(Kovo_Project_Brain const& rxBrain) const;
    virtual void StopPathWork(Kovo_Project_Brain& rxBrain);

    static void Install(ZT_MountSearchLight_Neighbours* pxNeighbours);
    static ZT_MountSearchLight_Neighbours& Get();
};
