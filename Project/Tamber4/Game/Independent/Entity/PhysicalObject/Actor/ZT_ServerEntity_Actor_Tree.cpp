// The server actors' box tree and its query result pool.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Tolva/Independent/Collections/Tolva_ResizingMempool.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <new>
#include <vector>

namespace ZT_ServerEntity_Actor_Tree_Local
{
namespace
{
constexpr unsigned int kuResultsPerBlock = 64;

Tolva_DynamicBVH<ZT_ServerEntity_Actor>& Tree()
{
    static Tolva_DynamicBVH<ZT_ServerEntity_Actor> s_xBVH;
    return s_xBVH;
}

// The agents' jobs take result nodes on several workers at once.
Tolva_ResizingMempool& ResultsPool()
{
    static Tolva_ResizingMempool s_xBVHResultsMempool(kuResultsPerBlock, sizeof(ZT_ServerEntity_Actor::BVHResultsNode), true);
    return s_xBVHResultsMempool;
}

// An actor without a body of its own (no physics object yet) is the point
// where it stands.
Tolva_Bounding_Box ActorBox(ZT_ServerEntity_Actor const& rxActor)
{
    Tolva_Bounding_Box xBox;
    if (!rxActor.GetAABB(xBox))
    {
        Tolva_Vector_3 const xAt = rxActor.GetPosition();
        xBox = Tolva_Bounding_Box(xAt, xAt);
    }
    return xBox;
}
} // namespace
} // namespace ZT_ServerEntity_Actor_Tree_Local

Tolva_DynamicBVH<ZT_ServerEntity_Actor> const& ZT_ServerEntity_Actor::GetBVH() { return ZT_ServerEntity_Actor_Tree_Local::Tree(); }

void ZT_ServerEntity_Actor::UpdateBVH()
{
    using namespace ZT_ServerEntity_Actor_Tree_Local;
    Tolva_DynamicBVH<ZT_ServerEntity_Actor>& rxTree = Tree();
    if (s_bBVHRefreshRequired)
    {
        rxTree.Clear();
        s_bBVHRefreshRequired = false;
    }
    std::vector<ZT_ServerEntity_Actor*> apxActors;
    // A refit keeps the tree's own leaves: the list is only gathered when
    // the tree is to be built.
    if (!rxTree.HasTree() || rxTree.GetRefitCount() >= Tolva_DynamicBVH<ZT_ServerEntity_Actor>::kuRefitsBeforeRebuild)
    {
        apxActors.reserve(GetList().GetCount());
        GetList().ForEach([&apxActors](ZT_ServerEntity_Actor* pxActor) { apxActors.push_back(pxActor); });
    }
    rxTree.CreateOrRefit(apxActors, Tolva_Timers::GetFrameNumber(), [](ZT_ServerEntity_Actor& rxActor) { return ActorBox(rxActor); });
}

void ZT_ServerEntity_Actor::ResetBVH()
{
    using namespace ZT_ServerEntity_Actor_Tree_Local;
    Tree().Clear();
    ResultsPool().ForceReset();
}

void ZT_ServerEntity_Actor::RemoveFromBVH(ZT_ServerEntity_Actor const* pxActor) { ZT_ServerEntity_Actor_Tree_Local::Tree().ClearLeaf(pxActor); }

ZT_ServerEntity_Actor::BVHResultsNode* ZT_ServerEntity_Actor::AllocateBVHResultsNode()
{
    void* const pMemory = ZT_ServerEntity_Actor_Tree_Local::ResultsPool().Allocate();
    return pMemory ? new (pMemory) BVHResultsNode() : nullptr;
}

void ZT_ServerEntity_Actor::DeallocateBVHResultsNode(BVHResultsNode* pxNode)
{
    if (pxNode)
        ZT_ServerEntity_Actor_Tree_Local::ResultsPool().Deallocate(pxNode);
}

unsigned int ZT_ServerEntity_Actor::GetNumBVHResultsNodes() { return ZT_ServerEntity_Actor_Tree_Local::ResultsPool().GetNumAllocated(); }
