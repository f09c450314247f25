// The sweep functors of actor movement: the environment pass with its edge
// refinement, the object pass with its exclusion rules and edge test, and
// the per-body sweep.
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_ActorSweep.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_QueryShapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SweepPasses.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

namespace Tolva_Physics_Functor_ActorSweep_Local
{
namespace
{
using Env = Tolva_Physics_Environment;

// Coordinates are packed three to a vertex, so vertex 4 starts at float 12. The index is not
// checked here and must be below the vertex count.
Tolva_Vector_3 EnvironmentVertex(unsigned int uVertex)
{
    const float* pf = &Env::s_xVertices[static_cast<size_t>(uVertex) * 3];
    return {pf[0], pf[1], pf[2]};
}

bool HoldsVertex(const unsigned int (&auIndices)[3], unsigned int uVertex)
{
    return auIndices[0] == uVertex || auIndices[1] == uVertex || auIndices[2] == uVertex;
}

// Corners are matched by index, not by position, and in either order, so an edge is found
// whichever way round the triangle lists it.
bool HoldsEdge(const unsigned int (&auIndices)[3], unsigned int a, unsigned int b)
{
    return HoldsVertex(auIndices, a) && HoldsVertex(auIndices, b);
}
} // namespace
} // namespace Tolva_Physics_Functor_ActorSweep_Local

// --- the environment pass ----------------------------------------------------

template <class S>
void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const S& rxShape) const
{
    // The sweep records the nearest contact in m_pxHit and returns its face. Flags and edge
    // contact are not settled by it; they are worked out below from that face.
    const uint32_t uFace = Tolva_Physics_SweepPasses::SweepCachedFaces(
        rxShape, *m_pxCache, m_bBackFaceCulling, Tolva_Vector_3(m_xSweep), m_bUseAccurateTest, *m_pxHit);
    // A fraction of 1 means that the whole step was travelled, so there is no contact to describe.
    if (uFace == Tolva_Physics_SweepHit::kuNO_FACE || m_pxHit->m_fTravelledFraction == 1.0f)
        return;
    // The flags are assigned rather than added, and this must come before RefineEdges, which can
    // only take bits away from them.
    m_pxHit->m_uFlags = Tolva_Physics_Environment::GetFaceFlags(uFace);
    // A contact at the start stays a face contact.
    if (m_pxHit->m_fTravelledFraction == 0.0f)
        return;
    RefineEdges(rxShape, uFace);
}

// Decides whether the contact on the face is really on one of its edges, by sweeping the shape
// against each cached edge of that face. The fraction and normal found by the face sweep are left
// as they are; only the edge mark and the flags change. A faces-only cache has no edges, so there
// the contact stays a face contact.
template <class S>
void Tolva_Physics_Functor_MoveActorEnvCollision::RefineEdges(const S& rxShape, unsigned int uFace) const
{
    namespace Local = Tolva_Physics_Functor_ActorSweep_Local;
    unsigned int auHitFace[3];
    Tolva_Physics_Environment::GetVertexIndices(uFace, auHitFace);
    const Tolva_Vector_3 M(m_xSweep);
    for (const Tolva_Physics_EnvironmentCache_Edge* pxEdge = m_pxCache->GetFirstEdge(); pxEdge;
         pxEdge = pxEdge->m_pxNext)
    {
        const unsigned int a = pxEdge->m_auVertex[0];
        const unsigned int b = pxEdge->m_auVertex[1];
        // Both ends must be corners of the hit face; other cached edges cannot explain this
        // contact and are skipped before the costly sweep.
        if (!Local::HoldsEdge(auHitFace, a, b))
            continue;
        // The whole step with the entry test, whichever the face walk used,
        // so that the edge is met where the face would be.
        const Tolva_ConvexHull_Edge xEdge(Local::EnvironmentVertex(a), Local::EnvironmentVertex(b));
        // The sweep needs somewhere to write the normal and depth, but only the back-off is used
        // here.
        Tolva_Vector_3 xNormal;
        float fBackOff = 0.0f;
        float fDepth = 0.0f;
        if (!Tolva_ConvexHull::SweptIntersects_NewMethod(rxShape, xEdge, M, xNormal, fBackOff, fDepth))
            continue;
        // The back-off is the part of the step given up, so 1 minus it is the fraction travelled.
        // A back-off of 0.25 puts the edge at 0.75, which matches a face met at 0.75. An edge met
        // later than the face by more than the tolerance is not what was touched.
        if ((1.0f - fBackOff) - m_pxHit->m_fTravelledFraction > kfEDGE_TOLERANCE)
            continue;
        // The loop goes on after a match, since a contact near a corner can meet two edges, and
        // each of them may narrow the flags further.
        m_pxHit->m_bEdgeContact = true;
        // A surface flag survives only when the face across the edge has it too.
        for (const Tolva_Physics_EnvironmentCache_Face* pxNode = m_pxCache->GetFirstFace(); pxNode;
             pxNode = pxNode->m_pxNext)
        {
            // The hit face holds this edge too. Without the skip the search could stop at it and
            // combine its flags with themselves.
            if (pxNode->m_uFace == uFace)
                continue;
            unsigned int auOther[3];
            Tolva_Physics_Environment::GetVertexIndices(pxNode->m_uFace, auOther);
            if (!Local::HoldsEdge(auOther, a, b))
                continue;
            // Flags 0x12 on the hit face and 0x06 across the edge leave 0x02. When no other cached
            // face shares the edge, the flags stay as they were.
            m_pxHit->m_uFlags &= Tolva_Physics_Environment::GetFaceFlags(pxNode->m_uFace);
            // The first other face with this edge settles it; a third face on the same edge is not
            // consulted.
            break;
        }
    }
}

// --- the object pass ---------------------------------------------------------

bool Tolva_Physics_Functor_MoveActorObjectCollision::ShouldIgnore(const Tolva_Physics_RigidBodyInstance& rxBody) const
{
    // One reason is enough to leave a body out, and the group, handle and entity tests are made in
    // both directions, so either side can refuse the other. For the groups, an actor that collides
    // with 0x6 ignores a body whose groups are 0x8, because they share no bit. The actor itself,
    // bodies that ignore dynamic ones and bodies without a definition are left out as well.
    const Tolva_Physics_RigidBodyInstance& rxActor = *m_pxActor;
    return (rxActor.GetCollisionGroupsToCollideWith() & rxBody.GetCollisionGroups()) == 0 || &rxBody == &rxActor ||
           (rxBody.GetCollisionGroupsToCollideWith() & rxActor.GetCollisionGroups()) == 0 ||
           rxBody.GetHandle() == rxActor.GetHandleToIgnore() || rxBody.GetHandleToIgnore() == rxActor.GetHandle() ||
           rxBody.GetAssociatedEntityGuid() == rxActor.GetAssociatedEntityGuidToIgnore() ||
           rxBody.GetAssociatedEntityGuidToIgnore() == rxActor.GetAssociatedEntityGuid() ||
           (rxBody.GetFlags() & Tolva_Physics_RigidBodyInstance::uFLAG_IGNORES_DYNAMIC_BODIES) != 0 ||
           rxBody.GetDefinition() == nullptr;
}

// Sweeps the actor against each body from the broadphase query and keeps the best contact in
// m_pxHit. The fraction already there on entry is the one to beat, so a body behind an earlier
// contact does not replace it. Each body fills xCandidate through the per-body functor, and only a
// candidate that passes the tests below is copied out.
template <class S>
void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const S& rxShape) const
{
    const Tolva_Vector_3& M = m_xSweep;
    Tolva_Physics_CandidateHit xCandidate;
    // The triangle of the accepted hit, when it was a mesh triangle.
    Tolva_Physics_Tri xTriangle;
    bool bTriangleHit = false;
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = m_pxBroadphaseQuery->GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance* const pxBody = pxEntry->GetBody();
        if (!pxBody || ShouldIgnore(*pxBody))
            continue;
        // The candidate is shared by all bodies in the loop. Left uncleared, a hit on the previous
        // body would count for this one and compete with its parts.
        xCandidate.Clear();
        Tolva_Physics_Functor_MoveActorObjectCollision2<S> xPerBody(&rxShape, this, pxBody, &xCandidate);
        // The body passes its own shape to the functor, which reaches the Execute overload for
        // that kind and leaves the result in xCandidate.
        pxBody->ProcessConvexHull(xPerBody, Tolva_AVector3());
        if (!xCandidate.m_bHit)
            continue;
        const Tolva_Vector_3& rxNormal = xCandidate.m_xContactNormal;
        // As in the edge test, 1 - b is the fraction travelled: a b of 0.25 gives 0.75 and wins
        // only if the kept fraction is above 0.75. On a tie the earlier hit stays, except when b
        // is 1, where the later body wins.
        const float b = xCandidate.m_fBackOff;
        // A normal that runs with the motion means that the actor is leaving the surface or
        // sliding along it, so the contact is dropped before it can alter m_pxHit.
        if (rxNormal.Dot(M) > Tolva_Physics_SweepPasses::kfBODY_CULL)
            continue;
        // A body touched at the start replaces one touched there before.
        if (b == 1.0f)
            m_pxHit->m_fTravelledFraction = 0.0f;
        else if (m_pxHit->m_fTravelledFraction > 1.0f - b)
            m_pxHit->m_fTravelledFraction = 1.0f - b;
        else
            continue;
        // Every field is rewritten, so nothing of an earlier face or body contact is mixed into
        // this one. The face index and edge mark in particular may come from the environment.
        m_pxHit->m_xContactNormal = Tolva_AVector3(rxNormal);
        m_pxHit->m_uFlags = xCandidate.m_uFlags | pxBody->GetPolyFlagsToReturnForActorCollision();
        m_pxHit->m_uFaceIndex = Tolva_Physics_SweepHit::kuNO_FACE;
        m_pxHit->m_bEdgeContact = false;
        m_pxHit->m_pxHitBody = pxBody;
        // Set for each accepted hit, not just for triangles, so that a primitive hit after a mesh
        // hit does not use the old triangle below.
        bTriangleHit = xCandidate.m_bTriangleHit;
        if (bTriangleHit)
        {
            // The corners are copied out because the candidate is cleared for the next body, while
            // the triangle is needed after the loop.
            const Tolva_AVector3* const pxCorners = xCandidate.m_axTriangle;
            xTriangle = Tolva_Physics_Tri(pxCorners[0], pxCorners[1], pxCorners[2]);
        }
    }
    // With no body hit, the edge mark may belong to an environment contact and must not be
    // touched.
    if (!m_pxHit->m_pxHitBody)
        return;
    // The feature of what was hit that faces the actor across the normal.
    Tolva_AVector3 axFeature[4];
    const Tolva_AVector3 xAgainst = -m_pxHit->m_xContactNormal;
    // For a mesh hit the triangle itself is asked, since the body as a whole cannot tell which of
    // its triangles was met. Two points mean an edge; with another count the mark stays false, as
    // the accepted hit left it.
    const unsigned int uPoints = bTriangleHit
                                     ? static_cast<unsigned int>(xTriangle.GetSupportFeature(axFeature, xAgainst))
                                     : m_pxHit->m_pxHitBody->GetSupportFeature(axFeature, xAgainst);
    if (uPoints == 2)
        m_pxHit->m_bEdgeContact = true;
}

// --- one candidate body ------------------------------------------------------

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHull_OBB& rxBody) const
{
    // A primitive is a single convex shape, so one sweep gives the candidate and there are no
    // parts to compare. The sphere, capsule and cylinder overloads work the same way.
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHull_Sphere& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHull_Capsule& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHull_Cylinder& rxBody) const
{
    Tolva_Physics_SweepPasses::SweepPrimitive(*m_pxShape, rxBody, m_pxCaller->m_xSweep, *m_pxCandidate);
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const
{
    // The polygon walk calls back with only a polygon index, so the mesh is kept in a member for
    // operator() and DoTestForTriangle. It is cleared afterwards, because rxMesh is only lent for
    // this call.
    m_pxMesh = &rxMesh;
    Tolva_Physics_QueryShapes::ForEachPolyNearSweep(*m_pxShape, rxMesh, m_pxCaller->m_xSweep, *this);
    m_pxMesh = nullptr;
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const
{
    // Every part is tried, and none is culled by its normal: the object pass
    // tests the one kept.
    const Tolva_Vector_3& M = m_pxCaller->m_xSweep;
    Tolva_Physics_QueryShapes::ForEachCompoundPart(rxProxy, [&](const auto& rxPart) {
        Tolva_Vector_3 xNormal;
        float b = 0.0f;
        float fDepth = 0.0f;
        // The sweep reports success only for a hit that beats the candidate so far, so after the
        // last part the candidate holds the best one. The false turns off culling by normal, which
        // the triangle test below leaves on.
        if (Tolva_Physics_SweepPasses::SweepMoreRelevant(*m_pxShape, rxPart, M, *m_pxCandidate, false, xNormal, b,
                                                         fDepth))
            Tolva_Physics_SweepPasses::KeepPartHit(*m_pxCandidate, xNormal, b, fDepth);
        // Returning false keeps the walk going; stopping at the first part hit could miss a nearer
        // one.
        return false;
    });
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::operator()(unsigned int uPoly) const
{
    // The index handed on with each triangle is the one DoTestForTriangle uses to look up the
    // surface flags.
    Tolva_Physics_QueryShapes::ForEachPolyTriangle(
        *m_pxMesh, uPoly, [this](const Tolva_Physics_Tri& rxTri, unsigned int u) { DoTestForTriangle(rxTri, u); });
}

template <class A>
void Tolva_Physics_Functor_MoveActorObjectCollision2<A>::DoTestForTriangle(const Tolva_Physics_Tri& rxTri,
                                                                         unsigned int uPoly) const
{
    Tolva_Vector_3 xNormal;
    float b = 0.0f;
    float fDepth = 0.0f;
    // With culling on, a triangle facing the wrong way is rejected here, so it cannot displace a
    // usable triangle of the same mesh.
    if (!Tolva_Physics_SweepPasses::SweepMoreRelevant(*m_pxShape, rxTri.GetConvexHullTriangle(), m_pxCaller->m_xSweep,
                                                      *m_pxCandidate, true, xNormal, b, fDepth))
        return;
    Tolva_Physics_SweepPasses::KeepPartHit(*m_pxCandidate, xNormal, b, fDepth);
    // Tells the object pass to take the support feature from these corners instead of from the
    // body. The corners are copied because the triangle is only lent for this call.
    m_pxCandidate->m_bTriangleHit = true;
    for (int i = 0; i < 3; ++i)
        m_pxCandidate->m_axTriangle[i] = rxTri.corners[i];
    // The flags belong to the polygon of the best triangle so far, so they are replaced with each
    // better hit. Without a current mesh they are 0.
    m_pxCandidate->m_uFlags = m_pxMesh ? m_pxMesh->pxMesh->GetFlags(uPoly) : 0u;
}

// The six actor shapes.
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHull_OBB&) const;
// The template bodies are in this source file, so other files can link only against the shapes
// listed here. A new actor shape needs a line in each of the three groups.
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHull_Sphere&) const;
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHull_Capsule&) const;
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHullUnion_CollisionMesh&) const;
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHull_Cylinder&) const;
template void Tolva_Physics_Functor_MoveActorEnvCollision::Execute(const Tolva_ConvexHullUnion_CompoundProxy&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHull_OBB&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHull_Sphere&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHull_Capsule&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHullUnion_CollisionMesh&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHull_Cylinder&) const;
template void Tolva_Physics_Functor_MoveActorObjectCollision::Execute(const Tolva_ConvexHullUnion_CompoundProxy&) const;
// Instantiating the whole class emits every Execute overload, so each of the six actor shapes is
// compiled against all six kinds of body.
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHull_OBB>;
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHull_Sphere>;
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHull_Capsule>;
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHullUnion_CollisionMesh>;
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHull_Cylinder>;
template class Tolva_Physics_Functor_MoveActorObjectCollision2<Tolva_ConvexHullUnion_CompoundProxy>;
