/*
 * Reaches the agent's brain through the owner, so SetOwner must come first.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"

Kovo_Brain& Kovo_LinkTraverser::GetBrain() const
{
    return m_pxOwner->GetBrain();
}
