#pragma once
// ZT_Social_Neighbours: what the salute (1084) and the dressing-animation
// trigger (1053) read of and ask of the world, behind one installable
// object. By default the built systems answer: the server actors (position,
// facing, eyes, enemy type, brain), the actor brain (salute partner, look),
// the client actor's dressing sequence and flinch handler, the static
// environment's line of sight, the movement behaviour and the actor
// blueprint.
//
//   ZT_Social_Neighbours& rxWorld = ZT_Social_Neighbours::Get();
//   ZT_Social_Neighbours::Actor xPartner;
//   rxWorld.GetActor(uPartner, xPartner);
//
// Threads: the salute on the main thread; the trigger's activation and
// threaded update on the brain's worker (the dressing request is the
// actor's own queued sequence).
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
    // A full-body flinch, or a layer animation of the full-body turn layer.
    virtual bool IsFullBodyBusy(Kovo_Project_Brain const& rxBrain) const;

    // Null restores the default.
    static void Install(ZT_Social_Neighbours* pxNeighbours);
    static ZT_Social_Neighbours& Get();
};
