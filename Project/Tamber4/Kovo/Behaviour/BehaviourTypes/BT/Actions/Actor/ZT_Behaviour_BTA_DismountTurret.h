#pragma once
// ZT_Behaviour_BTA_DismountTurret (type 1017): a tree action that takes the
// soldier off the turret its brain holds (the brain's turret to mount).
// Activated with a turret recorded and the soldier's server actor on it,
// the dismount move (16) starts, the brain's dismount request gives way to
// its dismount-under-way flag and the node cannot be ended until it sees
// the result; with the soldier not on that turret nothing is asked for and
// the node waits, terminable. It finishes (not failed) on the first update
// in which the soldier no longer dismounts and sits on no turret: the
// brain's turret record is cleared (999, no mount order, no dismount
// flags). Without a turret recorded it finishes failed as it activates,
// and its activation answers false.
//
// Runtime record: see ZT_Behaviour_BTA_TurretMounting.
//
// Threads: ThreadedUpdate on the brain's worker (reads the soldier, sets
// the brain's own turret record); the move is asked for from Activate.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_TurretMounting.h"

class ZT_Behaviour_BTA_DismountTurret final : public ZT_Behaviour_BTA_TurretMounting
{
public:
    static constexpr unsigned int kuTypeID = 1017;

    explicit ZT_Behaviour_BTA_DismountTurret(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_TurretMounting(kuTypeID, rxBrain, "Saved turret dismount") {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_TurretMounting::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
};
