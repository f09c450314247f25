#pragma once
// ZT_SceneryShooting: the firing both scenery actors do from their shooting
// state, through the actor's cheap fake fire (0x80ED) only. Without a
// target the actor looks at the look point and, after 2.5 s of aiming,
// asks for a new choice; with one it looks at it and starts a fake-fire
// burst at the start of each burst period (2 to 3.5 s long); a target whose
// entry is gone is cleared and a new choice asked for.
//
//   xShooting.Begin(rxWorld);                        // on entering the state
//   if (xShooting.Update(rxBrain, fTimeStep, xLook, true)) ...re-enter the state...
//
// Threads: main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/SceneryActor/ZT_Scenery_Neighbours.h"

class Kovo_Project_Brain;

struct ZT_SceneryShooting
{
    static constexpr float kfRechooseAfter = 2.5f;

    // Aim and burst timers reset, a new burst length.
    void Begin(ZT_Scenery_Neighbours& rxWorld);
    // True when the owner should re-enter its shooting state. bRechooseOnAim:
    // with a target, also once the aim timer passes 2.5 s.
    bool Update(Kovo_Project_Brain& rxBrain, float fTimeStep, Tolva_Vector_3 const& rxLookPoint, bool bRechooseOnAim);
    // A uniform choice among the usable entries (other allegiance, neither
    // flag, and with bSkipKindOne not of kind 1) within the range of the
    // point (a negative range: anywhere); the target stays when none is.
    void ChooseAtRandom(ZT_Scenery_Neighbours& rxWorld, unsigned int uOwnAllegiance, bool bSkipKindOne,
                        Tolva_Vector_3 const& rxFrom, float fRangeSquared);
    // The usable entry nearest to the point.
    void ChooseNearest(ZT_Scenery_Neighbours& rxWorld, unsigned int uOwnAllegiance, bool bSkipKindOne,
                       Tolva_Vector_3 const& rxTo);
    static bool IsUsable(ZT_Scenery_Neighbours::Target const& rxEntry, unsigned int uOwnAllegiance, bool bSkipKindOne);
    static float DrawBurstLength(ZT_Scenery_Neighbours& rxWorld) { return 2.0f + 1.5f * rxWorld.DrawUnit(); }
    // The fake-fire bursts every scenery actor started since the program began.
    static unsigned int GetNumBurstsStarted();

    unsigned int uTarget = ZT_Scenery_Neighbours::kuNoGuid;
    float fAimTimer = 0.0f;
    float fBurstTimer = 0.0f;
    float fBurstLength = 0.0f;
};
