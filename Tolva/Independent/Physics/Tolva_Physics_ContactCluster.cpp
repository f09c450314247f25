/*
 * Groups contact points by normal into fixed-size records drawn from one shared pool. The list
 * offers a contact to its clusters from the head, and the first that accepts it ends the search;
 * when all refuse, a fresh cluster is filled and linked in front. A cluster takes its normal from
 * its first contact and keeps the largest plane offset it has seen. The list has no destructor, so
 * its owner calls DestroyAll to hand the records back.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

namespace Tolva_Physics_ContactCluster_Local
{
namespace
{
// Squared distance under which two normals are one and two points are one.
constexpr float fSAME_SQUARED = 1e-6f;

// Compared with 1e-6, which stands for a distance of 0.001, so no square root is needed.
float SquaredDistance(const Tolva_AVector3& rxA, const Tolva_AVector3& rxB)
{
    const Tolva_AVector3 xD = rxA - rxB;
    return xD.Dot(xD);
}
} // namespace
} // namespace Tolva_Physics_ContactCluster_Local

// Link, count and depth fill 16 bytes; the normal and 15 points are 16 vectors of 16 bytes, so 16
// + 256 = 272.
static_assert(sizeof(Tolva_Physics_ContactCluster) == 272, "a cluster is 272 bytes");

Tolva_Physics_NodePool& Tolva_Physics_ContactCluster::GetPool()
{
    static Tolva_Physics_NodePool ls_xPool(16, sizeof(Tolva_Physics_ContactCluster));
    return ls_xPool;
}

Tolva_Physics_ContactCluster* Tolva_Physics_ContactCluster::Create()
{
    Tolva_Physics_ContactCluster* pxCluster = static_cast<Tolva_Physics_ContactCluster*>(GetPool().Allocate());
    if (!pxCluster)
        return nullptr;
    // No constructor runs on pool memory, so these fields are set by hand; the normal stays unset
    // until the first contact.
    pxCluster->pxNext = nullptr;
    pxCluster->uContactCount = 0;
    pxCluster->fDeepest = -1e30f;
    return pxCluster;
}

void Tolva_Physics_ContactCluster::Destroy(Tolva_Physics_ContactCluster* pxCluster)
{
    GetPool().Deallocate(pxCluster);
}

bool Tolva_Physics_ContactCluster::AddContactPosition(const Tolva_AVector3& rxPosition, const Tolva_AVector3& rxPoint,
                                                      const Tolva_AVector3& rxNormal, float fDepth)
{
    using namespace Tolva_Physics_ContactCluster_Local;
    if (uContactCount >= kuMaxContacts)
        return false;
    if (uContactCount > 0)
    {
        // Written as a negated "less than" so that a NaN distance refuses the contact.
        if (!(SquaredDistance(rxNormal, normal) < fSAME_SQUARED))
            return false;
    }
    else
        normal = rxNormal;
    // Before the duplicate test: a point held already may still come deeper.
    const float fOffset = rxPosition.Dot(normal) + fDepth;
    // Position (0, 2, 0), normal (0, 1, 0) and depth 0.1 give 2.1; a later depth of 0.3 raises it
    // to 2.3.
    if (fOffset > fDeepest)
        fDeepest = fOffset;
    for (uint32_t u = 0; u < uContactCount; ++u)
        if (SquaredDistance(axContactPositions[u], rxPoint) < fSAME_SQUARED)
            return true;
    axContactPositions[uContactCount++] = rxPoint;
    return true;
}

bool Tolva_Physics_ContactCluster_List::AddContactPosition(const Tolva_AVector3& rxPosition,
                                                           const Tolva_AVector3& rxPoint,
                                                           const Tolva_AVector3& rxNormal, float fDepth)
{
    for (Tolva_Physics_ContactCluster* pxCluster = m_pxHead; pxCluster; pxCluster = pxCluster->pxNext)
        if (pxCluster->AddContactPosition(rxPosition, rxPoint, rxNormal, fDepth))
            return true;
    Tolva_Physics_ContactCluster* const pxCluster = Tolva_Physics_ContactCluster::Create();
    if (!pxCluster)
    {
        Tolva_CommandConsole::Printf("Physics: no contact cluster left; a contact is dropped");
        return false;
    }
    // Cannot refuse: the cluster is empty, so there is room and no normal to match.
    pxCluster->AddContactPosition(rxPosition, rxPoint, rxNormal, fDepth);
    pxCluster->pxNext = m_pxHead;
    m_pxHead = pxCluster;
    return true;
}

void Tolva_Physics_ContactCluster_List::DestroyAll()
{
    while (Tolva_Physics_ContactCluster* const pxCluster = m_pxHead)
    {
        // The link is read before the record returns to the pool.
        m_pxHead = pxCluster->pxNext;
        Tolva_Physics_ContactCluster::Destroy(pxCluster);
    }
}
