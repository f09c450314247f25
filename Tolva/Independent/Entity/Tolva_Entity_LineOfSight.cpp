// Tolva_Entity_System: the line of sight against entities and the entity
// render pass, both walking the renderable tree built for the frame.
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_RaySlab.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_WorldObjects.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Tolva_Entity_LineOfSight_Local
{
namespace
{
using Tree = Tolva_DynamicBVH<Tolva_Entity_Renderable>;
// The walks below keep fixed arrays of this size on the stack, so it has to be the depth the tree
// class itself states.
constexpr unsigned int kuStackDepth = Tree::kuStackDepth;
// A node found visible is asked again after 16 to 26 frames (15 + 0..10 + 1),
// spread by node and frame so that a whole view is not re-tested on one
// frame (Tolva_BVH_NextRetestFrame). The spread draws on no shared
// generator: what the threads drawing from it meanwhile took would decide
// which frame a node is asked again, and so what is drawn.
constexpr uint32_t kuAllPlanes = (1u << Tolva_Frustum_Planes::kuPlanes) - 1u;

// Walks the tree depth first, nearer child first, and shortens the ray to each hit it accepts. It
// returns whether an entity was hit; the details are what LOSTest wrote to pxOutput.
bool TestTree(Tree const& rxTree, Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    std::vector<Tree::Node> const& rxNodes = rxTree.GetNodes();
    if (rxNodes.empty())
        return false;
    Tolva_RaySlab const xRay(pxInput->origin, pxInput->direction);
    // fEnd starts at the full reach and follows the hits. Only the walk uses it: pxInput stays as
    // it was, so LOSTest is still given the original reach.
    float fEnd = pxInput->fReach;
    float fEntry = 0.0f;
    if (!xRay.Hits(rxNodes[0].xBox, fEnd, fEntry))
        return false;
    // Each entry keeps where the ray enters its node: a node whose entry
    // lies beyond a hit found since it was pushed cannot hold a nearer one
    // and is dropped without a second slab test.
    struct Entry
    {
        uint32_t uNode;
        float fEntry;
    };
    Entry axStack[kuStackDepth];
    unsigned int uDepth = 0;
    axStack[uDepth++] = {0, fEntry};
    bool bHit = false;
    while (uDepth)
    {
        Entry const xEntry = axStack[--uDepth];
        if (xEntry.fEntry > fEnd)
            continue;
        Tree::Node const& rxNode = rxNodes[xEntry.uNode];
        if (rxNode.pxObject)
        {
            Tolva_Entity_Renderable& rxEntity = *rxNode.pxObject;
            // An ignore guid of 0 means that nothing is ignored, so the zero test keeps it from
            // matching an entity.
            if (pxInput->uIgnoreGuid != 0 && pxInput->uIgnoreGuid == rxEntity.GetGuid())
                continue;
            if (rxEntity.LOSTest(pxInput, pxOutput))
            {
                bHit = true;
                // The distance LOSTest wrote becomes the new end of the ray, which prunes both the
                // stacked entries and the later slab tests.
                fEnd = pxOutput->fHitDistance;
            }
            continue;
        }
        // Children lie side by side at uChild and uChild + 1. Node 0 is the root, so a child index
        // of 0 means there are none; the second test keeps both indices inside the array.
        if (!rxNode.uChild || rxNode.uChild + 1 >= rxNodes.size())
            continue;
        float fFirst = 0.0f, fSecond = 0.0f;
        bool const bFirst = xRay.Hits(rxNodes[rxNode.uChild].xBox, fEnd, fFirst);
        bool const bSecond = xRay.Hits(rxNodes[rxNode.uChild + 1].xBox, fEnd, fSecond);
        unsigned int const uPushes = (bFirst ? 1u : 0u) + (bSecond ? 1u : 0u);
        // Room is checked for the exact number of pushes before either is made. On overflow the
        // whole subtree is left out, so a hit inside it goes unseen, but the rest of the walk
        // continues.
        if (uDepth + uPushes > kuStackDepth)
        {
            Tolva_DynamicBVH_ReportStackOverflow();
            continue;
        }
        // The nearer child is walked first (pushed last); the second on a tie.
        Entry const xFirst{rxNode.uChild, fFirst};
        Entry const xSecond{rxNode.uChild + 1, fSecond};
        if (bFirst && bSecond)
        {
            // With entries at 4 and 9 the second child is pushed first and the first is popped
            // next. A hit at 6 in there then drops the second when it is popped, as 9 > 6.
            bool const bFirstNearer = fFirst < fSecond;
            axStack[uDepth++] = bFirstNearer ? xSecond : xFirst;
            axStack[uDepth++] = bFirstNearer ? xFirst : xSecond;
        }
        else if (bFirst)
            axStack[uDepth++] = xFirst;
        else if (bSecond)
            axStack[uDepth++] = xSecond;
    }
    return bHit;
}

// Carries the query through the void pointer of the server object walk. It borrows both pointers,
// and bHit, once set, stays set for the rest of that walk.
struct ServerWalk
{
    Tolva_LOS_InputData const* pxInput;
    Tolva_LOS_OutputData* pxOutput;
    bool bHit;
};

void TestServerPhysicalObject(void* pContext, unsigned int uGuid, unsigned int uLinkedGuid)
{
    ServerWalk& rxWalk = *static_cast<ServerWalk*>(pContext);
    unsigned int const uIgnore = rxWalk.pxInput->uIgnoreGuid;
    // Ignoring either guid of a linked pair leaves the object out, so a ray can skip it by its own
    // guid or by the one it is linked to.
    if (uIgnore != 0 && (uIgnore == uGuid || uIgnore == uLinkedGuid))
        return;
    if (Tolva_Entity_System::GetWorldObjects().ServerPhysicalObjectLOSTest(uGuid, rxWalk.pxInput, rxWalk.pxOutput))
        rxWalk.bHit = true;
}

// Per node of the renderable tree: the frame up to which it counts as not
// occluded. Sized to the tree at each render; a rebuilt tree of another
// size, or a frame counter that went back (a new level), starts afresh.
std::vector<uint32_t> g_xNotOccludedUntil;
// Kept only to notice a frame counter that went back. Rendering the same frame number twice does
// not discard the stored results.
uint32_t g_uLastRenderFrame = 0;
} // namespace
} // namespace Tolva_Entity_LineOfSight_Local

Tolva_DynamicBVH<Tolva_Entity_Renderable> const& Tolva_Entity_System::GetLineOfSightBVH()
{
    return Tolva_Entity_Renderable::GetLineOfSightBVH();
}

// With a client message handler the query walks the tree of renderables; without one it goes
// through the active server physical objects. A null argument gives false and leaves the output
// untouched.
bool Tolva_Entity_System::FindEntityInLOS(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    using namespace Tolva_Entity_LineOfSight_Local;
    if (!pxInput || !pxOutput)
        return false;
    if (Tolva_Network::GetProjectClientMessageHandler())
        return TestTree(GetLineOfSightBVH(), pxInput, pxOutput);
    ServerWalk xWalk{pxInput, pxOutput, false};
    GetWorldObjects().ForEachActiveServerPhysicalObject(&TestServerPhysicalObject, &xWalk);
    return xWalk.bHit;
}

void Tolva_Entity_System::ForEachLOSEntity(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&), void* pContext)
{
    if (pfnVisit)
        GetWorldObjects().ForEachLOSEntity(pfnVisit, pContext);
}

// Wraps both callbacks in one context and reuses ForEachLOSEntity. Neither callback is tested for
// null here, so the caller must have done so.
void Tolva_Entity_WorldObjects::ForEachLOSEntityOfClasses(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&),
                                                          bool (*pfnWanted)(void* pContext, unsigned short usClassId), void* pContext)
{
    struct Filtered
    {
        bool (*pfnVisit)(void*, Tolva_LOS_Entity const&);
        bool (*pfnWanted)(void*, unsigned short);
        void* pContext;
    };
    Filtered xFiltered{pfnVisit, pfnWanted, pContext};
    ForEachLOSEntity(
        [](void* p, Tolva_LOS_Entity const& rxEntity) {
            Filtered const& rxFiltered = *static_cast<Filtered const*>(p);
            // An entity of an unwanted class answers true without reaching pfnVisit; for a wanted
            // class the visitor's own answer is passed on.
            return !rxFiltered.pfnWanted(rxFiltered.pContext, rxEntity.uClassId) || rxFiltered.pfnVisit(rxFiltered.pContext, rxEntity);
        },
        &xFiltered);
}

void Tolva_Entity_System::ForEachLOSEntityOfClasses(bool (*pfnVisit)(void* pContext, Tolva_LOS_Entity const&),
                                                    bool (*pfnWanted)(void* pContext, unsigned short usClassId), void* pContext)
{
    if (pfnVisit && pfnWanted)
        GetWorldObjects().ForEachLOSEntityOfClasses(pfnVisit, pfnWanted, pContext);
}

void Tolva_Entity_System::BeginRender()
{
    Platform_BeginRender();
}

void Tolva_Entity_System::EndRender()
{
    Platform_EndRender();
}

// Walks the renderable tree from the root, dropping subtrees outside the frustum or occluded, and
// renders the entities in the leaves that remain. BeginRender and EndRender are called even when
// the tree is empty.
void Tolva_Entity_System::Render()
{
    using namespace Tolva_Entity_LineOfSight_Local;
    BeginRender();
    Tree const& rxTree = Tolva_Entity_Renderable::GetRenderableBVH();
    std::vector<Tree::Node> const& rxNodes = rxTree.GetNodes();
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    // The array is indexed by node, so its size must match before the walk. After a counter reset,
    // old high frame numbers would otherwise keep nodes exempt from the occlusion test for a long
    // time.
    if (g_xNotOccludedUntil.size() != rxNodes.size() || uFrame < g_uLastRenderFrame)
        g_xNotOccludedUntil.assign(rxNodes.size(), 0u);
    g_uLastRenderFrame = uFrame;
    Tolva_Frustum_Planes const& rxPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    struct Entry
    {
        uint32_t uNode;
        uint32_t uMask;
    };
    Entry axStack[kuStackDepth];
    unsigned int uDepth = 0;
    if (!rxNodes.empty())
        axStack[uDepth++] = {0, kuAllPlanes};
    while (uDepth)
    {
        Entry const xEntry = axStack[--uDepth];
        Tree::Node const& rxNode = rxNodes[xEntry.uNode];
        Tolva_Vector_3 const xCentre = rxNode.xBox.GetCentre();
        Tolva_Vector_3 const xHalf = rxNode.xBox.GetHalfExtents();
        uint32_t uMask = xEntry.uMask;
        bool bCulled = false;
        for (unsigned int i = 0; i < Tolva_Frustum_Planes::kuPlanes && !bCulled; ++i)
        {
            // A clear bit means an ancestor's box lay wholly inside this plane. The child's box
            // lies within it, so the test is not repeated.
            if (!(uMask & (1u << i)))
                continue;
            float const fD = rxPlanes.m_afDistances[i] - rxPlanes.m_axNormals[i].Dot(xCentre);
            float const fE = rxPlanes.m_axAbsNormals[i].Dot(xHalf);
            // fD is the centre's signed distance, positive inside, and fE the box's half-width
            // along the normal. With fE 2, an fD of -3 gives -1 and culls, 5 gives 3 and clears
            // the plane's bit, and 1 straddles, so the children test that plane again.
            if (fD + fE < 0.0f)
                bCulled = true;
            else if (fD - fE >= 0.0f)
                uMask &= ~(1u << i);
        }
        if (bCulled)
            continue;
        bool const bLeaf = rxNode.pxObject != nullptr || rxNode.uChild == 0;
        uint32_t& ruUntil = g_xNotOccludedUntil[xEntry.uNode];
        // A stored 115 lets the node pass up to frame 115 and asks again on 116. An occluded node
        // stores nothing, so it is asked again on the next frame that reaches it, and its subtree
        // is skipped meanwhile.
        if (ruUntil < uFrame)
        {
            if (!Tolva_Visibility_System::IsAABBVisible(rxNode.xBox, false, bLeaf))
                continue;
            ruUntil = Tolva_BVH_NextRetestFrame(uFrame, xEntry.uNode);
        }
        if (bLeaf)
        {
            Tolva_Entity_Renderable* const pxEntity = rxNode.pxObject;
            // The tree was built earlier in the frame, so an entity may have been marked destroyed
            // since; such entities are passed over here rather than taken out of the tree.
            if (pxEntity && !pxEntity->IsDestroyed() && !IsCurrentlyDestroyingAllEntities() && !pxEntity->IsInvisible())
                pxEntity->Render();
            continue;
        }
        if (rxNode.uChild + 1 >= rxNodes.size())
            continue;
        // Both children are pushed without a test of their own, so two free places are needed.
        // They carry the narrowed mask and are culled when popped.
        if (uDepth + 2 > kuStackDepth)
        {
            Tolva_DynamicBVH_ReportStackOverflow();
            continue;
        }
        axStack[uDepth++] = {rxNode.uChild, uMask};
        axStack[uDepth++] = {rxNode.uChild + 1, uMask};
    }
    EndRender();
}
