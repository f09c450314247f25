// The actor brain's answers from the decorators registered in its slots
// (Kovo_Project_Brain.h: SetDecoratorSlot).
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"

namespace Kovo_Project_Brain_Decorators_Local
{
constexpr unsigned int kuModifyTraversalType = 3002;
} // namespace Kovo_Project_Brain_Decorators_Local

// A decorator in the speed slot overrides the base brain's answer whichever behaviour is asking;
// pxBehaviour matters only when the slot is empty.
float Kovo_Project_Brain::GetDesiredMovementSpeedFraction(Kovo_Behaviour const* pxBehaviour) const
{
    // The static_cast is not checked at run time, so whatever is registered in kuSlotSpeed must be
    // a Kovo_Behaviour_BTD_Speed.
    if (Kovo_Behaviour const* pxSpeed = m_apxDecoratorSlots[kuSlotSpeed])
        return static_cast<Kovo_Behaviour_BTD_Speed const*>(pxSpeed)->GetSpeed();
    return Kovo_Brain::GetDesiredMovementSpeedFraction(pxBehaviour);
}

Kovo_BehaviourParams const* Kovo_Project_Brain::GetModifyPathFindParams(Kovo_Behaviour const* pxBehaviour) const
{
    if (Kovo_Behaviour const* pxModifier = m_apxDecoratorSlots[kuSlotPathFind])
        return pxModifier->GetParams();
    return Kovo_Brain::GetModifyPathFindParams(pxBehaviour);
}

// The slot wins, then the nearest ancestor of the modify-traversal type. Null means no modifier;
// the base class is not asked.
Kovo_BehaviourParams const* Kovo_Project_Brain::GetModifyTraversalParams(Kovo_Behaviour const* pxBehaviour) const
{
    if (Kovo_Behaviour const* pxModifier = m_apxDecoratorSlots[kuSlotTraversal])
        return pxModifier->GetParams();
    // The search starts at the parent, so the behaviour itself is not tested, and a null behaviour
    // simply ends the loop at once.
    for (Kovo_Behaviour const* pxNode = pxBehaviour ? pxBehaviour->GetParent() : nullptr; pxNode; pxNode = pxNode->GetParent())
        if (pxNode->GetTypeID() == Kovo_Project_Brain_Decorators_Local::kuModifyTraversalType)
            return pxNode->GetParams();
    return nullptr;
}
