/*
 * Takes flow on one connector and reports the linked output's contract for other ids.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_End.h"

unsigned int Tolva_FG2_Node_End::GetInputContract(unsigned int uId) const
{
    return uId == kuFlowEnd ? Tolva_FG2_Contract::kuFlow : GetLinkedOutputContract(uId);
}
