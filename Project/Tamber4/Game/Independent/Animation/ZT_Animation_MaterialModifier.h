#pragma once
// ZT_Animation_MaterialModifier: the game's material callback for
// animations. It hands the albedo tint and the self-illumination of each
// material response to the game core's modifiers (ghost images, tag
// silhouettes, damage flashes), with the response's flags word.
//
//   pxAnimation->SetMaterialModifier(&ZT_Animation_MaterialModifier::GetDefault(), false);
//
// Threads: called by render code; keeps no state.
#include "Tolva/Independent/Animation/Tolva_Animation_MaterialCallback.h"

class ZT_Animation_MaterialModifier : public Tolva_Animation_MaterialCallback
{
public:
    void ModifyAlbedo(Tolva_Animation const& rxAnimation, Tolva_MaterialResponse const& rxResponse,
                      Tolva_RGBA& rxColour) const override;
    void ModifySelfIllumination(Tolva_Animation const& rxAnimation, Tolva_MaterialResponse const& rxResponse,
                                float& rfIntensity, Tolva_RGBA& rxColour) const override;
    Tolva_Animation_MaterialCallback* Clone() const override { return new ZT_Animation_MaterialModifier(); }

    // The shared instance animations use without owning it.
    static ZT_Animation_MaterialModifier const& GetDefault();
};
