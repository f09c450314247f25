// This platform's half of the control maps: the touch kinds (cursor tap,
// press, pinch, pan, swipe, and the inert rotation and shake) come from
// their portable implementations; activation needs nothing further.
#include "Tolva/Independent/Input/Tolva_ControlMap.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"

Tolva_ControlMapping* Tolva_ControlMap::Platform_CreateNewMapping(Tolva_ControlMappingSetup const& rxSetup)
{
    Tolva_ControlMapping* const pxMapping = Tolva_CreateTouchControlMapping(rxSetup);
    if (pxMapping && rxSetup.m_bKeepValueWhileInactive)
        pxMapping->SetFlags(pxMapping->GetFlags() | Tolva_ControlMapping::kuFlagKeepValue);
    return pxMapping;
}

void Tolva_ControlMap::Platform_Activate() {}
