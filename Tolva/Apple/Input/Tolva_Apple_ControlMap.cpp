// This platform's half of the control maps. The touch mapping kinds are
// created here once the touch layer exists; until then no setup type is
// taken over and activation needs nothing further.
#include "Tolva/Independent/Input/Tolva_ControlMap.h"

Tolva_ControlMapping* Tolva_ControlMap::Platform_CreateNewMapping(Tolva_ControlMappingSetup const&)
{
    return nullptr;
}

void Tolva_ControlMap::Platform_Activate() {}
