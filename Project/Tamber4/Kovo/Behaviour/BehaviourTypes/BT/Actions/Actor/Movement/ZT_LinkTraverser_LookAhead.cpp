/*
 * Walks the route ahead of the actor and records the first special link it meets, as a side effect
 * of being asked whether to start. ShouldStart gets the path point that bounds the scan from the
 * navigation query, then tests each point up to it with the two IsValid methods. What it finds
 * stays in two members until a later scan finds another link.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_LookAhead.h"

#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

bool ZT_LinkTraverser_LookAhead::ShouldStart()
{
    Kovo_Behaviour_Movement const* const pxOwner = GetOwner();
    Tolva_Navigation::PathElt const* const pxFrom = pxOwner ? pxOwner->GetCurrentPathPoint() : nullptr;
    if (!pxFrom)
        return false;
    // The owner cannot be null here, since a path point was obtained through it. The position
    // source is looked up again when the owner pointer changes.
    if (pxOwner != m_pxSeenOwner)
    {
        m_pxSeenOwner = pxOwner;
        m_pxPositionSource = pxOwner->GetBrain().GetOwnerInterface();
    }
    // As the brain answers: the origin without an owner.
    Tolva_Vector_3 xPosition, xNearest;
    if (m_pxPositionSource)
        m_pxPositionSource->GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxBound = nullptr;
    if (!Tolva_Navigation::GetNearestPositionOnPath(pxFrom, xPosition, kfScanDistance, xNearest, bEnd, &pxBound) || !pxBound)
        return false;
    for (Tolva_Navigation::PathElt const* pxElt = pxFrom; pxElt; pxElt = pxElt->m_pNext)
    {
        Tolva_Navigation::PathElt const* const pxNext = pxElt->m_pNext;
        if (pxNext && IsValidPathPointToTraverse(pxElt))
        {
            unsigned int const uFrom = pxElt->m_xData.m_usWaypoint, uTo = pxNext->m_xData.m_usWaypoint;
            Tolva_AI_NavConnection const* const pxLink = Tolva_AI_Navigation_System::GetWaypointLink(uFrom, uTo);
            if (pxLink && IsValidLinkToTraverse(pxLink))
            {
                m_iMoveType = ZT_Navigation_System::GetAttractorWaypointData().GetMoveTypeFromWPLookUpID(
                    ZT_AttractorWaypointData::GetUniqueLookUpID(uFrom, uTo));
                // The sense follows the direction of the route: from y 5 to y 2 gives 0, from y 2
                // to y 5 gives 1, and equal heights give 0.
                if (m_iMoveType != kiVerticalMoveType)
                    m_iVerticalSense = kiSenseOther;
                else if (Tolva_AI_NavVertex const* pxA = Tolva_AI_Navigation_System::GetWaypoint(uFrom))
                    if (Tolva_AI_NavVertex const* pxB = Tolva_AI_Navigation_System::GetWaypoint(uTo))
                        // The world's up is -y: lower lies at a greater y.
                        m_iVerticalSense = pxB->m_afPosition[1] > pxA->m_afPosition[1] ? kiSenseDescends : kiSenseClimbs;
                // Stopping at the first match keeps a second link within the bound from
                // overwriting the nearer one.
                return false;
            }
        }
        // Tested after the link, so the link that leaves the bound point is still examined.
        if (pxElt == pxBound)
            break;
    }
    return false;
}

bool ZT_LinkTraverser_LookAhead::IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const
{
    return pxLink && (pxLink->m_usFlags & kusSpecialLinkFlags) != 0;
}

bool ZT_LinkTraverser_LookAhead::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const
{
    Tolva_AI_NavVertex const* const pxWaypoint = pxElement ? Tolva_AI_Navigation_System::GetWaypoint(pxElement->m_xData.m_usWaypoint) : nullptr;
    return pxWaypoint && (pxWaypoint->m_usFlags & kusSpecialPointFlag) != 0;
}
