#pragma once
// Tolva_Physics_ContactCluster: a pooled record in which ragdolls and rigid
// bodies gather up to 15 contact points sharing one normal, chained through
// next. Records come from a locked pool (blocks of 16).
//
//   Tolva_Physics_ContactCluster* pxCluster = Tolva_Physics_ContactCluster::Create();
//   if (pxCluster) ...fill...; Tolva_Physics_ContactCluster::Destroy(pxCluster);
//
// A point joins a cluster when the cluster has room and the point's normal is
// the cluster's (squared distance below 1e-6); a point already held (within
// 1e-6 squared) is not stored again. Every contact offered raises the
// cluster's plane offset to position . normal + depth, its deepest.
//
// Threads: Create and Destroy on any thread; a cluster (and a list) is its
// owner's.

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

    // True when the cluster took the contact (stored, or a point already
    // held); false when it is full or its normal differs. rxPosition is the
    // owner's position, rxPoint the contact point, rxNormal the unit contact
    // normal and fDepth the penetration along it.
    bool AddContactPosition(const Tolva_AVector3& rxPosition, const Tolva_AVector3& rxPoint,
                            const Tolva_AVector3& rxNormal, float fDepth);
};

// A body's or collision object's clusters, newest first.
class Tolva_Physics_ContactCluster_List
{
public:
    Tolva_Physics_ContactCluster* m_pxHead = nullptr;

    // Offers the contact to each cluster in list order; when none takes it,
    // a new cluster at the front does. False only when no cluster could be
    // had (the contact is dropped).
    bool AddContactPosition(const Tolva_AVector3& rxPosition, const Tolva_AVector3& rxPoint,
                            const Tolva_AVector3& rxNormal, float fDepth);
    // Every cluster back to the pool.
    void DestroyAll();
};
