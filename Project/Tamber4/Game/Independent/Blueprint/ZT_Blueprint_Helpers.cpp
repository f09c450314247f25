#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

int ZT_Blueprint_Helpers::GetParameterAsInt(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, int iDefault)
{
    return pxBlueprint ? pxBlueprint->GetParameterAsInt(uNameHash, iDefault) : iDefault;
}
