// What the volume triggers ask of traps, answered by the client traps.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"

// Stops at the first wire end that pfnTest accepts; with no traps, or none accepted, the answer is
// false. pxContext is handed to the test as it came.
bool ZT_VolumeTrigger_Neighbours::AnyTripwireEnd(TripwireTest pfnTest, void const* pxContext) const
{
    Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Trap> xIt(ZT_ClientEntity_Trap::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Trap const* const pxTrap = xIt.GetCurrent();
        // Traps whose trigger is not a line have no wire end to offer.
        if (!pxTrap->TriggerIsLineSegment())
            continue;
        Tolva_Vector_3 xEnd;
        pxTrap->GetWireEndPosition(xEnd);
        if (pfnTest(pxContext, xEnd))
            return true;
    }
    return false;
}
