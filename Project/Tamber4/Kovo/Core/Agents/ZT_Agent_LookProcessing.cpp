/*
 * Refreshes what one soldier's look handler needs: the clearance on both sides of its path, and
 * the nearest look-at node and cover point. Execute asks the installed ZT_LookProcessingNeighbours
 * for the owner and its path, probes sideways from a raised path point, then runs two node
 * searches through ZT_LookAt_NodeResultFunctor. Results stay in the job's members, and steps that
 * are skipped leave the earlier values standing.
 */
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_LookProcessing.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/AI/Tolva_KDTree.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <cmath>

namespace ZT_Agent_LookProcessing_Local
{
namespace
{
ZT_LookProcessingNeighbours s_xNeutral;
// Never null, since Install replaces null with the default object; Get relies on that.
ZT_LookProcessingNeighbours* s_pxNeighbours = &s_xNeutral;

// The wanted class's node nearest the search position within the range.
unsigned int NearestNode(Tolva_KDTree const& rxTree, Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxFrom, uint16_t usClass)
{
    // The range is measured around rxCentre but closeness from rxFrom. With the centre at x = 0
    // and rxFrom at x = 2, a node at x = 4 beats one at x = -1, although the latter is nearer the
    // centre. Without a match the result stays 999.
    ZT_LookAt_NodeResultFunctor xFunctor;
    xFunctor.xSearchPosition = rxFrom;
    xFunctor.usWantedClass = usClass;
    rxTree.FindAllInRange(rxCentre, ZT_Agent_LookProcessing::kfSearchRange, [&xFunctor](Tolva_KDTree::Entry const& rxEntry) {
        xFunctor.Result(rxEntry.m_uGuid, rxEntry.m_usClassID, rxEntry.m_xPosition);
    });
    return xFunctor.uBestNodeGuid;
}
} // namespace
} // namespace ZT_Agent_LookProcessing_Local

void ZT_LookAt_NodeResultFunctor::Result(unsigned int uGuid, uint16_t usClass, Tolva_Vector_3 const& rxPosition)
{
    if (usClass != usWantedClass)
        return;
    float const fX = rxPosition.x - xSearchPosition.x;
    float const fZ = rxPosition.z - xSearchPosition.z;
    // Squared, as is fBestDistance despite its name. Height is ignored, so a node on another floor
    // can win.
    float const fDistanceSq = fX * fX + fZ * fZ;
    if (fDistanceSq < fBestDistance)
    {
        fBestDistance = fDistanceSq;
        uBestNodeGuid = uGuid;
    }
}

void ZT_LookProcessingNeighbours::Install(ZT_LookProcessingNeighbours* pxNeighbours)
{
    using namespace ZT_Agent_LookProcessing_Local;
    s_pxNeighbours = pxNeighbours ? pxNeighbours : &s_xNeutral;
}

ZT_LookProcessingNeighbours& ZT_LookProcessingNeighbours::Get() { return *ZT_Agent_LookProcessing_Local::s_pxNeighbours; }

bool ZT_LookProcessingNeighbours::GetOwner(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uGuid);
    // A record without a knowledge system counts as no owner, which makes Execute keep its former
    // results.
    if (!pxRecord || !pxRecord->m_pxKnowledgeSystem)
        return false;
    rxPosition = pxRecord->m_xPosition;
    return true;
}

bool ZT_LookProcessingNeighbours::GetPathFacts(unsigned int uGuid, float /*fSearchRange*/, PathFacts& rxFacts)
{
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
    Kovo_Project_Brain const* const pxBrain = pxActor ? pxActor->GetProjectBrain() : nullptr;
    ZT_Behaviour_Movement const* const pxMovement = pxBrain ? pxBrain->GetMovementBehaviour() : nullptr;
    if (!pxMovement || !pxMovement->IsTraversing())
        return false;
    // Before a current path point is set, the head of the route serves as the start.
    Tolva_Navigation::PathElt const* const pxFrom =
        pxMovement->GetCurrentPathPoint() ? pxMovement->GetCurrentPathPoint() : pxMovement->GetRoute().GetHead();
    bool bReachedEnd = false;
    if (!Tolva_Navigation::GetNearestPositionOnPath(pxFrom, pxActor->GetPosition(), 0.0f, rxFacts.xNearestOnPath, bReachedEnd))
        return false;
    Kovo_LinkTraverser const* const pxTraverser = pxMovement->GetCurrentTraverser();
    rxFacts.bFollowing = true;
    // Between links there may be no traverser; the flag is then false and the soldier looks from
    // its own position.
    rxFacts.bLinkKind1 = pxTraverser && pxTraverser->GetKind() == Kovo_LinkTraverser::kiKindStandard;
    rxFacts.xMovementDirection = pxBrain->GetCurrentMovementDirection();
    return true;
}

float ZT_LookProcessingNeighbours::Probe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                                         unsigned int uIgnore)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnore, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xHit);
    // A hit distance below 0 is raised to 0, so the clearance lies between 0 and fLength.
    return xHit.fHitDistance < fLength ? std::fmax(0.0f, xHit.fHitDistance) : fLength;
}

Tolva_KDTree const& ZT_LookProcessingNeighbours::GetNodeTree() { return Tolva_ServerEntity_Node::GetNodeKDTree(); }

void ZT_Agent_LookProcessing::Execute()
{
    using namespace ZT_Agent_LookProcessing_Local;
    ZT_LookProcessingNeighbours& rxN = ZT_LookProcessingNeighbours::Get();
    Tolva_Vector_3 xPosition;
    if (!rxN.GetOwner(m_uOwnerGuid, xPosition))
        return;
    ZT_LookProcessingNeighbours::PathFacts xPath;
    bool const bPath = rxN.GetPathFacts(m_uOwnerGuid, kfPathSearchRange, xPath) && xPath.bFollowing;
    // Computed even without a path, from the default facts, but read only where bPath holds.
    Tolva_Vector_3 const xPoint = xPath.xNearestOnPath + Tolva_Vector_3(0.0f, -kfPathPointRaise, 0.0f);   // up is -y
    if (bPath)
    {
        // The movement direction turned a quarter in the ground plane: moving along (0, 0, 1)
        // gives (-1, 0, 0) for the first side and (1, 0, 0) for the second.
        Tolva_Vector_3 xSide(-xPath.xMovementDirection.z, 0.0f, xPath.xMovementDirection.x);
        float const fLength = xSide.Magnitude();
        // Standing still or moving straight up or down gives no sideways direction; both
        // clearances then keep their last values and the division by zero is avoided.
        if (fLength > 0.0f)
        {
            xSide = xSide * (1.0f / fLength);
            m_fFirstSideClearance = rxN.Probe(xPoint, xSide, m_fProbeLength, m_uOwnerGuid);
            m_fSecondSideClearance = rxN.Probe(xPoint, xSide * -1.0f, m_fProbeLength, m_uOwnerGuid);
        }
    }
    // On a standard link the soldier looks from the raised path point, otherwise from where it
    // stands.
    m_xLookFromPosition = bPath && xPath.bLinkKind1 ? xPoint : xPosition;
    Tolva_KDTree const& rxTree = rxN.GetNodeTree();
    // Unlike the clearances, both guids are overwritten here in every run that finds the owner,
    // with 999 when nothing matches.
    m_uNearestLookAtNode = NearestNode(rxTree, xPosition, m_xLookFromPosition, kusLookAtNodeClass);
    m_uNearestCoverPoint = NearestNode(rxTree, xPosition, m_xLookFromPosition, kusCoverPointClass);
}
