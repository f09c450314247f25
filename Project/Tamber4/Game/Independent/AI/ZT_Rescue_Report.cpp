#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Report.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>
#include <string>

void ZT_Rescue_Report::Print()
{
    unsigned int const uEvents = ZT_Rescue_Manager::GetNumEvents();
    if (uEvents == 0)
        return;
    std::string szEvents;
    char acEvent[128];
    for (unsigned int u = 0; u < uEvents; ++u)
    {
        ZT_Rescue_Event const& rxEvent = ZT_Rescue_Manager::GetEvent(u);
        std::snprintf(acEvent, sizeof acEvent, ", %u state %d rescuer %u side %d bleed-out %.1f", rxEvent.uWoundedGuid,
                      static_cast<int>(rxEvent.eState), rxEvent.uRescuerGuid, rxEvent.iPickupSide,
                      static_cast<double>(rxEvent.fBleedOutTimeLeft));
        szEvents += acEvent;
    }
    Tolva_CommandConsole::Printf("Rescues: %u events%s, %u reactions accepted", uEvents, szEvents.c_str(),
                                 ZT_Rescue_Manager::GetNumReactionsAccepted());
}
