#pragma once
// ZT_Behaviour_BTA_MountTurret (type 1016): a tree action that puts the
// soldier on the turret its brain holds to mount (the brain's turret to
// mount, set when the soldier is told to use it). Activated with a turret,
// the soldier stands and its mount move (15) starts toward the turret; the
// node cannot be ended until it sees the move's result, and finishes (not
// failed) on the first update in which the soldier no longer mounts and
// its server actor sits on that turret. Without a turret it finishes
// failed as it activates and asks for nothing. A mount that never ends
// keeps the node waiting: nothing here times out.
//
// Runtime record: see ZT_Behaviour_BTA_TurretMounting.
//
// Threads: ThreadedUpdate on the brain's worker (reads the soldier only);
// the move is asked for from Activate.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TurretMounting.h"

class ZT_Behaviour_BTA_MountTurret final : public ZT_Behaviour_BTA_TurretMounting
{
public:
    static constexpr unsigned int kuTypeID = 1016;

    explicit ZT_Behaviour_BTA_MountTurret(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_TurretMounting(kuTypeID, rxBrain, "Saved turret mount") {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_TurretMounting::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;

    // Mounts started (activations with a turret) since the program began,
    // for the world report.
    static unsigned int GetNumMountsStarted();
};
