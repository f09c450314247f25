/*
 * Moves a whole array of positions by one translation without a temporary array: the source is
 * delivered straight into the requester's array, which is then shifted in place.
 */
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_TranslateVectorArray.h"

unsigned int Tolva_FG2_Node_TranslateVectorArray::GetInputContract(unsigned int uId) const
{
    if (uId == kuDataSourceArray)
        return Tolva_FG2_Contract::kuPositionArray;
    return uId == kuDataTranslation ? Tolva_FG2_Contract::kuPosition : 0;
}

unsigned int Tolva_FG2_Node_TranslateVectorArray::GetOutputContract(unsigned int uId) const
{
    return uId == kuDataResultArray ? Tolva_FG2_Contract::kuPositionArray : 0;
}

void Tolva_FG2_Node_TranslateVectorArray::FulfillContractForOutputConnector(unsigned int,
                                                                           Tolva_FG2_DataWrapper_Base* pxWrapper)
{
    Tolva_FG2_PositionArray* pxTarget = pxWrapper ? pxWrapper->Get<Tolva_FG2_PositionArray>() : nullptr;
    if (!pxTarget)
        return;
    // This has to come before the loop, which works on whatever the source has put into the target
    // by then.
    GetInputContractData(kuDataSourceArray, pxWrapper);
    Tolva_Vector_3 const xTranslation = PullInput<Tolva_Vector_3>(kuDataTranslation, Tolva_Vector_3());
    for (Tolva_Vector_3& rxValue : *pxTarget)
        rxValue += xTranslation;
}
