#pragma once
// Tolva_Physics_ContactCluster: a pooled record in which ragdolls and rigid
// bodies gather up to 15 contact points sharing one normal, chained through
// next. Records come from a locked pool (blocks of 16).
//
//   Tolva_Physics_ContactCluster* pxCluster = Tolva_Physics_ContactCluster::Create();
//   if (pxCluster) ...fill...; Tolva_Physics_ContactCluster::Destroy(pxCluster);
//
// Threads: Create and Destroy on any thread; a cluster is its owner's.

#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_NodePool;

class Tolva_Physics_ContactCluster
{
public:
    static constexpr unsigned int kuMaxContacts = 15;

    Tolva_Physics_ContactCluster* pxNext;
    uint32_t uContactCount;
    float fDeepest;
    Tolva_AVector3 normal;
    Tolva_AVector3 axContactPositions[kuMaxContacts];

    // A record with no next, no contacts and deepest -1e30; null when the pool
    // is exhausted.
    static Tolva_Physics_ContactCluster* Create();
    // Null is ignored.
    static void Destroy(Tolva_Physics_ContactCluster* pxCluster);
    static Tolva_Physics_NodePool& GetPool();
};
