#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_System.h"

unsigned int Tolva_EffectVolume_System::s_uWorldFSFX = 0;
float Tolva_EffectVolume_System::s_fWorldFSFXIntensity = 0.0f;
