/*
 * Defines the count of weather resets, which starts at zero.
 */
#include "Tolva/Independent/SpecialFX/Tolva_Weather_System.h"

unsigned int Tolva_Weather_System::s_uResetCount = 0;
