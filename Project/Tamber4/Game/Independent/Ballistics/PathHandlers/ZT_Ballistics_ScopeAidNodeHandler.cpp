/*
 * Follows a modelled shot node by node and keeps the first landing, either on a struck node or on
 * an optional plane. The direction of the previous node is carried from call to call, because the
 * plane test works backwards along the segment that led to the current node. Nodes must therefore
 * arrive in path order, muzzle first, after Initialise has cleared the last shot.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_ScopeAidNodeHandler.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <cmath>

namespace ZT_Ballistics_ScopeAidNodeHandler_Local
{
constexpr unsigned int kuBodySurface = Tolva_GetHashID("body");
constexpr unsigned int kuResistanceType = 0xB75D8AB1u;
} // namespace ZT_Ballistics_ScopeAidNodeHandler_Local

void ZT_Ballistics_ScopeAidNodeHandler::Initialise()
{
    m_xAimPoint = m_xLandingPoint = m_xEndPoint = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_xPreviousDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    m_uEntityGuid = kuNoGuid;
    m_iAttachmentIndex = -1;
    m_fAttachmentResistance = 0.0f;
    m_bLanded = m_bEnded = m_bOnAttachment = m_bSettled = false;
}

bool ZT_Ballistics_ScopeAidNodeHandler::IsNodeOfInterest(ZT_Ballistics_PathNode const& rxNode)
{
    // A bit test, so a node carrying either flag along with others is refused too.
    return (rxNode.m_usType & (ZT_PATHNODE_MUZZLE | ZT_PATHNODE_END)) == 0;
}

void ZT_Ballistics_ScopeAidNodeHandler::Land(Tolva_Vector_3 const& rxPoint)
{
    m_xLandingPoint = rxPoint;
    m_bLanded = true;
}

void ZT_Ballistics_ScopeAidNodeHandler::HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int,
                                                   Tolva_Vector_3 const&, ZT_Ballistics_DetailedLOSTest const&)
{
    using namespace ZT_Ballistics_ScopeAidNodeHandler_Local;
    Tolva_Vector_3 const& rxP = rxNode.m_xPosition;
    if (rxNode.m_usType == ZT_PATHNODE_MUZZLE)
        m_xAimPoint = rxP + rxNode.m_xDirection * kfAimDistance;
    else if (!m_bLanded && m_pxTargetPlane)
    {
        Tolva_Vector_3 const& rxN = m_pxTargetPlane->m_xNormal;
        // Solves n·(p - d·t) + c = 0 for t, the distance back from this node. With d = (0,0,1), n
        // = (0,0,-1), c = 10 and a node at z = 12, fM is 1, fL is -2 and t is 2, so the shot lands
        // at z = 10.
        float const fM = -rxN.Dot(m_xPreviousDirection);
        float const fL = rxN.Dot(rxP) + m_pxTargetPlane->m_fOffset;
        if (std::fabs(fM) <= kfPlaneEpsilon)
        {
            // The segment runs along the plane.
            if (std::fabs(fL) < kfPlaneEpsilon)
                Land(rxP);
        }
        else if (float const fT = -fL / fM; fT > 0.0f)
            Land(rxP - m_xPreviousDirection * fT);
    }
    // Stored only after the plane test, which needs the direction of the segment that ends here.
    m_xPreviousDirection = rxNode.m_xDirection;
    if (IsNodeOfInterest(rxNode) && !m_bLanded)
    {
        Land(rxP);
        m_uEntityGuid = rxNode.m_uEntityGuid;
        m_bOnAttachment = (rxNode.m_usType & ZT_PATHNODE_ATTACHMENT) != 0;
        if (m_bOnAttachment)
        {
            m_iAttachmentIndex = rxNode.m_iAttachmentIndex;
            m_fAttachmentResistance =
                ZT_EntityDamage_RequestVictim::GetDamageResistanceForEntity(m_uEntityGuid, kuResistanceType, m_iAttachmentIndex);
        }
        m_bSettled = !m_bOnAttachment;
        return;
    }
    // A plane landing made in this same call also comes through here and settles at once, as it is
    // on no attachment.
    if (m_bLanded && !m_bSettled)
    {
        if (!m_bOnAttachment ||
            (rxNode.m_uEntityGuid == m_uEntityGuid && rxNode.m_uSurfaceTypeHash == kuBodySurface))
            m_bSettled = true;
        return;
    }
    if (!m_bLanded && !m_bEndPointOff && bLast)
    {
        m_xEndPoint = rxP;
        m_bEnded = true;
    }
}
