/*
 * Splits a position into three separately readable numbers: a request for an output pulls the
 * vector input afresh and writes the component that the connector id names. Nothing is kept
 * between requests, so reading x, y and z takes three pulls.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetVectorComponents.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"

unsigned int Tolva_FG2_Node_GetVectorComponents::GetInputContract(unsigned int uId) const
{
    return uId == kuDataVectorIn ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_GetVectorComponents::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataX || uId == kuDataY || uId == kuDataZ ? Tolva_FG2_Contract::kuNumber : 0;
}

void Tolva_FG2_Node_GetVectorComponents::FulfillContractForOutputConnector(unsigned int uId,
                                                                          Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    // Other ids leave before the pull, because the last branch below would hand them z.
    if (uId != kuDataX && uId != kuDataY && uId != kuDataZ)
        return;
    Tolva_Vector_3 const xValue = PullInput<Tolva_Vector_3>(kuDataVectorIn, Tolva_Vector_3());
    Tolva_FG2_Nodes_Local::Write(pxWrapper, uId == kuDataX ? xValue.x : (uId == kuDataY ? xValue.y : xValue.z));
}
