/*
 * Walks the live interaction and look-at triggers once each, sums their states in local counters
 * and prints one console line. Nothing is kept between calls, so each report counts afresh.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_TriggerReport.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_LookAtTrigger.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_TriggerReport::Print()
{
    unsigned int uInteractions = 0, uDone = 0, uLookAts = 0, uTriggered = 0, uLookers = 0;
    ZT_ServerEntity_InteractionTrigger::GetList().ForEach([&](ZT_ServerEntity_InteractionTrigger const* pxTrigger) {
        ++uInteractions;
        // A trigger whose first and second parts are both done still adds 1, so the done figure
        // can't exceed the interaction count.
        uDone += (pxTrigger->IsFirstDone() || pxTrigger->IsSecondDone()) ? 1u : 0u;
    });
    ZT_ServerEntity_LookAtTrigger::GetList().ForEach([&](ZT_ServerEntity_LookAtTrigger const* pxTrigger) {
        ++uLookAts;
        uTriggered += pxTrigger->IsTriggered() ? 1u : 0u;
        uLookers += static_cast<unsigned int>(pxTrigger->GetLookerTotal());
    });
    Tolva_CommandConsole::Printf("Triggers: %u interaction (%u done), %u look-at (%u triggered, %u lookers)", uInteractions, uDone, uLookAts,
                                 uTriggered, uLookers);
}
