/*
 * Supplies the framework's move-away-from action with the movement behaviour its brain already
 * has, looked up through ZT_FrameworkForms::BrainMovement at each call, so this class stores no
 * pointer to it.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_MoveAwayFrom.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_FrameworkForms_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

static_assert(sizeof(ZT_Behaviour_BTA_MoveAwayFrom) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

Kovo_Behaviour_Movement* ZT_Behaviour_BTA_MoveAwayFrom::GetMovementBehaviour() const { return ZT_FrameworkForms::BrainMovement(GetBrain()); }
