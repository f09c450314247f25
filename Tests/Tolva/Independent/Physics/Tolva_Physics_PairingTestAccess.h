#pragma once
// Test-only access to a pairing: its update count (to make it broken without
// running a physics update).
//
// Threads: main thread only.
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"

struct Tolva_Physics_PairingTestAccess
{
    static void SetUpdateCount(Tolva_Physics_Pairing& rxPairing, uint32_t uCount) { rxPairing.m_uUpdateCount = uCount; }
};
