#pragma once
// Test-only access to the graph-colour part's drawn phase.
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Effects.h"

class Tolva_ClientContainerInstance_GraphColourTestAccess
{
public:
    static void SetPhase(Tolva_ClientContainerInstance_GraphColour& rxPart, float fPhase) { rxPart.m_fPhase = fPhase; }
};
