/*
 * Gives the flight and route searches back on pause and on destruction, and hands the questions of
 * ending and pausing to the neighbours interface.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ExplosiveReaction.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Explosive_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

ZT_Behaviour_BTA_ExplosiveReaction::~ZT_Behaviour_BTA_ExplosiveReaction() { ReleaseFunctors(); }

// Null when the owning brain is of another type, so callers that dereference it test it first.
Kovo_Project_Brain* ZT_Behaviour_BTA_ExplosiveReaction::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

void ZT_Behaviour_BTA_ExplosiveReaction::Pause()
{
    Kovo_Behaviour_BTA_Base::Pause();
    // The movement's search is stopped first, and the two functors are given back after it.
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        ZT_Explosive_Neighbours::Get().StopSearch(*pxBrain, nullptr);
    ReleaseFunctors();
}

// The flag tells the two questions apart: false asks about ending, true in CanPause about pausing.
bool ZT_Behaviour_BTA_ExplosiveReaction::CanTerminate() const { return ZT_Explosive_Neighbours::Get().MovementLets(ProjectBrain(), false); }

bool ZT_Behaviour_BTA_ExplosiveReaction::CanPause() const { return ZT_Explosive_Neighbours::Get().MovementLets(ProjectBrain(), true); }

void ZT_Behaviour_BTA_ExplosiveReaction::ReleaseFunctors()
{
    // Only a game brain makes the search, so one exists whenever it does.
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        ZT_Explosive_Neighbours::Get().ReleaseFlight(*pxBrain, m_pxFlightFunctor);
        ZT_Explosive_Neighbours::Get().ReleaseRoute(*pxBrain, m_pxRouteFunctor);
    }
}
