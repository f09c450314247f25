/*
 * Formats one console line from two static counters kept by the radio reinforcement action, and
 * returns early at zero started calls so that a quiet run prints nothing.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SupportCall_Report.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CallRadioReinforcements.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_SupportCall_Report::Print()
{
    using Radio = ZT_Behaviour_BTA_CallRadioReinforcements;
    unsigned int const uStarted = Radio::GetNumCallsStarted();
    if (uStarted == 0)
        return;
    Tolva_CommandConsole::Printf("Support calls: %u radio calls started, %u through", uStarted, Radio::GetNumCallsThrough());
}
