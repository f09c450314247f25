/*
 * Forwards each read to the blueprint's own typed getter when the pointer is set and hands back
 * the caller's default when it is null, so a failed lookup and an absent parameter look the same
 * to the caller.
 */
#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"

int ZT_Blueprint_Helpers::GetParameterAsInt(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, int iDefault)
{
    return pxBlueprint ? pxBlueprint->GetParameterAsInt(uNameHash, iDefault) : iDefault;
}

float ZT_Blueprint_Helpers::GetParameterAsFloat(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, float fDefault)
{
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uNameHash, fDefault) : fDefault;
}

bool ZT_Blueprint_Helpers::GetParameterAsBool(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, bool bDefault)
{
    return pxBlueprint ? pxBlueprint->GetParameterAsBool(uNameHash, bDefault) : bDefault;
}
