#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_QueryShapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <cmath>

Tolva_Physics_PlacementQuery::Tolva_Physics_PlacementQuery(
    const Tolva_AVector3& rxPosition, const Tolva_OBB& rxOBB, TOLVA_PMQ_COLLISION_PROXY eCollisionProxy,
    uint16_t usFlagsToIgnore, int32_t iHandleToIgnore, uint16_t usFlagsToCollideWith, bool bCollideWithStaticObjects,
    bool bCollideWithExternalControlObjects, bool bCollideWithActorObjects, bool bCollideWithEnvironment,
    bool bCollideWithDynamicObjects, uint32_t uCollisionGroups, uint32_t uCollisionGroupsToCollideWith)
    : Tolva_Physics_MovementQuery(rxPosition, Tolva_AVector3(), rxOBB, eCollisionProxy, usFlagsToIgnore, true,
                                  bCollideWithStaticObjects, bCollideWithExternalControlObjects,
                                  bCollideWithActorObjects, bCollideWithEnvironment, bCollideWithDynamicObjects,
                                  uCollisionGroups, uCollisionGroupsToCollideWith),
      m_usFlagsToCollideWith(usFlagsToCollideWith)
{
    SetHandleToIgnore(iHandleToIgnore);
}

bool Tolva_Physics_PlacementQuery_Results::Refuse(bool bStepRunning, bool bFinite, const Tolva_Bounding_Box& rxBounds,
                                                  bool bAnyPass)
{
    if (bStepRunning)
        Tolva_CommandConsole::Printf("Physics: a placement query made while the physics step runs is refused; "
                                     "answered not free\n");
    else if (!bFinite)
        Tolva_CommandConsole::Printf("Physics: a placement query with a position or box that is not finite is "
                                     "refused; answered not free\n");
    else
    {
        // The environment cache and the broad phase both gather nothing for
        // a box wider than they accept: such a shape could not be checked
        // against what a pass asks about, so it is not known to fit.
        const Tolva_Vector_3 xSize = rxBounds.GetSize();
        const bool bTooLarge = !(xSize.x <= Tolva_Physics_EnvironmentCache::kfMaxExtent &&
                                 xSize.y <= Tolva_Physics_EnvironmentCache::kfMaxExtent &&
                                 xSize.z <= Tolva_Physics_EnvironmentCache::kfMaxExtent);
        if (!bTooLarge || !bAnyPass)
            return false;
        Tolva_CommandConsole::Printf("Physics: a placement query shape too large to check; answered not free\n");
    }
    m_bIsFree = false;
    return true;
}

template <class Run>
bool Tolva_Physics_PlacementQuery_Results::RunObjectPass(const Tolva_Bounding_Box& rxBounds,
                                                         const Tolva_Physics_MovementQuery::BodyFilter& rxFilter,
                                                         bool bStatics, bool bExternals, bool bActors, bool bDynamics,
                                                         const Run& rxRun)
{
    Tolva_Physics_Broadphase_Query xBroadphaseQuery;
    xBroadphaseQuery.MakeQuery(rxBounds, bStatics, bExternals, bActors, bDynamics);
    Tolva_Physics_SweepHit xHit;
    rxRun(Tolva_Physics_Functor_PlacementObjectCollision(rxFilter, &xBroadphaseQuery, &xHit));
    if (!xHit.m_pxHitBody)
        return false;
    m_xCollisionNormal = xHit.m_xContactNormal;
    m_uCollisionFlags = xHit.m_uFlags;
    m_iCollisionHandle = xHit.m_pxHitBody->GetHandle();
    return true;
}

Tolva_Physics_PlacementQuery_Results::Tolva_Physics_PlacementQuery_Results(const Tolva_Physics_PlacementQuery& rxQuery)
{
    const bool bStepRunning = Tolva_Physics_System::IsMainTaskStarted();
    const bool bFinite = !bStepRunning && rxQuery.IsFinite();
    const Tolva_AVector3 xCentre = bFinite ? rxQuery.GetStartPosition() + rxQuery.GetOBB().centre : Tolva_AVector3();
    const Tolva_Bounding_Box xBounds = bFinite ? rxQuery.GetSweepBounds(xCentre, Tolva_AVector3()) : Tolva_Bounding_Box();
    if (Refuse(bStepRunning, bFinite, xBounds, rxQuery.GetCollideWithEnvironment() || rxQuery.HasObjectPass()))
        return;

    bool bFound = false;
    if (rxQuery.GetCollideWithEnvironment())
    {
        // Only a query against the environment gathers its faces.
        Tolva_Physics_SweepHit xHit;
        Tolva_Physics_EnvironmentCache xCache;
        xCache.Reset();
        xCache.SetFlagsToIgnore(rxQuery.GetWorkingCacheFlagsToIgnore());
        xCache.SetFacesOnly(true);
        xCache.Update(xBounds, 0.0f);
        if (xCache.GetFirstFace())
        {
            rxQuery.ProcessConvexHull(Tolva_Physics_Functor_PlacementEnvCollision(&rxQuery, &xCache, &xHit), xCentre);
            if (xHit.m_uFaceIndex != Tolva_Physics_SweepHit::kuNO_FACE)
            {
                bFound = true;
                m_xCollisionNormal = xHit.m_xContactNormal;
                m_uCollisionFlags = xHit.m_uFlags;
                m_uCollisionFace = xHit.m_uFaceIndex;
            }
        }
        xCache.Reset();
    }

    if (!bFound && rxQuery.HasObjectPass())
        bFound = RunObjectPass(xBounds, rxQuery.GetBodyFilter(), rxQuery.GetCollideWithStaticObjects(),
                               rxQuery.GetCollideWithExternalControlObjects(), rxQuery.GetCollideWithActorObjects(),
                               rxQuery.GetCollideWithDynamicObjects(),
                               [&](const Tolva_Physics_Functor_PlacementObjectCollision& rxPass) {
                                   rxQuery.ProcessConvexHull(rxPass, xCentre);
                               });
    m_bIsFree = !bFound;
}

Tolva_Physics_PlacementQuery_Results::Tolva_Physics_PlacementQuery_Results(
    const Tolva_AVector3& rxPosition, const Tolva_AVector3& rxOffset, const Tolva_AVector3& rxHalfExtents,
    const Tolva_Physics_MovementQuery::BodyFilter& rxFilter, bool bStatics, bool bExternals, bool bActors,
    bool bDynamics)
{
    const bool bStepRunning = Tolva_Physics_System::IsMainTaskStarted();
    // The query checks its displacement (zero here) and axes (the world's)
    // as well: both finite.
    const bool bFinite = !bStepRunning && Tolva_IsFinite(rxPosition) && Tolva_IsFinite(rxOffset) &&
                         Tolva_IsFinite(rxHalfExtents);
    const Tolva_AVector3 xCentre = bFinite ? rxPosition + rxOffset : Tolva_AVector3();
    // The box's half size along the world axes as the query's enclosing box
    // gives it for these axes: |h * 1| + |h' * 0| + |h'' * 0|, which for
    // finite half extents is |h| exactly.
    const Tolva_AVector3 xHalfSize(std::fabs(rxHalfExtents.x), std::fabs(rxHalfExtents.y), std::fabs(rxHalfExtents.z));
    const Tolva_Bounding_Box xBounds =
        bFinite ? Tolva_Physics_MovementQuery::SweepBounds(xHalfSize, xCentre, Tolva_AVector3()) : Tolva_Bounding_Box();
    const bool bAnyPass = bStatics || bExternals || bActors || bDynamics;
    if (Refuse(bStepRunning, bFinite, xBounds, bAnyPass) || !bAnyPass)
        return;
    // The box the query's shape builder makes of world axes.
    Tolva_OBB xOBB;
    xOBB.halfExtents = rxHalfExtents;
    xOBB.axes[0] = Tolva_AVector3(1.0f, 0.0f, 0.0f);
    xOBB.axes[1] = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    xOBB.axes[2] = Tolva_AVector3(0.0f, 0.0f, 1.0f);
    const Tolva_ConvexHull_OBB xBox = Tolva_Physics_MovementQuery::MakeBox(xOBB, xCentre);
    m_bIsFree = !RunObjectPass(xBounds, rxFilter, bStatics, bExternals, bActors, bDynamics,
                               [&](const Tolva_Physics_Functor_PlacementObjectCollision& rxPass) { rxPass.Execute(xBox); });
}

template <class S>
void Tolva_Physics_Functor_PlacementEnvCollision::Execute(const S& rxShape) const
{
    for (const Tolva_Physics_EnvironmentCache_Face* pxFace = m_pxCache->GetFirstFace(); pxFace; pxFace = pxFace->m_pxNext)
    {
        const uint16_t usFaceFlags = Tolva_Physics_Environment::GetFaceFlags(pxFace->m_uFace);
        if (!m_pxQuery->CollidesWithFaceFlags(usFaceFlags))
            continue;
        const Tolva_ConvexHull_Triangle xTriangle = Tolva_Physics_Tri(pxFace->m_uFace).GetConvexHullTriangle();
        Tolva_Vector_3 xNormal;
        float fDepth = 0.0f;
        if (!Tolva_ConvexHull::Intersects(rxShape, xTriangle, xNormal, fDepth))
            continue;
        m_pxHit->m_fTravelledFraction = 0.0f;
        m_pxHit->m_xContactNormal = Tolva_AVector3(xNormal);
        m_pxHit->m_uFlags = usFaceFlags;
        m_pxHit->m_uFaceIndex = pxFace->m_uFace;
        m_pxHit->m_bEdgeContact = false;
        return;
    }
}

template <class S>
void Tolva_Physics_Functor_PlacementObjectCollision::Execute(const S& rxShape) const
{
    const Tolva_ConvexHull::Reach xReach = Tolva_ConvexHull::GetReach(rxShape);
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = m_pxBroadphaseQuery->GetFirst(); pxEntry;
         pxEntry = pxEntry->GetNext())
    {
        Tolva_Physics_RigidBodyInstance* const pxBody = pxEntry->GetBody();
        if (!pxBody || !m_xFilter.Accepts(*pxBody))
            continue;
        // Shapes whose reaches lie apart along a world axis do not overlap,
        // as the shape test itself answers them: decided without building
        // the body's shape.
        Tolva_Vector_3 xBodyCentre;
        Tolva_ConvexHull::Reach xBodyReach;
        if (xReach.bValid && Tolva_Physics_RigidBodyInstance_Shapes::GetReach(*pxBody, xBodyCentre, xBodyReach) &&
            Tolva_ConvexHull::AreReachesApart(rxShape.GetCentre(), xReach, xBodyCentre, xBodyReach))
            continue;
        Tolva_Physics_CandidateHit xCandidate;
        xCandidate.Clear();
        const Tolva_Physics_Functor_PlacementObjectCollision2<S> xTest(&rxShape, &xReach, this, pxBody, &xCandidate);
        pxBody->ProcessConvexHull(xTest, Tolva_AVector3());
        if (!xCandidate.m_bHit)
            continue;
        m_pxHit->m_xContactNormal = Tolva_AVector3(xCandidate.m_xContactNormal);
        m_pxHit->m_uFlags = xCandidate.m_uFlags;
        m_pxHit->m_uFaceIndex = Tolva_Physics_SweepHit::kuNO_FACE;
        m_pxHit->m_bEdgeContact = false;
        m_pxHit->m_fTravelledFraction = 0.0f;
        m_pxHit->m_pxHitBody = pxBody;
        return;
    }
}

template <class A>
template <class B>
void Tolva_Physics_Functor_PlacementObjectCollision2<A>::Execute(const B& rxBody) const
{
    Tolva_Vector_3 xNormal;
    float fDepth = 0.0f;
    m_pxCandidate->m_bHit = Tolva_ConvexHull::IntersectsReached(*m_pxShape, *m_pxReach, rxBody, xNormal, fDepth);
    if (m_pxCandidate->m_bHit)
    {
        m_pxCandidate->m_xContactNormal = xNormal;
        m_pxCandidate->m_fDepth = fDepth;
    }
}

template <class A>
void Tolva_Physics_Functor_PlacementObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CollisionMesh& rxMesh) const
{
    if (!rxMesh.pxMesh || !rxMesh.pxOrientation)
        return;
    const Tolva_Bounding_Box xBounds =
        Tolva_Physics_QueryShapes::BoundsInMeshFrame(*m_pxShape, rxMesh.origin, *rxMesh.pxOrientation, Tolva_Vector_3());
    m_pxMesh = &rxMesh;
    rxMesh.pxMesh->GetPolyTree().TestAABB(xBounds, *this);
    m_pxMesh = nullptr;
}

template <class A>
void Tolva_Physics_Functor_PlacementObjectCollision2<A>::Execute(const Tolva_ConvexHullUnion_CompoundProxy& rxProxy) const
{
    Tolva_Physics_QueryShapes::ForEachCompoundPart(rxProxy, [this](const auto& rxPart) {
        Execute(rxPart);
        return m_pxCandidate->m_bHit;
    });
}

template <class A>
void Tolva_Physics_Functor_PlacementObjectCollision2<A>::operator()(unsigned int uPoly) const
{
    if (m_pxCandidate->m_bHit)
        return;
    Tolva_AVector3 axCorners[4];
    const int iCorners = Tolva_Physics_QueryShapes::GetPolyCorners(*m_pxMesh, uPoly, axCorners);
    if (iCorners == 0)
        return;
    DoTestForTriangle(Tolva_Physics_Tri(axCorners[0], axCorners[1], axCorners[2]), uPoly);
    if (!m_pxCandidate->m_bHit && iCorners == 4)
        DoTestForTriangle(Tolva_Physics_Tri(axCorners[2], axCorners[3], axCorners[0]), uPoly);
}

template <class A>
void Tolva_Physics_Functor_PlacementObjectCollision2<A>::DoTestForTriangle(const Tolva_Physics_Tri& rxTri,
                                                                          unsigned int uPoly) const
{
    Execute(rxTri.GetConvexHullTriangle());
    if (!m_pxCandidate->m_bHit)
        return;
    m_pxCandidate->m_bTriangleHit = true;
    for (int i = 0; i < 3; ++i)
        m_pxCandidate->m_axTriangle[i] = rxTri.corners[i];
    m_pxCandidate->m_uFlags = m_pxMesh->pxMesh->GetFlags(uPoly);
}
