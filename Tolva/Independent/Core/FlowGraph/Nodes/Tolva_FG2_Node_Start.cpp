/*
 * Bridges an embedded graph to its surroundings: data asked of the start node is fetched from the
 * containing node's inputs, or left unwritten when there is none.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Start.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_SubFlowGraph.h"

unsigned int Tolva_FG2_Node_Start::GetOutputContract(unsigned int uId) const
{
    return uId == kuFlowStart ? Tolva_FG2_Contract::kuFlow : GetLinkedInputContract(uId);
}

void Tolva_FG2_Node_Start::FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    if (m_pxContainingNode)
        m_pxContainingNode->GetInputContractData(uId, pxWrapper);
}
