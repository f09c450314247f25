// The difficulty page's default wind answer: the level's server wind takes
// the preset of the changed wind strength at once.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"

void ZT_FrontEnd_SPMenus_Neighbours::ReinitialiseWind()
{
    ZT_ServerEntity_Affector_Wind* const pxWind = ZT_ServerEntity_Affector_Wind::GetInstance();
    if (!pxWind)
        return;
    pxWind->InitFromBlueprint();
    pxWind->Update();
}
