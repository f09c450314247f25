// The actor brain's hold on its movement behaviour.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"

ZT_Behaviour_Movement* Kovo_Project_Brain::GetMovementBehaviour() const
{
    // Slot 0 is filled only by CreateBehaviour(5), which this brain's node
    // factory answers with the game's movement.
    return static_cast<ZT_Behaviour_Movement*>(m_apxStatic[0]);
}

bool Kovo_Project_Brain::StopMovementBehaviour(bool bWaitForIdle)
{
    ZT_Behaviour_Movement* const pxMovement = GetMovementBehaviour();
    if (!pxMovement)
        return true;
    if (pxMovement->GetTraversalState() == 1)
        pxMovement->StopPathTraversal();
    if (bWaitForIdle)
        return pxMovement->IsFullyIdle();
    return pxMovement->GetTraversalState() == 0 && !pxMovement->IsStartRequested();
}
