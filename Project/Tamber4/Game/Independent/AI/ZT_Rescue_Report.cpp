/*
 * Turns the rescue manager's current events and ended count into one console line. Print remembers
 * the ended count it last saw, so with no events held it stays silent until that count changes.
 * StatesText spells out the state mask of the last ended event.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Report.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdio>

unsigned int ZT_Rescue_Report::s_uEndedPrinted = 0;

std::string ZT_Rescue_Report::StatesText(unsigned int uStates)
{
    std::string szOut;
    // Bit n stands for state n, so a mask with bits 0, 3 and 7 set reads "0 3 7".
    for (int iState = ZT_RESCUE_STATE_INCAPACITATED; iState < ZT_RESCUE_STATE_NONE; ++iState)
        if (uStates & (1u << iState))
            szOut += (szOut.empty() ? "" : " ") + std::to_string(iState);
    return szOut;
}

void ZT_Rescue_Report::Print()
{
    unsigned int const uEvents = ZT_Rescue_Manager::GetNumEvents();
    unsigned int const uEnded = ZT_Rescue_Manager::GetNumEventsEnded();
    // A new level counts from 0 again.
    if (uEnded < s_uEndedPrinted)
        s_uEndedPrinted = uEnded;
    // After the ended count falls from 5 to 2 both counts match here, so the reset alone prints
    // nothing.
    if (uEvents == 0 && uEnded == s_uEndedPrinted)
        return;
    s_uEndedPrinted = uEnded;
    std::string szEvents;
    char acEvent[128];
    for (unsigned int u = 0; u < uEvents; ++u)
    {
        ZT_Rescue_Event const& rxEvent = ZT_Rescue_Manager::GetEvent(u);
        // An entry longer than the buffer is cut at 127 characters, still terminated.
        std::snprintf(acEvent, sizeof acEvent, ", %u state %d rescuer %u side %d bleed-out %.1f", rxEvent.uWoundedGuid,
                      static_cast<int>(rxEvent.eState), rxEvent.uRescuerGuid, rxEvent.iPickupSide,
                      static_cast<double>(rxEvent.fBleedOutTimeLeft));
        szEvents += acEvent;
    }
    std::string szEnded;
    if (uEnded > 0)
        szEnded = ", " + std::to_string(uEnded) + " ended (the last through states " + StatesText(ZT_Rescue_Manager::GetLastEndedStates()) + ")";
    Tolva_CommandConsole::Printf("Rescues: %u events%s, %u reactions accepted%s", uEvents, szEvents.c_str(),
                                 ZT_Rescue_Manager::GetNumReactionsAccepted(), szEnded.c_str());
}
