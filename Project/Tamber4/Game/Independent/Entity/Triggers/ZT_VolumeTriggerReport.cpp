/*
 * Counts game volume triggers, airlocks and timelapses in three separate passes and prints the
 * totals as one console line. The timelapse pass also runs an occupancy search per entity, so its
 * cost grows with their number.
 */
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTriggerReport.h"

#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_VolumeTriggerReport::Print()
{
    unsigned int uTriggers = 0, uTriggered = 0, uAirlocks = 0, uFired = 0, uTimelapses = 0;
    int iInside = 0;
    ZT_ServerEntity_VolumeTrigger::GetList().ForEach([&](ZT_ServerEntity_VolumeTrigger* pxTrigger) {
        // An exact class test, so a derived trigger such as a timelapse isn't counted as a plain
        // game trigger.
        if (pxTrigger->GetClassID() != ZT_ServerEntity_VolumeTrigger::kusClassID)
            return;
        ++uTriggers;
        uTriggered += pxTrigger->IsTriggered() ? 1u : 0u;
    });
    ZT_ServerEntity_Airlock::GetList().ForEach([&](ZT_ServerEntity_Airlock* pxAirlock) {
        ++uAirlocks;
        uFired += pxAirlock->HasTriggered() ? 1u : 0u;
    });
    ZT_ServerEntity_VolumeTimelapse::GetList().ForEach([&](ZT_ServerEntity_VolumeTimelapse* pxTimelapse) {
        ++uTimelapses;
        // Occupants are summed per timelapse: one player standing in two overlapping timelapses
        // adds 2.
        iInside += pxTimelapse->GetNumOccupiers();
    });
    Tolva_CommandConsole::Printf("Volume triggers: %u game (%u triggered), %u airlocks (%u fired), %u timelapses (%d players inside)",
                                 uTriggers, uTriggered, uAirlocks, uFired, uTimelapses, iInside);
}
