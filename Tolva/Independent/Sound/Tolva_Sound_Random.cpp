/*
 * Defines the sound generator's storage and its seeding, where two separate statements fix which
 * shared step becomes uX and which uY.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Random.h"

#include <cstdint>

Tolva_RandomGenerator Tolva_Sound_Random::s_xGenerator;

void Tolva_Sound_Random::SeedFromShared()
{
    uint32_t const uX = Tolva_Random::s_xSharedGenerator.Step();
    uint32_t const uY = Tolva_Random::s_xSharedGenerator.Step();
    s_xGenerator.Seed(uX, uY);
}

void Tolva_Sound_Random::Test_Reset() { s_xGenerator = Tolva_RandomGenerator(); }
