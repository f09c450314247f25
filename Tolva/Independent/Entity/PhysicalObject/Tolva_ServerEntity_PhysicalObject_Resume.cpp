/*
 * Restarts brains that loading left inactive: the list walk passes over destroyed objects, and
 * each object left decides from its brain's state and its own status.
 */
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include "Project/Kovo/Core/Kovo_Brain.h"

void Tolva_ServerEntity_PhysicalObject::ResumeLoadedBrain()
{
    // A brain saved inactive on an active object stays so, as it stood.
    if (!m_pxBrain || m_pxBrain->IsActive() || m_pxBrain->IsSwitchedOff() || m_pxBrain->WasReadInactive())
        return;
    Status const eStatus = GetStatus();
    if (!(eStatus & kStatusActive) || !CanActivateBrain())
        return;
    m_pxBrain->ResumeAfterLoad();
    // The pause follows the resume, so a frozen object ends with a resumed brain held in pause.
    if (eStatus & kStatusFrozen)
        SetBrainPaused(true);
}

void Tolva_ServerEntity_PhysicalObject::ResumeLoadedBrains()
{
    s_xList.ForEach([](Tolva_ServerEntity_PhysicalObject* pxObject) {
        if (!pxObject->IsDestroyed())
            pxObject->ResumeLoadedBrain();
    });
}
