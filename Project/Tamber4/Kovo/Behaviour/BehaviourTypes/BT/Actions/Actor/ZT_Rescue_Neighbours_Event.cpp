// The rescue action's event answers: the rescue manager's.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"

unsigned int ZT_Rescue_Neighbours::GetWoundedGuid(unsigned int uRescuer) const { return ZT_Rescue_Manager::GetWoundedGuid(uRescuer); }

Tolva_Vector_3 ZT_Rescue_Neighbours::GetRescuePosition(unsigned int uRescuer) const { return ZT_Rescue_Manager::GetRescuePosition(uRescuer); }

int ZT_Rescue_Neighbours::GetRescueState(unsigned int uRescuer) const { return ZT_Rescue_Manager::GetRescueState(uRescuer); }

// The behaviour passes a plain int, so the range is checked before the cast to the manager's enum.
// A value outside it is dropped without a report and leaves the state as it was; GetRescueState
// shows whether a change took.
void ZT_Rescue_Neighbours::SetRescueState(unsigned int uRescuer, int iState)
{
    // Only the states an event can hold.
    if (iState >= ZT_RESCUE_STATE_INCAPACITATED && iState <= ZT_RESCUE_STATE_FINISHED)
        ZT_Rescue_Manager::SetRescueState(uRescuer, static_cast<ZT_RESCUE_STATE>(iState));
}

int ZT_Rescue_Neighbours::GetPickupSide(unsigned int uRescuer) const { return ZT_Rescue_Manager::GetPickupSide(uRescuer); }

// The wounded actor's guid is accepted but unused: the manager is given the rescuer's guid alone,
// here and in SetDropFlags.
void ZT_Rescue_Neighbours::SetPickupFlags(unsigned int uRescuer, unsigned int /*uWounded*/)
{
    ZT_Rescue_Manager::SetServerActorPickupFlags(uRescuer);
}

void ZT_Rescue_Neighbours::SetDropFlags(unsigned int uRescuer, unsigned int /*uWounded*/) { ZT_Rescue_Manager::SetServerActorDropFlags(uRescuer); }
