#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"

#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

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
    pxCluster->pxNext = nullptr;
    pxCluster->uContactCount = 0;
    pxCluster->fDeepest = -1e30f;
    return pxCluster;
}

void Tolva_Physics_ContactCluster::Destroy(Tolva_Physics_ContactCluster* pxCluster)
{
    GetPool().Deallocate(pxCluster);
}
