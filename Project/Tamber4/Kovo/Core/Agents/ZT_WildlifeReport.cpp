/*
 * Walks the bird job's flocks, looks up each one's server entity by guid and sorts it by state,
 * then prints one console line that joins these counts with the take-off, alarm and threat totals
 * the two jobs keep themselves.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_WildlifeReport.h"

#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Animal.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Birds.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_WildlifeReport::Print()
{
    ZT_Agent_Birds& rxBirds = Kovo_Project_System::GetBirdAgent();
    unsigned int uResting = 0;
    unsigned int uInTheAir = 0;
    for (unsigned int u = 0; u < rxBirds.GetNumFlocks(); ++u)
    {
        ZT_ServerEntity_Flock const* const pxEntity = ZT_ServerEntity_Flock::Find(rxBirds.GetFlock(u)->GetFlockGuid());
        // A flock whose entity is not found is read as unpopulated but stays in the flock total,
        // so resting and in the air need not add up to it.
        int const iState = pxEntity ? pxEntity->GetFlockState() : ZT_FLOCK_STATE_UNPOPULATED;
        uResting += iState == ZT_FLOCK_STATE_RESTING ? 1u : 0u;
        // The range test leans on the order of the state enum: a state placed between ascending
        // and landing counts as in the air.
        uInTheAir += iState >= ZT_FLOCK_STATE_ASCENDING && iState <= ZT_FLOCK_STATE_LANDING ? 1u : 0u;
    }
    Tolva_CommandConsole::Printf("Wildlife: %u flocks (%u resting, %u in the air), %u take-offs, %u alarms, %u animal threats",
                                 rxBirds.GetNumFlocks(), uResting, uInTheAir, rxBirds.GetNumTakeoffs(), rxBirds.GetNumAlarms(),
                                 Kovo_Project_System::GetAnimalAgent().GetNumThreatsHandled());
}
