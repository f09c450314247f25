/*
 * Works only when its output is requested, pulling both inputs into local arrays and keeping
 * nothing between requests. Each source element is compared with the whole remove set, so the cost
 * grows with the product of the two sizes.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_GetArrayDifference.h"

#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Nodes_Local.h"

unsigned int Tolva_FG2_Node_GetArrayDifference::GetInputContract(unsigned int uId) const
{
    return uId == kuDataSource || uId == kuDataRemoveSet ? Tolva_FG2_Contract::kuPositionArray : 0;
}

unsigned int Tolva_FG2_Node_GetArrayDifference::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataOut ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_GetArrayDifference::FulfillContractForOutputConnector(unsigned int,
                                                                         Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    if (!pxTarget)
        return;
    // Both start empty, so a remove set that delivers nothing removes nothing.
    Tolva_FG2_PositionArray xSource;
    Tolva_FG2_PositionArray xRemove;
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xSourceWrapper(&xSource);
    Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xRemoveWrapper(&xRemove);
    GetInputContractData(kuDataSource, &xSourceWrapper);
    GetInputContractData(kuDataRemoveSet, &xRemoveWrapper);
    for (Tolva_Vector_3 const& xCandidate : xSource)
    {
        // A match drops every equal source element, while other duplicates stay: A, B, A, C, B
        // without A gives B, C, B.
        bool bRemoved = false;
        for (Tolva_Vector_3 const& xRemoved : xRemove)
            bRemoved = bRemoved || xCandidate == xRemoved;
        // Appended behind whatever the target already holds.
        if (!bRemoved)
            Tolva_FG2_Nodes_Local::AppendGrowing(*pxTarget, xCandidate);
    }
}
