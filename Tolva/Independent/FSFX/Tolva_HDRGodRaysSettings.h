#pragma once
// Tolva_HDRGodRaysSettings: the god-ray settings of the HDR pass (declared
// with the other pre-tone-map effects), whether god rays are drawn at all.
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"
