#pragma once
// The sample level's sky beyond its sun: two scrolling cloud layers and the
// bloom and god-ray strengths the effects before tone mapping take from it.
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tamber4_SkySamples
{
void AddCloudsAndGlow(Tolva_ProceduralSky::Settings& rxSky);
}
