#pragma once
// ZT_Behaviour_BTA_MoveAwayFrom (type 117): the game's move-away-from, the
// framework's action (Kovo_Behaviour_BTA_MoveAwayFrom) driving the actor
// brain's one movement behaviour instead of a child of its own.
//
// Runtime record: the framework's.
//
// Threads: as the framework's (the main thread).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Movement.h"

class ZT_Behaviour_BTA_MoveAwayFrom final : public Kovo_Behaviour_BTA_MoveAwayFrom
{
public:
    explicit ZT_Behaviour_BTA_MoveAwayFrom(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_MoveAwayFrom(rxBrain) {}
    // The actor brain's movement behaviour (null under another brain).
    Kovo_Behaviour_Movement* GetMovementBehaviour() const override;
    Kovo_Behaviour_Movement* CreateMovementBehaviour() override { return GetMovementBehaviour(); }
};
