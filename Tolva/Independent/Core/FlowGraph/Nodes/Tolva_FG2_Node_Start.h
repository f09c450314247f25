#pragma once
// Tolva_FG2_Node_Start: finishes through FlowStart on entry. Inside a sub-flow
// graph its data outputs are the data inputs of the sub-flow-graph node.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_NodeType.h"

class Tolva_FG2_Node_SubFlowGraph;
class Tolva_FG2_Node_Start final : public Tolva_FG2_NodeType<0x81217164u, 0>
{
public:
    static constexpr unsigned int kuFlowStart = 0xA7B24FF4u;
    unsigned int GetOutputContract(unsigned int uId) const override;
    void FulfillContractForOutputConnector(unsigned int uId, Tolva_FG2_DataWrapper_Base* pxWrapper) override;
    void SetContainingNode(Tolva_FG2_Node_SubFlowGraph* pxNode) { m_pxContainingNode = pxNode; }

private:
    Tolva_FG2_Node_SubFlowGraph* m_pxContainingNode = nullptr; // not owned, not stored
};
