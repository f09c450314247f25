/*
 * Computes a point a given distance behind an oriented node and stores it in a blackboard
 * variable, all within Activate. Both activations resolve the node guid and distance from the
 * parameter record, pass them to PositionBehind and hand the result to WriteOutput. They differ in
 * how unresolved inputs affect the value given to Finish.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_PositionBehindNode.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"

static_assert(sizeof(ZT_Behaviour_BTA_CalculateSearchForPlayerPosition) <= Kovo_Brain::kuLargeBlock,
              "a brain's largest node block holds it");

// Returns false, leaving rxOut untouched, when the guid finds no node or the node isn't oriented.
bool ZT_Behaviour_BTA_PositionBehindNode::PositionBehind(unsigned int uNodeGuid, float fDistance, Tolva_Vector_3& rxOut)
{
    Tolva_ServerEntity_Node* const pxNode = Tolva_ServerEntity_Node::FindNode(uNodeGuid);
    Tolva_ServerNode_OrientedNode const* const pxOriented = pxNode ? pxNode->AsOrientedNode() : nullptr;
    if (!pxOriented)
        return false;
    Tolva_Quat q;
    pxOriented->GetOrientation(q);
    // This is the local +Z axis rotated by q, which must be of unit length. Identity gives (0, 0,
    // 1), so a distance of 2 lowers z by 2; a negative distance lands in front.
    Tolva_Vector_3 const xFacing(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                                 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    rxOut = pxOriented->GetPosition() - xFacing * fDistance;
    return true;
}

bool ZT_Behaviour_BTA_PositionBehindNode::WriteOutput(Tolva_Vector_3 const& rxPosition)
{
    // The cast and dereference are unchecked, so callers must first have tested the parameters for
    // null and type.
    auto const& rxRecord = static_cast<ZT_BehaviourParams_BTA_PositionBehindNode const&>(*GetParams());
    return DoSetBlackboardVar(rxRecord.m_xOutput, Tolva_Any_Type(rxPosition));
}

bool ZT_Behaviour_BTA_FindPositionBehindNode::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
    {
        Finish(true);
        return bActive;
    }
    auto const& rxRecord = static_cast<ZT_BehaviourParams_BTA_PositionBehindNode const&>(*pxParams);
    // Seeded from the member, so a guid that Resolve doesn't write stays as it was.
    Tolva_Guid_Wrapper xGuid{m_uNodeGuid};
    bool const bNode = Resolve(rxRecord.m_xNode, xGuid);
    m_uNodeGuid = xGuid.m_uGuid;
    bool const bDistance = Resolve(rxRecord.m_xDistance, m_fDistance);
    Tolva_Vector_3 xPosition;
    // An unresolved input ends the action here, before any node lookup.
    if (!bNode || !bDistance)
        Finish(true);
    else if (!PositionBehind(m_uNodeGuid, m_fDistance, xPosition))
        Finish(false);
    else
        Finish(!WriteOutput(xPosition));
    return bActive;
}

bool ZT_Behaviour_BTA_CalculateSearchForPlayerPosition::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
    {
        Finish(false);
        return bActive;
    }
    auto const& rxRecord = static_cast<ZT_BehaviourParams_BTA_PositionBehindNode const&>(*pxParams);
    Tolva_Guid_Wrapper xGuid{m_uNodeGuid};
    bool bInputsValid = Resolve(rxRecord.m_xNode, xGuid);
    m_uNodeGuid = xGuid.m_uGuid;
    // Resolve stands left of && so the distance is still fetched when the node failed to resolve.
    bInputsValid = Resolve(rxRecord.m_xDistance, m_fDistance) && bInputsValid;
    Tolva_Vector_3 xPosition;
    // The lookup runs even with unresolved inputs, using the values the members hold; bInputsValid
    // matters only if it fails.
    if (PositionBehind(m_uNodeGuid, m_fDistance, xPosition))
        Finish(!WriteOutput(xPosition));
    else
        Finish(!bInputsValid);
    return bActive;
}
