// What an actor's animation sequences ask of the searchlight it operates.
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SearchLight/ZT_ServerEntity_SearchLight.h"

bool ZT_AnimLayer_SequenceNeighbours::UnpauseSearchlight(unsigned int uOperatorGuid)
{
    ZT_ServerEntity_SearchLight* const pxLight = ZT_ServerEntity_SearchLight::FindOperatedBy(uOperatorGuid);
    if (!pxLight)
        return false;
    pxLight->SendSearchlightPauseMsg(false);
    return true;
}
