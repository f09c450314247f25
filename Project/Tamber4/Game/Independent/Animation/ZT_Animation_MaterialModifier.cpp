/*
 * Forwards both material callbacks to the game core with the animation's address and the
 * response's flags; the core changes the colour and intensity in place through the references.
 */
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_MaterialModifier.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"

void ZT_Animation_MaterialModifier::ModifyAlbedo(Tolva_Animation const& rxAnimation,
                                                 Tolva_MaterialResponse const& rxResponse, Tolva_RGBA& rxColour) const
{
    ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(&rxAnimation, rxResponse.m_uFlags, rxColour);
}

void ZT_Animation_MaterialModifier::ModifySelfIllumination(Tolva_Animation const& rxAnimation,
                                                           Tolva_MaterialResponse const& rxResponse,
                                                           float& rfIntensity, Tolva_RGBA& rxColour) const
{
    ZT_Game_Core::MaterialResponseSelfIlluminationModifier_Callback(&rxAnimation, rxResponse.m_uFlags, rfIntensity,
                                                                    rxColour);
}

ZT_Animation_MaterialModifier const& ZT_Animation_MaterialModifier::GetDefault()
{
    // One constant instance can serve every animation because the class has no data members. It is
    // static, so whoever receives its address must not delete it.
    static ZT_Animation_MaterialModifier const s_xDefaultModifier;
    return s_xDefaultModifier;
}
