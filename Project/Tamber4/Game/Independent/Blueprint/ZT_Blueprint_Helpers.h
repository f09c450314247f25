#pragma once
// ZT_Blueprint_Helpers: parameter reads for game code that holds a blueprint
// pointer that may be null (a blueprint looked up by a hash from data or a
// save). Each read answers the caller's default when there is no blueprint,
// and otherwise what the blueprint's own typed getter answers.
//
//   int iIndex = ZT_Blueprint_Helpers::GetParameterAsInt(pxReward, uAchievementIDHash, -1);
//
// Threads: any thread (blueprints are read-only once loaded).

class Tolva_Blueprint;

class ZT_Blueprint_Helpers
{
public:
    // The int parameter of that name hash along the blueprint's chain; the
    // default when the blueprint is null, lacks it or holds another type.
    static int GetParameterAsInt(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, int iDefault);
    // The same for float and bool parameters.
    static float GetParameterAsFloat(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, float fDefault);
    static bool GetParameterAsBool(Tolva_Blueprint const* pxBlueprint, unsigned int uNameHash, bool bDefault);
};
