#pragma once
// ZT_Behaviour_GS2Spline (type 8): the game's spline behaviour. It walks
// with the brain's own movement behaviour (no child is made), runs mode 1
// (placed at the animation's speed) as mode 2 (the spline's time profile),
// terminates by going to its done state, and before a walk along the spline
// starts:
// - takes the end node's stance and speed for the last stretch when the end
//   node's record asks the actor to stop there;
// - when the end node's record lets the actor go on and the node has one
//   link out, drives through it (follow mode, continuous movement) when the
//   turn onto that link is under 45 degrees (dot above 0.707), else stops
//   there with no stop orientation of its own.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/Gamescene/Kovo_Behaviour_GS2Spline.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

class ZT_Behaviour_GS2Spline : public Kovo_Behaviour_GS2Spline
{
public:
    static constexpr float kfDriveThroughDot = 0.707f;

    explicit ZT_Behaviour_GS2Spline(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_GS2Spline() override;

    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    void RequestTerminate() override;
    void PreStartPathTraversal(Kovo_Behaviour_Movement* pxMovement) override;
    Kovo_Behaviour_Movement* GetMovementBehaviour() const override;
    Kovo_Behaviour_Movement* CreateMovementBehaviour() override;

    // Whether a walk from S through E on to N passes E without stopping.
    static bool DrivesThrough(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxThrough, Tolva_Vector_3 const& rxNext);

private:
    ZT_Behaviour_Movement* GetOwnMovement() const;

    Kovo_Project_Brain* m_pxProjectBrain;
};
