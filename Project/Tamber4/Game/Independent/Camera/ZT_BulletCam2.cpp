#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"

#include <limits>

#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Section.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

ZT_BulletCam2::ZT_BulletCam2() = default;

ZT_BulletCam2::~ZT_BulletCam2() { DestroySections(); }

bool ZT_BulletCam2::SetPath(ZT_Ballistics_PathNodeExtended const* pxNodes, unsigned int uCount, unsigned int uFirerGuid)
{
    if (!pxNodes || uCount == 0)
        return false;
    m_uPathNodeCount = uCount < kuMaxPathNodes ? uCount : kuMaxPathNodes;
    Tolva_Vector_3 axPoints[kuMaxPathNodes];
    for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
    {
        m_axPathNodes[u] = pxNodes[u];
        axPoints[u] = pxNodes[u].m_xPosition;
    }
    m_uFirerGuid = uFirerGuid;
    m_xTrajectory.ReleasePoints();
    m_xTrajectory.SetPointPositions(m_uPathNodeCount, axPoints);
    if (m_uPathNodeCount >= 2)
    {
        // The bullet flies straight from node to node.
        for (unsigned int u = 0; u < m_uPathNodeCount; ++u)
            m_xTrajectory.GetPointForEdit(u).m_uFlags |= Tolva_Spline_Point<Tolva_Vector_3>::FLAG_STRAIGHT;
        m_xTrajectory.OnChanged();
    }
    return true;
}

ZT_Ballistics_PathNodeExtended const* ZT_BulletCam2::GetNextNodeOfType(unsigned int uIndex,
                                                                        unsigned short usType) const
{
    for (unsigned int u = uIndex; u < m_uPathNodeCount; ++u)
        if (m_axPathNodes[u].m_usType == usType)
            return &m_axPathNodes[u];
    return nullptr;
}

bool ZT_BulletCam2::GetTrajectoryPoint(float fDistance, Tolva_Vector_3& rxPosition, Tolva_Vector_3* pxDirection) const
{
    if (m_uPathNodeCount < 2)
        return false;
    m_xTrajectory.GetPositionFromDistance(fDistance, rxPosition);
    if (pxDirection)
    {
        m_xTrajectory.GetCorrectedTangentFromDistance(fDistance, *pxDirection);
        pxDirection->Normalise();
    }
    return true;
}

ZT_ClientEntity_Actor* ZT_BulletCam2::GetFirer() const { return ZT_ClientEntity_Actor::FindActor(m_uFirerGuid); }

bool ZT_BulletCam2::AddSection(ZT_BulletCam2_Guaranteed_Section* pxSection)
{
    if (!pxSection || m_uNumSections >= kuMaxSections)
        return false;
    m_apxSections[m_uNumSections++] = pxSection;
    return true;
}

void ZT_BulletCam2::DestroySections()
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
    {
        delete m_apxSections[u];
        m_apxSections[u] = nullptr;
    }
    m_uNumSections = 0;
    m_uCurrentSection = 0;
}

bool ZT_BulletCam2::PhaseExistsForNode(unsigned int uIndex) const
{
    for (unsigned int u = 0; u < m_uNumSections; ++u)
        if (m_apxSections[u]->GetImpactNodeIndex() == uIndex)
            return true;
    return false;
}

// ---- neighbours -------------------------------------------------------------

Tolva_Vector_3 ZT_BulletCam2_Neighbours::GetPreferredBulletCamDirection(unsigned int, Tolva_Vector_3 const&)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    return Tolva_Vector_3(fNaN, fNaN, fNaN);
}

Tolva_Vector_3 ZT_BulletCam2_Neighbours::SweepBox(Sweep const& rxSweep)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(rxSweep.fHalfSize, rxSweep.fHalfSize, rxSweep.fHalfSize);
    Tolva_Physics_MovementQuery xQuery(Tolva_AVector3(rxSweep.xStart), Tolva_AVector3(rxSweep.xMove), xBox,
                                       Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE, 2, true, true, true, true, true, true,
                                       0xFFFFFFFFu, 0xFFFFFFFFu);
    xQuery.SetAllowCollisionsWithRenderMesh(true);
    xQuery.SetHandleToIgnore(rxSweep.aiIgnoredHandles[0]);
    xQuery.SetSecondHandleToIgnore(rxSweep.aiIgnoredHandles[1]);
    Tolva_Physics_MovementQuery_Results const xResults(xQuery);
    return Tolva_Vector_3(xResults.m_xMovement);
}

ZT_BulletCam2_Neighbours& ZT_BulletCam2_Neighbours::Get()
{
    static ZT_BulletCam2_Neighbours s_xNeutral;
    return s_pxInstalled ? *s_pxInstalled : s_xNeutral;
}
